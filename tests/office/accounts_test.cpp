// The office's money without a window: outlook, profit and loss with Clear, bank account, credit and repayment.
#include "tests/office/office_fixture.h"

#include "core/formats.h"
#include "core/globals.h"
#include "office/office_accounts.h"
#include "office/office_visit.h"

namespace {

// Checks the office's money rules by calling its functions directly and comparing the texts,
// message keys and company fields that come out. A test sets fields of company(), runs a page
// function or a booking, and reads the same record again. The page functions return lines joined
// by CR LF, which lines() takes apart. work_out_credit yields a limit while borrow_credit is
// handed one as an argument, so the two are tested apart. Tests that set no cash rely on the
// fixture's 1,000,000.
class office_accounts : public office_world {};

// split keeps empty parts, so a text that ends in CR LF yields one element more than it has lines.
// The size checks depend on this: 7 for the outlook's six closed lines, 11 for eleven lines
// without a closing break.
QStringList lines(const QString& text) { return text.split(QStringLiteral("\r\n")); }

TEST_F(office_accounts, the_outlook_of_a_company_without_ships_counts_zero_ships) {
    company().statusreeder = 7;
    const QStringList l = lines(business_outlook(0));
    ASSERT_EQ(l.size(), 7); // six lines, each ended by CR LF
    EXPECT_EQ(l[0], text("bu_ginfo1") + QStringLiteral(" Anna Lines"));
    EXPECT_EQ(l[1], text("bu_ginfo2") + QStringLiteral(" Anna"));
    EXPECT_EQ(l[2], text("bu_ginfo3") + QStringLiteral(" Singapore"));
    EXPECT_EQ(l[3], text("bu_ginfo4") + QStringLiteral(" 1,000,000.00 USD"));
    // The two counts stand after two blanks, the texts and the cash above after one.
    EXPECT_EQ(l[4], text("bu_ginfo5") + QStringLiteral("  0"));
    EXPECT_EQ(l[5], text("bu_ginfo6") + QStringLiteral("  7"));
    EXPECT_EQ(l[6], QString());
}

TEST_F(office_accounts, only_the_companys_ships_in_service_count) {
    // Company 0 owns four of these five ships; the lost and the removed one drop out, which leaves
    // 2. The first entry spells out std::pair because bare braces alone give the compiler no
    // element type to deduce.
    for (auto [owner, valid] : {std::pair{0, SHIP_IN_SERVICE}, {0, SHIP_IN_SERVICE}, {0, SHIP_LOST},
                                {0, SHIP_REMOVED}, {1, SHIP_IN_SERVICE}}) {
        ShipRecord s;
        s.ownerindex = owner;
        s.valid = valid;
        append_ship(s);
    }
    EXPECT_EQ(ships_in_service(0), 2);
    EXPECT_EQ(lines(business_outlook(0))[4], text("bu_ginfo5") + QStringLiteral("  2"));
}

TEST_F(office_accounts, the_visit_counter_is_a_whole_day_from_1_to_11) {
    // r x 10 + 1 to the nearest whole number, halves to even: 0.05 gives 1.5 -> 2, 0.15 gives 2.5 -> 2.
    const std::vector<std::pair<float, int32_t>> cases = {
        {0.0f, 1}, {0.04f, 1}, {0.05f, 2}, {0.15f, 2}, {0.25f, 4}, {0.5f, 6}, {0.96f, 11}, {0.99999994f, 11}};
    for (auto [r, expected] : cases) {
        script_random({r});
        draw_buerozeit(0);
        EXPECT_EQ(company().buerozeit, expected) << "r = " << r;
    }
}

// The expected numbers fit (code of the first letter + company) mod 4: 65 + 0 gives 1, 65 + 3
// gives 0, and 65 + 4 gives 1 again.
TEST_F(office_accounts, the_picture_follows_company_0s_owner_and_the_office_company) {
    int16_t counter = 0;
    company(0).namereeder = QStringLiteral("Anna"); // "A" is 65
    EXPECT_EQ(office_picture_number(0, counter), 1);
    EXPECT_EQ(office_picture_number(3, counter), 0);
    EXPECT_EQ(office_picture_number(4, counter), office_picture_number(0, counter)); // companies 0 and 4 alike
    // With the company's own letter, 90 + 3 would give 1; the 0 that is still expected shows that
    // this name plays no part.
    company(3).namereeder = QStringLiteral("Zed"); // only company 0's owner counts
    EXPECT_EQ(office_picture_number(3, counter), 0);
    company(0).namereeder = QStringLiteral("\u00c4rne"); // Ä is 196 in the save game's single bytes
    // 196 + 1 = 197 gives 1. The first UTF-8 byte of the letter is 195 and would give 0, so the
    // encoding matters here.
    EXPECT_EQ(office_picture_number(1, counter), 1);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(office_picture(0), QStringLiteral("\\images\\buero1"));
    EXPECT_EQ(office_picture(3), QStringLiteral("\\images\\buero0"));
}

TEST_F(office_accounts, the_edition_turns_through_the_four_pictures) {
    g_edition_brisane = -1;
    // The counter carries the position from call to call, so the same variable must go into all
    // five. The letter rule would give 65 + 2 = 67, picture 3, five times over; here the run
    // starts at 2 and the fifth picture repeats the first.
    int16_t counter = 0;
    QStringList shown;
    for (int i = 0; i < 5; ++i)
        shown << office_picture(office_picture_number(2, counter));
    EXPECT_EQ(shown, QStringList({"\\images\\buero2", "\\images\\buero3", "\\images\\buero0", "\\images\\buero1",
                                  "\\images\\buero2"}));
}

TEST_F(office_accounts, profit_and_loss_shows_eleven_lines_and_clear_zeroes_the_period) {
    // A reference into the live record, so the checks after the clearing read the changed fields.
    CompanyRecord& c = company();
    c.einrede = 50000;
    c.einverk = 2000;
    c.ausgaben = 70000;
    c.ausgzins = 1500.5;
    c.bankkredit = 30000;
    c.barvermoegen = 100000;
    two_columns page = profit_and_loss_page(0);
    const QStringList titles = lines(page.titles);
    QStringList amounts = lines(page.amounts);
    ASSERT_EQ(titles.size(), 11); // no line break after the last
    ASSERT_EQ(amounts.size(), 11);
    EXPECT_EQ(titles[0], text("bu_stat1"));
    EXPECT_EQ(titles[8], text("get_stat_akt1"));
    EXPECT_EQ(titles[10], text("bu_stat10"));
    // The fifth amount is the period's result: 50,000 + 2,000 - 70,000 - 1,500.50 = -19,500.50.
    // The last is cash less loan: 100,000 - 30,000 = 70,000.
    EXPECT_EQ(amounts, QStringList({"50,000.00 USD", "2,000.00 USD", "70,000.00 USD", "1,500.50 USD",
                                    "-19,500.50 USD", "0.00 USD", "0.00 USD", "30,000.00 USD", "0.00 USD",
                                    "100,000.00 USD", "70,000.00 USD"}));

    clear_accounting_period(0);
    amounts = lines(profit_and_loss_page(0).amounts);
    // The four period fields are zeroed and the result computed from them follows. The balance
    // rows below must keep their amounts, since cash and loan outlive a period.
    EXPECT_EQ(amounts.mid(0, 5), QStringList(5, QStringLiteral("0.00 USD")));
    EXPECT_EQ(amounts.mid(5), QStringList({"0.00 USD", "0.00 USD", "30,000.00 USD", "0.00 USD",
                                           "100,000.00 USD", "70,000.00 USD"}));
    EXPECT_EQ(c.barvermoegen, 100000);
    EXPECT_EQ(c.bankkredit, 30000);
}

TEST_F(office_accounts, the_bank_account_has_a_heading_an_empty_line_and_four_amounts) {
    company().bankkredit = 1234.5;
    const two_columns page = bank_account_page(0);
    // Both columns have six lines with the empty one in the same place, so that titles and amounts
    // stay level side by side.
    EXPECT_EQ(lines(page.titles), QStringList({text("bu_allinf1"), QString(), text("bu_allinf3"), text("bu_allinf4"),
                                               text("bu_allinf5"), text("bu_allinf6")}));
    EXPECT_EQ(lines(page.amounts), QStringList({text("bu_allinf2"), QString(), "1,000,000.00 USD", "1,234.50 USD",
                                                "0.00 USD", "0.00 USD"}));
}

// The credit line of a company without ships: net worth = cash - loan.
TEST_F(office_accounts, the_credit_line_follows_status_and_net_worth) {
    // One row of the table: the company's state, then the expected offer. An empty refusal means
    // that credit is granted.
    struct credit_case {
        int32_t status;
        double cash;
        double loan;
        const char* refusal;
        double limit;
        double factor;
    };
    // The first two rows have ample cash, so their refusal comes from the status alone. The first
    // two refusals leave the factor at 0, whereas bu_credacc3 comes after the factor is known and
    // keeps 0.7.
    const std::vector<credit_case> cases = {
        {2, 10000000, 0, "bu_credacc1", 0, 0},
        {0, 10000000, 0, "bu_credacc1", 0, 0},
        {3, 1000000, 0, "", 100000, 0.1},
        {4, 1000000, 0, "", 200000, 0.2},
        {5, 1000000, 0, "", 200000, 0.2},
        {7, 1000000, 0, "", 300000, 0.3},
        {9, 1000000, 0, "", 500000, 0.5},
        {10, 1000000, 0, "", 700000, 0.7},
        {25, 1000000, 0, "", 700000, 0.7},
        {3, 100000, 0, "", 10000, 0.1},          // net worth exactly 100,000 passes
        {3, 99999.99, 0, "bu_credacc2", 0, 0},   // one cent less does not
        {3, 109900, 9900, "", 100, 0.1},          // 100,000 x 0.1 - 9,900: a limit of exactly 100 opens
        {10, 339900.01, 139900.01, "bu_credacc3", 0, 0.7}, // 200,000 x 0.7 - 139,900.01 = 99.99 is refused
    };
    for (const credit_case& k : cases) {
        company().statusreeder = k.status;
        company().barvermoegen = k.cash;
        company().bankkredit = k.loan;
        const credit_offer offer = work_out_credit(0);
        SCOPED_TRACE(testing::Message() << "status " << k.status << " cash " << k.cash << " loan " << k.loan);
        EXPECT_EQ(offer.refusal, QString::fromLatin1(k.refusal));
        // The limit is the product of net worth and factor less the loan, so it gets a tolerance;
        // the factor is compared exactly.
        EXPECT_NEAR(offer.limit, k.limit, 1e-6);
        EXPECT_EQ(offer.factor, k.factor);
    }
}

TEST_F(office_accounts, the_request_page_names_limit_and_factor) {
    company().statusreeder = 3;
    const QStringList l = lines(credit_conditions(work_out_credit(0)));
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[1], text("bu_credacc5") + QStringLiteral(" 100,000.00 USD"));
    // The factor 0.1 is shown as a whole percentage between two texts.
    EXPECT_EQ(l[2], text("bu_credacc6a") + QStringLiteral(" 10 % ") + text("bu_credacc6b"));
}

