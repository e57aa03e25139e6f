// The route finder on the game's sea masks for 50 harbour pairs, against the straightforward route finder;
// the weather step and the hour step of a large fleet.
//
// Run from a Release build: build/release/bench/bench_routes [--data=<data folder>]. Without the game's
// masks in the data folder a synthetic 720 x 360 mask with continents stands in, with 50 water pairs of its own.
#include "core/globals.h"
#include "core/goods_catalogue.h"
#include "core/harbour_catalogue.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "game/hour_tick.h"
#include "platform/dib_image.h"
#include "platform/velrout2_api.h"
#include "platform/library_binding.h"
#include "continents.h"
#include "goal_route_reference.h"
#include "sea_route_reference.h"
#include "simulation/movement.h"
#include "simulation/routes.h"
#include "simulation/weather.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPointF>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A fallback position for one harbour. Its latitude grows northwards, opposite to the game's, so
// game_position negates it before use.
struct harbour {
    const char* name;
    double lon, lat; // degrees, north positive
};

// Real harbours, paired across oceans, along coasts and through the canals; the positions here stand in
// for a data set without a harbour catalogue.
constexpr std::array<harbour, 40> HARBOURS = {{
    {"Rotterdam", 4.4, 51.9},       {"Hamburg", 9.97, 53.55},       {"New York", -74.0, 40.7},
    {"Singapore", 103.8, 1.26},     {"Shanghai", 121.5, 31.2},      {"Hong Kong", 114.2, 22.3},
    {"Tokyo", 139.8, 35.6},         {"Los Angeles", -118.3, 33.7},  {"Sydney", 151.2, -33.9},
    {"Cape Town", 18.4, -33.9},     {"Rio de Janeiro", -43.2, -22.9}, {"Buenos Aires", -58.4, -34.6},
    {"Mumbai", 72.8, 18.9},         {"Dubai", 55.3, 25.3},          {"Port Said", 32.3, 31.3},
    {"Piraeus", 23.6, 37.9},        {"Genoa", 8.9, 44.4},           {"Lisbon", -9.1, 38.7},
    {"Lagos", 3.4, 6.4},            {"Mombasa", 39.7, -4.1},        {"Colombo", 79.8, 6.9},
    {"Jakarta", 106.8, -6.1},       {"Manila", 120.9, 14.6},        {"Busan", 129.0, 35.1},
    {"Vancouver", -123.1, 49.3},    {"Balboa", -79.6, 8.9},         {"Houston", -95.0, 29.7},
    {"Valparaiso", -71.6, -33.0},   {"Auckland", 174.8, -36.8},     {"Reykjavik", -21.9, 64.1},
    {"Vladivostok", 131.9, 43.1},      {"Anchorage", -149.9, 61.2},    {"Honolulu", -157.9, 21.3},
    {"Fremantle", 115.7, -32.1},    {"Durban", 31.0, -29.9},        {"Dakar", -17.4, 14.7},
    {"Halifax", -63.6, 44.6},       {"Montevideo", -56.2, -34.9},   {"Callao", -77.1, -12.1},
    {"Karachi", 67.0, 24.8},
}};

// Destination and start of one search in grid units, two to a degree. The destination comes first,
// matching the argument order of the searches, and swapping the points would reverse the route.
struct grid_pair {
    double to_x, to_y, from_x, from_y;
    QString name;
};

// Grid units as the harbour screen passes them, from the game's degrees (latitude growing southwards).
double grid_x(double lon) { return (lon + 180) * 2; }
// Shifts and doubles so that the north pole is 0 and the south pole 360. Rotterdam at 51.9 north
// enters as -51.9 and gives 76.2; its longitude of 4.4 gives an x of 368.8.
double grid_y(double lat_south) { return (lat_south + 90) * 2; }

// The harbour's position in the game's catalogue when the data set has it, else the one listed here.
QPointF game_position(const harbour& h) {
    // Catalogue positions are returned unchanged because their y already grows southwards, as
    // grid_y expects.
    const int32_t index = find_harbour(QString::fromLatin1(h.name));
    if (index != NO_HARBOUR)
        return QPointF(g_harbours.at(std::size_t(index)).x, g_harbours.at(std::size_t(index)).y);
    return QPointF(h.lon, -h.lat);
}

