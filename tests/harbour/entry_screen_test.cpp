// The harbour entry and exit screens offscreen over the main screen, and the whole way of a ship of the player's
// from the roads through the tug and its berth, the harbour screen's LOAD and the exit's speed lever out to sea
// (TWK_SCREENSHOTS=<folder> keeps the screens' pictures).
#include "screen_fixture.h"

#include "platform/event_loop.h"
#include "platform/widgets/grid_view.h"
#include "platform/widgets/window_keys.h"
#include "screens/entry/entry_screens.h"
#include "screens/entry/twkauslauf.h"
#include "screens/entry/twkeinlauf.h"
#include "screens/kit/dialogs.h"
#include "screens/kit/form_size.h"
#include "screens/kit/front_keys.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/kit/twkmessage.h"
#include "screens/manoeuvre/twksim2d.h"
#include "screens/navigation.h"
#include "simulation/clock.h"
#include "simulation/economy.h"
#include "events/manoeuvre.h"
#include "tests/support/event_steps.h"
#include "tests/support/input_steps.h"
#include "tests/support/other_program.h"
#include "tests/support/sim2d_steps.h"
#include "tests/support/text_fit.h"

#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleHints>
#include <QTimer>
#include <QTest>
#include <QThread>
#include <qpa/qwindowsysteminterface.h>

namespace {

class entry_screens : public harbour_screen {
protected:
    void SetUp() override {
        harbour_screen::SetUp();
        install_entry_exit_hooks();
        glob_konjunktur_mul = 1;
        g_harbours.at(HAMBURG).schlepperkosten = 1500;
        g_harbours.at(HAMBURG).berth_count = 2;
        g_shiptypes.at(0).max_geschw = 20;
        g_shiptypes.at(0).kw = 10000;
        g_shiptypes.at(0).treibstoffverbrauch = 200;
    }
    void TearDown() override {
        delete kept_form_slot<twkeinlauf>().data();
        delete kept_form_slot<twkauslauf>().data();
        delete kept_form_slot<twksim2d>().data();
        harbour_screen::TearDown();
    }
    // What the day step does before it waits: the ship and the flag, then the screen opened through its hook.
    void open_for_ship(const std::function<void()>& hook) {
        g_cur_ship = s;
        g_screen_busy = 1;
        hook();
    }
    // The ship at Hamburg's first berth, loaded for Singapore with fuel for the way.
    void berthed_for_singapore() {
        ship().routenlenall = 3000;
        ship().bunker = 1000;
        ship().zielortidx = SINGAPORE;
        ship().liegehafen = HAMBURG;
        ship().liegeplatz = 0;
        g_harbours.at(HAMBURG).berth_table[0] = s;
    }
    // The exit screen the day step opens for the ship berthed for Singapore, the pointer resting elsewhere meanwhile.
    twkauslauf& exit_screen_with_the_pointer_elsewhere(twkmain& m) {
        set_fresh_click_ms(game_fresh_click_ms());
        queue_hand_move(m.windowHandle(), QPoint(5, 5));
        do_events();
        berthed_for_singapore();
        open_for_ship(g_hooks.exit.show_twkauslauf);
        return auslauf_form();
    }
    static void keep_screenshot(QWidget& form, const char* name) {
        const QString folder = qEnvironmentVariable("TWK_SCREENSHOTS");
        if (!folder.isEmpty())
            form.grab().save(QDir(folder).filePath(QLatin1String(name)));
    }
    static void press_key(QWidget* w, Qt::Key key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &down);
    }
};

} // namespace

TEST_F(entry_screens, the_entry_screen_berths_the_ship_and_its_tug_ends_the_entry_with_both_buttons_off) {
    open();
    open_for_ship(g_hooks.entry.show_twkeinlauf);
    twkeinlauf& f = einlauf_form();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Label_info->text(), text("en_shm1a") + " Mira " + text("en_shm1b") + " Hamburg\r\n" +
                                        text("en_shm1c") + " 1,500.00 USD");
    EXPECT_EQ(f.Command_schlepper->text(), text("en_sbutton2"));
    EXPECT_EQ(f.Command_manual->text(), text("en_sbutton1"));
    EXPECT_TRUE(f.Command_schlepper->isEnabled());
    EXPECT_EQ(ship().liegehafen, HAMBURG);
    EXPECT_TRUE(f.Picbuf1->buffer().has_picture());
    EXPECT_FALSE(f.Image_main->pixmap().isNull()); // images\einlauf
    keep_screenshot(f, "twkeinlauf.png");
    f.Command_schlepper->click();
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_EQ(g_companies.at(0).barvermoegen, 1000000 - 1500);
    EXPECT_FALSE(f.Command_schlepper->isEnabled());
    EXPECT_FALSE(f.Command_manual->isEnabled());
    g_hooks.entry.hide_twkeinlauf();
    EXPECT_FALSE(f.isVisible());

    // The next ship finds the harbour full: the message, both buttons off at once.
    g_harbours.at(HAMBURG).berth_count = 1;
    ship().liegehafen = NO_HARBOUR;
    ship().liegeplatz = NO_BERTH;
    open_for_ship(g_hooks.entry.show_twkeinlauf);
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_EQ(ship().wartezeit, 4);
    EXPECT_FALSE(f.Command_schlepper->isEnabled());
    EXPECT_FALSE(f.Command_manual->isEnabled());
    ASSERT_FALSE(rec.calls.isEmpty());
    EXPECT_TRUE(rec.calls.last().startsWith(QStringLiteral("message twkeinlauf: ") + text("en_sberth1a")));
}

TEST_F(entry_screens, the_exit_screen_plans_the_voyage_with_the_lever_and_starts_it) {
    open();
    berthed_for_singapore();
    ship().c_frachtergtrag.item(2) = 1234567.5; // the widest revenue and penalty texts
    ship().c_frachtpen.item(2) = 250000;
    open_for_ship(g_hooks.exit.show_twkauslauf);
    twkauslauf& f = auslauf_form();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.Picture_auslauf2->isVisible());
    EXPECT_FALSE(f.Picbuf_speed->isVisible());
    EXPECT_NE(f.visit.lever.dib_lever_bg, 0);
    EXPECT_FALSE(f.Image_main->pixmap().isNull()); // images\auslauf
    keep_screenshot(f, "twkauslauf.png");

    f.Command_schlepper->click();
    EXPECT_EQ(g_harbours.at(HAMBURG).berth_table[0], BERTH_FREE);
    EXPECT_TRUE(f.Picture_auslauf2->isVisible());
    EXPECT_FALSE(f.Picture_auslauf2->pixmap().isNull()); // images\auslauf2.png
    EXPECT_TRUE(f.Picbuf_speed->isVisible());
    EXPECT_TRUE(f.Picbuf_auslauf->isVisible());
    EXPECT_FALSE(f.Label_over->isVisible()) << "no top-speed warning: no empty panel either";
    EXPECT_TRUE(f.Timer_auslauf->isActive());
    EXPECT_EQ(f.visit.lever.lever_pos, 57);
    EXPECT_EQ(f.Command_start->text(), text("en_starjourn"));
    EXPECT_TRUE(f.Label_info2->text().contains(text("as_speed1a") + " 15.00 "));
    EXPECT_EQ(f.VSFlexGrid1->grid().rows(), 3); // the header and the two coffees
    EXPECT_TRUE(cut_grid_columns(f).isEmpty())
        << crowded_report(QStringLiteral("voyage planning"), cut_grid_columns(f));

    // Up arrow wherever the focus is: one step faster; the pointer then puts the lever at the top.
    press_key(f.Command_start, Qt::Key_Up);
    EXPECT_EQ(f.visit.lever.lever_pos, 56);
    emit f.Picbuf_speed->mouse_down(1, 0, 60.0f * 15, 40.0f * 15);
    EXPECT_EQ(f.visit.lever.lever_pos, 0);
    ASSERT_TRUE(spin_until([&] { return f.visit.lever.lever_shown == 0; }, 5000));
    EXPECT_DOUBLE_EQ(f.visit.lever.speed_set, 20);
    EXPECT_TRUE(f.Label_info2->text().contains(text("as_speed1a") + " 20.00 "));
    keep_screenshot(f, "twkauslauf_planning.png");

    f.Command_start->click();
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_FALSE(f.Picture_auslauf2->isVisible());
    EXPECT_FALSE(f.Timer_auslauf->isActive());
    EXPECT_DOUBLE_EQ(ship().fahrtschub, 20);
    EXPECT_DOUBLE_EQ(ship().verbrauchtreibstoff, 48);
    EXPECT_TRUE(f.Command_manual->isEnabled());
}

