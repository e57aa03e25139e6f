// The stock exchange's network lines KS and AS.
#include "stock/stock_lines.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "network/net_messages.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Writes quotes and new listings as KS and AS lines, sends them in a network game, and checks
// received ones before they reach the market. The sign of a quote's price picks the path: a
// negative price is a trade and goes to take_trade, any other is a day quote and is taken from the
// master alone. Accepted values go through add_stock and apply_stock_quote into g_shares, and then
// the display is refreshed. A refused message leaves the market as it was and gives its reason
// through the optional refusal text.
const QChar SEPARATOR = QLatin1Char(';');

bool all_finite(std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Both ends belong to the range. NaN fails both comparisons and so counts as outside.
bool within(double v, double low, double high) { return v >= low && v <= high; }

// A turnover a Long field can hold.
bool whole_turnover(double turnover) { return within(turnover, 0, 2147483647.0); }

// The day's values as the master's walk makes them: trend days counted down from 7 by a few, a direction of
// 0 or 1, a jump draw of 1 to 7 (0 before the first walk), prices within the limit.
bool plausible_day(const stock_quote& q) {
    // The turnover has only a lower bound here, because a known company's record takes it as a
    // double. The whole-number limit is checked where the quote has to list the company first.
    return within(q.trend_days, -100, 100) && within(q.trend_direction, 0, 1) && within(q.jump, 0, 7) &&
           q.turnover >= 0 && within(q.minimum, 0, STOCK_PRICE_LIMIT) && within(q.maximum, 0, STOCK_PRICE_LIMIT) &&
           within(q.price, 0, STOCK_PRICE_LIMIT) && (q.bankrupt == 0 || q.bankrupt == 1);
}

// Prices travel with 15 significant digits: the master's own price and the copy a member sends back differ
// in the last of them.
bool same_price(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

// Returns false so that a check can refuse and leave in one statement; a caller that does not want
// the reason passes null.
bool refuse(QString* refusal, const char* reason) {
    if (refusal)
        *refusal = QString::fromLatin1(reason);
    return false;
}

// A member's trade: only the shares available change; every other value stays this computer's own, so a
// trade can neither move the price nor report a bankruptcy.
bool take_trade(const stock_quote& q, QString* refusal) {
    const int16_t stock = find_stock(q.name);
    if (stock == NO_STOCK)
        return refuse(refusal, "trade of an unlisted company");
    const ShareRecord& r = g_shares.at(std::size_t(stock));
    if (r.shares_valid != 1 || r.shares_konkurs == 1)
        return refuse(refusal, "trade of a company that is not trading");
    // The price arrives negated, so -120 is compared as 120, with a tolerance of 0.00000012. A
    // trade made at another day's price fails here.
    if (!same_price(-q.price, r.shares_value))
        return refuse(refusal, "trade at another price");
    // The negated price makes apply_stock_quote skip the history ring, so a trade does not count
    // as a day. q.shares replaces the count outright, and the market rules still run: fewer than
    // 200 shares left bring an issue.
    apply_stock_quote(stock, r.shares_trend1, r.shares_trend2, r.shares_trend3, r.shares_turnover, r.shares_min1,
                      r.shares_max1, -r.shares_value, q.shares, r.shares_konkurs);
    refresh_stock_display();
    return true;
}

} // namespace

QString stock_quote_line(const stock_quote& q) {
    QString line = QStringLiteral("KS ");
    // The field order is the line format: seven doubles, three whole numbers, then name and
    // sector, with no separator at the end.
    for (const double v : {q.trend_days, q.trend_direction, q.jump, q.turnover, q.minimum, q.maximum, q.price})
        line += double_str(v) + SEPARATOR;
    for (const int32_t v : {q.shares, q.sector_number, q.bankrupt})
        line += number_str(v) + SEPARATOR;
    return line + q.name + SEPARATOR + q.sector_text;
}

QString stock_added_line(const QString& name, const QString& sector_text, int32_t sector_number, double price,
                         int32_t shares, int32_t turnover) {
    // Unlike the KS line, this one puts the two texts before the numbers.
    return QStringLiteral("AS ") + name + SEPARATOR + sector_text + SEPARATOR + number_str(sector_number) +
           SEPARATOR + double_str(price) + SEPARATOR + number_str(shares) + SEPARATOR + number_str(turnover);
}

void send_stock_quote(const stock_quote& quote) {
    // Any role in a network game sends, since members report their trades as well as the master
    // its day quotes.
    if (g_net_role == NET_NONE)
        return;
    QString line = stock_quote_line(quote);
    send_netmsg(line);
}

void send_stock_added(const QString& name, const QString& sector_text, int32_t sector_number, double price,
                      int32_t shares, int32_t turnover) {
    if (g_net_role == NET_NONE)
        return;
    QString line = stock_added_line(name, sector_text, sector_number, price, shares, turnover);
    send_netmsg(line);
}

bool receive_stock_quote(const stock_quote& q, bool from_master, QString* refusal) {
    // Must come before the sign test: NaN is not below 0 and would pass as a day quote.
    if (!all_finite({q.trend_days, q.trend_direction, q.jump, q.turnover, q.minimum, q.maximum, q.price}))
        return refuse(refusal, "number out of range");
    if (q.shares < 0)
        return refuse(refusal, "negative share count");
    // Decided before the sender is looked at, because any member may trade. A price of exactly 0
    // is a day quote.
    if (q.price < 0)
        return take_trade(q, refusal);
    if (!from_master)
        return refuse(refusal, "day quote from a member that is not the master");
    if (!plausible_day(q))
        return refuse(refusal, "number out of range");
    int16_t stock = find_stock(q.name);
    if (stock == NO_STOCK) {
        // add_stock takes the turnover as a 32-bit number, so it has to fit before to_long
        // converts it.
        if (!whole_turnover(q.turnover))
            return refuse(refusal, "number out of range");
        add_stock(q.name, q.sector_text, q.sector_number, q.price, q.shares, to_long(q.turnover), false);
        // add_stock returns nothing both when the table is full and when it is told not to
        // broadcast, so only a second search shows whether the company was listed.
        stock = find_stock(q.name);
        if (stock == NO_STOCK)
            return refuse(refusal, "share table full");
    }
    // The price is not negative here, so this fills one history slot and moves the ring on by a
    // day, also for a company listed just above.
    apply_stock_quote(stock, q.trend_days, q.trend_direction, q.jump, q.turnover, q.minimum, q.maximum, q.price,
                      q.shares, q.bankrupt);
    refresh_stock_display();
    return true;
}

bool receive_stock_added(const QString& name, const QString& sector_text, int32_t sector_number, double price,
                         int32_t shares, double turnover, bool from_master, QString* refusal) {
    if (!from_master)
        return refuse(refusal, "listing from a member that is not the master");
    if (!within(price, 0, STOCK_PRICE_LIMIT) || shares < 0 || !whole_turnover(turnover))
        return refuse(refusal, "number out of range");
    // A full table refuses only new names: add_stock reuses the record of a name already listed
    // and resets its prices and history.
    if (find_stock(name) == NO_STOCK && glob_sharecnt >= SHARE_SLOTS)
        return refuse(refusal, "share table full");
    add_stock(name, sector_text, sector_number, price, shares, to_long(turnover), false);
    refresh_stock_display();
    return true;
}
