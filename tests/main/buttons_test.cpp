// The button bar and the side bar: hit rectangles at their edges, hover pictures, refusals and where each button leads.
#include "main_fixture.h"

#include "network/net_group.h"
#include "network/net_heal.h"
#include "network/net_messages.h"
#include "platform/widgets/picbuf_widget.h"
#include "savegame/savegame.h"
#include "screenkit/dialog_protocol.h"
#include "screens/kit/placement.h"
#include "screens/main/main_buttons.h"
#include "screens/navigation.h"
#include "tests/support/event_steps.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QLabel>

TEST(main_buttons, rectangle_edges_belong_to_their_button_and_the_first_match_wins) {
    struct row {
        int x, y;
        int16_t code;
    };
    const row rows[] = {
        {14, 114, 1},   {117, 151, 1},  {118, 130, 0},  {119, 130, 0},  {120, 130, 0},  {121, 130, 3},
        {224, 130, 3},  {225, 130, 0},  {228, 130, 2},  {333, 130, 2},  {334, 130, 0},  {335, 130, 4},
        {438, 151, 4},  {439, 130, 0},  {13, 130, 0},   {60, 113, 0},   {60, 152, 0},   {741, 56, 13},
        {788, 90, 13},  {788, 91, 10},  {741, 125, 10}, {741, 126, 11}, {760, 160, 11}, {760, 161, 12},
        {760, 195, 12}, {760, 196, 14}, {760, 230, 14}, {760, 231, 18}, {760, 265, 18}, {760, 266, 0},
        {760, 301, 0},  {760, 302, 31}, {760, 354, 31}, {760, 355, 0},  {760, 412, 17}, {760, 464, 17},
        {760, 465, 0},  {760, 467, 15}, {760, 519, 15}, {760, 520, 0},  {760, 522, 16}, {788, 574, 16},
        {789, 574, 0},  {740, 300, 0},  {11, 523, 100}, {116, 577, 100}, {117, 577, 0}, {11, 522, 0},
        {116, 578, 0},  {-1, -1, 0},    {0, 0, 0},
    };
    for (const row& r : rows)
        EXPECT_EQ(main_button_at(r.x, r.y), r.code) << r.x << ", " << r.y;
    EXPECT_EQ(main_button_at(100000, 130), 0);
}

// A position in twips: rounded to whole twips, then divided with the remainder dropped.
TEST(main_buttons, pointer_twips_become_logical_pixels_with_the_remainder_dropped) {
    EXPECT_EQ(logical_pixel(1755.0f, 15), 117);
    EXPECT_EQ(logical_pixel(1769.0f, 15), 117);
    EXPECT_EQ(logical_pixel(1768.5f, 15), 117); // halves go to the even twip: 1768
    EXPECT_EQ(logical_pixel(1769.5f, 15), 118); // 1770
    EXPECT_EQ(logical_pixel(14.0f, 15), 0);
    EXPECT_EQ(logical_pixel(-14.0f, 15), 0);
    EXPECT_EQ(logical_pixel(-15.0f, 15), -1);
}

TEST_F(main_screen, hovering_a_button_lays_its_picture_on_the_hover_rectangle) {
    twkmain& m = open();
    point_at(150, 130); // stock exchange: hit 103 wide, hover 105 wide
    EXPECT_EQ(m.main_hot_code, 3);
    EXPECT_TRUE(m.Image_high->isVisible());
    EXPECT_EQ(m.Image_high->geometry(), QRect(121, 114, 105, 37));
    EXPECT_EQ(m.main_hot_picture, g_app_path + QStringLiteral("\\images\\btn_world\\BTN-stockmarket-"));
    EXPECT_EQ(m.Image_high->buffer().width(), 105); // BTN-stockmarket-OVR
    point_at(119, 130);
    EXPECT_EQ(m.main_hot_code, 0);
    EXPECT_FALSE(m.Image_high->isVisible());
    // A press or release away from every button does nothing.
    click();
    EXPECT_TRUE(rec.calls.isEmpty());
}

