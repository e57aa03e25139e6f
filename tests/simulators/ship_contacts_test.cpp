// The own ship's contacts: collision speed, the soft touch that pushes back and the harder one that ends the
// run, other ships, movers and the raft, areas that are no obstacles, the target box, locks, the marker, the
// berth search, and ticks after a stall.
#include "ship_fixture.h"

#include "simulators/scene_file.h"
#include "simulators/scene_placement.h"

class contacts : public ship_test {
protected:
    // The own ship of 183 x 30.5 m (300 x 50 scene units), top speed 20 kn, at (x, y) moving at `speed`.
    static void ship_at(double speed, double x = 0, double y = 0, double heading = 0) {
        place_own_ship(ship_type(183, 30.5, 20), x, y, heading, speed);
    }
};

TEST_F(contacts, the_collision_speed_adds_speed_share_drift_and_thrusters) {
    const struct { double speed, drift, bow, stern, expected; } cases[] = {
        {2, 0, 0, 0, 0.1},   {5, 0, 0, 0, 0.25},       {-4, -0.05, 0, 0, 0.25},
        {0, 0, 100, 0, 100.0 / 1500}, {0, 0, -100, -100, 200.0 / 1500}, {0, 0.3, 0, 0, 0.3},
    };
    for (const auto& c : cases) {
        ship_at(c.speed);
        g_own_ship_state.drift = c.drift;
        g_own_ship_state.bow_force = c.bow;
        g_own_ship_state.stern_force = c.stern;
        EXPECT_NEAR(get_collspeed(), c.expected, 1e-12) << c.speed << " " << c.bow;
        EXPECT_EQ(get_collspeed2(), get_collspeed());
    }
}

TEST_F(contacts, a_quay_touched_at_a_tenth_of_top_speed_pushes_the_ship_back_whichever_way_it_is_wound) {
    for (bool clockwise : {true, false}) {
        SCOPED_TRACE(clockwise);
        clear_scene();
        g_sim2d.marker_ms = g_sim2d_damage = 0;
        add_quay(-160, 240, clockwise);
        ship_at(2);
        EXPECT_LT(run_until_contact(1000), 1000);
        EXPECT_EQ(g_sim2d_result, 0);
        EXPECT_NEAR(g_sim2d_damage, 0.1, 1e-9);
        EXPECT_EQ(g_own_ship_state.speed, 0);
        EXPECT_NEAR(g_own_ship_state.pos_y, g_own_ship_state.prev_y + 0.02, 1e-12) << "pushed south, off the quay";
        EXPECT_EQ(g_sim2d.marker_ms, 1000);
        EXPECT_NEAR(g_sim2d.marker_y, -160, 1);
        EXPECT_EQ(g_sim2d.end_timer_ms, -1);

        // Held against the quay with the engine ahead for half a minute, the ship never gets into it.
        double northmost = 0;
        for (int k = 0; k < 3000; ++k) {
            run_ticks(1);
            northmost = std::min(northmost, g_own_ship_state.pos_y * SCENE_UNITS_PER_POSITION - 150);
        }
        EXPECT_EQ(g_sim2d_result, 0);
        EXPECT_GT(northmost, -163);
    }
}

TEST_F(contacts, a_quay_touched_at_a_quarter_of_top_speed_ends_the_run_a_second_later) {
    add_quay(-160);
    ship_at(5);
    g_sim2d.main_loop_on = true;
    const int ticks = run_ticks(1000);
    EXPECT_LT(ticks, 1000);
    EXPECT_EQ(g_sim2d_result, 2);
    EXPECT_NEAR(g_sim2d_damage, 0.25, 1e-9);
    EXPECT_EQ(g_sim2d.end_timer_ms, 1000);
    EXPECT_EQ(g_sim2d.marker_ms, 1000);
    EXPECT_EQ(g_sim2d.berth_state, 0);
    // The ship stands still against the quay: found again, the same outcome, and the end is not put off.
    g_sim2d.end_timer_ms = 400;
    g_sim2d.berth_state = 1;
    const double y = g_own_ship_state.pos_y;
    run_ticks(5);
    EXPECT_EQ(g_sim2d_result, 2);
    EXPECT_EQ(g_sim2d.end_timer_ms, 400);
    EXPECT_EQ(g_sim2d.berth_state, 0);
    EXPECT_EQ(g_own_ship_state.pos_y, y);
}

TEST_F(contacts, another_ship_or_a_mover_touched_even_at_rest_ends_the_run) {
    // Another ship lying across the own ship's bow.
    ship_at(0);
    setze_fremdship(40, 200, 0, -150, 90, KIND_CARGO, 0);
    gen_ship2dpoly();
    EXPECT_EQ(g_sim2d_result, 2);
    EXPECT_EQ(g_sim2d_damage, 0);
    EXPECT_EQ(g_sim2d.end_timer_ms, 1000);

    fremd_ship_release();
    g_sim2d_result = 0;
    g_sim2d.end_timer_ms = -1;
    MoverOutlineRecord& m = g_mover_outlines[0];
    m.x = {-10, 10, 10, -10, -10};
    m.y = {130, 130, 180, 180, 130};
    m.point_count = 5;
    g_mover_outline_count = 1;
    gen_ship2dpoly();
    EXPECT_EQ(g_sim2d_result, 2) << "a mover across the stern";
}

