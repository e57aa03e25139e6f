// The stock-market day for the twenty listed companies, with the master's KS lines and without a network.
#include "core/globals.h"
#include "core/hooks.h"
#include "core/random.h"
#include "stock/stock_market.h"

#include <benchmark/benchmark.h>

namespace {

// A year of days first, so the history ring is full of different prices.
void set_up_market(int16_t role) {
    clear_hooks();
    init_game_globals();
    reseed_random(DEFAULT_RANDOM_SEED);
    init_stock_market();
    for (int day = 0; day < 365; ++day)
        do_stock_tick();
    g_net_role = role;
    g_hooks.mcast_send = [](const QString& line) { benchmark::DoNotOptimize(line.size()); };
}

void stock_day(benchmark::State& state) {
    set_up_market(NET_NONE);
    for (auto _ : state)
        do_stock_tick();
    state.counters["companies"] = glob_sharecnt;
}

void stock_day_on_the_master(benchmark::State& state) {
    set_up_market(NET_MASTER);
    for (auto _ : state)
        do_stock_tick();
}

} // namespace

BENCHMARK(stock_day)->Unit(benchmark::kMicrosecond);
BENCHMARK(stock_day_on_the_master)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
