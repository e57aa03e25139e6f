// The set-up rules without a window: options, ship supply, start year, start money, the computer's home port.
#include "newgame/new_game.h"

#include "newgame_fixture.h"

using new_game = newgame_test;

TEST_F(new_game, the_ship_market_is_scaled_by_the_number_of_companies_halves_to_even) {
    struct row {
        int32_t companies, on_market, expected;
    };
    // The number on the market times ship_supply_tenths, divided by 10 and rounded with halves to
    // even: 5 x 17 = 85 gives 8, and 3 x 23 = 69 gives 7.
    const row rows[] = {
        {2, 5, 8},  // 85 tenths: 8.5 goes to 8
        {3, 3, 7},  // 6.9
        {1, 7, 7},  // one company changes nothing
        {8, 0, 0},  // none stays none
        {4, 5, 14}, // 14.0
        {8, 1, 4},  // 3.9
    };
    for (const row& r : rows) {
        // Starts the catalogue again, so that the type added next lands at index 0, where the
        // check reads it.
        ship_info_cnt = 0;
        add_ship_type(QStringLiteral("t"), r.on_market);
        wizard_choices c;
        // The choice is the index of the option, one less than the number of companies.
        c.companies = int16_t(r.companies - 1);
        hand_over_game_options(c);
        EXPECT_EQ(noplayers, r.companies);
        EXPECT_EQ(g_shiptypes.at(0).maxshipavailable, r.expected) << r.companies << " companies, " << r.on_market;
    }
    const int32_t factors[] = {10, 17, 23, 28, 32, 35, 37, 39};
    for (int32_t n = 1; n <= 8; ++n)
        EXPECT_EQ(ship_supply_tenths(n), factors[n - 1]);
}

TEST_F(new_game, the_hand_over_sets_every_game_option_from_the_choices) {
    struct row {
        int16_t simulation;
        bool real_ship;
        int32_t useshipsim;
    };
    // Mode 0 ignores real_ship. From 1 on the result is 2 x simulation - 1, plus 1 with a real
    // ship: 3 with a real ship gives 6.
    const row modes[] = {{0, false, 0}, {0, true, 0}, {1, false, 1}, {1, true, 2},
                         {2, false, 3}, {2, true, 4}, {3, false, 5}, {3, true, 6}};
    for (const row& r : modes) {
        wizard_choices c;
        c.simulation = r.simulation;
        c.real_ship = r.real_ship;
        hand_over_game_options(c);
        EXPECT_EQ(useshipsim, r.useshipsim) << r.simulation << " " << r.real_ship;
    }
    // The last choice gives -1 instead of a number of hours.
    const int32_t hours[] = {1, 2, 3, 5, -1};
    for (int16_t k = 0; k < 5; ++k) {
        wizard_choices c;
        c.play_time = k;
        hand_over_game_options(c);
        EXPECT_EQ(playduration, hours[k]);
    }
    // Set to 1 beforehand, so that the zeros below show that the hand-over writes these two
    // options and does not just leave them.
    use3dforkara = useinternetupdates = 1;
    wizard_choices c;
    c.level = 2;
    c.companies = 7;
    hand_over_game_options(c);
    EXPECT_EQ(playlevel, 2);
    EXPECT_EQ(noplayers, 8);
    EXPECT_EQ(usestockmarket, 0) << "the wizard's stock market box stays unticked";
    EXPECT_EQ(use3dforkara, 0);
    EXPECT_EQ(useinternetupdates, 0);
}

TEST_F(new_game, the_start_year_is_the_leading_number_kept_within_1975_and_2021) {
    struct row {
        const char* text;
        int year;
    };
    // A text without a number counts as too low and gives 1975. A leading blank is skipped, 1985.5
    // is rounded to 1986, and 1e30 ends at the lower limit, not the upper.
    const row rows[] = {
        {"1990", 1990}, {"1960", 1975}, {"2050", 2021}, {"", 1975}, {"abc", 1975},
        {"1990a", 1990}, // not a whole number: its leading number, never today's date
        {" 1985", 1985}, {"1985.5", 1986}, {"2021", 2021}, {"1975", 1975}, {"1e30", 1975},
    };
    for (const row& r : rows) {
        // A date and time far from any expected result, so a row that left either untouched would
        // fail.
        startedate = QDateTime(QDate(2030, 7, 4), QTime(13, 14));
        set_start_date(QString::fromLatin1(r.text));
        EXPECT_EQ(startedate, QDateTime(QDate(r.year, 1, 1), QTime(0, 0))) << r.text;
    }
}