TEST_F(contacts, the_life_raft_is_a_light_touch_below_a_tenth_and_an_obstacle_above) {
    const struct { double speed; int16_t outcome; } cases[] = {{1, 4}, {6, 3}};
    for (const auto& c : cases) {
        ship_at(c.speed);
        g_sim2d_result = 0;
        g_sim2d.end_timer_ms = -1;
        g_sim2d.sim_code = 2;
        g_sim2d.sim_art = 4;
        g_sim2d.raft_poly_x = {-6, -6, 6, 6, -6};
        g_sim2d.raft_poly_y = {-156, -144, -144, -156, -156};
        g_sim2d.raft_poly_count = 5;
        gen_ship2dpoly();
        EXPECT_EQ(g_sim2d_result, c.outcome) << c.speed;
        EXPECT_NEAR(g_sim2d_damage, c.speed / 20, 1e-12);
        EXPECT_EQ(g_sim2d.end_timer_ms, 1000);
    }
    // Outside the raft scene the raft's square is no obstacle.
    g_sim2d_result = 0;
    g_sim2d.sim_art = 3;
    gen_ship2dpoly();
    EXPECT_EQ(g_sim2d_result, 0);
}

TEST_F(contacts, shaded_and_underwater_areas_are_crossed_freely) {
    for (int32_t kind : {POLY_DARKEN, POLY_LIGHTEN, POLY_DARKEN2, POLY_UNDERWATER}) {
        clear_scene();
        add_quay(-160, 240, true, kind);
        ship_at(10);
        run_ticks(1000);
        EXPECT_EQ(g_sim2d_result, 0) << kind;
        EXPECT_EQ(g_sim2d.marker_ms, 0) << kind;
        EXPECT_LT(g_own_ship_state.pos_y * SCENE_UNITS_PER_POSITION, -200) << kind;
    }
}

TEST_F(contacts, an_overlap_along_a_line_has_no_effect) {
    // A strip of land whose edge lies on the ship's port side.
    add_polygon(1, {{-25, -100}, {-25, 100}, {-60, 100}, {-60, -100}, {-25, -100}});
    ship_at(8);
    gen_ship2dpoly();
    EXPECT_EQ(g_sim2d_result, 0);
    EXPECT_EQ(g_sim2d.marker_ms, 0);
    EXPECT_EQ(g_sim2d_damage, 0);
    EXPECT_EQ(g_own_ship_state.speed, 8);
}

TEST_F(contacts, the_target_box_takes_a_ship_wholly_inside_never_one_on_its_edge) {
    ship_at(0);
    g_sim2d.berth_box_x[0] = -25.001;
    g_sim2d.berth_box_x[2] = 60;
    g_sim2d.berth_box_y[0] = -160;
    g_sim2d.berth_box_y[2] = 160;
    gen_ship2dpoly();
    EXPECT_EQ(g_sim2d.berth_state, 1);
    g_sim2d.berth_state = 0;
    g_sim2d.berth_box_x[0] = -25;
    gen_ship2dpoly();
    EXPECT_EQ(g_sim2d.berth_state, 0);
    // Turned by 90 degrees, the box takes a ship heading east or west, not north.
    setze_anlege(0, 0, 90, 1.4, 1.4);
    gen_ship2dpoly();
    EXPECT_EQ(g_sim2d.berth_state, 0);
    g_own_ship_state.heading = -90;
    gen_ship2dpoly();
    EXPECT_EQ(g_sim2d.berth_state, 1);
    // The test never sets it back by itself.
    g_own_ship_state.heading = 0;
    gen_ship2dpoly();
    EXPECT_EQ(g_sim2d.berth_state, 1);
}

