// The freight panel's globe redrawn as a mouse move redraws it: the textured globe of the data set at radius
// 2000, both markers and a full route buffer of 4001 points (smoothed at this radius). Goal: under 30 ms.
#include "library_bench.h"
#include "blank_control.h"

#include "core/globals.h"
#include "harbour/route_globe.h"
#include "platform/picbuf.h"
#include "worldmap/map_textures.h"

#include <QGuiApplication>

#include <cmath>
#include <cstdio>

namespace {

constexpr int W = 505, H = 209; // the globe's size on the freight panel

// A long voyage of 4001 points from the North Sea eastwards, winding north and south on its way.
void fill_route_buffer() {
    g_route_count = ROUTE_BUFFER_POINTS;
    for (int i = 0; i < ROUTE_BUFFER_POINTS; ++i) {
        const double lon = 5 + 130.0 * i / (ROUTE_BUFFER_POINTS - 1);
        const double lat = 50 - 45.0 * i / (ROUTE_BUFFER_POINTS - 1) + 6 * std::sin(i / 90.0);
        g_route_x.at(std::size_t(i)) = (lon + 180) * 2;
        g_route_y.at(std::size_t(i)) = (-lat + 90) * 2;
    }
}

void BM_route_globe_redraw(benchmark::State& state) {
    blank_control control{W, H, game_rgb(24, 36, 56)};
    route_globe globe;
    globe.Picbuf_erde1 = &control;
    globe.mytown_name = QStringLiteral("Hamburg");
    globe.mytown_phi_o = 100;
    globe.mytown_phi_l = -535;
    globe.desttown_name = QStringLiteral("Shanghai");
    globe.desttown_phi_o = 1215;
    globe.desttown_phi_l = -312;
    globe.globe_phi_dreh = 300;
    globe.globe_phi_neig = 400;
    globe.globe_radius = 2000;
    fill_route_buffer();
    for (auto _ : state) {
        globe.redraw();
        benchmark::DoNotOptimize(control.buffer().picture().constBits());
    }
}

void BM_route_globe_route_only(benchmark::State& state) {
    route_globe globe;
    globe.globe_phi_dreh = 300;
    globe.globe_phi_neig = 400;
    globe.globe_radius = 2000;
    fill_route_buffer();
    for (auto _ : state)
        benchmark::DoNotOptimize(globe.route_polylines(W, H).size());
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the markers' names are drawn in a font
    g_app_path = QStringLiteral(TWK_SOURCE_DIR "/data/");
    g_twips_per_pixel_x = 15;
    g_twips_per_pixel_y = 15;
    bound_library::set_folder(TWK_BIN_DIR);
    init_map_textures();
    if (g_map_texture == 0) {
        std::fprintf(stderr, "bench_route_globe: no world texture under %s\n", qPrintable(g_app_path));
        return 1;
    }
    register_timed("route_globe/redraw_r2000_4001_points", BM_route_globe_redraw);
    register_timed("route_globe/route_only_r2000_4001_points", BM_route_globe_route_only);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
