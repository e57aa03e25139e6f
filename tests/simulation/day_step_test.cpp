// The day step: order of companies, ships and markets, the state machine of the day counters, losses and failures.
#include "core/random.h"
#include "day_world.h"
#include "events/sea_events.h"
#include "game/day_step.h"
#include "simulation/freight_market.h"
#include "simulation/ship_helpers.h"

namespace {

class day_step : public day_world {
protected:
    void SetUp() override {
        day_world::SetUp();
        record_ship_events();
        g_hooks.bankruptcy.show_twkpleite = [this] {
            events << QStringLiteral("pleite %1").arg(g_cur_company);
            g_screen_busy = 0;
        };
    }
};

// The counters the state machine reads and writes.
struct counters {
    int32_t auf_see = 0, aufliegezeit = 0, werftzeit = 0, wartezeit = 0, loeschzeit = 0, ladezeit = 0, seezeit = 0;
    double bunker = 100;
    bool operator==(const counters&) const = default;
};

void set_counters(ShipRecord& s, const counters& c) {
    s.auf_see = c.auf_see;
    s.aufliegezeit = c.aufliegezeit;
    s.werftzeit = c.werftzeit;
    s.wartezeit = c.wartezeit;
    s.loeschzeit = c.loeschzeit;
    s.ladezeit = c.ladezeit;
    s.seezeit = c.seezeit;
    s.bunker = c.bunker;
}

counters counters_of(const ShipRecord& s) {
    return {s.auf_see, s.aufliegezeit, s.werftzeit, s.wartezeit, s.loeschzeit, s.ladezeit, s.seezeit, s.bunker};
}

std::ostream& operator<<(std::ostream& out, const counters& c) {
    return out << "auf_see " << c.auf_see << " aufliegezeit " << c.aufliegezeit << " werftzeit " << c.werftzeit
               << " wartezeit " << c.wartezeit << " loeschzeit " << c.loeschzeit << " ladezeit " << c.ladezeit
               << " seezeit " << c.seezeit << " bunker " << c.bunker;
}

struct rule_case {
    const char* rule;
    counters before;
    int32_t neukauft;
    double sailed; // currentroutenpos of a route 100 long
    counters after;
    QStringList events;
};

} // namespace

TEST_F(day_step, the_first_rule_that_holds_moves_the_counters_and_calls_the_event_due) {
    const int32_t s = add_ship();
    ship(s).verbrauchtreibstoff = 10;
    ship(s).routenlenall = 100;
    const rule_case cases[] = {
        {"laid up", {.aufliegezeit = 2, .werftzeit = 1}, 0, 0, {.aufliegezeit = 1, .werftzeit = 1}, {"deadlines 0"}},
        {"shipyard", {.werftzeit = 2}, 0, 0, {.werftzeit = 1}, {"deadlines 0"}},
        {"waiting", {.wartezeit = 2}, 0, 0, {.wartezeit = 1}, {"deadlines 0", "encounters 0 1"}},
        {"entry", {.wartezeit = 1}, 0, 0, {}, {"deadlines 0", "encounters 0 1", "arrival 0"}},
        {"new ship enters", {.wartezeit = 1}, 1, 0, {}, {}}, // no screen: a random anchorage
        {"unloading", {.loeschzeit = 3}, 0, 0, {.loeschzeit = 2}, {}},
        {"in port", {.ladezeit = 4}, 0, 0, {.ladezeit = 4}, {"portstay 0"}},
        {"laid up at sea", {.auf_see = 1, .aufliegezeit = 1}, 0, 0, {.auf_see = 1}, {"deadlines 0", "encounters 0 0"}},
        {"counters at sea", {.auf_see = 1, .werftzeit = 2, .loeschzeit = 1, .ladezeit = 1}, 0, 0,
         {.auf_see = 1, .ladezeit = 1}, {}},
        {"loading", {.auf_see = 1, .ladezeit = 2}, 0, 0, {.auf_see = 1, .ladezeit = 1}, {}},
        {"departure", {.auf_see = 1, .ladezeit = 1}, 0, 0, {.auf_see = 1}, {"leaveport 0"}},
        {"lying still", {.auf_see = 1, .seezeit = 2}, 0, 100, {.auf_see = 1, .seezeit = 1, .bunker = 90}, {"deadlines 0"}},
        {"lying still out of fuel", {.auf_see = 1, .seezeit = 1, .bunker = 5}, 0, 0, {.auf_see = 1, .bunker = 400},
         {"deadlines 0", "fuelout 0"}}, // emergency fuel fills the coaster's 400 t
        {"sailing", {.auf_see = 1}, 0, 99.9, {.auf_see = 1, .bunker = 90}, {"deadlines 0", "seahazards 0"}},
        {"arrival out of fuel", {.auf_see = 1, .bunker = 5}, 0, 100, {.wartezeit = 3, .bunker = 400},
         {"deadlines 0", "fuelout 0"}},
    };
    for (const rule_case& c : cases) {
        events.clear();
        set_counters(ship(s), c.before);
        arm_ship_events(s);
        ship(s).neukauft = c.neukauft;
        ship(s).currentroutenpos = c.sailed;
        failure_record log;
        count_ship_day(s, log);
        EXPECT_EQ(counters_of(ship(s)), c.after) << c.rule;
        EXPECT_EQ(events, c.events) << c.rule;
        EXPECT_FALSE(log.any()) << c.rule;
    }
    EXPECT_EQ(ship(s).ausgangsortidx, 1);
    EXPECT_EQ(ship(s).posx, -74);
    EXPECT_EQ(ship(s).posy, -40.7);
}

