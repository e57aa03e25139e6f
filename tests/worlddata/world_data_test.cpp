// Guards on the committed world: sea masks, harbour reachability, maps, side views and catalogues.
#include "bench/reference/dib_fixture.h"
#include "platform/velrout2_api.h"
#include "world_files.h"

#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace world_files;

namespace {

const char* const MASKS[] = {"map3mask.png", "map4mask.png", "map5mask.png"};
constexpr int FIRST_SWEPT_ROW = 40, LAST_SWEPT_ROW = 329; // picture rows the route search sweeps

struct route {
    std::vector<int32_t> xs = std::vector<int32_t>(VEL_ROUTE_CAPACITY);
    std::vector<int32_t> ys = std::vector<int32_t>(VEL_ROUTE_CAPACITY);
    int32_t count = 0;
    std::vector<std::pair<int, int>> points() const {
        std::vector<std::pair<int, int>> p;
        for (int i = 0; i < count; ++i)
            p.emplace_back(xs[i], ys[i]);
        return p;
    }
};

// The route from a to b as the game asks for it: the search spreads from the destination.
route find_route(vel_bitmap mask, const harbour& from, const harbour& to) {
    route r;
    vel_bitmap marked = velrout2_api::fnVelrout(mask, to.cell_x, to.cell_y, from.cell_x, from.cell_y,
                                                r.xs.data(), r.ys.data(), &r.count);
    test_dib::release(marked);
    return r;
}

} // namespace

TEST(worlddata, masks_are_black_water_and_white_land_of_the_route_grid) {
    for (const char* name : MASKS) {
        QImage img(data_path(QString("images/") + name));
        ASSERT_FALSE(img.isNull()) << name;
        EXPECT_EQ(img.width(), 720) << name;
        EXPECT_EQ(img.height(), 360) << name;
        img = img.convertToFormat(QImage::Format_RGB888);
        int odd = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const uchar* p = img.constScanLine(y) + 3 * x;
                if ((p[2] != 0 && p[2] != 255) || p[0] != p[2] || p[1] != p[2])
                    ++odd;
            }
        EXPECT_EQ(odd, 0) << name << ": pixels neither black nor white";
    }
}

TEST(worlddata, every_harbour_lies_on_water_inside_the_swept_rows_of_every_mask) {
    const std::vector<harbour> all = harbours();
    ASSERT_GE(all.size(), 120u);
    for (const char* name : MASKS) {
        vel_bitmap mask = load_mask(name);
        ASSERT_NE(mask, 0) << name;
        for (const harbour& h : all) {
            EXPECT_GT(h.cell_y, FIRST_SWEPT_ROW) << h.name.toStdString();
            EXPECT_LT(h.cell_y, LAST_SWEPT_ROW) << h.name.toStdString();
            EXPECT_EQ(test_dib::pixel(mask, h.cell_x, h.cell_y)[0], 0)
                << h.name.toStdString() << " on land in " << name;
        }
        test_dib::release(mask);
    }
}

// Water joins harbours both ways, so reaching every harbour from one of them joins every pair.
TEST(worlddata, every_harbour_is_reached_from_rotterdam_on_map3) {
    const std::vector<harbour> all = harbours();
    const harbour* hub = find(all, "Rotterdam");
    ASSERT_NE(hub, nullptr);
    vel_bitmap mask = load_mask("map3mask.png");
    ASSERT_NE(mask, 0);
    for (const harbour& h : all) {
        if (&h == hub)
            continue;
        const route r = find_route(mask, *hub, h);
        ASSERT_GE(r.count, 3) << "no route from Rotterdam to " << h.name.toStdString();
        EXPECT_EQ(r.points().front(), std::make_pair(hub->cell_x, hub->cell_y)) << h.name.toStdString();
        EXPECT_EQ(r.points().back(), std::make_pair(h.cell_x, h.cell_y)) << h.name.toStdString();
    }
    test_dib::release(mask);
}

// Route lengths against the real sailing distances, and the passages the size masks close.
TEST(worlddata, routes_are_about_as_long_as_the_real_sea_routes) {
    struct leg {
        const char* from;
        const char* to;
        const char* mask;
        double real_nm; // published port-to-port distance of the route ships of that size take
    };
    const leg legs[] = {
        {"Rotterdam", "New York", "map3mask.png", 3350},
        {"Shanghai", "Rotterdam", "map3mask.png", 10500},
        {"Shanghai", "Rotterdam", "map5mask.png", 14200}, // round the Cape of Good Hope
        {"New York", "San Francisco", "map3mask.png", 5260},   // through Panama
        {"New York", "San Francisco", "map4mask.png", 13100},  // through the Strait of Magellan
        {"Sydney", "Singapore", "map3mask.png", 4300},
    };
    const std::vector<harbour> all = harbours();
    for (const leg& l : legs) {
        vel_bitmap mask = load_mask(l.mask);
        const harbour* a = find(all, l.from);
        const harbour* b = find(all, l.to);
        ASSERT_TRUE(a && b && mask);
        const route r = find_route(mask, *a, *b);
        const double miles = route_miles(r.points());
        RecordProperty(std::string(l.from) + "-" + l.to + " " + l.mask, int(std::nearbyint(miles)));
        EXPECT_NEAR(miles, l.real_nm, l.real_nm * 0.2) << l.from << " - " << l.to << " on " << l.mask;
        test_dib::release(mask);
    }
}

