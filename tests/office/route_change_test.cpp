// The office's route and speed change of a ship at sea, without a window: limits, lever, figures, new route.
#include "tests/office/office_fixture.h"

#include "core/formats.h"
#include "office/route_change.h"
#include "platform/picbuf.h"
#include "simulation/route_buffer_copy.h"
#include "simulation/routes.h"

#include <cmath>

namespace {

// Fixture for the route page: one ship type, two harbours with real coordinates and a page bound
// to a lever the tests can read and move directly. The tests go through open, choose_ship and
// choose_harbour in that order, then run a command and compare the ship record, the lever and the
// notices. The calculated route lives in the g_route_ globals, not in the page.
class route_page : public office_world {
protected:
    // Declared before the page, which takes it in its constructor: members are built in order of
    // declaration, so the lever exists first and outlives the page.
    speed_lever lever;
    route_change page{lever};
    int32_t type = 0;

    void SetUp() override {
        // The base set-up comes first, so that nothing it prepares can overwrite the values set
        // below.
        office_world::SetUp();
        // The worked example: 20,000 kW, 180 g/kWh, 20 knots, 10,000 t deadweight.
        ShipTypeRecord t;
        t.kw = 20000;
        t.treibstoffverbrauch = 180;
        t.max_geschw = 20;
        t.dwt = 10000;
        type = add_ship_type(t);
        // Longitudes are positive to the east, but latitudes are negative to the north: 53.5 N is
        // stored as -53.5.
        g_harbours.at(0).x = 10;   // Hamburg
        g_harbours.at(0).y = -53.5;
        g_harbours.at(1).x = 103.8; // Singapore
        g_harbours.at(1).y = -1.3;
        page.office_company = 0;
    }

    // A ship of company 0 at sea with 3,000 nm to go, 500 t of fuel, at 10 knots, bound for Singapore.
    int16_t sailing(const QString& name = QStringLiteral("Mira"), double to_go = 3000) {
        // Each point is longitude, latitude and the miles from the start of the route, so the last
        // point's distance is the length of the whole route.
        const int32_t s = add_ship_at_sea({{-20, -40, 0}, {-10, -30, to_go}}, 10);
        ShipRecord& r = g_ships.at(std::size_t(s));
        r.name1 = name;
        r.s_info_idx = type;
        r.bunker = 500;
        r.zielortidx = 1;
        // The event flags start at 1 so that a test can tell whether a command cleared them or
        // left them alone.
        r.eventschiffbr = 1;
        r.eventpanama = r.eventsuez = r.eventbarrier = r.eventmerker = 1;
        return int16_t(s);
    }
    // Loads a single cargo. With 10,000 t deadweight, 10,000 t gives a load ratio of 1.0 and
    // 20,000 t a ratio of 2.0.
    void load_ship(int16_t s, double tonnes) {
        CargoRecord c;
        c.c_frachtcodes = 1;
        c.c_frachtweight = tonnes;
        add_cargo(g_ships.at(std::size_t(s)), c);
    }
    // The route buffer as a search would leave it: grid points and whole miles.
    static void route_buffer(const std::vector<std::array<double, 3>>& points) {
        // Sets the count together with the points, since points of an earlier, longer route may
        // still stand behind it. The distances are cut to whole miles.
        g_route_count = int32_t(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            g_route_x.at(i) = points[i][0];
            g_route_y.at(i) = points[i][1];
            g_route_dist.at(i) = int32_t(points[i][2]);
        }
    }
    QStringList info_lines() const { return page.Label_info2.split(QStringLiteral("\r\n")); }
};

TEST_F(route_page, the_worked_example_opens_the_lever_at_114_and_shows_its_figures) {
    const int16_t s = sailing();
    ASSERT_TRUE(page.open(0));
    page.choose_ship(s);
    EXPECT_EQ(page.top_speed(), 20);
    EXPECT_EQ(page.min_speed(), 5);
    // The lever travels 171 steps from top speed at 0 down to minimum speed at 171. At 10 knots
    // between 5 and 20 it stands at (20 - 10) x 171 / 15 = 114.
    EXPECT_EQ(lever.lever_pos, 114);
    EXPECT_EQ(lever.lever_shown, 114);
    EXPECT_DOUBLE_EQ(page.chosen_speed(), 10);
    // 20,000 kW x 180 g x 24 hours = 86.4 t a day.
    EXPECT_DOUBLE_EQ(page.fuel_at_top_speed, 86.4);
    EXPECT_DOUBLE_EQ(page.fuel_per_day, 11.675);
    // 3,000 nm at 10 knots are 300 hours, or 12.5 days.
    EXPECT_DOUBLE_EQ(page.days_to_go, 12.5);
    const QStringList lines = info_lines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], text("as_using1a") + QStringLiteral(" 11.7 ") + text("as_using1b"));
    EXPECT_EQ(lines[1], text("as_time1a") + QStringLiteral(" 12.5 ") + text("k_super2c"));
    EXPECT_EQ(lines[2], text("as_speed1a") + QStringLiteral(" 10.0 kn"));
    EXPECT_EQ(lines[3], text("as_stre2") + QStringLiteral(" 500 t"));
    // The fuel left on arrival: 12.5 days x 11.675 t = 145.9 t, and 500 - 145.9 gives 354 t after
    // rounding.
    EXPECT_EQ(lines[4], text("as_str4") + QStringLiteral(" 354 t"));
    EXPECT_EQ(page.label_sinfo, text("bu_chg1t1") + QStringLiteral(" Mira\r\n") + text("bu_chg1t2") +
                                    QStringLiteral(" Singapore"));
}

