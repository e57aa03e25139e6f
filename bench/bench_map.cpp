// One full redraw of the world map at each zoom level, 8 companies of 100 ships in view, through the library's
// blits and through the literal per-pixel blits.
#include "core/globals.h"
#include "library_bench.h"
#include "map_blit_reference.h"
#include "bench/reference/busy_map.h"
#include "platform/picbuf.h"
#include "worldmap/world_map.h"
#include "velrout_draw_reference.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

map_blits literal_blits() { return {velblit_reference, velblitscale_reference, velblitall_reference}; }

// Storms, harbours and every ship ticked, all ships shown, as a player sees the running clock.
void run_redraw(benchmark::State& state, int16_t zoom, bool literal) {
    world_map map;
    picbuf main_buffer;
    map.target = &main_buffer;
    map.weather = busy_map::weather();
    if (literal)
        map.blits = literal_blits();
    map.view = busy_map::view_at(zoom);
    map.draw_map(1);
    for (auto _ : state)
        map.draw_map(1);
    if (map.last_failures().any())
        state.SkipWithError("the redraw skipped a step");
    state.counters["ships"] = double(ship_cnt);
}

void BM_map_level0(benchmark::State& s) { run_redraw(s, 0, false); }
void BM_map_level1(benchmark::State& s) { run_redraw(s, 1, false); }
void BM_map_level2(benchmark::State& s) { run_redraw(s, 2, false); }
void BM_map_level0_literal(benchmark::State& s) { run_redraw(s, 0, true); }
void BM_map_level1_literal(benchmark::State& s) { run_redraw(s, 1, true); }
void BM_map_level2_literal(benchmark::State& s) { run_redraw(s, 2, true); }

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    init_game_globals();
    if (!busy_map::load_pictures()) {
        std::fprintf(stderr, "map pictures missing under %s\n", TWK_GAME_DIR);
        return EXIT_FAILURE;
    }
    busy_map::build();
    register_timed("map_redraw_level0", BM_map_level0);
    register_timed("map_redraw_level0_literal", BM_map_level0_literal);
    register_timed("map_redraw_level1", BM_map_level1);
    register_timed("map_redraw_level1_literal", BM_map_level1_literal);
    register_timed("map_redraw_level2", BM_map_level2);
    register_timed("map_redraw_level2_literal", BM_map_level2_literal);
    const int result = run_library_benchmarks(argc, argv);
    busy_map::free_pictures();
    return result;
}