std::vector<grid_pair> harbour_pairs() {
    std::vector<grid_pair> pairs;
    // Stepping by 7 from an offset of 3 mixes near and far partners without random numbers: i = 0
    // pairs Rotterdam with Singapore, i = 1 Hamburg with Rio de Janeiro.
    for (std::size_t i = 0; pairs.size() < 50; ++i) {
        const harbour& from = HARBOURS[i % HARBOURS.size()];
        const harbour& to = HARBOURS[(i * 7 + 3) % HARBOURS.size()];
        // With 40 harbours the two indices differ by 6i + 3, an odd number and so never a multiple
        // of 40. The check matters once the list has another length.
        if (&from == &to)
            continue;
        const QPointF a = game_position(from), b = game_position(to);
        // The second harbour, b, fills the destination fields, while the name reads from start to
        // destination.
        pairs.push_back({grid_x(b.x()), grid_y(b.y()), grid_x(a.x()), grid_y(a.y()),
                         QString::fromLatin1(from.name) + QStringLiteral(" - ") + QString::fromLatin1(to.name)});
    }
    return pairs;
}

// One pixel per half degree, black for water and white for land. water_pairs relies on exactly
// black to recognise water.
QImage synthetic_mask() {
    QImage m(720, 360, QImage::Format_RGB888);
    m.fill(Qt::black);
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 720; ++x)
            if (continents_land(x, y))
                m.setPixelColor(x, y, Qt::white);
    return m;
}

// 50 pairs of water cells inside the searched band, the same on every run.
std::vector<grid_pair> water_pairs(const QImage& mask) {
    std::vector<grid_pair> pairs;
    // The fixed seed makes the pairs repeatable; changing it, or the order of the draws, changes
    // the routes and makes timings incomparable with earlier runs.
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        // The unsigned product wraps by definition. The lowest 8 bits are shifted out because the
        // low bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    // Draws cells until one is water, with x from 0 to 719 and y from 40 to 329. The mask must
    // have water in that band, or the loop would not end.
    auto water_cell = [&](double& x, double& y) {
        do {
            x = next(720);
            y = 40 + next(290);
        } while (mask.pixelColor(int(x), int(y)) != QColor(Qt::black));
    };
    while (pairs.size() < 50) {
        grid_pair p{};
        water_cell(p.to_x, p.to_y);
        water_cell(p.from_x, p.from_y);
        pairs.push_back(p);
    }
    return pairs;
}

// What the route benchmarks share. set_up_world must fill it before the first of them runs, since
// they read the pairs and the mask path without checking.
struct route_world {
    QString data;
    QString mask_file;
    std::vector<grid_pair> pairs;
    bool game_masks = false;
};

route_world& world() {
    static route_world w;
    return w;
}

// Static, so the folder lasts until the program ends. The benchmarks read the mask file again
// after set_up_world returns, and a local QTemporaryDir would have deleted it by then.
QTemporaryDir& synthetic_folder() {
    static QTemporaryDir dir;
    return dir;
}

// Chooses between the game's mask and a generated one by whether the mask file exists, then leaves
// the data folder, mask path and pairs in world() for the benchmarks.
void set_up_world(const QString& data) {
    route_world& w = world();
    init_game_globals();
    ShipTypeRecord small;
    small.breite = 20;
    small.tiefgang = 8;
    // Reduces the ship types to a single entry, so 0 is the only valid index; ship_info_cnt has to
    // agree with the table's length.
    g_shiptypes.assign(1, small);
    g_shiptypes_capacity = 0;
    ship_info_cnt = 1;
    w.mask_file = data + QStringLiteral("/images/map3mask.png");
    w.game_masks = QFileInfo::exists(w.mask_file);
    if (w.game_masks) {
        w.data = data;
        // The order matters: the folder is set before the catalogues are loaded, and harbour_pairs
        // comes after load_harbours because it looks up positions by name.
        set_data_folder(data);
        load_goods(0);
        load_harbours(0);
        w.pairs = harbour_pairs();
    } else {
        w.data = synthetic_folder().path();
        const QImage mask = synthetic_mask();
        // QImage::save does not create folders, so the images folder must exist first. The
        // subfolder and file name match the game's, so both cases use the same relative path.
        QDir(w.data).mkpath(QStringLiteral("images"));
        w.mask_file = w.data + QStringLiteral("/images/map3mask.png");
        mask.save(w.mask_file, "PNG");
        w.pairs = water_pairs(mask);
    }
    set_data_folder(w.data);
}

