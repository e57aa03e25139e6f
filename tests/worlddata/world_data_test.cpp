// Guards on the committed world: sea masks, harbour reachability, maps, side views and catalogues.
#include "bench/reference/dib_fixture.h"
#include "platform/velrout2_api.h"
#include "world_files.h"

#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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

// The route as the game draws it: from the exact start through the search's cells to the exact destination.
// Every stretch of it, sampled finer than a cell, lies on water; and a harbour on land too narrow for the grid
// is reached from its own side, never through the water beyond that land.
TEST(worlddata, drawn_routes_stay_on_the_sea_mask_and_reach_harbours_from_their_own_side) {
    struct leg {
        const char* from;
        const char* to;
        const char* mask;
        double far_lon, far_lat; // a cell beyond the destination's land the route keeps out of (north positive)
    };
    const leg legs[] = {
        {"Nagoya", "Havana", "map3mask.png", -82.5, 22.5},   // not through Cuba from the Gulf of Batabano
        {"Nagoya", "Havana", "map4mask.png", -82.5, 22.5},
        {"Kingston", "Havana", "map3mask.png", -82.5, 22.5},
        {"Sydney", "Auckland", "map3mask.png", 174.5, -37.0}, // not over the isthmus from Manukau Harbour
    };
    const std::vector<harbour> all = harbours();
    for (const leg& l : legs) {
        SCOPED_TRACE(std::string(l.from) + " - " + l.to + " on " + l.mask);
        const harbour* a = find(all, l.from);
        const harbour* b = find(all, l.to);
        const std::unique_ptr<void, void (*)(void*)> mask_kept(reinterpret_cast<void*>(load_mask(l.mask)),
                                                               [](void* m) { test_dib::release(vel_bitmap(m)); });
        const vel_bitmap mask = vel_bitmap(mask_kept.get());
        ASSERT_TRUE(a && b && mask);
        const route r = find_route(mask, *a, *b);
        ASSERT_GE(r.count, 3);
        std::vector<std::pair<double, double>> drawn{{(a->lon + 180) * 2, (a->lat + 90) * 2}};
        for (int i = 1; i < r.count - 2; ++i)
            drawn.emplace_back(r.xs[i], r.ys[i]);
        drawn.emplace_back((b->lon + 180) * 2, (b->lat + 90) * 2);
        const int far_x = int(std::nearbyint((l.far_lon + 180) * 2)), far_y = int(std::nearbyint((90 - l.far_lat) * 2));
        // A point on the edge between cells lies in both; a diagonal step passes a corner and needs one wet side.
        const auto cells_at = [](double v) {
            return v - std::floor(v) == 0.5 ? std::vector<int>{int(std::floor(v)), int(std::ceil(v))}
                                            : std::vector<int>{int(std::nearbyint(v))};
        };
        for (size_t k = 0; k + 1 < drawn.size(); ++k) {
            const auto [x0, y0] = drawn[k];
            auto [x1, y1] = drawn[k + 1];
            // A step over the date line is drawn the short way round.
            if (x1 - x0 > 360)
                x1 -= 720;
            else if (x0 - x1 > 360)
                x1 += 720;
            for (int s = 0; s <= 8; ++s) {
                const double px = x0 + (x1 - x0) * s / 8, py = y0 + (y1 - y0) * s / 8;
                // Within a cell of a harbour the line may cut its own coast's corner.
                const auto near = [&](const std::pair<double, double>& end) {
                    return std::abs(px - end.first) <= 1 && std::abs(py - end.second) <= 1;
                };
                bool wet = near(drawn.front()) || near(drawn.back());
                for (int column : cells_at(std::fmod(px + 720, 720)))
                    for (int y : cells_at(py)) {
                        const int x = column % 720;
                        wet = wet || test_dib::pixel(mask, x, y)[0] == 0;
                        ASSERT_FALSE(x == far_x && y == far_y) << "stretch " << k << " passes the far shore";
                    }
                ASSERT_TRUE(wet) << "stretch " << k << " crosses land near " << x0 << "," << y0;
            }
        }
    }
}

// Each harbour's chart marks the harbour in its own two colours; the mark stands on the water or the coast,
// never inland where a town lies up a river the chart cannot show.
TEST(worlddata, every_harbour_mark_on_its_map_touches_the_sea) {
    constexpr double PI_DEGREES = 3.14159265358979 / 180;
    const QRgb mark_fill = qRgb(200, 40, 30);
    const std::vector<harbour> all = harbours();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].name.toStdString());
        const QImage map = QImage(data_path(QString("harbors/maps/map%1.png").arg(i + 1))).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(map.isNull());
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < map.height(); ++y)
            for (int x = 0; x < map.width(); ++x)
                if ((map.pixel(x, y) & 0xFFFFFF) == (mark_fill & 0xFFFFFF)) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        ASSERT_GE(n, 40) << "no harbour mark";
        const double cx = sx / n, cy = sy / n;
        // Just outside the mark's white ring: the sea is blue, land is green, tan or ice.
        int sea = 0;
        for (int a = 0; a < 360; a += 10) {
            const int x = int(std::nearbyint(cx + 9 * std::cos(a * PI_DEGREES))), y = int(std::nearbyint(cy + 9 * std::sin(a * PI_DEGREES)));
            if (!map.valid(x, y))
                continue;
            const QColor c(map.pixel(x, y));
            if (c.blue() > c.red() + 30)
                ++sea;
        }
        EXPECT_GT(sea, 0) << "mark at " << cx << "," << cy << " lies inland";
    }
}