// Every button of the table has its three pictures in the data set at the size of its hover rectangle.
TEST_F(main_screen, every_button_picture_exists_at_its_hover_size) {
    twkmain& m = open();
    for (int i = 0; i < MAIN_BUTTON_COUNT; ++i) {
        const main_button& b = main_buttons()[i];
        QStringList stems{QString::fromLatin1(b.stem)};
        if (b.code == MAIN_BUTTON_CLOCK)
            stems << QStringLiteral("\\images\\btn_world\\BTN-stop-");
        for (const QString& stem : stems) {
            for (const char* state : {"OVR.bmp", "DWN.bmp", "UP.bmp"}) {
                const QString path = g_app_path + stem + QString::fromLatin1(state);
                ASSERT_EQ(load_picture(m.Image_high, path), 0) << path.toStdString();
                EXPECT_EQ(m.Image_high->buffer().width(), b.hover.w) << path.toStdString();
                EXPECT_EQ(m.Image_high->buffer().height(), b.hover.h) << path.toStdString();
            }
        }
    }
    EXPECT_EQ(m.Image_main->buffer().width(), 800); // main1
    EXPECT_EQ(m.Picbuf_strip->buffer().width(), 265); // diagram1
}

TEST_F(main_screen, a_press_shows_the_pressed_picture_and_the_release_the_released_one) {
    twkmain& m = open();
    record(g_navigation.show_twkfame, "fame");
    select(0);
    point_at(760, 490);
    m.Image_high_MouseDown(1, 0, 0, 0);
    EXPECT_TRUE(m.Image_high->buffer().has_picture());
    m.Image_high_MouseUp(1, 0, 0, 0);
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("fame")});
    EXPECT_EQ(g_cur_company, 0);
}

// A screen shown under a still pointer gets no move before the press: the press and its release come to the
// background picture (it holds the pointer from the press on), and the button under it still works.
TEST_F(main_screen, a_click_with_no_move_before_it_works_the_button_under_the_pointer) {
    twkmain& m = open();
    record(g_navigation.show_twkbuero, "office");
    record(g_navigation.show_twkfame, "fame");
    select(0);
    const struct {
        QPoint at;
        QStringList calls;
        bool clock_running;
    } rows[] = {
        {{60, 130}, {QStringLiteral("office")}, false},
        {{760, 490}, {QStringLiteral("fame")}, false},
        {{60, 550}, {QStringLiteral("master RN")}, true}, // the clock's button
        {{119, 130}, {}, false},                         // between two buttons: nothing
    };
    for (const auto& r : rows) {
        rec.calls.clear();
        Timer_sim().stop();
        m.Image_high->hide();
        m.main_hot_code = 0;
        send_mouse(m.Image_main, QEvent::MouseButtonPress, r.at);
        send_mouse(m.Image_main, QEvent::MouseButtonRelease, r.at);
        EXPECT_EQ(rec.calls, r.calls) << r.at.x() << ", " << r.at.y();
        EXPECT_EQ(Timer_sim().isActive(), r.clock_running) << r.at.x() << ", " << r.at.y();
    }
    Timer_sim().stop();
}

// The pointer coming in over a button (a screen shown under it) lights the button at once.
TEST_F(main_screen, the_pointer_entering_over_a_button_lights_it) {
    twkmain& m = open();
    m.Image_high->hide();
    m.main_hot_code = 0;
    QEnterEvent e(QPointF(150, 130), QPointF(150, 130), m.Image_main->mapToGlobal(QPointF(150, 130)));
    QCoreApplication::sendEvent(m.Image_main, &e);
    EXPECT_EQ(m.main_hot_code, 3);
    EXPECT_TRUE(m.Image_high->isVisible());
}

// While the clock runs the buttons only say so: the clock pauses for the box and runs again afterwards.
TEST_F(main_screen, a_button_while_the_clock_runs_only_shows_the_stop_notice) {
    twkmain& m = open();
    record(g_navigation.show_twkbuero, "office");
    record(g_navigation.show_twkfame, "fame");
    select(0);
    press(60, 550);
    rec.calls.clear();
    for (QPoint p : {QPoint(60, 130), QPoint(760, 490)}) {
        press(p.x(), p.y());
        EXPECT_TRUE(Timer_sim().isActive());
    }
    const QString notice = QStringLiteral("box Tidewick: ") + text("main_simstop");
    EXPECT_EQ(rec.calls, (QStringList{notice, notice}));
    EXPECT_TRUE(m.isVisible());
}

