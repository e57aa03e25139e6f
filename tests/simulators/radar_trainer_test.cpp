// The radar trainer's run: closest approach, set-up and target course, outcome, the run's end and the controls.
#include "radar_fixture.h"

#include <cmath>

namespace {

// Brings an angle into 0 to 360 for comparison with a shown bearing. It works for angles from -360
// up, because fmod keeps the sign of what it divides: 450 gives 90 and -90 gives 270.
double into_bearing(double d) { return std::fmod(d + 360, 360); }

// One position unit is 50 m, so a knot is 1852 / 3600 = 0.514 m/s, or about 0.0103 units a second.
constexpr double KNOT_UNITS = 1852.0 / 3600 / 50; // position units a second at 1 kn

} // namespace

// cpacalc takes the target first and then the own ship, positions in units and speeds in knots. It
// writes its results to the last two arguments, and the relative speed to g_radar as a side
// effect.
TEST_F(radar_test, cpacalc_gives_time_and_distance_of_the_closest_approach) {
    struct row {
        const char* what;
        double xt, yt, ht, vt, xo, yo, ho, vo;
        double tcpa, cpa, relative;
    };
    // Heading 0 sails towards negative y and headings count anticlockwise, so 90 sails towards
    // negative x. In the crossing row the target at (4, -4) therefore reaches (0, -4) just as the
    // own ship does: 200 m at 10 kn, 38.9 s.
    const row rows[] = {
        {"head-on", 0, -5, 180, 5, 0, 0, 0, 10, 250 / (15 * 1852.0 / 3600), 0, 15},
        {"abeam, falling back: closest now", 3, 0, 0, 5, 0, 0, 0, 10, 0, 3, 5},
        {"same course and speed: no relative motion", 2, -4, 30, 8, 0, 0, 30, 8, 0, std::hypot(2, 4), 0},
        {"crossing from starboard", 4, -4, 90, 10, 0, 0, 0, 10, 4 * std::sqrt(2) * 50 / (std::sqrt(200) * 1852 / 3600), 0,
         std::sqrt(200)},
    };
    for (const row& r : rows) {
        // No row expects -1, so a result that was never written fails the check.
        double tcpa = -1, cpa = -1;
        cpacalc(r.xt, r.yt, r.ht, r.vt, r.xo, r.yo, r.ho, r.vo, tcpa, cpa);
        EXPECT_NEAR(tcpa, r.tcpa, 1e-3) << r.what;
        EXPECT_NEAR(cpa, r.cpa, 1e-4) << r.what;
        EXPECT_NEAR(g_radar.relative_speed, r.relative, 1e-4) << r.what;
    }
    // The head-on case again with its time as a plain number, independent of the formula in the
    // table: 250 m closing at 7.717 m/s takes 32.4 s.
    double tcpa = 0, cpa = 0;
    cpacalc(0, -5, 180, 5, 0, 0, 0, 10, tcpa, cpa);
    EXPECT_NEAR(tcpa, 32.4, 0.01);
}

