// Sea incidents with scripted draws: the delay, the texts and media of every kind, popup or log, and the
// manoeuvre by mode with the outcome tables of both simulators.
#include "core/language.h"
#include "events/manoeuvre.h"
#include "events/sea_events.h"
#include "sea_world.h"
#include "simulators/sim3d_launcher.h"
#include "tests/support/sim3d_standin.h"
#include "core/paths.h"
#include "game/day_sequence.h"
#include "game/hour_tick.h"
#include "screens/kit/form_size.h"
#include "screens/manoeuvre/twksim2d.h"
#include "simulation/clock.h"
#include "tests/support/event_steps.h"
#include "tests/support/sim2d_steps.h"

#include <QFile>

namespace {

class incidents : public sea_world {
protected:
    void SetUp() override {
        sea_world::SetUp();
        g_shiptypes.at(FREIGHTER).laenge = 150;
        port(SANTOS).nebel = 0.5;
        g_app_path = sim3d.folder() + QStringLiteral("game/"); // no simulator beside the game
    }
    // Both simulators installed: the 2D window's runs are recorded and end with the result set here; the
    // external program is a stand-in that records its command line and answers as answer_3d tells it.
    void install_simulators() {
        g_hooks.manoeuvre.do_setsim2d = [this](int32_t ship, int16_t scenario, int16_t situation, int16_t berth, double length,
                                     int16_t handling, double fog) {
            runs << QStringLiteral("2d ship %1 scenario %2 situation %3 berth %4 length %5 handling %6 fog %7 busy %8")
                        .arg(ship).arg(scenario).arg(situation).arg(berth).arg(length).arg(handling).arg(fog)
                        .arg(g_sim2d_busy);
            g_sim2d_result = result2d;
            g_sim2d_damage = damage;
            g_sim2d_busy = 0;
        };
        g_sim3d_path = sim3d.folder();
        answer_3d(-1, 0);
    }
    // The external program's next result; -1 leaves no result file.
    void answer_3d(int16_t result, double impact) {
        sim3d.write(SIM3D_PROGRAM, 274432, result == -1 ? QString() : QStringLiteral("%1,%2,0").arg(result).arg(impact));
    }
    // The runs since the last call: the 2D window's, then the external program's command line (version 1).
    QStringList take_runs() {
        QStringList taken = runs;
        runs.clear();
        const QStringList a = sim3d.arguments();
        if (a.size() == 8)
            taken << QStringLiteral("3d scenario %1 situation %2 berth %3 length %4 handling %5 fog %6")
                         .arg(a[0], a[1], a[2], a[3], a[6], a[7]);
        QFile::remove(sim3d.folder() + QStringLiteral("argv.txt"));
        return taken;
    }
    int32_t ship_of(int32_t owner) { return sailing_ship(owner, -30, 0); }

    QStringList runs;
    int16_t result2d = SIM2D_SUCCESS;
    double damage = 0;
    sim3d_standin_folder sim3d;
};

const QString COMPUTER_HEAD = QStringLiteral("?=company Red Star\r\n?=money2 5,000,000.00\r\n\r\n");

} // namespace

// d = round(2 Rnd + 1), halves to even: a quarter 1 day, a half 2 days, a quarter 3 days.
TEST_F(incidents, the_delay_is_one_to_three_days) {
    const std::pair<float, int32_t> cases[] = {{0.2f, 1}, {0.25f, 2}, {0.5f, 2}, {0.75f, 2}, {0.8f, 3}, {0.99f, 3}};
    for (const auto& [draw, days] : cases) {
        log.clear();
        const int32_t s = ship_of(COMPUTER);
        script_random({draw});
        do_seaevent(s, EVENT_ICE);
        EXPECT_EQ(ship(s).seezeit, days) << draw;
        ASSERT_EQ(log.size(), 1u);
        EXPECT_TRUE(log[0].text.endsWith(QStringLiteral("\r\n?=main_we1a %1 ?=main_we1b").arg(days))) << draw;
    }
}

