// The 2D simulator's run without its window: the tick on a hand-moved stopwatch, arrival, end paths, panel
// arithmetic, keys, zoom, water, sound slots, the set-up's scene choice and start positions.
#include "ship_fixture.h"

#include "core/catalogue_records.h"
#include "core/settings.h"
#include "core/ship_type_catalogue.h"
#include "platform/util.h"
#include "simulators/scene_placement.h"
#include "simulators/scene_sheets.h"
#include "simulators/sim2d_panel.h"
#include "simulators/sim2d_run.h"
#include "simulators/sim2d_water.h"
#include "simulators/sim_sound.h"

#include <cmath>
#include <map>

namespace {

// The sound library as it answers with a device: ready, slots playing, a 22050 Hz engine; every call recorded.
struct sound_recorder {
    // One entry per call, written as the function's name followed by its arguments separated by
    // spaces. The tests match on the start of these strings, so changing a format here changes
    // what count() finds.
    std::vector<QString> calls;
    std::map<int32_t, int32_t> volume;
    int32_t frequency = 0;

    sound_recorder() {
        sim_sound_library& l = sim_sound_calls();
        l.init = [this](int32_t) { calls.push_back(QStringLiteral("init")); return int32_t(-1); };
        l.cleanup = [this] { calls.push_back(QStringLiteral("cleanup")); return int32_t(0); };
        l.open_file = [this](int32_t slot, const QString& path) {
            calls.push_back(QStringLiteral("open %1 %2").arg(slot).arg(QFileInfo(path).fileName()));
            return int32_t(20000);
        };
        l.play = [this](int32_t slot, const QString& path, int32_t loop, int32_t v) {
            calls.push_back(QStringLiteral("play %1 %2 %3 %4").arg(slot).arg(QFileInfo(path).fileName()).arg(loop).arg(v));
            return int32_t(0);
        };
        // Volume calls are not logged in calls; only the last value per slot is kept. Reading a
        // slot that was not set yields 0, because the map creates the entry.
        l.set_volume = [this](int32_t slot, int32_t v) {
            volume[slot] = v;
            return int32_t(0);
        };
        l.set_frequency = [this](int32_t, int32_t f) {
            frequency = f;
            return int32_t(0);
        };
        l.get_frequency = [](int32_t, int32_t* f) {
            *f = 22050;
            return int32_t(0);
        };
    }
    // The cleanup comes first so that it still reaches the recorder; the reset then removes the
    // functions that point into this object. In the other order the cleanup would go past the
    // recorder.
    ~sound_recorder() {
        cleanup_sound();
        reset_sim_sound_calls();
    }
    // A plain prefix match: "play 2" counts every play on slot 2 whatever the file, while "play 2
    // horn.wav 0" also fixes the file and the loop flag.
    int count(const QString& prefix) const {
        return int(std::count_if(calls.begin(), calls.end(), [&](const QString& c) { return c.startsWith(prefix); }));
    }
};

class sim2d_run : public ship_test {
protected:
    void SetUp() override {
        ship_test::SetUp();
        // Time stands still between calls to tick(), so each test decides exactly how many
        // milliseconds a tick measures.
        set_stopwatch_clock([this] { return now_; });
        // -1 stands for an end timer that is not armed. A value left by an earlier test would end
        // the next run early.
        g_sim2d.end_countdown = -1;
        g_sim2d_busy = 1;
    }
    void TearDown() override {
        // The clock function captures the fixture, so it is removed before the fixture goes away.
        set_stopwatch_clock({});
        g_sim2d_busy = 0;
        g_sim2d_prepared = 0;
        ship_test::TearDown();
    }

    // A running ship of 100 x 20 m, 15 kn, on open water, as the set-up leaves it.
    void running_ship(double speed = 0) {
        place_own_ship(ship_type(100, 20, 15), 0, 0, 0, speed);
        g_sim2d.main_loop_on = true;
        // With both flags set a tick takes the normal path. The zoom test clears first_tick_done
        // again to see what the first tick holds back.
        g_sim2d.scene_ready = g_sim2d.first_tick_done = 1;
        store_lever(panel_control::speed, SPEED_STOP);
    }
    // One tick that the stopwatch measures as `ms`.
    bool tick(int64_t ms) {
        // The clock moves before the tick so that the tick finds the time already passed. The
        // result is true in the tick that ends the run.
        now_ += ms;
        return sim2d_tick();
    }

    int64_t now_ = 1000;
};

} // namespace