TEST_F(day_step, a_voyage_to_its_own_harbour_ends_on_its_first_sailing_day_and_every_arrival_waits) {
    const int32_t s = add_ship();
    ship(s).auf_see = 1;
    ship(s).routenlenall = 100;
    ship(s).zielortidx = 0; // the harbour it lies in
    g_harbours.at(0).ortswartezeit = -2;
    arm_ship_events(s);
    failure_record log;
    count_ship_day(s, log);
    EXPECT_EQ(ship(s).auf_see, 0);
    EXPECT_EQ(ship(s).wartezeit, 1);
    EXPECT_EQ(events, QStringList{"deadlines 0"});
}

TEST_F(day_step, a_ship_laid_up_while_waiting_keeps_one_waiting_day) {
    const int32_t s = add_ship();
    ship(s).wartezeit = 1;
    arm_ship_events(s);
    // While the overdue message blinks the ship, the player lays it up.
    g_hooks.main.ship_blink = [&](int32_t ship_index) {
        blinked = ship_index;
        ship(ship_index).aufliegezeit = 3;
    };
    failure_record log;
    count_ship_day(s, log);
    EXPECT_EQ(ship(s).wartezeit, 1);
    EXPECT_EQ(events, QStringList{"deadlines 0"}); // neither encounter nor entry
}