TEST_F(route_page, too_little_fuel_ends_the_figures_with_the_warning_alone) {
    const int16_t s = sailing();
    // The voyage needs about 146 t, so 100 t cannot reach the harbour and the warning takes the
    // place of the remaining fuel.
    g_ships.at(std::size_t(s)).bunker = 100;
    page.open(0);
    page.choose_ship(s);
    EXPECT_EQ(info_lines().last(), text("as_stre3"));
}

TEST_F(route_page, overload_lowers_the_top_speed) {
    struct load_case {
        double ratio, factor;
    };
    // The factor stays 1 up to a ratio of 0.95, then falls by (ratio - 0.95) / 1.1. At 1.5 that is
    // 1 - 0.55 / 1.1 = 0.5, and heavier loads such as 3.0 stay at one half.
    for (const load_case& c : {load_case{0.5, 1}, {0.95, 1}, {1.0, 1 - 0.05 / 1.1}, {1.5, 0.5}, {3.0, 0.5}}) {
        SCOPED_TRACE(c.ratio);
        EXPECT_DOUBLE_EQ(overload_speed_factor(c.ratio), c.factor);
    }
    const int16_t s = sailing();
    load_ship(s, 10000); // load ratio 1.0
    page.open(0);
    page.choose_ship(s);
    EXPECT_NEAR(page.top_speed(), 20 * 0.954545, 1e-4);
}

TEST_F(route_page, slow_types_keep_one_knot_and_a_lever_without_range_stands_at_the_top) {
    struct limit_case {
        double max_speed, tonnes, top, min;
    };
    // 3 kn: a quarter is below 1. 1 kn: no range. 1 kn at half speed by overload: top below the minimum.
    for (const limit_case& c : {limit_case{3, 0, 3, 1}, {1, 0, 1, 1}, {1, 20000, 0.5, 1}}) {
        SCOPED_TRACE(c.max_speed);
        // Changes the shared type record, so it has to happen before the ship is chosen and the
        // limits are worked out. Ships of earlier rounds stay in the world, and each round chooses
        // its own new one.
        g_shiptypes.at(std::size_t(type)).max_geschw = c.max_speed;
        const int16_t s = sailing();
        if (c.tonnes > 0)
            load_ship(s, c.tonnes);
        page.open(0);
        page.choose_ship(s);
        EXPECT_DOUBLE_EQ(page.top_speed(), c.top);
        EXPECT_DOUBLE_EQ(page.min_speed(), c.min);
        // Without a range between top and minimum, the lever formula would divide by zero or turn
        // negative, so the position is fixed at 0.
        if (c.top <= c.min) {
            EXPECT_EQ(lever.lever_pos, 0);
            EXPECT_EQ(lever.lever_shown, 0);
        }
        EXPECT_GE(page.chosen_speed(), 1); // the figures never run below 1 knot
        EXPECT_TRUE(std::isfinite(page.fuel_per_day));
    }
}