TEST_F(sim2d_run, tick_measures_its_time_and_steps_the_dynamics_by_it) {
    // The step is the time in units of 10 ms with a floor of 1: 250 ms gives 25 and 1234 ms gives
    // 123.4, while 3 ms would give 0.3 and is raised to 1.
    for (auto [ms, step] : std::vector<std::pair<double, double>>{{250, 25}, {3, 1}, {10, 1}, {0, 1}, {1234, 123.4}})
        EXPECT_DOUBLE_EQ(dynamics_step(ms), step) << ms;

    running_ship();
    g_sim2d.status_title = QStringLiteral("Easy");
    g_sim2d.developer_status = 0;
    tick(250);
    // No scene here, so no box to reach: the scene's name alone.
    EXPECT_EQ(g_sim2d.vhf_text, QStringLiteral("Easy")) << "the developers' line only when the setting asks for it";
    g_sim2d.developer_status = 1;
    tick(250);
    // The rate is 1000 divided by the measured milliseconds, here 1000 / 250 = 4.0.
    EXPECT_EQ(g_sim2d.vhf_text, QStringLiteral("Easy\r\n tech info: 4.0 fps"));
    tick(3); // raised to the timer's 10 ms
    EXPECT_EQ(g_sim2d.vhf_text, QStringLiteral("Easy\r\n tech info: 100.0 fps"));
    EXPECT_EQ(g_sim2d.speed_text, QStringLiteral("0.00 kn"));
    EXPECT_EQ(g_sim2d.heading_text, QStringLiteral("0.00 deg"));
}

TEST_F(sim2d_run, orders_reach_the_dynamics_and_the_heading_reads_as_a_compass) {
    running_ship();
    store_lever(panel_control::speed, 2);
    // 88 is the rudder's middle, so 176 is 88 positions to one side: 88 / 88 * 100 gives the full
    // order of 100. Speed position 2 likewise asks for the type's full 15 kn.
    store_lever(panel_control::rudder, 176);
    tick(10);
    EXPECT_DOUBLE_EQ(g_own_ship_state.rudder_order, 100);
    EXPECT_DOUBLE_EQ(g_own_ship_state.engine_order, g_own_ship_state.engine_scale * 15);
    // The state's heading counts the other way round from the compass, so the display shows 360
    // minus it, brought into one turn: 360 - 400 = -40 reads as 320. The value 0.4 reads as 0.00
    // and not as 359.60.
    for (auto [heading, text] : std::vector<std::pair<double, const char*>>{
             {90, "270.00 deg"}, {0.4, "0.00 deg"}, {-30, "30.00 deg"}, {400, "320.00 deg"}}) {
        g_own_ship_state.heading = heading;
        g_sim2d.paused = 0;
        g_sim2d.main_loop_on = false; // the ship stands while the display is read
        tick(10);
        EXPECT_EQ(g_sim2d.heading_text, QString::fromLatin1(text)) << heading;
    }
}

TEST_F(sim2d_run, a_paused_run_shows_so_and_goes_on_without_a_jump) {
    running_ship(5);
    g_sim2d.paused = 1;
    const double x = g_own_ship_state.pos_x, y = g_own_ship_state.pos_y;
    tick(10);
    // The paused tick has to use up its 5 seconds. Left on the stopwatch, they would make the next
    // tick measure 5010 ms and step the dynamics by 501 instead of 1, which the upper bound below
    // would catch.
    tick(5000);
    EXPECT_EQ(g_sim2d.vhf_text, QStringLiteral("Paused game..."));
    EXPECT_EQ(g_own_ship_state.pos_x, x);
    EXPECT_EQ(g_own_ship_state.pos_y, y);
    g_sim2d.paused = 0;
    tick(10);
    const double moved = std::hypot(g_own_ship_state.pos_x - x, g_own_ship_state.pos_y - y);
    // One 10 ms step at 5 kn is about 0.0005 position units; the paused seconds count for nothing.
    EXPECT_GT(moved, 0);
    EXPECT_LT(moved, 0.01);
}