TEST_F(day_step, a_voyage_from_arrival_to_the_next_sailing_day) {
    // The hours before day D brought the ship to the end of its route in front of Hamburg (2 waiting days).
    const int32_t s = add_ship();
    ship(s).auf_see = 1;
    ship(s).zielortidx = 0;
    ship(s).ausgangsortidx = 1;
    ship(s).routenlenall = ship(s).currentroutenpos = 100;
    ship(s).bunker = 1000;
    g_shiptypes.at(0).umschlagzeit = 3; // a full load of the armed freight: 3 unloading days
    g_hooks.harbour.show_twkfreight = [&] {
        events << QStringLiteral("portstay %1").arg(g_cur_ship);
        ShipRecord& sh = ship(g_cur_ship);
        sh.auf_see = 1;
        sh.ladezeit = 2;
        sh.zielortidx = 1;
        sh.currentroutenpos = 0;
        g_screen_busy = 0;
    };
    QStringList days;
    for (int day = 0; day <= 9; ++day) {
        events.clear();
        arm_ship_events(s);
        do_daystep();
        days << events.join(QStringLiteral(", "));
    }
    EXPECT_EQ(days, QStringList({"deadlines 0",                         // D: arrival
                                 "deadlines 0, encounters 0 1",         // D+1
                                 "deadlines 0, encounters 0 1, arrival 0", // D+2: entry
                                 "", "", "",                            // D+3..D+5: unloading
                                 "portstay 0",                          // D+6
                                 "",                                    // D+7: loading
                                 "leaveport 0",                         // D+8
                                 "deadlines 0, seahazards 0"}));        // D+9: first sailing day
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(day_step, companies_in_order_each_with_its_ships_before_its_finance) {
    noplayers = 2;
    add_ship(0);
    add_ship(1);
    add_ship(0);
    company(0).barvermoegen = -10000000;
    company(1).barvermoegen = START_CASH;
    do_daystep();
    EXPECT_EQ(events, QStringList({"portstay 0", "portstay 2", "pleite 0", "portstay 1"}));
    EXPECT_EQ(company(0).pleite, 1);
    EXPECT_EQ(ship(0).valid, SHIP_REMOVED);
    EXPECT_EQ(ship(2).valid, SHIP_REMOVED);
    EXPECT_EQ(ship(1).valid, SHIP_IN_SERVICE);
    EXPECT_EQ(company(1).tage, 1);

    // From the next day on the bankrupt company and its ships are left alone.
    events.clear();
    const double cash = company(0).barvermoegen;
    do_daystep();
    EXPECT_EQ(events, QStringList{"portstay 1"});
    EXPECT_EQ(company(0).barvermoegen, cash);
    EXPECT_EQ(company(0).tage, 1);
}

TEST_F(day_step, ships_out_of_service_of_bankrupt_companies_or_beyond_the_players_are_skipped) {
    noplayers = 2;
    const int32_t removed = add_ship(0);
    ship(removed).valid = SHIP_REMOVED;
    const int32_t lost = add_ship(0);
    ship(lost).valid = SHIP_LOST;
    add_ship(1);
    company(1).pleite = 1;
    add_ship(2);
    const double cash = company(1).barvermoegen;
    do_daystep();
    EXPECT_TRUE(events.isEmpty()) << events.join(", ").toStdString();
    EXPECT_EQ(company(1).barvermoegen, cash);
    EXPECT_EQ(company(0).tage, 1);
}

TEST_F(day_step, without_companies_only_the_price_index_and_the_markets_move) {
    noplayers = 0;
    glob_konjunktur_mul = 5;
    do_daystep();
    EXPECT_NEAR(glob_konjunktur_mul, 1, 0.02);
    EXPECT_EQ(market_count(0), 1);
    EXPECT_EQ(market_count(1), 1);
    EXPECT_EQ(company().barvermoegen, START_CASH);
    EXPECT_EQ(company().tage, 0);
}

TEST_F(day_step, a_lost_ship_gets_the_sinking_screen_unless_lost_in_the_bermuda_area) {
    for (const QString& cause : {QStringLiteral("bermuda"), QString(), QStringLiteral("Bermuda")}) {
        const int32_t s = add_ship();
        ship(s).auf_see = 1;
        ship(s).routenlenall = 100;
        // The hazard roll meets the world-wide storm; the ship is lost while its owner is asked.
        g_hooks.events.show_twksturm = [&] {
            set_ship_state(g_cur_ship, SHIP_LOST);
            g_loss_text = cause;
            g_storm_choice = 0;
            g_screen_busy = 0;
        };
        events.clear();
        failure_record log;
        run_ship_day(s, log);
        EXPECT_EQ(events.contains(QStringLiteral("shiploss %1").arg(s)), cause != QStringLiteral("bermuda"))
            << cause.toStdString();
        EXPECT_EQ(ship(s).valid, SHIP_LOST);
    }
}

// The cause belongs to one ship's day: whatever the ship before left in it (a Bermuda loss, a radar text of
// its own), a later ship lost that day gets its sinking screen, its own cause in the log and the reputation loss.
TEST_F(day_step, a_ship_lost_after_another_ships_cause_gets_its_own_loss) {
    const QString radar_of_first = QStringLiteral("radar text of Tide");
    for (const QString& left : {QString::fromLatin1(LOSS_BERMUDA), radar_of_first}) {
        SCOPED_TRACE(left.toStdString());
        const int32_t first = add_ship();
        const int32_t second = add_ship();
        ship(second).name1 = QStringLiteral("Wave");
        for (const int32_t s : {first, second}) {
            ship(s).auf_see = 1;
            ship(s).routenlenall = 100;
        }
        // The first ship leaves its cause (lost in the Bermuda area, or only hit in the roads); the second sinks.
        g_hooks.events.show_twksturm = [&] {
            if (g_cur_ship == first) {
                g_loss_text = left;
                if (left == QLatin1String(LOSS_BERMUDA))
                    set_ship_state(first, SHIP_LOST);
            } else {
                set_ship_state(g_cur_ship, SHIP_LOST);
            }
            g_storm_choice = 0;
            g_screen_busy = 0;
        };
        company().statusreeder = 10;
        events.clear();
        messages.clear();
        failure_record log;
        run_ship_day(first, log);
        run_ship_day(second, log);
        EXPECT_FALSE(events.contains(QStringLiteral("shiploss %1").arg(first)));
        EXPECT_TRUE(events.contains(QStringLiteral("shiploss %1").arg(second))) << events.join(", ").toStdString();
        EXPECT_EQ(company().statusreeder, 8);
        const QString cause = text_of("main_unter2a") + QStringLiteral(" Wave ") + text_of("main_unter2b");
        bool own_cause = false;
        for (const auto& [text, owner] : messages) {
            EXPECT_FALSE(text.contains(radar_of_first)) << text.toStdString();
            own_cause = own_cause || text.contains(cause);
        }
        EXPECT_TRUE(own_cause);
    }
}

// The player reads the reason only; which step failed stays in the failure record.
TEST(internal_error, the_message_names_the_reason_but_not_the_step) {
    failure_record log;
    log.record("arrival", "index out of range");
    EXPECT_EQ(log.first_step, QStringLiteral("arrival"));
    EXPECT_EQ(internal_error_message(log), QStringLiteral("Sorry an internal error was detected:index out of range "
                                                          "Please save the game and send it to ") +
                                               SUPPORT_ADDRESS + QStringLiteral(", we try to fix this error then."));
}

TEST_F(day_step, a_failing_step_is_skipped_and_reported_once_at_the_end) {
    // A ship whose type is outside the catalogue: what needs the type fails, the rest of its day and
    // the other ships go on.
    const int32_t broken = add_ship();
    ship(broken).s_info_idx = 5000;
    ship(broken).schiffszustand = 0.5; // level 0 would raise it, were the failing test taken as true
    ship(broken).betriebskosten = 1000;
    const int32_t sound = add_ship();
    do_daystep();
    EXPECT_EQ(ship(broken).schiffszustand, 0.5);
    EXPECT_GT(ship(broken).ausshiplauf, 0);
    EXPECT_GT(ship(broken).maintcost, 0);
    EXPECT_EQ(events, QStringList({"portstay 0", QStringLiteral("portstay %1").arg(sound)}));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("twkmain: Sorry an internal error was detected:")));
    EXPECT_TRUE(boxes[0].endsWith(QStringLiteral(" Please save the game and send it to " ) + SUPPORT_ADDRESS +
                                  QStringLiteral(", we try to fix this error then.")));
    // The record starts empty every day.
    ship(broken).s_info_idx = 0;
    do_daystep();
    EXPECT_EQ(boxes.size(), 1);
}

