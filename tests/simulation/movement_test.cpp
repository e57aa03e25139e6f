// Hourly movement: who moves, placement along a route and at its end, headings, the date line.
#include "game/hour_tick.h"
#include "simulation/movement.h"
#include "world_fixture.h"
#include "events/sea_events.h"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

class movement : public clean_world {
protected:
    static int32_t ship_on(const std::vector<RoutePointRecord>& route, double speed) { return add_ship_at_sea(route, speed); }
    static ShipRecord& ship(int32_t i) { return g_ships.at(std::size_t(i)); }
    // Directions counter-clockwise from east with north up; posy grows southwards.
    static void move_towards(ShipRecord& s, double degrees) {
        s.posx += std::cos(degrees * M_PI / 180);
        s.posy -= std::sin(degrees * M_PI / 180);
    }
};

} // namespace

// The passage test shows itself by the Cape Horn point: the route runs inside the Cape Horn area, and the
// test blinks the first ship of the company it finds there.
TEST_F(movement, only_ships_under_way_move_and_meet_the_passage_test) {
    const std::vector<RoutePointRecord> route = {{-65, 56, 0}, {-65, 66, 600}};
    struct still_case {
        const char* why;
        void (*hold)(ShipRecord&);
    } cases[] = {
        {"in port", [](ShipRecord& s) { s.auf_see = 0; }},   {"removed", [](ShipRecord& s) { s.valid = SHIP_REMOVED; }},
        {"lost", [](ShipRecord& s) { s.valid = SHIP_LOST; }}, {"laid up", [](ShipRecord& s) { s.aufliegezeit = 1; }},
        {"waiting", [](ShipRecord& s) { s.wartezeit = 2; }},  {"at sea still", [](ShipRecord& s) { s.seezeit = 1; }},
        {"shipyard", [](ShipRecord& s) { s.werftzeit = 3; }}, {"unloading", [](ShipRecord& s) { s.loeschzeit = 1; }},
        {"loading", [](ShipRecord& s) { s.ladezeit = 1; }},
    };
    for (const still_case& c : cases)
        c.hold(ship(ship_on(route, 10)));
    const int32_t moving = ship_on(route, 10);
    std::vector<int32_t> tested;
    g_hooks.main.ship_blink = [&](int32_t s) { tested.push_back(s); };
    g_loss_text = QStringLiteral("bermuda");
    move_ships(1.0);
    EXPECT_TRUE(g_loss_text.isEmpty());
    EXPECT_EQ(tested, std::vector<int32_t>{moving});
    EXPECT_EQ(g_companies[0].kaphorner, 1);
    for (int32_t i = 0; i < moving; ++i) {
        EXPECT_EQ(ship(i).currentroutenpos, 0) << cases[i].why;
        EXPECT_EQ(ship(i).posy, 56) << cases[i].why;
    }
    EXPECT_EQ(ship(moving).currentroutenpos, 10);
    EXPECT_DOUBLE_EQ(ship(moving).posy, 56 + 10.0 / 600 * 10);
}

TEST_F(movement, a_ship_at_the_start_stays_and_keeps_its_heading_but_is_still_tested) {
    const int32_t s = ship_on({{-65, 60, 0}, {-63, 60, 120}}, 0); // in the Cape Horn area
    ship(s).phiship = 123;
    int tests = 0;
    g_hooks.main.ship_blink = [&](int32_t) { ++tests; };
    move_ships(1.0);
    EXPECT_EQ(ship(s).posx, -65);
    EXPECT_EQ(ship(s).posy, 60);
    EXPECT_EQ(ship(s).phiship, 123);
    EXPECT_EQ(tests, 1);
}