// Ice for the computer in mode 0 is logged with the delay sentence and holds the ship; in mode 1 it is
// logged without, and the ship sails on. The computer never steers and never sees a box.
TEST_F(incidents, ice_for_the_computer_by_manoeuvre_mode) {
    install_simulators();
    for (int32_t mode : {0, 1, 5}) {
        log.clear();
        useshipsim = mode;
        const int32_t s = ship_of(COMPUTER);
        ship(s).neukauft = 1;
        script_random({0.5f});
        do_seaevent(s, EVENT_ICE);
        const QString body = COMPUTER_HEAD + QStringLiteral("?=main_event1a Anna\r\n\r\n?=main_event1e");
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].text, mode == 0 ? body + QStringLiteral("\r\n?=main_we1a 2 ?=main_we1b") : body);
        EXPECT_EQ(log[0].company, COMPUTER);
        EXPECT_FALSE(log[0].popup);
        EXPECT_EQ(ship(s).seezeit, mode == 0 ? 2 : 0);
        EXPECT_EQ(ship(s).neukauft, 0);
        EXPECT_EQ(g_event_text, log[0].text);
    }
    EXPECT_TRUE(take_runs().isEmpty());
    EXPECT_TRUE(seaevents.empty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(incidents, every_kind_has_its_text_picture_and_film) {
    useshipsim = 1; // no delay sentence for the computer
    const struct {
        int32_t kind;
        int32_t shield;
        const char* picture;
        const char* video;
        QString body;
    } cases[] = {
        {EVENT_PIRATES, 0, "event", "pirat1", "?=main_event2a Anna ?=news_robbed1.\r\n\r\n?=main_event3a"},
        {EVENT_PIRATES, 2, "event", "pirat1", "?=main_event2a Anna ?=news_robbed1.\r\n\r\n?=main_event3a\r\n?=fr_esco4"},
        {EVENT_WAR, 0, "event", "krieg1",
         "?=main_event2a Anna ?=main_event2c\r\n\r\n?=main_event2d \r\n?=main_event2e\r\n?=main_event2f 72.50 %"},
        {EVENT_RATS, 0, "rats", "", "?=main_event2a Anna ?=main_event_e2a2\r\n\r\n?=main_event2b"},
        {EVENT_EPIDEMIC, 0, "epid1", "", "?=main_event1a Anna\r\n\r\n?=main_event1f"},
        {EVENT_ICE, 0, "ice1", "", "?=main_event1a Anna\r\n\r\n?=main_event1e"},
        {EVENT_REEF, 0, "reef1", "", "?=main_event1a Anna\r\n\r\n?=main_event1d"},
        {EVENT_SHOAL, 0, "shoal1", "", "?=main_event1a Anna\r\n\r\n?=main_event1c"},
        {EVENT_RESCUE, 0, "event", "emergency",
         "?=main_event1a Anna\r\n\r\n\r\nThere seems to be an emergency. Try to rescue the boat."},
        {EVENT_BERMUDA, 0, "event", "bermuda1", "?=main_event1a Anna\r\n\r\n?=main_event1b"},
        {EVENT_OIL_SPILL, 0, "event", "oilshp1", "?=main_event1a Anna\r\n\r\n?=main_event_oil1"},
        {EVENT_FIRE, 0, "event", "fireshp2", "?=main_event1a Anna\r\n\r\n?=main_event_fire1"},
        {EVENT_FIRE_AT_SEA, 0, "event", "fireshp2", "?=main_event1a Anna\r\n\r\n?=main_event_fire2"},
    };
    for (const auto& c : cases) {
        log.clear();
        const int32_t s = sailing_ship(COMPUTER, -30, 0, FREIGHTER, 0.725);
        ship(s).antipirateshield = c.shield;
        do_seaevent(s, c.kind);
        ASSERT_EQ(log.size(), 1u) << c.kind;
        EXPECT_EQ(log[0].text, COMPUTER_HEAD + c.body) << c.kind;
        EXPECT_EQ(g_event_picture, QLatin1String(c.picture)) << c.kind;
        EXPECT_EQ(g_event_video, QLatin1String(c.video)) << c.kind;
    }
}

// Rats strike a ship in the roads or laid up at sea and hold it five more days where it lies: the text once
// said it was held "in port" before the ship had entered one.
TEST_F(incidents, the_rats_hold_the_ship_where_it_lies) {
    struct english_texts {
        english_texts() {
            const QString english = QStringLiteral(TWK_SOURCE_DIR "/data/language/lcode0.txt");
            load_language_texts(english, english);
        }
        ~english_texts() { reset_text_table(); }
    } texts;
    const int32_t s = sailing_ship(COMPUTER, -30, 0, FREIGHTER, 0.6);
    do_seaevent(s, EVENT_RATS);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].text.endsWith(QStringLiteral("The ship Anna has rats on board!\r\n\r\n"
                                                    "The ship is held five more days until the rats are gone.")))
        << log[0].text.toStdString();
}