// The lever follows the pointer that drags it: grabbed at its handle and dragged down it slows the ship, dragged
// up past where it started it speeds her up, and it rests where the button is let go.
TEST_F(entry_screens, the_speed_lever_follows_a_mouse_drag) {
    open();
    berthed_for_singapore();
    open_for_ship(g_hooks.exit.show_twkauslauf);
    twkauslauf& f = auslauf_form();
    f.Command_schlepper->click();
    ASSERT_TRUE(f.Picbuf_speed->isVisible());
    ASSERT_EQ(f.visit.lever.lever_pos, 57);
    const double start_speed = f.visit.lever.speed_set;
    // The pointer at canvas row y asks for position y - 58: the handle, drawn from row lever_pos + 50, under it.
    auto drag = [&f](int from_y, int to_y) {
        const int x = 50;
        QTest::mousePress(f.Picbuf_speed, Qt::LeftButton, Qt::NoModifier, QPoint(x, from_y));
        const int step = to_y > from_y ? 10 : -10;
        for (int y = from_y + step; step > 0 ? y < to_y : y > to_y; y += step)
            QTest::mouseMove(f.Picbuf_speed, QPoint(x, y));
        QTest::mouseMove(f.Picbuf_speed, QPoint(x, to_y));
        QTest::mouseRelease(f.Picbuf_speed, Qt::LeftButton, Qt::NoModifier, QPoint(x, to_y));
    };
    const int grip = 57 + 58;
    drag(grip, grip + 80);
    EXPECT_EQ(f.visit.lever.lever_pos, 57 + 80) << "dragged down: slower";
    ASSERT_TRUE(spin_until([&] { return f.visit.lever.lever_shown == f.visit.lever.lever_pos; }, 5000));
    EXPECT_LT(f.visit.lever.speed_set, start_speed);
    drag(grip + 80, grip - 40);
    EXPECT_EQ(f.visit.lever.lever_pos, 57 - 40) << "dragged up: faster";
    ASSERT_TRUE(spin_until([&] { return f.visit.lever.lever_shown == f.visit.lever.lever_pos; }, 5000));
    EXPECT_GT(f.visit.lever.speed_set, start_speed);
    EXPECT_TRUE(f.Label_info2->text().contains(text("as_speed1a") + " " +
                                               format_value(f.visit.lever.speed_set, QStringLiteral("#0.00"))));
}

TEST_F(entry_screens, steering_out_by_hand_disables_the_button_and_opens_the_lever) {
    open();
    ship().routenlenall = 1000;
    ship().bunker = 1000;
    open_for_ship(g_hooks.exit.show_twkauslauf);
    twkauslauf& f = auslauf_form();
    f.Command_manual->click();
    EXPECT_FALSE(f.Command_manual->isEnabled());
    EXPECT_TRUE(f.Picture_auslauf2->isVisible());
    EXPECT_TRUE(f.Picbuf_speed->isVisible());
    EXPECT_EQ(g_screen_busy, 1);
    f.Command_start->click();
    EXPECT_TRUE(f.Command_manual->isEnabled());
    EXPECT_EQ(g_screen_busy, 0);
}

// The player steers out by hand with a click: voyage planning opens with the buttons turned off, and the player's
// next Space, meant for the clock, starts no voyage; the click on Start voyage does.
TEST_F(entry_screens, after_steering_out_by_hand_space_starts_no_voyage) {
    open();
    berthed_for_singapore();
    open_for_ship(g_hooks.exit.show_twkauslauf);
    twkauslauf& f = auslauf_form();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::mouseClick(f.Command_manual, Qt::LeftButton);
    ASSERT_TRUE(f.Picture_auslauf2->isVisible());
    EXPECT_NE(QApplication::focusWidget(), f.Command_start);
    queue_hand_key(f.windowHandle(), Qt::Key_Space);
    do_events();
    EXPECT_EQ(g_screen_busy, 1) << "Space started the voyage";
    EXPECT_TRUE(f.Picture_auslauf2->isVisible());
    QTest::mouseClick(f.Command_start, Qt::LeftButton);
    EXPECT_EQ(g_screen_busy, 0);
}

// The player steers out by hand, gives up in the 2D simulator and closes its box with Return: back on voyage
// planning the arrow keys move the speed lever at once, with no click on the screen first. Keys go where the window
// system gives them, to the window that has the keys; with none, they are lost.
TEST_F(entry_screens, after_steering_out_by_hand_and_giving_up_the_arrow_keys_move_the_lever) {
    open();
    berthed_for_singapore();
    g_shiptypes.at(0).laenge = 120;
    g_shiptypes.at(0).breite = 18;
    g_shiptypes.at(0).tiefgang = 7;
    const int16_t mode = useshipsim;
    useshipsim = 1;
    install_manoeuvre_hooks();
    g_hooks.kit.show_message = [](const QString& owner, const QString& text) { show_message(find_form(owner), text); };
    open_for_ship(g_hooks.exit.show_twkauslauf);
    twkauslauf& f = auslauf_form();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    game_moment opened, ended;
    give_up_once_running(300, opened, ended);
    bool box_answered = false;
    twkmessage& box = message_form();
    when([&] { return box.isVisible(); }, [&] {
        EXPECT_TRUE(wait_until_drawn(&box));
        QTest::qWait(100); // the player reads the box
        press_keys_to_focus({Qt::Key_Return});
        box_answered = !box.isVisible();
    });
    // The hand rests where it clicked; under a window manager the pointer is the window system's own.
    QCursor::setPos(f.Command_manual->mapToGlobal(f.Command_manual->rect().center()));
    QTest::mouseClick(f.Command_manual, Qt::LeftButton);
    useshipsim = mode;
    ASSERT_TRUE(ended.taken());
    EXPECT_TRUE(box_answered) << "Return reached the box";
    ASSERT_TRUE(f.Picture_auslauf2->isVisible());
    QTest::qWait(300); // the window manager is done with the windows that went
    const int16_t lever = f.visit.lever.lever_pos;
    for (int i = 0; i < 4; ++i)
        press_keys_to_focus({Qt::Key_Up});
    EXPECT_EQ(f.visit.lever.lever_pos, lever - 4) << "four Up presses, one step each";
    EXPECT_EQ(QGuiApplication::focusWindow(), f.windowHandle()) << "voyage planning has the keys";
}

