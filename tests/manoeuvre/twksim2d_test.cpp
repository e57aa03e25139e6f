// The 2D simulator's window offscreen: opened through the manoeuvre hook on the shipped training scene "Easy"
// with the catalogue's Ro-Pax ferry, its panel and keys, and a whole run steered by key presses into the berth.
#include "core/globals.h"
#include "core/hooks.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/ship_type_catalogue.h"
#include "platform/event_loop.h"
#include "platform/util.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/manoeuvre/twksim2d.h"
#include "simulators/own_ship.h"
#include "simulators/scene_model.h"
#include "simulators/scene_placement.h"
#include "simulators/ship_dynamics.h"
#include "simulators/sim2d_fields.h"
#include "simulators/sim2d_run.h"
#include "simulators/sim_sound.h"
#include "tests/support/event_steps.h"
#include "tests/support/input_steps.h"
#include "tests/support/text_fit.h"
#include "events/manoeuvre.h"
#include "harbour/manual_steering.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

constexpr int32_t RO_PAX_FERRY = 53; // 180 x 28 m, 23 kn, bow and stern thrusters

double wrap(double degrees) {
    while (degrees > 180)
        degrees -= 360;
    while (degrees <= -180)
        degrees += 360;
    return degrees;
}

class sim2d_window : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settings_.isValid());
        set_settings_file(settings_.filePath(QStringLiteral("settings.ini")));
        set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
        g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
        g_twips_per_pixel_x = g_twips_per_pixel_y = 15;
        g_form_width = 800 * 15;
        g_form_height = 600 * 15;
        load_ship_types(0);
        ShipRecord ferry;
        ferry.valid = SHIP_IN_SERVICE;
        ferry.s_info_idx = RO_PAX_FERRY;
        ferry.name1 = QStringLiteral("Tidewick Star");
        g_ships.assign(1, ferry);
        set_stopwatch_clock([this] { return now_; });
        install_manoeuvre_hooks();
    }
    void TearDown() override {
        twksim2d& form = sim2d_form();
        if (play_area_moved_) {
            use_play_area(PLAY_AREAS[0]);
            form.resize(800, 600);
            form.do_possim2d();
        }
        if (form.isVisible())
            form.do_ende2d();
        set_stopwatch_clock({});
        g_hooks.manoeuvre = {};
        g_ships.clear();
        g_sim2d_result = 0;
        g_sim2d_busy = 0;
    }

    // A run chosen and the window shown as a sea incident or the office does; its own ticks are driven here.
    twksim2d& open(int16_t scenario, int16_t situation) {
        g_sim2d_busy = 1;
        g_hooks.manoeuvre.do_setsim2d(0, scenario, situation, 0, 180, 0, 0);
        twksim2d& form = sim2d_form();
        form.Timer1->stop();
        return form;
    }
    void tick(twksim2d& form, int64_t ms) {
        now_ += ms;
        form.Timer1_Timer();
    }
    static void key(twksim2d& form, int code, int shift = 0) { form.Text1_KeyDown(code, shift); }

    // Where the play area lies on the form: a window, full screen on 1024 x 768 and on a wider screen.
    struct play_area {
        int left, top, width, height;
    };
    static constexpr std::array<play_area, 3> PLAY_AREAS{{{0, 0, 800, 600}, {112, 84, 1024, 768}, {133, 0, 1066, 600}}};
    // The play area there for the forms sized next; the window's again after the test.
    void use_play_area(const play_area& area) {
        play_area_moved_ = true;
        g_area_offset_x = area.left * 15;
        g_area_offset_y = area.top * 15;
        g_form_width = area.width * 15;
        g_form_height = area.height * 15;
    }

    QTemporaryDir settings_;
    int64_t now_ = 1000;
    bool play_area_moved_ = false;
};

} // namespace