// One iteration searches the whole list of pairs. The search passed in must leave its number of
// points in g_route_count, with 0 meaning no route, because that is how success is counted.
template <typename Find> void run_routes(benchmark::State& state, Find find) {
    int64_t found = 0;
    for (auto _ : state)
        for (const grid_pair& p : world().pairs) {
            find(p);
            found += g_route_count > 0;
            benchmark::DoNotOptimize(g_route_count);
        }
    // Inverting the rate turns routes per second into seconds per route: with 50 pairs, an
    // iteration of 100 ms is shown as 2 ms.
    state.counters["route"] = benchmark::Counter(double(world().pairs.size()),
                                                 benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The average number of routes found per pass; 50 means that each pair was connected.
    state.counters["found"] = double(found) / double(state.iterations());
}

void BM_find_sea_route(benchmark::State& state) {
    run_routes(state, [](const grid_pair& p) { find_sea_route(0, nullptr, p.to_x, p.to_y, p.from_x, p.from_y); });
}

void BM_find_sea_route_reference(benchmark::State& state) {
    run_routes(state, [](const grid_pair& p) { find_sea_route_reference(world().mask_file, p.to_x, p.to_y, p.from_x, p.from_y); });
}

// The library's search alone on the same mask, packed once: the floor find_sea_route is measured against.
void library_search(vel_bitmap mask, const grid_pair& p) {
    // Static buffers are allocated on the first call only, which keeps later allocations out of
    // the timings. The next call overwrites their contents.
    static std::vector<int32_t> xs(VEL_ROUTE_CAPACITY), ys(VEL_ROUTE_CAPACITY);
    int32_t count = 0;
    const vel_bitmap marked = velrout2_api::fnVelrout(mask, to_long(p.to_x), to_long(p.to_y), to_long(p.from_x),
                                                      to_long(p.from_y), xs.data(), ys.data(), &count);
    // The returned bitmap belongs to the caller. Without this free, each pass over the pairs would
    // leak 50 of them.
    std::free(reinterpret_cast<void*>(marked));
    // Passes the count to the place where run_routes and median_per_route look for it.
    g_route_count = count;
}

// Reads the mask file and packs it anew on each call, so callers do this outside the timed loop
// and release the result with std::free.
vel_bitmap packed_game_mask() { return dib_from_image(QImage(world().mask_file)); }

void BM_library_search_only(benchmark::State& state) {
    const vel_bitmap mask = packed_game_mask();
    run_routes(state, [&](const grid_pair& p) { library_search(mask, p); });
    std::free(reinterpret_cast<void*>(mask));
}

// A route whose source's wave is not kept, as the game's named searches meet it, against the plain
// goal-directed search on the same mask; and the same searches once the waves are kept. The cold mask differs
// from the game's by one pixel outside the band, so no other benchmark has kept a wave on it.
constexpr uint32_t COLD_MASK_NAME = 0x7C01D000, WARM_MASK_NAME = 0x7C01D001;

vel_bitmap cold_game_mask() {
    QImage picture(world().mask_file);
    // Swaps the corner pixel: black becomes white, and another colour becomes black.
    picture.setPixelColor(0, 0, picture.pixelColor(0, 0) == QColor(Qt::black) ? QColor(Qt::white) : QColor(Qt::black));
    return dib_from_image(picture);
}

// Searches under a mask name and returns the library's answer. The callers count 2 as a route
// searched cold and 1 as a route served from a kept wave.
int32_t named_search(vel_bitmap mask, uint32_t name, const grid_pair& p) {
    static std::vector<int32_t> xs(VEL_ROUTE_CAPACITY), ys(VEL_ROUTE_CAPACITY);
    int32_t count = 0;
    const int32_t answer = velrout2_api::fnVelroutPointsNamed(mask, name, to_long(p.to_x), to_long(p.to_y),
                                                             to_long(p.from_x), to_long(p.from_y), xs.data(),
                                                             ys.data(), &count);
    g_route_count = count;
    return answer;
}

// Takes the same points and buffers as named_search but no mask name, and reports only through
// g_route_count.
void goal_reference_search(vel_bitmap mask, const grid_pair& p) {
    static std::vector<int32_t> xs(VEL_ROUTE_CAPACITY), ys(VEL_ROUTE_CAPACITY);
    int32_t count = 0;
    goal_route_reference(mask, to_long(p.to_x), to_long(p.to_y), to_long(p.from_x), to_long(p.from_y), xs.data(),
                         ys.data(), &count);
    g_route_count = count;
}

void BM_cold_route(benchmark::State& state) {
    const vel_bitmap mask = cold_game_mask();
    int64_t cold = 0;
    // Counting the answers shows whether the benchmark measured what it claims: a cold counter of
    // 50 means that no search in a pass used a kept wave.
    run_routes(state, [&](const grid_pair& p) { cold += named_search(mask, COLD_MASK_NAME, p) == 2; });
    state.counters["cold"] = double(cold) / double(state.iterations());
    std::free(reinterpret_cast<void*>(mask));
}

void BM_goal_route_reference(benchmark::State& state) {
    // Uses the same altered mask as BM_cold_route, so both searches work on identical input.
    const vel_bitmap mask = cold_game_mask();
    run_routes(state, [&](const grid_pair& p) { goal_reference_search(mask, p); });
    std::free(reinterpret_cast<void*>(mask));
}

void BM_warm_route(benchmark::State& state) {
    const vel_bitmap mask = packed_game_mask();
    const auto prepare = velrout2_api::bound_fnVelroutPrepareNamed();
    // Prepares a wave from each destination before timing starts. The name and point must match
    // those of the later searches; the start is not needed here.
    for (const grid_pair& p : world().pairs)
        prepare(mask, WARM_MASK_NAME, to_long(p.to_x), to_long(p.to_y));
    int64_t warm = 0;
    run_routes(state, [&](const grid_pair& p) { warm += named_search(mask, WARM_MASK_NAME, p) == 1; });
    state.counters["warm"] = double(warm) / double(state.iterations());
    std::free(reinterpret_cast<void*>(mask));
}

void BM_get_route_length(benchmark::State& state) {
    const grid_pair p = world().pairs.front();
    // get_route_length takes no arguments and works on the route left by the last search, so one
    // must run first. It stays outside the loop, where only the length is timed.
    find_sea_route(0, nullptr, p.to_x, p.to_y, p.from_x, p.from_y);
    for (auto _ : state)
        benchmark::DoNotOptimize(get_route_length());
    state.counters["points"] = g_route_count;
}

void BM_step_weather(benchmark::State& state) {
    // Initialised once; the iterations then advance the same weather step by step rather than
    // repeating the first step.
    init_weather();
    for (auto _ : state) {
        step_weather();
        benchmark::DoNotOptimize(current_weather());
    }
}

// The hazard roll reads the weather at every ship at sea once a day.
void BM_get_weather_at_whole_world(benchmark::State& state) {
    init_weather();
    for (auto _ : state) {
        // Summing the readings and passing on the total keeps the lookups from being optimised
        // away.
        int32_t sum = 0;
        for (int32_t lat = -80; lat <= 80; lat += 10)
            for (int32_t lon = -180; lon < 180; lon += 10)
                sum += get_weather_at(lat, lon);
        benchmark::DoNotOptimize(sum);
    }
    // 17 latitudes from -80 to 80 and 36 longitudes from -180 to 170 make 612 lookups per
    // iteration. These factors must be changed along with the loops above.
    state.counters["positions"] = 17 * 36;
}

// One game hour for 8 companies of 100 ships at sea: the clock's fastest tick is 8 ms.
void BM_move_ships_800(benchmark::State& state) {
    // Restored at the end, because the library may call this function more than once and ship_cnt
    // would otherwise keep growing by 800 per call.
    const int32_t saved_count = ship_cnt;
    for (int i = 0; i < 800; ++i) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.auf_see = 1;
        s.fahrtschub = 0.001;
        // Gives each ship a route of 200 points: the first value runs from -170 to 128.5 in steps
        // of 1.5, the last from 0 to 17910 in steps of 90.
        for (int k = 0; k < 200; ++k)
            add_route_point(s, RoutePointRecord{-170 + k * 1.5, double(i % 60), k * 90.0});
        append_ship(s);
    }
    for (auto _ : state)
        move_ships(1.0);
    ship_cnt = saved_count;
}

