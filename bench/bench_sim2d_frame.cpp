// One frame of the 2D simulator's harbour scene with every layer (areas, target box, locks, movers, container
// yards, assets, bridges, rails, berth equipment; ships at every berth), at zoom 1 and 4, on the harbour with
// the most moving parts and on one with every kind of layer, viewed at the middle of their berths.
#include "screenkit/dib_loading.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/ship_type_catalogue.h"
#include "library_bench.h"
#include "platform/velrout2_api.h"
#include "simulators/container_yards.h"
#include "simulators/locks.h"
#include "simulators/movers.h"
#include "simulators/scene_drawing.h"
#include "simulators/scene_file.h"
#include "simulators/scene_model.h"
#include "simulators/scene_placement.h"
#include "simulators/scene_sheets.h"
#include "simulators/sim2d_fields.h"
#include "bench/reference/dib_fixture.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

void load_scene_at_its_berths(const char* name) {
    load_harbour_scene(QStringLiteral("harbors\\shapes\\") + QLatin1String(name));
    double x = 0, y = 0;
    for (int32_t i = 0; i < g_berth_count; ++i) {
        x += g_berths[std::size_t(i)].cx / g_berth_count;
        y += g_berths[std::size_t(i)].cy / g_berth_count;
    }
    do_norm(x, y);
}

// Frames of a running harbour: the animations move on 10 ms between frames, as in the main loop.
void run_frame(benchmark::State& state, const char* scene, double zoom) {
    load_scene_at_its_berths(scene);
    g_sim2d.zoom_scale = zoom;
    for (auto _ : state) {
        redraw_scene();
        state.PauseTiming();
        drive_mpath(10);
        drive_container(10);
        drive_locks(10);
        drive_berthanim(10);
        state.ResumeTiming();
    }
    if (last_frame_failures().any())
        state.SkipWithError("the frame skipped a step");
    state.counters["layer_items"] = double(g_lock_count + g_bridge_count + g_rail_point_count + g_mover_count +
                                           g_container_mover_count + g_asset_count + g_berth_count);
}

void BM_busiest_zoom1(benchmark::State& s) { run_frame(s, "town64.ply", 1); }
void BM_busiest_zoom4(benchmark::State& s) { run_frame(s, "town64.ply", 4); }
void BM_every_layer_zoom1(benchmark::State& s) { run_frame(s, "town3.ply", 1); }
void BM_every_layer_zoom4(benchmark::State& s) { run_frame(s, "town3.ply", 4); }

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir settings;
    set_settings_file(settings.filePath(QStringLiteral("settings.ini")));
    set_data_folder(QStringLiteral(TWK_SOURCE_DIR "/data"));
    g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    bound_library::set_folder(TWK_BIN_DIR);
    int16_t w = 0, h = 0;
    g_sim2d.scene_pattern_dib = load_dib(QStringLiteral("harbors\\sim2d\\landparts1.jpg"), w, h);
    if (g_sim2d.scene_pattern_dib == 0) {
        std::fprintf(stderr, "the land atlas is missing under %s\n", TWK_SOURCE_DIR "/data");
        return EXIT_FAILURE;
    }
    load_scene_sheets();
    load_ship_types(0);
    reseed_random(DEFAULT_RANDOM_SEED);
    fill_scene_rnd_table();
    g_fill_all_berths = 1;
    Sim2dFields& f = g_sim2d;
    f.scene_dib = test_dib::make(SCENE_DIB_SIZE, SCENE_DIB_SIZE, 128, 92, 46);
    f.ship_length_m = 180;
    f.ship_beam_m = 28;
    f.ship_kind = 2;
    f.scene_ready = 1;
    register_timed("sim2d_frame_busiest_zoom1", BM_busiest_zoom1);
    register_timed("sim2d_frame_busiest_zoom4", BM_busiest_zoom4);
    register_timed("sim2d_frame_every_layer_zoom1", BM_every_layer_zoom1);
    register_timed("sim2d_frame_every_layer_zoom4", BM_every_layer_zoom4);
    const int result = run_library_benchmarks(argc, argv);
    release_scene_sprites();
    release_scene_sheets();
    test_dib::release(f.scene_dib);
    free_dib(f.scene_pattern_dib);
    return result;
}
