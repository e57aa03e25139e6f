// The stock exchange's market: empty until the stock exchange exists.
#include "stock/stock_market.h"

stock_market_test_bodies& stock_market_tests() {
    static stock_market_test_bodies bodies;
    return bodies;
}

void init_stock_market() {
    if (stock_market_tests().init_stock_market)
        stock_market_tests().init_stock_market();
}

void do_stock_tick() {}