TEST_F(radar_test, set_up_speeds_distance_and_zoom) {
    struct row {
        const char* what;
        double own_top, fahrtschub, own_length, target_length, target_top;
        float distance_r, speed_r;
        double vo, zoom;
        double d_lowest, d_highest; // metres
    };
    // The distance limits are 1.1 to 1.65 times the sum of the two lengths: two 300 m ships give
    // 660 to 990 m, and a draw of 0.5 gives 1.375 x 1000 = 1375 m for two 500 m ships. Without a
    // chosen speed the start is 0.9 of the top speed but not above 10 kn, so 8 kn gives 7.2 and 20
    // kn gives 10.
    const row rows[] = {
        {"30 kn ship starts at 10 kn", 30, 0, 100, 100, 30, 0.0f, 0.99f, 10, 1, 220, 220},
        {"chosen speed kept", 30, 6, 100, 100, 30, 0.99f, 0.0f, 6, 1, 328, 330},
        {"no chosen speed: 0.9 of the top", 8, 0, 100, 100, 30, 0.5f, 0.5f, 7.2, 1, 275, 275},
        {"two 300 m ships, nearest", 20, 0, 300, 300, 20, 0.0f, 0.5f, 10, 2, 660, 660},
        {"two 300 m ships, farthest", 20, 0, 300, 300, 20, 0.999f, 0.5f, 10, 2, 989, 990},
        {"two 500 m ships", 20, 0, 500, 500, 20, 0.5f, 0.5f, 10, 3, 1375, 1375},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // A leftover from an earlier run; the order speed check at the end of the loop fails if
        // the set-up keeps it.
        g_radar.order_speed = 99;
        // Both lists start empty in each row, so the own type has index 0 and the target's type
        // index 1, the one a type draw of 0.99 must pick.
        g_shiptypes.clear();
        g_ships.clear();
        const int32_t own = add_type(ship_type(r.own_length, 20, r.own_top));
        add_type(ship_type(r.target_length, 20, r.target_top));
        add_ship(own, r.fahrtschub);
        set_up_with(0.99f, r.distance_r, 0.3f, r.speed_r);
        EXPECT_EQ(g_radar.target_type, 1);
        EXPECT_NEAR(g_own_ship_state.speed, r.vo, 1e-9);
        EXPECT_EQ(g_radar.zoom, r.zoom);
        // The target never outruns 95 % of the player's start speed.
        EXPECT_LE(g_radar.target_state.speed, 0.95 * r.vo + 1e-9);
        // The distance is measured from a point 120 m ahead of the player's start, at y = -2.4,
        // not from the start itself.
        const double d = std::hypot(g_radar.target_state.pos_x, g_radar.target_state.pos_y + 120 / 50.0) * 50;
        EXPECT_GE(d, r.d_lowest - 1e-6);
        EXPECT_LE(d, r.d_highest + 1e-6);
        // Ahead is negative on the lever and 88 is full speed. 10 kn of 30 gives -29.33, rounded
        // to -29, so the order read back from the lever below is 9.89 kn and not exactly 10.
        EXPECT_EQ(g_radar.lever_speed, int32_t(std::nearbyint(-r.vo * 88 / g_own_ship_state.max_speed)));
        // The first tick's engine order is this run's start speed, not what the last run left.
        EXPECT_NEAR(g_radar.order_speed, -g_radar.lever_speed * g_own_ship_state.max_speed / 88, 1e-12);
        EXPECT_EQ(g_radar.ship_label, QStringLiteral("Gull, 10000 grt"));
    }
}

// Sailing straight on, the target reaches the point the player's ship reaches at the same time: the closest
// approach at the start is close to 0, whatever the bearing (dead ahead too).
TEST_F(radar_test, the_target_sails_to_the_point_the_player_reaches) {
    const int32_t own = add_type(ship_type(200, 30, 20));
    add_type(ship_type(150, 25, 16));
    add_ship(own);
    playlevel = 2; // targets fast enough to meet the player from the side
    // A bearing draw r stands for r x 270 - 135 degrees: 0.2 is -81, to starboard, 0.5 is dead
    // ahead and 0.75 is 67.5, to port. The last pair tries the lowest speed draw dead ahead.
    const std::pair<float, float> draws[] = {{0.2f, 0.9f}, {0.45f, 0.9f}, {0.5f, 0.9f}, {0.55f, 0.9f}, {0.75f, 0.9f}, {0.5f, 0.0f}};
    for (const auto& [bearing_r, speed_r] : draws) {
        {
            SCOPED_TRACE(testing::Message() << "bearing draw " << bearing_r << ", speed draw " << speed_r);
            set_up_with(0.9f, 0.5f, bearing_r, speed_r);
            const ShipDynamicsState& t = g_radar.target_state;
            const double vo = g_own_ship_state.speed, vt = t.speed;
            // The meeting time takes the distance ahead as positive, while ahead is negative y in
            // the positions, hence the sign. Its result is in units per knot, so time x speed is a
            // distance in position units.
            const double time = radar_meeting_time(t.pos_x, -t.pos_y, vo, vt);
            // Without a meeting the function returns -1, and the checks below would mean nothing.
            ASSERT_GT(time, 0);
            const double h = t.heading * 3.141592 / 180;
            // The target's track must end on the player's track, at (0, -time x vo). The sine is
            // subtracted because headings count anticlockwise.
            EXPECT_NEAR(t.pos_x - time * vt * std::sin(h), 0, 1e-4);
            EXPECT_NEAR(t.pos_y - time * vt * std::cos(h), -time * vo, 1e-4);
            double tcpa = 0, cpa = 0;
            // The same meeting checked through cpacalc, which works in seconds: a meeting time of
            // 1 is 1 / KNOT_UNITS, about 97.2 s.
            cpacalc(t.pos_x, t.pos_y, t.heading, vt, 0, 0, 0, vo, tcpa, cpa);
            EXPECT_LT(cpa, 1e-3);
            EXPECT_NEAR(tcpa, time / KNOT_UNITS, 0.05);
        }
    }
}

