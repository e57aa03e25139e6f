// A company's daily finance, net worth, history ring and bankruptcy.
#include "core/random.h"
#include "day_world.h"
#include "simulation/company_finance.h"
#include "simulation/net_worth.h"

#include <QCoreApplication>
#include <QTimer>

#include <stdexcept>

namespace {

// Runs the daily booking steps on company 0 by hand, so that a test can set the company's fields
// between two days and see what one step books.
class finance : public day_world {
protected:
    // The campaign steps of one day, in the day step's order.
    void campaign_day() {
        // Popularity is updated last, so the payment judges the status point by the popularity
        // left from the day before.
        book_campaign(0, log_);
        book_campaign_change(0, log_);
        update_popularity(0, log_);
    }
    // Handed to every booking step; it stays empty as long as no step reports a failure.
    failure_record log_;
};

using net_worth = finance;

// The heading shared by the campaign and loan messages. %1 takes the cash after the booking, e.g.
// 900,000.00 once 100,000 of the 1,000,000 start cash is paid.
const QString CAMPAIGN_HEAD = QStringLiteral("Company: Blue Star\r\nCash: %1\r\n\r\nDear Jane Doe,\r\n");

} // namespace

TEST_F(finance, without_a_campaign_the_period_still_runs_and_popularity_falls_to_zero) {
    company().popularity = 0.03;
    for (int day = 0; day < 31; ++day) {
        campaign_day();
        // A counter of 0 marks the due day and is set back to 30. It then runs down to 0 over the
        // next 30 days, so a period lasts 31 days and the 32nd call shows 30 again.
        EXPECT_EQ(company().mperiod, 30 - day);
        // Popularity may dip slightly below 0 on its way down, but must end at exactly 0.
        EXPECT_GE(company().popularity, -0.01);
    }
    campaign_day();
    EXPECT_EQ(company().mperiod, 30);
    EXPECT_EQ(company().popularity, 0.0);
    EXPECT_EQ(company().barvermoegen, START_CASH);
    EXPECT_TRUE(messages.empty());
}

TEST_F(finance, a_paid_campaign_logs_its_price_and_may_earn_a_status_point) {
    company().marketing = 1;
    // Equal values mean that the campaign was not changed today, so only the period price is
    // booked and no charge for a change.
    company().lastmarketing = 1;
    company().popularity = 0.7;
    company().statusreeder = 9;
    campaign_day();
    EXPECT_EQ(company().barvermoegen, START_CASH - CAMPAIGN_1_PRICE);
    EXPECT_EQ(company().ausgaben, CAMPAIGN_1_PRICE);
    EXPECT_EQ(company().statusreeder, 10);
    EXPECT_EQ(company().mperiod, 30);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, CAMPAIGN_HEAD.arg(QStringLiteral("900,000.00")) +
                                     QStringLiteral("your marketing campaign has been paid.\r\nAmount: 100,000.00 USD\r\n"
                                                    "The campaign has raised your status by one point."));
    // Campaign 1 stops at 10 status points; campaign 2 goes on to 20.
    company().mperiod = 0;
    campaign_day();
    EXPECT_EQ(company().statusreeder, 10);
    EXPECT_FALSE(messages.back().first.contains(QStringLiteral("status")));
    company().marketing = company().lastmarketing = 2;
    // Campaign 2 costs 1,000,000, which would use up the start cash exactly and leave no positive
    // cash for the status point. Ten times as much covers both payments.
    company().barvermoegen = 10 * START_CASH;
    company().statusreeder = 19;
    company().mperiod = 0;
    campaign_day();
    EXPECT_EQ(company().statusreeder, 20);
    company().mperiod = 0;
    campaign_day();
    EXPECT_EQ(company().statusreeder, 20);
}

TEST_F(finance, the_status_point_needs_positive_cash_and_popularity_above_0_6) {
    // The cash is judged after the price of 100,000 is paid: 100,000 leaves 0 and 50,000 leaves
    // -50,000, neither of which is positive. A popularity of exactly 0.6 is not enough either.
    struct {
        double cash, popularity;
        int32_t status_after;
    } const cases[] = {{1000000, 0.7, 1}, {100000, 0.7, 0}, {50000, 0.7, 0}, {1000000, 0.6, 0}};
    for (const auto& c : cases) {
        company().marketing = company().lastmarketing = 1;
        // Makes the day a due day again, since the case before has set the counter to 30.
        company().mperiod = 0;
        company().barvermoegen = c.cash;
        company().popularity = c.popularity; // read before today's change
        company().statusreeder = 0;
        campaign_day();
        EXPECT_EQ(company().statusreeder, c.status_after) << c.cash << " " << c.popularity;
    }
}