TEST_F(sim2d_run, arrival_on_entry_needs_a_ship_below_a_third_of_a_knot) {
    sound_recorder sound;
    init_sim_sound();
    running_ship(0.5);
    g_sim2d.speed_command = 0.5; // the engine holds the speed
    g_sim2d.sim_code = 0;
    // State 1 means the box has been reached. The tick either sets it back to 0, when the ship is
    // too fast to arrive, or moves it on to 2 and arms the end.
    g_sim2d.berth_state = 1;
    EXPECT_FALSE(tick(10));
    EXPECT_GE(g_own_ship_state.speed, 0.3);
    EXPECT_EQ(g_sim2d.berth_state, 0);
    EXPECT_EQ(g_sim2d.end_countdown, -1);
    EXPECT_EQ(sound.count(QStringLiteral("play 2")), 0);

    g_own_ship_state.speed = 0.2;
    g_sim2d.speed_command = 0.2;
    g_sim2d.berth_state = 1;
    EXPECT_FALSE(tick(20));
    EXPECT_EQ(g_sim2d.berth_state, 2);
    // The arming tick adds its own 20 ms to the wait and then counts them off, so the full
    // ARRIVAL_END_MS remains however long that tick was.
    EXPECT_EQ(g_sim2d.end_countdown, 20 + ARRIVAL_END_MS - 20);
    EXPECT_EQ(sound.count(QStringLiteral("play 2 horn.wav 0")), 1);
    const double x = g_own_ship_state.pos_x;
    // Starts at 1 because the loop body does not run for the tick that returns true, and that tick
    // belongs to the count.
    int ticks = 1;
    while (!tick(10))
        ++ticks;
    EXPECT_EQ(ticks, int(ARRIVAL_END_MS / 10));
    EXPECT_EQ(g_sim2d.vhf_text, QStringLiteral("End in progress ... wait."));
    EXPECT_EQ(g_own_ship_state.pos_x, x) << "the ship stands while the run ends";
    EXPECT_EQ(g_sim2d_result, 0);
}

TEST_F(sim2d_run, exit_and_open_water_runs_end_in_the_tick_the_box_is_reached) {
    // The ship makes 8 kn, far above the entry limit, and still the run is over at once: codes 1
    // and 2 check neither speed nor wait for the horn's delay.
    for (int16_t code : {1, 2}) {
        running_ship(8);
        g_sim2d.sim_code = code;
        g_sim2d.berth_state = 1;
        EXPECT_TRUE(tick(10)) << code;
        EXPECT_EQ(g_sim2d.berth_state, 2);
        EXPECT_EQ(g_sim2d_result, 0);
        // Disarms the timer by hand, so that the second code starts from the same state as the
        // first.
        g_sim2d.end_countdown = -1;
    }
}

TEST_F(sim2d_run, end_timer_ends_a_second_after_its_first_arming) {
    running_ship();
    g_sim2d_result = 2; // a collision armed it
    arm_end_timer();
    // Of the 1000 ms, 600 are used here and 399 below, so the last 1 ms ends the run. Had giving
    // up armed the timer afresh, that last call would still return false.
    EXPECT_FALSE(end_timer_elapsed(600));
    // Giving up afterwards keeps the collision and does not postpone the end.
    give_up_run();
    EXPECT_EQ(g_sim2d_result, 2);
    EXPECT_FALSE(g_sim2d.main_loop_on);
    EXPECT_FALSE(end_timer_elapsed(399));
    EXPECT_TRUE(end_timer_elapsed(1));
    EXPECT_FALSE(end_timer_elapsed(5000)) << "it runs once";

    // Without an earlier outcome, giving up records 1 and arms the timer itself; no call to
    // arm_end_timer() is needed.
    g_sim2d_result = 0;
    give_up_run();
    EXPECT_EQ(g_sim2d_result, 1);
    EXPECT_TRUE(end_timer_elapsed(1000));
}

TEST_F(sim2d_run, the_end_releases_the_caller_and_keeps_outcome_and_damage) {
    sound_recorder sound;
    init_sim_sound();
    g_sim2d_result = 2;
    g_sim2d_damage = 0.7;
    g_sim2d.end_countdown = 30;
    g_sim2d.main_loop_on = true;
    finish_sim2d_run();
    EXPECT_EQ(g_sim2d_busy, 0);
    EXPECT_EQ(g_sim2d_result, 2);
    EXPECT_DOUBLE_EQ(g_sim2d_damage, 0.7);
    EXPECT_EQ(g_sim2d.end_countdown, -1);
    EXPECT_FALSE(g_sim2d.main_loop_on);
    EXPECT_EQ(g_snd_ready, 0);
    // Counted while the recorder is still alive, so this is the cleanup made by the run's end and
    // not the one in the recorder's destructor.
    EXPECT_EQ(sound.count(QStringLiteral("cleanup")), 1);
}

