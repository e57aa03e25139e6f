// The harbour's "Route and ETA" on the data set: calc_route_eta with its route search from each of the ten
// largest harbours (by population) to every other harbour, for a container ship; the median time per route.
#include "data_set.h"

#include "core/formats.h"
#include "harbour/harbour_logic.h"
#include "simulation/ship_event_support.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

namespace {

constexpr int LARGEST_HARBOURS = 10;

std::vector<int32_t> largest_harbours() {
    std::vector<int32_t> all(static_cast<std::size_t>(glob_hafen_cnt));
    std::iota(all.begin(), all.end(), 0);
    const auto people = [](int32_t h) { return keep_digits(g_harbours.at(std::size_t(h)).einwohner).toDouble(); };
    std::stable_sort(all.begin(), all.end(), [&](int32_t a, int32_t b) { return people(a) > people(b); });
    all.resize(std::min<std::size_t>(all.size(), LARGEST_HARBOURS));
    return all;
}

double quantile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::size_t(q * double(v.size() - 1))];
}

void route_and_eta_from_the_largest_harbours(benchmark::State& state) {
    QTemporaryDir settings;
    start_data_set_world(settings.filePath(QStringLiteral("settings.ini")));
    int32_t type = 0;
    while (type < ship_info_cnt && g_shiptypes.at(std::size_t(type)).sub_typ != QLatin1String("CONTAINER"))
        ++type;
    ShipRecord s;
    s.valid = SHIP_IN_SERVICE;
    s.s_info_idx = type;
    const int16_t ship = int16_t(append_ship(s));
    harbour_logic desk;
    std::vector<double> per_route;
    int32_t found = 0;
    for (auto _ : state) {
        double total = 0;
        for (int32_t from : largest_harbours()) {
            ship_at(ship).ausgangsortidx = from;
            desk.visit_sidx = ship;
            desk.visit_hidx = int16_t(from);
            desk.fill_harbours();
            for (int r = 1; r < desk.VSFlexGrid_h.rows(); ++r) {
                desk.dest_row = int16_t(r);
                const auto start = std::chrono::steady_clock::now();
                desk.calc_route_eta();
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                per_route.push_back(seconds * 1000);
                total += seconds;
                found += g_route_count > 0;
            }
        }
        state.SetIterationTime(total);
    }
    state.counters["routes"] = double(per_route.size());
    state.counters["with_route"] = double(found);
    state.counters["median_ms_per_route"] = quantile(per_route, 0.5);
    state.counters["p90_ms_per_route"] = quantile(per_route, 0.9);
    state.counters["max_ms_per_route"] = quantile(per_route, 1.0);
}

} // namespace

BENCHMARK(route_and_eta_from_the_largest_harbours)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