// No selection, another computer's company, a bankrupt company on the button bar: refused with a message, and
// g_cur_company keeps what it held.
TEST_F(main_screen, refusals_show_their_message_and_leave_the_current_company) {
    twkmain& m = open();
    record(g_navigation.show_twkbuero, "office");
    record(g_navigation.show_twkworld, "world");
    g_cur_company = 1;
    m.List1->clearSelection();
    m.List1->setCurrentRow(-1);
    press(60, 130);
    EXPECT_EQ(rec.calls.value(0), QStringLiteral("message twkmain: ") + text("main_pl1"));
    EXPECT_EQ(g_skip_activate, 1);

    auto* remote = new QListWidgetItem(QStringLiteral("* Carla"), m.List1);
    remote->setData(Qt::UserRole, -3);
    rec.calls.clear();
    g_skip_activate = 0;
    m.List1->setCurrentItem(remote);
    press(60, 130);
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("message twkmain: ") + text("main1")});
    EXPECT_EQ(g_skip_activate, 1);
    EXPECT_EQ(g_cur_company, 1); // never the entry's -3

    g_companies[0].pleite = 1;
    select(0);
    for (QPoint p : {QPoint(60, 130), QPoint(380, 130)}) {
        rec.calls.clear();
        press(p.x(), p.y());
        EXPECT_EQ(rec.calls, QStringList{QStringLiteral("message twkmain: ") + text("main_bk")});
    }
    EXPECT_EQ(g_cur_company, 1);
    EXPECT_TRUE(m.isVisible());
}

// A bankrupt company keeps the side bar: saving opens the save screen, with "untitled" when the game has no
// name yet.
TEST_F(main_screen, the_side_bar_stays_usable_for_a_bankrupt_company) {
    twkmain& m = open();
    saveload_request asked;
    g_navigation.show_twksaveload = [&](const saveload_request& r) {
        asked = r;
        rec.calls << QStringLiteral("saveload");
    };
    g_companies[0].pleite = 1;
    select(0);
    press(760, 170);
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("saveload")});
    EXPECT_EQ(g_saveload_is_load, 0);
    EXPECT_TRUE(asked.name_box_shown);
    EXPECT_EQ(asked.name, QStringLiteral("untitled"));
    EXPECT_EQ(asked.title, text("save1"));
    EXPECT_EQ(asked.action, text("save2"));
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(g_cur_company, 0);

    m.show();
    g_save_name = QStringLiteral("voyage");
    press(760, 170);
    EXPECT_EQ(asked.name, QStringLiteral("voyage"));
    m.show();
    press(760, 140);
    EXPECT_EQ(g_saveload_is_load, 1);
    EXPECT_FALSE(asked.name_box_shown);
    EXPECT_EQ(asked.title, text("load1"));
    EXPECT_EQ(asked.action, text("load2"));
}

// A computer company cannot open the office, the broker, the stock exchange or the high scores, but the world
// view opens for it.
TEST_F(main_screen, a_computer_company_is_refused_its_own_screens_but_not_the_world_view) {
    twkmain& m = open();
    for (auto* hook : {&g_navigation.show_twkbuero, &g_navigation.show_twkshipbroker, &g_navigation.show_twkboerse,
                       &g_navigation.show_twk_highscore})
        record(*hook, "opened");
    record(g_navigation.show_twkworld, "world");
    select(1);
    const QString refused = QStringLiteral("message twkmain: ") + text("main_ai1a");
    for (QPoint p : {QPoint(60, 130), QPoint(280, 130), QPoint(170, 130), QPoint(760, 430)}) {
        rec.calls.clear();
        g_skip_activate = 0;
        press(p.x(), p.y());
        EXPECT_EQ(rec.calls, QStringList{refused}) << p.x();
        EXPECT_EQ(g_skip_activate, 1);
        EXPECT_TRUE(m.isVisible());
    }
    rec.calls.clear();
    press(380, 130);
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("world")});
    EXPECT_EQ(g_world_from_main, 1);
    EXPECT_EQ(g_world_performance, 0);
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(g_cur_company, 1);
}

TEST_F(main_screen, the_button_bar_opens_its_screens_for_a_human_company_with_the_clock_off) {
    twkmain& m = open();
    struct row {
        QPoint at;
        std::function<void()>* hook;
        const char* name;
    };
    const row rows[] = {{{60, 130}, &g_navigation.show_twkbuero, "office"},
                        {{280, 130}, &g_navigation.show_twkshipbroker, "broker"},
                        {{170, 130}, &g_navigation.show_twkboerse, "stocks"},
                        {{760, 490}, &g_navigation.show_twkfame, "fame"}};
    g_world_from_main = 7;
    for (const row& r : rows) {
        rec.calls.clear();
        *r.hook = [this, name = r.name] {
            rec.calls << QString::fromLatin1(name) + (Timer_sim().isActive() ? QStringLiteral(" running") : QString());
        };
        m.show();
        select(0);
        press(r.at.x(), r.at.y());
        EXPECT_EQ(rec.calls, QStringList{QString::fromLatin1(r.name)});
        EXPECT_FALSE(m.isVisible()) << r.name;
    }
    EXPECT_EQ(g_world_from_main, 0); // the office was opened from here
}

