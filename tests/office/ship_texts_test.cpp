// The ship performance screen's texts: money figures with the fleet comparison, the description, the status
// text at sea and in port, and the type data.
#include "tests/office/office_fixture.h"

#include "office/ship_figures.h"
#include "office/ship_status.h"

namespace {

// These are indexes into the harbour table of the test world. The expected texts below print them
// as Hamburg and Singapore, so the fixture's harbour order must agree.
constexpr int16_t HAMBURG = 0, SINGAPORE = 1;
const QString CRLF = QStringLiteral("\r\n");

// Each test puts ships into the global tables, calls one of the text functions with the ship's
// index and compares the whole text or single lines of it. Captions and values are parallel
// columns, so the same line index is used for both.
class ship_texts : public office_world {
protected:
    // Sets the two totals from which the result is taken: income 5000 and expenses 1200 give
    // 3,800. The expense categories are not touched, so a test sets them itself.
    static int32_t ship_with_result(const char* name, double income, double expenses, int owner = 0) {
        const int32_t s = cargo_ship(name, owner);
        g_ships.at(std::size_t(s)).einshiptotal = income;
        g_ships.at(std::size_t(s)).ausshiptotal = expenses;
        return s;
    }
    static ShipRecord& ship(int32_t s) { return g_ships.at(std::size_t(s)); }
    // Empty parts are kept, so blank lines count as entries, and a text ending in a line break
    // would give one extra empty entry at the end.
    static QStringList lines(const QString& text) { return text.split(CRLF); }
};

TEST_F(ship_texts, figures_list_the_eleven_totals_the_result_and_the_condition) {
    const int32_t s = ship_with_result("Mira", 5000, 1200);
    // The categories add up to 700.75 while the total shown stays at 1,200.00: the expense total
    // is read from its own field and not summed from the categories.
    ship(s).ausshipfuel = 700.25;
    ship(s).ausshipsonst = 0.5;
    ship(s).schiffszustand = 0.875;
    const figure_columns f = ship_figures(s, 0);
    const QStringList captions = lines(f.captions), values = lines(f.values);
    // One ship: no comparison, so the two empty lines and the condition follow the result.
    ASSERT_EQ(captions.size(), 17);
    ASSERT_EQ(values.size(), 17);
    EXPECT_FALSE(f.values.endsWith(CRLF));
    EXPECT_EQ(captions[0], text("perf_exp1"));
    EXPECT_EQ(values[0], QStringLiteral("5,000.00 USD"));
    EXPECT_EQ(values[1], QStringLiteral("1,200.00 USD"));
    EXPECT_EQ(captions[2], QString());
    EXPECT_EQ(captions[3], text("perf_exp3"));
    EXPECT_EQ(captions[11], text("perf_exp11"));
    EXPECT_EQ(values[6], QStringLiteral("700.25 USD"));   // fuel, the fourth category
    EXPECT_EQ(values[11], QStringLiteral("0.50 USD"));
    EXPECT_EQ(values[12], QString());
    EXPECT_EQ(captions[13], text("perf_expres1"));
    EXPECT_EQ(values[13], QStringLiteral("3,800.00 USD"));
    // The joined string is empty only if both lines are. These two lines separate the result from
    // the condition when there is no comparison.
    EXPECT_EQ(values[14] + values[15], QString());
    EXPECT_EQ(captions[16], text("k2_shcond"));
    EXPECT_EQ(values[16], QStringLiteral("87.5 %"));
}

// The expected figures equal the ship's result divided by the absolute value of the fleet average.
// A loss of 50 against an average of -100 therefore stays -50 %, where a plain division would turn
// it into +50 %.
TEST_F(ship_texts, relative_performance_against_the_fleet_average_takes_the_ships_own_sign) {
    struct fleet_case {
        double mine, other;
        const char* shown;
    };
    // Fleet sums 200 (average 100), -200 (average -100), 100 (-50 + 150 gives average 50).
    for (const fleet_case& c : {fleet_case{300, -100, "300.0 %"}, fleet_case{-100, 300, "-100.0 %"},
                                fleet_case{-50, -150, "-50.0 %"}, fleet_case{50, -250, "50.0 %"},
                                fleet_case{-50, 150, "-100.0 %"}}) {
        // Every case needs a fleet of exactly two ships; ships left from the case before would
        // shift the average.
        reset();
        SetUp();
        // A signed result is split into two non-negative totals: -100 becomes income 0 and
        // expenses 100.
        const int32_t mine = ship_with_result("Mira", std::max(c.mine, 0.0), std::max(-c.mine, 0.0));
        ship_with_result("Nora", std::max(c.other, 0.0), std::max(-c.other, 0.0));
        // If this ship counted, its million would swamp the average and every expected percentage
        // would be off.
        ship_with_result("Otto", 1e6, 0, 1); // another company's ship is not in the fleet
        // The comparison takes the place of the first blank line after the result. value() gives
        // an empty string for a missing line, so the check fails instead of reading past the end.
        EXPECT_EQ(lines(ship_figures(mine, 0).captions).value(14), QStringLiteral("relative performance:")) << c.mine;
        EXPECT_EQ(lines(ship_figures(mine, 0).values).value(14), QString::fromLatin1(c.shown)) << c.mine;
    }
}

TEST_F(ship_texts, no_comparison_for_a_fleet_summing_to_zero_or_with_lost_ships_only) {
    const int32_t a = ship_with_result("Mira", 100, 0);
    const int32_t b = ship_with_result("Nora", 0, 100);
    EXPECT_FALSE(relative_performance(a, 0).has_value()); // sum 0
    // Without the lost ship the sum is 100 and no longer zero, so it is now the number of ships
    // that rules out a comparison.
    ship(b).valid = SHIP_LOST;
    EXPECT_FALSE(relative_performance(a, 0).has_value()); // one ship counted
    EXPECT_EQ(lines(ship_figures(a, 0).captions).size(), 17);
}

TEST_F(ship_texts, clearing_zeroes_the_totals_only_and_the_comparison_goes_when_all_are_cleared) {
    const int32_t a = ship_with_result("Mira", 900, 100);
    const int32_t b = ship_with_result("Nora", 700, 200);
    // All nine categories start at a non-zero value, so each zero checked below must come from the
    // clearing.
    ship(a).ausshiprep = ship(a).ausshipmaint = ship(a).ausshipstra = ship(a).ausshipfuel = 1;
    ship(a).ausshiplauf = ship(a).ausshiphypo = ship(a).ausshipkanal = ship(a).ausshipschlepper = 1;
    ship(a).ausshipsonst = 1;
    ship(a).schiffszustand = 0.5;
    const double cash = company().barvermoegen;
    clear_ship_totals(a);
    const QStringList values = lines(ship_figures(a, 0).values);
    // Indexes 2 and 12 are left out because they are the blank lines.
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13})
        EXPECT_EQ(values[i], QStringLiteral("0.00 USD")) << i;
    // The fleet sum is 0 + 500, so there is an average of 250 to compare with. A result of zero is
    // written with two digits before the point.
    EXPECT_EQ(values[14], QStringLiteral("00.0 %")); // the fleet still made money through Nora
    EXPECT_EQ(values.last(), QStringLiteral("50.0 %"));
    EXPECT_EQ(company().barvermoegen, cash);
    // Now both results are zero and so is the sum, which brings back the layout of 17 lines.
    clear_ship_totals(b);
    EXPECT_EQ(lines(ship_figures(a, 0).values).size(), 17);
}

