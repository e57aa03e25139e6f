// The speed bar and its setting, and the hour clock's start and stop by the start/stop button and the Space key.
#include "main_fixture.h"

#include "broker/ship_market.h"
#include "core/settings.h"
#include "screenkit/dialog_protocol.h"
#include "platform/widgets/picbuf_widget.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/form_size.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/kit/twkmessage.h"
#include "simulation/ship_event_support.h"
#include "tests/support/event_steps.h"
#include "worldmap/world_map.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <string>
#include <vector>

namespace {

QString stored_speed() { return get_setting(QString(), QString(), QStringLiteral("SimSpeed"), QStringLiteral("(none)")); }

QString caption(int value) { return QStringLiteral("simulation speed:  ") + QString::number(value); }

} // namespace

// Form_Load reads SimSpeed: empty or below 8 counts as 8, above 258 as 258; the bar follows the interval, and
// when that moves the bar, the bar's change handler stores the interval again.
TEST_F(main_screen, the_stored_speed_sets_the_clock_and_the_bar) {
    struct row {
        const char* stored; // nullptr: never stored
        int interval;
        int bar;
        const char* stored_after;
    };
    const row rows[] = {
        {nullptr, 8, 10, "8"},   {"", 8, 10, "8"},       {"3", 8, 10, "8"},     {"133", 133, 5, "133"},
        {"245", 233, 1, "233"},  {"246", 246, 0, "246"}, {"258", 258, 0, "258"}, {"300", 258, 0, "300"},
        {"120.5", 108, 6, "108"}, {"junk", 8, 10, "8"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.stored ? r.stored : "(none)");
        set_settings_file(settings_dir.filePath(QString::fromLatin1(r.stored ? r.stored : "none") + QStringLiteral(".ini")));
        if (r.stored)
            save_setting(QString(), QString(), QStringLiteral("SimSpeed"), QString::fromLatin1(r.stored));
        twkmain& m = open();
        EXPECT_EQ(Timer_sim().interval(), r.interval);
        EXPECT_EQ(m.HScroll1->value(), r.bar);
        EXPECT_EQ(m.Label_simspeed->text(), caption(r.bar));
        EXPECT_EQ(stored_speed(), QString::fromLatin1(r.stored_after));
        EXPECT_FALSE(Timer_sim().isActive());
    }
}

TEST_F(main_screen, setting_the_bar_sets_the_interval_and_stores_it_and_dragging_stores_nothing) {
    twkmain& m = open();
    for (int value : {0, 3, 10}) {
        m.HScroll1->setValue(value);
        EXPECT_EQ(Timer_sim().interval(), (10 - value) * 25 + 8);
        EXPECT_EQ(m.Label_simspeed->text(), caption(value));
        EXPECT_EQ(stored_speed(), QString::number((10 - value) * 25 + 8));
    }
    m.HScroll1_Scroll(4);
    EXPECT_EQ(Timer_sim().interval(), 158);
    EXPECT_EQ(m.Label_simspeed->text(), caption(4));
    EXPECT_EQ(stored_speed(), QStringLiteral("8"));
}

TEST_F(main_screen, a_fresh_game_opens_with_the_clock_stopped_and_nothing_hovered) {
    twkmain& m = open();
    EXPECT_FALSE(Timer_sim().isActive());
    EXPECT_FALSE(m.Image_stop->isVisible());
    EXPECT_FALSE(m.Image_high->isVisible());
    EXPECT_FALSE(m.Label_net->isVisible());
    EXPECT_FALSE(m.Label_auto->isVisible());
    EXPECT_EQ(m.main_hot_code, 0);
    EXPECT_EQ(m.map->view.map_zoom, 0);
    EXPECT_EQ(m.Check_storm->text(), text("mainwk1"));
    EXPECT_EQ(m.Check_ships->text(), text("mainwk2"));
    EXPECT_EQ(m.Check_harbour->text(), text("mainwk4"));
    EXPECT_EQ(m.Label_auto->text(), text("main_autoinfo"));
    EXPECT_TRUE(m.Image_main->buffer().has_picture());
    EXPECT_EQ(m.Image_main->geometry(), QRect(0, 0, 800, 600));
    EXPECT_EQ(m.Picbuf_main->geometry(), QRect(17, 158, 720, 360));
}