TEST_F(finance, lowering_a_campaign_costs_one_more_period_of_the_old_one) {
    company().marketing = company().lastmarketing = 2;
    // Five days before the due day, so the price booked today can only come from the change.
    company().mperiod = 5;
    company().marketing = 1; // chosen in the office today
    campaign_day();
    EXPECT_EQ(company().barvermoegen, START_CASH - CAMPAIGN_2_PRICE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].first.endsWith(QStringLiteral("Amount: 1,000,000.00 USD")));
    // The change is charged once. These four days take the counter from 4 to 0 without booking
    // anything.
    for (int day = 0; day < 4; ++day)
        campaign_day();
    EXPECT_EQ(company().barvermoegen, START_CASH - CAMPAIGN_2_PRICE);
    campaign_day(); // next period day
    // The price is taken even when the cash does not cover it: 1,000,000 - 1,000,000 - 100,000 =
    // -100,000.
    EXPECT_EQ(company().barvermoegen, START_CASH - CAMPAIGN_2_PRICE - CAMPAIGN_1_PRICE);

    // From 1 to 0 costs 100,000 more; from 0 to 2 nothing until the period day.
    company().barvermoegen = START_CASH;
    company().marketing = 0;
    campaign_day();
    EXPECT_EQ(company().barvermoegen, START_CASH - CAMPAIGN_1_PRICE);
    company().barvermoegen = START_CASH;
    company().marketing = 2;
    // The raise itself books nothing. Today the counter falls from 1 to 0, and tomorrow is the due
    // day on which the new price is paid.
    company().mperiod = 1;
    campaign_day();
    EXPECT_EQ(company().barvermoegen, START_CASH);
    campaign_day();
    EXPECT_EQ(company().barvermoegen, START_CASH - CAMPAIGN_2_PRICE);
}

TEST_F(finance, popularity_settles_near_1_under_campaign_1_and_stays_below_10_04_under_campaign_2) {
    // The counter outlasts the 601 days of this test, so no payment and no status point
    // interferes.
    company().mperiod = 1000; // nothing falls due
    company().marketing = company().lastmarketing = 1;
    company().popularity = 0.5;
    for (int day = 0; day < 200; ++day)
        campaign_day();
    EXPECT_NEAR(company().popularity, 1, 0.02);
    company().marketing = company().lastmarketing = 2;
    for (int day = 0; day < 400; ++day) {
        campaign_day();
        EXPECT_LT(company().popularity, 10.04 + 1e-9);
    }
    EXPECT_GT(company().popularity, 10);
    company().marketing = company().lastmarketing = 5; // no such campaign: nothing changes
    const double before = company().popularity;
    campaign_day();
    EXPECT_EQ(company().popularity, before);
}

TEST_F(finance, overhead_is_1000_plus_2000_times_the_home_income_tax) {
    book_overhead(0, log_);
    // 1000 + 2000 x 0.25 = 1500, so the home harbour starts with an income tax of 0.25. Without
    // the tax only the 1000 remain, which makes 2500 in total.
    EXPECT_DOUBLE_EQ(company().barvermoegen, START_CASH - 1500);
    g_harbours.at(0).einkommensteuer = 0;
    book_overhead(0, log_);
    EXPECT_DOUBLE_EQ(company().barvermoegen, START_CASH - 2500);
    EXPECT_DOUBLE_EQ(company().ausgaben, 2500);
    EXPECT_TRUE(messages.empty());
}

TEST_F(finance, loan_interest_falls_every_92nd_day_and_keeps_the_loan) {
    company().bankkredit = 500000;
    company().zinsschuld = 0.03;
    company().zeitperkredit = 91;
    // The interest falls due when the counter passes 91, not when it reaches it: 91 calls bring it
    // to 91 and book nothing, the next one charges and restarts at 0.
    for (int day = 0; day < 91; ++day)
        book_loan_interest(0, log_);
    EXPECT_EQ(company().barvermoegen, START_CASH);
    book_loan_interest(0, log_);
    EXPECT_EQ(company().zeitkredit, 0);
    // The rate applies to the whole period: 500,000 x 0.03 = 15,000. The loan itself is not paid
    // off by it.
    EXPECT_DOUBLE_EQ(company().barvermoegen, START_CASH - 15000);
    EXPECT_DOUBLE_EQ(company().ausgzins, 15000);
    EXPECT_EQ(company().bankkredit, 500000);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, CAMPAIGN_HEAD.arg(QStringLiteral("985,000.00")) +
                                     QStringLiteral("the interest on your bank loan is due.\r\nAmount: 15,000.00 USD"));
}