TEST_F(incidents, an_unknown_kind_only_blinks_and_clears_the_event_texts) {
    for (int32_t kind : {0, 1, 14}) {
        calls.clear();
        log.clear();
        g_event_picture = QStringLiteral("ice1");
        g_event_video = QStringLiteral("pirat1");
        g_event_text = QStringLiteral("old");
        const int32_t s = ship_of(HUMAN);
        ship(s).neukauft = 1;
        script_random({0.5f, 0.5f});
        do_seaevent(s, kind);
        EXPECT_EQ(scripted_random_left(), 1u) << "the delay is drawn whatever the kind";
        EXPECT_EQ(call_list(), QStringList{QStringLiteral("blink %1").arg(s)});
        EXPECT_EQ(g_event_picture, QStringLiteral("event"));
        EXPECT_TRUE(g_event_video.isEmpty());
        EXPECT_TRUE(g_event_text.isEmpty());
        EXPECT_EQ(ship(s).neukauft, 1);
        EXPECT_EQ(ship(s).seezeit, 0);
        EXPECT_TRUE(log.empty());
        EXPECT_TRUE(seaevents.empty());
    }
}

TEST_F(incidents, a_person_sees_the_popup_and_the_main_screen_waits_behind_it) {
    const int32_t s = ship_of(HUMAN);
    g_hooks.events.show_twkevent = [this] {
        calls.push_back(QStringLiteral("twkevent ship %1 busy %2 text %3").arg(g_cur_ship).arg(g_screen_busy).arg(
            g_event_text.section(QStringLiteral("\r\n"), 3, 3)));
        g_screen_busy = 0;
    };
    do_seaevent(s, EVENT_EPIDEMIC);
    EXPECT_EQ(call_list(), QStringList({QStringLiteral("blink %1").arg(s),
                                        QStringLiteral("twkevent ship %1 busy 1 text ?=main_event1a Anna").arg(s),
                                        "main hidden", "main shown"}));
    EXPECT_TRUE(log.empty());
}

// Which way the person steers out, by mode: the 2D simulator in modes 1 and 2 and for shoals and rescues in
// the 3D modes; the external simulator for ice and reefs in modes 3 to 6; the dice in mode 0.
TEST_F(incidents, the_manoeuvre_follows_the_mode_and_the_kind) {
    install_simulators();
    const struct {
        int32_t mode, kind;
        QString run; // empty: the dice
    } cases[] = {
        {1, EVENT_ICE, "2d ship %1 scenario 2 situation 2 berth 0 length 150 handling 0 fog 0.25 busy 1"},
        {2, EVENT_REEF, "2d ship %1 scenario 2 situation 1 berth 0 length 150 handling 1 fog 0.25 busy 1"},
        {5, EVENT_SHOAL, "2d ship %1 scenario 2 situation 3 berth 0 length 150 handling 1 fog 0.25 busy 1"},
        {3, EVENT_RESCUE, "2d ship %1 scenario 2 situation 4 berth 0 length 150 handling 1 fog 0.25 busy 1"},
        {5, EVENT_ICE, "3d scenario 2 situation 2 berth 0 length 150 handling 0 fog 0"},
        {4, EVENT_ICE, "3d scenario 2 situation 2 berth 0 length 150 handling 1 fog 0"},
        {6, EVENT_REEF, "3d scenario 2 situation 1 berth 0 length 150 handling 1 fog 0"}, // the program always gets fog 0
        {0, EVENT_SHOAL, ""},
        {1, EVENT_PIRATES, ""},
    };
    for (const auto& c : cases) {
        useshipsim = c.mode;
        const int32_t s = ship_of(HUMAN);
        script_random({0.5f, 0.25f});
        do_seaevent(s, c.kind);
        EXPECT_EQ(take_runs(), c.run.isEmpty() ? QStringList{} : QStringList{c.run.contains("%1") ? c.run.arg(s) : c.run}) << c.mode << " " << c.kind;
        const bool dice = c.run.isEmpty() && c.kind != EVENT_PIRATES;
        EXPECT_EQ(ship(s).seezeit, dice ? 2 : 0) << c.mode << " " << c.kind;
        EXPECT_EQ(g_event_text.contains(QStringLiteral("?=main_we1b")), dice);
    }
}