// The button's release starts the clock with the stop picture in Image_stop; the next hover shows the stop
// button's pictures and its release stops the clock again.
TEST_F(main_screen, the_start_stop_button_starts_and_stops_the_clock) {
    twkmain& m = open();
    point_at(60, 550);
    EXPECT_EQ(m.main_hot_code, 100);
    EXPECT_EQ(m.main_hot_picture, g_app_path + QStringLiteral("\\images\\btn_world\\BTN-start-"));
    EXPECT_EQ(m.Image_high->geometry(), QRect(14, 525, 105, 57));
    EXPECT_EQ(m.Image_stop->geometry(), QRect(14, 525, 105, 57));
    click();
    EXPECT_TRUE(Timer_sim().isActive());
    EXPECT_TRUE(m.Image_stop->isVisible());
    EXPECT_TRUE(m.Image_stop->buffer().has_picture());
    EXPECT_FALSE(m.Image_high->isVisible());
    EXPECT_EQ(m.main_hot_code, 0);
    EXPECT_EQ(m.main_hot_picture, g_app_path + QStringLiteral("\\images\\btn_world\\BTN-stop-"));
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("master RN")});

    // The pointer moves on over Image_stop, which hands its position on to the hit test.
    m.Image_stop_MouseMove(0, 0, 30 * 15, 20 * 15);
    EXPECT_EQ(m.main_hot_code, 100);
    EXPECT_EQ(m.main_hot_picture, g_app_path + QStringLiteral("\\images\\btn_world\\BTN-stop-"));
    click();
    EXPECT_FALSE(Timer_sim().isActive());
    EXPECT_FALSE(m.Image_stop->isVisible());
    EXPECT_EQ(m.main_hot_code, 0);
    EXPECT_EQ(rec.calls, (QStringList{QStringLiteral("master RN"), QStringLiteral("master ST")}));
}

// The start/stop button needs no selection and works for bankrupt and computer companies alike.
TEST_F(main_screen, start_stop_is_honoured_whatever_the_list_holds) {
    twkmain& m = open();
    for (int row : {-1, 0, 1}) {
        SCOPED_TRACE(row);
        g_companies[0].pleite = 1;
        m.List1->setCurrentRow(row);
        press(60, 550);
        EXPECT_TRUE(Timer_sim().isActive());
        point_at(60, 550);
        click();
        EXPECT_FALSE(Timer_sim().isActive());
    }
    EXPECT_FALSE(rec.calls.join(QLatin1Char(' ')).contains(QStringLiteral("message")));
}

// Space toggles the clock wherever the focus is, even in the player list, and leaves the focus there.
TEST_F(main_screen, space_toggles_the_clock_from_any_control) {
    twkmain& m = open();
    m.activateWindow();
    point_at(60, 550); // a hover picture is up when Space comes
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(m.List1, &space);
    EXPECT_TRUE(Timer_sim().isActive());
    EXPECT_TRUE(m.Image_stop->isVisible());
    EXPECT_FALSE(m.Image_high->isVisible());
    EXPECT_EQ(m.Image_stop->geometry(), QRect(14, 525, 105, 57));
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Space, Qt::ShiftModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(m.HScroll1, &shifted);
    EXPECT_FALSE(Timer_sim().isActive());
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(m.List1, &other);
    m.Form_KeyDown(65, 0);
    EXPECT_FALSE(Timer_sim().isActive());
    EXPECT_EQ(rec.calls, (QStringList{QStringLiteral("master RN"), QStringLiteral("master ST")}));
}

