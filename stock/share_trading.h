// Buying and selling shares of the listed companies for a company of this computer.
#pragma once

#include "stock/stock_market.h"

#include <cstdint>
#include <optional>

// Results of buy_shares and sell_shares.
constexpr int16_t TRADE_DONE = 0;
constexpr int16_t TRADE_TOO_FEW_AVAILABLE = 1; ///< buying: fewer shares available than asked
constexpr int16_t TRADE_NO_CASH = 2;           ///< buying: the cash does not cover the price
constexpr int16_t TRADE_NO_STOCK = 3;          ///< no such listed company
constexpr int16_t TRADE_BANKRUPT = 4;          ///< the listed company is bankrupt
constexpr int16_t TRADE_NOT_HELD = 5;          ///< selling: no holding of that company
constexpr int16_t TRADE_SOLD_ALL_HELD = 6;     ///< selling: fewer held than asked; all held were sold
constexpr int16_t TRADE_NEGATIVE_COUNT = 7;    ///< a negative count: nothing changes

// A trade's result code, and the quote that tells the group the new share count (the price negated marks a
// trade; sent only in a network game); no quote when the trade changed nothing.
struct share_trade {
    int16_t code = TRADE_DONE;
    std::optional<stock_quote> report;
};

// Operations

// Buys `count` shares at today's price, paid from the cash without going below 0 (booked as an expense).
// The first purchase of a listed company adds a holding, a count of 0 included.
[[nodiscard]] share_trade buy_shares(int32_t company, int32_t stock, int32_t count);
// Sells up to `count` shares at today's price into the cash (booked as other income). The purchase total falls in
// proportion to the shares sold; a holding that falls to 0 keeps its entry with a purchase total of 0.
[[nodiscard]] share_trade sell_shares(int32_t company, int32_t stock, int32_t count);