TEST_F(movement, the_ship_follows_its_route_hour_by_hour_and_stays_at_its_end) {
    const int32_t s = ship_on({{0, 0, 0}, {2, 0, 20}, {2, -2, 40}, {2, -2, 40}}, 5);
    const struct {
        double x, y;
    } expected[] = {{0.5, 0}, {1, 0}, {1.5, 0}, {2, 0}, {2, -0.5}, {2, -1}, {2, -1.5}, {2, -2}, {2, -2}, {2, -2}};
    for (const auto& e : expected) {
        move_ships(1.0);
        EXPECT_DOUBLE_EQ(ship(s).posx, e.x);
        EXPECT_DOUBLE_EQ(ship(s).posy, e.y);
    }
    EXPECT_EQ(ship(s).currentroutenpos, 50); // beyond routenlenall until the day step ends the voyage
    EXPECT_EQ(ship(s).routenlenall, 40);
    EXPECT_NEAR(ship(s).phiship, 84.375, 1e-6); // four hours northwards, each turning halfway from east
}

TEST_F(movement, halfway_between_two_points_is_their_arithmetic_middle) {
    const int32_t s = ship_on({{-10, 5, 100}, {-9, 6, 120}}, 0);
    ship(s).currentroutenpos = 110;
    move_ships(1.0);
    EXPECT_DOUBLE_EQ(ship(s).posx, -9.5);
    EXPECT_DOUBLE_EQ(ship(s).posy, 5.5);
}

TEST_F(movement, headings_turn_halfway_the_short_way_round) {
    const struct {
        double old_heading, sailed, expected;
    } cases[] = {{350, 10, 360}, {10, 300, 335}, {0, 90, 45}, {90, 270, 180}, {180, 0, 270}, {270, 45, 337.5}};
    for (const auto& c : cases) {
        ShipRecord s;
        s.phiship = c.old_heading;
        move_towards(s, c.sailed);
        turn_heading(s, 0, 0);
        // The game's rounded pi leaves noise in the last digits, which may carry 360 over to 0.
        EXPECT_NEAR(std::remainder(s.phiship - c.expected, 360), 0, 1e-6) << c.old_heading << " towards " << c.sailed;
        EXPECT_GE(s.phiship, 0);
        EXPECT_LE(s.phiship, 360);
    }
    ShipRecord east;
    east.posx = 1; // due east: the angle is exactly 0, so the heading is exactly 360
    turn_heading(east, 0, 0);
    EXPECT_EQ(east.phiship, 360);
}

TEST_F(movement, crossing_the_date_line_eastward_keeps_an_eastward_heading) {
    const int32_t s = ship_on({{179, -10, 0}, {179.5, -10, 30}, {-179.5, -10, 60}, {-179, -10, 90}}, 30);
    ship(s).currentroutenpos = 30;
    ship(s).posx = 179.5;
    ship(s).phiship = 0;
    move_ships(1.0); // onto the passed point at -179.5: dx = +1
    EXPECT_EQ(ship(s).posx, -179.5);
    EXPECT_NEAR(std::fmod(ship(s).phiship, 360), 0, 1e-9);
}

