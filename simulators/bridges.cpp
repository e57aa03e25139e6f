// Bridges from the pieces of the bridge sheet.
#include "simulators/bridges.h"

#include "simulators/scene_model.h"
#include "simulators/sim2d_fields.h"

#include <algorithm>

namespace {

// The full piece, 400 x 98 at (0, 0); the plain span is cut from rows starting at 80.
constexpr int32_t PIECE_WIDTH = 400, PIECE_HEIGHT = 98, SPAN_Y = 80;
// A bridge this long or longer shows the full piece at its centre.
constexpr double FULL_CENTRE = 395;
// Each pair of pieces covers this much more of the span; the centre piece 398 of it.
constexpr double PAIR_STEP = 796, CENTRE_COVER = 398;
// Pairs of pieces on one bridge at most (a span of 78 km): no scene file can hold a frame up.
constexpr int32_t PAIRS_PER_BRIDGE = 100;

} // namespace

std::vector<bridge_piece> bridge_pieces(const BridgeRecord& b) {
    const Sim2dFields& f = g_sim2d;
    const double xc = scene_whole(b.cx) / f.zoom_scale + SCENE_DIB_CENTRE + f.view_x;
    const double yc = scene_whole(b.cy) / f.zoom_scale + SCENE_DIB_CENTRE + f.view_y;
    const double len = b.length;
    std::vector<bridge_piece> pieces;
    const auto piece = [&](double x, double y, double width, int32_t height, int32_t source_y) {
        pieces.push_back({scene_whole(x), scene_whole(y), scene_whole(width), height, source_y});
    };
    if (len >= FULL_CENTRE) {
        piece(xc, yc, PIECE_WIDTH, PIECE_HEIGHT, 0);
    } else {
        // A short bridge is one band of the plain span, as much narrower as it is shorter.
        const int32_t h = std::max(scene_whole(len * PIECE_HEIGHT / PIECE_WIDTH), 10);
        piece(xc, yc, len, h, scene_whole((PIECE_HEIGHT - h) / 2.0 + SPAN_Y));
    }
    double rest = len - CENTRE_COVER;
    double ox = 0, oy = 0;
    for (int32_t pairs = 0; rest > 0 && pairs < PAIRS_PER_BRIDGE; ++pairs, rest -= PAIR_STEP) {
        const bool last = rest < 2 * PIECE_WIDTH;
        const double reach = last ? rest / 4 + 199 : PIECE_WIDTH;
        ox += (b.x2 - b.x1) * reach / (len * f.zoom_scale);
        oy += (b.y2 - b.y1) * reach / (len * f.zoom_scale);
        const double width = last ? rest / 2 : PIECE_WIDTH;
        const int32_t source_y = last ? SPAN_Y : 0;
        piece(xc + ox, yc + oy, width, PIECE_HEIGHT, source_y);
        piece(xc - ox, yc - oy, width, PIECE_HEIGHT, source_y);
    }
    return pieces;
}

void show_bridges() {
    const Sim2dFields& f = g_sim2d;
    if (!f.bridge_sheet.loaded())
        return;
    for (int32_t i = 0; i < g_bridge_count && i < BRIDGE_CAPACITY; ++i) {
        const BridgeRecord& b = g_bridges[std::size_t(i)];
        for (const bridge_piece& p : bridge_pieces(b))
            draw_scene_sprite(f.bridge_sheet, p.x, p.y, p.width, p.height, 0, p.source_y, sim_radians(-b.angle),
                              f.zoom_scale);
    }
}