TEST_F(new_game, a_new_game_starts_the_dates_from_now) {
    g_last_year = 1999;
    g_last_month = 5;
    startedate = g_session_start = QDateTime(QDate(1980, 1, 1), QTime(0, 0));
    // Taken before the call: both dates must lie at or after this moment, which holds however long
    // the call takes.
    const QDateTime before = QDateTime::currentDateTime();
    clear_start_dates();
    EXPECT_GE(startedate, before);
    EXPECT_GE(g_session_start, before);
    EXPECT_EQ(g_last_year, 0);
    EXPECT_EQ(g_last_month, 0);
}

TEST_F(new_game, start_money_by_level_and_year_is_not_rounded) {
    struct row {
        int year;
        double beginner, advanced, expert;
    };
    // The amounts are anchored at 2002 and change by 1,800,000 / 27 a year, for experts by
    // 1,700,000 / 27. 1975 is 27 years earlier, so a beginner has 5,000,000 - 1,800,000 =
    // 3,200,000.
    const row rows[] = {
        {1975, 3200000.0, 2200000.0, 1300000.0},
        {1985, 5000000.0 - 17 * 1800000.0 / 27, 4000000.0 - 17 * 1800000.0 / 27, 3000000.0 - 17 * 1700000.0 / 27},
        {2002, 5000000.0, 4000000.0, 3000000.0},
        {2021, 5000000.0 + 19 * 1800000.0 / 27, 4000000.0 + 19 * 1800000.0 / 27, 3000000.0 + 19 * 1700000.0 / 27},
    };
    for (const row& r : rows) {
        EXPECT_DOUBLE_EQ(start_money(0, r.year), r.beginner) << r.year;
        EXPECT_DOUBLE_EQ(start_money(1, r.year), r.advanced) << r.year;
        EXPECT_DOUBLE_EQ(start_money(2, r.year), r.expert) << r.year;
    }
    EXPECT_NEAR(start_money(1, 1985), 2866666.6667, 0.0001);
    // The amount rounded to two decimals must not come out: the fraction is kept.
    EXPECT_NE(start_money(1, 1985), 2866666.67);
    EXPECT_NEAR(start_money(2, 2021), 4196296.2963, 0.0001);
    // 102 years before 2002 the formula would go below zero, so the lower limit takes over; 98
    // years after it the upper one does.
    EXPECT_DOUBLE_EQ(start_money(2, 1900), 1000000.0) << "never below one million";
    EXPECT_DOUBLE_EQ(start_money(0, 2100), 7000000.0) << "never above seven million";
}

// Scores: running-cost factor x 10 + income tax.
class home_port : public newgame_test {
protected:
    void SetUp() override {
        newgame_test::SetUp();
        add_harbour(QStringLiteral("Aden"), 0.10, 0.20);     // 0: 1.2
        add_harbour(QStringLiteral("Bergen"), 0.05, 0.10);   // 1: 0.6
        add_harbour(QStringLiteral("Cadiz"), 0.05, 0.10);    // 2: 0.6, same as Bergen
        add_harbour(QStringLiteral("Durban"), 0.08, 0.30);   // 3: 1.1
        add_harbour(QStringLiteral("Eilat"), 0.20, 0.00);    // 4: 2.0
        // Level 2 is the expert level, the one at which a computer looks for a port itself. A test
        // of the other levels sets its own.
        playlevel = 2;
    }
    // Gives back the message of enter_company, which is empty when the company keeps the harbour
    // chosen for it.
    QString enter(int32_t company, int32_t harbour, bool computer) {
        company_entry e;
        e.owner = QStringLiteral("Owner %1").arg(company);
        e.company = QStringLiteral("Line %1").arg(company);
        e.harbour = harbour;
        e.computer = computer;
        return enter_company(company, e);
    }
};