// The clock running, the day step opens the exit screen (the tug, then "Start voyage") or the harbour office (LAY UP
// for three days); the player's click ends it and the main screen comes back with the clock running. Space given
// at once, 100, 300, 600 and 900 ms after that click, to the window that has the keys, stops the clock each time:
// the key given at once reaches the window system while the screen that ends still has the keys, as it does on a
// slow machine a while later.
TEST_F(entry_screens, space_after_start_voyage_or_lay_up_stops_the_clock_as_the_main_screen_comes_back) {
    struct way_back {
        const char* name;
        std::function<void()> set_up; // the ship as the next day step finds it
        std::function<void()>* show;
        std::function<void()> hand; // the player's clicks on the screen, the last one ending it
    };
    // The hand rests where it clicked; under a window manager the pointer is the window system's own. Its clicks are
    // stamped by a clock that runs as the window system's does (QTest's own stamps stand still from one click to the
    // next, which a loaded machine's slow turns can make look given before what they land on was drawn).
    const auto click = [](QWidget* w) {
        QCursor::setPos(w->mapToGlobal(w->rect().center()));
        const QPoint at = w->mapTo(w->window(), w->rect().center());
        stamping_hand hand(w->window()->windowHandle());
        hand.come_to(at);
        hand.queue_click(at);
        do_events();
    };
    const way_back ways[] = {
        {"Start voyage",
         [this] {
             ship().auf_see = 1;
             ship().ladezeit = 1;
             berthed_for_singapore();
         },
         &g_hooks.exit.show_twkauslauf,
         [click] {
             twkauslauf& f = auslauf_form();
             // The player reads each screen from the moment it is on the screen: on a loaded machine its drawing comes
             // a good while after it opened, or after the click that brought it up.
             EXPECT_TRUE(wait_until_drawn(f.Command_schlepper));
             QTest::qWait(game_fresh_click_ms() + 100);
             click(f.Command_schlepper);
             // Voyage planning's "Start voyage" came up where the tug button was pressed.
             EXPECT_TRUE(wait_until_drawn(f.Command_start));
             QTest::qWait(GAME_FRESH_WEIGHTY_CLICK_MS + 100);
             click(f.Command_start);
         }},
        {"LAY UP",
         [this] {
             ship().auf_see = 0;
             ship().zielortidx = HAMBURG;
             ship().liegehafen = HAMBURG;
             ship().liegeplatz = 0;
             g_harbours.at(HAMBURG).berth_table[0] = s;
         },
         &g_hooks.harbour.show_twkfreight,
         [click] {
             twkfreight& f = freight_form();
             press_spot(f, SERVICE_LAYUP);
             f.Text_layup->setText(QStringLiteral("3"));
             EXPECT_TRUE(wait_until_drawn(f.Command_layup));
             QTest::qWait(game_fresh_click_ms() + 100); // the player reads the lay-up panel
             click(f.Command_layup);
         }},
    };
    twkmain& m = open();
    show_boxes_as_the_real_ones();
    for (const way_back& w : ways)
        for (const int after_ms : {0, 100, 300, 600, 900}) {
            SCOPED_TRACE(testing::Message() << "Space " << after_ms << " ms after " << w.name);
            set_fresh_click_ms(game_fresh_click_ms());
            for (int16_t& berth : g_harbours.at(HAMBURG).berth_table)
                berth = BERTH_FREE;
            ship().liegehafen = NO_HARBOUR;
            ship().liegeplatz = NO_BERTH;
            ship().wartezeit = ship().ladezeit = ship().loeschzeit = ship().aufliegezeit = 0;
            w.set_up();
            const std::function<void()> opener = *w.show;
            bool visited = false, ended = false, stopped = false, back = false;
            QString keys_with;
            *w.show = [&] {
                opener();
                if (std::exchange(visited, true)) {
                    g_screen_busy = 0; // a later visit is left at once
                    return;
                }
                later(game_fresh_click_ms() + 200, [&] {
                    w.hand();
                    ended = g_screen_busy == 0;
                    g_screen_busy = 0; // a hand that missed leaves the day step no screen to wait for
                    later(after_ms, [&] {
                        QWindow* keys = QGuiApplication::focusWindow();
                        // Between the screen's going and the main screen's taking them, the window manager may
                        // leave the keys on the root window: the X server then hands a key to the window under the
                        // pointer.
                        if (!keys && keys_holder_now() == keys_holder::ours)
                            keys = QGuiApplication::topLevelAt(QCursor::pos());
                        keys_with = !keys                    ? QStringLiteral("nobody")
                                    : keys == m.windowHandle() ? QStringLiteral("the main screen")
                                                               : keys->objectName();
                        if (keys)
                            queue_hand_key(keys, Qt::Key_Space);
                        // However long the machine takes to bring the main screen back.
                        when([&] { return m.isVisible(); }, [&] {
                            back = true;
                            stopped = !Timer_sim().isActive() && !m.Image_stop->isVisibleTo(&m);
                            if (after_ms == 100)
                                keep_photo(m, QStringLiteral("space_100ms_after_") +
                                                  QString::fromLatin1(w.name).replace(QLatin1Char(' '), QLatin1Char('_')));
                        });
                    });
                });
            };
            glob_hrs = 24; // the day step comes with the first hour
            set_fresh_click_ms(0);
            press(60, 550);
            set_fresh_click_ms(game_fresh_click_ms());
            ASSERT_TRUE(Timer_sim().isActive());
            spin_until([&] { return back; }, 20000);
            *w.show = opener;
            Timer_sim().stop();
            call_hook(g_hooks.main.show_clock_stopped);
            ASSERT_TRUE(ended) << rec.calls.join(" | ").toStdString();
            EXPECT_TRUE(back) << "the main screen came back";
            EXPECT_TRUE(stopped) << "the clock runs on; the keys were with " << keys_with.toStdString();
        }
    set_fresh_click_ms(0);
}