TEST_F(sim2d_run, sound_slots_volumes_pitch_and_one_crash_a_run) {
    struct volume_case {
        int32_t lever;
        std::array<int32_t, 4> volumes;
    };
    // The volumes fall in proportion to the level: 250 a level on slot 0, 62.5 on slot 1 and 125
    // on slots 2 and 3, with slot 3 starting at -400. Lever 39 is level 4, so slot 3 gets -400 - 4
    // * 125 = -900; the figures for lever 91 fit level 24.
    for (const volume_case& c : {volume_case{0, {0, 0, 0, -400}}, volume_case{91, {-6000, -1500, -3000, -3400}},
                                 volume_case{39, {-1000, -250, -500, -900}}}) {
        sound_recorder sound;
        set_sim_volume(sound_level_of(c.lever));
        for (int32_t slot = 0; slot < 4; ++slot)
            EXPECT_EQ(sound.volume[slot], c.volumes[std::size_t(slot)]) << c.lever << " slot " << slot;
    }

    int32_t hz = 0;
    ASSERT_TRUE(engine_frequency(0, 0, 1, 0, 22050, hz));
    EXPECT_EQ(hz, 22050);
    ASSERT_TRUE(engine_frequency(-20, 0, 1, 4, 22050, hz)); // e = 4 equals the offset
    EXPECT_EQ(hz, 22050);
    ASSERT_TRUE(engine_frequency(0, 10, 2, 0, 22050, hz));
    // Whole-number arithmetic: 220500 / 64 is cut to 3445, so the pitch is 25495 Hz.
    EXPECT_EQ(hz, 22050 + 10 * 22050 / 64);
    EXPECT_FALSE(engine_frequency(0, 10, 0, 0, 22050, hz)) << "a scale of 0 keeps the last pitch";

    // The second pass shows that the once-a-run guard on the crash sound is released between runs;
    // if it stayed set, the count for run 1 would be 0.
    for (int run = 0; run < 2; ++run) {
        sound_recorder sound;
        init_sim_sound();
        load_sim_sounds(QStringLiteral("diesel_slow"));
        start_engine_sound(QStringLiteral("diesel_slow"));
        EXPECT_EQ(g_engine_base_hz, 22050);
        play_crash_sound();
        play_crash_sound();
        EXPECT_EQ(sound.count(QStringLiteral("play 1 crash.wav 0")), 1) << run;
        EXPECT_EQ(sound.count(QStringLiteral("open 0 diesel_slow.wav")), 1);
        // The sea loops (1) where the crash plays once (0), and it starts at -400, which is slot
        // 3's volume at level 0.
        EXPECT_EQ(sound.count(QStringLiteral("play 3 ocean.wav 1 -400")), 1);
    }
    // A catalogue's engine name that is not a plain file name opens nothing outside the sound folder.
    EXPECT_TRUE(sim_sound_path(QStringLiteral("..\\..\\x")).isEmpty());
}

TEST_F(sim2d_run, panel_clicks_give_knob_positions_and_orders) {
    running_ship();
    struct click {
        int button, mx, my;
        std::optional<panel_control> control;
        int32_t position;
    };
    for (const click& c : std::vector<click>{
             {1, 600, 206, panel_control::speed, 2},  {1, 600, 298, panel_control::speed, 92},
             {1, 600, 392, panel_control::speed, 187}, {1, 570, 460, panel_control::rudder, 0},
             {1, 765, 460, panel_control::rudder, 171}, {1, 200, 560, panel_control::sound, 39},
             {1, 750, 310, panel_control::zoom, 75},    {1, 600, 500, panel_control::bow, 20},
             {2, 600, 298, std::nullopt, 0},           {1, 300, 300, std::nullopt, 0}}) {
        const panel_hit hit = hit_test_panel(c.button, c.mx, c.my);
        EXPECT_EQ(hit.control, c.control) << c.mx << "," << c.my;
        // Button 2, and a click beside the controls, yield no control. The position then has no
        // meaning and is not compared.
        if (c.control) {
            EXPECT_EQ(hit.position, c.position) << c.mx << "," << c.my;
        }
    }
    // The command is (92 - lever) / 90 of full speed. Position 187 gives -95 / 90 = -19 / 18, so
    // the far end of the track asks for slightly more than full speed astern.
    EXPECT_DOUBLE_EQ(speed_command_of(2, 15), 15);
    EXPECT_DOUBLE_EQ(speed_command_of(92, 15), 0);
    EXPECT_DOUBLE_EQ(speed_command_of(187, 15), -19.0 / 18 * 15);
    // Positions close to the stop are pulled onto it, so 90 becomes 92, and those off the track
    // are brought back to its end, so -3 becomes 0.
    EXPECT_EQ(snapped_speed_lever(90), 92);
    EXPECT_EQ(snapped_speed_lever(-3), 0);
    EXPECT_DOUBLE_EQ(rudder_command_of(0), -100);
    // (171 - 88) / 88 * 100 is about 94.3. The track ends before 176, so a click cannot reach the
    // full 100 on this side.
    EXPECT_NEAR(rudder_command_of(171), 94.3, 0.05);
    EXPECT_DOUBLE_EQ(rudder_command_of(88), 0);
    EXPECT_EQ(sound_level_of(39), 4);
    // One level for every 15 positions, running backwards: 6 - 75 / 15 = 1, 6 - 45 / 15 = 3, and
    // position 0 gives 6.
    EXPECT_EQ(zoom_level_of(75), 1);
    EXPECT_EQ(zoom_level_of(45), 3);
    EXPECT_EQ(zoom_level_of(0), 6);
    // Hover states, and the give-up button's pictures.
    EXPECT_EQ(hit_test_panel(0, 22, 540).hover, BUTTON_GIVE_UP);
    EXPECT_EQ(hit_test_panel(0, 771, 345).hover, BUTTON_CENTRE_SHIP);
    EXPECT_EQ(hit_test_panel(0, 750, 360).hover, BUTTON_CENTRE_BERTH);
    EXPECT_EQ(hit_test_panel(1, 30, 550).hover, BUTTON_NONE);
    EXPECT_EQ(button_picture_stem(BUTTON_GIVE_UP), QStringLiteral("\\images\\btn_2d\\BTN-giveup-"));
}