TEST_F(sim2d_window, activation_prepares_the_run_once_and_the_panel_answers) {
    save_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), DEVELOPER_STATUS_KEY, QStringLiteral("1"));
    twksim2d& form = open(0, 9999);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(g_sim2d_prepared, 1);
    EXPECT_EQ(g_sim2d.status_title, QStringLiteral("Easy"));
    const double x = g_own_ship_state.pos_x;
    form.Form_Activate(); // a second activation in the same run
    EXPECT_EQ(g_own_ship_state.pos_x, x);

    // Keys: Up at stop, Shift+Ctrl+Right moves the bow thruster, Space pauses.
    key(form, KEY_UP);
    EXPECT_EQ(g_sim2d.speed_lever, 87);
    key(form, KEY_RIGHT, SHIFT_MASK | CTRL_MASK);
    EXPECT_EQ(g_sim2d.bow_lever, 90);
    EXPECT_EQ(g_sim2d.stern_lever, 85);
    key(form, KEY_SPACE);
    tick(form, 10);
    EXPECT_EQ(form.Label_vhf->text(), QStringLiteral("Paused game..."));
    key(form, KEY_SPACE);
    tick(form, 250);
    EXPECT_EQ(form.Label_vhf->text(), QStringLiteral("Easy\r\n tech info: 4.0 fps"));

    // Clicks on the panel: speed lever, the snapping setter, rudder; hover over the give-up button.
    form.check_s2d(1, 600 * 15, 392 * 15);
    EXPECT_EQ(g_sim2d.speed_lever, 187);
    int32_t lever = 90;
    form.setspeed(lever);
    EXPECT_EQ(lever, 92);
    EXPECT_EQ(g_sim2d.speed_lever, 92);
    form.check_s2d(1, 765 * 15, 460 * 15);
    EXPECT_NEAR(g_sim2d.rudder_command, 94.3, 0.05);
    form.check_s2d(0, 40 * 15, 550 * 15);
    EXPECT_EQ(g_sim2d.button_mode, BUTTON_GIVE_UP);
    EXPECT_TRUE(form.Image_high->isVisibleTo(&form));
    form.check_s2d(0, 300 * 15, 300 * 15);
    EXPECT_FALSE(form.Image_high->isVisibleTo(&form));
    form.check_s2d(2, 600 * 15, 206 * 15);
    EXPECT_EQ(g_sim2d.speed_lever, 92) << "the right button moves nothing";

    // Zoom key 1: applied by the next tick after the first.
    key(form, '1');
    tick(form, 10);
    EXPECT_EQ(g_sim2d.zoom_scale, 1);

    // Giving up: the run ends a second later with outcome 1 and releases the caller.
    form.check_s2d(0, 40 * 15, 550 * 15);
    form.Image_high_MouseDown();
    form.Image_high_MouseUp();
    EXPECT_EQ(g_sim2d_result, 1);
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_TRUE(form.Timer2->isActive());
    QElapsedTimer waited;
    waited.start();
    while (g_sim2d_busy == 1 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(g_sim2d_busy, 0);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(g_sim2d_result, 1);
}

// The window opens under a still pointer: a click on GIVE UP with no move before it still gives up.
TEST_F(sim2d_window, give_up_works_on_a_click_with_no_move_before_it) {
    twksim2d& form = open(0, 9999);
    ASSERT_TRUE(form.isVisible());
    send_mouse(form.image_main, QEvent::MouseButtonPress, QPoint(40, 550));
    send_mouse(form.image_main, QEvent::MouseButtonRelease, QPoint(40, 550));
    EXPECT_EQ(g_sim2d_result, 1);
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_TRUE(form.Timer2->isActive());
}

// A hand that comes onto GIVE UP and clicks at once: the moves, the press and the release all wait in the queue
// while the program is busy, so the press comes while the move's hit test still runs. The one click gives up, and
// the status line says so while the run stands still for its last second.
TEST_F(sim2d_window, give_up_answers_a_click_that_comes_right_behind_the_pointer_and_says_so_at_once) {
    set_fresh_click_ms(game_fresh_click_ms());
    set_stopwatch_clock({});
    twksim2d& form = open(0, 9999);
    ASSERT_TRUE(form.isVisible());
    form.Timer1->start();
    QWindow* window = form.windowHandle();
    ASSERT_NE(window, nullptr);
    QTest::qWait(game_fresh_click_ms() + 600); // the player looks at the harbour first
    const QPoint sea = form.image_main->mapTo(&form, QPoint(300, 300));
    const QPoint give_up = form.image_main->mapTo(&form, QPoint(40, 550));
    queue_hand_move(window, sea);
    QTest::qWait(300);
    queue_hand_move(window, give_up);
    queue_hand_click(window, give_up);
    const bool given_up = spin_until([] { return g_sim2d_result == SIM2D_GIVEN_UP; }, 3000);
    set_fresh_click_ms(0);
    ASSERT_TRUE(given_up);
    // The run stands still for a second before it ends: the status line says at once that the click was taken.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Label_vhf->text(), QStringLiteral("End in progress ... wait."));
    EXPECT_TRUE(spin_until([] { return g_sim2d_busy == 0; }, 5000));
    EXPECT_FALSE(form.isVisible());
}

