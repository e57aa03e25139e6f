// sim2d_render: draws a frame of a 2D simulator scene into the 512 x 512 scene bitmap and writes it as a PNG.
//
//   sim2d_render --scene FILE --zoom Z --out PICTURE.png [--at road|berth] [--index N] [--view X,Y]
//                [--tick MS] [--seed N] [--fill-all] [--ship LENGTH,BEAM] [--kind K] [--marks] [--data FOLDER]
//
// The scene is loaded and moved to the centre of road N (--at road, the default, as an entering run does; the
// own ship's berth is berth 0) or berth N (--at berth, as a departure from berth N); --view shifts the view by
// pixels. On plain water the frame is drawn as the simulator draws it at zoom scale Z (1, 2, 4, 8, 16 or 32)
// after MS milliseconds of the run (default 0, the first frame): areas, the target box, locks, movers,
// container yards, assets, bridges, rails and the berths' equipment. --seed seeds the game's generator (the
// scene random table, the locks' and carriers' starts), --fill-all puts a ship at every berth, --ship and
// --kind give the own ship's measures in metres (default 180,28) and kind (default 3). --marks draws the
// scene's lines over it: berths yellow, roads green, locks magenta, bridges white, rails brown, mover paths
// cyan, container rows orange. Exit 1 on a missing file.
#include "tool_setup.h"

#include "screenkit/dib_loading.h"
#include "core/globals.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/ship_type_catalogue.h"
#include "platform/dib_image.h"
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

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The simulator's main loop ticks every 10 ms.
constexpr double TICK_MS = 10;

struct options {
    QString scene, out, data, at = QStringLiteral("road");
    double zoom = 4;
    int index = 0;
    int view_x = 0, view_y = 0;
    double tick = 0;
    uint32_t seed = DEFAULT_RANDOM_SEED;
    bool fill_all = false;
    double ship_length = 180, ship_beam = 28;
    int kind = 3;
    bool marks = false;
};

bool pair_of(const QString& v, double& a, double& b) {
    const QStringList xy = v.split(QLatin1Char(','));
    bool ok = xy.size() == 2;
    if (ok)
        a = xy[0].toDouble(&ok);
    if (ok)
        b = xy[1].toDouble(&ok);
    return ok;
}

bool parse(const QStringList& args, options& o) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--marks")) {
            o.marks = true;
            continue;
        }
        if (a == QLatin1String("--fill-all")) {
            o.fill_all = true;
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        const QString& v = args[++i];
        bool ok = true;
        if (a == QLatin1String("--scene"))
            o.scene = v;
        else if (a == QLatin1String("--out"))
            o.out = v;
        else if (a == QLatin1String("--data"))
            o.data = v;
        else if (a == QLatin1String("--at"))
            o.at = v;
        else if (a == QLatin1String("--zoom"))
            o.zoom = v.toDouble(&ok);
        else if (a == QLatin1String("--index"))
            o.index = v.toInt(&ok);
        else if (a == QLatin1String("--tick"))
            o.tick = v.toDouble(&ok);
        else if (a == QLatin1String("--seed"))
            o.seed = v.toUInt(&ok);
        else if (a == QLatin1String("--kind"))
            o.kind = v.toInt(&ok);
        else if (a == QLatin1String("--ship"))
            ok = pair_of(v, o.ship_length, o.ship_beam);
        else if (a == QLatin1String("--view")) {
            double x = 0, y = 0;
            ok = pair_of(v, x, y);
            o.view_x = int(x);
            o.view_y = int(y);
        } else
            return false;
        if (!ok)
            return false;
    }
    return !o.scene.isEmpty() && !o.out.isEmpty() && o.zoom > 0 && o.tick >= 0 && o.tick < 3.6e6 &&
           (o.at == QLatin1String("road") || o.at == QLatin1String("berth"));
}

void line(const std::vector<std::pair<double, double>>& points, int r, int g, int b) {
    std::vector<int32_t> xy;
    for (const auto& [x, y] : points) {
        xy.push_back(scene_whole(x / g_sim2d.zoom_scale));
        xy.push_back(scene_whole(y / g_sim2d.zoom_scale));
    }
    velrout2_api::fnVelPolyLine(g_sim2d.scene_dib, xy.data(), int32_t(points.size()), g_sim2d.view_x + 256,
                                g_sim2d.view_y + 256, 2, 0, 220, r, g, b);
}