// The whole way with the clock running: the ship waits a day in Hamburg's roads, the entry screen berths it and
// the player takes the tug; the harbour screen settles the coffee for Hamburg and LOAD sends the ship to
// Rotterdam; when the loading days are over the exit screen's tug frees the berth, the player sets the lever
// one step faster than proposed and starts; the ship sails.
TEST_F(entry_screens, a_ship_arrives_takes_the_tug_berths_loads_plans_its_speed_and_leaves) {
    open();
    show_boxes_as_the_real_ones();
    const int16_t ROTTERDAM = add_rotterdam();
    ship().auf_see = 0;
    ship().wartezeit = 1;
    ship().bunker = 1000;

    struct seen {
        int32_t berth = NO_BERTH;
        bool entered = false, loaded = false, planned = false, started = false;
        double fees = 0; // both tugs, at the day's price index
        int16_t proposed = -1;
        double speed = 0;
    } seen;
    when([] { return kept_form_slot<twkeinlauf>() && einlauf_form().isVisible() && g_screen_busy == 1; },
         [&] {
             twkeinlauf& f = einlauf_form();
             seen.berth = ship().liegeplatz;
             keep_screenshot(f, "path_entry.png");
             f.Command_schlepper->click();
             seen.entered = g_screen_busy == 0;
             seen.fees += f.visit.screen.tug_fee;
         });
    when([&] { return seen.entered && freight_form_exists() && freight_form().isVisible() && g_harbour_visit_ready == 1; },
         [&, ROTTERDAM] {
             twkfreight& f = freight_form();
             harbour_logic& l = f.logic;
             press_spot(f, SERVICE_FREIGHT);
             int row = 0;
             for (int r = 1; r < l.VSFlexGrid_h.rows(); ++r)
                 if (l.VSFlexGrid_h.row_data(r) == ROTTERDAM)
                     row = r;
             l.VSFlexGrid_h.set_current(row, 0);
             emit f.VSFlexGrid_h->mouse_up(1, 0, 0, 0);
             f.Command3->click();
             f.Command_doload->click();
             seen.loaded = g_screen_busy == 0;
         });
    when([&] { return seen.loaded && kept_form_slot<twkauslauf>() && auslauf_form().isVisible() && g_screen_busy == 1; },
         [&] {
             twkauslauf& f = auslauf_form();
             f.Command_schlepper->click();
             seen.fees += f.visit.screen.tug_fee;
             seen.proposed = f.visit.lever.lever_pos;
             press_key(f.Command_start, Qt::Key_Up);
             seen.planned = f.Picture_auslauf2->isVisible();
         });
    when([&] { return seen.planned && auslauf_form().visit.lever.lever_shown == auslauf_form().visit.lever.lever_pos; },
         [&] {
             twkauslauf& f = auslauf_form();
             keep_screenshot(f, "path_exit.png");
             seen.speed = f.visit.lever.speed_set;
             f.Command_start->click();
             seen.started = g_screen_busy == 0;
         });
    Timer_sim().setInterval(8);
    Timer_sim().start();
    const bool sailing = spin_until([&] { return seen.started && ship().auf_see == 1 && ship().ladezeit == 0 &&
                                                 ship().currentroutenpos > 0; },
                                    120000);
    Timer_sim().stop();
    ASSERT_TRUE(sailing) << rec.calls.join(" | ").toStdString();

    EXPECT_GE(seen.berth, 0);
    EXPECT_GT(seen.fees, 0);
    EXPECT_DOUBLE_EQ(ship().ausshipschlepper, seen.fees); // a tug in and a tug out
    EXPECT_EQ(g_harbours.at(HAMBURG).port_entries[0], 1);
    EXPECT_EQ(ship().liegeplatz, NO_BERTH);
    EXPECT_EQ(g_harbours.at(HAMBURG).berth_table[std::size_t(seen.berth)], BERTH_FREE);
    EXPECT_EQ(ship().zielortidx, ROTTERDAM);
    EXPECT_GT(seen.proposed, 0);
    EXPECT_DOUBLE_EQ(ship().fahrtschub, seen.speed);
    EXPECT_GT(ship().fahrtschub, 15); // one step above three quarters of 20 knots
    EXPECT_GT(ship().verbrauchtreibstoff, 1);
    EXPECT_FALSE(auslauf_form().isVisible());
    EXPECT_FALSE(einlauf_form().isVisible());
}

// Steering out of Hamburg by hand with the clock at its fastest and a second ship under way: from the simulator's
// opening to its end no hour passes, the date stands and no ship moves; GIVE UP, pressed and released by the
// hand, ends the run, and once the voyage is started the clock goes on.
TEST_F(entry_screens, while_the_ship_is_steered_out_by_hand_the_game_time_stands_still) {
    open();
    ship().auf_see = 1;
    ship().ladezeit = 1;
    berthed_for_singapore();
    g_shiptypes.at(0).laenge = 120;
    g_shiptypes.at(0).breite = 18;
    g_shiptypes.at(0).tiefgang = 7;
    const int32_t other = add_ship_at_sea({{10, -53.5, 0}, {104, -1.3, 9000}}, 15);
    g_ships.at(std::size_t(other)).ownerindex = 0;
    g_ships.at(std::size_t(other)).zielortidx = SINGAPORE;
    g_ships.at(std::size_t(other)).bunker = 5000;
    const int16_t mode = useshipsim;
    useshipsim = 1;
    install_manoeuvre_hooks();

    game_moment opened, ended;
    bool steered = false, started = false;
    when([] { return kept_form_slot<twkauslauf>() && auslauf_form().isVisible() && g_screen_busy == 1; }, [&] {
        twkauslauf& f = auslauf_form();
        // A second and a half of steering: at the fastest speed the clock would run some 150 hours.
        give_up_once_running(1500, opened, ended);
        QTest::mouseClick(f.Command_manual, Qt::LeftButton);
        steered = f.Picture_auslauf2->isVisible();
        QTest::mouseClick(f.Command_start, Qt::LeftButton);
        started = g_screen_busy == 0;
    });
    Timer_sim().setInterval(8);
    Timer_sim().start();
    const bool sailing = spin_until([&] { return started && ship().currentroutenpos > 0; }, 120000);
    Timer_sim().stop();
    useshipsim = mode;
    ASSERT_TRUE(sailing) << rec.calls.join(" | ").toStdString();

    EXPECT_TRUE(steered);
    EXPECT_EQ(g_sim2d_result, SIM2D_GIVEN_UP);
    ASSERT_TRUE(opened.taken());
    EXPECT_TRUE(ended == opened) << "opened " << opened.text() << ", ended " << ended.text();
    EXPECT_GT(g_ships.at(std::size_t(other)).posx, 10) << "the other ship sails while the clock runs";
}

// The tugs of Hamburg strike on the day the loading ends: the tug button only says so and offers no tug, and
// the wait that the message names is there. Esc waits on the first day and the button on the second: each
// time the ship keeps its berth and the exit screen comes back the next day; on the third the strike is over,
// the tug takes the ship out and it sails.
TEST_F(entry_screens, on_a_tug_strike_the_ship_waits_in_port_and_the_exit_screen_comes_back_the_next_day) {
    open();
    ship().auf_see = 1;
    ship().ladezeit = 1;
    berthed_for_singapore();
    g_harbours.at(HAMBURG).SchlepperStreik = 200; // a strike on every draw

    std::vector<QDate> shown;
    bool berth_kept = true, started = false;
    QStringList strike_offers;
    const auto exit_shown = [&](std::size_t times) {
        return [&, times] {
            return shown.size() == times && kept_form_slot<twkauslauf>() && auslauf_form().isVisible() &&
                   g_screen_busy == 1;
        };
    };
    const auto on_strike = [&](twkauslauf& f) {
        shown.push_back(startedate.date());
        QTest::mouseClick(f.Command_schlepper, Qt::LeftButton);
        strike_offers << (f.Command_wait->isVisible() ? f.Command_wait->text() : QStringLiteral("no wait"));
        berth_kept = berth_kept && !f.Picture_auslauf2->isVisible() && ship().liegeplatz == 0 &&
                     g_harbours.at(HAMBURG).berth_table[0] == s;
    };
    when(exit_shown(0), [&] {
        twkauslauf& f = auslauf_form();
        on_strike(f);
        keep_screenshot(f, "exit_tug_strike.png");
        QTest::keyClick(f.Command_schlepper, Qt::Key_Escape);
        when(exit_shown(1), [&] {
            twkauslauf& g = auslauf_form();
            on_strike(g);
            g_harbours.at(HAMBURG).SchlepperStreik = 0;
            QTest::mouseClick(g.Command_wait, Qt::LeftButton);
            when(exit_shown(2), [&] {
                twkauslauf& h = auslauf_form();
                shown.push_back(startedate.date());
                strike_offers << (h.Command_wait->isVisible() ? QStringLiteral("wait") : QStringLiteral("no wait"));
                QTest::mouseClick(h.Command_schlepper, Qt::LeftButton);
                QTest::mouseClick(h.Command_start, Qt::LeftButton);
                started = g_screen_busy == 0;
            });
        });
    });
    Timer_sim().setInterval(8);
    Timer_sim().start();
    const bool sailing = spin_until([&] { return started && ship().ladezeit == 0 && ship().currentroutenpos > 0; }, 120000);
    Timer_sim().stop();
    ASSERT_TRUE(sailing) << rec.calls.join(" | ").toStdString();

    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], shown[0].addDays(1));
    EXPECT_EQ(shown[2], shown[1].addDays(1));
    EXPECT_TRUE(berth_kept);
    EXPECT_EQ(strike_offers, (QStringList{"Wait a day", "Wait a day", "no wait"}));
    EXPECT_EQ(rec.calls.filter(text("en_strk1")).size(), 2) << rec.calls.join(" | ").toStdString();
    EXPECT_EQ(ship().liegeplatz, NO_BERTH);
    EXPECT_EQ(g_harbours.at(HAMBURG).berth_table[0], BERTH_FREE);
    EXPECT_GT(ship().ausshipschlepper, 0); // one tug, on the third day
    EXPECT_FALSE(auslauf_form().isVisible());
}

