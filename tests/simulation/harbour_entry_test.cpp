// Harbour entry and port stay: anchorages drawn and searched, full harbours with their messages, the
// entry and harbour screens for a human company and the computer's own code paths.
#include "game/port_calls.h"
#include "ship_events_fixture.h"
#include "computer/ai_players.h"

#include <QTimer>

#include <stdexcept>

namespace {

// Runs a ship through arrival, the search for an anchorage and the port stay, on the shared
// fixture without additions. The tests fix the draws with script_random, then read the result from
// the ship, the harbour's berth_table and port_entries, the messages in `boxes` (sender and text)
// and the screen calls in `calls`, whose order counts.
class harbour_entry : public ship_events_world {};

// The 0 is the harbour's berth_count, the 4 the wait set on the ship.
const QString FULL_HAMBURG_NEW = QStringLiteral(
    "Sorry, currently all anchorages (0 maximum) of Hamburg are occupied, the ship Anna will try again in 4 days.");

} // namespace

TEST_F(harbour_entry, a_new_ship_in_a_harbour_without_anchorages_tries_again_every_four_days) {
    port(HAMBURG).berth_count = 0;
    // Human and computer companies must get the same result here: a new ship does not open the
    // entry screen even for a human.
    for (const int32_t owner : {HUMAN, COMPUTER}) {
        boxes.clear();
        calls.clear();
        const int32_t s = new_ship(owner, HAMBURG);
        ship(s).neukauft = 1;
        // The position and the 9 unloading days are markers: the position must survive the failed
        // entry, the days must be reset to 0.
        ship(s).posx = 1;
        ship(s).posy = 2;
        ship(s).loeschzeit = 9;
        do_arrival(s);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, QStringLiteral("twkeinlauf"));
        EXPECT_EQ(boxes[0].second, FULL_HAMBURG_NEW);
        EXPECT_EQ(ship(s).wartezeit, 4);
        EXPECT_EQ(ship(s).loeschzeit, 0);
        EXPECT_EQ(ship(s).liegeplatz, NO_BERTH);
        EXPECT_EQ(ship(s).liegehafen, NO_HARBOUR);
        // A newly bought ship keeps its position and gets neither a screen nor a blink.
        EXPECT_EQ(ship(s).posx, 1);
        EXPECT_EQ(ship(s).posy, 2);
        EXPECT_TRUE(calls.empty()) << call_list().join(QStringLiteral("; ")).toStdString();
    }
}

// The drawn slot is (berth_count - 1) x draw with halves rounded to the even number. Only if that
// slot is taken are the slots searched from 0 upwards.
TEST_F(harbour_entry, a_new_ship_takes_the_drawn_anchorage_or_the_first_free_one) {
    struct row {
        int16_t berth_count;
        float r;
        std::vector<int32_t> occupied;
        int32_t expected;
    };
    const row rows[] = {
        {3, 0.5f, {}, 1},        // (3 - 1) x 0.5
        {2, 0.5f, {}, 0},        // 0.5 rounds to the even 0
        {4, 0.5f, {}, 2},        // 1.5 rounds to the even 2
        {3, 0.5f, {1}, 0},       // drawn slot occupied: first free from 0
        {3, 0.5f, {0, 1}, 2},
        {1, 0.9f, {}, 0},
        {0, 0.9f, {}, NO_BERTH}, // the draw gives -1 and there is nothing to search
    };
    for (const row& r : rows) {
        HarbourRecord& h = port(SANTOS);
        // Emptied for each row, as ships of earlier rows would otherwise still hold their slots.
        h.berth_table = free_berth_table();
        h.berth_count = r.berth_count;
        // A ship in service, so that its slots really count as occupied; slots of lost or sold
        // ships would be reused by the search.
        const int32_t other = new_ship(HUMAN, SANTOS, QStringLiteral("Other"));
        for (const int32_t slot : r.occupied)
            h.berth_table.at(std::size_t(slot)) = int16_t(other);
        const int32_t s = new_ship(COMPUTER, SANTOS);
        ship(s).neukauft = 1;
        script_random({r.r});
        do_arrival(s);
        EXPECT_EQ(ship(s).liegeplatz, r.expected) << r.berth_count << " " << r.r;
        if (r.expected != NO_BERTH) {
            EXPECT_EQ(ship(s).liegehafen, SANTOS);
            EXPECT_EQ(port(SANTOS).berth_table.at(std::size_t(r.expected)), s);
            EXPECT_EQ(ship(s).wartezeit, 0);
        }
        EXPECT_EQ(port(SANTOS).port_entries[COMPUTER], 0); // a delivery is not counted as an entry
    }
}