// With a top speed of 0 no meeting point exists, so the heading falls back to the bearing plus
// 180, here 112.5.
TEST_F(radar_test, a_target_without_speed_stays_and_points_back_to_the_start) {
    const int32_t own = add_type(ship_type(100, 20, 15));
    add_type(ship_type(100, 20, 0));
    add_ship(own);
    set_up_with(0.9f, 0.5f, 0.25f, 0.5f); // bearing 0.25 x 270 - 135 = -67.5
    EXPECT_EQ(g_radar.target_state.speed, 0);
    EXPECT_NEAR(g_radar.target_state.heading, -67.5 + 180, 1e-4);
    EXPECT_EQ(radar_meeting_time(1, 2, 10, 0), -1);
}

// The damage is a tenth of the relative speed in knots plus 0.02, capped at 1: 3 kn gives 0.32,
// and 9.8 kn is where the cap is just reached.
TEST_F(radar_test, collision_damage_grows_with_relative_speed_up_to_1) {
    const std::pair<double, double> rows[] = {{12, 1}, {3, 0.32}, {0, 0.02}, {9.8, 1}, {5, 0.52}};
    for (const auto& [speed, damage] : rows)
        EXPECT_NEAR(radar_collision_damage(speed), damage, 1e-12) << speed << " kn";
}

// The first draw decides whether giving up costs anything, which it does below 0.2; the second
// sets the damage, second x 0.12 + 0.01. The row with 0.2 pins the boundary on the free side.
TEST_F(radar_test, giving_up_costs_nothing_in_four_cases_of_five) {
    const struct {
        float first, second;
        double damage;
    } rows[] = {{0.2f, 0.9f, 0}, {0.5f, 0.0f, 0}, {0.19f, 0.0f, 0.01}, {0.0f, 0.999f, 0.999f * 0.12 + 0.01}};
    for (const auto& r : rows) {
        // Giving up ends the run, so each row has to put the flags back to a running one.
        g_radar.ended = false;
        g_radar_busy = 1;
        script_random({r.first, r.second});
        radar_give_up();
        EXPECT_NEAR(g_radar_damage, r.damage, 1e-6) << r.first;
        EXPECT_EQ(g_radar_busy, 0);
        // Drops a second draw that a free give-up may have left, so that it cannot reach the next
        // row.
        script_random({});
    }
}

// After ten ticks, the 21st tick in a row without danger ends the run with damage 0; a tick in danger starts
// the count again.
TEST_F(radar_test, a_run_ends_on_the_21st_safe_tick) {
    const int32_t own = add_type(ship_type(100, 20, 15));
    add_type(ship_type(100, 20, 15));
    add_ship(own);
    struct row {
        const char* what;
        int danger_until; // ticks 1..danger_until have the target close by
        int ends_at;
    };
    // Each run ends 21 ticks after the last tick in danger: 5 + 21 = 26 and 12 + 21 = 33.
    const row rows[] = {{"safe from the start", 0, 21}, {"danger for 5 ticks", 5, 26}, {"danger for 12 ticks", 12, 33}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        set_up_with(0.9f, 0.5f, 0.5f, 0.5f);
        start_radar_run(main_);
        g_radar_busy = 1;
        // A value the run must overwrite, so the 0 at the end is the outcome of the safe ending
        // and not a leftover.
        g_radar_damage = 0.5;
        int ended = 0;
        // The bound lies above the latest expected end, 33; a run that never ends leaves `ended`
        // at 0 and fails instead of looping on.
        for (int k = 1; k <= 40 && ended == 0; ++k) {
            // Close (120 m abeam, parallel) or far away (5 km), never touching.
            g_radar.target_state = g_own_ship_state;
            // Set anew before each tick from the player's current state, so the two keep the same
            // course and speed and the gap alone decides about danger.
            g_radar.target_state.pos_x = g_own_ship_state.pos_x + (k <= r.danger_until ? 2.4 : 100);
            tick();
            // The tick counter stops at 10, however long the run lasts.
            EXPECT_EQ(g_radar.run_ticks, std::min(k, 10));
            if (g_radar_busy == 0)
                ended = k;
        }
        EXPECT_EQ(ended, r.ends_at);
        EXPECT_EQ(g_radar_damage, 0);
        EXPECT_FALSE(g_radar.timer_on);
    }
}

