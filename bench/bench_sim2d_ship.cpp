// One tick of the 2D simulator's own ship (dynamics step, outlines, target box, locks and the contact search) in
// the shipped harbour scene with the most points, with 50 other ships, against the literal search that tests
// the detailed outline against every obstacle without the box test and the rectangle first.
#include "data_set.h"
#include "library_bench.h"

#include "platform/velrout2_api.h"
#include "simulators/other_ships.h"
#include "simulators/own_ship.h"
#include "simulators/scene_file.h"
#include "simulators/scene_model.h"
#include "simulators/scene_placement.h"
#include "simulators/ship_contacts.h"
#include "simulators/ship_dynamics.h"
#include "simulators/ship_outlines.h"
#include "simulators/sim2d_fields.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr int32_t ULCV = 11; // ULCV 15000: 397 x 56.4 m, the widest box test
constexpr int16_t OTHER_SHIPS = 50;

double radians(double degrees) { return degrees / 180 * SIM_HALF_TURN; }

// The ULCV two beams off its berth in the harbour with the most points, heading along the quay at 6 kn, and 50
// other ships at the berths and in rows across the basin.
void set_up_harbour() {
    static QTemporaryDir settings;
    load_data_set(settings.filePath(QStringLiteral("settings.ini")));
    load_ship_outlines();
    load_harbour_scene(QStringLiteral("harbors\\shapes\\town143.ply"));
    do_norm(g_roads[0].cx, g_roads[0].cy);
    g_sim2d.scene_dib = 0; // nothing is drawn: the ship has no picture and the contour test is off
    ShipRecord ship;
    ship.s_info_idx = ULCV;
    g_ships.assign(1, ship);
    g_sim2d.sim_ship = 0;
    g_sim2d.ship_kind = get_2dsimshipart(0);
    g_sim2d.ship_length_m = g_shiptypes[ULCV].laenge;
    g_sim2d.ship_beam_m = g_shiptypes[ULCV].breite;
    int32_t longest = 0;
    int32_t berth = search_berth(longest);
    if (berth == NO_SCENE_BERTH)
        berth = longest;
    const BerthRecord& b = g_berths[std::size_t(berth)];
    const double off = 2 * g_sim2d.ship_beam_m / SCENE_UNIT_M;
    double speed = 6;
    init_ship_dynamics(g_own_ship_state, ULCV, (b.cx - std::cos(radians(b.angle + 90)) * off) / SCENE_UNITS_PER_POSITION,
                       (b.cy - std::sin(radians(b.angle + 90)) * off) / SCENE_UNITS_PER_POSITION, speed,
                       std::nearbyint(90 - b.angle));
    for (int16_t i = 0; i < OTHER_SHIPS; ++i) {
        const BerthRecord& at = g_berths[std::size_t(i % g_berth_count)];
        const double a = std::nearbyint(at.angle) + 90, out = 30 + 600 * (i / g_berth_count);
        setze_fremdship(40, 250, at.cx - std::cos(radians(a)) * out, at.cy - std::sin(radians(a)) * out, a, KIND_CARGO, i);
    }
}

// The literal search: the detailed outline against every obstacle's outline in turn.
bool literal_contact() {
    int32_t ix, iy, x1, y1, x2, y2, segment;
    const auto crosses = [&](int32_t count, const int32_t* xs, const int32_t* ys) {
        return velrout2_api::fnVeInter(g_ship_fine_count, g_ship_fine_x.data(), g_ship_fine_y.data(), count, xs, ys, &ix, &iy,
                                       &x1, &y1, &x2, &y2, &segment) != 0;
    };
    for (int32_t p = 0; p < g_scene_poly_count; ++p) {
        const ScenePolygonRecord& poly = g_scene_polys[std::size_t(p)];
        if (poly.poly_kind != POLY_DARKEN && poly.poly_kind != POLY_LIGHTEN && poly.poly_kind != POLY_DARKEN2 &&
            poly.poly_kind != POLY_UNDERWATER &&
            crosses(poly.point_count, &g_scene_pt_x[std::size_t(poly.first_point)], &g_scene_pt_y[std::size_t(poly.first_point)]))
            return true;
    }
    for (int16_t i = 0; i < g_other_ship_count; ++i)
        if (crosses(5, g_other_ships[std::size_t(i)].outline_x.data(), g_other_ships[std::size_t(i)].outline_y.data()))
            return true;
    return false;
}

void BM_ship_tick(benchmark::State& state) {
    const ShipDynamicsState start = g_own_ship_state;
    for (auto _ : state) {
        g_own_ship_state = start;
        step_own_ship(10);
        gen_ship2dpoly();
        benchmark::DoNotOptimize(g_sim2d_result);
    }
    if (g_sim2d_result != 0 || g_sim2d.marker_ms != 0)
        state.SkipWithError("the ship touched something: the search was cut short");
}

void BM_ship_tick_literal(benchmark::State& state) {
    const ShipDynamicsState start = g_own_ship_state;
    for (auto _ : state) {
        g_own_ship_state = start;
        step_own_ship(10);
        build_ship_outlines();
        benchmark::DoNotOptimize(literal_contact());
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bound_library::set_folder(TWK_BIN_DIR);
    set_up_harbour();
    benchmark::RegisterBenchmark("ship_tick/town143_50_ships", BM_ship_tick)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ship_tick_literal/town143_50_ships", BM_ship_tick_literal)->Unit(benchmark::kMicrosecond);
    return run_library_benchmarks(argc, argv);
}