TEST_F(route_page, a_ship_faster_than_the_top_speed_opens_at_the_top_and_speed_only_writes_that) {
    const int16_t s = sailing();
    g_ships.at(std::size_t(s)).fahrtschub = 25;
    page.open(0);
    page.choose_ship(s);
    // The target is held at the top of the travel, while the shown position still has the value
    // before that limit and moves towards it.
    EXPECT_EQ(lever.lever_pos, 0);
    EXPECT_EQ(lever.lever_shown, -57); // 171 - 20 x 171 / 15, shown where it was asked and then animated
    EXPECT_DOUBLE_EQ(page.chosen_speed(), 20);
    ASSERT_TRUE(page.speed_only());
    const ShipRecord& r = g_ships.at(std::size_t(s));
    // The command writes the speed the lever stands for, so the ship drops from 25 to 20 knots and
    // burns the full 86.4 t a day.
    EXPECT_DOUBLE_EQ(r.fahrtschub, 20);
    EXPECT_DOUBLE_EQ(r.verbrauchtreibstoff, 86.4);
    EXPECT_EQ(r.zielortidx, 1);
    EXPECT_EQ(r.eventpanama, 1); // route, destination and passage flags stay
    EXPECT_EQ(r.c_routenposx.count(), 2);
    EXPECT_EQ(notices.last(), QStringLiteral("twkbuero: ") + text("bu_travel4a") + QStringLiteral(" Mira ") +
                                  text("bu_travel4c"));
}

TEST_F(route_page, lever_clicks_and_the_animation) {
    const int16_t s = sailing();
    page.open(0);
    page.choose_ship(s);
    struct click_case {
        int16_t button;
        int32_t x, y;
        int16_t target; // after the redraw
    };
    // The accepted clicks fit y - 58 held to 0..171: 100 gives 42, 40 would give -18 and becomes
    // 0, 287 would give 229 and becomes 171. The last four clicks use another button or fall just
    // outside the lever's area, so the target stays at 42 from the third one.
    for (const click_case& c : {click_case{1, 50, 40, 0}, {1, 50, 287, 171}, {1, 50, 100, 42}, {2, 50, 40, 42},
                                {1, 21, 40, 42}, {1, 127, 40, 42}, {1, 50, 288, 42}}) {
        SCOPED_TRACE(QStringLiteral("%1 at %2,%3").arg(c.button).arg(c.x).arg(c.y).toStdString());
        page.check_s3dr_fahrt(c.button, c.x, c.y);
        page.redraw_lever();
        EXPECT_EQ(lever.lever_pos, c.target);
        EXPECT_EQ(page.lever_busy, 0);
    }
    // Position 42 leaves 129 of 171 steps above the minimum: 5 + 15 x 129 / 171 is about 16.3
    // knots.
    EXPECT_DOUBLE_EQ(page.chosen_speed(), 5 + 15 * (171 - 42) / 171.0);

    lever.lever_shown = 0;
    lever.lever_pos = 57;
    int ticks = 0;
    // The limit of 100 ticks lets a lever that sticks or overshoots fail the count below instead
    // of looping for ever.
    while (lever.lever_shown != 57 && ticks < 100) {
        page.lever_tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 12); // five steps of 10, seven of 1
}

TEST_F(route_page, only_ships_of_the_company_at_sea_on_a_route_are_offered) {
    // Two ships share a name, so the entries can be told apart by their data, which holds the
    // ship's index.
    const int16_t a = sailing(QStringLiteral("Mira"));
    const int16_t b = sailing(QStringLiteral("Mira"));
    // Each of the next four ships breaks one condition: a route with length, being at sea, not
    // being lost, and belonging to the company asked for.
    g_ships.at(std::size_t(sailing(QStringLiteral("No route"), 0))).routenlenall = 0;
    g_ships.at(std::size_t(sailing(QStringLiteral("In port")))).auf_see = 0;
    g_ships.at(std::size_t(sailing(QStringLiteral("Lost")))).valid = SHIP_LOST;
    g_ships.at(std::size_t(sailing(QStringLiteral("Other")))).ownerindex = 1;
    const std::vector<list_entry> list = ships_at_sea(0);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].data, a);
    EXPECT_EQ(list[1].data, b);
    EXPECT_EQ(ships_at_sea(2).size(), 0u);
    EXPECT_FALSE(page.open(2));
    // Comparing the whole list also shows that building the list of ships gives no notice of its
    // own; the single one comes from open.
    EXPECT_EQ(notices, QStringList{QStringLiteral("twkbuero: ") + text("bu_travel1")});
}