TEST_F(finance, no_loan_books_nothing_but_restarts_the_period_and_a_new_loan_keeps_the_count) {
    company().zeitperkredit = 91;
    company().zeitkredit = 91;
    book_loan_interest(0, log_);
    EXPECT_EQ(company().zeitkredit, 0);
    EXPECT_TRUE(messages.empty());
    // A loan taken late in a period pays a whole period's interest within days.
    company().zeitkredit = 90;
    company().bankkredit = 100000;
    company().zinsschuld = 0.03;
    book_loan_interest(0, log_);
    book_loan_interest(0, log_);
    EXPECT_DOUBLE_EQ(company().barvermoegen, START_CASH - 3000);
}

TEST_F(finance, the_office_robbery_needs_a_long_absence_and_redraws_the_counter_every_day) {
    std::vector<QStringList> news;
    // Takes the place of the news display and keeps its three texts for comparison.
    g_hooks.kit.show_news = [&](const QString& headline, const QString& log_text, const QString& paper) {
        news.push_back({headline, log_text, paper});
    };
    company().buerozeit = 210; // difficulty 0: limit 210
    // A robbery takes two draws, one for the loot and one for the new counter. At 0.5 the loot is
    // 15 % of the cash, 150,000 of 1,000,000, and the counter becomes 12.
    script_random({0.5f, 0.5f});
    check_office_robbery(0, log_);
    EXPECT_DOUBLE_EQ(company().barvermoegen, START_CASH * 0.85);
    EXPECT_EQ(company().buerozeit, 12);
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(news[0][0], QStringLiteral("Blue Star robbed!"));
    // The log text names the cash before the loss, the newspaper text below the cash after it.
    EXPECT_EQ(news[0][1], QStringLiteral("Jane Doe,\r\nmoney has gone missing from your office!\r\n"
                                         "Missing: 150,000.00 USD\r\nCash: 1,000,000.00 USD"));
    EXPECT_EQ(news[0][2], QStringLiteral("Burglars broke into the office of Jane Doe and got away unseen.\r\n"
                                         "They took 150,000.00 USD\r\nThe company's cash now stands at 850,000.00 USD"));
    // Within the limit only the counter is drawn again.
    script_random({0.0f});
    check_office_robbery(0, log_);
    EXPECT_EQ(company().buerozeit, 2);
    EXPECT_EQ(news.size(), 1u);
}

TEST_F(net_worth, a_company_with_a_worn_mortgaged_ship_and_a_loan_goes_bankrupt) {
    // -200,000 - 1,000,000 - 500,000 + 2,000,000 x 0.9 x 0.5 = -800,000
    company().barvermoegen = -200000;
    company().bankkredit = 1000000;
    const int32_t s = add_ship();
    ship(s).schiffszustand = 0.5;
    ship(s).hypowert = 500000;
    const int32_t lost = add_ship();
    ship(lost).valid = SHIP_LOST;
    // So large that the net worth would be far off if the mortgage of a lost ship were still
    // subtracted.
    ship(lost).hypowert = 9e9; // no longer counted
    net_worth_parts parts;
    get_net_worth(0, parts);
    EXPECT_DOUBLE_EQ(parts.net_worth, -800000);
    EXPECT_DOUBLE_EQ(parts.fleet_value, 900000);
    EXPECT_DOUBLE_EQ(parts.ship_mortgages, 500000);
    EXPECT_DOUBLE_EQ(parts.bank_loan, 1000000);

    std::vector<int32_t> shown;
    g_hooks.bankruptcy.show_twkpleite = [&] {
        shown.push_back(g_cur_company);
        g_screen_busy = 0;
    };
    book_company_standing(0, log_);
    EXPECT_EQ(company().pleite, 1);
    EXPECT_EQ(shown, std::vector<int32_t>{0});
    // Bankruptcy removes the ship still in service, but a ship already lost keeps its state.
    EXPECT_EQ(ship(s).valid, SHIP_REMOVED);
    EXPECT_EQ(ship(lost).valid, SHIP_LOST);
    EXPECT_EQ(company().verlauf_networth.at(1), -800000); // the histories go on on the day of the bankruptcy
    EXPECT_EQ(company().tage, 1);
}

