// The stock exchange's network lines: KS (one listed company's state) and AS (a company listed), out and in.
#pragma once

#include "stock/share_trading.h"
#include "stock/stock_market.h"

#include <QString>

#include <cstdint>
#include <vector>

// Queries

// "KS " and the quote's fields: seven numbers, shares, sector number, bankrupt flag, name, sector text.
QString stock_quote_line(const stock_quote& quote);
// "AS " and name, sector text, sector number, price, shares available, turnover.
QString stock_added_line(const stock_listing& listing);

// Operations

// These send only in a network game (the KS of a trade from any member, the day's from the master).
void send_stock_quote(const stock_quote& quote);
// What the stock exchange gives the group to hear, sent in its order: the master's day quotes (do_stock_tick),
// its listings (init_stock_market), a trade's new share count (buy_shares, sell_shares; the trade's code back).
void send_stock_quotes(const std::vector<stock_quote>& quotes);
void send_stock_listings(const std::vector<stock_listing>& listings);
int16_t report_trade(const share_trade& trade);

// What the network dispatcher does with another computer's lines, fields already cut. A day's quote (a price
// of 0 or more), a quote that lists a new company and an AS are taken only from the group's master, with every
// number finite and within its field's range. A trade's quote (a negated price) is taken from any member, only
// for a listed company that is trading, only at the price this computer holds for it, and only as one purchase
// (within the shares available and the richest of the sender's reported companies' cash) or one sale (within
// what the sender's trades bought): it changes the shares available and nothing else, and issues none. True when
// the line was applied; false when it was dropped (nothing changed then), with the reason in `refusal` when one
// is given.
bool receive_stock_quote(const stock_quote& quote, const QString& sender, bool from_master,
                         QString* refusal = nullptr);
bool receive_stock_added(const QString& name, const QString& sector_text, int32_t sector_number, double price,
                         int32_t shares, double turnover, bool from_master, QString* refusal = nullptr);

// The highest share price a quote or listing may carry: a day's walk from just under the split price ends
// well below it, and the price chart and the money texts stay readable.
constexpr double STOCK_PRICE_LIMIT = 1e6;
