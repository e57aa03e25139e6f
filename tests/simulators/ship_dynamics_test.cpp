// The manoeuvring dynamics: set-up from the type, steady motion, the engine running down, the thrusters, the
// modes, the heading's wrap, tick lengths, the bounce and the faults that skip one assignment.
#include "core/globals.h"
#include "simulators/ship_dynamics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Sets just top speed, tonnage and the two thruster flags; the other fields keep the record's
// defaults.
ShipTypeRecord type_of(double top_speed, double brt = 10000, int32_t bow = 0, int32_t stern = 0) {
    ShipTypeRecord t;
    t.max_geschw = top_speed;
    t.brt = brt;
    t.bugstrahl = bow;
    t.heckstrahl = stern;
    return t;
}

// The set-up finds a ship's type by its index in the global g_shiptypes, and the dynamics depend
// on the global mode useshipsim. Both outlive a test, so the table is emptied before and after
// each one and the mode is put back. A test picks its mode before it calls state_of, because the
// mass is already worked out from the mode there.
class dynamics : public ::testing::Test {
protected:
    void SetUp() override {
        saved_mode_ = useshipsim;
        g_shiptypes.clear();
    }
    void TearDown() override {
        useshipsim = saved_mode_;
        g_shiptypes.clear();
    }
    // A state of a fresh type at the origin, heading north.
    static ShipDynamicsState state_of(const ShipTypeRecord& t, double speed = 0, double heading = 0) {
        // Appending leaves the indices of earlier types as they were, so one test can hold several
        // states at once; the new type is the last entry.
        g_shiptypes.push_back(t);
        ShipDynamicsState s;
        init_ship_dynamics(s, int32_t(g_shiptypes.size()) - 1, 0, 0, speed, heading);
        return s;
    }
    // dt counts in units of 10 ms, so 100 steps of 1 are one second.
    static void steps(ShipDynamicsState& s, int n, double dt = 1) {
        for (int i = 0; i < n; ++i) {
            // The step takes dt by reference and may write to it (a zero comes back as 1), so each
            // step gets its own copy.
            double d = dt;
            step_ship_dynamics(s, d);
        }
    }
    int32_t saved_mode_ = 0;
};

} // namespace

TEST_F(dynamics, the_mass_comes_from_the_tonnage_damped_in_the_plain_modes) {
    const struct { int32_t mode; double brt; double mass; } cases[] = {
        {0, 10000, 5938.55}, {1, 10000, 5938.55}, {2, 10000, 10000}, {3, 10000, 10000},
        {4, 10000, 10000},  {5, 10000, 10000},  {6, 10000, 10000}, {1, 100000, 47958.55},
    };
    for (const auto& c : cases) {
        useshipsim = c.mode;
        // The mode has to be set before this call, since the mass is fixed by init_ship_dynamics.
        // Modes 2 to 6 take the tonnage as it is; modes 0 and 1 take less, 5938.55 for 10000.
        EXPECT_NEAR(state_of(type_of(15, c.brt)).mass, c.mass, 0.01) << c.mode << " " << c.brt;
    }
}

TEST_F(dynamics, the_set_up_starts_in_steady_motion_and_mends_a_missing_top_speed) {
    useshipsim = 2;
    // The engine scale is 110 divided by the top speed: 110 / 22 = 5 engine units per knot. At 11
    // kn the engine and its order therefore both start at 11 * 5 = 55, which is what keeps the
    // ship in steady motion.
    const ShipDynamicsState s = state_of(type_of(22, 5000, 1, 0), 11, -90);
    EXPECT_DOUBLE_EQ(s.engine_scale, 5);
    EXPECT_DOUBLE_EQ(s.engine, 55);
    EXPECT_DOUBLE_EQ(s.engine_order, 55);
    EXPECT_EQ(s.craft_class, CRAFT_SHIP);
    EXPECT_EQ(s.bow_thruster, 1);
    EXPECT_EQ(s.stern_thruster, 0);
    EXPECT_DOUBLE_EQ(s.planing_speed, 43);
    EXPECT_DOUBLE_EQ(s.heading, -90);

    // A top speed of 0 would make the scale divide by zero, so 10 kn stands in for it and the
    // scale becomes 110 / 10 = 11.
    const ShipDynamicsState no_speed = state_of(type_of(0));
    EXPECT_DOUBLE_EQ(no_speed.max_speed, 10);
    EXPECT_DOUBLE_EQ(no_speed.engine_scale, 11);
    EXPECT_EQ(no_speed.craft_class, CRAFT_SHIP) << "decided on the type's own top speed";
    // The limit for a fast craft lies above 60 kn and no higher than 70.
    EXPECT_EQ(state_of(type_of(70)).craft_class, CRAFT_FAST);
    EXPECT_EQ(state_of(type_of(60)).craft_class, CRAFT_SHIP);
}