TEST(worlddata, closed_passages_keep_big_ships_out) {
    struct cut {
        const char* from;
        const char* to;
        const char* mask;
    };
    const cut cuts[] = {
        {"Rotterdam", "Montreal", "map4mask.png"},   // St. Lawrence above Quebec
        {"Rotterdam", "St. Petersburg", "map5mask.png"}, // Danish straits
        {"Piraeus", "Odessa", "map5mask.png"},       // Bosporus
    };
    const std::vector<harbour> all = harbours();
    for (const cut& c : cuts) {
        vel_bitmap mask = load_mask(c.mask);
        const route r = find_route(mask, *find(all, c.from), *find(all, c.to));
        EXPECT_EQ(r.count, 0) << c.from << " - " << c.to << " on " << c.mask;
        test_dib::release(mask);
    }
}

TEST(worlddata, every_harbour_has_its_map_and_every_ship_type_its_side_view) {
    const std::vector<harbour> all = harbours();
    for (size_t i = 0; i < all.size(); ++i) {
        QImage map(data_path(QString("harbors/maps/map%1.png").arg(i + 1)));
        EXPECT_EQ(map.size(), QSize(480, 280)) << all[i].name.toStdString();
    }
    EXPECT_EQ(QImage(data_path("harbors/maps/nomaps.png")).size(), QSize(480, 280));

    const std::vector<QString> types = records("ships/ship/ship0.xml", "ship");
    ASSERT_GE(types.size(), 60u);
    for (const QString& t : types) {
        const QString name = field(t, "bildinforeferenz");
        QImage view(data_path("ships/new_ships/" + name + ".png"));
        QImage mask(data_path("ships/new_ships/" + name + "_m.png"));
        ASSERT_FALSE(view.isNull()) << name.toStdString();
        EXPECT_EQ(view.size(), mask.size()) << name.toStdString();
        // The water lines are picture rows: loaded above empty, both inside the picture.
        const int loaded = field(t, "waterline").toInt();
        const int empty = field(t, "waterempty").toInt();
        EXPECT_GT(loaded, 0) << name.toStdString();
        EXPECT_LE(loaded, empty) << name.toStdString();
        EXPECT_LE(empty, view.height()) << name.toStdString();
    }
}

TEST(worlddata, catalogues_hold_what_the_offers_and_grids_compare) {
    const std::vector<QString> goods = records("harbors/good/good0.xml", "good");
    ASSERT_GE(goods.size(), 22u);
    EXPECT_EQ(field(goods[21], "containertype"), "-1"); // the passengers of the extra offers
    QSet<QString> names;
    for (const QString& g : goods)
        names.insert(field(g, "warenname").trimmed().toLower());
    EXPECT_TRUE(names.contains("chemicals liquid") && names.contains("chemicals gases"));

    const QSet<QString> continents{"Africa", "Asia", "Australia", "Europe", "Middle East",
                                   "North America", "South America"};
    QSet<QString> seen;
    for (const QString& t : records("harbors/town/town0.xml", "town")) {
        const QString name = field(t, "name");
        EXPECT_TRUE(continents.contains(field(t, "kontinent"))) << name.toStdString();
        seen.insert(field(t, "kontinent"));
        const QStringList list = field(t, "fracht").split(',');
        ASSERT_EQ(list.size() % 2, 0) << name.toStdString();
        for (int i = 0; i < list.size(); i += 2)
            EXPECT_TRUE(names.contains(list[i].trimmed().toLower()))
                << name.toStdString() << ": " << list[i].toStdString();
    }
    EXPECT_EQ(seen, continents);
}

// A computer ship leaves port only with 200 t to spare at arrival and otherwise crawls at a quarter of its
// top speed; computers buy cargo ships, so each must hold a month at service speed on top of that reserve.
TEST(worlddata, cargo_ships_hold_a_month_at_service_speed_above_the_departure_reserve) {
    constexpr double reserve = 200;  // t
    constexpr double service = 0.91; // of top speed, the faster of a computer ship's two speeds
    int cargo = 0;
    for (const QString& t : records("ships/ship/ship0.xml", "ship")) {
        if (field(t, "kategorie_typ") != "CARGO")
            continue;
        ++cargo;
        const double sfc = field(t, "treibstoffverbrauch").toDouble();
        const double top_speed_day = field(t, "kw").toDouble() / 1000 * sfc * 24 / 1000;
        const double per_day = (top_speed_day - 1) * std::pow(service, 3) + 1;
        const double days = (field(t, "bunkerkap").toDouble() - reserve) / per_day;
        EXPECT_GE(days, 30) << field(t, "schiffsname").toStdString();
    }
    EXPECT_GE(cargo, 30);
}