// Screens not built yet: the button does nothing and the main screen stays.
TEST_F(main_screen, a_screen_that_does_not_exist_yet_leaves_everything_as_it_was) {
    twkmain& m = open();
    select(0);
    for (QPoint p : {QPoint(60, 130), QPoint(280, 130), QPoint(170, 130), QPoint(380, 130), QPoint(760, 100), QPoint(760, 140),
                     QPoint(760, 170), QPoint(760, 490), QPoint(760, 430), QPoint(760, 250)}) {
        press(p.x(), p.y());
        EXPECT_TRUE(m.isVisible()) << p.x() << ", " << p.y();
    }
    EXPECT_TRUE(rec.calls.isEmpty()) << rec.calls.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(g_world_from_main, 0);
}

TEST_F(main_screen, a_new_game_answered_no_changes_nothing) {
    twkmain& m = open();
    record(savegame_tests().reset_gamedata, "reset");
    record(g_navigation.show_twkIntro1, "wizard");
    rec.answer = 0;
    select(0);
    press(760, 100);
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("ask ") + text("new_msg")});
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.List1->count(), 2);
}

TEST_F(main_screen, a_new_game_shows_the_wizard_and_resets_in_order) {
    twkmain& m = open();
    record(g_navigation.show_twkIntro1, "wizard");
    record(savegame_tests().reset_gamedata, "reset");
    record(g_navigation.clear_intro_state, "clear_state");
    record(net_messages_tests().clear_remote_players, "clear_remote");
    record(g_navigation.teg3dp5_click, "leave");
    g_net_role = NET_MASTER;
    select(0);
    press(760, 100);
    EXPECT_EQ(rec.calls, (QStringList{QStringLiteral("ask ") + text("new_msg"), QStringLiteral("wizard"),
                                      QStringLiteral("reset"), QStringLiteral("clear_state"),
                                      QStringLiteral("clear_remote"), QStringLiteral("leave"), QStringLiteral("send NW"),
                                      QStringLiteral("send US")}));
    EXPECT_FALSE(m.isVisible());
}

TEST_F(main_screen, joining_twice_only_says_so_and_asks_for_the_companies) {
    twkmain& m = open();
    record(g_navigation.teg3dp5_click, "join");
    select(0);
    g_navigation.join_caption = [] { return QStringLiteral("leave network"); };
    press(760, 210);
    EXPECT_EQ(rec.calls, (QStringList{QStringLiteral("message twkmain: ") + text("main_jn1a"), QStringLiteral("send US")}));
    rec.calls.clear();
    // The wizard's button turns to leaving once the group is open.
    QString caption = text("intro_jn11");
    g_navigation.join_caption = [&caption] { return caption; };
    g_navigation.teg3dp5_click = [&] {
        rec.calls << QStringLiteral("join");
        caption = QStringLiteral("leave network");
    };
    press(760, 210);
    // The game is on: its date goes to the group before the box, so the others wait for it from the join on.
    EXPECT_EQ(rec.calls, (QStringList{QStringLiteral("join"), QStringLiteral("send ") + day_gate_line(),
                                      QStringLiteral("message twkmain: ") + text("main_jn2a"), QStringLiteral("send US")}));
    EXPECT_TRUE(m.isVisible());
}

// A break of the network left this computer alone in its group, the others dropped for silence: JOIN joins the
// group again (it leaves, joins and asks for the table, then says its date) instead of saying it has joined.
TEST_F(main_screen, join_on_a_computer_out_of_its_group_joins_again) {
    twkmain& m = open();
    g_net_user_notes = {};
    g_net_heal = {};
    g_net_role = NET_MASTER;
    g_net_own_address = QStringLiteral("10.88.0.1");
    update_net_user(g_net_own_address, int16_t(52122), NET_MASTER, QStringLiteral("me"));
    update_net_user(QStringLiteral("10.88.0.2"), int16_t(52122), NET_SLAVE, QStringLiteral("beta"));
    remove_net_user(QStringLiteral("10.88.0.2")); // silent, dropped
    g_navigation.join_caption = [] { return QStringLiteral("leave network"); };
    select(0);
    press(760, 210);
    // Every computer's companies asked for once, with the join.
    EXPECT_EQ(rec.calls, (QStringList{QStringLiteral("send LV me"), QStringLiteral("send JN me;2.1.2"),
                                      QStringLiteral("send UU "), QStringLiteral("send US"),
                                      QStringLiteral("send ") + day_gate_line(),
                                      QStringLiteral("message twkmain: ") + text("main_jn2a")}));
    EXPECT_TRUE(m.isVisible());
    // Back in a group of its own until the others answer: JOIN only says so again.
    g_net_own_address = QStringLiteral("10.88.0.1");
    update_net_user(g_net_own_address, int16_t(52122), NET_MASTER, QStringLiteral("me"));
    update_net_user(QStringLiteral("10.88.0.2"), int16_t(52122), NET_SLAVE, QStringLiteral("beta"));
    rec.calls.clear();
    press(760, 210);
    EXPECT_EQ(rec.calls, (QStringList{QStringLiteral("message twkmain: ") + text("main_jn1a"), QStringLiteral("send US")}));
    g_net_learning = {};
    g_net_user_notes = {};
}