// The centres are 80 m apart and each 100 m ship reaches 50 m forward, so the bows overlap by 20
// m.
TEST_F(radar_test, touching_outlines_end_the_run_with_the_collision_damage) {
    // Head-on, the bows overlapping, 3 kn each.
    start_head_on_run(-80 / 50.0);
    // Set after the start, which gives both ships the player's start speed. Head-on at 3 kn each
    // they close at 6 kn, and 6 / 10 + 0.02 is the 0.62 expected below.
    g_own_ship_state.speed = g_radar.target_state.speed = 3;
    tick();
    EXPECT_EQ(g_radar_busy, 0);
    EXPECT_NEAR(g_radar_damage, radar_collision_damage(g_radar.relative_speed), 1e-12);
    EXPECT_NEAR(g_radar_damage, 0.62, 0.02);
    EXPECT_FALSE(g_radar.own_outline.x.empty());
    EXPECT_FALSE(g_radar.target_outline.x.empty());
    // A give-up pressed while the end lets the event loop run keeps the collision's damage.
    const double damage = g_radar_damage;
    // These draws would cost 0.5 x 0.12 + 0.01 = 0.07 if the give-up counted.
    script_random({0.0f, 0.5f});
    radar_give_up();
    EXPECT_EQ(g_radar_damage, damage);
}

TEST_F(radar_test, danger_texts_show_cpa_and_tcpa_while_close) {
    // Head-on, 4 units (200 m) apart: in danger.
    start_head_on_run(-4);
    tick();
    EXPECT_TRUE(g_radar.cpa_text.endsWith(QStringLiteral(" NM"))) << g_radar.cpa_text.toStdString();
    EXPECT_TRUE(g_radar.tcpa_text.endsWith(QStringLiteral(" SEC"))) << g_radar.tcpa_text.toStdString();
    EXPECT_EQ(g_radar.safe_ticks, 0);
    struct row {
        double tcpa, c, dist;
        bool danger;
    };
    // For two 100 m ships a distance of 249 counts as near and 250 does not. When near, a closest
    // approach still to come in 10 s is danger whatever `c` is; at 0 or already past, a small `c`
    // is needed, as 299 against 400 shows.
    const row rows[] = {{10, 1000, 100, true}, {0, 100, 100, true}, {0, 400, 100, false}, {700, 400, 100, false},
                        {10, 10, 250, false}, {-5, 299, 249, true}};
    for (const row& r : rows)
        EXPECT_EQ(radar_in_danger(r.tcpa, r.c, r.dist, 100, 100), r.danger) << r.tcpa << " " << r.c << " " << r.dist;
    EXPECT_TRUE(radar_in_danger(10, 10, 300, 200, 150)); // two long ships: the safe distance is their lengths
}

