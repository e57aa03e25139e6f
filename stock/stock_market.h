// The stock exchange's market: the listed companies and their daily prices.
#pragma once

#include <functional>

// The twenty listed companies made anew (the start-up, once).
void init_stock_market();
// The daily price step; nothing on a member of a network group that is not its master.
void do_stock_tick();

// Tests: a body of their own for these calls until the stock exchange exists (unset: nothing happens).
struct stock_market_test_bodies {
    std::function<void()> init_stock_market;
};
stock_market_test_bodies& stock_market_tests();