TEST_F(office_accounts, borrowing_sets_rate_and_period_for_the_whole_loan) {
    CompanyRecord& c = company();
    c.zeitkredit = 40;
    page_answer a = borrow_credit(0, 3000, 100000);
    EXPECT_EQ(a.message, QStringLiteral("bu_okcred3"));
    EXPECT_TRUE(a.close_page);
    EXPECT_EQ(c.bankkredit, 3000);
    EXPECT_EQ(c.barvermoegen, 1003000);
    // Borrowed money is booked in einverk too, a field that the profit and loss page adds to the
    // period's result.
    EXPECT_EQ(c.einverk, 3000);
    EXPECT_EQ(c.zinsschuld, 0.12);
    EXPECT_EQ(c.zeitperkredit, 365);
    // The record holds one rate and one period, so the values after this second borrowing replace
    // 0.12 and 365 for the whole 4,000.
    a = borrow_credit(0, 1000, 100000);
    EXPECT_EQ(c.bankkredit, 4000);
    EXPECT_EQ(c.zinsschuld, 0.03);
    EXPECT_EQ(c.zeitperkredit, 91);
    EXPECT_EQ(c.zeitkredit, 40); // the running period goes on
}

TEST_F(office_accounts, borrowing_refuses_what_the_page_does_not_allow) {
    struct borrow_case {
        double amount;
        const char* message;
        bool closes;
        double loan_after;
    };
    // Of the three refusals, the amount above the limit is the one that closes the page; the other
    // two leave it open for another entry.
    const std::vector<borrow_case> cases = {
        {-1, "bu_okcred1", false, 0},
        {0, "bu_okcred4", false, 0},
        {5000.01, "bu_okcred2", true, 0},
        {5000, "bu_okcred3", true, 5000}, // exactly the limit
    };
    for (const borrow_case& k : cases) {
        // Reset for each row, so that loan_after is what this row alone has borrowed.
        company().bankkredit = 0;
        const page_answer a = borrow_credit(0, k.amount, 5000);
        EXPECT_EQ(a.message, QString::fromLatin1(k.message)) << k.amount;
        EXPECT_EQ(a.close_page, k.closes) << k.amount;
        EXPECT_EQ(company().bankkredit, k.loan_after) << k.amount;
    }
}