TEST_F(radar_test, the_mouse_sets_the_lever_and_sliders_and_the_panel_clamps_them) {
    const int32_t own = add_type(ship_type(100, 20, 15, 12345, 1, 1));
    add_ship(own);
    double rest = 0;
    // No run is set up here, so the own ship's state is filled directly; the orders are worked out
    // from it.
    init_ship_dynamics(g_own_ship_state, own, 0, 0, rest, 0);
    struct row {
        int32_t button, x, y;
        int32_t speed, rudder, bow, stern;       // as the mouse sets them
        int32_t c_speed, c_rudder, c_bow, c_stern; // after the panel's clamp
    };
    // The sliders read x - 670, so 580 gives -90 and 764 gives 94. The raw values may overshoot
    // the travel; only the clamp brings them to 88 for the speed lever and 84 for the thrusters.
    // The last two rows, another button and a point off the controls, move nothing.
    const row rows[] = {
        {1, 600, 217, -110, 0, 0, 0, -88, 0, 0, 0},
        {1, 600, 433, 110, 0, 0, 0, 88, 0, 0, 0},
        {1, 634, 327, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 700, 480, 0, 30, 0, 0, 0, 30, 0, 0},
        {1, 580, 530, 0, 0, -90, 0, 0, 0, -84, 0},
        {1, 764, 601, 0, 0, 0, 94, 0, 0, 0, 84},
        {2, 600, 217, 0, 0, 0, 0, 0, 0, 0, 0},
        {1, 500, 300, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.button << " at " << r.x << ", " << r.y);
        g_radar.lever_speed = g_radar.lever_rudder = g_radar.lever_bow = g_radar.lever_stern = 0;
        // The mouse position comes in fifteenths of a pixel. The extra 7 is less than a pixel and
        // must not change the result.
        check_s2dr(r.button, r.x * 15.0 + 7, r.y * 15.0);
        EXPECT_EQ(g_radar.lever_speed, r.speed);
        EXPECT_EQ(g_radar.lever_rudder, r.rudder);
        EXPECT_EQ(g_radar.lever_bow, r.bow);
        EXPECT_EQ(g_radar.lever_stern, r.stern);
        radar_levers_to_orders();
        EXPECT_EQ(g_radar.lever_speed, r.c_speed);
        EXPECT_EQ(g_radar.lever_rudder, r.c_rudder);
        EXPECT_EQ(g_radar.lever_bow, r.c_bow);
        EXPECT_EQ(g_radar.lever_stern, r.c_stern);
    }
    // Top speed ahead after the press at the top.
    check_s2dr(1, 600 * 15, 217 * 15);
    radar_levers_to_orders();
    EXPECT_NEAR(g_radar.order_speed, 15, 1e-12);
}

TEST_F(radar_test, keys_move_the_levers_within_their_travel) {
    struct row {
        int32_t key, shift, start;
        int32_t* lever;
        int32_t expected;
    };
    RadarRun& g = g_radar;
    // The keys are the arrows (37 to 40) and Home (36), in steps of 2. The limit is tested before
    // the step: the speed lever still moves from 80 to 82 but not from 81, the rudder from 79 to
    // 81 but not from 80. Shift value 1 picks the bow thruster, 2 the stern, and 3 the bow again.
    const row rows[] = {
        {38, 0, -80, &g.lever_speed, -82}, {38, 0, -81, &g.lever_speed, -81}, {40, 0, 80, &g.lever_speed, 82},
        {40, 0, 81, &g.lever_speed, 81},   {36, 0, 50, &g.lever_speed, 0},    {37, 0, -79, &g.lever_rudder, -81},
        {37, 0, -80, &g.lever_rudder, -80}, {39, 0, 79, &g.lever_rudder, 81}, {39, 0, 80, &g.lever_rudder, 80},
        {37, 1, 0, &g.lever_bow, -2},      {39, 2, 0, &g.lever_stern, 2},     {39, 3, 0, &g.lever_bow, 2},
    };
    for (const row& r : rows) {
        g.lever_speed = g.lever_rudder = g.lever_bow = g.lever_stern = 0;
        *r.lever = r.start;
        radar_key_down(r.key, r.shift);
        EXPECT_EQ(*r.lever, r.expected) << "key " << r.key << " shift " << r.shift << " from " << r.start;
        const int32_t others = g.lever_speed + g.lever_rudder + g.lever_bow + g.lever_stern - *r.lever;
        EXPECT_EQ(others, 0) << "key " << r.key << " moved another lever";
    }
}

TEST_F(radar_test, thruster_orders_follow_the_fitted_thrusters) {
    struct row {
        int32_t bow, stern;
        double order_bow, order_stern;
    };
    // A lever of 42 is half of the 84 travel, so 50 percent; -90 is clamped to -84, so -100. With
    // the stern thruster alone the order comes from lever_bow, since the single knob sits in the
    // first row.
    const row rows[] = {{1, 1, 50, -100}, {1, 0, 50, 0}, {0, 1, 0, 50}, {0, 0, 0, 0}};
    for (const row& r : rows) {
        // A full reset for each row, because the call rewrites the clamped levers and leaves its
        // orders behind.
        g_radar = RadarRun{};
        g_own_ship_state = ShipDynamicsState{};
        g_own_ship_state.max_speed = 10;
        g_own_ship_state.bow_thruster = r.bow;
        g_own_ship_state.stern_thruster = r.stern;
        g_radar.lever_bow = 42;
        g_radar.lever_stern = -90;
        g_radar.lever_rudder = 21;
        radar_levers_to_orders();
        EXPECT_NEAR(g_radar.order_bow, r.order_bow, 1e-12) << r.bow << r.stern;
        EXPECT_NEAR(g_radar.order_stern, r.order_stern, 1e-12) << r.bow << r.stern;
        EXPECT_NEAR(g_radar.order_rudder, 25, 1e-12);
    }
}

