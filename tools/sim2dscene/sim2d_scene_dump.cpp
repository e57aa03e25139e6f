// sim2d_scene_dump: prints what the 2D simulator makes of a scene file.
//
//   sim2d_scene_dump [--data FOLDER] FILE
//
// FILE is a path, or the game's text relative to the data folder ("harbors\shapes\town1.ply"). Prints the
// scale, every count and each berth, road, lock and bridge with its derived fields, in scene units (0.61 m,
// y down); what could not be read goes to standard error. Exit 1 when the file does not open.
#include "tool_setup.h"

#include "core/paths.h"
#include "simulators/scene_file.h"
#include "simulators/scene_model.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Loads one scene with the simulator's own loader and prints the global tables it fills as plain
// text. main settles the data folder and path, load_harbour_scene fills the g_ tables and their
// counts, and dump reads them without changing anything. So dump has to run after the load.
// Coordinates and lengths pass through n, which fixes them at one decimal.
QString n(double v) { return QString::number(v, 'f', 1); }

void dump(QTextStream& out) {
    out << "scale " << QString::number(scene_scale, 'f', 6) << " scene units a file unit\n";
    out << "polygons " << g_scene_poly_count << ", points " << g_scene_point_count << "\n";
    out << "berths " << g_berth_count << ", roads " << g_road_count << ", bridges " << g_bridge_count
        << ", locks " << g_lock_count << "\n";
    out << "rail points " << g_rail_point_count << ", movers " << g_mover_count << " on " << g_path_point_count
        << " path points, container rows " << g_container_mover_count << " on " << g_container_path_point_count
        << " points, assets " << g_asset_count << "\n";
    // Tallies polygons by kind. Kinds outside 0 to 31 are skipped to stay inside the array, so the
    // tallies can add up to less than the polygon count printed above.
    int32_t kinds[32] = {};
    for (int32_t p = 0; p < g_scene_poly_count; ++p)
        if (g_scene_polys[std::size_t(p)].poly_kind >= 0 && g_scene_polys[std::size_t(p)].poly_kind < 32)
            ++kinds[g_scene_polys[std::size_t(p)].poly_kind];
    out << "polygon kinds";
    // Kinds that do not occur are left out: polygons of kinds 3, 3 and 7 print " 3:2 7:1".
    for (int k = 0; k < 32; ++k)
        if (kinds[k])
            out << " " << k << ":" << kinds[k];
    out << "\n";
    for (int32_t b = 0; b < g_berth_count; ++b) {
        const BerthRecord& r = g_berths[std::size_t(b)];
        // The quay length is worked out here as the straight distance between the berth's two
        // ends: (0,0) to (30,40) prints 50.0.
        out << "berth " << b << " " << r.berth_kind << " " << n(r.max_ship_length) << " m, centre " << n(r.cx) << ","
            << n(r.cy) << ", angle " << n(r.angle) << ", quay " << n(std::hypot(r.x2 - r.x1, r.y2 - r.y1)) << "\n";
    }
    for (int32_t i = 0; i < g_road_count; ++i) {
        const BerthRecord& r = g_roads[std::size_t(i)];
        out << "road " << i << " centre " << n(r.cx) << "," << n(r.cy) << ", angle " << n(r.angle) << "\n";
    }
    for (int32_t i = 0; i < g_lock_count; ++i) {
        const LockRecord& l = g_locks[std::size_t(i)];
        out << "lock " << i << " centre " << n(l.cx) << "," << n(l.cy) << ", angle " << n(l.angle) << ", chamber "
            << n(l.length_m) << " x " << n(l.width_m) << " m, state " << l.lock_state << "\n";
    }
    for (int32_t i = 0; i < g_bridge_count; ++i) {
        const BridgeRecord& r = g_bridges[std::size_t(i)];
        out << "bridge " << i << " centre " << n(r.cx) << "," << n(r.cy) << ", length " << n(r.length) << "\n";
    }
    for (int32_t i = 0; i < g_mover_count; ++i) {
        const MoverRecord& m = g_movers[std::size_t(i)];
        out << "mover " << i << " " << m.sprite_name << " layer " << m.layer << ", path " << n(m.path_length)
            << ", copies " << m.mover_count << ", sprite " << m.sprite_width << " x " << m.sprite_height << "\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QString data;
    // The option is recognised only in first place. Removing its two entries moves FILE to index
    // 1, so "--data D F" passes the size check below, while "--data D" alone ends in the usage
    // text.
    if (args.size() >= 3 && args[1] == QLatin1String("--data")) {
        data = args[2];
        args.remove(1, 2);
    }
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: sim2d_scene_dump [--data FOLDER] FILE\n";
        return 2;
    }
    use_data_folder(data);
    const QString path = scene_argument(args[1]);
    if (!QFileInfo(game_path(path)).isFile()) {
        err << "sim2d_scene_dump: cannot open " << game_path(path) << "\n";
        return 1;
    }
    load_harbour_scene(path);
    // Read problems do not stop the run: whatever was loaded is still dumped and the exit code
    // stays 0.
    if (!last_scene_read().text().isEmpty())
        err << "sim2d_scene_dump: " << last_scene_read().text() << "\n";
    // The stream buffers its text and flushes it at the latest when it is destroyed on leaving
    // main.
    QTextStream out(stdout);
    dump(out);
    release_scene_sprites();
    return 0;
}