// ---- the description and the status text ----

TEST_F(ship_texts, description_names_owner_cash_ship_and_the_freight_due_first) {
    GoodsRecord coffee, people, lower;
    coffee.warenname = QStringLiteral("Coffee");
    people.warenname = QStringLiteral("Passenger");
    lower.warenname = QStringLiteral("passenger");
    const int16_t c = int16_t(add_goods(coffee)), p = int16_t(add_goods(people)), l = int16_t(add_goods(lower));
    const int32_t s = cargo_ship("Mira");
    ShipRecord& m = ship(s);
    m.ausgangsortidx = HAMBURG;
    // One freight is spread over three parallel lists, so each call must add to all three to keep
    // the positions matched.
    auto load = [&](int16_t goods, int16_t dest, int32_t days) {
        m.c_frachtcodes.add(goods);
        m.c_frachtdest.add(dest);
        m.c_frachtlimit.add(days);
    };
    // No freight, then only freights without a deadline: no delivery lines.
    const QString plain = text("company") + " Anna Lines" + CRLF + text("money2") + " 1,000,000.00 USD" + CRLF +
                          text("ship1") + " Mira" + CRLF + CRLF;
    EXPECT_EQ(ship_description(s), plain + get_ship_text(int16_t(s)));
    load(c, SINGAPORE, 0);
    load(c, SINGAPORE, -1);
    EXPECT_EQ(ship_description(s), plain + get_ship_text(int16_t(s)));

    load(p, SINGAPORE, 7);
    load(c, HAMBURG, 7); // the same deadline later in the list loses
    load(l, HAMBURG, 9);
    // "Passenger" gains an s in the text, whereas the lower-case goods name further down is
    // printed unchanged. The second delivery line starts with a space.
    const QString delivery = text("wo_del1a") + " Passengers " + text("wo_del1b") + " Singapore" + CRLF + " " +
                             text("wo_del1c") + " 7 " + text("k_super2c") + CRLF;
    EXPECT_EQ(ship_description(s), text("company") + " Anna Lines" + CRLF + text("money2") + " 1,000,000.00 USD" +
                                       CRLF + text("ship1") + " Mira" + CRLF + delivery + CRLF +
                                       get_ship_text(int16_t(s)));
    // item() counts from 1: entries 3 and 4 are the two freights with 7 days. Moved to 20, they
    // leave the fifth, with 9 days, as the one due first.
    m.c_frachtlimit.item(3) = 20;
    m.c_frachtlimit.item(4) = 20;
    EXPECT_TRUE(ship_description(s).contains(text("wo_del1a") + " passenger " + text("wo_del1b") + " Hamburg"));
}

