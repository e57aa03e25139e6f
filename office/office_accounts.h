// The office's money pages: profit and loss, the bank account, bank credit and its repayment.
#pragma once

#include <QString>

#include <cstdint>

// Every function works on company 0..8 (another index raises std::out_of_range before anything changes).
// Texts come from the language table; a message is the key of the box the office shows.

// A page of two columns, built line by line in step: the titles and their amounts ("#,##0.00" USD).
struct two_columns {
    QString titles;
    QString amounts;
};

// What a button leaves the office to do: the box to show (empty for none) and whether its page closes.
struct page_answer {
    QString message;
    bool close_page = false;
    bool booked = false; ///< the money moved: the office panel is refreshed
};

// The credit the bank offers when the request page opens: a refusal key, or the limit and its factor.
struct credit_offer {
    QString refusal; ///< "bu_credacc1" .. "bu_credacc3"; empty when the page opens
    double limit = 0;
    double factor = 0;
};

// Queries

// The eleven lines of the profit-and-loss page: the period's four accumulators, their result, the parts of
// the net worth, cash and net worth.
two_columns profit_and_loss_page(int32_t company);
// The line under the profit-and-loss page's eleven: the daily overhead the expenses hold and no ship's figures
// show (it follows the home harbour's income tax).
two_columns overhead_line(int32_t company);
// The bank account: a heading, an empty line, then cash, bank loan, ship mortgages and share value.
two_columns bank_account_page(int32_t company);
// The share of the net worth the bank lends at these status points; 0 below 3 points.
double credit_factor(int32_t status);
// The credit line of the company now: refused at 2 status points or less, below 100,000 USD net worth, or
// when less than 100 USD is left to lend beside the current loan.
credit_offer work_out_credit(int32_t company);
// The five lines of the request page for an offer that opened it.
QString credit_conditions(const credit_offer& offer);
// The four lines of the repayment page.
QString repayment_conditions(int32_t company);
// The repayment box's first text: the whole loan as a plain number.
QString repayment_default(int32_t company);

// Operations

// "Clear": a new accounting period; freight income, other income, expenses and interest back to 0.
void clear_accounting_period(int32_t company);
// Borrows `amount` within the limit worked out when the page opened; rate and period then follow the
// whole loan: 3 % per 91 days, or 12 % per 365 days while 3 % of it is 100 USD or less.
page_answer borrow_credit(int32_t company, double amount, double credit_limit);
// Repays `amount` of the loan at 112 %; the cash may end up to 200,000 USD (before the surcharge) below 0.
page_answer repay_credit(int32_t company, double amount);
