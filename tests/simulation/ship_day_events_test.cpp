// The ship day events inside the whole day step: a computer ship's port call from delivery to the next
// harbour, fuel and deadlines at sea, a collision that sinks a ship, and the mended faults.
#include "ship_events_fixture.h"
#include "computer/ai_players.h"
#include "events/encounter.h"
#include "game/day_step.h"

namespace {

class ship_day_events : public ship_events_world {
protected:
    void SetUp() override {
        ship_events_world::SetUp();
        port(HAMBURG).ortswartezeit = 2;
        port(SANTOS).ortswartezeit = 1;
        ai_players_tests().do_ai_inport = [this](int32_t company, int32_t s) {
            calls.push_back(QStringLiteral("do_ai_inport %1 %2").arg(company).arg(s));
            if (send_out)
                send_out(s);
        };
    }
    // The voyage a port decision sets up: Santos, 1,200 nm, one loading day.
    static void voyage_to_santos(int32_t s) {
        ShipRecord& sh = ship(s);
        sh.zielortidx = SANTOS;
        sh.quellortidx = sh.ausgangsortidx;
        sh.routenlenall = 1200;
        sh.currentroutenpos = 0;
        sh.auf_see = 1;
        sh.ladezeit = 1;
    }
    int port_decisions() const {
        return int(std::count_if(calls.begin(), calls.end(), [](const QString& c) { return c.startsWith("do_ai_inport"); }));
    }
    std::function<void(int32_t)> send_out;
};

} // namespace

TEST_F(ship_day_events, a_computer_ship_goes_from_delivery_through_a_voyage_into_the_next_harbour) {
    const int32_t s = new_ship(COMPUTER, HAMBURG);
    ship(s).neukauft = 1;
    ship(s).wartezeit = 1;
    ship(s).bunker = 3000;
    load(s, COFFEE, SANTOS, 500, 30, 100);
    send_out = voyage_to_santos;

    do_daystep(); // delivery: a random anchorage, no unloading
    EXPECT_EQ(ship(s).liegehafen, HAMBURG);
    const int32_t slot = ship(s).liegeplatz;
    ASSERT_NE(slot, NO_BERTH);
    EXPECT_EQ(port(HAMBURG).berth_table.at(std::size_t(slot)), s);
    EXPECT_EQ(port(HAMBURG).port_entries[COMPUTER], 0);

    do_daystep(); // port stay: the port decisions set the voyage up
    EXPECT_EQ(port_decisions(), 1);
    EXPECT_EQ(ship(s).neukauft, 0);
    EXPECT_EQ(ship(s).auf_see, 1);

    do_daystep(); // the loading day ends: departure frees the anchorage and sets the speed
    EXPECT_EQ(port(HAMBURG).berth_table.at(std::size_t(slot)), BERTH_FREE);
    EXPECT_EQ(ship(s).liegeplatz, NO_BERTH);
    EXPECT_DOUBLE_EQ(ship(s).fahrtschub, 20 * 0.91); // 30 days left: a tight deadline
    const double per_day = ship(s).verbrauchtreibstoff;
    EXPECT_DOUBLE_EQ(per_day, 47 * 0.91 * 0.91 * 0.91 + 1);

    do_daystep(); // sailing: deadline counted, fuel burnt
    EXPECT_EQ(ship(s).c_frachtlimit.item(1), 29); // not counted while waiting new, in port or loading
    EXPECT_DOUBLE_EQ(ship(s).bunker, 3000 - per_day);

    ship(s).currentroutenpos = 1200; // the hours of the day brought it to Santos
    do_daystep(); // arrival: one waiting day in the roads
    EXPECT_EQ(ship(s).auf_see, 0);
    EXPECT_EQ(ship(s).wartezeit, 1);
    EXPECT_EQ(ship(s).ausgangsortidx, SANTOS);

    do_daystep(); // entry: get_berth, the company's entry counted, unloading days of half a load
    EXPECT_EQ(ship(s).liegehafen, SANTOS);
    EXPECT_NE(ship(s).liegeplatz, NO_BERTH);
    EXPECT_EQ(port(SANTOS).port_entries[COMPUTER], 1);
    EXPECT_EQ(ship(s).loeschzeit, 2);
    EXPECT_EQ(ship(s).posx, -46.3);

    send_out = nullptr;
    for (int day = 0; day < 3; ++day)
        do_daystep(); // two unloading days, then the port stay
    EXPECT_EQ(port_decisions(), 2);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ship_day_events, at_sea_the_deadline_runs_out_and_the_fuel_gives_out_before_the_arrival) {
    const int32_t s = new_ship(HUMAN, HAMBURG);
    voyage_to_santos(s);
    ShipRecord& sh = ship(s);
    sh.ladezeit = 0;
    sh.currentroutenpos = 1200; // the voyage ends today
    sh.bunker = 10;
    sh.verbrauchtreibstoff = 40;
    load(s, COFFEE, SANTOS, 10, 1, 100);
    do_daystep();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, QStringLiteral("?=main_attention1 Ann Smith\r\n?=main_freight1a Coffee ?=main_freight1b "
                                          "Santos ?=main_freight1c Anna ?=main_freight2d"));
    EXPECT_TRUE(log[1].text.endsWith(text("main_fuelout1")));
    // Fuel first, then the arrival on the same day.
    EXPECT_DOUBLE_EQ(ship(s).bunker, 10 - 40 + 2500);
    EXPECT_EQ(ship(s).auf_see, 0);
    EXPECT_EQ(ship(s).wartezeit, 1);
    EXPECT_EQ(ship(s).c_frachtlimit.item(1), -1);
}