// Between two points either side of the date line the ship sails the short way: it is never placed, nor
// handed to the passage test (which reads the position the hour leaves), half a world away.
TEST_F(movement, between_points_across_the_date_line_the_ship_stays_near_the_line) {
    const int32_t s = ship_on({{179, 20, 0}, {-179, 20, 120}}, 30);
    std::vector<double> tested_at;
    for (int hour = 0; hour < 4; ++hour) {
        move_ships(1.0);
        tested_at.push_back(ship(s).posx);
    }
    const std::vector<double> expected = {179.5, 180, -179.5, -179};
    ASSERT_EQ(tested_at.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_DOUBLE_EQ(tested_at[i], expected[i]) << i;
    EXPECT_NEAR(std::fmod(ship(s).phiship, 360), 0, 1e-9);

    const int32_t west = ship_on({{-179, 20, 0}, {179, 20, 120}}, 90);
    move_ships(1.0);
    EXPECT_DOUBLE_EQ(ship(west).posx, 179.5);
}

TEST_F(movement, a_broken_route_ends_the_hour_step_for_the_ships_after_it) {
    const int32_t broken = ship_on({{0, 0, 0}, {1, 0, 60}}, 10);
    ship(broken).c_routenposx.remove(2); // one list shorter than the others
    ship(broken).currentroutenpos = 30;
    const int32_t next = ship_on({{0, 0, 0}, {1, 0, 60}}, 10);
    EXPECT_THROW(move_ships(1.0), std::out_of_range);
    EXPECT_EQ(ship(next).currentroutenpos, 0);
    EXPECT_EQ(ship(next).posx, 0);
}

TEST_F(movement, a_ship_without_a_route_keeps_its_place) {
    const int32_t s = ship_on({}, 12);
    ship(s).posx = 33;
    ship(s).posy = -44;
    move_ships(1.0);
    EXPECT_EQ(ship(s).posx, 33);
    EXPECT_EQ(ship(s).posy, -44);
    EXPECT_EQ(ship(s).currentroutenpos, 12);
}

// The hour's placement goes on from where the last hour's walk along the route stopped; every step here
// would place the ship wrongly if that were kept past a change of route or position. The distances do not
// grow everywhere, as in a loaded file: the ship is after the first point whose distance it has not reached.
TEST_F(movement, placement_goes_on_from_the_last_hour_only_while_that_gives_the_same_place) {
    const std::vector<RoutePointRecord> loaded = {{0, 0, 0}, {10, 0, 100}, {20, 0, 60}, {30, 0, 200}};
    const int32_t s = ship_on(loaded, 0);
    const int32_t twin = ship_on({}, 0);
    const auto replace_route = [](ShipRecord& k, const std::vector<RoutePointRecord>& route) {
        clear_route(k);
        for (const RoutePointRecord& p : route)
            add_route_point(k, p);
    };
    const struct {
        const char* what;
        std::function<void(ShipRecord&)> change;
        double position, x;
    } steps[] = {
        {"on the first leg", nullptr, 50, 5},
        {"further on it", nullptr, 80, 8},
        {"past the point whose distance is smaller", nullptr, 150, 20 + 10 * 90.0 / 140},
        {"back behind the largest distance passed", nullptr, 70, 7},
        {"on again", nullptr, 150, 20 + 10 * 90.0 / 140},
        {"another route", [&](ShipRecord& k) { replace_route(k, {{0, 0, 0}, {100, 0, 1000}}); }, 150, 15},
        {"the loaded route again", [&](ShipRecord& k) { replace_route(k, loaded); }, 150, 20 + 10 * 90.0 / 140},
        {"one distance written", [](ShipRecord& k) { k.c_routenposl.item(3) = 160; }, 150, 10 + 10 * 50.0 / 60},
        {"a point taken out",
         [](ShipRecord& k) {
             k.c_routenposx.remove(2);
             k.c_routenposy.remove(2);
             k.c_routenposl.remove(2);
         },
         150, 20 * 150.0 / 160},
        {"at the end", nullptr, 400, 30},
        {"a new voyage on the same route", nullptr, 0, 0},
    };
    for (const auto& step : steps) {
        ShipRecord& k = ship(s);
        if (step.change)
            step.change(k);
        k.currentroutenpos = step.position;
        place_on_route(k, -1, -1);
        EXPECT_DOUBLE_EQ(k.posx, step.x) << step.what;
        // A copy of the record holds the same route: placed at its own position all the same.
        ship(twin) = k;
        ship(twin).currentroutenpos = step.position / 2;
        place_on_route(ship(twin), -1, -1);
        place_on_route(k, -1, -1);
        EXPECT_DOUBLE_EQ(k.posx, step.x) << step.what;
    }
}

TEST(longitudes, are_brought_into_range_by_one_turn) {
    EXPECT_EQ(longitude_in_range(180), 180);
    EXPECT_EQ(longitude_in_range(180.5), -179.5);
    EXPECT_EQ(longitude_in_range(-180.5), 179.5);
    EXPECT_EQ(longitude_in_range(-180), -180);
}
