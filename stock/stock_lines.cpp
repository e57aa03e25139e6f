// The stock exchange's network lines KS and AS.
#include "stock/stock_lines.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "network/net_messages.h"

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

// A turnover a Long field can hold.
bool whole_turnover(double turnover) { return turnover >= 0 && turnover <= 2147483647.0; }

} // namespace

QString stock_quote_line(const stock_quote& q) {
    QString line = QStringLiteral("KS ");
    for (const double v : {q.trend_days, q.trend_direction, q.jump, q.turnover, q.minimum, q.maximum, q.price})
        line += double_str(v) + SEPARATOR;
    for (const int32_t v : {q.shares, q.sector_number, q.bankrupt})
        line += number_str(v) + SEPARATOR;
    return line + q.name + SEPARATOR + q.sector_text;
}

QString stock_added_line(const QString& name, const QString& sector_text, int32_t sector_number, double price,
                         int32_t shares, int32_t turnover) {
    return QStringLiteral("AS ") + name + SEPARATOR + sector_text + SEPARATOR + number_str(sector_number) +
           SEPARATOR + double_str(price) + SEPARATOR + number_str(shares) + SEPARATOR + number_str(turnover);
}

void send_stock_quote(const stock_quote& quote) {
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

// Another computer's member may only report trades (negative prices); the day's prices and new listings come
// from the master alone, so a stray or forged line cannot move the market or empty portfolios.
bool receive_stock_quote(const stock_quote& q, bool from_master) {
    if (q.price >= 0 && !from_master)
        return false;
    if (!all_finite({q.trend_days, q.trend_direction, q.jump, q.turnover, q.minimum, q.maximum, q.price}) ||
        q.shares < 0)
        return false;
    int16_t stock = find_stock(q.name);
    if (stock == NO_STOCK) {
        if (!whole_turnover(q.turnover))
            return false;
        // A trade's line carries the price negated; the new listing's history starts at its amount.
        add_stock(q.name, q.sector_text, q.sector_number, std::abs(q.price), q.shares, to_long(q.turnover), false);
        stock = find_stock(q.name);
        if (stock == NO_STOCK)
            return false; // the table is full
    }
    apply_stock_quote(stock, q.trend_days, q.trend_direction, q.jump, q.turnover, q.minimum, q.maximum, q.price,
                      q.shares, q.bankrupt);
    refresh_stock_display();
    return true;
}

bool receive_stock_added(const QString& name, const QString& sector_text, int32_t sector_number, double price,
                         int32_t shares, double turnover, bool from_master) {
    if (!from_master || !std::isfinite(price) || shares < 0 || !whole_turnover(turnover))
        return false;
    add_stock(name, sector_text, sector_number, price, shares, to_long(turnover), false);
    refresh_stock_display();
    return true;
}