void draw_marks() {
    for (int32_t i = 0; i < g_berth_count; ++i) {
        const BerthRecord& r = g_berths[std::size_t(i)];
        line({{r.x1, r.y1}, {r.x2, r.y2}}, 255, 230, 0);
    }
    for (int32_t i = 0; i < g_road_count; ++i) {
        const BerthRecord& r = g_roads[std::size_t(i)];
        line({{r.x1, r.y1}, {r.x2, r.y2}}, 0, 230, 0);
    }
    for (int32_t i = 0; i < g_lock_count; ++i) {
        const LockRecord& l = g_locks[std::size_t(i)];
        std::vector<std::pair<double, double>> c;
        for (int k : {0, 1, 7, 6, 0})
            c.push_back({l.cx + l.corner_x[std::size_t(k)], l.cy + l.corner_y[std::size_t(k)]});
        line(c, 230, 0, 230);
    }
    for (int32_t i = 0; i < g_bridge_count; ++i) {
        const BridgeRecord& r = g_bridges[std::size_t(i)];
        line({{r.x1, r.y1}, {r.x2, r.y2}}, 255, 255, 255);
    }
    std::vector<std::pair<double, double>> track;
    for (int32_t i = 0; i < g_rail_point_count; ++i) {
        const RailPointRecord& p = g_rail_points[std::size_t(i)];
        if (p.track_start == 1 && !track.empty()) {
            line(track, 120, 70, 20);
            track.clear();
        }
        track.push_back({p.x, p.y});
    }
    if (!track.empty())
        line(track, 120, 70, 20);
    const auto draw_path = [](const auto& points, int32_t first, int32_t count, int r, int g, int b) {
        // A damaged scene may name points past the list: draw what lies inside it.
        std::vector<std::pair<double, double>> pts;
        const std::size_t begin = std::size_t(std::max(first, 0));
        const std::size_t end = std::min(points.size(), begin + std::size_t(std::max(count, 0)));
        for (std::size_t k = begin; k < end; ++k)
            pts.push_back({points[k].x, points[k].y});
        if (!pts.empty())
            line(pts, r, g, b);
    };
    for (int32_t i = 0; i < g_mover_count; ++i)
        draw_path(g_path_points, g_movers[std::size_t(i)].first_point, g_movers[std::size_t(i)].point_count, 0, 230, 230);
    for (int32_t i = 0; i < g_container_mover_count; ++i)
        draw_path(g_container_path_points, g_container_movers[std::size_t(i)].first_point,
                  g_container_movers[std::size_t(i)].point_count, 255, 140, 0);
}

vel_bitmap blank_scene() {
    QImage water(SCENE_DIB_SIZE, SCENE_DIB_SIZE, QImage::Format_RGB888);
    water.fill(QColor(46, 92, 128));
    return dib_from_image(water);
}

// The ship types, for the ships lying at the berths; the player's settings stay untouched.
void load_ship_catalogue() {
    static QTemporaryDir settings;
    set_settings_file(settings.filePath(QStringLiteral("sim2d_render.ini")));
    load_ship_types(0);
}

// The frame at `tick` ms of a run: the first frame decides the berths' ships and cranes, the animations run
// on in the main loop's steps of 10 ms, and the frame at their end is drawn on fresh water.
void draw_frame_at(double tick) {
    redraw_scene();
    for (double t = 0; t < tick; t += TICK_MS) {
        drive_mpath(TICK_MS);
        drive_container(TICK_MS);
        drive_locks(TICK_MS);
        drive_berthanim(TICK_MS);
    }
    free_dib(g_sim2d.scene_dib);
    g_sim2d.scene_dib = blank_scene();
    redraw_scene();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    options o;
    if (!parse(app.arguments(), o)) {
        err << "usage: sim2d_render --scene FILE --zoom Z --out PICTURE.png [--at road|berth] [--index N] "
               "[--view X,Y] [--tick MS] [--seed N] [--fill-all] [--ship LENGTH,BEAM] [--kind K] [--marks] "
               "[--data FOLDER]\n";
        return 2;
    }
    use_data_folder(o.data);
    const QString path = scene_argument(o.scene);
    if (!QFileInfo(game_path(path)).isFile()) {
        err << "sim2d_render: cannot open " << game_path(path) << "\n";
        return 1;
    }
    int16_t w = 0, h = 0;
    g_sim2d.scene_pattern_dib = load_dib(QStringLiteral("harbors\\sim2d\\landparts1.jpg"), w, h);
    if (g_sim2d.scene_pattern_dib == 0) {
        err << "sim2d_render: no land atlas harbors/sim2d/landparts1.jpg in " << g_app_path << "\n";
        return 1;
    }
    load_scene_sheets();
    load_ship_catalogue();
    reseed_random(o.seed);
    fill_scene_rnd_table();
    g_fill_all_berths = o.fill_all ? 1 : 0;
    Sim2dFields& f = g_sim2d;
    f.scene_dib = blank_scene();
    f.zoom_scale = o.zoom;
    f.view_x = o.view_x;
    f.view_y = o.view_y;
    f.sim_code = o.at == QLatin1String("road") ? 0 : 1;
    f.ship_length_m = o.ship_length;
    f.ship_beam_m = o.ship_beam;
    f.ship_kind = int16_t(o.kind);
    f.own_berth = o.at == QLatin1String("berth") ? int16_t(o.index) : 0;
    f.scene_ready = 1;

    load_harbour_scene(path);
    if (!last_scene_read().text().isEmpty())
        err << "sim2d_render: " << last_scene_read().text() << "\n";
    if (o.at == QLatin1String("road") && o.index >= 0 && o.index < g_road_count)
        do_norm(g_roads[std::size_t(o.index)].cx, g_roads[std::size_t(o.index)].cy);
    else if (o.at == QLatin1String("berth") && o.index >= 0 && o.index < g_berth_count)
        do_norm(g_berths[std::size_t(o.index)].cx, g_berths[std::size_t(o.index)].cy);
    draw_frame_at(o.tick);
    if (last_frame_failures().any())
        err << "sim2d_render: the frame skipped " << last_frame_failures().count << " steps, first "
            << last_frame_failures().first_step << ": " << last_frame_failures().first_reason << "\n";
    if (o.marks)
        draw_marks();
    const bool saved = image_from_dib(f.scene_dib).save(o.out);
    release_scene_sprites();
    release_scene_sheets();
    free_dib(f.scene_dib);
    free_dib(f.scene_pattern_dib);
    if (!saved) {
        err << "sim2d_render: cannot write " << o.out << "\n";
        return 1;
    }
    return 0;
}