TEST_F(route_page, commands_without_their_choices_are_refused) {
    const int16_t s = sailing();
    page.open(0);
    picbuf map, route;
    EXPECT_FALSE(page.calculate_route(map, route));
    EXPECT_FALSE(page.use_new_route());
    EXPECT_FALSE(page.speed_only());
    page.choose_ship(s);
    EXPECT_FALSE(page.use_new_route()); // no harbour
    page.choose_harbour(0);
    EXPECT_FALSE(page.use_new_route()); // nothing calculated
    const QString box = QStringLiteral("twkbuero: ");
    // The notices stand in the order of the calls. A missing ship or harbour gives the same text
    // for both route commands, speed_only has its own, and the missing route is reported once ship
    // and harbour are both chosen.
    EXPECT_EQ(notices, (QStringList{box + text("bu_travel2"), box + text("bu_travel2"), box + text("bu_travel5"),
                                    box + text("bu_travel2"), box + text("bu_travel3")}));
}

// A route over the date line, from 170 E to 170 W: every longitude stays within -180..180.
TEST_F(route_page, use_new_route_writes_the_buffer_in_degrees_across_the_date_line) {
    const int16_t s = sailing();
    page.open(0);
    page.choose_ship(s);
    page.choose_harbour(0);
    // The grid has two steps per degree: longitude is x / 2 - 180 and latitude y / 2 - 90. So 700
    // becomes 170, and 740 becomes 190, which wraps to -170. The repeated last point must be
    // copied too, not dropped.
    route_buffer({{700, 100, 0}, {720, 100, 10}, {740, 100, 20}, {20, 101, 30}, {20, 101, 30}});
    // The buffer is filled by hand, so these two marks are set by hand as well; without them the
    // page would refuse the route as not calculated. They come after the choices, because a
    // changed choice discards the route.
    page.route_for_ship = s; // as the calculation leaves it
    page.route_for_harbour = 0;
    ASSERT_TRUE(page.use_new_route());
    const ShipRecord& r = g_ships.at(std::size_t(s));
    std::vector<double> lon, lat, dist;
    // The item lists of the ship record count from 1, unlike the route buffer, which counts from
    // 0.
    for (int32_t k = 1; k <= r.c_routenposx.count(); ++k) {
        lon.push_back(r.c_routenposx.item(k));
        lat.push_back(r.c_routenposy.item(k));
        dist.push_back(r.c_routenposl.item(k));
    }
    EXPECT_EQ(lon, (std::vector<double>{170, 180, -170, -170, -170}));
    EXPECT_EQ(lat, (std::vector<double>{-40, -40, -40, -39.5, -39.5}));
    EXPECT_EQ(dist, (std::vector<double>{0, 10, 20, 30, 30}));
    EXPECT_DOUBLE_EQ(r.routenlenall, 30);
    EXPECT_DOUBLE_EQ(r.currentroutenpos, 0);
    EXPECT_EQ(r.zielortidx, 0);
    EXPECT_DOUBLE_EQ(r.fahrtschub, 10);
    EXPECT_DOUBLE_EQ(r.verbrauchtreibstoff, 11.675);
    // A new route clears the passage flags so that they can apply again, while eventschiffbr keeps
    // its value.
    EXPECT_EQ(r.eventpanama + r.eventsuez + r.eventbarrier + r.eventmerker, 0);
    EXPECT_EQ(r.eventschiffbr, 1);
    EXPECT_EQ(r.auf_see, 1);
    EXPECT_EQ(notices.last(), QStringLiteral("twkbuero: ") + text("bu_travel4a") + QStringLiteral(" Mira ") +
                                  text("bu_travel4b"));
    // The two edges stay distinct: grid 0 gives -180, whereas grid 720 above gave 180 and was not
    // wrapped.
    EXPECT_DOUBLE_EQ(route_grid_longitude(0), -180);
    EXPECT_DOUBLE_EQ(route_grid_longitude(1080), 0); // a point a whole turn east comes back
}