// Paused, the player clicks the panel's buttons, a knob or the sea to look around, then goes on with Space: the
// keys still reach the ship, however long the pause lasted.
TEST_F(sim2d_window, after_a_click_during_a_pause_space_and_the_arrows_still_steer) {
    twksim2d& form = open(0, 9999);
    ASSERT_TRUE(form.isVisible());
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QWindow* window = form.windowHandle();
    ASSERT_NE(window, nullptr);
    const struct {
        const char* what;
        QPoint at; // on the panel picture
    } clicks[] = {{"SHIP", {748, 330}}, {"BERTH", {748, 363}}, {"the zoom knob", {759, 260}}, {"the sea", {300, 300}}};
    int32_t lever = g_sim2d.speed_lever;
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.what);
        press_keys_to_focus({Qt::Key_Space});
        tick(form, 10);
        ASSERT_EQ(g_sim2d.paused, 1);
        const QPoint at = form.image_main->mapTo(&form, c.at);
        queue_hand_move(window, at);
        queue_hand_click(window, at);
        QTest::qWait(100);
        tick(form, 10);
        press_keys_to_focus({Qt::Key_Space});
        tick(form, 10);
        EXPECT_EQ(g_sim2d.paused, 0);
        EXPECT_NE(form.Label_vhf->text(), QStringLiteral("Paused game..."));
        lever = g_sim2d.speed_lever;
        press_keys_to_focus({Qt::Key_Up});
        EXPECT_EQ(g_sim2d.speed_lever, lever - 5);
    }
}

// A hand on GIVE UP wherever the play area lies on the form (a window, full screen on 1024 x 768 and on
// 1920 x 1080): the pointer comes over the button from the sea view, the press and release go to whatever lies
// under it. The run stops at once (no box to answer, the ship no longer moves) and ends a second later.
TEST_F(sim2d_window, give_up_stops_the_run_at_once_in_full_screen_as_in_a_window) {
    for (const play_area& area : PLAY_AREAS) {
        SCOPED_TRACE(area.left);
        use_play_area(area);
        g_sim2d_result = 0;
        twksim2d& form = open(0, 9999);
        ASSERT_TRUE(form.isVisible());
        form.resize(area.width, area.height); // the form's size as a full-screen start gives it
        form.do_possim2d();
        form.Timer1->start();
        QWindow* window = form.windowHandle();
        ASSERT_NE(window, nullptr);
        const QPoint sea = form.image_main->mapTo(&form, QPoint(300, 300));
        const QPoint give_up = form.image_main->mapTo(&form, QPoint(40, 550));
        QTest::mouseMove(window, sea);
        QTest::mouseMove(window, give_up);
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, give_up);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, give_up);
        EXPECT_EQ(g_sim2d_result, SIM2D_GIVEN_UP);
        EXPECT_FALSE(form.Timer1->isActive());
        EXPECT_TRUE(form.Timer2->isActive());
        EXPECT_TRUE(spin_until([] { return g_sim2d_busy == 0; }, 5000));
        EXPECT_FALSE(form.isVisible());
    }
}

