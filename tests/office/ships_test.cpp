// The office's ship pages without a window: maintenance cost, mortgages by class and age, re-registration fees
// and names.
#include "tests/office/office_fixture.h"

#include "office/office_ships.h"

namespace {

// The tests call the page functions directly with a company index, a ship index and an amount,
// then check the message key or figures returned and the ship and company records. The world is
// fixed at 2010, so the year a type was built decides its age.
class office_ships : public office_world {
protected:
    void SetUp() override {
        // The base world must be set up first, because the lines after it change its year and one
        // of its harbours.
        office_world::SetUp();
        set_game_year(2010);
        HarbourRecord& home = g_harbours.at(1);
        // These two values enter the registration fee. With them a ship in perfect condition has a
        // fixed part of 653.75 USD, and the figures in the fee tests depend on that.
        home.prozwirksam = 0.8;
        home.einkommensteuer = 0.25;
    }

    // A ship of a new type of the class and year (mortgage value 900,000 USD).
    static int32_t ship_of(const char* kategorie, int year, int owner = 0, const char* name = "Alpha") {
        return cargo_ship(name, owner, year, kategorie);
    }
    static ShipRecord& ship(int32_t s) { return g_ships.at(std::size_t(s)); }
};

// ---- maintenance ----

TEST_F(office_ships, maintenance_costs_follow_condition_price_running_cost_and_level) {
    const int32_t s = ship_of("CARGO", 2010);
    ship(s).schiffszustand = 0.5;
    ship(s).kaufpreis = 1000000;
    ship(s).betriebskosten = 2000;
    // (0.5 x 1,000,000 x 0.0043 + 2000 x 0.45) x (4 - level) / 2 = 3050 x (4 - level) / 2
    const double expected[MAINT_LEVELS] = {6100, 4575, 3050, 1525, 0};
    for (int32_t level = 0; level < MAINT_LEVELS; ++level)
        EXPECT_DOUBLE_EQ(maintenance_cost(s, level), expected[level]) << level;
    // In perfect condition only the running-cost part is paid; below 1 USD nothing is.
    ship(s).schiffszustand = 1;
    EXPECT_DOUBLE_EQ(maintenance_cost(s, 0), 1800);
    ship(s).betriebskosten = 2;
    EXPECT_DOUBLE_EQ(maintenance_cost(s, 2), 0); // 0.90
    // The 1 USD limit applies after the level factor: the same 0.90 doubled at level 0 is 1.80 and
    // is charged.
    EXPECT_DOUBLE_EQ(maintenance_cost(s, 0), 1.8);
}

TEST_F(office_ships, the_page_shows_the_ship_at_a_level_and_the_fleet_at_its_stored_levels) {
    const int32_t a = ship_of("CARGO", 2010);
    const int32_t b = ship_of("CARGO", 2010, 0, "Beta");
    const int32_t other = ship_of("CARGO", 2010, 1, "Gamma");
    const int32_t sold = ship_of("CARGO", 2010, 0, "Delta");
    for (int32_t s : {a, b, other, sold})
        ship(s).betriebskosten = 1000; // 450 x (4 - level) / 2 in perfect condition
    // The removed ship keeps its record and owner, so the fleet sum has to skip it by its state.
    ship(sold).valid = SHIP_REMOVED;
    ship(a).maintlevel = 2; // 450
    ship(b).maintlevel = 0; // 900
    // Asks for ship a at level 0 while level 2 is stored. The quote is 900 for the level asked,
    // but the fleet line adds the stored levels, 450 + 900 = 1,350.
    const maintenance_quote q = show_maint(0, a, 0);
    EXPECT_DOUBLE_EQ(q.cost, 900);
    EXPECT_EQ(q.labels.titles, text("bu_maint3") + QStringLiteral("\r\n") + text("bu_maint4") + QStringLiteral("\r\n") +
                                   text("bu_maint5"));
    EXPECT_EQ(q.labels.amounts, QStringLiteral("1,000.00 USD\r\n900.00 USD\r\n1,350.00 USD"));
    EXPECT_EQ(q.condition, text("k2_shcond") + QStringLiteral(" 100.0"));

    set_ship_maintenance(a, 4);
    EXPECT_EQ(ship(a).maintlevel, 4);
    EXPECT_DOUBLE_EQ(ship(a).maintcost, 0);
    // Ship a now costs nothing, so the sum is ship b's 900 alone.
    EXPECT_DOUBLE_EQ(fleet_maintenance(0), 900);

    company().maintainance = 2;
    // Level 1 costs 450 x 3 / 2 = 675 for each ship of the company, whatever level it had before.
    apply_maintenance_to_all(0, 1);
    EXPECT_EQ(company().maintainance, 2); // the default stays
    for (int32_t s : {a, b})
        EXPECT_DOUBLE_EQ(ship(s).maintcost, 675) << s;
    EXPECT_EQ(ship(other).maintlevel, 0);
    EXPECT_EQ(popularity_line(0), text("bu_marke5") + QStringLiteral(" 0.0"));
}

// ---- mortgages ----

TEST_F(office_ships, the_bank_lends_by_class_and_age_of_the_type) {
    // The rows sit on both sides of the age limits: in 2010 a type from 2005 is 5 years old and
    // still new, one from 2004 is pre-owned, 1999 with 11 years still is, and 1998 with 12 is old.
    // Age alone does not decide: old CARGO gets nothing, while old SPECIAL and TANKER types still
    // get a loan.
    struct row {
        const char* kategorie;
        int year;
        int16_t age_class;
        double factor;
    };
    for (const row& r : {row{"CARGO", 2005, AGE_NEW, 0.6}, row{"CARGO", 2004, AGE_PREOWNED, 0.4},
                         row{"CARGO", 1999, AGE_PREOWNED, 0.4}, row{"CARGO", 1998, AGE_OLD, 0},
                         row{"SPECIAL", 1950, AGE_OLD, 0.5}, row{"LINERS", 2010, AGE_NEW, 0.6},
                         row{"TANKER", 1990, AGE_OLD, 1.0}}) {
        const int32_t s = ship_of(r.kategorie, r.year);
        const ShipTypeRecord& type = g_shiptypes.at(std::size_t(ship(s).s_info_idx));
        EXPECT_EQ(age_class(type_age(type)), r.age_class) << r.kategorie << " " << r.year;
        EXPECT_DOUBLE_EQ(mortgage_factor(type), r.factor) << r.kategorie << " " << r.year;
        EXPECT_DOUBLE_EQ(raisable_mortgage(s), r.factor * 900000) << r.kategorie << " " << r.year;
    }
}

TEST_F(office_ships, the_mortgage_value_follows_condition_and_economy) {
    const int32_t s = ship_of("TANKER", 2010);
    ship(s).schiffszustand = 0.5;
    glob_skonjunktur = 1.2;
    // Price, condition, economy and a factor of 0.9 are multiplied, here to 540,000 USD.
    EXPECT_DOUBLE_EQ(mortgage_value(s), 1000 * 1000 * 0.5 * 1.2 * 0.9);
    ship(s).hypowert = mortgage_value(s) - 1; // exactly 1 USD left counts as nothing
    EXPECT_EQ(raisable_mortgage(s), 0);
    // The second line differs from that of the old cargo ship in the next test: here the class is
    // lent money but the mortgage is used up, there the factor itself is 0.
    EXPECT_EQ(raise_explanation(s, 0), text("bu_rmmo1") + QStringLiteral("\r\n") + text("bu_rmmo3") + QStringLiteral("\r\n"));
}

TEST_F(office_ships, an_old_cargo_ship_explains_why_nothing_is_lent) {
    const int32_t s = ship_of("CARGO", 1998);
    EXPECT_EQ(raise_explanation(s, raisable_mortgage(s)),
              text("bu_rmmo1") + QStringLiteral("\r\n") + text("bu_rmmo2") + QStringLiteral("\r\n"));
    EXPECT_EQ(raise_mortgage(0, s, 1000, raisable_mortgage(s)).message, QStringLiteral("bu_rok2"));
    const int32_t fresh = ship_of("CARGO", 2010);
    // The third line names the sum still available, 0.6 x 900,000.
    EXPECT_EQ(raise_explanation(fresh, 540000).split(QStringLiteral("\r\n"))[2],
              text("bu_rmmo6") + QStringLiteral(" 540,000.00 USD"));
}

TEST_F(office_ships, raising_refuses_in_order_and_books_the_whole_amount) {
    const int32_t s = ship_of("CARGO", 2010);
    const double limit = raisable_mortgage(s); // 540,000
    struct row {
        int32_t ship;
        double amount, limit;
        const char* key;
    };
    // The second row shows the order: 100 is also above a limit of 0, yet the answer is bu_rok2,
    // so an empty limit is checked before the amount.
    for (const row& r : {row{-1, 100, limit, "bu_rok1"}, row{s, 100, 0, "bu_rok2"}, row{s, limit + 0.01, limit, "bu_rok3"},
                         row{s, -5, limit, "bu_rok4"}, row{s, 0, limit, "bu_rok5"}}) {
        const page_answer a = raise_mortgage(0, r.ship, r.amount, r.limit);
        EXPECT_EQ(a.message, QString::fromLatin1(r.key));
        EXPECT_FALSE(a.booked);
    }
    // None of the refusals may have changed the debt or the cash.
    EXPECT_EQ(ship(s).hypowert, 0);
    EXPECT_EQ(company().barvermoegen, 1000000);

    const page_answer a = raise_mortgage(0, s, limit, limit);
    EXPECT_TRUE(a.booked);
    EXPECT_TRUE(a.message.isEmpty()); // no box confirms a raise
    EXPECT_DOUBLE_EQ(ship(s).hypowert, 540000);
    // The raised sum goes to the ship's debt, the cash and the income alike, without any
    // deduction.
    EXPECT_DOUBLE_EQ(company().barvermoegen, 1540000);
    EXPECT_DOUBLE_EQ(company().einverk, 540000);
    EXPECT_DOUBLE_EQ(ship(s).hypozinsatz, 0.02);
    EXPECT_EQ(ship(s).zeitperhypo, 90);
    // The limit is worked out afresh as 0.6 x 900,000 less the existing 540,000.
    EXPECT_EQ(raisable_mortgage(s), 0); // chosen again, nothing more
}

TEST_F(office_ships, paying_off_accepts_a_few_cents_over_and_forgives_a_rest_below_1_01) {
    const int32_t s = ship_of("CARGO", 2010);
    struct row {
        double amount;
        const char* key;
        double left;
    };
    // The limits are narrow: 0.50 over the debt is accepted and 0.60 is not. Paying 99,999 leaves
    // 1.00, which is dropped, while 99,998 leaves 2.00 standing as debt.
    for (const row& r : {row{100000.50, "bu_payoffm2", 0}, row{100000.60, "bu_repay4", 100000},
                         row{99999.00, "bu_payoffm2", 0}, row{99998.00, "bu_payoffm3", 2},
                         row{0, "bu_payoffm5", 100000}, row{-1, "bu_payoffm4", 100000}}) {
        // Debt and cash are restored for each row because an accepted payment changes both.
        ship(s).hypowert = 100000;
        company().barvermoegen = 1000000;
        const page_answer a = pay_off_mortgage(0, s, r.amount);
        EXPECT_EQ(a.message, QString::fromLatin1(r.key)) << r.amount;
        EXPECT_DOUBLE_EQ(ship(s).hypowert, r.left) << r.amount;
        // In this table a row that leaves the full 100,000 is a refusal, so the remaining debt
        // also tells whether a booking is expected.
        EXPECT_EQ(a.booked, r.left != 100000) << r.amount;
    }
    EXPECT_EQ(pay_off_mortgage(0, -1, 5).message, QStringLiteral("bu_payoffm1"));
}

TEST_F(office_ships, a_pay_off_may_overdraw_the_cash_by_200000_before_the_surcharge) {
    const int32_t s = ship_of("CARGO", 2010);
    ship(s).hypowert = 500000;
    company().barvermoegen = 0;
    EXPECT_EQ(pay_off_mortgage(0, s, 200000.01).message, QStringLiteral("bu_repay1"));
    EXPECT_EQ(pay_off_mortgage(0, s, 200000).message, QStringLiteral("bu_payoffm3"));
    // The surcharge is 8 %: 200,000 costs 216,000. The cash check looks at the amount without it,
    // so the cash may end below -200,000.
    EXPECT_DOUBLE_EQ(company().barvermoegen, -216000);
    EXPECT_DOUBLE_EQ(company().ausgaben, 216000);
    // The debt falls by the amount paid, not by the surcharge.
    EXPECT_DOUBLE_EQ(ship(s).hypowert, 300000);
    // The whole rest: refused while cash is short, then paid at 108 %.
    EXPECT_EQ(pay_off_whole_mortgage(0, s).message, QStringLiteral("bu_repay1"));
    // Cash of 100,000 plus the 200,000 overdraft just covers the rest of 300,000; the limit itself
    // is accepted.
    company().barvermoegen = 100000;
    EXPECT_EQ(pay_off_whole_mortgage(0, s).message, QStringLiteral("bu_payoffs2"));
    EXPECT_DOUBLE_EQ(company().barvermoegen, 100000 - 324000);
    EXPECT_EQ(ship(s).hypowert, 0);
    EXPECT_EQ(pay_off_whole_mortgage(0, s).message, QStringLiteral("bu_payoffs3"));
    EXPECT_EQ(pay_off_whole_mortgage(0, -1).message, QStringLiteral("bu_payoffs1"));
}

// ---- re-registration ----

TEST_F(office_ships, the_fee_grows_with_tonnage_wear_tax_and_cost_factor) {
    struct row {
        double nrt, condition, rate, fixed, fee;
    };
    // The fee is tonnage x rate + fixed part: 3000 x 1.25475 + 653.75 = 4418. The rate steps down
    // above 5000 and above 25000, with both limits still in the lower band. At condition 0.5 the
    // middle rate, 0.435 x 1.195, is multiplied by 2.5 and the fixed part by 1.5.
    for (const row& r : {row{3000, 1, 1.25475, 653.75, 4418.0}, row{12000, 0.5, 1.2995625, 980.625, 16575.375},
                         row{5000, 1, 1.05 * 1.195, 653.75, 5000 * 1.05 * 1.195 + 653.75},
                         row{5000.5, 1, 0.435 * 1.195, 653.75, 5000.5 * 0.435 * 1.195 + 653.75},
                         row{25000, 1, 0.435 * 1.195, 653.75, 25000 * 0.435 * 1.195 + 653.75},
                         row{25000.5, 1, 0.35 * 1.195, 653.75, 25000.5 * 0.35 * 1.195 + 653.75}}) {
        const int32_t s = ship_of("CARGO", 2010);
        g_shiptypes.at(std::size_t(ship(s).s_info_idx)).nrt = r.nrt;
        ship(s).schiffszustand = r.condition;
        const registration_fee f = gt_regfee(0, s);
        EXPECT_NEAR(f.rate, r.rate, 1e-9) << r.nrt;
        EXPECT_NEAR(f.fixed, r.fixed, 1e-9) << r.nrt;
        EXPECT_NEAR(f.fee, r.fee, 1e-7) << r.nrt;
    }
    // The fixed part depends on the harbour's tax and disappears without it.
    g_harbours.at(1).einkommensteuer = 0;
    EXPECT_EQ(gt_regfee(0, 0).fixed, 0);
}

TEST_F(office_ships, the_quote_has_five_lines_with_an_empty_fourth) {
    const int32_t s = ship_of("CARGO", 2010);
    g_shiptypes.at(std::size_t(ship(s).s_info_idx)).nrt = 3000;
    const two_columns q = registration_quote(gt_regfee(0, s));
    EXPECT_EQ(q.titles, QStringLiteral("NRT:\r\n") + text("office2_sname_nrt1") + QStringLiteral("\r\n") +
                            text("office2_sname_fixed") + QStringLiteral("\r\n\r\n") + text("office2_sname_total"));
    // The rate is rounded for display only. The total uses the full 1.25475; with 1.25 it would be
    // 4,403.75.
    EXPECT_EQ(q.amounts, QStringLiteral(" 3000 t\r\n1.25 USD\r\n653.75 USD\r\n\r\n4,418.00 USD"));
}

TEST_F(office_ships, names_are_unique_among_ships_in_service_and_compared_exactly) {
    const int32_t mine = ship_of("CARGO", 2010, 0, "Anna");
    ship_of("CARGO", 2010, 1, "Ben");
    const int32_t sunk = ship_of("CARGO", 2010, 1, "Clara");
    ship(sunk).valid = SHIP_LOST;
    g_shiptypes.at(std::size_t(ship(mine).s_info_idx)).nrt = 3000; // fee 4,418.00
    EXPECT_EQ(reregister_ship(0, mine, QStringLiteral("Ben")), QStringLiteral("office2_sname_already"));
    // The ship's own current name counts as taken as well, so no fee is charged for a change that
    // changes nothing.
    EXPECT_EQ(reregister_ship(0, mine, QStringLiteral("Anna")), QStringLiteral("office2_sname_already"));
    EXPECT_EQ(company().barvermoegen, 1000000);
    company().barvermoegen = 4417.99;
    // Clara passes the name check, so this answer comes from the cash check, with one cent
    // missing.
    EXPECT_EQ(reregister_ship(0, mine, QStringLiteral("Clara")), QStringLiteral("office2_sname_noten"));
    company().barvermoegen = 4418;
    // An empty answer means the new name is booked; cash equal to the fee is enough.
    EXPECT_EQ(reregister_ship(0, mine, QStringLiteral("Clara")), QString()); // a lost ship's name is free
    EXPECT_EQ(ship(mine).name1, QStringLiteral("Clara"));
    EXPECT_DOUBLE_EQ(company().barvermoegen, 0);
    EXPECT_DOUBLE_EQ(company().ausgaben, 4418);
    company().barvermoegen = 10000;
    EXPECT_EQ(reregister_ship(0, mine, QStringLiteral("CLARA")), QString()); // capitals make another name
    // The full fee is due again for the second change.
    EXPECT_DOUBLE_EQ(company().barvermoegen, 10000 - 4418);
}

} // namespace
