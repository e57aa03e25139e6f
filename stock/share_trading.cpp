// Buying and selling shares.
#include "stock/share_trading.h"

#include "core/globals.h"
#include "core/numbers.h"
#include "simulation/payments.h"

#include <stdexcept>

namespace {

constexpr int32_t LAST_TRADING_COMPANY = 7;
constexpr int32_t NO_ENTRY = -1;

// Code 3 or 4 when the listed company cannot be traded, else TRADE_DONE.
int16_t tradable(int32_t stock) {
    if (stock < 0 || stock >= glob_sharecnt || stock >= SHARE_SLOTS)
        return TRADE_NO_STOCK;
    const ShareRecord& r = g_shares.at(std::size_t(stock));
    if (r.shares_valid == 0)
        return TRADE_NO_STOCK;
    if (r.shares_konkurs == 1)
        return TRADE_BANKRUPT;
    return TRADE_DONE;
}

CompanyRecord& trading_company(int32_t company) {
    if (company < 0 || company > LAST_TRADING_COMPANY)
        throw std::out_of_range("company index out of range");
    return g_companies.at(std::size_t(company));
}

int32_t holding_of(const CompanyRecord& c, int32_t stock) {
    for (int32_t j = 0; j < c.anzahlaktien; ++j)
        if (c.user_aktien.at(std::size_t(j)).share_index == stock)
            return j;
    return NO_ENTRY;
}

// What the other computers of the group are told of the new share count; the negated price marks a trade.
stock_quote trade_report(const ShareRecord& r) {
    return stock_quote{r.shares_trend1, r.shares_trend2, r.shares_trend3, r.shares_turnover, r.shares_min1,
                       r.shares_max1, -r.shares_value, r.shares_noshares, r.shares_abranchidx, r.shares_konkurs,
                       r.shares_aname, r.shares_abranchname};
}

} // namespace

share_trade buy_shares(int32_t company, int32_t stock, int32_t count) {
    if (const int16_t code = tradable(stock); code != TRADE_DONE)
        return {code, std::nullopt};
    // A negative purchase would pay the company for shares it never had.
    if (count < 0)
        return {TRADE_NEGATIVE_COUNT, std::nullopt};
    ShareRecord& r = g_shares.at(std::size_t(stock));
    if (r.shares_noshares < count)
        return {TRADE_TOO_FEW_AVAILABLE, std::nullopt};
    CompanyRecord& c = trading_company(company);
    const int32_t j = holding_of(c, stock);
    // A holding that a Long field could not hold is refused before anything is paid.
    if (j != NO_ENTRY && double(c.user_aktien.at(std::size_t(j)).shares_held) + count > double(INT32_MAX))
        return {TRADE_TOO_FEW_AVAILABLE, std::nullopt};
    const double cost = double(count) * r.shares_value;
    if (pay_amount(company, cost, 0) != PAYMENT_DONE)
        return {TRADE_NO_CASH, std::nullopt};
    r.shares_noshares -= count;
    share_trade done{TRADE_DONE, trade_report(r)};
    if (j != NO_ENTRY) {
        PortfolioRecord& entry = c.user_aktien.at(std::size_t(j));
        entry.purchase_total += cost;
        entry.shares_held += count;
        return done;
    }
    c.anzahlaktien += 1;
    c.user_aktien.resize(std::size_t(c.anzahlaktien) + 1);
    c.user_aktien.at(std::size_t(c.anzahlaktien - 1)) = PortfolioRecord{stock, count, cost, 0};
    return done;
}

share_trade sell_shares(int32_t company, int32_t stock, int32_t count) {
    if (const int16_t code = tradable(stock); code != TRADE_DONE)
        return {code, std::nullopt};
    // A negative sale would take the company's money and give it shares.
    if (count < 0)
        return {TRADE_NEGATIVE_COUNT, std::nullopt};
    CompanyRecord& c = trading_company(company);
    const int32_t j = holding_of(c, stock);
    if (j == NO_ENTRY)
        return {TRADE_NOT_HELD, std::nullopt};
    PortfolioRecord& entry = c.user_aktien.at(std::size_t(j));
    ShareRecord& r = g_shares.at(std::size_t(stock));
    int16_t result = TRADE_DONE;
    if (entry.shares_held < count) {
        result = TRADE_SOLD_ALL_HELD;
        count = entry.shares_held;
    }
    // The exchange's count stops at the largest a Long field holds; the seller gets the whole proceeds.
    const int32_t available = saturated_long(double(r.shares_noshares) + count);
    const double proceeds = double(count) * r.shares_value;
    c.barvermoegen += proceeds;
    c.einverk += proceeds;
    // The shares left keep their share of what was paid: the portfolio shows no loss the sale did not make.
    if (entry.shares_held > 0)
        entry.purchase_total *= double(entry.shares_held - count) / double(entry.shares_held);
    entry.shares_held -= count;
    r.shares_noshares = available;
    share_trade done{result, trade_report(r)};
    if (entry.shares_held == 0)
        entry.purchase_total = 0;
    return done;
}