// A run's end leaves the hidden simulator no panel pictures (they would stay for the whole game); the next run
// draws the same panel again.
TEST_F(sim2d_window, a_finished_run_keeps_no_panel_and_the_next_run_draws_it_again) {
    const auto panel_texts = [](const twksim2d& form) {
        const QImage& panel = form.image_main->buffer().picture();
        return std::pair{panel.copy(579, 32, 170, 37), panel.copy(580, 204, 69, 160)};
    };
    const auto give_up = [](twksim2d& form) {
        send_mouse(form.image_main, QEvent::MouseButtonPress, QPoint(40, 550));
        send_mouse(form.image_main, QEvent::MouseButtonRelease, QPoint(40, 550));
        spin_until([] { return g_sim2d_busy == 0; }, 5000);
    };
    twksim2d& form = open(0, 9999);
    ASSERT_TRUE(form.isVisible());
    ASSERT_TRUE(form.image_main->buffer().has_picture());
    const auto first = panel_texts(form);
    give_up(form);
    ASSERT_FALSE(form.isVisible());
    EXPECT_FALSE(form.image_main->buffer().has_picture());

    twksim2d& again = open(0, 9999);
    ASSERT_EQ(&again, &form);
    ASSERT_TRUE(again.isVisible());
    ASSERT_TRUE(again.image_main->buffer().has_picture());
    EXPECT_TRUE(panel_texts(again) == first);
    again.check_s2d(1, 600 * 15, 392 * 15); // the knobs are there to move
    EXPECT_EQ(g_sim2d.speed_lever, 187);
}

// Scripted key presses from the road's start into the Liner berth: south along the road, a turn to the west,
// then the thrusters side-step the ferry into its box and the engine holds it; the horn, and the end.
TEST_F(sim2d_window, a_training_run_steered_by_keys_ends_in_the_berth) {
    twksim2d& form = open(0, 9999);
    ASSERT_TRUE(form.isVisible());
    const BerthRecord& berth = g_berths.at(std::size_t(g_sim2d.own_berth));
    const double half = g_sim2d.ship_beam_m / 2 * 1.4 / SCENE_UNIT_M;
    const double tx = berth.cx, ty = berth.cy - half; // the box centre, scene units
    const double top = g_own_ship_state.max_speed;

    // Moves a lever by key presses toward a wanted position, one press per control step.
    const auto steer_lever = [&](int32_t now, int32_t wanted, int less, int more, int shift) {
        if (wanted <= now - 5)
            key(form, less, shift);
        else if (wanted >= now + 5)
            key(form, more, shift);
    };
    const auto speed_lever_for = [&](double knots) {
        const int notches = std::clamp(int(std::lround(knots / top * 18)), -18, 18);
        return 92 - 5 * notches;
    };

    int phase = 0;
    int ticks = 0;
    bool screenshot_taken = false;
    while (g_sim2d_busy == 1 && ticks < 40000) {
        tick(form, 50);
        ++ticks;
        if (g_sim2d.end_countdown >= 0) {
            // The view centred on the ship by its button; SIM2D_SHOT=FILE keeps a picture of the window then.
            if (!screenshot_taken) {
                form.check_s2d(0, 740 * 15, 330 * 15);
                form.Image_high_MouseUp();
                tick(form, 50);
                if (qEnvironmentVariableIsSet("SIM2D_SHOT")) {
                    EXPECT_TRUE(form.grab().save(qEnvironmentVariable("SIM2D_SHOT")));
                }
                screenshot_taken = true;
            }
            continue;
        }
        const ShipDynamicsState& s = g_own_ship_state;
        const double x = s.pos_x * SCENE_UNITS_PER_POSITION, y = s.pos_y * SCENE_UNITS_PER_POSITION;
        if (qEnvironmentVariableIsSet("SIM2D_TRACE") && ticks % 40 == 0)
            fprintf(stderr, "%d p%d x %.0f y %.0f h %.1f v %.2f drift %.3f lev %d/%d/%d/%d res %d\n", ticks, phase, x - tx,
                    y - ty, s.heading, s.speed, s.drift, g_sim2d.speed_lever, g_sim2d.rudder_lever, g_sim2d.bow_lever,
                    g_sim2d.stern_lever, g_sim2d_result);
        if (phase == 0) {
            // With the rudder toward a point north of the box, slowing as it comes near, then stopped there.
            const double dx = tx - x, dy = ty - 100 - y, dist = std::hypot(dx, dy);
            const double h_want = std::atan2(-dx, -dy) * 180 / 3.141592;
            steer_lever(g_sim2d.rudder_lever, 88 - int(std::clamp(wrap(h_want - s.heading) * 4, -80.0, 80.0)), KEY_LEFT,
                        KEY_RIGHT, 0);
            steer_lever(g_sim2d.speed_lever, speed_lever_for(std::clamp(dist / 60, 0.0, 8.0)), KEY_UP, KEY_DOWN, 0);
            if (dist < 60 && std::fabs(s.speed) < 0.5)
                phase = 1;
        } else {
            // Heading 270 (east) held by the thrusters' difference, the box's line by their sum, its middle by the
            // engine; facing east, starboard is south.
            const double turn = std::clamp(wrap(270 - s.heading) * 25, -60.0, 60.0);        // + turns to port
            const double lateral = std::clamp((ty - y) * 2.5 + s.drift * 400, -60.0, 60.0); // + goes south
            const double along = std::clamp((tx - x) / 40, -2.0, 2.0);                     // + goes east, ahead
            steer_lever(g_sim2d.rudder_lever, 88, KEY_LEFT, KEY_RIGHT, 0);
            steer_lever(g_sim2d.bow_lever, 85 + int(lateral - turn), KEY_LEFT, KEY_RIGHT, SHIFT_MASK);
            steer_lever(g_sim2d.stern_lever, 85 + int(lateral + turn), KEY_LEFT, KEY_RIGHT, CTRL_MASK);
            steer_lever(g_sim2d.speed_lever, speed_lever_for(along), KEY_UP, KEY_DOWN, 0);
        }
    }
    EXPECT_EQ(g_sim2d_busy, 0) << "phase " << phase << " after " << ticks << " ticks at "
                               << g_own_ship_state.pos_x * SCENE_UNITS_PER_POSITION << ","
                               << g_own_ship_state.pos_y * SCENE_UNITS_PER_POSITION << " heading " << g_own_ship_state.heading
                               << " box " << tx << "," << ty;
    EXPECT_EQ(g_sim2d_result, 0);
    EXPECT_FALSE(form.isVisible());
}

