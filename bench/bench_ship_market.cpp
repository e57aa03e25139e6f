// One day of offer checks: every ship type of the data set for 7 computer companies, against the literal check.
#include "ship_offer_reference.h"

#include "broker/ship_market.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/ship_type_catalogue.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Both benchmarks build the same world, then ask for an offer for each pair of company and ship
// type, one through get_kara_offer and the other through kara_offer_reference. The set-up stays
// outside the timed loop and leaves its state in globals. Eligible offers are summed over all
// iterations and divided by their number, so eligible_per_day can be compared between the two
// however long each ran.
constexpr int32_t COMPANIES = 7;

void build_market() {
    // Static, so the directory outlives this call and the settings path stays valid until the
    // program ends; the second benchmark reuses it.
    static QTemporaryDir settings;
    set_settings_file(settings.filePath(QStringLiteral("settings.ini")));
    init_game_globals();
    clear_ship_market();
    reseed_random(DEFAULT_RANDOM_SEED);
    set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
    g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    load_ship_types(0);
    startedate = QDateTime(QDate(2010, 6, 1), QTime(0, 0));
    noplayers = COMPANIES;
    for (int32_t c = 0; c < COMPANIES; ++c) {
        CompanyRecord& company = g_companies.at(std::size_t(c));
        company.aiplayer = 1;
        // Cash grows with the square of the position, from 2 million for company 0 to 98 million
        // for company 6, so poor and rich buyers are both checked.
        company.barvermoegen = 2e6 * (c + 1) * (c + 1);
        company.statusreeder = c;
    }
    set_rnd_forkara();
}

// What a day's purchase run asks of the market: every type for every company, with the reserve.
void offers_of_a_day(benchmark::State& state) {
    build_market();
    int64_t eligible = 0;
    for (auto _ : state) {
        for (int32_t c = 0; c < COMPANIES; ++c)
            for (int32_t k = 0; k < ship_info_cnt; ++k)
                eligible += get_kara_offer(k, c, 400000) >= 0;
        benchmark::DoNotOptimize(g_kara.kara_price);
    }
    state.counters["types"] = ship_info_cnt;
    state.counters["eligible_per_day"] = double(eligible) / double(state.iterations());
}

void offers_of_a_day_reference(benchmark::State& state) {
    build_market();
    int64_t eligible = 0;
    for (auto _ : state) {
        for (int32_t c = 0; c < COMPANIES; ++c)
            for (int32_t k = 0; k < ship_info_cnt; ++k)
                eligible += kara_offer_reference(k, c, 400000).result >= 0;
        benchmark::ClobberMemory();
    }
    state.counters["eligible_per_day"] = double(eligible) / double(state.iterations());
}

} // namespace

BENCHMARK(offers_of_a_day)->Unit(benchmark::kMicrosecond);
BENCHMARK(offers_of_a_day_reference)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
