// Steering by hand on entry and exit: the dice with scripted draws, the 2D window's outcomes, the external
// simulator's scenes and outcomes through stand-in programs, the tug fees on strike, the berth released on exit.
#include "harbour/manual_steering.h"
#include "events/manoeuvre.h"
#include "simulators/sim3d_launcher.h"
#include "tests/simulation/ship_events_fixture.h"
#include "tests/support/sim3d_standin.h"

#include <QFile>

namespace {

constexpr int32_t PORT7 = 7;
constexpr int32_t PORT8 = 8;
constexpr int32_t BERTH = 2;

class manual_steering : public ship_events_world {
protected:
    void SetUp() override {
        ship_events_world::SetUp();
        for (int i = 2; i <= PORT8; ++i)
            add_harbour(harbour(QStringLiteral("Port %1").arg(i), 0, 0));
        g_shiptypes.at(FREIGHTER).laenge = 150;
        s = new_ship(HUMAN, HAMBURG);
        at_harbour(PORT7);
        screen.ship_idx = s;
        screen.company_idx = HUMAN;
        screen.tug_fee = 1000;
        screen.show_message = [this](const QString& text) { shown << text; };
        g_screen_busy = 1;
        g_app_path = sim3d.folder() + QStringLiteral("game/");
        g_sim3d_path = sim3d.folder();
    }
    // The ship lying at berth BERTH of the harbour, which it came to and leaves from.
    void at_harbour(int32_t h) {
        ShipRecord& sh = ship(s);
        sh.zielortidx = sh.quellortidx = h;
        sh.liegeplatz = BERTH;
        sh.liegehafen = h;
        port(h).berth_table[BERTH] = int16_t(s);
        screen.harbour_idx = h;
    }
    // The 2D window: each run recorded, ending with the result given.
    void window_2d(int16_t result, double impact, const std::function<void()>& during = {}) {
        g_hooks.manoeuvre.do_setsim2d = [=, this](int32_t ship, int16_t scenario, int16_t situation, int16_t berth,
                                                  double length, int16_t, double) {
            runs << QStringLiteral("2d ship %1 scenario %2 harbour %3 berth %4 length %5 busy %6 cur %7")
                        .arg(ship).arg(scenario).arg(situation).arg(berth).arg(length).arg(g_sim2d_busy).arg(g_cur_ship);
            if (during)
                during();
            g_sim2d_result = result;
            g_sim2d_damage = impact;
            g_sim2d_busy = 0;
        };
    }
    void exit_click() {
        manual_exit_click(screen, [this] { handed_over += 1; });
    }
    // Company and ship money as the test left them: cash, tug expense.
    std::pair<double, double> money() const {
        return {g_companies[HUMAN].barvermoegen, ship(s).ausshipschlepper};
    }

    int32_t s = 0;
    manual_steering_screen screen;
    QStringList shown;
    QStringList runs;
    int handed_over = 0;
    sim3d_standin_folder sim3d;
};

} // namespace

