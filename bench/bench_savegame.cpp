// Saving and loading a game of 8 computer companies on the data set's harbours with their freight markets:
// 25 ships each (about the file of a 10-year game of 8 companies) and 100 each; mean time of a save and a load.
// A save is timed twice: the game thread's share alone (the world copied and handed to the worker: what the
// clock waits for) and the whole save with the file written (the player's wait). Loading's goal: under 60 ms
// at 100 ships each. Then the long run's game after 20 years (8 computer companies, seed 1), whose histories
// and hundreds of ships a fresh world lacks: the game thread's share of its autosave (goal: under one tick,
// 8 ms), against the reference of the text made on the game thread (as saves did before the worker made it),
// and its whole save.
#include "data_set.h"
#include "played_game.h"
#include "savegame/save_data.h"
#include "savegame/save_in_flight.h"
#include "savegame/savegame.h"
#include "simulation/distances.h"
#include "simulation/freight_market.h"

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int32_t COMPANIES = 8;
void build_world(const QString& settings_file, int32_t ships_per_company) {
    start_data_set_world(settings_file);
    reset_gamedata();
    startedate = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    playcountdays = 3650;
    noplayers = COMPANIES;
    for (int32_t c = 0; c < COMPANIES; ++c) {
        CompanyRecord& company = g_companies.at(std::size_t(c));
        company.companyname = QStringLiteral("Line %1").arg(c);
        company.namereeder = QStringLiteral("Owner %1").arg(c);
        company.aiplayer = 1;
        company.hometown = c * 17 % glob_hafen_cnt;
        company.barvermoegen = 1e8;
    }
    for (int32_t i = 0; i < COMPANIES * ships_per_company; ++i) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.ownerindex = i % COMPANIES;
        s.s_info_idx = (i * 7) % ship_info_cnt;
        s.name1 = QStringLiteral("Ship %1").arg(i);
        s.schiffszustand = 0.8;
        s.ausgangsortidx = i % glob_hafen_cnt;
        s.zielortidx = (i * 7 + 1) % glob_hafen_cnt;
        s.routenlenall = get_harbour_distance(s.ausgangsortidx, s.zielortidx);
        append_ship(s);
    }
    for (int32_t day = 0; day < 30; ++day)
        update_freight_market();
}

struct saved_world {
    QTemporaryDir dir;
    QString file;
    explicit saved_world(int32_t ships_per_company) {
        build_world(dir.filePath(QStringLiteral("settings.ini")), ships_per_company);
        file = dir.filePath(QStringLiteral("big.tQs"));
    }
    bool save() {
        QString f = file, shown;
        int16_t autosave = 0;
        return save_game(f, shown, autosave);
    }
};

void save_big_game(benchmark::State& state) {
    saved_world world(int32_t(state.range(0)));
    for (auto _ : state)
        if (!world.save())
            state.SkipWithError("the save failed");
    state.counters["file_kb"] = double(QFileInfo(world.file).size()) / 1024;
}

void save_big_game_game_thread(benchmark::State& state) {
    saved_world world(int32_t(state.range(0)));
    for (auto _ : state) {
        save_game_in_background(world.file, QStringLiteral("big.tQs"));
        state.PauseTiming();
        if (!wait_for_save_in_flight())
            state.SkipWithError("the save failed");
        state.ResumeTiming();
    }
    state.counters["file_kb"] = double(QFileInfo(world.file).size()) / 1024;
}

void load_big_game(benchmark::State& state) {
    saved_world world(int32_t(state.range(0)));
    if (!world.save()) {
        state.SkipWithError("the save failed");
        return;
    }
    for (auto _ : state)
        if (!load_game(world.file, {}))
            state.SkipWithError("the load failed");
    state.counters["ships"] = ship_cnt;
    state.counters["file_kb"] = double(QFileInfo(world.file).size()) / 1024;
}

// The plain layer of the file written by `longrun --companies 8 --years 20 --seed 1 --save-years 20`, the long
// run's game (see the test fixtures' README).
const QString PLAYED_20_YEARS = QStringLiteral(TWK_SOURCE_DIR "/tests/fixtures/savegame/longrun_eight_companies_year20.xml.z");

struct played_world {
    QTemporaryDir dir;
    QString file;
    bool loaded = false;
    played_world() {
        start_data_set_world(dir.filePath(QStringLiteral("settings.ini")));
        file = dir.filePath(QStringLiteral("played.tQs"));
        loaded = write_played_game(PLAYED_20_YEARS, file) && load_game(file, {});
    }
};

// Runs `save` on the 20-year game as often as the benchmark asks, with its ships and file beside the time.
template <typename Save> void on_played_game(benchmark::State& state, Save&& save) {
    const played_world world;
    if (!world.loaded) {
        state.SkipWithError("the 20-year game did not load");
        return;
    }
    for (auto _ : state)
        save(state, world.file);
    int32_t in_service = 0;
    for (int32_t i = 0; i < ship_cnt; ++i)
        in_service += g_ships.at(std::size_t(i)).valid == SHIP_IN_SERVICE ? 1 : 0;
    state.counters["ships"] = in_service;
    state.counters["ship_records"] = ship_cnt;
    state.counters["file_kb"] = double(QFileInfo(world.file).size()) / 1024;
}

void save_played_game_game_thread(benchmark::State& state) {
    on_played_game(state, [](benchmark::State& s, const QString& file) {
        save_game_in_background(file, QStringLiteral("played.tQs"));
        s.PauseTiming();
        if (!wait_for_save_in_flight())
            s.SkipWithError("the save failed");
        s.ResumeTiming();
    });
}

// The reference: the game thread's share as it was, the whole text made there.
void save_played_game_text_on_game_thread(benchmark::State& state) {
    on_played_game(state, [](benchmark::State&, const QString&) { benchmark::DoNotOptimize(build_save_data()); });
}

void save_played_game(benchmark::State& state) {
    on_played_game(state, [](benchmark::State& s, const QString& file) {
        QString f = file, shown = QStringLiteral("played.tQs");
        int16_t autosave = 0;
        if (!save_game(f, shown, autosave))
            s.SkipWithError("the save failed");
    });
}

} // namespace

BENCHMARK(save_played_game_game_thread)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(save_played_game_text_on_game_thread)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(save_played_game)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(save_big_game_game_thread)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(save_big_game)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(load_big_game)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