TEST_F(home_port, an_expert_computer_takes_the_free_harbour_of_lowest_score_lowest_index_first) {
    // The computer is given Eilat, which has the highest score, so it has to move. Bergen and
    // Cadiz tie at 0.6 and the lower index wins.
    EXPECT_EQ(enter(0, 4, true), get_text(QStringLiteral("user_e_ai1")) + QStringLiteral(" Bergen"));
    EXPECT_EQ(g_companies[0].hometown, 1);
    EXPECT_EQ(g_companies[0].aiplayer, 1);
    // Bergen is taken: of the two equal scores the next lowest index wins.
    EXPECT_EQ(enter(1, 4, true), get_text(QStringLiteral("user_e_ai1")) + QStringLiteral(" Cadiz"));
    EXPECT_EQ(g_companies[1].hometown, 2);
}

TEST_F(home_port, a_chosen_harbour_of_the_lowest_score_stays_without_a_message) {
    EXPECT_TRUE(enter(0, 1, true).isEmpty());
    EXPECT_EQ(g_companies[0].hometown, 1);
    // Cadiz scores the same as the chosen Bergen: only a strictly lower score moves the company.
    EXPECT_TRUE(enter(1, 1, true).isEmpty()) << "keeps the harbour the first company has";
    EXPECT_EQ(g_companies[1].hometown, 1);
}

TEST_F(home_port, a_second_expert_computer_never_gets_the_first_ones_harbour_by_the_rule) {
    enter(0, 2, true); // Cadiz, lowest with Bergen: stays
    EXPECT_EQ(g_companies[0].hometown, 2);
    // Aden scores 1.2, so this company moves. Cadiz is taken, which leaves Bergen as the lowest
    // free harbour.
    enter(1, 0, true);
    EXPECT_EQ(g_companies[1].hometown, 1) << "Bergen, not the taken Cadiz";
}

TEST_F(home_port, people_and_computers_below_expert_keep_the_chosen_harbour) {
    EXPECT_TRUE(enter(0, 4, false).isEmpty());
    EXPECT_EQ(g_companies[0].hometown, 4);
    EXPECT_EQ(g_companies[0].aiplayer, 0);
    playlevel = 0;
    EXPECT_TRUE(enter(1, 4, true).isEmpty()) << "a harbour another company has already";
    EXPECT_EQ(g_companies[1].hometown, 4);
    EXPECT_EQ(g_companies[1].aiplayer, 1);
    // Below expert the rule names no harbour at all, even though free ones are left.
    EXPECT_EQ(computer_home_port(2, 1), NO_HARBOUR);
}

TEST_F(new_game, a_company_gets_its_names_as_typed_its_start_money_and_a_robbery_counter) {
    add_harbour(QStringLiteral("Rotterdam"), 0.1, 0.1);
    playlevel = 1;
    set_start_date(QStringLiteral("1985"));
    // A value put in beforehand, to show that entering a company writes its own fields and does
    // not clear the record.
    g_companies[3].statusreeder = 7;
    company_entry e;
    e.owner = QStringLiteral(" Anna ");
    e.company = QStringLiteral("   ");
    e.harbour = 0;
    // Two draws, one for each call of give_start_money below. The counter is ten times the draw:
    // 0.25 gives 2.5 and 0.75 gives 7.5, both rounded to even.
    script_random({0.25f, 0.75f});
    EXPECT_TRUE(enter_company(3, e).isEmpty());
    // The amount depends on the level and the start year, so both were set above before this call.
    give_start_money(3);
    const CompanyRecord& c = g_companies[3];
    EXPECT_EQ(c.namereeder, QStringLiteral(" Anna ")) << "not trimmed";
    EXPECT_EQ(c.companyname, QStringLiteral("   "));
    EXPECT_EQ(c.hometown, 0);
    EXPECT_EQ(c.aiplayer, 0);
    EXPECT_DOUBLE_EQ(c.barvermoegen, 4000000.0 - 17 * 1800000.0 / 27);
    EXPECT_EQ(c.buerozeit, 2) << "2.5 goes to 2";
    EXPECT_EQ(c.statusreeder, 7) << "other fields keep what the reset left";
    give_start_money(3);
    EXPECT_EQ(c.buerozeit, 8) << "a second confirmation draws again: 7.5 goes to 8";
}
