// Route search: the library's wave front against the literal band sweeps, on one 720 x 360 mask.
#include "library_bench.h"
#include "bench/reference/dib_fixture.h"
#include "platform/velrout2_api.h"
#include "continents.h"
#include "velrout_reference.h"

#include <benchmark/benchmark.h>

#include <array>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The synthetic continents, until the game's own sea mask is in the data set.
vel_bitmap continents_mask() {
    // The mask starts black, and land alone is painted white, so sea is whatever keeps the value
    // 0.
    vel_bitmap m = test_dib::make(720, 360, 0, 0, 0);
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 720; ++x)
            if (continents_land(x, y))
                test_dib::set(m, x, y, 255, 255, 255);
    return m;
}

// Each entry holds the four coordinates handed to the search as p[0] to p[3], x before y, all
// inside the 720 x 360 mask. The list is built once, on the first call.
const std::vector<std::array<int, 4>>& end_points() {
    static const std::vector<std::array<int, 4>> points = {
        {10, 50, 710, 300},  {700, 60, 20, 290},  {240, 40, 470, 300}, {100, 200, 650, 180},
        {300, 60, 620, 320}, {20, 300, 700, 45},  {260, 170, 460, 170}, {130, 300, 560, 200},
        {680, 180, 60, 160}, {450, 40, 300, 290}, {100, 130, 500, 170}, {650, 60, 250, 300},
        {30, 180, 480, 300}, {500, 320, 100, 45}, {360, 300, 700, 100}, {200, 45, 650, 300},
        {15, 100, 600, 180}, {330, 180, 710, 250}, {460, 40, 80, 300}, {700, 320, 300, 45},
        {50, 250, 660, 130}, {420, 170, 40, 120}};
    return points;
}

// Both searches run through this one loop with the same mask and end points. One iteration covers
// all 22 routes, so the reported time is for the whole set, not for one route.
template <typename Search> void run_routes(benchmark::State& state, Search search) {
    vel_bitmap mask = continents_mask();
    // The route buffers are allocated once, outside the timing, and overwritten by each search.
    std::vector<int32_t> xs(VEL_ROUTE_CAPACITY), ys(VEL_ROUTE_CAPACITY);
    for (auto _ : state)
        for (const auto& p : end_points()) {
            int32_t count = 0;
            vel_bitmap copy = search(mask, p[0], p[1], p[2], p[3], xs.data(), ys.data(), &count);
            benchmark::DoNotOptimize(count);
            // The search hands back a bitmap the caller owns, with its address held in an integer.
            // It is freed after each route, or memory would grow with the iterations; this cost is
            // part of the measured time.
            std::free(reinterpret_cast<void*>(copy));
        }
    state.counters["routes"] = double(end_points().size());
    test_dib::release(mask);
}

void BM_fnVelrout(benchmark::State& state) { run_routes(state, velrout2_api::fnVelrout); }
void BM_literal_reference(benchmark::State& state) { run_routes(state, velrout_reference); }

BENCHMARK(BM_fnVelrout)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_literal_reference)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) { return run_library_benchmarks(argc, argv); }