TEST_F(net_worth, bankruptcy_needs_both_negative_net_worth_and_negative_cash) {
    struct {
        double cash, loan;
        int32_t pleite;
    } const cases[] = {{0, 1, 0}, {100, 1000, 0}, {-1, 0, 1}, {-0.01, 0, 1}};
    for (const auto& c : cases) {
        company().pleite = 0;
        company().barvermoegen = c.cash;
        company().bankkredit = c.loan;
        book_company_standing(0, log_);
        EXPECT_EQ(company().pleite, c.pleite) << c.cash << " " << c.loan;
    }
    // Negative cash is no bankruptcy while the ships are worth more.
    company().pleite = 0;
    company().barvermoegen = -1000;
    company().bankkredit = 0;
    add_ship();
    book_company_standing(0, log_);
    EXPECT_EQ(company().pleite, 0);
    EXPECT_FALSE(log_.any());
}

TEST_F(net_worth, shares_count_and_a_ship_of_condition_zero_only_counts_its_mortgage) {
    g_shares.at(3).shares_value = 12.5;
    // 100 shares of number 3 at 12.5 each make the 1,250 expected below.
    company().user_aktien = {PortfolioRecord{3, 100, 0, 0}};
    company().anzahlaktien = 1;
    const int32_t s = add_ship();
    ship(s).schiffszustand = 0;
    ship(s).hypowert = 250;
    add_ship(1); // another company's ship
    net_worth_parts parts;
    get_net_worth(0, parts);
    EXPECT_DOUBLE_EQ(parts.share_value, 1250);
    EXPECT_EQ(parts.fleet_value, 0);
    EXPECT_DOUBLE_EQ(parts.net_worth, START_CASH + 1250 - 250);
    EXPECT_THROW(get_net_worth(9, parts), std::out_of_range);
    // The failed call has also cleared the earlier result, so a caller who catches the exception
    // does not find old figures in the parts.
    EXPECT_EQ(parts.net_worth, 0);
}

TEST_F(net_worth, the_history_ring_wraps_after_365_days) {
    for (int day = 1; day <= 365; ++day) {
        company().barvermoegen = day;
        book_company_standing(0, log_);
    }
    // The position moves on before the values are stored: day 1 goes to slot 1, day 364 to slot
    // 364 and day 365 to slot 0. Day 366 then overwrites slot 1, while the day count runs on.
    EXPECT_EQ(company().verlaufptr, 0);
    EXPECT_EQ(company().verlauf_cash.at(1), 1);
    EXPECT_EQ(company().verlauf_cash.at(364), 364);
    EXPECT_EQ(company().verlauf_cash.at(0), 365);
    company().barvermoegen = 366;
    book_company_standing(0, log_);
    EXPECT_EQ(company().verlauf_cash.at(1), 366);
    EXPECT_EQ(company().verlauf_networth.at(1), 366);
    EXPECT_EQ(company().verlauf_cash.at(HISTORY_RING_DAYS), 0); // never written
    EXPECT_EQ(company().tage, 366);
}

TEST_F(net_worth, the_bankruptcy_screen_opens_for_a_computer_company_and_is_waited_for) {
    company().aiplayer = 1;
    company().barvermoegen = -5;
    QStringList steps;
    g_hooks.main.set_main_visible = [&](bool visible) { steps << (visible ? "main shown" : "main hidden"); };
    g_hooks.bankruptcy.show_twkpleite = [&] {
        steps << QStringLiteral("pleite %1").arg(g_cur_company);
        // The screen closes only 150 ms later, from the event loop, so the booking must keep
        // handling events while it waits. If it returned at once, "closed" would be missing from
        // the steps, and the main window must not come back before it.
        QTimer::singleShot(150, [&] {
            steps << QStringLiteral("closed");
            g_screen_busy = 0;
        });
    };
    book_company_standing(0, log_);
    EXPECT_EQ(steps, QStringList({"pleite 0", "main hidden", "closed", "main shown"}));
    EXPECT_EQ(company().pleite, 1);
}
