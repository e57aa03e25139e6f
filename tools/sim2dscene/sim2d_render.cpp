// sim2d_render: paints a 2D simulator scene into the 512 x 512 scene bitmap and writes it as a PNG.
//
//   sim2d_render --scene FILE --zoom Z --out PICTURE.png [--at road|berth] [--index N] [--view X,Y]
//                [--marks] [--ship TYPE] [--others] [--data FOLDER]
//
// The scene is loaded and moved to the centre of road N (--at road, the default, as an entering run does) or
// berth N (--at berth, as a departure); --view shifts the view by pixels. The water is plain, the areas are
// painted as the simulator paints them at zoom scale Z (1, 2, 4, 8, 16 or 32), with the berth fittings and
// cranes of each berth's kind. --marks draws the scene's lines over it: berths yellow, roads green, locks
// magenta, bridges white, rails brown, mover paths cyan, container rows orange. --ship puts a ship of catalogue
// type TYPE where a run starts (on the road heading in, or beside the berth), with its target box at the
// berth search's berth when it enters; --others lays the longest fitting ship of the catalogue at every other
// berth. Exit 1 on a missing file.
#include "tool_setup.h"

#include "core/dib_loading.h"
#include "core/globals.h"
#include "core/paths.h"
#include "platform/dib_image.h"
#include "platform/velrout2_api.h"
#include "core/ship_type_catalogue.h"
#include "simulators/area_painter.h"
#include "simulators/other_ships.h"
#include "simulators/own_ship.h"
#include "simulators/ship_contacts.h"
#include "simulators/ship_dynamics.h"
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
    int ship = -1;
    bool others = false;
};

bool parse(const QStringList& args, options& o) {
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--marks") || a == QLatin1String("--others")) {
            (a == QLatin1String("--marks") ? o.marks : o.others) = true;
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
        else if (a == QLatin1String("--ship"))
            o.ship = v.toInt(&ok);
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

double radians(double degrees) { return degrees / 180 * SIM_HALF_TURN; }

// The own ship where a run starts: on the origin heading along the road in, or beside berth `road_or_berth` clear of
// the quay; an entering ship gets the target box of the berth the search gives it. Returns the ship's berth.
int32_t place_ship(int type, bool entering, int road_or_berth) {
    Sim2dFields& f = g_sim2d;
    const ShipTypeRecord& t = g_shiptypes.at(std::size_t(type));
    f.ship_length_m = t.laenge;
    f.ship_beam_m = t.breite;
    f.ship_kind = get_2dsimshipsinfoart(type);
    double x = 0, y = 0, heading = 0, speed = 0;
    if (entering) {
        heading = std::nearbyint(270 - g_roads[std::size_t(road_or_berth)].angle);
    } else {
        const BerthRecord& b = g_berths[std::size_t(road_or_berth)];
        const double clearance = std::max(24.0, std::nearbyint(t.breite / 2 * 1.2 / SCENE_UNIT_M));
        x = -clearance * std::cos(radians(b.angle + 90)) / SCENE_UNITS_PER_POSITION;
        y = -clearance * std::sin(radians(b.angle + 90)) / SCENE_UNITS_PER_POSITION;
        heading = std::nearbyint(90 - b.angle);
    }
    init_ship_dynamics(g_own_ship_state, type, x, y, speed, heading);
    get_ship_dibs(f.ship_dib, f.ship_mask_dib, f.ship_dib_w, f.ship_dib_h, std::nearbyint(t.laenge / SCENE_UNIT_M),
                  std::nearbyint(t.breite / SCENE_UNIT_M), f.ship_kind, t.bildinforeferenz);
    int32_t longest = NO_SCENE_BERTH;
    const int32_t own = search_berth(longest);
    const int32_t berth = own != NO_SCENE_BERTH ? own : longest;
    if (entering && berth != NO_SCENE_BERTH) {
        const BerthRecord& b = g_berths[std::size_t(berth)];
        const double half = t.breite / 2 * 1.4 / SCENE_UNIT_M, a = b.angle + 90;
        const double factor = t.laenge * 1.4 <= b.max_ship_length ? 1.4
                              : t.laenge > b.max_ship_length    ? 1.15
                                                                : std::max(1.15, b.max_ship_length / t.laenge);
        setze_anlege(b.cx - half * std::cos(radians(a)), b.cy - half * std::sin(radians(a)), a, 1.4, factor);
    }
    return entering ? berth : road_or_berth;
}

// At every berth but `own` the longest ship of the catalogue that fits it, lying 1.1 half-beams off the quay.
void lay_other_ships(int own) {
    int16_t drawn = 0;
    for (int32_t i = 0; i < g_berth_count; ++i) {
        const BerthRecord& b = g_berths[std::size_t(i)];
        int32_t best = -1;
        for (int32_t j = 0; j < ship_info_cnt; ++j) {
            const ShipTypeRecord& t = g_shiptypes[std::size_t(j)];
            if (i != own && t.laenge <= b.max_ship_length && t.bildinforeferenz != QLatin1String("Orlyonok") &&
                (best < 0 || t.laenge >= g_shiptypes[std::size_t(best)].laenge))
                best = j;
        }
        if (best < 0)
            continue;
        const double a = std::nearbyint(b.angle) + 90;
        const double beam = g_shiptypes[std::size_t(best)].breite / SCENE_UNIT_M;
        setze_fremdship(beam, g_shiptypes[std::size_t(best)].laenge / SCENE_UNIT_M,
                        b.cx - std::cos(radians(a)) * 1.1 * beam / 2, b.cy - std::sin(radians(a)) * 1.1 * beam / 2,
                        i % 2 == 0 ? a : a + 180, berth_ship_kind(b.berth_kind), drawn++);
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
               "[--view X,Y] [--marks] [--ship TYPE] [--others] [--data FOLDER]\n";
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
    if (o.ship >= 0 || o.others)
        load_ship_types(0);
    setze_poly();
    const bool entering = o.at == QLatin1String("road");
    const bool placed = entering ? o.index < g_road_count : o.index < g_berth_count;
    if (o.ship >= 0 && (o.ship >= ship_info_cnt || !placed)) {
        err << "sim2d_render: no ship type " << o.ship << " or no start for it in this scene\n";
        return 1;
    }
    const int32_t own = o.ship >= 0 ? place_ship(o.ship, entering, o.index) : NO_SCENE_BERTH;
    if (o.others)
        lay_other_ships(own);
    draw_objects();
    if (o.ship >= 0) {
        redraw_ship();
        gen_ship2dpoly();
    }
    if (o.marks)
        draw_marks();
    const bool saved = image_from_dib(g_sim2d.scene_dib).save(o.out);
    fremd_ship_release();
    free_dib(g_sim2d.ship_dib);
    free_dib(g_sim2d.ship_mask_dib);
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