// A departure from the "Easy" harbour steered by the player's key presses: the thrusters (Shift and Ctrl with
// the arrows) push the ferry off the quay, then the rudder (arrows) and the engine lever (up and down) take it
// along the water to a point on the first road's line and up that line into the exit box; the run ends with
// success the moment the ship lies wholly inside.
TEST_F(sim2d_window, a_departure_steered_by_keys_ends_in_the_exit_box) {
    twksim2d& form = open(1, 9999);
    ASSERT_TRUE(form.isVisible());
    ASSERT_GT(g_road_count, 0);
    const BerthRecord& road = g_roads[0];
    const double ux = road.x2 - road.x1, uy = road.y2 - road.y1, un = std::hypot(ux, uy);
    const double length = g_sim2d.ship_length_m / SCENE_UNIT_M;
    // A point on the road's line on the harbour side of the box, then the box's centre.
    const std::array<std::pair<double, double>, 2> marks{
        {{road.cx + ux / un * length * 2, road.cy + uy / un * length * 2}, {road.cx, road.cy}}};
    const BerthRecord& berth = g_berths.at(std::size_t(g_sim2d.own_berth));
    const double a = (berth.angle + 90) / 180 * 3.141592; // from the quay into the land
    const double top = g_own_ship_state.max_speed;

    const auto press = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(form.Text1, k, m); };
    const auto steer_lever = [&](int32_t now, int32_t wanted, Qt::Key less, Qt::Key more, Qt::KeyboardModifiers m) {
        if (wanted <= now - 5)
            press(less, m);
        else if (wanted >= now + 5)
            press(more, m);
    };
    const auto speed_lever_for = [&](double knots) {
        return 92 - 5 * std::clamp(int(std::lround(knots / top * 18)), -18, 18);
    };
    const auto off_quay = [&] {
        const double x = g_own_ship_state.pos_x * SCENE_UNITS_PER_POSITION, y = g_own_ship_state.pos_y * SCENE_UNITS_PER_POSITION;
        return -(x * std::cos(a) + y * std::sin(a));
    };

    int phase = 0, push = 60, ticks = 0;
    const double start_off = off_quay();
    while (g_sim2d_busy == 1 && ticks < 40000) {
        tick(form, 50);
        ++ticks;
        if (g_sim2d.end_countdown >= 0 || g_sim2d_result != 0)
            continue;
        const ShipDynamicsState& s = g_own_ship_state;
        if (phase == 0) {
            // Both thrusters the same way: the ship moves sideways; the wrong way is seen at once and turned.
            if (ticks == 60 && off_quay() < start_off)
                push = -push;
            steer_lever(g_sim2d.bow_lever, 85 + push, Qt::Key_Left, Qt::Key_Right, Qt::ShiftModifier);
            steer_lever(g_sim2d.stern_lever, 85 + push, Qt::Key_Left, Qt::Key_Right, Qt::ControlModifier);
            if (off_quay() > start_off + 2.5 * g_sim2d.ship_beam_m / SCENE_UNIT_M)
                phase = 1;
            continue;
        }
        steer_lever(g_sim2d.bow_lever, 85, Qt::Key_Left, Qt::Key_Right, Qt::ShiftModifier);
        steer_lever(g_sim2d.stern_lever, 85, Qt::Key_Left, Qt::Key_Right, Qt::ControlModifier);
        const double x = s.pos_x * SCENE_UNITS_PER_POSITION, y = s.pos_y * SCENE_UNITS_PER_POSITION;
        const auto [tx, ty] = marks[std::size_t(phase - 1)];
        const double dx = tx - x, dy = ty - y, dist = std::hypot(dx, dy);
        if (phase == 1 && dist < length)
            phase = 2;
        const double h_want = std::atan2(-dx, -dy) * 180 / 3.141592;
        steer_lever(g_sim2d.rudder_lever, 88 - int(std::clamp(wrap(h_want - s.heading) * 4, -80.0, 80.0)), Qt::Key_Left,
                    Qt::Key_Right, Qt::NoModifier);
        steer_lever(g_sim2d.speed_lever, speed_lever_for(std::fabs(wrap(h_want - s.heading)) > 45 ? 3 : 7), Qt::Key_Up,
                    Qt::Key_Down, Qt::NoModifier);
    }
    EXPECT_EQ(g_sim2d_busy, 0) << "phase " << phase << " after " << ticks << " ticks at "
                               << g_own_ship_state.pos_x * SCENE_UNITS_PER_POSITION << ","
                               << g_own_ship_state.pos_y * SCENE_UNITS_PER_POSITION << " heading "
                               << g_own_ship_state.heading << ", box at " << road.cx << "," << road.cy;
    EXPECT_EQ(g_sim2d_result, SIM2D_SUCCESS);
    EXPECT_FALSE(form.isVisible());
}