TEST_F(dynamics, a_steady_ship_keeps_its_speed_and_heading_over_a_thousand_steps) {
    for (int32_t mode : {1, 2}) {
        useshipsim = mode;
        for (double speed : {0.0, 0.3, 5.0, 12.3, 21.0}) {
            ShipDynamicsState s = state_of(type_of(22, 12000, 1, 1), speed, 30);
            steps(s, 1000);
            EXPECT_DOUBLE_EQ(s.speed, speed) << mode << " " << speed;
            EXPECT_DOUBLE_EQ(s.heading, 30) << mode << " " << speed;
            EXPECT_DOUBLE_EQ(s.drift, 0);
            // Ten seconds along (-sin 30, -cos 30); the plain modes run four times as fast.
            const double way = speed * 0.0103 * 10 * (mode == 2 ? 1 : 4);
            // Positions grow east and south, and a positive heading points west of north, hence
            // both minus signs; 57.29578 is degrees per radian.
            EXPECT_NEAR(s.pos_x, -way * std::sin(30 / 57.29578), 1e-9);
            EXPECT_NEAR(s.pos_y, -way * std::cos(30 / 57.29578), 1e-9);
        }
    }
}

TEST_F(dynamics, with_the_engine_stopped_the_ship_slows_and_small_speeds_halve_to_zero) {
    useshipsim = 2;
    ShipDynamicsState s = state_of(type_of(20, 8000), 10);
    s.engine_order = 0;
    double before = s.speed;
    bool halved = false;
    int n = 0;
    // The bound on n lets a ship that never stops fail the checks below instead of hanging the
    // test.
    for (; n < 100000 && s.speed != 0; ++n) {
        steps(s, 1);
        EXPECT_LE(s.speed, before);
        // Halving is expected once the engine has run down to 0 and the speed is under 0.5 kn.
        // Speeds below 0.02 are left out of this check, and `halved` proves that the branch was
        // reached at all.
        if (s.engine == 0 && before < 0.5 && before >= 0.02) {
            EXPECT_LE(s.speed, before / 2);
            halved = true;
        }
        before = s.speed;
    }
    EXPECT_EQ(s.speed, 0);
    EXPECT_EQ(s.engine, 0);
    EXPECT_TRUE(halved);
    EXPECT_GT(n, 1000) << "a ship of 8000 gross tons does not stop within ten seconds";
}

TEST_F(dynamics, a_bow_thruster_turns_a_stopped_ship_to_starboard_without_drift) {
    useshipsim = 2;
    ShipDynamicsState s = state_of(type_of(20, 10000, 1, 0));
    s.bow_order = 100;
    // The force grows by 30 a second, 0.3 a step: 333 steps give 99.9, and the next one would give
    // 100.2 but is held at the order of 100.
    steps(s, 333);
    EXPECT_LT(s.bow_force, 100);
    steps(s, 1);
    EXPECT_DOUBLE_EQ(s.bow_force, 100) << "100 / 30 seconds";
    steps(s, 300);
    EXPECT_LT(s.heading, 0) << "a turn to starboard lowers the heading";
    // Yaw rate and heading have opposite signs: a positive rate turns to starboard and lowers the
    // heading.
    EXPECT_GT(s.yaw_rate, 0);
    EXPECT_EQ(s.drift, 0);
    EXPECT_EQ(s.pos_x, 0);
    EXPECT_EQ(s.pos_y, 0);
}