// Mended: a route belongs to the ship and harbour it was calculated for.
TEST_F(route_page, a_new_choice_of_ship_or_harbour_discards_the_calculated_route) {
    const int16_t a = sailing(QStringLiteral("Mira"));
    const int16_t b = sailing(QStringLiteral("Nora"));
    // The first round changes the ship, the second the harbour; either alone must empty the
    // buffer.
    for (int change = 0; change < 2; ++change) {
        SCOPED_TRACE(change);
        page.open(0);
        page.choose_ship(a);
        page.choose_harbour(0);
        // Filled after the choices, since choosing another ship or harbour sets the count to 0.
        route_buffer({{300, 100, 0}, {310, 100, 10}});
        page.route_for_ship = a;
        page.route_for_harbour = 0;
        page.choose_ship(a); // the same choice again keeps it
        page.choose_harbour(0);
        EXPECT_EQ(g_route_count, 2);
        if (change == 0)
            page.choose_ship(b);
        else
            page.choose_harbour(1);
        EXPECT_EQ(g_route_count, 0);
        EXPECT_FALSE(page.use_new_route());
        EXPECT_EQ(notices.last(), QStringLiteral("twkbuero: ") + text("bu_travel3"));
    }
    // The refused command left the other ship bound for Singapore.
    EXPECT_EQ(g_ships.at(std::size_t(b)).zielortidx, 1);
}

// The real search on the data set's mask: from a ship far out in the North Sea approaches to Hamburg.
TEST_F(route_page, a_calculated_route_starts_at_the_ship_and_is_drawn_in_orange) {
    const int16_t s = sailing();
    ShipRecord& r = g_ships.at(std::size_t(s));
    // Moves the ship away from its old route, so the search has to start from its position and not
    // from a stored route point.
    r.posx = 3.3;
    r.posy = -55.1;
    page.open(0);
    page.choose_ship(s);
    page.choose_harbour(0);
    lever.speed_set = 0; // no speed yet: the days are worked out at 13 knots
    picbuf map, route;
    ASSERT_TRUE(page.calculate_route(map, route));
    // With more than two points, the middle one checked below is neither the start nor the
    // harbour.
    ASSERT_GT(g_route_count, 2);
    // The first point keeps its fraction, x = 366.6 and y = 69.8, instead of being rounded to the
    // grid. That is why the ship's exact position comes back once the route is in use.
    EXPECT_DOUBLE_EQ(g_route_x.at(0), (3.3 + 180) * 2);
    EXPECT_DOUBLE_EQ(g_route_y.at(0), (-55.1 + 90) * 2);
    const double d = page.distance_to_go;
    EXPECT_GT(d, 0);
    EXPECT_TRUE(page.Label_dist.endsWith(text("fr_calcinfo7") + QLatin1Char(' ') +
                                         format_value(d / 13 / 24, QStringLiteral("#0.0")) + QLatin1Char(' ') +
                                         text("k_super2c")));
    ASSERT_TRUE(map.has_picture());
    const QPoint middle(int(g_route_x.at(std::size_t(g_route_count / 2))),
                        int(g_route_y.at(std::size_t(g_route_count / 2))));
    EXPECT_EQ(map.picture().pixelColor(middle), QColor(255, 120, 0));
    ASSERT_TRUE(page.use_new_route());
    EXPECT_NEAR(r.c_routenposx.item(1), 3.3, 1e-9);
    EXPECT_NEAR(r.c_routenposy.item(1), -55.1, 1e-9);
    EXPECT_DOUBLE_EQ(r.currentroutenpos, 0);
    EXPECT_DOUBLE_EQ(r.routenlenall, double(g_route_dist.at(std::size_t(g_route_count - 1))));
}

TEST_F(route_page, markers_are_drawn_on_the_map_only) {
    const int16_t s = sailing();
    picbuf map;
    draw_harbour_marker(map, 0); // no picture: nothing, no failure
    // 720 by 360 pixels give two per degree, the scale of the route grid, so Hamburg lies at ((10
    // + 180) x 2, (-53.5 + 90) x 2) = (380, 73).
    map.create_blank(720, 360, COLOUR_BLACK);
    draw_harbour_marker(map, 0);
    draw_ship_marker(map, s);
    draw_harbour_marker(map, 99);
    EXPECT_EQ(map.picture().pixelColor(380, 73), QColor(255, 222, 222)); // Hamburg at (380, 73)
    const ShipRecord& r = g_ships.at(std::size_t(s));
    // x0 lies four pixels left of the ship's position, so the pixel tested is one to the right of
    // the ship and one above it.
    const int x0 = int((r.posx + 180) * 2 - 4), y0 = int((r.posy + 90) * 2);
    EXPECT_EQ(map.picture().pixelColor(x0 + 5, y0 - 1), QColor(255, 230, 230));
}

} // namespace