// The same strike as a ship comes in from the roads: Esc waits on the first day and the wait button on the
// second; the ship keeps the anchorage it was given and the entry screen comes back each next day, until the
// tug brings it in on the third. Nothing is paid for the days of the strike.
TEST_F(entry_screens, on_a_tug_strike_the_ship_waits_in_the_roads_and_the_entry_screen_comes_back_the_next_day) {
    open();
    ship().auf_see = 0;
    ship().wartezeit = 1;
    g_harbours.at(HAMBURG).SchlepperStreik = 200; // a strike on every draw

    std::vector<QDate> shown;
    std::vector<int32_t> berths;
    QStringList strike_offers;
    bool entered = false;
    const auto entry_shown = [&](std::size_t times) {
        return [&, times] {
            return shown.size() == times && kept_form_slot<twkeinlauf>() && einlauf_form().isVisible() &&
                   g_screen_busy == 1;
        };
    };
    const auto on_strike = [&](twkeinlauf& f) {
        shown.push_back(startedate.date());
        berths.push_back(ship().liegeplatz);
        QTest::mouseClick(f.Command_schlepper, Qt::LeftButton);
        strike_offers << (f.Command_wait->isVisible() ? f.Command_wait->text() : QStringLiteral("no wait"));
    };
    when(entry_shown(0), [&] {
        twkeinlauf& f = einlauf_form();
        on_strike(f);
        keep_screenshot(f, "entry_tug_strike.png");
        QTest::keyClick(f.Command_schlepper, Qt::Key_Escape);
        strike_offers << (g_screen_busy == 0 && !f.Command_schlepper->isEnabled() ? "waits" : "stays");
        when(entry_shown(1), [&] {
            twkeinlauf& g = einlauf_form();
            on_strike(g);
            g_harbours.at(HAMBURG).SchlepperStreik = 0;
            QTest::mouseClick(g.Command_wait, Qt::LeftButton);
            when(entry_shown(2), [&] {
                twkeinlauf& h = einlauf_form();
                shown.push_back(startedate.date());
                berths.push_back(ship().liegeplatz);
                strike_offers << (h.Command_wait->isVisible() ? QStringLiteral("wait") : QStringLiteral("no wait"));
                QTest::mouseClick(h.Command_schlepper, Qt::LeftButton);
                entered = g_screen_busy == 0;
            });
        });
    });
    Timer_sim().setInterval(8);
    Timer_sim().start();
    const bool in_port = spin_until([&] { return entered && !einlauf_form().isVisible(); }, 120000);
    Timer_sim().stop();
    ASSERT_TRUE(in_port) << rec.calls.join(" | ").toStdString();

    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], shown[0].addDays(1));
    EXPECT_EQ(shown[2], shown[1].addDays(1));
    EXPECT_EQ(strike_offers, (QStringList{"Wait a day", "waits", "Wait a day", "no wait"}));
    EXPECT_EQ(rec.calls.filter(text("en_strk1")).size(), 2) << rec.calls.join(" | ").toStdString();
    ASSERT_GE(berths[0], 0);
    EXPECT_EQ(berths, (std::vector<int32_t>{berths[0], berths[0], berths[0]}));
    EXPECT_EQ(ship().liegeplatz, berths[0]);
    EXPECT_EQ(g_harbours.at(HAMBURG).berth_table[std::size_t(berths[0])], s);
    EXPECT_EQ(g_harbours.at(HAMBURG).port_entries[0], 1);
    EXPECT_DOUBLE_EQ(ship().ausshipschlepper, einlauf_form().visit.screen.tug_fee); // the one tug of the third day
}

// "Take a tug" opens voyage planning in the same screen, its "Start voyage" where the tug button was: a double
// click on the tug, as QTest gives it and with its second click a hand's 150, 700 or 900 ms later (a slow hand's),
// leaves the planning up with its speed lever for the player, the voyage not started and the clock stopped.
TEST_F(entry_screens, a_double_click_on_take_a_tug_leaves_voyage_planning_up_and_the_clock_stopped) {
    twkmain& m = open();
    // 0: QTest's double click; else a hand's, its second press that long after the first.
    for (const int pause_ms : {0, 150, 700, 900}) {
        SCOPED_TRACE(pause_ms);
        twkauslauf& f = exit_screen_with_the_pointer_elsewhere(m);
        ASSERT_FALSE(f.Picture_auslauf2->isVisible());
        const QPoint at = f.Command_schlepper->mapTo(&f, f.Command_schlepper->rect().center());
        QWindow* window = f.windowHandle();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(wait_until_drawn(&f));
        QTest::qWait(game_fresh_click_ms() + 100); // the player reads the new screen
        if (pause_ms == 0)
            QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
        else
            hand_double_click(window, at, pause_ms);
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        ASSERT_TRUE(f.Picture_auslauf2->isVisible()) << "the tug was taken";
        EXPECT_TRUE(f.Command_start->rect().contains(f.Command_start->mapFrom(&f, at)))
            << "Start voyage lies where the tug button was";
        EXPECT_EQ(g_screen_busy, 1) << "the voyage did not start";
        EXPECT_TRUE(f.Picbuf_speed->isVisible()) << "the speed is the player's to choose";
        EXPECT_TRUE(f.Timer_auslauf->isActive());
        EXPECT_FALSE(Timer_sim().isActive());
        set_fresh_click_ms(0);
        f.Command_start->click();
        EXPECT_EQ(g_screen_busy, 0);
    }
}

// "Take a tug" pressed, "Start voyage" comes up in its place under the resting pointer, the ship sliding along beside
// it. A second press the hand gives 950 ms after it was drawn starts no voyage, though the game handles it 300 ms
// later (asleep between its passes of the event loop, or busy); one given at 1100 ms starts the voyage.
TEST_F(entry_screens, a_second_press_on_take_a_tug_counts_from_when_the_hand_gave_it) {
    twkmain& m = open();
    for (const auto& [after_ms, acts] : {std::pair{950, false}, std::pair{1100, true}}) {
        SCOPED_TRACE(testing::Message() << "second press " << after_ms << " ms after Start voyage was drawn");
        twkauslauf& f = exit_screen_with_the_pointer_elsewhere(m);
        const QPoint at = f.Command_schlepper->mapTo(&f, f.Command_schlepper->rect().center());
        ASSERT_TRUE(wait_until_drawn(&f));
        QTest::qWait(game_fresh_click_ms() + 100); // the player reads the new screen
        stamping_hand hand(f.windowHandle());
        hand.come_to(at);
        first_drawing planning([&](const QWidget& w) { return &w == &f && f.Picture_auslauf2->isVisible(); });
        hand.queue_click(at);
        ASSERT_TRUE(spin_until([&] { return planning.seen(); }, 5000));
        do_events(); // the turn that drew it is over
        ASSERT_TRUE(f.Command_start->rect().contains(f.Command_start->mapFrom(&f, at)));
        hand.press_while_asleep(at, hand.now() - planning.elapsed() + after_ms, 300);
        QTest::qWait(100);
        EXPECT_EQ(g_screen_busy, acts ? 0 : 1) << (acts ? "the voyage did not start" : "the voyage started");
        set_fresh_click_ms(0);
        if (g_screen_busy != 0)
            f.Command_start->click();
        EXPECT_EQ(g_screen_busy, 0);
    }
}