// Arriving from sea clears the voyage flags, moves the ship from its place at sea to the harbour's
// coordinates, allocates the berth and counts one entry. A computer's ship does all this without a
// screen or a message; the blink is the only call.
TEST_F(harbour_entry, a_computer_ship_from_a_voyage_gets_a_berth_position_and_unloading_days) {
    const int32_t s = new_ship(COMPUTER, SANTOS);
    ShipRecord& sh = ship(s);
    sh.auf_see = 1;
    sh.escorteship = 1;
    sh.posx = -40;
    sh.posy = 20;
    load(s, COFFEE, SANTOS, 500); // half the type's TEU: half of its 4 handling days
    script_random({0.9f});        // (3 - 1) x 0.9 = 1.8: slot 2
    do_arrival(s);
    EXPECT_EQ(ship(s).auf_see, 0);
    EXPECT_EQ(ship(s).escorteship, 0);
    EXPECT_EQ(ship(s).posx, -46.3);
    EXPECT_EQ(ship(s).posy, 24);
    EXPECT_EQ(ship(s).liegeplatz, 2);
    EXPECT_EQ(ship(s).liegehafen, SANTOS);
    EXPECT_EQ(port(SANTOS).berth_table[2], s);
    EXPECT_EQ(port(SANTOS).port_entries[COMPUTER], 1);
    EXPECT_EQ(ship(s).loeschzeit, 2);
    EXPECT_EQ(g_cur_ship, s);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(call_list(), QStringList{QStringLiteral("blink ") + QString::number(s)});
}

TEST_F(harbour_entry, get_berth_reuses_slots_of_ships_out_of_service_but_the_draw_does_not) {
    const int32_t a = new_ship(HUMAN, SANTOS, QStringLiteral("A"));
    const int32_t lost = new_ship(HUMAN, SANTOS, QStringLiteral("Lost"));
    const int32_t sold = new_ship(HUMAN, SANTOS, QStringLiteral("Sold"));
    ship(lost).valid = SHIP_LOST;
    ship(sold).valid = SHIP_REMOVED;
    HarbourRecord& h = port(SANTOS);

    // Drawn slot 2 is held; slot 0 by a ship in service, slot 1 by a lost one: slot 1 is cleared and taken.
    h.berth_table[0] = int16_t(a);
    h.berth_table[1] = int16_t(lost);
    h.berth_table[2] = int16_t(a);
    const int32_t s = new_ship(COMPUTER, SANTOS);
    script_random({0.9f});
    // Called directly, without do_arrival around it, so the results below come from the allocation
    // alone.
    get_berth(COMPUTER, s);
    EXPECT_EQ(ship(s).liegeplatz, 1);
    EXPECT_EQ(h.berth_table[1], s);

    // Drawn slot 1 is free: taken, and the stale slot 0 before it stays as it is.
    h.berth_table = free_berth_table();
    h.berth_table[0] = int16_t(sold);
    const int32_t t = new_ship(COMPUTER, SANTOS);
    script_random({0.5f});
    get_berth(COMPUTER, t);
    EXPECT_EQ(ship(t).liegeplatz, 1);
    EXPECT_EQ(h.berth_table[0], sold);
    // Both allocations count: get_berth itself adds the entry for a ship that is not newly bought.
    EXPECT_EQ(h.port_entries[COMPUTER], 2);
}