TEST_F(ship_texts, status_at_sea_tells_from_to_held_speed_and_days_to_go) {
    const int32_t s = cargo_ship("Mira");
    ShipRecord& m = ship(s);
    m.auf_see = 1;
    m.ausgangsortidx = HAMBURG;
    m.zielortidx = SINGAPORE;
    m.fahrtschub = 12.5;
    m.routenlenall = 8000;
    m.currentroutenpos = 500;
    const QString from_to = text("wo_del2") + " Hamburg" + CRLF + text("wo_del3") + " Singapore" + CRLF;
    auto speed_days = [&](const char* speed, const char* days) {
        return text("wo_del5") + " " + speed + " kn" + CRLF + text("wo_del6a") + " " + days + " " + text("wo_del6b") + CRLF;
    };
    EXPECT_EQ(get_ship_text(int16_t(s)), from_to + speed_days("12.5", "25.0")); // 7500 / 12.5 / 24
    // A running seezeit adds one line between the harbours and the speed; the days to go do not
    // change.
    m.seezeit = 2;
    EXPECT_EQ(get_ship_text(int16_t(s)), from_to + text("wo_del4") + CRLF + speed_days("12.5", "25.0"));
    m.seezeit = 0;
    m.currentroutenpos = 9000; // past the end
    // The distance left would be -1000, and the text shows 0.0 days instead of a negative number.
    EXPECT_EQ(get_ship_text(int16_t(s)), from_to + speed_days("12.5", "0.0"));
    m.fahrtschub = 0;
    // A speed of zero must give 0.0 days too, not the outcome of a division by zero.
    EXPECT_EQ(get_ship_text(int16_t(s)), from_to + speed_days("0.0", "0.0"));
    m.zielortidx = 100000; // outside the harbour table: that line is left out
    EXPECT_EQ(get_ship_text(int16_t(s)), text("wo_del2") + " Hamburg" + CRLF + speed_days("0.0", "0.0"));
}