// Each route search is repeated five times and only the aggregates are printed, which shows the
// spread between repetitions without listing them singly.
BENCHMARK(BM_find_sea_route)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_find_sea_route_reference)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_library_search_only)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_cold_route)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_goal_route_reference)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_warm_route)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_get_route_length)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_step_weather)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_get_weather_at_whole_world)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_move_ships_800)->Unit(benchmark::kMillisecond);

// The median over the 50 pairs of each route's best of three runs.
template <typename Find> double median_per_route(Find find, QStringList& unreachable, double& fastest, double& slowest) {
    std::vector<double> ms;
    for (const grid_pair& p : world().pairs) {
        // Starts above a realistic time so that the first run replaces it. Keeping the smallest of
        // three reduces the effect of interruptions by other processes.
        double best = 1e300;
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer t;
            t.start();
            find(p);
            best = std::min(best, double(t.nsecsElapsed()) / 1e6);
        }
        ms.push_back(best);
        // Looks at the last of the three runs, whose count is still in g_route_count.
        if (g_route_count == 0)
            unreachable << p.name;
    }
    std::sort(ms.begin(), ms.end());
    fastest = ms.front();
    slowest = ms.back();
    // Averages the two middle values, so it expects an even number of pairs: with 50, entries 24
    // and 25 of the sorted times. The list must not be empty.
    return (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
}