// Both slots belong to a ship in service, so draw and search both fail. Unlike the fixed 4 days of
// a new ship, the wait is drawn, but the message keeps saying 4 even when the ship waits 8.
TEST_F(harbour_entry, a_computer_ship_in_a_full_harbour_waits_four_to_eight_days_and_the_message_says_four) {
    HarbourRecord& h = port(SANTOS);
    h.berth_count = 2;
    const int32_t other = new_ship(HUMAN, SANTOS, QStringLiteral("Other"));
    h.berth_table[0] = h.berth_table[1] = int16_t(other);
    const std::pair<float, int32_t> waits[] = {{0.0f, 4}, {0.125f, 4}, {0.375f, 6}, {0.99f, 8}};
    for (const auto& [r, days] : waits) {
        boxes.clear();
        const int32_t s = new_ship(COMPUTER, SANTOS);
        ship(s).auf_see = 1;
        // The first draw picks the anchorage, (2 - 1) x 0.5 = 0.5 and so the occupied slot 0; the
        // second gives the wait.
        script_random({0.5f, r});
        do_arrival(s);
        EXPECT_EQ(ship(s).liegeplatz, NO_BERTH);
        // 0.125 gives 4.5 and so 4, 0.375 gives 5.5 and so 6, 0.99 gives 7.96 and so 8.
        EXPECT_EQ(ship(s).wartezeit, days) << r; // 4 + 4 x r, halves to even
        EXPECT_EQ(h.port_entries[COMPUTER], 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, QStringLiteral("twkeinlauf"));
        EXPECT_EQ(boxes[0].second, QStringLiteral("?=en_sberth1a (2 ?=en_sberth1b Santos ?=en_sberth1c Anna "
                                                  "?=en_sberth1d 4 ?=en_sberth1e"));
    }
}

TEST_F(harbour_entry, a_human_ship_enters_through_the_entry_screen_with_the_main_screen_hidden) {
    const int32_t s = new_ship(HUMAN, HAMBURG);
    ship(s).escorteship = 1;
    load(s, COFFEE, HAMBURG, 1000);
    g_hooks.entry.show_twkeinlauf = finish_at_once("twkeinlauf", g_screen_busy, [s] {
        ship(s).liegeplatz = 0; // the screen's own allocation
    });
    do_arrival(s);
    const QString n = QString::number(s);
    // The busy flag is already 1 when the screen opens. If it were set afterwards, a screen that
    // finishes at once would have cleared it too early and the wait would have nothing left to end
    // it. The main screen is hidden only after the entry screen has opened, and comes back after
    // the wait.
    EXPECT_EQ(call_list(), (QStringList{QStringLiteral("blink ") + n, QStringLiteral("twkeinlauf ship ") + n +
                                                                          QStringLiteral(" busy 1"),
                                        QStringLiteral("main hidden"), QStringLiteral("main shown")}));
    EXPECT_EQ(g_screen_busy, 0);
    EXPECT_EQ(ship(s).escorteship, 0);
    // A full load takes the type's whole 4 handling days.
    EXPECT_EQ(ship(s).loeschzeit, 4);
    EXPECT_EQ(port(HAMBURG).port_entries[HUMAN], 0); // the entry screen counts human entries itself
}

// do_arrival has to process events while it waits: the flag is cleared by a timer, which could not
// fire if the wait blocked the event loop.
TEST_F(harbour_entry, the_wait_lasts_until_the_screen_clears_its_flag) {
    const int32_t s = new_ship(HUMAN, HAMBURG);
    int polls = 0;
    g_hooks.entry.show_twkeinlauf = [&] {
        // The player takes a while: the flag is cleared from the event loop, two steps later.
        auto* timer = new QTimer;
        // The timer pointer is captured by value because it is a local variable of the hook, which
        // has returned by the time the timer fires.
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            if (++polls == 2) {
                g_screen_busy = 0;
                timer->deleteLater();
            }
        });
        timer->start(10);
    };
    do_arrival(s);
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(calls.back(), QStringLiteral("main shown"));
}

