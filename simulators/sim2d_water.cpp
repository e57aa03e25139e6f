// The water of the 2D simulator's sea view.
#include "simulators/sim2d_water.h"

#include "platform/dib_image.h"
#include "platform/util.h"
#include "platform/velrout2_api.h"
#include "screenkit/dib_loading.h"
#include "simulators/scene_sheets.h"
#include "simulators/sim2d_fields.h"

#include <QImage>

#include <array>

namespace {

constexpr int32_t WATER_TILE = 256;
constexpr int32_t WATER_PHASES = 32;
constexpr double PHASE_MS = 100;
constexpr double STALL_MS = 1000;
constexpr double STALL_COUNTS_MS = 10;

// Set while do_timer_sea runs, so that a nested call returns before it reads or restarts the
// stopwatch.
bool in_water_clock = false;

// A handle of 0 means not loaded: a picture that failed is tried again on the next call, and its
// mask is not asked for until the picture is there.
void load_sheet(SpriteSheet& sheet, const QString& stem) {
    if (sheet.picture != 0)
        return;
    int16_t width = 0, height = 0;
    sheet.picture = load_dib(stem + QStringLiteral(".png"), width, height);
    if (sheet.picture != 0 && sheet.mask == 0)
        sheet.mask = load_mask_dib(stem + QStringLiteral("_m.png"), width, height);
}

} // namespace

// The frames run forward and then back, so the water never jumps: phase 16 gives 31 - 16 = 15 and
// phase 31 gives 0, which phase 0 then repeats.
int32_t water_frame(int32_t phase) { return phase <= 15 ? phase : WATER_PHASES - 1 - phase; }

// The result lies in -256..0, so three tiles laid from it reach at least to 512. For example 300
// gives 44 - 256 = -212, -300 gives -44 and 256 gives -256.
int32_t water_tile_offset(int32_t v) {
    const int32_t o = v % WATER_TILE;
    return v > 0 ? o - WATER_TILE : o;
}

void sea_init() {
    Sim2dFields& f = g_sim2d;
    f.view_x = f.view_y = 0;
    int16_t width = 0, height = 0;
    if (f.water_dib == 0)
        f.water_dib = load_dib(QStringLiteral("harbors\\sim2d\\wasserall1.jpg"), width, height);
    if (f.scene_pattern_dib == 0)
        f.scene_pattern_dib = load_dib(QStringLiteral("harbors\\sim2d\\landparts1.jpg"), width, height);
    load_scene_sheets();
    load_sheet(f.marker_sheet, QStringLiteral("harbors\\sim2d\\kollision"));
    if (f.scene_dib == 0) {
        QImage black(SCENE_DIB_SIZE, SCENE_DIB_SIZE, QImage::Format_RGB888);
        black.fill(Qt::black);
        f.scene_dib = dib_from_image(black);
    }
}

void sea_release() {
    Sim2dFields& f = g_sim2d;
    free_dib(f.water_dib);
    free_dib(f.scene_dib);
    free_dib(f.scene_pattern_dib);
    release_scene_sheets();
    free_dib(f.marker_sheet.picture);
    free_dib(f.marker_sheet.mask);
}

void advance_water_clock(double elapsed) {
    Sim2dFields& f = g_sim2d;
    if (elapsed > STALL_MS)
        elapsed = STALL_COUNTS_MS;
    f.water_clock_ms += elapsed;
    // One call steps at most one phase, and the excess is dropped: ticks of 30 ms step at 120 and
    // start again from 0, not from 20.
    if (f.water_clock_ms > PHASE_MS) {
        f.sea_phase = int16_t((f.sea_phase + 1) % WATER_PHASES);
        f.water_clock_ms = 0;
    }
}

void do_timer_sea() {
    if (in_water_clock)
        return;
    in_water_clock = true;
    const int32_t t = get_stopwatch_ms(WATER_STOPWATCH);
    restart_stopwatch(WATER_STOPWATCH);
    advance_water_clock(t);
    in_water_clock = false;
}

void sea_refresh_start() {
    Sim2dFields& f = g_sim2d;
    if (f.scene_dib == 0 || f.water_dib == 0 || f.scene_pattern_dib == 0)
        return;
    // The phase picks the source column below, so a value outside 0..31 would read beside the
    // water frames.
    if (f.sea_phase < 0 || f.sea_phase >= WATER_PHASES)
        f.sea_phase = 0;
    const int32_t frame = water_frame(f.sea_phase);
    const int32_t ox = water_tile_offset(f.view_x), oy = water_tile_offset(f.view_y);
    std::array<int32_t, 9 * 6> rects{};
    std::size_t k = 0;
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j) {
            // Target x and y, width and height, then source x and y; the frames lie side by side,
            // so frame 3 starts at x = 768.
            const int32_t r[6] = {ox + WATER_TILE * i, oy + WATER_TILE * j, WATER_TILE, WATER_TILE, frame * WATER_TILE, 0};
            for (int32_t v : r)
                rects[k++] = v;
        }
    velrout2_api::fnVelblit(f.scene_dib, f.water_dib, 0, rects.data(), 9, 0);
}
