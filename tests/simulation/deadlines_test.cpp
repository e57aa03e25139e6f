// Freight deadlines counted down with the overdue message by ship state, passengers re-booked, and the
// emergency fuel of a ship that ran dry.
#include "simulation/deadlines.h"
#include "ship_events_fixture.h"

#include <stdexcept>

namespace {

// The helpers rebuild the whole expected text from the language keys, so a test compares the
// complete message instead of searching for a part of it. Owner, ship, goods and harbour are fixed
// in them; what changes with the ship's state comes in as a parameter.
class deadlines : public ship_events_world {
protected:
    // Fits only a coffee freight for Santos on the human company's ship, as these names are
    // written into it; `closing` is the key of the sentence that depends on the ship's state.
    static QString goods_message(const char* closing) {
        return text("main_attention1") + QStringLiteral(" Ann Smith\r\n") + text("main_freight1a") +
               QStringLiteral(" Coffee ") + text("main_freight1b") + QStringLiteral(" Santos ") +
               text("main_freight1c") + QStringLiteral(" Anna ") + text(closing);
    }
    // `first` is passed in because the opening differs by case too. The harbour named stays
    // Santos, where the passengers were booked to, even when the check rewrites their destination
    // to Hamburg.
    static QString passenger_message(const QString& first, const char* closing) {
        return first + text("main_freight3a") + QStringLiteral(" Santos ") + text("main_freight3c") +
               QStringLiteral(" Anna ") + text(closing);
    }
};

} // namespace

TEST_F(deadlines, only_freight_with_a_penalty_and_a_running_deadline_is_counted) {
    struct row {
        int32_t limit;
        double penalty;
        int32_t after;
        bool message;
    };
    // A limit of 0 means that no deadline runs, so a count that reached 0 would stop there. The
    // step therefore goes from 1 straight to -1, and on to -2 the next day.
    const row rows[] = {
        {1, 50, -1, true},   // runs out today: never 0
        {3, 50, 2, false},
        {0, 50, 0, false},   // no running deadline
        {-5, 50, -6, false}, // overdue: one more day, no message
        {-1, 50, -2, false},
        {1, 0, 1, false},    // no penalty: never counted
        {-4, 0, -4, false},
        {2, -10, 2, false},
    };
    const int32_t s = new_ship(HUMAN, HAMBURG);
    ship(s).auf_see = 1;
    // All rows go onto one ship, so a single call has to treat each freight on its own terms.
    // Freight slots count from 1: row k lies in slot k + 1.
    for (const row& r : rows)
        load(s, COFFEE, SANTOS, 10, r.limit, r.penalty);
    do_freightdeadlines(s);
    int messages = 0;
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        EXPECT_EQ(ship(s).c_frachtlimit.item(int32_t(k) + 1), rows[k].after) << k;
        EXPECT_EQ(ship(s).c_frachtcodes.item(int32_t(k) + 1), COFFEE); // the order of the freights holds
        messages += rows[k].message;
    }
    // Only the first row expects a message, so the sum is 1: a freight that is already overdue is
    // counted on in silence.
    EXPECT_EQ(int(log.size()), messages);
    EXPECT_EQ(log.at(0).company, HUMAN);
    EXPECT_FALSE(log.at(0).popup);
    EXPECT_EQ(calls.front(), QStringLiteral("blink ") + QString::number(s));
}

TEST_F(deadlines, the_goods_message_says_where_the_ship_is_held) {
    struct row {
        int32_t auf_see, aufliegezeit, werftzeit, wartezeit;
        const char* closing;
    };
    // The first row sets all three counters and still expects the laid-up text, which fixes the
    // precedence: laid up, then shipyard, then waiting. The sentence for a ship at sea comes last,
    // when none of them is set.
    const row rows[] = {
        {0, 2, 3, 1, "main_freight2a"}, // laid up in port
        {1, 2, 0, 0, "main_freight2a"}, // laid up at sea
        {0, 0, 3, 1, "main_freight2b"},
        {0, 0, 0, 1, "main_freight2c"},
        {1, 0, 0, 0, "main_freight2d"},
    };
    for (const row& r : rows) {
        log.clear();
        const int32_t s = new_ship(HUMAN, HAMBURG);
        ShipRecord& sh = ship(s);
        sh.auf_see = r.auf_see;
        sh.aufliegezeit = r.aufliegezeit;
        sh.werftzeit = r.werftzeit;
        sh.wartezeit = r.wartezeit;
        load(s, COFFEE, SANTOS, 10, 1, 50);
        do_freightdeadlines(s);
        // An assertion that ends the test, because the next line reads the first entry.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].text, goods_message(r.closing)) << r.closing;
    }
}

