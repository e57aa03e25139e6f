// Fuzz target: one damaged text read as a 2D simulator scene (and painted), as a ship outline file and by the
// harbour catalogue's berth counter. Nothing may crash or hang, and every array count must stay within its array.
#include "core/codec.h"
#include "core/globals.h"
#include "core/harbour_berths.h"
#include "core/paths.h"
#include "platform/dib_image.h"
#include "platform/library_binding.h"
#include "simulators/area_painter.h"
#include "simulators/scene_file.h"
#include "simulators/scene_model.h"
#include "simulators/scene_placement.h"
#include "simulators/ship_outlines.h"
#include "simulators/sim2d_fields.h"

#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// An empty data folder: mover sprites are looked for and not found.
void prepare() {
    // Both statics are set up on the first call only, so every later input shares the same folder
    // and paths.
    static QTemporaryDir dir;
    static const bool ready = [] {
        bound_library::set_folder(TWK_BIN_DIR);
        set_data_folder(dir.path());
        g_app_path = dir.path() + QLatin1Char('/');
        return true;
    }();
    (void)ready;
}

// Unlike assert, this still fires when NDEBUG is defined, and the abort makes libFuzzer report the
// input as a failure.
void check(bool condition) {
    if (!condition)
        std::abort();
}

void check_scene() {
    check(g_scene_point_count >= 0 && g_scene_point_count <= SCENE_POINT_CAPACITY);
    check(g_scene_poly_count >= 0 && g_scene_poly_count <= SCENE_POLY_CAPACITY);
    check(g_berth_count <= BERTH_CAPACITY && g_road_count <= ROAD_CAPACITY && g_bridge_count <= BRIDGE_CAPACITY);
    check(g_lock_count >= 0 && g_lock_count <= LOCK_CAPACITY && g_rail_point_count <= RAIL_POINT_CAPACITY);
    check(g_path_point_count <= PATH_POINT_CAPACITY && g_mover_count <= MOVER_CAPACITY);
    check(g_container_path_point_count <= CONTAINER_POINT_CAPACITY && g_container_mover_count <= CONTAINER_MOVER_CAPACITY);
    check(g_asset_count >= 0 && g_asset_count <= ASSET_CAPACITY);
    // Polygons must lie back to back in the point array: with point counts 3 and 4, first_point
    // has to be 0 and then 3, and the total 7 must equal g_scene_point_count, so no point is
    // shared or left over.
    int32_t next = 0;
    for (int32_t p = 0; p < g_scene_poly_count; ++p) {
        check(g_scene_polys[std::size_t(p)].first_point == next && g_scene_polys[std::size_t(p)].point_count >= 0);
        next += g_scene_polys[std::size_t(p)].point_count;
    }
    check(next == g_scene_point_count);
    // Mover paths follow the same back-to-back rule. A mover whose mover_count is zero or negative
    // still counts as one copy, so counts of 0 and 3 give 4 copies against the capacity.
    int32_t copies = 0;
    next = 0;
    for (int32_t m = 0; m < g_mover_count; ++m) {
        check(g_movers[std::size_t(m)].first_point == next);
        next += g_movers[std::size_t(m)].point_count;
        copies += std::max(g_movers[std::size_t(m)].mover_count, 1);
    }
    check(next == g_path_point_count && copies <= MOVER_COPIES_CAPACITY);
    for (int32_t r = 0; r < g_rail_point_count; ++r)
        check(g_rail_points[std::size_t(r)].track_points >= 0 && g_rail_points[std::size_t(r)].track_points <= RAIL_POINT_CAPACITY);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prepare();
    const QString text = decode_1252(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    load_harbour_scene_text(text, QStringLiteral("fuzz.ply"));
    // This comes before any drawing, so a count outside its array aborts here and not somewhere
    // inside the painter.
    check_scene();
    (void)last_scene_read().text();
    // Element 0 holds a road of this scene only when the count is above zero.
    if (g_road_count > 0)
        do_norm(g_roads[0].cx, g_roads[0].cy);
    // The painter walks every polygon, so a damaged scene must keep its indices right for the drawing too.
    static const vel_bitmap scene = dib_from_image(QImage(SCENE_DIB_SIZE, SCENE_DIB_SIZE, QImage::Format_RGB888));
    static const vel_bitmap atlas = dib_from_image(QImage(3072, 1024, QImage::Format_RGB888));
    g_sim2d.scene_dib = scene;
    g_sim2d.scene_pattern_dib = atlas;
    // The zoom follows from the input's length, so a saved input replays with the same one: 7
    // bytes give 32, 8 bytes give 1.
    g_sim2d.zoom_scale = size % 2 ? 32 : 1;
    setze_poly();
    release_scene_sprites();

    // The outline reader gets the same text whether or not the scene reader made anything of it.
    load_ship_outlines_text(text, QStringLiteral("fuzz.ply"));
    // The count is checked first because the loop below uses it to index the outlines.
    check(g_ship_outline_count >= 0 && g_ship_outline_count <= SHIP_OUTLINE_CAPACITY);
    for (int16_t k = 0; k < g_ship_outline_count; ++k)
        check(g_ship_outlines[std::size_t(k)].outline_points >= 0 &&
              g_ship_outlines[std::size_t(k)].outline_points <= OUTLINE_POINT_CAPACITY);

    const berth_blocks found = count_berth_blocks(text);
    check(found.count >= 0 && found.best >= 0);
    return 0;
}