// The player takes the tug and moves the pointer within "Start voyage" before pressing it: the press is aimed at
// what the player sees, and the voyage starts at once.
TEST_F(entry_screens, start_voyage_pressed_after_the_pointer_moved_starts_the_voyage_at_once) {
    twkmain& m = open();
    twkauslauf& f = exit_screen_with_the_pointer_elsewhere(m);
    const QPoint at = f.Command_schlepper->mapTo(&f, f.Command_schlepper->rect().center());
    QWindow* window = f.windowHandle();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(wait_until_drawn(&f));
    QTest::qWait(game_fresh_click_ms() + 100);
    queue_hand_click(window, at);
    do_events();
    ASSERT_TRUE(f.Picture_auslauf2->isVisible()) << "the tug was taken";
    ASSERT_TRUE(wait_until_drawn(&f));
    const QRect start(f.Command_start->mapTo(&f, QPoint(0, 0)), f.Command_start->size());
    const QPoint aside(start.right() - 4, start.center().y());
    ASSERT_GT((aside - at).manhattanLength(), QGuiApplication::styleHints()->mouseDoubleClickDistance());
    queue_hand_move(window, aside);
    queue_hand_click(window, aside);
    do_events();
    EXPECT_EQ(g_screen_busy, 0) << "the voyage started";
    set_fresh_click_ms(0);
}

// With the clock running the day step opens a screen by itself: the entry screen as a ship leaves the roads, the exit
// screen as its loading days end, the harbour office as its stay in port begins. The player presses Space, the
// clock's key, as the screen comes up (the window system still giving the main screen the keys) and 100, 300, 600,
// 1,000 and 2,000 ms later, the pointer left on the clock button or moved onto the screen's first button: no button
// is pressed, no simulator opens, nothing is charged, and the clock stands with the screen and runs on after it,
// as the player left it.
TEST_F(entry_screens, space_on_a_screen_the_day_step_opened_presses_nothing_and_the_clock_runs_on) {
    struct screen_case {
        const char* name;
        std::function<void()> set_up; // the ship as the next day step finds it
        std::function<void()>* show;  // the hook the day step opens the screen by
        std::function<QWidget*()> screen;
        std::function<QPoint(QWidget&)> aim; // where the moved pointer rests, in the screen's pixels
    };
    const auto first_button = [](QWidget& f) {
        auto* b = f.findChild<QPushButton*>(QStringLiteral("Command_manual"));
        return b->mapTo(&f, b->rect().center());
    };
    const auto in_the_roads = [this] {
        ship().auf_see = 0;
        ship().wartezeit = 1;
    };
    const auto loaded = [this] {
        ship().auf_see = 1;
        ship().ladezeit = 1;
        berthed_for_singapore();
    };
    const auto in_port = [this] {
        ship().auf_see = 0;
        ship().zielortidx = HAMBURG;
        ship().liegehafen = HAMBURG;
        ship().liegeplatz = 0;
        g_harbours.at(HAMBURG).berth_table[0] = s;
    };
    const screen_case cases[] = {
        {"entry", in_the_roads, &g_hooks.entry.show_twkeinlauf, [] { return kept_form_slot<twkeinlauf>().data(); },
         first_button},
        {"exit", loaded, &g_hooks.exit.show_twkauslauf, [] { return kept_form_slot<twkauslauf>().data(); },
         first_button},
        {"harbour office", in_port, &g_hooks.harbour.show_twkfreight,
         [] { return freight_form_exists() ? &freight_form() : nullptr; },
         [](QWidget& f) {
             const control_rect load = wall_spot_of(SERVICE_LOAD).rect;
             return static_cast<twkfreight&>(f).Image_main->mapTo(&f, QPoint(load.x + 60, load.y + 20));
         }},
    };
    const int SPACE_AFTER_MS[] = {0, 100, 300, 600, 1000, 2000};
    int simulators = 0;
    // The 2D simulator opens and the player gives up at once: the way the tug's fee is charged several times over.
    g_hooks.manoeuvre.do_setsim2d = [&](int32_t, int16_t, int16_t, int16_t, double, int16_t, double) {
        ++simulators;
        g_sim2d_result = SIM2D_GIVEN_UP;
        g_sim2d_damage = 0;
        g_sim2d_busy = 0;
    };
    const int16_t mode = int16_t(useshipsim);
    useshipsim = 1;
    twkmain& m = open();
    show_boxes_as_the_real_ones();
    QWindow* main_window = m.windowHandle();
    ASSERT_NE(main_window, nullptr);
    const QPoint clock = m.Image_main->mapTo(&m, QPoint(60, 550));
    for (const screen_case& c : cases)
        for (const bool moved : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (moved ? ", the pointer moved" : ", the pointer still"));
            set_fresh_click_ms(game_fresh_click_ms());
            for (int16_t& berth : g_harbours.at(HAMBURG).berth_table)
                berth = BERTH_FREE;
            ship().liegehafen = NO_HARBOUR;
            ship().liegeplatz = NO_BERTH;
            ship().wartezeit = ship().ladezeit = ship().loeschzeit = 0;
            c.set_up();
            simulators = 0;
            double cash = 0;
            std::vector<QString> seen; // what each Space did, in the order of SPACE_AFTER_MS
            bool over = false;
            QWidget* screen = nullptr;
            // Any other screen the day step opens, or this one again, the player leaves at once.
            std::vector<std::pair<std::function<void()>*, std::function<void()>>> openers;
            for (const screen_case& other : cases) {
                openers.emplace_back(other.show, *other.show);
                *other.show = [opener = *other.show] {
                    opener();
                    g_screen_busy = 0;
                };
            }
            const std::function<void()> opener = openers[std::size_t(&c - cases)].second;
            *c.show = [&] {
                if (screen) {
                    opener();
                    g_screen_busy = 0;
                    return;
                }
                opener();
                screen = c.screen();
                cash = g_companies.at(0).barvermoegen;
                const QDate day = startedate.date();
                const int32_t hour = glob_hrs;
                const auto what_it_did = [&, day, hour] {
                    QStringList did;
                    if (simulators > 0)
                        did << QStringLiteral("a simulator opened");
                    if (g_companies.at(0).barvermoegen != cash)
                        did << QStringLiteral("charged ") + QString::number(cash - g_companies.at(0).barvermoegen, 'f', 2);
                    if (g_screen_busy != 1 || !screen->isVisible())
                        did << QStringLiteral("the screen ended");
                    if (kept_form_slot<twkauslauf>() && auslauf_form().Picture_auslauf2->isVisible())
                        did << QStringLiteral("voyage planning opened");
                    if (!Timer_sim().isActive())
                        did << QStringLiteral("the clock stopped");
                    if (!m.Image_stop->isVisibleTo(&m))
                        did << QStringLiteral("the clock button shows START");
                    if (startedate.date() != day || glob_hrs != hour)
                        did << QStringLiteral("the game time went on");
                    return did.join(QStringLiteral(", "));
                };
                for (const int ms : SPACE_AFTER_MS) {
                    later(ms, [&, ms] {
                        // As the screen comes up the window system still gives the main screen the keys.
                        QWindow* keys = QGuiApplication::focusWindow();
                        queue_hand_key(ms == 0 || !keys ? main_window : keys, Qt::Key_Space);
                        // Handed over while the screen is up, however busy the machine (a pass of the game's own
                        // may be skipped when it comes soon after the last).
                        if (ms > 0)
                            QWindowSystemInterface::flushWindowSystemEvents();
                    });
                    later(ms + 60, [&, what_it_did] {
                        seen.push_back(what_it_did());
                        // The player is done with the screen a while after the last Space was handled: a Space
                        // handed over after the screen's answer is the clock's, as the main screen comes back.
                        if (seen.size() == std::size(SPACE_AFTER_MS))
                            later(100, [&] {
                                over = true;
                                g_screen_busy = 0;
                            });
                    });
                }
                if (moved)
                    later(50, [&] { queue_hand_move(screen->windowHandle(), c.aim(*screen)); });
            };
            queue_hand_move(main_window, clock); // the pointer rests on the clock button
            do_events();
            glob_hrs = 24; // the day step comes with the first hour
            press(60, 550);
            ASSERT_TRUE(Timer_sim().isActive());
            const bool back = spin_until([&] { return over && m.isVisible() && !screen->isVisible(); }, 20000);
            for (const auto& [hook, kept] : openers)
                *hook = kept;
            const bool runs_on = Timer_sim().isActive() && m.Image_stop->isVisible();
            Timer_sim().stop();
            call_hook(g_hooks.main.show_clock_stopped);
            ASSERT_TRUE(back) << rec.calls.join(" | ").toStdString();
            ASSERT_EQ(seen.size(), std::size(SPACE_AFTER_MS));
            for (std::size_t i = 0; i < seen.size(); ++i)
                EXPECT_EQ(seen[i], QString()) << "Space " << SPACE_AFTER_MS[i] << " ms after the screen came up";
            EXPECT_TRUE(runs_on) << "the clock runs on once the main screen is back";
        }
    set_fresh_click_ms(0);
    useshipsim = mode;
}

