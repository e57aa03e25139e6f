// The stock exchange's network lines KS and AS.
#include "network/stock_lines.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "network/net_group.h"
#include "network/net_messages.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

const QChar SEPARATOR = QLatin1Char(';');

bool all_finite(std::initializer_list<double> values) {
    for (const double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

bool within(double v, double low, double high) { return v >= low && v <= high; }

// A turnover a Long field can hold.
bool whole_turnover(double turnover) { return within(turnover, 0, 2147483647.0); }

// The day's values as the master's walk makes them: trend days counted down from 7 by a few, a direction of
// 0 or 1, a jump draw of 1 to 7 (0 before the first walk), prices within the limit.
bool plausible_day(const stock_quote& q) {
    return within(q.trend_days, -100, 100) && within(q.trend_direction, 0, 1) && within(q.jump, 0, 7) &&
           q.turnover >= 0 && within(q.minimum, 0, STOCK_PRICE_LIMIT) && within(q.maximum, 0, STOCK_PRICE_LIMIT) &&
           within(q.price, 0, STOCK_PRICE_LIMIT) && (q.bankrupt == 0 || q.bankrupt == 1);
}

// Prices travel with 15 significant digits: the master's own price and the copy a member sends back differ
// in the last of them.
bool same_price(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); }

bool refuse(QString* refusal, const char* reason) {
    if (refusal)
        *refusal = QString::fromLatin1(reason);
    return false;
}

// The richest company the sender reported in its last summaries (UD); 0 when it reported none.
double richest_company(const QString& sender) {
    const int32_t u = find_net_user(sender);
    if (u < 0)
        return 0;
    double cash = 0;
    for (const RemoteCompanyRecord& c : g_net_users.at(std::size_t(u)).companies)
        if (c.in_use == 1 && std::isfinite(c.cash))
            cash = std::max(cash, c.cash);
    return cash;
}

// A member's trade is one purchase or sale by one of its companies: a purchase no larger than the shares
// available and paid from one company's cash, a sale no larger than what its purchases bought. Only the shares
// available change, and no rule runs on them: a trade can neither move the price, report a bankruptcy nor issue
// shares (the master's next day does that, for the whole group at once).
bool take_trade(const stock_quote& q, const QString& sender, QString* refusal) {
    const int16_t stock = find_stock(q.name);
    if (stock == NO_STOCK)
        return refuse(refusal, "trade of an unlisted company");
    ShareRecord& r = g_shares.at(std::size_t(stock));
    if (r.shares_valid != 1 || r.shares_konkurs == 1)
        return refuse(refusal, "trade of a company that is not trading");
    if (!same_price(-q.price, r.shares_value))
        return refuse(refusal, "trade at another price");
    const int64_t change = int64_t(q.shares) - r.shares_noshares;
    if (change < 0 && double(-change) * r.shares_value > richest_company(sender))
        return refuse(refusal, "purchase beyond the buyer's cash");
    if (change > member_shares_held(sender, stock))
        return refuse(refusal, "sale of more shares than the seller bought");
    change_member_shares(sender, stock, -change);
    r.shares_noshares = q.shares;
    refresh_stock_display();
    return true;
}

} // namespace

QString stock_quote_line(const stock_quote& q) {
    QString line = QStringLiteral("KS ");
    for (const double v : {q.trend_days, q.trend_direction, q.jump, q.turnover, q.minimum, q.maximum, q.price})
        line += double_str(v) + SEPARATOR;
    for (const int32_t v : {q.shares, q.sector_number, q.bankrupt})
        line += number_str(v) + SEPARATOR;
    return line + q.name + SEPARATOR + q.sector_text;
}

QString stock_added_line(const stock_listing& l) {
    return QStringLiteral("AS ") + l.name + SEPARATOR + l.sector_text + SEPARATOR + number_str(l.sector_number) +
           SEPARATOR + double_str(l.price) + SEPARATOR + number_str(l.shares) + SEPARATOR + number_str(l.turnover);
}

void send_stock_quote(const stock_quote& quote) {
    if (g_net_role == NET_NONE)
        return;
    QString line = stock_quote_line(quote);
    send_netmsg(line);
}

void send_stock_quotes(const std::vector<stock_quote>& quotes) {
    for (const stock_quote& q : quotes)
        send_stock_quote(q);
}

void send_stock_listings(const std::vector<stock_listing>& listings) {
    if (g_net_role == NET_NONE)
        return;
    for (const stock_listing& l : listings) {
        QString line = stock_added_line(l);
        send_netmsg(line);
    }
}

int16_t report_trade(const share_trade& trade) {
    if (trade.report)
        send_stock_quote(*trade.report);
    return trade.code;
}

bool receive_stock_quote(const stock_quote& q, const QString& sender, bool from_master, QString* refusal) {
    if (!all_finite({q.trend_days, q.trend_direction, q.jump, q.turnover, q.minimum, q.maximum, q.price}))
        return refuse(refusal, "number out of range");
    if (q.shares < 0)
        return refuse(refusal, "negative share count");
    if (q.price < 0)
        return take_trade(q, sender, refusal);
    if (!from_master)
        return refuse(refusal, "day quote from a member that is not the master");
    if (!plausible_day(q))
        return refuse(refusal, "number out of range");
    int16_t stock = find_stock(q.name);
    if (stock == NO_STOCK) {
        if (!whole_turnover(q.turnover))
            return refuse(refusal, "number out of range");
        add_stock(q.name, q.sector_text, q.sector_number, q.price, q.shares, to_long(q.turnover), false);
        stock = find_stock(q.name);
        if (stock == NO_STOCK)
            return refuse(refusal, "share table full");
    }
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
    if (find_stock(name) == NO_STOCK && glob_sharecnt >= SHARE_SLOTS)
        return refuse(refusal, "share table full");
    add_stock(name, sector_text, sector_number, price, shares, to_long(turnover), false);
    refresh_stock_display();
    return true;
}