TEST_F(deadlines, passengers_bound_elsewhere_are_rebooked_to_the_ship_destination) {
    struct row {
        int32_t auf_see, seezeit, aufliegezeit, destination;
        QString first;
        const char* closing;
        const char* extra; // nullptr: due where the ship goes, no extra line
    };
    const QString plain = QStringLiteral(" Ann Smith\r\n");
    // The passenger message takes its opening from the key attention1, while the goods message
    // uses main_attention1.
    const QString attention = text("attention1") + plain;
    // The closing depends on the ship's state, the extra line on whether the destinations differ.
    // The last row is laid up like the second, but its ship goes to Santos anyway, so the closing
    // stays and the extra line goes.
    const row rows[] = {
        {1, 2, 0, HAMBURG, plain, "main_freight3g", "main_freight3h"}, // lying still at sea
        {0, 0, 4, HAMBURG, plain, "main_freight3e", "main_freight3f"}, // laid up in port
        {1, 0, 4, HAMBURG, attention, "main_freight3d", "main_freight3b"}, // laid up at sea: the general case
        {0, 0, 0, HAMBURG, attention, "main_freight3d", "main_freight3b"},
        {0, 0, 4, SANTOS, plain, "main_freight3e", nullptr},
    };
    for (const row& r : rows) {
        log.clear();
        const int32_t s = new_ship(HUMAN, HAMBURG);
        ShipRecord& sh = ship(s);
        sh.auf_see = r.auf_see;
        sh.seezeit = r.seezeit;
        sh.aufliegezeit = r.aufliegezeit;
        sh.zielortidx = r.destination;
        load(s, TOURISTS, SANTOS, 40, 1, 20);
        do_freightdeadlines(s);
        ASSERT_EQ(log.size(), 1u);
        QString expected = passenger_message(r.first, r.closing);
        if (r.extra)
            expected += QStringLiteral("\r\n") + text(r.extra);
        EXPECT_EQ(log[0].text, expected) << r.closing;
        // The freight now carries the ship's destination; in the last row the two were equal from
        // the start.
        EXPECT_EQ(ship(s).c_frachtdest.item(1), r.destination);
        EXPECT_EQ(ship(s).c_frachtlimit.item(1), -1);
    }
}

TEST_F(deadlines, freight_naming_goods_outside_the_catalogue_ends_the_check) {
    const int32_t s = new_ship(HUMAN, HAMBURG);
    load(s, COFFEE, SANTOS, 10, 5, 50);
    load(s, 40, SANTOS, 10, 1, 50);
    load(s, COFFEE, SANTOS, 10, 5, 50);
    EXPECT_THROW(do_freightdeadlines(s), std::out_of_range);
    // Freights are handled in slot order and nothing is rolled back: slot 1 was already counted
    // from 5 to 4 when slot 2 threw, and slot 3 was never reached.
    EXPECT_EQ(ship(s).c_frachtlimit.item(1), 4);
    EXPECT_EQ(ship(s).c_frachtlimit.item(3), 5);
}

TEST_F(deadlines, a_ship_out_of_fuel_buys_emergency_fuel_at_one_million) {
    struct row {
        double capacity, bunker, after;
    };
    // The second row marks the boundary: adding 2,500 t to -30 would give 2,470, but a tank of
    // exactly 2,500 t ends up full, so the deficit is dropped there.
    const row rows[] = {
        {5000, -30, 2470}, // the day's deficit counts against the 2,500 t
        {2500, -30, 2500}, // a tank of 2,500 t or less is simply filled
        {800, -1, 800},
    };
    for (const row& r : rows) {
        log.clear();
        g_shiptypes[FREIGHTER].bunkerkap = r.capacity;
        // Each call charges the company, so its cash, expenses and reputation are set afresh for
        // every row.
        CompanyRecord& c = g_companies[HUMAN];
        c.barvermoegen = 1234567.5;
        c.ausgaben = 10;
        c.statusreeder = 5;
        const int32_t s = new_ship(HUMAN, HAMBURG);
        ship(s).bunker = r.bunker;
        ship(s).ausshiptotal = 7;
        do_fuelout(s);
        EXPECT_DOUBLE_EQ(ship(s).bunker, r.after) << r.capacity;
        // The same 1,000,000 is booked in four places: taken from the cash (1,234,567.5 to
        // 234,567.5) and added to the company's expenses, the ship's total and its fuel costs. The
        // price doesn't depend on the tonnes bought, as all three tanks cost the same.
        EXPECT_DOUBLE_EQ(c.barvermoegen, 234567.5);
        EXPECT_DOUBLE_EQ(c.ausgaben, 1000010);
        EXPECT_DOUBLE_EQ(ship(s).ausshiptotal, 1000007);
        EXPECT_DOUBLE_EQ(ship(s).ausshipfuel, 1000000);
        EXPECT_EQ(c.statusreeder, 3);
        ASSERT_EQ(log.size(), 1u);
        // The cash shown is the cash before the charge.
        EXPECT_EQ(log[0].text, QStringLiteral("?=company Blue Line\r\n?=money2 1,234,567.50\r\n?=ship1 Anna\r\n\r\n") +
                                   text("main_fuelout1"));
    }
    // Cash may go below 0.
    g_companies[COMPUTER].barvermoegen = 10;
    const int32_t s = new_ship(COMPUTER, HAMBURG);
    do_fuelout(s);
    // The full price is charged whatever the cash: 10 - 1,000,000 = -999,990.
    EXPECT_DOUBLE_EQ(g_companies[COMPUTER].barvermoegen, -999990);
}