// Without a network the group cannot be opened: the wizard's refusal is all the player hears, never that
// the game was joined.
TEST_F(main_screen, a_join_the_network_refuses_is_not_reported_as_joined) {
    twkmain& m = open();
    select(0);
    g_navigation.join_caption = [this] { return text("intro_jn11"); };
    g_navigation.teg3dp5_click = [this] { rec.calls << QStringLiteral("message twkIntro1: ") + text("intro_jn_open"); };
    press(760, 210);
    EXPECT_EQ(rec.calls, (QStringList{QStringLiteral("message twkIntro1: ") + text("intro_jn_open"),
                                      QStringLiteral("send US")}));
    EXPECT_TRUE(m.isVisible());
}

TEST_F(main_screen, the_chat_without_a_network_says_so_and_quit_goes_through_the_quit_routine) {
    open();
    select(0);
    press(760, 320);
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("box ") + g_game_title + QStringLiteral(": Network not connected - Try join")});
    rec.calls.clear();
    rec.answer = 0;
    press(760, 70);
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("ask ") + text("quit_msg")});
    rec.calls.clear();
    rec.answer = 1;
    press(760, 70);
    EXPECT_EQ(rec.calls.last(), QStringLiteral("end"));
}

TEST_F(main_screen, closing_the_window_asks_and_stays_open_on_no) {
    twkmain& m = open();
    rec.answer = 0;
    m.close();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(rec.calls, QStringList{QStringLiteral("ask ") + text("quit_msg")});
}

// A button's box or screen takes the pointer away: once it is done the button is no longer lit, whichever way
// it went (a refusal, the clock's notice, a screen opened).
TEST_F(main_screen, a_button_is_not_left_lit_after_its_box_or_screen) {
    twkmain& m = open();
    record(g_navigation.show_twkfame, "fame");
    const std::function<void()> ways[] = {
        [&] { m.List1->setCurrentRow(-1); }, // refused: no company chosen
        [&] {
            select(0);
            Timer_sim().start(); // the clock's notice
        },
        [&] { select(0); }, // the hall of fame opens
    };
    for (const auto& way : ways) {
        way();
        press(760, 490);
        EXPECT_FALSE(m.Image_high->isVisible());
        EXPECT_EQ(m.main_hot_code, 0);
        Timer_sim().stop();
        m.show(); // back from the hall of fame
        point_at(760, 490); // the pointer comes back: lit again
        EXPECT_TRUE(m.Image_high->isVisible());
        point_at(600, 300);
    }
    EXPECT_EQ(rec.calls.size(), 3);
}

// A box pauses the clock; for the player it runs on, so the clock button goes on showing STOP while the box is
// open, and the clock runs again afterwards.
TEST_F(main_screen, the_clock_button_shows_stop_while_a_box_pauses_the_running_clock) {
    twkmain& m = open();
    press(60, 550);
    ASSERT_TRUE(Timer_sim().isActive());
    ASSERT_TRUE(m.Image_stop->isVisible());
    {
        hour_clock_pause paused;
        EXPECT_FALSE(Timer_sim().isActive());
        EXPECT_TRUE(m.Image_stop->isVisible()); // never START while the clock will run on
        paused.resume();
    }
    EXPECT_TRUE(Timer_sim().isActive());
    EXPECT_TRUE(m.Image_stop->isVisible());
    EXPECT_EQ(m.main_hot_picture, g_app_path + QStringLiteral("\\images\\btn_world\\BTN-stop-"));

    bool stopped_during_notice = false;
    g_hooks.kit.show_warning = [&](const QString&, const QString&) {
        stopped_during_notice = !Timer_sim().isActive() && m.Image_stop->isVisible();
    };
    select(0);
    press(760, 490);
    EXPECT_TRUE(stopped_during_notice);
    EXPECT_TRUE(m.Image_stop->isVisible());
    Timer_sim().stop();
}
