// sim2d_render: paints a 2D simulator scene into the 512 x 512 scene bitmap and writes it as a PNG.
//
//   sim2d_render --scene FILE --zoom Z --out PICTURE.png [--at road|berth] [--index N] [--view X,Y]
//                [--marks] [--data FOLDER]
//
// The scene is loaded and moved to the centre of road N (--at road, the default, as an entering run does) or
// berth N (--at berth, as a departure); --view shifts the view by pixels. The water is plain, the areas are
// painted as the simulator paints them at zoom scale Z (1, 2, 4, 8, 16 or 32), with the berth fittings and
// cranes of each berth's kind. --marks draws the scene's lines over it: berths yellow, roads green, locks
// magenta, bridges white, rails brown, mover paths cyan, container rows orange. Exit 1 on a missing file.
#include "tool_setup.h"

#include "core/dib_loading.h"
#include "core/globals.h"
#include "core/paths.h"
#include "platform/dib_image.h"
#include "platform/velrout2_api.h"
#include "simulators/area_painter.h"
#include "simulators/scene_file.h"
#include "simulators/scene_model.h"
#include "simulators/scene_placement.h"
#include "simulators/sim2d_fields.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QTextStream>

#include <cmath>
#include <vector>

namespace {

struct options {
    QString scene, out, data, at = QStringLiteral("road");
    double zoom = 4;
    int index = 0;
    int view_x = 0, view_y = 0;
    bool marks = false;
};

bool parse(const QStringList& args, options& o) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--marks")) {
            o.marks = true;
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
        else if (a == QLatin1String("--view")) {
            const QStringList xy = v.split(QLatin1Char(','));
            ok = xy.size() == 2;
            if (ok)
                o.view_x = xy[0].toInt(&ok);
            if (ok)
                o.view_y = xy[1].toInt(&ok);
        } else
            return false;
        if (!ok)
            return false;
    }
    return !o.scene.isEmpty() && !o.out.isEmpty() && o.zoom > 0 && (o.at == QLatin1String("road") || o.at == QLatin1String("berth"));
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
        std::vector<std::pair<double, double>> pts;
        for (int32_t k = 0; k < count; ++k)
            pts.push_back({points[std::size_t(first + k)].x, points[std::size_t(first + k)].y});
        if (!pts.empty())
            line(pts, r, g, b);
    };
    for (int32_t i = 0; i < g_mover_count; ++i)
        draw_path(g_path_points, g_movers[std::size_t(i)].first_point, g_movers[std::size_t(i)].point_count, 0, 230, 230);
    for (int32_t i = 0; i < g_container_mover_count; ++i)
        draw_path(g_container_path_points, g_container_movers[std::size_t(i)].first_point,
                  g_container_movers[std::size_t(i)].point_count, 255, 140, 0);
}

// One piece of equipment per berth, by its kind: cranes at ro-ro and container berths, gangways at liner
// berths, cargo gear, loading arms at tanker berths, the small ramp at the others.
void draw_objects() {
    for (int32_t i = 0; i < g_berth_count; ++i) {
        const BerthRecord& r = g_berths[std::size_t(i)];
        const QString& k = r.berth_kind;
        int16_t kind = 7, variant = 0;
        if (k == QLatin1String("Container") || k == QLatin1String("RoRo"))
            kind = 1;
        else if (k == QLatin1String("Liner"))
            kind = 3;
        else if (k == QLatin1String("Cargo"))
            kind = 2;
        else if (k == QLatin1String("Tanker") || k == QLatin1String("Gastanker"))
            kind = 4;
        const double a = std::nearbyint(r.angle) + 90;
        const double c = std::cos(a / 180 * SIM_HALF_TURN), s = std::sin(a / 180 * SIM_HALF_TURN);
        setze_object(r.cx + c * 10, r.cy + s * 10, a, kind, int16_t(i), variant);
    }
}

vel_bitmap blank_scene() {
    QImage water(SCENE_DIB_SIZE, SCENE_DIB_SIZE, QImage::Format_RGB888);
    water.fill(QColor(46, 92, 128));
    return dib_from_image(water);
}

SpriteSheet load_sheet(const QString& name) {
    SpriteSheet sheet;
    int16_t w = 0, h = 0;
    sheet.picture = load_dib(QStringLiteral("harbors\\sim2d\\") + name + QStringLiteral(".png"), w, h);
    if (sheet.picture != 0)
        sheet.mask = load_mask_dib(QStringLiteral("harbors\\sim2d\\") + name + QStringLiteral("_m.png"), w, h);
    return sheet;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    options o;
    if (!parse(app.arguments(), o)) {
        err << "usage: sim2d_render --scene FILE --zoom Z --out PICTURE.png [--at road|berth] [--index N] "
               "[--view X,Y] [--marks] [--data FOLDER]\n";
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
    g_sim2d.objects_sheet = load_sheet(QStringLiteral("anlegestellen"));
    g_sim2d.crane_sheet = load_sheet(QStringLiteral("cranallnorm"));
    g_sim2d.scene_dib = blank_scene();
    g_sim2d.zoom_scale = o.zoom;
    g_sim2d.view_x = o.view_x;
    g_sim2d.view_y = o.view_y;

    load_harbour_scene(path);
    if (!last_scene_read().text().isEmpty())
        err << "sim2d_render: " << last_scene_read().text() << "\n";
    if (o.at == QLatin1String("road") && o.index >= 0 && o.index < g_road_count)
        do_norm(g_roads[std::size_t(o.index)].cx, g_roads[std::size_t(o.index)].cy);
    else if (o.at == QLatin1String("berth") && o.index >= 0 && o.index < g_berth_count)
        do_norm(g_berths[std::size_t(o.index)].cx, g_berths[std::size_t(o.index)].cy);
    setze_poly();
    draw_objects();
    if (o.marks)
        draw_marks();
    const bool saved = image_from_dib(g_sim2d.scene_dib).save(o.out);
    release_scene_sprites();
    for (vel_bitmap* b : {&g_sim2d.scene_dib, &g_sim2d.scene_pattern_dib, &g_sim2d.objects_sheet.picture,
                          &g_sim2d.objects_sheet.mask, &g_sim2d.crane_sheet.picture, &g_sim2d.crane_sheet.mask})
        free_dib(*b);
    if (!saved) {
        err << "sim2d_render: cannot write " << o.out << "\n";
        return 1;
    }
    return 0;
}
