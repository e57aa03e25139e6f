// Saving and loading a game of 8 computer companies on the data set's harbours with their freight markets:
// 25 ships each (about the file of a 10-year game of 8 companies) and 100 each; mean time of a save and a load.
// A save is timed twice: the game thread's share alone (the world into text, handed to the worker: what the
// clock waits for; goal under 30 ms at 100 ships each) and the whole save with the file written (the player's
// wait). Loading's goal: under 60 ms at 100 ships each.
#include "data_set.h"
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

} // namespace

BENCHMARK(save_big_game_game_thread)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(save_big_game)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(load_big_game)->Arg(25)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