// Mode 0: damage r1 x 0.1 costs condition only when r2 x 100 is below 2 and the damage above 0.02; the text has
// no blank before the number. The counters rise at every use, and the entry ends.
TEST_F(manual_steering, the_dice_on_entry) {
    const struct {
        float r1, r2;
        double condition;
        QString message;
    } cases[] = {
        {0.5f, 0.01f, 0.95, "?=en_msg1\r\n?=k2_shcond95.0 %"},
        {0.99f, 0.0f, 0.901, "?=en_msg1\r\n?=k2_shcond90.1 %"},
        {0.5f, 0.02f, 1, ""},  // roll 2
        {0.19f, 0.01f, 1, ""}, // damage 0.019
    };
    int uses = 0;
    for (const auto& c : cases) {
        shown.clear();
        ship(s).schiffszustand = 1;
        g_screen_busy = 1;
        script_random({c.r1, c.r2});
        manual_entry_click(screen);
        ++uses;
        EXPECT_NEAR(ship(s).schiffszustand, c.condition, 1e-6) << c.r1 << " " << c.r2;
        EXPECT_EQ(shown, c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.r1 << " " << c.r2;
        EXPECT_EQ(port(PORT7).manual_entries[HUMAN], uses);
        EXPECT_EQ(port(PORT7).port_entries[HUMAN], uses);
        EXPECT_EQ(port(PORT7).manual_entries_ok[HUMAN], 0);
        EXPECT_EQ(g_companies[HUMAN].statusreeder, 5);
        EXPECT_EQ(g_screen_busy, 0);
        EXPECT_EQ(screen.manual_busy, 0);
    }
    // Mode 1 without the 2D window: the dice as well.
    shown.clear();
    useshipsim = 1;
    script_random({0.5f, 0.01f});
    manual_entry_click(screen);
    EXPECT_EQ(shown, QStringList{"?=en_msg1\r\n?=k2_shcond95.0 %"});
}

// The 2D simulator's outcomes on entry: the first success earns a status point, obstacle and light touch cost
// nothing, a hard collision costs condition (never below 0), a light one and giving up a tug.
TEST_F(manual_steering, the_2d_outcomes_on_entry) {
    useshipsim = 2;
    const struct {
        int16_t result;
        double impact;
        int16_t strike;
        int32_t status, ok;
        double condition, paid;
        QString message;
    } cases[] = {
        {SIM2D_SUCCESS, 0, 0, 6, 1, 1, 0, ""},
        {SIM2D_SUCCESS, 0, 0, 6, 2, 1, 0, ""}, // the second success: no point
        {SIM2D_OBSTACLE, 0.5, 0, 5, 0, 1, 0, ""},
        {SIM2D_LIGHT_TOUCH, 0.5, 0, 5, 0, 1, 0, ""},
        {SIM2D_COLLISION, 0.5, 0, 5, 0, 0.9, 0, "?=en_msg1\r\n?=k2_shcond 90.0 %"},
        {SIM2D_COLLISION, 12, 0, 5, 0, 0, 0, "?=en_msg1\r\n?=k2_shcond 0.0 %"},
        {SIM2D_COLLISION, 0.01, 0, 5, 0, 1, 10000, "?=en_msg2\r\n?=en_msg3 10,000.00 USD\r\n"},
        {SIM2D_COLLISION, 0.01, 1, 5, 0, 1, 30000, "?=en_msg2\r\n?=en_msg2a 30,000.00 USD\r\n"},
        {SIM2D_GIVEN_UP, 0, 0, 5, 0, 1, 15000, "?=en_msg7\r\n?=en_msg6 15,000.00 USD\r\n"},
        {SIM2D_GIVEN_UP, 0, 1, 5, 0, 1, 40000, "?=en_msg7\r\n?=en_msg5 40,000.00 USD\r\n"},
    };
    for (const auto& c : cases) {
        if (c.result != SIM2D_SUCCESS || c.ok == 1) {
            port(PORT7).manual_entries_ok[HUMAN] = 0;
            g_companies[HUMAN].statusreeder = 5;
        }
        shown.clear();
        runs.clear();
        g_companies[HUMAN].barvermoegen = 10000;
        ship(s).ausshipschlepper = ship(s).ausshiptotal = 0;
        ship(s).schiffszustand = 1;
        screen.tug_strike = c.strike;
        g_screen_busy = 1;
        window_2d(c.result, c.impact);
        script_random({0.0f}); // the collision's share
        manual_entry_click(screen);
        EXPECT_EQ(runs, QStringList{QStringLiteral("2d ship %1 scenario 0 harbour 7 berth 2 length 150 busy 1 cur %1").arg(s)});
        EXPECT_EQ(g_companies[HUMAN].statusreeder, c.status) << c.result << " " << c.impact;
        EXPECT_EQ(port(PORT7).manual_entries_ok[HUMAN], c.ok) << c.result;
        EXPECT_NEAR(ship(s).schiffszustand, c.condition, 1e-9) << c.result << " " << c.impact;
        // Fees are paid even beyond the cash.
        EXPECT_EQ(money(), std::make_pair(10000 - c.paid, c.paid)) << c.result << " " << c.impact;
        EXPECT_EQ(ship(s).ausshiptotal, c.paid);
        EXPECT_EQ(shown, c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.result << " " << c.impact;
        EXPECT_EQ(g_screen_busy, 0);
    }
}

// A click while the manoeuvre runs does nothing.
TEST_F(manual_steering, a_second_click_meanwhile_does_nothing) {
    useshipsim = 1;
    window_2d(SIM2D_SUCCESS, 0, [this] {
        EXPECT_EQ(screen.manual_busy, 1);
        manual_entry_click(screen);
        exit_click();
    });
    manual_entry_click(screen);
    EXPECT_EQ(runs.size(), 1);
    EXPECT_EQ(port(PORT7).manual_entries[HUMAN], 1);
    EXPECT_EQ(handed_over, 0);
    EXPECT_EQ(screen.manual_busy, 0);
}

// On exit the berth is released first and its old slot goes to the simulator; giving up costs 30 or 10 tug
// fees (a tug of 6,097.90 USD, 6,097.896 unrounded, makes 60,978.96); success brings nothing; afterwards the
// screen takes over, and the exit screen stays open.
TEST_F(manual_steering, the_exit_releases_the_berth_and_hands_over) {
    useshipsim = 1;
    const struct {
        int16_t result;
        int16_t strike;
        double fee;
        double paid;
        QString message;
    } cases[] = {
        {SIM2D_GIVEN_UP, 1, 1000, 30000, "?=en_msg7\r\n?=en_msg5 30,000.00 USD\r\n"},
        {SIM2D_GIVEN_UP, 0, 1000, 10000, "?=en_msg7\r\n?=en_msg6 10,000.00 USD\r\n"},
        {SIM2D_GIVEN_UP, 0, 6097.896, 10 * 6097.896, "?=en_msg7\r\n?=en_msg6 60,978.96 USD\r\n"},
        {SIM2D_SUCCESS, 0, 1000, 0, ""},
    };
    for (const auto& c : cases) {
        at_harbour(PORT7);
        screen.tug_fee = c.fee;
        shown.clear();
        runs.clear();
        handed_over = 0;
        g_companies[HUMAN].barvermoegen = 5000;
        ship(s).ausshipschlepper = 0;
        screen.tug_strike = c.strike;
        window_2d(c.result, 0);
        exit_click();
        EXPECT_EQ(runs, QStringList{QStringLiteral("2d ship %1 scenario 1 harbour 7 berth 2 length 150 busy 1 cur %1").arg(s)});
        EXPECT_EQ(port(PORT7).berth_table[BERTH], BERTH_FREE);
        EXPECT_EQ(ship(s).liegeplatz, NO_BERTH);
        EXPECT_EQ(ship(s).liegehafen, NO_HARBOUR);
        EXPECT_EQ(money(), std::make_pair(5000 - c.paid, c.paid)) << c.result << " " << c.strike;
        EXPECT_EQ(shown, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(g_companies[HUMAN].statusreeder, 5);
        EXPECT_EQ(port(PORT7).manual_entries_ok[HUMAN], 0);
        EXPECT_EQ(port(PORT7).manual_entries[HUMAN], 0);
        EXPECT_EQ(handed_over, 1);
        EXPECT_EQ(g_screen_busy, 1);
        EXPECT_EQ(screen.manual_busy, 0);
    }
    // Without a berth no slot is touched, and the simulator hears -1.
    runs.clear();
    port(PORT7).berth_table[BERTH] = 4;
    ship(s).liegeplatz = NO_BERTH;
    ship(s).liegehafen = PORT7;
    exit_click();
    EXPECT_EQ(port(PORT7).berth_table[BERTH], 4);
    EXPECT_EQ(ship(s).liegehafen, PORT7);
    EXPECT_TRUE(runs.at(0).contains(QStringLiteral("berth -1")));
    // The dice and a missing external program hand over as well.
    for (int32_t mode : {0, 3}) {
        handed_over = 0;
        useshipsim = mode;
        script_random({0.5f, 0.5f});
        exit_click();
        EXPECT_EQ(handed_over, 1) << mode;
    }
}

// The external simulator: modes 3 and 4 tell it scene 0 for an even harbour and 3 for an odd one, modes 5 and 6
// the harbour itself; handling in modes 4 and 6; exit scenes come from the harbour the voyage starts in.
TEST_F(manual_steering, the_3d_scene_and_handling_by_mode) {
    sim3d_standin_folder second;
    second.write(SIM3D2_PROGRAM, 5000, "1");
    sim3d.write(SIM3D_PROGRAM, 274432, "3");
    const struct {
        int32_t mode, harbour;
        bool exit;
        QStringList head; // scenario, scene, berth, and the handling
    } cases[] = {
        {3, PORT7, false, {"0", "3", "2", "0"}},
        {3, PORT8, false, {"0", "0", "2", "0"}},
        {4, PORT7, true, {"1", "3", "2", "1"}},
        {5, PORT7, false, {"0", "7", "2", "0"}},
        {6, PORT8, true, {"1", "8", "2", "1"}},
    };
    for (const auto& c : cases) {
        useshipsim = c.mode;
        g_sim3d2_path = c.mode >= 5 ? second.folder() : QString();
        at_harbour(c.harbour);
        if (c.exit)
            exit_click();
        else
            manual_entry_click(screen);
        const QStringList a = (c.mode >= 5 ? second : sim3d).arguments();
        ASSERT_EQ(a.size(), c.mode >= 5 ? 15 : 8) << c.mode;
        EXPECT_EQ((QStringList{a[0], a[1], a[2], a[c.mode >= 5 ? 8 : 6]}), c.head) << c.mode << " " << c.harbour;
        if (c.mode >= 5) {
            EXPECT_EQ(a[12], QStringLiteral("Port %1").arg(c.harbour));
        }
    }
    EXPECT_TRUE(shown.isEmpty());
}

// The external simulator's outcomes: 1 success, 2 collision, 4 a smaller tug, 5 given up, and no result file
// nothing at all.
TEST_F(manual_steering, the_3d_outcomes_on_entry) {
    useshipsim = 3;
    const struct {
        QString written;
        int16_t strike;
        int32_t status;
        double condition, paid;
        QString message;
    } cases[] = {
        {"1,0", 0, 6, 1, 0, ""},
        {"2,0.5", 0, 5, 0.9, 0, "?=en_msg1\r\n?=k2_shcond 90.0 %"},
        {"2,0.01", 1, 5, 1, 30000, "?=en_msg2\r\n?=en_msg2a 30,000.00 USD\r\n"},
        {"4,0", 0, 5, 1, 3000, "?=en_msg4\r\n?=en_msg6 3,000.00 USD\r\n"},
        {"4,0", 1, 5, 1, 20000, "?=en_msg4\r\n?=en_msg5 20,000.00 USD\r\n"},
        {"5,0", 1, 5, 1, 40000, "?=en_msg7\r\n?=en_msg5 40,000.00 USD\r\n"},
        {"0,0.5", 0, 5, 1, 0, ""},
        {"", 0, 5, 1, 0, ""},
    };
    for (const auto& c : cases) {
        sim3d.write(SIM3D_PROGRAM, 274432, c.written);
        shown.clear();
        port(PORT7).manual_entries_ok[HUMAN] = 0;
        g_companies[HUMAN].statusreeder = 5;
        g_companies[HUMAN].barvermoegen = 0;
        ship(s).ausshipschlepper = 0;
        ship(s).schiffszustand = 1;
        screen.tug_strike = c.strike;
        script_random({0.0f});
        manual_entry_click(screen);
        EXPECT_EQ(g_companies[HUMAN].statusreeder, c.status) << c.written.toStdString();
        EXPECT_NEAR(ship(s).schiffszustand, c.condition, 1e-9) << c.written.toStdString();
        EXPECT_EQ(money(), std::make_pair(-c.paid, c.paid)) << c.written.toStdString();
        EXPECT_EQ(shown, c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.written.toStdString();
        EXPECT_EQ(port(PORT7).manual_entries[HUMAN], 0 + (&c - cases) + 1);
    }
    // No program: the launcher says so over the main screen, and the entry ends with nothing booked.
    QFile::remove(sim3d.folder() + SIM3D_PROGRAM);
    shown.clear();
    manual_entry_click(screen);
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, QStringLiteral("twkmain"));
    EXPECT_EQ(g_screen_busy, 0);
}