// The harbour exit's "Steer by hand" waits for the simulator in the game's own wait loop; the window goes on
// drawing meanwhile, at zoom 1 and 4 (keys that reach it with no click first). How fast is bench_sim2d_frame's
// business: a rate here follows the machine's load (under 10 a second beside seven other runners).
// SIM2D_FPS=1 prints the figures.
TEST_F(sim2d_window, steered_out_of_harbour_by_hand_it_keeps_drawing_in_the_callers_wait) {
    set_stopwatch_clock({}); // the run on the machine's own clock
    HarbourRecord antwerp;
    antwerp.name = QStringLiteral("Antwerp");
    g_harbours.assign(1, antwerp);
    glob_hafen_cnt = 1;
    g_ships.at(0).ausgangsortidx = 0;
    g_ships.at(0).liegeplatz = NO_BERTH;
    const int16_t mode = useshipsim;
    useshipsim = 1;
    twksim2d& form = sim2d_form();
    int frames = 0;
    const QMetaObject::Connection counting = QObject::connect(form.Timer1, &QTimer::timeout, [&] { ++frames; });
    const auto rate = [&](const QElapsedTimer& lap) {
        return frames * 1000.0 / double(std::max<qint64>(lap.elapsed(), 1));
    };

    constexpr int LAP_MS = 1500;
    const std::vector<Qt::Key> zooms{Qt::Key_1, Qt::Key_4};
    struct figures {
        int32_t zoom_lever;
        double in_wait;
    };
    std::vector<figures> seen;
    std::size_t next = 0;
    QElapsedTimer lap;
    QTimer laps;
    laps.setInterval(LAP_MS);
    const std::function<void()> step = [&] {
        laps.stop();
        if (next > 0) {
            seen.back().in_wait = rate(lap);
            // TWK_SCREENSHOTS=<folder>: the whole screen at the lap's end, status line and frame rate included.
            if (const QString folder = qEnvironmentVariable("TWK_SCREENSHOTS"); !folder.isEmpty())
                QGuiApplication::primaryScreen()->grabWindow(0).save(
                    QDir(folder).filePath(QStringLiteral("steer_by_hand_zoom%1.png").arg(next)));
        }
        if (next == zooms.size()) {
            send_mouse(form.image_main, QEvent::MouseButtonPress, QPoint(40, 550)); // GIVE UP
            send_mouse(form.image_main, QEvent::MouseButtonRelease, QPoint(40, 550));
            return;
        }
        press_keys_to_focus({zooms[next++]});
        seen.push_back({g_sim2d.zoom_lever, 0});
        frames = 0;
        lap.start();
        laps.start();
    };
    QObject::connect(&laps, &QTimer::timeout, step);
    // The laps start once the run ticks; the second key comes a lap later, when the set-up has long ended.
    when([&] { return form.isVisible() && form.Timer1->isActive(); }, step);
    // A window that never takes the keys, or a GIVE UP that is lost, fails the test rather than holding the wait for ever.
    QTimer time_limit;
    time_limit.setSingleShot(true);
    QObject::connect(&time_limit, &QTimer::timeout, [&] {
        if (g_sim2d_busy == 1)
            form.do_ende2d();
    });
    time_limit.start(120000);
    manual_steering_screen exit;
    exit.ship_idx = 0;
    exit.company_idx = 0;
    exit.harbour_idx = 0;
    exit.show_message = [](const QString&) {};
    manual_exit_click(exit, {});
    QObject::disconnect(counting);
    useshipsim = mode;
    g_harbours.clear();
    glob_hafen_cnt = 0;

    EXPECT_EQ(g_sim2d_result, SIM2D_GIVEN_UP);
    ASSERT_EQ(seen.size(), zooms.size());
    EXPECT_EQ(seen[1].zoom_lever, 30) << "the number keys reached the window";
    for (const figures& f : seen) {
        if (qEnvironmentVariableIsSet("SIM2D_FPS"))
            printf("zoom lever %d: %.1f frames a second in the caller's wait\n", f.zoom_lever, f.in_wait);
        EXPECT_GT(f.in_wait, 0) << "zoom lever " << f.zoom_lever;
    }
}