// Until the 2D simulator's window is installed, a person gets the dice of mode 0 for its incidents; the external
// simulator's program, when missing, is reported and nothing happens.
TEST_F(incidents, a_missing_simulator_leaves_the_person_the_dice) {
    const std::pair<int32_t, int32_t> cases[] = {{1, EVENT_ICE}, {5, EVENT_RESCUE}};
    for (const auto& [mode, kind] : cases) {
        useshipsim = mode;
        const int32_t s = ship_of(HUMAN);
        script_random({0.5f});
        do_seaevent(s, kind);
        EXPECT_EQ(ship(s).seezeit, 2) << mode << " " << kind;
        EXPECT_EQ(g_companies[HUMAN].statusreeder, 5);
    }
    EXPECT_TRUE(boxes.empty());
    useshipsim = 5;
    const int32_t ice = ship_of(HUMAN);
    script_random({0.5f});
    do_seaevent(ice, EVENT_ICE);
    EXPECT_EQ(ship(ice).seezeit, 0);
    EXPECT_EQ(ship(ice).schiffszustand, 1);
    EXPECT_EQ(g_companies[HUMAN].statusreeder, 5);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], std::make_pair(QStringLiteral("twkmain"), QStringLiteral("?=sim3d2msg1")));
    EXPECT_EQ(boxes[1].second, QStringLiteral("?=main_msg1 ") + sim3d.folder() + QStringLiteral("twksim3d/twksim3d.exe"));
    // The 2D simulator alone serves shoals in mode 5.
    g_hooks.manoeuvre.do_setsim2d = [](int32_t, int16_t, int16_t, int16_t, double, int16_t, double) { g_sim2d_busy = 0; };
    const int32_t shoal = ship_of(HUMAN);
    do_seaevent(shoal, EVENT_SHOAL);
    EXPECT_EQ(ship(shoal).seezeit, 0);
}