TEST_F(sim2d_run, keys_move_the_levers_within_their_limits) {
    running_ship();
    struct key_case {
        int key, shift;
        int32_t speed, rudder, bow, stern;
        std::optional<key_move> move;
    };
    const auto to = [](panel_control c, int32_t p) { return std::optional<key_move>(key_move{c, p}); };
    // A key moves its lever by 5 or not at all: a step that would pass the limit is refused, not
    // shortened, so the rudder goes from 166 to 171 but stays at 167. Shift picks the bow
    // thruster, also together with Ctrl, and Ctrl alone the stern one. Digit n sets zoom position
    // 90 - 15 * n, which zoom_level_of() turns back into level n.
    for (const key_case& k : std::vector<key_case>{
             {KEY_UP, 0, 4, 88, 85, 85, std::nullopt},
             {KEY_UP, 0, 92, 88, 85, 85, to(panel_control::speed, 87)},
             {KEY_DOWN, 0, 177, 88, 85, 85, to(panel_control::speed, 182)},
             {KEY_DOWN, 0, 182, 88, 85, 85, std::nullopt},
             {KEY_HOME, 0, 2, 88, 85, 85, to(panel_control::speed, 92)},
             {KEY_RIGHT, SHIFT_MASK | CTRL_MASK, 92, 88, 85, 85, to(panel_control::bow, 90)},
             {KEY_RIGHT, CTRL_MASK, 92, 88, 85, 85, to(panel_control::stern, 90)},
             {KEY_RIGHT, 0, 92, 166, 85, 85, to(panel_control::rudder, 171)},
             {KEY_RIGHT, 0, 92, 167, 85, 85, std::nullopt},
             {KEY_LEFT, SHIFT_MASK, 92, 88, 4, 85, std::nullopt},
             {KEY_LEFT, CTRL_MASK, 92, 88, 85, 5, to(panel_control::stern, 0)},
             {'1', 0, 92, 88, 85, 85, to(panel_control::zoom, 75)},
             {'6', 0, 92, 88, 85, 85, to(panel_control::zoom, 0)},
             {'7', 0, 92, 88, 85, 85, std::nullopt},
             {65, 0, 92, 88, 85, 85, std::nullopt}}) {
        // key_table() takes the present positions from these fields, so they are set directly for
        // each case. It returns the wanted move and leaves storing it to the caller.
        g_sim2d.speed_lever = k.speed;
        g_sim2d.rudder_lever = k.rudder;
        g_sim2d.bow_lever = k.bow;
        g_sim2d.stern_lever = k.stern;
        const std::optional<key_move> m = key_table(k.key, k.shift);
        // Has to stop the test on a mismatch, because k.move is dereferenced below whenever a move
        // came back.
        ASSERT_EQ(m.has_value(), k.move.has_value()) << k.key << " shift " << k.shift;
        if (m) {
            EXPECT_EQ(m->control, k.move->control) << k.key;
            EXPECT_EQ(m->position, k.move->position) << k.key;
        }
    }
}