// CHARTER with "protect ship from overloading" ticked loads the ship to 0 t left; voyage planning then says nothing
// of an overload, though the ship laden to its deadweight is slower.
TEST_F(entry_screens, a_ship_loaded_to_no_tons_left_under_the_protection_is_not_called_overloaded) {
    // 39 TEU of 50 t: the 1,950 t the ship has left once the coffee for Hamburg is ashore.
    append_offer(HAMBURG, FreightOfferRecord{COFFEE, SINGAPORE, 50000, 39, 1950, 0, 30, 100, OFFER_OPEN});
    twkfreight& h = visit_screen();
    press_spot(h, SERVICE_FREIGHT);
    ASSERT_TRUE(h.Check_over->isChecked());
    int row = 0;
    for (int r = 1; r < h.logic.VSFlexGrid2.rows() && row == 0; ++r)
        if (g_harbours.at(HAMBURG).o_frachtweight.item(h.logic.VSFlexGrid2.row_data(r)) == 1950)
            row = r;
    ASSERT_GT(row, 0);
    click_item(h.VSFlexGrid2, row - 1, 1);
    h.Text1->setText(QStringLiteral("39"));
    QTest::mouseClick(h.Command_docharter, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(h.logic.free_tons, 0) << rec.calls.join(" | ").toStdString();
    double aboard = 0;
    for (int32_t k = 1; k <= ship().c_frachtweight.count(); ++k)
        aboard += ship().c_frachtweight.item(k);
    ASSERT_DOUBLE_EQ(aboard, g_shiptypes.at(0).dwt);

    berthed_for_singapore();
    open_for_ship(g_hooks.exit.show_twkauslauf);
    twkauslauf& f = auslauf_form();
    f.Command_schlepper->click();
    ASSERT_TRUE(f.Picture_auslauf2->isVisible());
    EXPECT_LT(f.visit.lever.speed_max, g_shiptypes.at(0).max_geschw) << "laden to its deadweight, it is slower";
    EXPECT_TRUE(f.visit.Label_over.isEmpty()) << f.visit.Label_over.toStdString();
    EXPECT_FALSE(f.Label_over->isVisible());
}

// Beside another program's window under a window manager: the player gave that program the keys (under twm, whose
// focus follows the pointer, by pointing into it, the X server's focus on that window or on PointerRoot; under
// openbox, where a click gives them, by its taking them, the pointer left on the game), and the day step opens the
// harbour office for a ship in port, or a message box, by itself. The other program keeps every key
// while the screen or box stands; a click on the main screen behind the box acts on nothing there; the player clicks
// the screen or box and it has the keys. Back on the main screen, the player's own
// click on STOCK EXCHANGE gives that screen the keys.
TEST_F(entry_screens, a_screen_or_box_the_day_step_opens_leaves_the_keys_with_another_program) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "another program's window needs the game on an X server";
    other_program_window other(QRect(840, 640, 170, 110));
    ASSERT_TRUE(other.exists());
    set_fresh_click_ms(0);
    twkmain& m = open();
    m.resize(800, 600); // the play area, beside the other program's window
    m.move(0, 0);
    select(0);
    // The player turns back to the game: the pointer comes to rest on the window, which is given the keys.
    const auto player_gives_keys_to = [](QWidget& w) {
        QCursor::setPos(1015, 100);
        QTest::qWait(50);
        QCursor::setPos(w.mapToGlobal(QPoint(w.width() / 2, w.height() / 2)));
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    };
    enum class opened { harbour_office, message_box };
    enum class turn { pointer, pointer_root, program };
    const bool openbox = qEnvironmentVariable("TWK_WM") == QLatin1String("openbox");
    const std::vector<turn> turns =
        openbox ? std::vector<turn>{turn::program} : std::vector<turn>{turn::pointer, turn::pointer_root};
    for (const opened o : {opened::harbour_office, opened::message_box})
        for (const turn t : turns) {
            SCOPED_TRACE(testing::Message() << (o == opened::harbour_office ? "the harbour office" : "a message box")
                                            << ", keys given by the "
                                            << (t == turn::program ? "program" : "pointer")
                                            << (t == turn::pointer_root ? ", the focus on PointerRoot" : ""));
            ASSERT_TRUE(player_gives_keys_to(m));
            // The player stays a while: the game's own hand-overs of the keys, as its screens came and went, are
            // over.
            QTest::qWait(FRONT_KEYS_CHANGE_MS + 200);
            if (t == turn::program) {
                other.take_keys();
            } else {
                other.point_into();
                if (t == turn::pointer_root) {
                    QTest::qWait(200); // after the window manager's own word
                    other.keys_follow_pointer();
                }
            }
            QElapsedTimer given;
            given.start();
            while (!other.has_keys() && given.elapsed() < 2000)
                QTest::qWait(10);
            ASSERT_TRUE(other.has_keys()) << "the window manager gave the other program the keys";

            QWidget* shown = nullptr;
            qint64 taken_at = -1;
            bool answered = false;
            QElapsedTimer since;
            // Watched from within the box's own wait, as the keys move while it stands.
            QTimer watch;
            watch.setInterval(20);
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (taken_at < 0 && !other.has_keys())
                    taken_at = since.elapsed();
                if (since.elapsed() < FRONT_KEYS_CHANGE_MS + 500 || !shown)
                    return;
                watch.stop();
                if (o == opened::message_box) {
                    // The player clicks STOP on the main screen behind the box, the keys still elsewhere: the box
                    // holds the main screen from then on, and the clock stands once the box is answered, as after
                    // a STOP behind a box that holds it. STOCK EXCHANGE then opens nothing.
                    const QPoint clock = m.Image_main->mapTo(&m, QPoint(60, 550));
                    queue_hand_move(m.windowHandle(), clock);
                    queue_hand_click(m.windowHandle(), clock);
                    QTest::qWait(300);
                    EXPECT_EQ(QGuiApplication::modalWindow(), shown->windowHandle())
                        << "the click on the main screen leaves it held by the box";
                    int stock_exchange = 0;
                    g_navigation.show_twkboerse = [&] { ++stock_exchange; };
                    queue_hand_click(m.windowHandle(), m.Image_main->mapTo(&m, QPoint(170, 130)));
                    QTest::qWait(300);
                    g_navigation.show_twkboerse = {};
                    EXPECT_EQ(stock_exchange, 0) << "a click on the main screen behind the box opened the stock exchange";
                    if (!m.isVisible())
                        call_hook(g_hooks.main.set_main_visible, true);
                }
                // The player clicks the screen or box: it has the keys.
                EXPECT_TRUE(player_gives_keys_to(*shown)) << "clicked, the screen takes the keys";
                if (o == opened::message_box) {
                    EXPECT_EQ(QGuiApplication::modalWindow(), shown->windowHandle())
                        << "the box blocks the game's other windows";
                    QTest::mouseClick(message_form().teg3dp2, Qt::LeftButton);
                }
                answered = true;
            });
            QTimer::singleShot(0, [&] {
                since.start();
                watch.start();
                if (o == opened::harbour_office) {
                    ship().auf_see = 0;
                    ship().zielortidx = HAMBURG;
                    ship().liegehafen = HAMBURG;
                    ship().liegeplatz = 0;
                    g_harbours.at(HAMBURG).berth_table[0] = s;
                    open_for_ship(g_hooks.harbour.show_twkfreight);
                    shown = &freight_form();
                } else {
                    QTimer::singleShot(0, [&] { shown = &message_form(); });
                    Timer_sim().start(); // the clock runs, and the box holds it
                    show_message(&m, QStringLiteral("New ships at the broker"));
                }
            });
            ASSERT_TRUE(spin_until([&] { return answered; }, 20000));
            if (o == opened::message_box) {
                EXPECT_FALSE(Timer_sim().isActive()) << "the STOP given behind the box was lost";
                Timer_sim().stop();
                call_hook(g_hooks.main.show_clock_stopped);
            }
            EXPECT_EQ(taken_at, -1) << "the game took the keys this many ms after the screen came up";
            if (o == opened::harbour_office) {
                freight_form().hide();
                g_screen_busy = 0;
                call_hook(g_hooks.main.set_main_visible, true);
            }
            for (int16_t& berth : g_harbours.at(HAMBURG).berth_table)
                berth = BERTH_FREE;
        }

    // The player's own click on STOCK EXCHANGE: the screen it opens takes the keys.
    QWidget stocks;
    load_screen_form(&stocks, Qt::darkGreen);
    stocks.resize(800, 600);
    stocks.move(0, 0);
    g_navigation.show_twkboerse = [&] { present_form(stocks); };
    ASSERT_TRUE(player_gives_keys_to(m));
    QCursor::setPos(m.Image_main->mapToGlobal(QPoint(170, 130)));
    QTest::mouseClick(m.Image_main, Qt::LeftButton, {}, QPoint(170, 130));
    ASSERT_TRUE(stocks.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&stocks));
    EXPECT_EQ(keys_holder_now(), keys_holder::ours);
    g_navigation.show_twkboerse = {};
    stocks.hide();
}