TEST_F(incidents, the_2d_outcome_books_status_money_or_condition) {
    install_simulators();
    useshipsim = 1;
    const struct {
        int16_t result;
        double damage;
        int32_t kind;
        int32_t status;
        double paid, condition;
        const char* owner;
        QString message;
    } cases[] = {
        {SIM2D_SUCCESS, 0, EVENT_REEF, 6, 0, 1, nullptr, ""},
        {SIM2D_GIVEN_UP, 0, EVENT_ICE, 5, 200000, 1, "twkmain", "?=en_msg7\r\n?=en_msg6 200,000.00 USD\r\n"},
        {SIM2D_GIVEN_UP, 0, EVENT_RESCUE, 0, 0, 1, "twkbuero", "?=bu_train_res_raft2"},
        {SIM2D_COLLISION, 0.01, EVENT_SHOAL, 5, 500000, 1, "twkmain", "?=en_msg2\r\n?=en_msg3 500,000.00 USD\r\n"},
        {SIM2D_COLLISION, 0.0101, EVENT_SHOAL, 5, 0, 1 - 0.00202, "twkmain", "?=en_msg1\r\n?=k2_shcond 99.8 %"},
        {SIM2D_COLLISION, 12, EVENT_SHOAL, 5, 0, 0, "twkmain", "?=en_msg1\r\n?=k2_shcond 0.0 %"}, // never below 0
        {SIM2D_OBSTACLE, 0, EVENT_RESCUE, 3, 0, 1, "twkbuero", "?=bu_train_res4"},
        {SIM2D_LIGHT_TOUCH, 0, EVENT_RESCUE, 7, 0, 1, "twkbuero", "?=bu_train_res5"},
    };
    for (const auto& c : cases) {
        boxes.clear();
        g_companies[HUMAN].statusreeder = 5;
        g_companies[HUMAN].barvermoegen = 100000;
        result2d = c.result;
        damage = c.damage;
        const int32_t s = ship_of(HUMAN);
        script_random({0.5f, 0.5f, 0.0f}); // delay, fog, the collision's share
        do_seaevent(s, c.kind);
        EXPECT_EQ(g_companies[HUMAN].statusreeder, c.status) << c.result << " " << c.damage;
        EXPECT_EQ(g_companies[HUMAN].barvermoegen, 100000 - c.paid) << c.result;
        EXPECT_EQ(ship(s).ausshipschlepper, c.paid);
        EXPECT_EQ(ship(s).ausshiptotal, c.paid);
        EXPECT_NEAR(ship(s).schiffszustand, c.condition, 1e-9) << c.result << " " << c.damage;
        if (c.owner) {
            ASSERT_EQ(boxes.size(), 1u) << c.result;
            EXPECT_EQ(boxes[0], std::make_pair(QString::fromLatin1(c.owner), c.message));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(incidents, the_3d_outcome_books_money_or_condition_and_no_result_nothing) {
    install_simulators();
    useshipsim = 3;
    const struct {
        int16_t result;
        double damage;
        int32_t status;
        double paid, condition;
        QString message;
    } cases[] = {
        {1, 0, 6, 0, 1, ""},
        {2, 0.01, 5, 300000, 1, "?=en_msg2\r\n?=en_msg3 300,000.00 USD\r\n"},
        {2, 0.5, 5, 0, 1 - 0.1, "?=en_msg1\r\n?=k2_shcond 90.0 %"},
        {4, 0, 5, 500000, 1, "?=en_msg4\r\n?=en_msg6 500,000.00 USD\r\n"},
        {5, 0, 5, 200000, 1, "?=en_msg7\r\n?=en_msg6 200,000.00 USD\r\n"},
        {0, 0.5, 5, 0, 1, ""}, {3, 0.5, 5, 0, 1, ""}, {-1, 0.5, 5, 0, 1, ""},
    };
    for (const auto& c : cases) {
        boxes.clear();
        g_companies[HUMAN].statusreeder = 5;
        g_companies[HUMAN].barvermoegen = 100000;
        answer_3d(c.result, c.damage);
        const int32_t s = ship_of(HUMAN);
        script_random({0.5f, 0.0f}); // delay, the collision's share
        do_seaevent(s, EVENT_ICE);
        EXPECT_EQ(g_companies[HUMAN].statusreeder, c.status) << c.result;
        EXPECT_EQ(g_companies[HUMAN].barvermoegen, 100000 - c.paid) << c.result;
        EXPECT_NEAR(ship(s).schiffszustand, c.condition, 1e-9) << c.result;
        EXPECT_EQ(boxes.empty(), c.message.isEmpty()) << c.result;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(boxes[0], std::make_pair(QStringLiteral("twkmain"), c.message));
        }
    }
}

// A reef met on the day step with the clock at its fastest, steered out in the 2D simulator while another ship
// sails its route: from the simulator's opening to its end no hour passes, the date stands and no ship moves.
// GIVE UP, pressed by the hand, ends the run; the clock goes on afterwards.
TEST_F(incidents, while_a_reef_is_steered_out_in_the_2d_simulator_the_game_time_stands_still) {
    set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
    g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    g_twips_per_pixel_x = g_twips_per_pixel_y = 15;
    g_form_width = 800 * 15;
    g_form_height = 600 * 15;
    g_shiptypes.at(FREIGHTER).breite = 22;
    g_shiptypes.at(FREIGHTER).tiefgang = 8;
    useshipsim = 1;
    install_manoeuvre_hooks();
    g_hooks.events.show_twkevent = [] { g_screen_busy = 0; }; // the popup's OK
    const int32_t s = ship_of(HUMAN);
    const int32_t other = sailing_ship(COMPUTER, 10, -53.5);
    for (const RoutePointRecord& p : {RoutePointRecord{10, -53.5, 0}, RoutePointRecord{-46.3, 24, 6000}})
        add_route_point(ship(other), p);
    ship(other).routenlenall = 6000;
    ship(other).currentroutenpos = 0;
    ship(other).bunker = 3000;

    game_moment opened, ended;
    bool met = false;
    set_day_sequence_witness([&](const char* step) {
        if (!met && QLatin1String(step) == QLatin1String("day_step")) {
            met = true;
            do_seaevent(s, EVENT_REEF);
        }
    });
    give_up_once_running(1500, opened, ended);
    install_game_loop();
    Timer_sim().setInterval(8);
    Timer_sim().start();
    const bool done = spin_until([&] { return ended.taken() && startedate.date() > ended.date.addDays(1); }, 120000);
    Timer_sim().stop();
    set_day_sequence_witness({});
    g_hooks.manoeuvre = {};
    delete kept_form_slot<twksim2d>().data();
    ASSERT_TRUE(done) << "met " << met;

    EXPECT_EQ(g_sim2d_result, SIM2D_GIVEN_UP);
    ASSERT_TRUE(opened.taken());
    EXPECT_TRUE(ended == opened) << "opened " << opened.text() << ", ended " << ended.text();
    EXPECT_NE(ship(other).posx, ended.at.at(std::size_t(other)).first) << "the other ship sails on afterwards";
}