TEST_F(contacts, a_lock_knows_the_ship_at_either_end_or_in_its_chamber) {
    // A lock 200 m long and 40 m wide along the north-south axis: end A to the north, 328 x 66 scene units.
    write_file(data(QStringLiteral("lock.ply")),
               scene_text({"lock 1", "0,0", "0,100", "200", "40"}).toLatin1());
    load_harbour_scene(data(QStringLiteral("lock.ply")));
    ASSERT_EQ(g_lock_count, 1);
    const LockRecord& lock = g_locks[0];
    const struct { double along; int16_t a, b, inside; } cases[] = {
        {0, 0, 0, 1}, {-60, 1, 0, 0}, {60, 0, 1, 0}, {-1000, 0, 0, 0}, {200, 0, 1, 0}, {400, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ship_at(0, lock.cx, lock.cy + c.along);
        gen_ship2dpoly();
        EXPECT_EQ(lock.ship_at_a, c.a) << c.along;
        EXPECT_EQ(lock.ship_at_b, c.b) << c.along;
        EXPECT_EQ(lock.ship_inside, c.inside) << c.along;
    }
    // Across the axis the ship does not fit the chamber.
    ship_at(0, lock.cx, lock.cy, 90);
    gen_ship2dpoly();
    EXPECT_EQ(lock.ship_inside, 0);
}

TEST_F(contacts, the_marker_shows_for_a_second_where_the_ship_struck) {
    g_sim2d.marker_sheet = make_sheet(40, 40, {{{0, 0, 40, 40}, {240, 40, 20}}});
    definiere_kollision(12, -30);
    show_kollision();
    EXPECT_EQ(at(256 + 12, 256 - 30), masked({240, 40, 20}));
    drive_kollision(300);
    EXPECT_EQ(g_sim2d.marker_ms, 700);
    drive_kollision(800);
    EXPECT_EQ(g_sim2d.marker_ms, 0);
    test_dib::fill(g_sim2d.scene_dib, 0, 0, 0);
    show_kollision();
    EXPECT_TRUE(black(256 + 12, 256 - 30));
}

TEST_F(contacts, the_berth_is_the_shortest_of_the_ships_kind_that_it_fits) {
    const struct {
        std::vector<std::pair<const char*, double>> berths;
        int32_t result, next;
    } cases[] = {
        {{{"Cargo", 240}, {"Cargo", 300}, {"Container", 260}}, 1, 0},
        {{{"Cargo", 240}, {"Container", 260}, {"Cargo", 240}}, NO_SCENE_BERTH, 1},
        {{{"Cargo", 240}, {"Cargo", 240}}, NO_SCENE_BERTH, 0},
        {{{"Cargo", 300}, {"Bulk", 260}, {"Cargo", 260}}, 1, 0},
        {{{"Cargo", 250}, {"Cargo", 251}}, 0, 0},
        {{}, NO_SCENE_BERTH, NO_SCENE_BERTH},
    };
    g_sim2d.ship_length_m = 250;
    g_sim2d.ship_kind = KIND_CARGO;
    for (const auto& c : cases) {
        g_berth_count = 0;
        for (const auto& [kind, length] : c.berths) {
            BerthRecord& b = g_berths[std::size_t(g_berth_count++)];
            b.berth_kind = QString::fromLatin1(kind);
            b.max_ship_length = length;
        }
        int32_t next = 99;
        EXPECT_EQ(search_berth(next), c.result) << c.berths.size();
        EXPECT_EQ(next, c.next) << c.berths.size();
    }
    const struct { const char* text; int16_t kind; } kinds[] = {
        {"Liner", 1}, {"RoRo", 2}, {"Container", 2}, {"Cargo", 3}, {"Tanker", 4},
        {"Gastanker", 5}, {"Surface", 7}, {"liner", 3}, {"", 3},
    };
    for (const auto& k : kinds)
        EXPECT_EQ(berth_ship_kind(QString::fromLatin1(k.text)), k.kind) << k.text;
}

TEST_F(contacts, after_a_stall_the_ship_cannot_jump_through_a_pier) {
    // A pier 40 units deep across the way; a tick of 20 s would carry the ship 1000 units beyond it.
    add_quay(-160, 40);
    ship_at(15);
    ShipDynamicsState jumped = g_own_ship_state;
    double dt = 2000;
    step_ship_dynamics(jumped, dt);
    EXPECT_LT(jumped.pos_y * SCENE_UNITS_PER_POSITION + 150, -200) << "in one step the whole ship is past the pier";

    run_ticks(1, 20000);
    EXPECT_EQ(g_sim2d_result, 2);
    EXPECT_GT(g_own_ship_state.pos_y * SCENE_UNITS_PER_POSITION - 150, -220) << "stopped at the pier";
}

TEST_F(contacts, a_normal_tick_is_one_step_and_a_long_one_equal_steps_of_at_most_100_ms) {
    const struct { double tick_ms; int steps; } cases[] = {{10, 1}, {3, 1}, {100, 1}, {250, 3}, {101, 2}};
    for (const auto& c : cases) {
        ship_at(12);
        g_own_ship_state.rudder_order = 30;
        g_own_ship_state.engine_order = 110;
        ShipDynamicsState expected = g_own_ship_state;
        for (int k = 0; k < c.steps; ++k) {
            double dt = c.tick_ms / 10 / c.steps;
            step_ship_dynamics(expected, dt);
        }
        step_own_ship(c.tick_ms);
        EXPECT_EQ(g_own_ship_state.pos_x, expected.pos_x) << c.tick_ms;
        EXPECT_EQ(g_own_ship_state.pos_y, expected.pos_y) << c.tick_ms;
        EXPECT_EQ(g_own_ship_state.heading, expected.heading) << c.tick_ms;
        EXPECT_EQ(g_own_ship_state.speed, expected.speed) << c.tick_ms;
    }
}