TEST_F(sim2d_run, zoom_keeps_the_view_centre_and_waits_for_the_first_tick) {
    struct zoom_case {
        int32_t from_factor, view;
        int16_t level;
        int32_t view_after;
    };
    // The view is multiplied by the old factor and divided by the new one, 1 << (level - 1): 100 *
    // 4 / 16 = 25, and -3 * 1 / 2 = -1.5 becomes -2. An old factor of 0 means there is nothing to
    // convert from, so 7 stays 7.
    for (const zoom_case& z : {zoom_case{4, 100, 5, 25}, zoom_case{16, 25, 3, 100}, zoom_case{1, -3, 2, -2},
                               zoom_case{0, 7, 1, 7}, zoom_case{2, 9, 2, 9}}) {
        g_sim2d.last_zoom_factor = z.from_factor;
        g_sim2d.view_x = g_sim2d.view_y = z.view;
        exe_sh_zoom(z.level);
        EXPECT_EQ(g_sim2d.view_x, z.view_after) << z.from_factor << " to level " << z.level;
        EXPECT_EQ(g_sim2d.view_y, z.view_after);
        EXPECT_EQ(g_sim2d.zoom_scale, 1 << (z.level - 1));
    }
    // The lever's request waits until the set-up is done and the first tick has run.
    running_ship();
    // While the controls are not ready the lever moves without asking for a zoom; otherwise
    // placing the levers during the set-up would already queue one.
    g_sim2d.controls_ready = 0;
    store_lever(panel_control::zoom, 0);
    EXPECT_EQ(g_sim2d.pending_zoom, 0);
    g_sim2d.controls_ready = 1;
    store_lever(panel_control::zoom, 0);
    EXPECT_EQ(g_sim2d.pending_zoom, 6);
    // The first tick leaves the request for level 6 standing, and the second carries it out and
    // clears it: 1 << 5 = 32.
    g_sim2d.first_tick_done = 0;
    tick(10);
    EXPECT_EQ(g_sim2d.pending_zoom, 6);
    tick(10);
    EXPECT_EQ(g_sim2d.pending_zoom, 0);
    EXPECT_EQ(g_sim2d.zoom_scale, 32);
}

TEST_F(sim2d_run, centring_and_panning_the_view) {
    running_ship();
    // One scene unit is 0.61 / 50 = 0.0122 position units. The view is the negated scene position
    // divided by the zoom scale: -100 / 4 = -25, and for y 50 / 4 = 12.5.
    g_own_ship_state.pos_x = 1.22; // 100 scene units
    g_own_ship_state.pos_y = -0.61;
    g_sim2d.zoom_scale = 4;
    centre_on_ship();
    EXPECT_EQ(g_sim2d.view_x, -25);
    EXPECT_EQ(g_sim2d.view_y, 12); // 12.5 to the even neighbour
    g_sim2d.berth_view_x = 40;
    g_sim2d.berth_view_y = -8;
    // The berth's view position is only negated. Unlike the ship's, it is not divided by the zoom
    // scale of 4 here.
    centre_on_berth();
    EXPECT_EQ(g_sim2d.view_x, -40);
    EXPECT_EQ(g_sim2d.view_y, 8);
    g_sim2d.drag_x = 100;
    g_sim2d.drag_y = 100;
    // The view follows the mouse by its distance from the drag's start: +10 and -5, so -40 becomes
    // -30 and 8 becomes 3.
    pan_view(110, 95);
    EXPECT_EQ(g_sim2d.view_x, -30);
    EXPECT_EQ(g_sim2d.view_y, 3);
}

TEST_F(sim2d_run, water_phases_offsets_and_clock) {
    // The 32 phases run through 16 frames forwards and then back, phase p above 15 showing frame
    // 31 - p: 31 - 20 = 11. Both turning frames therefore show for two phases.
    for (auto [phase, frame] : std::vector<std::pair<int, int>>{{0, 0}, {15, 15}, {16, 15}, {31, 0}, {20, 11}})
        EXPECT_EQ(water_frame(phase), frame) << phase;
    // The first tile starts at or before the edge, between -256 and 0, so no gap opens there. A
    // positive view gives its remainder less one tile, 300 % 256 - 256 = -212; a negative one
    // keeps its remainder, -300 % 256 = -44.
    for (auto [v, o] : std::vector<std::pair<int, int>>{{300, -212}, {-300, -44}, {0, 0}, {256, -256}, {-256, 0}})
        EXPECT_EQ(water_tile_offset(v), o) << v;
    g_sim2d.sea_phase = 0;
    g_sim2d.water_clock_ms = 0;
    // A very long gap counts as 10 ms, so the sea does not leap after a halt. Past 100 ms the
    // phase moves on by one and the clock restarts at 0, dropping the rest: 95 + 10 = 105 leaves
    // 0, not 5.
    advance_water_clock(1500);
    EXPECT_DOUBLE_EQ(g_sim2d.water_clock_ms, 10);
    g_sim2d.water_clock_ms = 95;
    advance_water_clock(10);
    EXPECT_EQ(g_sim2d.sea_phase, 1);
    EXPECT_DOUBLE_EQ(g_sim2d.water_clock_ms, 0);
    g_sim2d.sea_phase = 31;
    advance_water_clock(101);
    EXPECT_EQ(g_sim2d.sea_phase, 0);
}