TEST_F(office_accounts, repaying_costs_112_percent_and_may_overdraw_by_200000) {
    CompanyRecord& c = company();
    c.bankkredit = 300000;
    c.barvermoegen = 0;
    page_answer a = repay_credit(0, 200000);
    EXPECT_EQ(a.message, QStringLiteral("bu_repay2"));
    EXPECT_TRUE(a.close_page);
    // 200,000 x 1.12 = 224,000. The overdraft bound applies to the amount before the surcharge:
    // with no cash, 200,000 passes although the account ends below -200,000.
    EXPECT_DOUBLE_EQ(c.barvermoegen, -224000);
    EXPECT_DOUBLE_EQ(c.ausgaben, 224000);
    EXPECT_EQ(c.bankkredit, 100000);

    c.barvermoegen = 0;
    c.bankkredit = 300000;
    a = repay_credit(0, 200000.01);
    EXPECT_EQ(a.message, QStringLiteral("bu_repay1"));
    EXPECT_FALSE(a.close_page);
    c.bankkredit = 100000;
    // One cent above the loan. The cash is still 0, but this amount is well within the overdraft,
    // so the loan is what stops it.
    EXPECT_EQ(repay_credit(0, 100000.01).message, QStringLiteral("bu_repay4"));
    EXPECT_EQ(repay_credit(0, -5).message, QStringLiteral("bu_repay3"));
    EXPECT_EQ(c.bankkredit, 100000);

    // Nothing repaid is still a repayment; everything repaid leaves no loan.
    EXPECT_EQ(repay_credit(0, 0).message, QStringLiteral("bu_repay2"));
    // Still 0: neither the refusals nor the repayment of 0 has charged anything.
    EXPECT_EQ(c.barvermoegen, 0);
    c.barvermoegen = 200000;
    EXPECT_EQ(repay_credit(0, 100000).message, QStringLiteral("bu_repay2"));
    EXPECT_EQ(c.bankkredit, 0);
}

TEST_F(office_accounts, typed_amounts_read_a_comma_as_the_decimal_mark) {
    EXPECT_EQ(parse_decimal(QStringLiteral("1,5")), 1.5);
    // A comma is not a thousands separator: this reads as 1 with three decimals.
    EXPECT_EQ(parse_decimal(QStringLiteral("1,000")), 1);
    EXPECT_EQ(parse_decimal(QStringLiteral("  250000")), 250000);
    company().bankkredit = 123456.5;
    // The suggested amount is written with a point and without grouping, so parse_decimal must
    // read both marks for it to come back unchanged.
    EXPECT_EQ(repayment_default(0), QStringLiteral("123456.5"));
    EXPECT_EQ(parse_decimal(repayment_default(0)), 123456.5);
}

} // namespace