// BEARING is the direction of the echo on the head-up disc, clockwise from the ship's head: it follows the echo
// as the target passes, whatever the two headings are.
TEST_F(radar_test, bearing_follows_the_echo_and_courses_come_from_the_headings) {
    struct row {
        double ex, ey, bearing;
    };
    // Screen offsets with y pointing down, so an echo above the centre, at (0, -50), is dead
    // ahead.
    const row rows[] = {{0, -50, 0}, {50, -50, 45}, {50, 0, 90}, {0, 50, 180}, {-50, 0, 270}, {-50, -50, 315}};
    for (const row& r : rows)
        EXPECT_NEAR(radar_bearing(r.ex, r.ey), r.bearing, 1e-6) << r.ex << " " << r.ey;

    // A target holding its course crosses ahead of the ship and passes down her starboard side, 300 m off.
    const int32_t own = add_type(ship_type(100, 20, 15, 12345));
    add_type(ship_type(100, 20, 15, 12345));
    add_ship(own);
    set_up_with(0.9f, 0.5f, 0.5f, 0.5f);
    start_radar_run(main_);
    g_radar_busy = 1;
    // The own ship stands still and the target copies its speed of 0, so the ticks do not shift
    // the positions set in the loop.
    g_own_ship_state.speed = 0;
    g_radar.target_state = g_own_ship_state;
    g_radar.target_state.heading = 180;
    std::vector<double> shown;
    for (const double along : {-8.0, -4.0, 0.0, 4.0, 8.0}) {
        g_radar.target_state.pos_x = g_own_ship_state.pos_x + 6;
        g_radar.target_state.pos_y = g_own_ship_state.pos_y + along;
        tick();
        // The echo as drawn: the middle of the target's outline against the disc's centre.
        const RadarOutline& t = g_radar.target_outline;
        // Stops here on an empty outline, since the means below divide by its size.
        ASSERT_FALSE(t.x.empty());
        double mx = 0, my = 0;
        for (std::size_t i = 0; i < t.x.size(); ++i) {
            mx += t.x[i];
            my += t.y[i];
        }
        mx = mx / double(t.x.size()) - RADAR_CX;
        my = my / double(t.y.size()) - RADAR_CY;
        EXPECT_NEAR(g_radar.bearing, radar_bearing(mx, my), 3) << along;
        shown.push_back(g_radar.bearing);
    }
    // The target is 6 units to starboard. 8 units ahead gives atan(6 / 8) = 36.87 degrees, level
    // gives 90, and 8 astern gives 180 - 36.87 = 143.13.
    EXPECT_NEAR(shown.front(), 36.87, 0.5);
    EXPECT_NEAR(shown[2], 90, 0.5);
    EXPECT_NEAR(shown.back(), 143.13, 0.5);
    // The ship turning 90 degrees to port brings the same echo 90 degrees further round.
    g_own_ship_state.heading += 90;
    tick();
    // 143.13 + 90 = 233.13: the bearing is relative to the ship's head, so turning the ship moves
    // it although the target stays put.
    EXPECT_NEAR(g_radar.bearing, into_bearing(shown.back() + 90), 0.5);
    // A course is the heading counted clockwise, 360 - heading, kept from 0 to below 360: 90
    // becomes 270, both 180 and -180 become 180, and 360 becomes 0.
    const std::pair<double, double> courses[] = {{0, 0}, {90, 270}, {-90, 90}, {180, 180}, {-180, 180}, {360, 0}};
    for (const auto& [heading, course] : courses)
        EXPECT_NEAR(radar_course(heading), course, 1e-9) << heading;
}
