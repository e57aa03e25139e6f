// Profit and loss, the bank account, bank credit and its repayment.
#include "office/office_accounts.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/language.h"
#include "simulation/company_finance.h"
#include "simulation/net_worth.h"

#include <array>

namespace {

// Builds the office's money pages as text and books loans straight into the company record. The
// pages take period figures and cash from the record and the remaining parts from get_net_worth,
// which is called anew for each page. For credit, work_out_credit makes an offer,
// credit_conditions words it, and borrow_credit is handed the limit back as an argument without
// working it out again. The two booking functions run all their checks before the first change, so
// a refused request leaves the record as it was.
const QString CRLF = QStringLiteral("\r\n");

constexpr double LEAST_NET_WORTH = 100000;  ///< the bank lends only from this net worth up
constexpr double LEAST_CREDIT = 100;        ///< a credit line below this is no credit line
constexpr double SHORT_RATE = 0.03;         ///< interest per short period
constexpr int32_t SHORT_PERIOD = 91;
constexpr double LONG_RATE = 0.12;          ///< interest per year, for small loans
constexpr int32_t LONG_PERIOD = 365;
constexpr double SMALL_LOAN_INTEREST = 100; ///< a loan whose short-period interest is this or less is small
constexpr double REPAY_SURCHARGE = 1.12;
constexpr double OVERDRAFT_ALLOWED = 200000; ///< a repayment may leave the cash this far below 0

// Status points from which a factor holds, highest first.
struct factor_step {
    int32_t from_status;
    double factor;
};
constexpr std::array<factor_step, 5> FACTORS = {{{10, 0.7}, {8, 0.5}, {6, 0.3}, {4, 0.2}, {3, 0.1}}};

CompanyRecord& company_at(int32_t company) { return g_companies.at(std::size_t(company)); }

QString usd(double amount) { return format_money(amount) + QStringLiteral(" USD"); }

// Titles and amounts get their line breaks together, so line n of one column always belongs to
// line n of the other. The last line has no break, which would add an empty line at the end.
void add_line(two_columns& page, const char* key, double amount, bool last = false) {
    page.titles += get_text(QString::fromLatin1(key));
    page.amounts += usd(amount);
    if (!last) {
        page.titles += CRLF;
        page.amounts += CRLF;
    }
}

QString text_of(const char* key) { return get_text(QString::fromLatin1(key)); }

} // namespace

two_columns profit_and_loss_page(int32_t company) {
    const CompanyRecord& c = company_at(company);
    net_worth_parts worth;
    get_net_worth(company, worth);
    two_columns page;
    add_line(page, "bu_stat1", c.einrede);
    add_line(page, "bu_stat2", c.einverk);
    add_line(page, "bu_stat3", c.ausgaben);
    add_line(page, "bu_stat4", c.ausgzins);
    // The period's result: both kinds of income less expenses and interest. Borrowed money is in
    // einverk and repayments are in ausgaben, so loans move this figure too.
    add_line(page, "bu_stat5", c.einverk + c.einrede - c.ausgaben - c.ausgzins);
    add_line(page, "bu_stat6", worth.fleet_value);
    add_line(page, "bu_stat7", worth.ship_mortgages);
    add_line(page, "bu_stat8", worth.bank_loan);
    add_line(page, "get_stat_akt1", worth.share_value);
    add_line(page, "bu_stat9", c.barvermoegen);
    add_line(page, "bu_stat10", worth.net_worth, true);
    return page;
}

two_columns overhead_line(int32_t company) {
    two_columns line;
    add_line(line, "bu_overhead1", daily_overhead(company), true);
    return line;
}

two_columns bank_account_page(int32_t company) {
    const CompanyRecord& c = company_at(company);
    net_worth_parts worth;
    get_net_worth(company, worth);
    two_columns page;
    // Both columns need the same two breaks after their headings, or the amounts would slip
    // against their titles.
    page.titles = text_of("bu_allinf1") + CRLF + CRLF;
    page.amounts = text_of("bu_allinf2") + CRLF + CRLF;
    add_line(page, "bu_allinf3", c.barvermoegen);
    add_line(page, "bu_allinf4", worth.bank_loan);
    add_line(page, "bu_allinf5", worth.ship_mortgages);
    add_line(page, "bu_allinf6", worth.share_value, true);
    return page;
}

void clear_accounting_period(int32_t company) {
    CompanyRecord& c = company_at(company);
    // Only the period's accumulators are reset; cash, loan and the loan's terms carry on.
    c.einrede = 0;
    c.einverk = 0;
    c.ausgaben = 0;
    c.ausgzins = 0;
}