// When the clock stops itself (play time over) the button looks stopped again.
TEST_F(main_screen, the_clock_stopping_itself_puts_the_button_back) {
    twkmain& m = open();
    press(60, 550);
    ASSERT_TRUE(Timer_sim().isActive());
    call_hook(g_hooks.main.show_clock_stopped);
    Timer_sim().stop();
    EXPECT_FALSE(m.Image_stop->isVisible());
    EXPECT_EQ(m.main_hot_code, 0);
    EXPECT_EQ(m.main_hot_picture, g_app_path + QStringLiteral("\\images\\btn_world\\BTN-start-"));
    point_at(60, 550);
    EXPECT_EQ(m.main_hot_picture, g_app_path + QStringLiteral("\\images\\btn_world\\BTN-start-"));
}

// The widest date and hour fit their labels at the game's font size.
TEST_F(main_screen, the_date_and_hour_fit_their_labels) {
    twkmain& m = open();
    EXPECT_EQ(m.Label_time->font().pointSize(), 16);
    EXPECT_LE(QFontMetrics(m.Label_time->font()).horizontalAdvance(QStringLiteral("Wed, Sep 28, 1990")), m.Label_time->width());
    EXPECT_LE(QFontMetrics(m.Label_time2->font()).horizontalAdvance(QStringLiteral("23:00")), m.Label_time2->width());
    EXPECT_EQ(m.Label_time->palette().color(QPalette::WindowText), QColor(0, 233, 20));
}

TEST_F(main_screen, the_engine_reaches_the_labels_through_its_hooks) {
    twkmain& m = open();
    call_hook(g_hooks.main.show_date_labels, QStringLiteral("Tue, Jan 02, 1990"), QStringLiteral("05:00"));
    EXPECT_EQ(m.Label_time->text(), QStringLiteral("Tue, Jan 02, 1990"));
    EXPECT_EQ(m.Label_time2->text(), QStringLiteral("05:00"));
    call_hook(g_hooks.main.show_network_wait, true);
    EXPECT_TRUE(m.Label_net->isVisible());
    EXPECT_EQ(m.Label_net->text(), QStringLiteral("WAIT FOR NETWORK"));
    call_hook(g_hooks.main.show_autosave_wait, true);
    EXPECT_TRUE(m.Label_auto->isVisible());
    call_hook(g_hooks.main.set_main_visible, false);
    EXPECT_FALSE(m.isVisible());
}

// The screen's load starts the world (warm_up_world); after that it only shows it. Two days of the clock with
// the screen open, a company picked and a ship blinking must leave the world and the shared generator as two
// days without the screen do.
TEST_F(main_screen, days_with_the_screen_open_leave_the_world_as_days_without_it) {
    struct outcome {
        std::string random;
        QDateTime date;
        int32_t hours = 0;
        std::vector<double> ships;
        std::vector<double> cash;
    };
    auto play_two_days = [&](bool with_screen) {
        TearDown();
        SetUp();
        set_game_year(1995);
        glob_hrs = 1;
        clear_ship_market(); // the broker's offers are drawn on first use in a run
        add_ship_type(ShipTypeRecord{});
        const int32_t ship = add_ship_at_sea({{0, 0, 0}, {20, 5, 2000}}, 12);
        g_ships[std::size_t(ship)].ownerindex = 0;
        reseed_random(7);
        if (with_screen) {
            open();
            select(0);
            call_hook(g_hooks.main.ship_blink, ship);
        } else {
            warm_up_world();
        }
        for (int tick = 0; tick < 48; ++tick)
            Timer_sim_Timer();
        outcome o{random_state(), startedate, glob_hrs, {}, {}};
        for (int32_t s = 0; s < ship_cnt; ++s)
            o.ships.insert(o.ships.end(), {g_ships[std::size_t(s)].posx, g_ships[std::size_t(s)].posy,
                                           g_ships[std::size_t(s)].currentroutenpos});
        for (int32_t c = 0; c < noplayers; ++c)
            o.cash.push_back(g_companies[std::size_t(c)].barvermoegen);
        return o;
    };
    const outcome headless = play_two_days(false);
    const outcome shown = play_two_days(true);
    EXPECT_EQ(headless.date.date(), QDate(1995, 6, 3));
    EXPECT_GT(headless.ships.at(2), 0) << "the ship sailed";
    EXPECT_TRUE(shown.random == headless.random) << "the generator drew differently";
    EXPECT_EQ(shown.date, headless.date);
    EXPECT_EQ(shown.hours, headless.hours);
    EXPECT_EQ(shown.ships, headless.ships);
    EXPECT_EQ(shown.cash, headless.cash);
}

