// The day step on a busy world: 8 computer companies with 100 ships each on the data set's harbours, median time per game day.
#include "data_set.h"

#include "computer/ai_players.h"
#include "core/globals.h"
#include "core/goods_catalogue.h"
#include "core/harbour_catalogue.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/ship_type_catalogue.h"
#include "game/day_step.h"
#include "simulation/distances.h"
#include "simulation/freight_market.h"
#include "simulation/route_memory.h"
#include "simulation/route_waves.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <vector>

namespace {

constexpr int32_t COMPANIES = 8;
constexpr int32_t SHIPS_PER_COMPANY = 100;
constexpr int32_t GAME_DAYS = 1000;
constexpr double MILES_PER_DAY = 24 * 15; // what the hourly movement sails at 15 knots

// Ships in every state of the day counters: in port, sailing, loading, waiting and unloading.
void add_fleets() {
    noplayers = COMPANIES;
    for (int32_t c = 0; c < COMPANIES; ++c) {
        CompanyRecord& company = g_companies.at(std::size_t(c));
        company.companyname = QStringLiteral("Line %1").arg(c);
        company.namereeder = QStringLiteral("Owner %1").arg(c);
        company.aiplayer = 1;
        company.hometown = c * 17 % glob_hafen_cnt;
        company.barvermoegen = 1e12;
        company.marketing = c % 3;
        company.bankkredit = 1e7;
        company.zinsschuld = 0.03;
        company.zeitperkredit = 91;
    }
    for (int32_t i = 0; i < COMPANIES * SHIPS_PER_COMPANY; ++i) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.ownerindex = i % COMPANIES;
        s.s_info_idx = (i * 7) % ship_info_cnt;
        s.name1 = QStringLiteral("Ship %1").arg(i);
        s.schiffszustand = 0.8;
        s.betriebskosten = 5000;
        s.kaufpreis = 2e7;
        s.maintlevel = i % 4;
        s.hypowert = 1e7;
        s.hypozinsatz = 0.02;
        s.zeitperhypo = 90;
        s.zeithypo = i % 91;
        s.bunker = 1e6;
        s.verbrauchtreibstoff = 30;
        s.ausgangsortidx = i % glob_hafen_cnt;
        s.zielortidx = (i * 7 + 1) % glob_hafen_cnt;
        s.routenlenall = get_harbour_distance(s.ausgangsortidx, s.zielortidx);
        switch (i % 5) {
        case 1: s.auf_see = 1; s.currentroutenpos = s.routenlenall * (i % 10) / 10; break;
        case 2: s.auf_see = 1; s.ladezeit = 1 + i % 3; break;
        case 3: s.wartezeit = 1 + i % 3; break;
        case 4: s.loeschzeit = 1 + i % 3; break;
        default: break;
        }
        append_ship(s);
    }
}

// A stand-in for the computer companies' port decisions, so ships keep sailing.
void install_computer_stand_ins() {
    ai_players_tests().do_ai_inport = [](int32_t, int32_t s) {
        ShipRecord& ship = g_ships.at(std::size_t(s));
        ship.zielortidx = (ship.ausgangsortidx + 1 + s % 13) % glob_hafen_cnt;
        ship.routenlenall = get_harbour_distance(ship.ausgangsortidx, ship.zielortidx);
        ship.currentroutenpos = 0;
        ship.auf_see = 1;
        ship.ladezeit = 2;
        ship.bunker = 1e6;
    };
}

// Computer companies deciding for themselves, with cash that keeps them from buying ships (below 1.5 times
// their dearest ship): set again every morning, outside the measured step, so that the fleets stay at their
// size and the figure is that of the world the benchmark names. The buy wish is still weighed every day.
constexpr double COMPUTER_CASH = 2.5e7;
void use_computer_players() { ai_players_tests().do_ai_inport = nullptr; }
void hold_computer_cash() {
    for (int32_t c = 0; c < COMPANIES; ++c)
        g_companies.at(std::size_t(c)).barvermoegen = COMPUTER_CASH;
}

// The hourly movement of the day (not part of the measured step).
void sail_one_day() {
    for (int32_t s = 0; s < ship_cnt; ++s) {
        ShipRecord& ship = g_ships.at(std::size_t(s));
        if (ship.valid == SHIP_IN_SERVICE && ship.auf_see == 1 && ship.ladezeit == 0)
            ship.currentroutenpos = std::min(ship.currentroutenpos + MILES_PER_DAY, ship.routenlenall);
    }
}

void build_world(const QString& settings_file) {
    start_data_set_world(settings_file);
    startedate = QDateTime(QDate(2010, 1, 1), QTime(0, 0));
    add_fleets();
    install_computer_stand_ins();
    warm_up_freight_markets();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Each iteration is one game day; the figure that counts is the median day.
template <typename Step> void run_days(benchmark::State& state, Step step, bool computer_players = false) {
    QTemporaryDir settings;
    build_world(settings.filePath(QStringLiteral("settings.ini")));
    if (computer_players) {
        use_computer_players();
        // As in a game, where the worker spreads the harbours' route waves while the player looks at the
        // first screens: the days measured find them ready.
        spread_route_waves_ahead();
        wait_for_waves_ahead();
    }
    std::vector<double> days;
    days.reserve(GAME_DAYS);
    for (auto _ : state) {
        sail_one_day();
        if (computer_players)
            hold_computer_cash();
        playcountdays += 1;
        startedate = startedate.addDays(1);
        const auto start = std::chrono::steady_clock::now();
        step();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        days.push_back(seconds);
    }
    state.counters["median_day_ms"] = median(days) * 1000;
    state.counters["mean_day_ms"] = std::accumulate(days.begin(), days.end(), 0.0) / double(std::max<std::size_t>(days.size(), 1)) * 1000;
    state.counters["ships_in_service"] = double(std::count_if(g_ships.begin(), g_ships.begin() + ship_cnt,
                                                              [](const ShipRecord& s) { return s.valid == SHIP_IN_SERVICE; }));
    double offers = 0;
    for (int32_t h = 0; h < glob_hafen_cnt; ++h)
        offers += market_count(h) - 1;
    state.counters["offers"] = offers;
    state.counters["harbours"] = glob_hafen_cnt;
    // How many port decisions the days held, and how full the route memory ended.
    state.counters["voyages"] = double(ai_totals().voyages);
    state.counters["routes_kept"] = remembered_route_count();
    state.counters["route_memory_mb"] = double(remembered_route_bytes()) / (1 << 20);
}

void day_step_whole(benchmark::State& state) { run_days(state, [] { do_daystep(); }); }
// The same with the computer players' port decisions and purchases instead of the stand-ins.
void day_step_computer_players(benchmark::State& state) {
    run_days(
        state,
        [] {
            do_ai_buyships();
            do_daystep();
        },
        true);
}
// The share of the freight markets in it.
void freight_markets_only(benchmark::State& state) { run_days(state, [] { update_freight_market(); }); }

} // namespace

BENCHMARK(day_step_whole)->Iterations(GAME_DAYS)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(day_step_computer_players)->Iterations(GAME_DAYS)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(freight_markets_only)->Iterations(GAME_DAYS)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