TEST_F(sim2d_run, scene_files_of_training_codes_harbours_and_open_water) {
    QString title;
    for (auto [code, file, name] : std::vector<std::tuple<int16_t, const char*, const char*>>{
             {9999, "norm.ply", "Easy"},        {9998, "training.ply", "training 1"},
             {9997, "training2.ply", "training 2"}, {9996, "norm2.ply", "testfile 1"},
             {9995, "norm3.ply", "testfile 1"}}) {
        EXPECT_EQ(training_scene(code, title), QStringLiteral("harbors\\shapes\\") + QLatin1String(file));
        EXPECT_EQ(title, QLatin1String(name));
    }
    EXPECT_TRUE(training_scene(9994, title).isEmpty());

    // Harbour 4 without scene files gets the replacement; with town5.ply that one, after a missing add-on.
    g_harbours.assign(6, HarbourRecord{});
    g_harbours[4].name = QStringLiteral("Lagos");
    g_harbours[4].bildinfostadtnummer = QStringLiteral("lagos_addon.png");
    EXPECT_EQ(harbour_scene(4, title), QStringLiteral("harbors\\shapes\\training2.ply"));
    EXPECT_EQ(title, QStringLiteral("replacement harbour"));
    write_file(data("harbors/shapes/town5.ply"), "x");
    EXPECT_TRUE(harbour_scene(4, title).endsWith(QStringLiteral("town5.ply")));
    EXPECT_EQ(title, QStringLiteral("Lagos"));
    g_harbours.clear();

    // The limit of 240 belongs to the larger scene: 239.9 still gets reef1.
    EXPECT_EQ(open_water_scene(1, 240), QStringLiteral("harbors\\shapes\\reef2.ply"));
    EXPECT_EQ(open_water_scene(1, 239.9), QStringLiteral("harbors\\shapes\\reef1.ply"));
    EXPECT_EQ(open_water_scene(3, 240), QStringLiteral("harbors\\shapes\\untief2.ply"));
    // The scripted values are drawn in turn, so the order of the next two calls matters: 0.4 gives
    // the iceberg scene its first variant, 0.6 the shoal its second.
    script_random({0.4f, 0.6f});
    EXPECT_EQ(open_water_scene(2, 100), QStringLiteral("harbors\\shapes\\iceberg1.ply"));
    EXPECT_EQ(open_water_scene(3, 100), QStringLiteral("harbors\\shapes\\untief1-2.ply"));
    EXPECT_TRUE(open_water_scene(4, 100).isEmpty());

    // The clearance fits 0.6 of the beam in scene units of 0.61 m, with a floor of 24: a beam of
    // 40 gives 39.3, rounded to 39, while 20 would give 19.7 and is raised to 24.
    EXPECT_EQ(departure_clearance(20), 24);
    EXPECT_EQ(departure_clearance(40), 39);
}

// The set-up on the shipped training scene "Easy" and the catalogue's Ro-Pax ferry (180 x 28 m, both thrusters).
class sim2d_setup : public sim2d_run {
protected:
    void SetUp() override {
        sim2d_run::SetUp();
        set_settings_file(data(QStringLiteral("settings.ini")));
        // Scenes and ship types come from the source tree's data, while the settings file above
        // stays in the test's own folder.
        set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
        g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
        load_ship_types(0);
        ShipRecord ferry;
        ferry.valid = SHIP_IN_SERVICE;
        ferry.s_info_idx = 53;
        ferry.name1 = QStringLiteral("Tidewick Star");
        g_ships.push_back(ferry);
        g_cur_ship = 0;
        soundvolume = 39;
    }
    // Also runs after a failed ASSERT, so the run is ended here whether or not the test got that
    // far. For tests that already ended it this is a second call to finish_sim2d_run().
    void TearDown() override {
        finish_sim2d_run();
        sea_release();
        release_scene_sheets();
        free_dib(g_sim2d.marker_sheet.picture);
        free_dib(g_sim2d.marker_sheet.mask);
        soundvolume = 0;
        sim2d_run::TearDown();
    }
};