double credit_factor(int32_t status) {
    // The first match wins, so the table must stay in falling order. A status of 7 fails 10 and 8
    // and stops at 6, giving 0.3; in rising order every status from 3 up would get 0.1.
    for (const factor_step& step : FACTORS)
        if (status >= step.from_status)
            return step.factor;
    return 0;
}

credit_offer work_out_credit(int32_t company) {
    const CompanyRecord& c = company_at(company);
    credit_offer offer;
    // Tested first, so the factor looked up further down is never 0.
    if (c.statusreeder <= 2) {
        offer.refusal = QStringLiteral("bu_credacc1");
        return offer;
    }
    net_worth_parts worth;
    get_net_worth(company, worth);
    if (worth.net_worth < LEAST_NET_WORTH) {
        offer.refusal = QStringLiteral("bu_credacc2");
        return offer;
    }
    offer.factor = credit_factor(c.statusreeder);
    // The loan already running uses up part of the line: a net worth of 1,000,000 at status 8
    // allows 500,000, and with a loan of 200,000 there are 300,000 left.
    const double limit = worth.net_worth * offer.factor - c.bankkredit;
    // Also catches a negative result, when the net worth has fallen and the loan exceeds its
    // share. offer.limit then stays 0.
    if (limit < LEAST_CREDIT) {
        offer.refusal = QStringLiteral("bu_credacc3");
        return offer;
    }
    offer.limit = limit;
    return offer;
}

QString credit_conditions(const credit_offer& offer) {
    QString text = text_of("bu_credacc4") + CRLF;
    text += text_of("bu_credacc5") + QLatin1Char(' ') + usd(offer.limit) + CRLF;
    // The factor is shown as a percentage: 0.3 becomes "30 %".
    text += text_of("bu_credacc6a") + QLatin1Char(' ') + format_value(offer.factor * 100, QStringLiteral("#0")) +
            QStringLiteral(" %") + QLatin1Char(' ') + text_of("bu_credacc6b") + CRLF;
    text += text_of("bu_credacc7") + CRLF;
    text += text_of("bu_credacc8") + CRLF;
    return text;
}

page_answer borrow_credit(int32_t company, double amount, double credit_limit) {
    CompanyRecord& c = company_at(company);
    if (amount < 0)
        return {QStringLiteral("bu_okcred1"), false};
    // Of the three refusals this is the one that closes the page; after a negative amount or 0 it
    // stays open for another try.
    if (amount > credit_limit)
        return {QStringLiteral("bu_okcred2"), true};
    if (amount == 0)
        return {QStringLiteral("bu_okcred4"), false};
    c.bankkredit += amount;
    c.barvermoegen += amount;
    // The loan also counts as other income of the period, so profit_and_loss_page shows it there.
    c.einverk += amount;
    c.zinsschuld = SHORT_RATE;
    c.zeitperkredit = SHORT_PERIOD;
    // The test takes the whole loan, not just the new amount. A loan of 3,000 gives 90 and gets
    // the yearly terms; 1,000 more makes 4,000, which gives 120 and puts all of it on the short
    // terms.
    if (c.bankkredit * SHORT_RATE <= SMALL_LOAN_INTEREST) {
        c.zinsschuld = LONG_RATE;
        c.zeitperkredit = LONG_PERIOD;
    }
    return {QStringLiteral("bu_okcred3"), true, true};
}

QString repayment_conditions(int32_t company) {
    const CompanyRecord& c = company_at(company);
    QString text = text_of("bu_credrep2") + CRLF;
    text += text_of("bu_credrep3") + QLatin1Char(' ') + usd(c.bankkredit) + CRLF;
    text += text_of("bu_credrep4") + CRLF;
    text += text_of("bu_credrep5") + CRLF;
    return text;
}

QString repayment_default(int32_t company) { return number_text(company_at(company).bankkredit); }

page_answer repay_credit(int32_t company, double amount) {
    CompanyRecord& c = company_at(company);
    if (amount < 0)
        return {QStringLiteral("bu_repay3"), false};
    // Keeps the loan from going below 0. An amount of 0 passes all the checks and is answered as
    // booked, with nothing moved.
    if (amount > c.bankkredit)
        return {QStringLiteral("bu_repay4"), false};
    // The surcharge is not part of this test. With 50,000 in cash, 250,000 just passes; 280,000 is
    // then taken and the cash ends at -230,000.
    if (amount - OVERDRAFT_ALLOWED > c.barvermoegen)
        return {QStringLiteral("bu_repay1"), false};
    // The loan falls by the bare amount, while cash and expenses carry the 12 % on top: repaying
    // 1,000 costs 1,120.
    c.bankkredit -= amount;
    c.barvermoegen -= amount * REPAY_SURCHARGE;
    c.ausgaben += amount * REPAY_SURCHARGE;
    return {QStringLiteral("bu_repay2"), true, true};
}