TEST_F(ship_day_events, a_collision_in_the_roads_that_leaves_no_condition_sinks_the_ship_with_its_cause) {
    useshipsim = 1;
    port(SANTOS).kollisionsrisiko = 3; // an encounter every day
    g_hooks.radar.show_twkradar = finish_at_once("twkradar", g_radar_busy, [] { g_radar_damage = 10; });
    const int32_t s = new_ship(HUMAN, SANTOS);
    ship(s).wartezeit = 2;
    do_daystep();
    EXPECT_EQ(ship(s).valid, SHIP_LOST);
    EXPECT_TRUE(call_list().contains(QStringLiteral("twkunter ship %1 busy 1").arg(s)));
    // The announcement, the collision, then the cause left by the encounter and the loss.
    ASSERT_GE(log.size(), 4u);
    EXPECT_TRUE(log[0].popup);
    const std::size_t n = log.size();
    EXPECT_TRUE(log[n - 2].text.endsWith(text("main_radar5")));
    EXPECT_TRUE(log[n - 2].text.startsWith(text("main_radar6a")));
    EXPECT_TRUE(log[n - 1].text.endsWith(text("main_unter1b")));
    EXPECT_EQ(g_companies[HUMAN].statusreeder, 3);
    // From the next day on the lost ship is left alone.
    log.clear();
    do_daystep();
    EXPECT_TRUE(log.empty());
}

TEST_F(ship_day_events, a_ship_type_without_top_speed_stays_in_port_and_the_day_reports_it_once) {
    g_shiptypes[TANKER].max_geschw = 0;
    const int32_t broken = new_ship(COMPUTER, HAMBURG, QStringLiteral("Still"), TANKER);
    voyage_to_santos(broken);
    const int32_t sound = new_ship(COMPUTER, HAMBURG, QStringLiteral("Swift"));
    voyage_to_santos(sound);
    do_daystep();
    EXPECT_EQ(ship(broken).auf_see, 0);
    EXPECT_EQ(ship(broken).fahrtschub, 0);
    EXPECT_DOUBLE_EQ(ship(sound).fahrtschub, 20 * 0.88);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, QStringLiteral("twkmain"));
    EXPECT_TRUE(boxes[0].second.startsWith(QStringLiteral("Sorry an internal error was detected:")));
    // The next day the stranded ship lies idle in port and its company decides again.
    do_daystep();
    EXPECT_EQ(port_decisions(), 1);
}

TEST_F(ship_day_events, a_waiting_ship_naming_no_harbour_enters_its_home_port) {
    const int32_t s = new_ship(COMPUTER, -1);
    ship(s).wartezeit = 1;
    do_daystep();
    EXPECT_EQ(ship(s).ausgangsortidx, HAMBURG);
    EXPECT_EQ(ship(s).liegehafen, HAMBURG);
    ASSERT_EQ(boxes.size(), 1u); // the reset's own message, no internal error
    EXPECT_TRUE(boxes[0].second.startsWith(QStringLiteral("Attention, the ship: Anna has an undefined harbour")));
}