TEST_F(sim2d_setup, entry_on_a_training_scene_starts_on_a_road_toward_the_own_berth) {
    sound_recorder sound;
    // The second argument is the kind of run, 0 for entry and 1 for departure, and 9999 is the
    // code of the training scene "Easy".
    do_setsim2d(0, 0, 9999, 0);
    script_random({});
    ASSERT_TRUE(prepare_sim2d_run());
    EXPECT_EQ(g_sim2d.status_title, QStringLiteral("Easy"));
    EXPECT_EQ(g_berth_count, 7);
    EXPECT_EQ(g_berths[std::size_t(g_sim2d.own_berth)].berth_kind, QStringLiteral("Liner"));
    // Every road of the scene runs south at 90 degrees: the ship starts at the origin heading 180.
    EXPECT_DOUBLE_EQ(g_own_ship_state.pos_x, 0);
    EXPECT_DOUBLE_EQ(g_own_ship_state.pos_y, 0);
    EXPECT_DOUBLE_EQ(g_own_ship_state.heading, 180);
    EXPECT_EQ(g_sim2d.speed_lever, 92);
    EXPECT_EQ(g_sim2d.rudder_lever, 88);
    EXPECT_EQ(g_sim2d.bow_lever, 85);
    EXPECT_EQ(g_sim2d.stern_lever, 85);
    EXPECT_EQ(g_sim2d.zoom_lever, 45);
    EXPECT_EQ(g_sim2d.sound_lever, 39);
    EXPECT_DOUBLE_EQ(g_sim2d.rudder_command, 0);
    // The zoom lever's 45 is level 3. It is only requested here, since no tick has run yet.
    EXPECT_EQ(g_sim2d.pending_zoom, 3);
    EXPECT_EQ(g_sim2d.controls_ready, 1);
    EXPECT_TRUE(g_sim2d.main_loop_on);
    EXPECT_NE(g_sim2d.water_dib, 0);
    EXPECT_NE(g_sim2d.scene_dib, 0);
    EXPECT_EQ(g_sim2d.has_bow_thruster, 1);
    EXPECT_EQ(g_sim2d.has_stern_thruster, 1);
    EXPECT_EQ(sound.volume[0], -1000) << "the saved sound lever's level 4";
    EXPECT_EQ(sound.count(QStringLiteral("open ")), 4);
    EXPECT_EQ(sound.count(QStringLiteral("play 0 ")), 1);
    // A second activation within the run changes nothing.
    g_own_ship_state.pos_x = 0.5;
    // The false comes from the run being prepared already. A repeated set-up would have put the
    // ship back at 0.
    EXPECT_FALSE(prepare_sim2d_run());
    EXPECT_DOUBLE_EQ(g_own_ship_state.pos_x, 0.5);
    // The first tick draws the scene and then applies the set-up's zoom 3.
    tick(10);
    tick(10);
    EXPECT_EQ(g_sim2d.zoom_scale, 4);
}

TEST_F(sim2d_setup, departure_starts_beside_the_berth_and_a_give_up_ends_the_run) {
    do_setsim2d(0, 1, 9999, 0);
    ASSERT_TRUE(prepare_sim2d_run());
    // Berth angle 0: the clearance of a 28 m beam, round(27.54) = 28 scene units, towards negative y; heading 90.
    EXPECT_NEAR(g_own_ship_state.pos_x, 0, 1e-6);
    // 28 scene units of 0.61 m are 17.08 m, and at 50 m to a position unit that is about 0.34.
    EXPECT_NEAR(g_own_ship_state.pos_y, -28.0 / 50 * 0.61, 1e-9);
    EXPECT_DOUBLE_EQ(g_own_ship_state.heading, 90);
    tick(10);
    give_up_run();
    EXPECT_EQ(g_sim2d_result, 1);
    EXPECT_TRUE(end_timer_elapsed(1000));
    finish_sim2d_run();
    EXPECT_EQ(g_sim2d_busy, 0);
}

// The sea view's pictures are the run's: the end frees them (kept, a game held them for good after one training
// run), and the next run has them again.
TEST_F(sim2d_setup, a_run_frees_its_pictures_at_the_end_and_the_next_loads_them_again) {
    // Returns copies of the handles as they are at the moment of the call, so it has to be called
    // again after the end of the run to see them cleared.
    const auto pictures = [] {
        const Sim2dFields& f = g_sim2d;
        return std::vector<vel_bitmap>{f.water_dib,           f.scene_dib,          f.scene_pattern_dib,
                                       f.objects_sheet.picture, f.crane_sheet.picture, f.asset_sheet.picture,
                                       f.marker_sheet.picture,  f.ship_dib};
    };
    // The second pass fails if the end frees the pictures but leaves a note that they are loaded,
    // because the next set-up would then skip loading them.
    for (int run = 0; run < 2; ++run) {
        do_setsim2d(0, 0, 9999, 0);
        ASSERT_TRUE(prepare_sim2d_run());
        tick(10);
        for (vel_bitmap p : pictures())
            EXPECT_NE(p, 0) << "run " << run;
        give_up_run();
        finish_sim2d_run();
        for (vel_bitmap p : pictures())
            EXPECT_EQ(p, 0) << "run " << run;
    }
}