// The lock trainer opens on its canal with its lock, and the panel's texts (the heading box among them) show
// whole. TWK_SCREENSHOTS keeps a picture of it.
TEST_F(sim2d_window, the_lock_trainer_opens_with_its_lock_and_the_panel_reads_whole) {
    twksim2d& form = open(0, 9995);
    ASSERT_TRUE(form.isVisible());
    EXPECT_GT(g_lock_count, 0);
    for (int i = 0; i < 5; ++i)
        tick(form, 50);
    const QStringList found = crowded_texts(form);
    EXPECT_TRUE(found.isEmpty()) << crowded_report(QStringLiteral("lock trainer"), found);
    for (const char zoom : {'1', '6'}) {
        key(form, zoom);
        tick(form, 10);
        tick(form, 50);
        keep_photo(form, QStringLiteral("lock_trainer_zoom%1").arg(QLatin1Char(zoom)));
    }
}

// The panel's rudder slot and the two thruster slots lie close: the rudder knob runs over no label, and each
// thruster slot carries its own (the labels above them lay under the rudder knob and the bow knob).
TEST_F(sim2d_window, the_rudder_knob_runs_over_no_label_and_each_thruster_slot_carries_its_own) {
    twksim2d& form = open(0, 9999);
    ASSERT_EQ(g_sim2d.has_bow_thruster, 1);
    ASSERT_EQ(g_sim2d.has_stern_thruster, 1);
    form.check_s2d(1, 765 * 15, 460 * 15); // rudder hard to starboard: its knob at the strip's right end
    const QImage panel = form.image_main->buffer().picture();
    const auto light_pixels = [&panel](const QRect& r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = panel.pixelColor(x, y);
                n += c.red() > 150 && c.green() > 150 && c.blue() > 150 ? 1 : 0;
            }
        return n;
    };
    EXPECT_EQ(light_pixels(QRect(574, 443, 160, 40)), 0) << "the rudder slot where its knob runs";
    EXPECT_EQ(light_pixels(QRect(558, 485, 219, 7)), 0) << "between the rudder and the bow thruster";
    EXPECT_EQ(light_pixels(QRect(558, 528, 219, 7)), 0) << "between the bow and the stern thruster";
    EXPECT_GT(light_pixels(QRect(562, 496, 60, 28)), 20) << "the bow thruster's label in its slot";
    EXPECT_GT(light_pixels(QRect(562, 539, 60, 28)), 20) << "the stern thruster's label in its slot";
}