// Times the searches again route by route, since the benchmarks report whole passes and cannot
// show the fastest or slowest route. It packs its own masks and frees them after use.
void report_median_per_route() {
    // Only the pairs that find_sea_route fails on are printed at the end; the lists from the other
    // searches go into ignored.
    QStringList unreachable, ignored;
    double fastest = 0, slowest = 0, lib_fastest = 0, lib_slowest = 0;
    const double median = median_per_route(
        [](const grid_pair& p) { find_sea_route(0, nullptr, p.to_x, p.to_y, p.from_x, p.from_y); }, unreachable, fastest,
        slowest);
    std::printf("find_sea_route on %s: %zu pairs, median per route %.3f ms (fastest %.3f, slowest %.3f)\n",
                world().game_masks ? "the game's map3mask.png" : "the synthetic mask", world().pairs.size(), median,
                fastest, slowest);
    const vel_bitmap mask = packed_game_mask();
    const double library = median_per_route([&](const grid_pair& p) { library_search(mask, p); }, ignored, lib_fastest,
                                            lib_slowest);
    std::free(reinterpret_cast<void*>(mask));
    // The ratio compares two medians: 3 ms against 2 ms prints 1.50.
    std::printf("the library's search alone: median per route %.3f ms (fastest %.3f, slowest %.3f); find_sea_route "
                "takes %.2f times as long\n",
                library, lib_fastest, lib_slowest, median / library);
    const vel_bitmap cold_mask = cold_game_mask();
    // These only satisfy the parameters; both calls overwrite them and their values are not
    // printed.
    double f = 0, sl = 0;
    const double reference =
        median_per_route([&](const grid_pair& p) { goal_reference_search(cold_mask, p); }, ignored, f, sl);
    const double cold =
        median_per_route([&](const grid_pair& p) { named_search(cold_mask, COLD_MASK_NAME, p); }, ignored, f, sl);
    std::free(reinterpret_cast<void*>(cold_mask));
    std::printf("a cold route: median per route %.3f ms, the plain goal-directed search %.3f ms: %.2f times as long\n",
                cold, reference, cold / reference);
    if (!unreachable.isEmpty())
        std::printf("no route: %s\n", qPrintable(unreachable.join(QStringLiteral(", "))));
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which picks its platform plugin when constructed;
    // offscreen lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Set before set_up_world and the benchmarks, so that the folder is known by the time a
    // library function is first called.
    bound_library::set_folder(TWK_BIN_DIR);
    QString data = QStringLiteral(TWK_GAME_DIR);
    // The text after the 7 characters of the prefix replaces the default folder; if the option is
    // given twice, the last one counts.
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--data=", 7) == 0)
            data = QString::fromLocal8Bit(argv[i] + 7);
    set_up_world(data);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Runs after the registered benchmarks whatever filter was given on the command line, so even
    // a filtered run prints these medians.
    report_median_per_route();
    return 0;
}