TEST_F(dynamics, both_thrusters_together_drift_the_ship_to_starboard_without_turning) {
    useshipsim = 2;
    ShipDynamicsState s = state_of(type_of(20, 10000, 1, 1));
    s.bow_order = s.stern_order = 100;
    steps(s, 1000);
    // Equal forces at bow and stern cancel exactly in the turn and add up in the drift, so the
    // heading is compared without a tolerance.
    EXPECT_EQ(s.heading, 0);
    EXPECT_EQ(s.yaw_rate, 0);
    EXPECT_LT(s.drift, 0) << "negative drift is towards starboard";
    EXPECT_GT(s.pos_x, 0) << "east of a ship heading north";
    EXPECT_NEAR(s.pos_y, 0, 1e-6);
}

TEST_F(dynamics, a_ship_without_thrusters_ignores_their_orders) {
    useshipsim = 2;
    ShipDynamicsState s = state_of(type_of(20));
    s.bow_order = 100;
    s.stern_order = -100;
    s.drift = 0.5; // never moves a ship without thrusters
    steps(s, 500);
    EXPECT_EQ(s.bow_force, 0);
    EXPECT_EQ(s.stern_force, 0);
    EXPECT_EQ(s.heading, 0);
    EXPECT_EQ(s.pos_x, 0);
    EXPECT_EQ(s.pos_y, 0);
}

TEST_F(dynamics, outside_the_real_ship_modes_the_ship_answers_faster) {
    // The engine reaches its order four times as fast and with half the inertia: eight times the rate.
    double engine_after_a_second[2] = {};
    for (int32_t mode : {1, 2}) {
        useshipsim = mode;
        ShipDynamicsState s = state_of(type_of(20, 50000));
        s.engine_order = 110;
        steps(s, 100);
        engine_after_a_second[mode - 1] = s.engine;
    }
    EXPECT_NEAR(engine_after_a_second[1], 15, 1e-9);
    // Eight times 15 would be 120 after a second, so the engine has already reached its order of
    // 110 and stops there.
    EXPECT_DOUBLE_EQ(engine_after_a_second[0], 110);
    // Below 5000 the mass counts as 5000.
    useshipsim = 2;
    ShipDynamicsState light = state_of(type_of(20, 100)), medium = state_of(type_of(20, 5000));
    light.engine_order = medium.engine_order = 110;
    light.rudder_order = medium.rudder_order = 60;
    steps(light, 700);
    steps(medium, 700);
    // Tonnages of 100 and 5000 lead to the same mass in the step, so the two paths agree to the
    // last bit and need no tolerance.
    EXPECT_EQ(light.pos_x, medium.pos_x);
    EXPECT_EQ(light.heading, medium.heading);
}

// The heading stays above -180 and at most 180. From 179.99 a turn to port passes 180 and goes on
// just above -180; from -179.95 a turn to starboard comes out just below 180.
TEST_F(dynamics, a_heading_past_half_a_turn_wraps_by_a_whole_turn) {
    useshipsim = 2;
    const struct { double heading, yaw_rate, low, high; } cases[] = {
        {179.99, -10, -180, -179.9},  // turning to port past 180
        {-179.95, 10, 179.9, 180},    // turning to starboard past -180
    };
    for (const auto& c : cases) {
        ShipDynamicsState s = state_of(type_of(20));
        s.heading = c.heading;
        s.yaw_rate = c.yaw_rate;
        steps(s, 1);
        EXPECT_GT(s.heading, c.low) << c.heading;
        EXPECT_LE(s.heading, c.high) << c.heading;
    }
}