// The clock stays as the player left it. A message raised while the clock ran is being shown (its box holds the
// clock paused) and the player's STOP aimed at the running clock comes meanwhile: OK leaves the clock stopped.
// A message raised after the STOP finds the clock stopped and leaves it so; with no STOP, OK lets it run on.
TEST_F(main_screen, a_message_shown_after_stop_leaves_the_clock_stopped) {
    twkmain& m = open();
    for (const bool stop_meanwhile : {true, false}) {
        SCOPED_TRACE(stop_meanwhile);
        press(60, 550);
        ASSERT_TRUE(Timer_sim().isActive());
        dialog_session box;
        QTimer::singleShot(0, &m, [&] {
            if (stop_meanwhile) {
                QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                QCoreApplication::sendEvent(m.List1, &space);
            }
            record_answer(box, 1);
            close_dialog(box);
        });
        run_dialog(box, true, false, [] {});
        EXPECT_EQ(Timer_sim().isActive(), !stop_meanwhile);
        EXPECT_EQ(m.Image_stop->isVisible(), !stop_meanwhile);
        // The next message, queued behind the first, finds the clock as the player left it.
        dialog_session next;
        QTimer::singleShot(0, &m, [&] {
            record_answer(next, 1);
            close_dialog(next);
        });
        run_dialog(next, true, false, [] {});
        EXPECT_EQ(Timer_sim().isActive(), !stop_meanwhile);
        Timer_sim().stop();
        call_hook(g_hooks.main.show_clock_stopped);
    }
}

// At speed 10 the player gives STOP just as a message comes up: the press on the clock button, or Space, is with
// the window system before the box is on screen, its release comes while the box is up. For the player the clock
// runs on while the box is up: the button shows STOP, never START, until the STOP is taken, then START; after OK
// the clock stands. Without a STOP it runs on after OK. With the clock stopped, Space as the box appears answers
// nothing: the box stays until its OK.
TEST_F(main_screen, a_stop_given_as_a_box_that_holds_the_clock_opens_leaves_it_stopped_after_ok) {
    enum class hand { none, click, space };
    struct box_case {
        hand stop;
        bool running;
    };
    twkmain& m = open();
    QWindow* main_window = m.windowHandle();
    ASSERT_NE(main_window, nullptr);
    const QPoint clock = m.Image_main->mapTo(&m, QPoint(60, 550));
    for (const box_case c : {box_case{hand::none, true}, {hand::click, true}, {hand::space, true}, {hand::space, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.stop) << " running " << c.running);
        set_fresh_click_ms(0);
        if (c.running)
            press(60, 550);
        ASSERT_EQ(Timer_sim().isActive(), c.running);
        set_fresh_click_ms(game_fresh_click_ms());
        if (c.stop == hand::click)
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                main_window, QPointF(clock), QPointF(m.mapToGlobal(clock)), Qt::LeftButton, Qt::LeftButton,
                QEvent::MouseButtonPress);
        twkmessage& box = message_form();
        QTimer::singleShot(0, &m, [&] {
            if (c.stop == hand::space) {
                // The key goes to the box as it appears.
                QWindow* at = box.windowHandle();
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    at, QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    at, QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            }
        });
        QTimer::singleShot(120, &m, [&] {
            if (c.stop == hand::click)
                QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    main_window, QPointF(clock), QPointF(m.mapToGlobal(clock)), Qt::NoButton, Qt::LeftButton,
                    QEvent::MouseButtonRelease);
        });
        bool box_up = false;
        bool stop_shown = false;
        when([&] { return box.isVisible(); }, [&] {
            EXPECT_TRUE(wait_until_drawn(&box));
            QTest::qWait(game_fresh_click_ms() + 100); // the player reads the box
            box_up = box.isVisible();
            stop_shown = m.Image_stop->isVisible();
            QTest::mouseClick(box.teg3dp2, Qt::LeftButton);
        });
        show_message(&m, QStringLiteral("The canal passage is booked."));
        EXPECT_TRUE(box_up) << "nothing but OK answers the box";
        const bool runs_on = c.running && c.stop == hand::none;
        EXPECT_EQ(stop_shown, runs_on) << "STOP while the clock will run on, START once it will not";
        EXPECT_EQ(Timer_sim().isActive(), runs_on);
        EXPECT_EQ(m.Image_stop->isVisible(), runs_on);
        Timer_sim().stop();
        call_hook(g_hooks.main.show_clock_stopped);
    }
    set_fresh_click_ms(0);
}