// The counters are set from the weakest to the strongest and none is reset, so each step shows
// that the new one wins over all those set before.
TEST_F(ship_texts, status_in_port_names_the_first_counter_that_runs) {
    const int32_t s = cargo_ship("Mira");
    ShipRecord& m = ship(s);
    m.ausgangsortidx = SINGAPORE;
    const QString in_port = text("wo_del7") + " Singapore" + CRLF;
    auto waiting = [&](const char* key, const char* days) {
        // One day reads "1 day".
        return in_port + text(key) + " " + days + " " +
               text(QByteArray(days) == "1" ? "k_super2c_one" : "k_super2c") + CRLF;
    };
    m.loeschzeit = 3; // only unloading: nothing of the table
    EXPECT_EQ(get_ship_text(int16_t(s)), in_port + text("wo_del13") + CRLF);
    m.ladezeit = 2;
    // The days are the 2 of ladezeit, not the 3 of loeschzeit, which is still set.
    EXPECT_EQ(get_ship_text(int16_t(s)), waiting("Discharging", "2"));
    m.werftzeit = 4;
    EXPECT_EQ(get_ship_text(int16_t(s)), waiting("wo_del11", "4"));
    m.wartezeit = 1;
    EXPECT_EQ(get_ship_text(int16_t(s)), waiting("wo_del10", "1"));
    m.aufliegezeit = 5;
    EXPECT_EQ(get_ship_text(int16_t(s)), waiting("wo_del9", "5"));
    m.neukauft = 1; // the delivery wins over the lay-up, with the waiting days
    // The 1 comes from wartezeit although aufliegezeit holds 5; neukauft is only a flag and brings
    // no days of its own.
    EXPECT_EQ(get_ship_text(int16_t(s)), waiting("wo_del8", "1"));
}

TEST_F(ship_texts, type_data_for_bulk_and_container_types) {
    ShipTypeRecord bulk;
    bulk.dwt = 45000.4;
    bulk.anzahl_passagiere = 0;
    bulk.max_geschw = 14.5;
    bulk.breite = 32.25;
    bulk.laenge = 190;
    ShipTypeRecord box;
    box.TEU = 1000;
    box.kuehlschiff_TEU = 200;
    box.anzahl_passagiere = 12;
    box.max_geschw = 21;
    box.breite = 28;
    box.laenge = 180.5;
    const int32_t b = add_ship_type(bulk), c = add_ship_type(box);
    // The tonnage loses its fraction, 14.5 kn shows as 14 and 32.25 m as 32.2. The text ends with
    // a space and no line break.
    EXPECT_EQ(ship_type_data(b), text("wo_delinfo1") + " 45,000, " + text("wo_delinfo3") + " 0" + CRLF +
                                     text("wo_delinfo5") + " 14 kn " + text("wo_delinfo6") + " 32.2 m " +
                                     text("wo_delinfo7") + " 190.0 m ");
    // With TEU set, the first line starts with the container figures, and no tonnage appears for
    // this type.
    EXPECT_EQ(ship_type_data(c), text("wo_delinfo4") + " 1,000, " + text("wo_delinfo2") + " 200, " +
                                     text("wo_delinfo3") + " 12" + CRLF + text("wo_delinfo5") + " 21 kn " +
                                     text("wo_delinfo6") + " 28.0 m " + text("wo_delinfo7") + " 180.5 m ");
}

} // namespace