// A ship laid up for 99 days costs its running cost times the home harbour's factor every day (Hamburg 1.2),
// with no maintenance at level 4 and no interest without a mortgage; the company pays on top its overhead of
// 1,000 + 2,000 x 25 % income tax, which no ship's account carries. The cash runs into the red without a word:
// the company is not bankrupt while its ship keeps its net worth above 0.
TEST_F(day_step, a_laid_up_ship_pays_its_running_cost_and_the_company_its_overhead) {
    const int32_t s = add_ship();
    ship(s).betriebskosten = 14750;
    ship(s).maintlevel = 4;
    ship(s).zielortidx = 0;
    ship(s).aufliegezeit = 99;
    const double running = 14750 * 1.2, overhead = 1000 + 2000 * 0.25;
    for (int day = 0; day < 99; ++day)
        do_daystep();
    EXPECT_EQ(ship(s).aufliegezeit, 0);
    EXPECT_NEAR(ship(s).ausshiplauf, 99 * running, 1e-6);
    EXPECT_NEAR(ship(s).ausshiptotal, 99 * running, 1e-6);
    EXPECT_NEAR(company().ausgaben - ship(s).ausshiptotal, 99 * overhead, 1e-6);
    EXPECT_NEAR(company().barvermoegen, START_CASH - 99 * (running + overhead), 1e-6);
    EXPECT_LT(company().barvermoegen, 0);
    EXPECT_EQ(company().pleite, 0);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(messages.empty());
}