TEST_F(dynamics, the_same_orders_give_about_the_same_path_per_second_at_any_tick_length) {
    useshipsim = 2;
    ShipDynamicsState paths[3];
    // 10 units are 100 ms, the longest step that step_own_ship takes. All three runs cover 3000
    // units, in 3000, 1200 and 300 steps.
    const double dts[3] = {1, 2.5, 10};
    for (int k = 0; k < 3; ++k) {
        paths[k] = state_of(type_of(20, 20000));
        paths[k].engine_order = 110;
        paths[k].rudder_order = 40;
        steps(paths[k], int(3000 / dts[k]), dts[k]); // 30 seconds
    }
    for (int k = 1; k < 3; ++k) {
        // Longer steps integrate more coarsely, so the paths only agree within a few per cent of
        // the finest run, and the heading within one degree.
        EXPECT_NEAR(paths[k].speed, paths[0].speed, 0.02 * paths[0].speed) << dts[k];
        EXPECT_NEAR(paths[k].heading, paths[0].heading, 1.0) << dts[k];
        EXPECT_NEAR(paths[k].pos_x, paths[0].pos_x, 0.03 * std::fabs(paths[0].pos_x)) << dts[k];
        EXPECT_NEAR(paths[k].pos_y, paths[0].pos_y, 0.03 * std::fabs(paths[0].pos_y)) << dts[k];
    }
    EXPECT_LT(paths[0].heading, -5) << "the rudder turned the ship to starboard";
}

TEST_F(dynamics, a_fast_craft_slows_gently_below_planing_speed_and_hard_above) {
    useshipsim = 2;
    double loss[2] = {};
    const double speeds[2] = {30, 55};
    for (int k = 0; k < 2; ++k) {
        ShipDynamicsState s = state_of(type_of(70, 400), speeds[k]);
        // Engine and order are both cleared, so the loss over the second comes from the hull's
        // resistance and not from an engine still running down.
        s.engine = s.engine_order = 0;
        steps(s, 100);
        loss[k] = speeds[k] - s.speed;
    }
    EXPECT_GT(loss[0], 0);
    EXPECT_GT(loss[1], 5 * loss[0]);
}

// dt is an in-out argument: the zero is replaced by 1 in the caller's variable, which then matches
// the step really taken.
TEST_F(dynamics, a_tick_of_nothing_counts_as_one_for_the_caller_too) {
    ShipDynamicsState s = state_of(type_of(20), 5);
    double dt = 0;
    step_ship_dynamics(s, dt);
    EXPECT_EQ(dt, 1);
}

TEST_F(dynamics, a_faulty_rule_skips_only_its_own_assignment) {
    // At -37.5 kn the rudder's rate divides by zero: the rudder stays, the rest of the step goes on.
    useshipsim = 2;
    ShipDynamicsState s = state_of(type_of(40), -37.5);
    // The rudder starts away from its order, so any movement towards 50 would show.
    s.rudder = 10;
    s.rudder_order = 50;
    steps(s, 1);
    EXPECT_EQ(s.rudder, 10);
    EXPECT_DOUBLE_EQ(s.speed, -37.5);
    EXPECT_TRUE(std::isfinite(s.heading));
    EXPECT_GT(s.pos_y, 0) << "the ship still moved astern";
}

TEST_F(dynamics, a_bounce_puts_the_ship_back_and_stops_it_with_its_orders_kept) {
    ShipDynamicsState s = state_of(type_of(20, 10000, 1, 1), 8);
    s.engine_order = 70;
    // The steps make the previous position differ from the present one; the bounce must start from
    // the previous one.
    steps(s, 10);
    s.yaw_rate = 1;
    s.drift = -0.4;
    const double px = s.prev_x, py = s.prev_y, engine = s.engine;
    // The push has length 1 and moves the ship by 0.02 of it: 0.6 * 0.02 = 0.012 east and 0.8 *
    // 0.02 = 0.016 north.
    double dx = 0.6, dy = -0.8;
    update_object(s, dx, dy);
    EXPECT_DOUBLE_EQ(s.pos_x, px + 0.012);
    EXPECT_DOUBLE_EQ(s.pos_y, py - 0.016);
    EXPECT_EQ(s.speed, 0);
    // Turn and drift are halved, not cleared, while the engine and its order stay, so a ship with
    // its engine ahead gathers way again after the bounce.
    EXPECT_DOUBLE_EQ(s.yaw_rate, 0.5);
    EXPECT_DOUBLE_EQ(s.drift, -0.2);
    EXPECT_EQ(s.engine, engine);
    EXPECT_EQ(s.engine_order, 70);
}