// The speed, heading and status read-outs sit in their boxes of the panel picture, and the lit button on its
// button, wherever the play area lies on the form: in a window, and in full screen on 1024 x 768 and on the
// 1920 x 1080 screen (scaled to 1066 x 600). They never reach into the sea view or onto the volume slider.
TEST_F(sim2d_window, the_read_outs_lie_in_their_boxes_in_full_screen_as_in_a_window) {
    for (const play_area& area : PLAY_AREAS) {
        SCOPED_TRACE(area.left);
        use_play_area(area);
        twksim2d& form = open(0, 9999);
        ASSERT_TRUE(form.isVisible());
        form.do_possim2d();
        tick(form, 50);
        const QPoint panel = form.image_main->pos();
        EXPECT_EQ(panel, QPoint(area.left, area.top));
        EXPECT_EQ(form.Label3->geometry().translated(-panel), QRect(570, 94, 54, 18));
        EXPECT_EQ(form.Label4->geometry().translated(-panel), QRect(570, 123, 54, 18));
        EXPECT_EQ(form.Label_vhf->geometry().translated(-panel), QRect(295, 545, 223, 34));
        EXPECT_EQ(form.Label3->text(), QStringLiteral("0.00 kn"));
        for (const QLabel* read_out : {form.Label3, form.Label4, form.Label_vhf})
            EXPECT_FALSE(read_out->geometry().intersects(form.Picbuf_sea->geometry())) << read_out->objectName().toStdString();
        const QRect volume = QRect(156, 555, 112, 25).translated(panel);
        EXPECT_FALSE(form.Label_vhf->geometry().intersects(volume));
        form.check_s2d(0, 300 * 15, 300 * 15); // the pointer comes from the sea view onto the give-up button
        form.check_s2d(0, 40 * 15, 550 * 15);
        ASSERT_TRUE(form.Image_high->isVisibleTo(&form));
        EXPECT_EQ(form.Image_high->geometry().translated(-panel), QRect(22, 540, 109, 38));
        keep_photo(form, QStringLiteral("sim2d_play_area_at_%1_%2").arg(area.left).arg(area.top));
        form.do_ende2d();
    }
}

// Without the developers' switch the status line stays empty while the run goes on (no scene file name, no frame
// rate); it still says when the run is paused.
TEST_F(sim2d_window, the_status_line_shows_no_developer_figures_unless_the_setting_asks) {
    twksim2d& form = open(0, 9996);
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(g_sim2d.status_title, QStringLiteral("testfile 1"));
    tick(form, 50);
    EXPECT_EQ(form.Label_vhf->text(), QStringLiteral("testfile 1\r\nStop the ship in the blue box with the arrow."));
    key(form, KEY_SPACE);
    tick(form, 10);
    EXPECT_EQ(form.Label_vhf->text(), QStringLiteral("Paused game..."));
    form.do_ende2d();
    twksim2d& out = open(1, 9996);
    tick(out, 50);
    EXPECT_EQ(out.Label_vhf->text(), QStringLiteral("testfile 1\r\nSteer out into the blue box with the arrow."));
    out.do_ende2d();

    save_setting(QStringLiteral("Twk QZT"), QStringLiteral("1"), DEVELOPER_STATUS_KEY, QStringLiteral("1"));
    twksim2d& again = open(0, 9996);
    tick(again, 250);
    EXPECT_EQ(again.Label_vhf->text(), QStringLiteral("testfile 1\r\n tech info: 4.0 fps"));
}