TEST_F(harbour_entry, an_undefined_harbour_is_reset_to_the_home_port_with_a_message) {
    // One anchorage for each of the three ships below: they stay in the harbour, so with a draw of
    // 0 the first gets slot 0 and the search gives the others slots 1 and 2.
    port(SANTOS).berth_count = 3;
    g_companies[COMPUTER].hometown = SANTOS;
    for (const int32_t bad : {2, 500, -1}) { // one past the catalogue, far beyond, negative
        boxes.clear();
        const int32_t s = new_ship(COMPUTER, bad);
        ship(s).auf_see = 1;
        script_random({0.0f});
        do_arrival(s);
        // The reset is stored in the ship itself, and the arrival then goes on at the home port,
        // as the position shows.
        EXPECT_EQ(ship(s).ausgangsortidx, SANTOS) << bad;
        EXPECT_EQ(ship(s).posx, -46.3);
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].second, QStringLiteral("Attention, the ship: Anna has an undefined harbour, we reset to the "
                                                  "homeport. Please send the game file to support@tidewick-qzt.example"));
    }
}

TEST_F(harbour_entry, a_ship_without_a_valid_owner_ends_the_entry_with_an_error) {
    // Harbour 7 does not exist either, so the ship would need its owner's home port, and company
    // 12 is not there to give one. Arrival passes such an error on to the caller, unlike port
    // stay.
    const int32_t s = new_ship(COMPUTER, 7);
    ship(s).ownerindex = 12;
    EXPECT_THROW(do_arrival(s), std::out_of_range);
    EXPECT_THROW(do_arrival(ship_cnt + 500), std::out_of_range);
}

TEST_F(harbour_entry, port_stay_hands_the_ship_to_the_computer_or_the_harbour_screen) {
    std::vector<std::pair<int32_t, int32_t>> decisions;
    // Replaces the computer's decisions by a recorder, which shows that only the computer's ship
    // is handed over, with its company and ship number.
    ai_players_tests().do_ai_inport = [&](int32_t company, int32_t s) { decisions.emplace_back(company, s); };
    const int32_t c = new_ship(COMPUTER, HAMBURG);
    const int32_t h = new_ship(HUMAN, HAMBURG);
    for (const int32_t s : {c, h}) {
        ship(s).neukauft = 1;
        // Set again for each ship, because each port stay resets the fuel price and the route
        // count to 0.
        g_fuel_price = 612;
        g_route_count = 40;
        do_portstay(s);
        EXPECT_EQ(ship(s).neukauft, 0);
        EXPECT_EQ(g_fuel_price, 0);
        EXPECT_EQ(g_route_count, 0);
    }
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_EQ(decisions[0], std::make_pair(COMPUTER, c));
    // The human ship comes last in the loop, so it is the one left as the current ship.
    EXPECT_EQ(g_cur_ship, h);
    EXPECT_EQ(g_harbour_visit_ready, 0);
    EXPECT_TRUE(call_list().contains(QStringLiteral("twkfreight ship ") + QString::number(h) + QStringLiteral(" busy 1")));
}

// Company 40 does not exist, so the step that needs the owner fails. The steps around it must
// still run: the ship stops counting as new and the route count is reset. Even a ship number of -3
// raises no error to the caller.
TEST_F(harbour_entry, port_stay_goes_on_past_a_failing_step) {
    const int32_t s = new_ship(COMPUTER, HAMBURG);
    ship(s).ownerindex = 40;
    ship(s).neukauft = 1;
    g_route_count = 5;
    EXPECT_NO_THROW(do_portstay(s));
    EXPECT_EQ(ship(s).neukauft, 0);
    EXPECT_EQ(g_route_count, 0);
    EXPECT_NO_THROW(do_portstay(-3));
}