// Under openbox beside another program's window: the player presses a button on a game screen that has the keys, and
// the screen closes a second later and the main screen and a box come up (GIVE UP in the manoeuvre simulator after a
// grounding, then the salvage costs). The window manager hands the keys of the screen that went to the other
// program, the only window left showing; the press was the player's in the game, and the box, then the main screen,
// take the keys.
TEST_F(entry_screens, a_screen_and_box_the_players_press_brings_up_take_the_keys_from_another_program) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "another program's window needs the game on an X server";
    other_program_window other(QRect(840, 640, 170, 110));
    ASSERT_TRUE(other.exists());
    set_fresh_click_ms(0);
    twkmain& m = open();
    m.resize(800, 600);
    m.move(0, 0);
    select(0);

    QWidget screen;
    load_screen_form(&screen, Qt::darkBlue);
    screen.resize(800, 600);
    screen.move(0, 0);
    auto* give_up = new QPushButton(QStringLiteral("GIVE UP"), &screen);
    give_up->setGeometry(300, 500, 200, 40);
    const auto ours = [](const QWidget& w) {
        return QGuiApplication::focusWindow() == w.windowHandle() && keys_holder_now() == keys_holder::ours;
    };
    bool box_had_keys = false;
    bool answered = false;
    bool handed_on = false;
    const auto end_run = [&] {
        screen.hide();
        // The run winds up before the main screen comes back; the window manager deals with the screen that went.
        QElapsedTimer ending;
        ending.start();
        while (!other.has_keys() && ending.elapsed() < 1000)
            QTest::qWait(10);
        handed_on = other.has_keys();
        call_hook(g_hooks.main.set_main_visible, true);
        QTimer watch;
        watch.setInterval(20);
        QElapsedTimer since;
        since.start();
        QObject::connect(&watch, &QTimer::timeout, [&] {
            twkmessage& box = message_form();
            if (!box.isVisible())
                return;
            box_had_keys = box_had_keys || ours(box);
            if (!box_had_keys && since.elapsed() < FRONT_KEYS_CHANGE_MS + 500)
                return;
            watch.stop();
            answered = true;
            QTest::mouseClick(box.teg3dp2, Qt::LeftButton);
        });
        watch.start();
        show_message(&m, QStringLiteral("Salvage costs"));
    };
    QObject::connect(give_up, &QPushButton::clicked, [&] { QTimer::singleShot(1000, end_run); });

    // The screen comes up in the main screen's place, and the player turns to it: the pointer comes to rest on it,
    // and it is given the keys.
    call_hook(g_hooks.main.set_main_visible, false);
    present_form(screen);
    QCursor::setPos(screen.mapToGlobal(QPoint(400, 300)));
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    QTest::qWait(FRONT_KEYS_CHANGE_MS + 200);
    ASSERT_TRUE(ours(screen));

    // The player's press on GIVE UP.
    const QPoint at = give_up->geometry().center();
    QCursor::setPos(screen.mapToGlobal(at));
    queue_hand_click(screen.windowHandle(), at);
    ASSERT_TRUE(spin_until([&] { return answered; }, 20000));
    if (qEnvironmentVariable("TWK_WM") == QLatin1String("openbox"))
        EXPECT_TRUE(handed_on) << "openbox handed the keys of the screen that went to the other program";
    EXPECT_TRUE(box_had_keys) << "the box the player's press brought up left the keys with the other program";
    QElapsedTimer back;
    back.start();
    while (!ours(m) && back.elapsed() < FRONT_KEYS_CHANGE_MS)
        QTest::qWait(10);
    EXPECT_TRUE(ours(m)) << "the main screen has no keys after the box";
    EXPECT_FALSE(other.has_keys());
}