// The clock running, the main screen comes back: after a ship's screen (a visit, an event) that the player closed,
// or after a box the player answered. Space given as it comes back, or a moment later, stops the clock, and the
// button shows START. The window system hands the key to the main screen, or, while the focus still moves, to the
// screen that has just gone.
TEST_F(main_screen, space_as_the_main_screen_comes_back_stops_the_clock) {
    enum class back { ship_screen, ship_screen_focus_behind, box };
    twkmain& m = open();
    QWidget ship_screen;
    load_screen_form(&ship_screen, Qt::darkBlue);
    const auto space_to = [](QWindow* window) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    };
    for (const back b : {back::ship_screen, back::ship_screen_focus_behind, back::box})
        for (const int after_ms : {0, 30, 100, 250, 450, 700}) {
            SCOPED_TRACE(testing::Message() << "way back " << int(b) << ", Space " << after_ms << " ms after");
            set_fresh_click_ms(0);
            if (!Timer_sim().isActive())
                press(60, 550);
            ASSERT_TRUE(Timer_sim().isActive());
            set_fresh_click_ms(game_fresh_click_ms());
            if (b == back::box) {
                twkmessage& box = message_form();
                when([&] { return box.isVisible(); }, [&] {
                    EXPECT_TRUE(wait_until_drawn(&box));
                    QTest::qWait(game_fresh_click_ms() + 100); // the player reads the box
                    QTest::mouseClick(box.teg3dp2, Qt::LeftButton);
                });
                show_message(&m, QStringLiteral("The canal passage is booked."));
            } else {
                wait_for_screen(
                    [&] {
                        ship_screen.show();
                        later(300, [] { g_screen_busy = 0; });
                    },
                    g_screen_busy);
            }
            QWindow* to = b == back::ship_screen_focus_behind ? ship_screen.windowHandle() : m.windowHandle();
            if (after_ms == 0)
                space_to(to);
            ship_screen.hide(); // the ship's screen goes once the main screen is back
            QTest::qWait(after_ms);
            if (after_ms > 0)
                space_to(to);
            QTest::qWait(50);
            EXPECT_FALSE(Timer_sim().isActive()) << "the clock runs on";
            EXPECT_FALSE(m.Image_stop->isVisible()) << "the button still shows STOP";
            Timer_sim().stop();
            call_hook(g_hooks.main.show_clock_stopped);
        }
    set_fresh_click_ms(0);
}
