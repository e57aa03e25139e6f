// The shipped scenes: every harbour of the catalogue has one that loads cleanly, agrees with the catalogue's
// berth counts, takes the longest ship that can sail there, keeps its roads and berths in open water and
// paints at every zoom; the training and open-sea scenes hold what their runs need.
#include "drawing_fixture.h"

#include "core/catalogues.h"
#include "screenkit/dib_loading.h"
#include "core/goods_catalogue.h"
#include "core/harbour_berths.h"
#include "core/harbour_catalogue.h"
#include "core/settings.h"
#include "core/ship_type_catalogue.h"
#include "simulation/routes.h"
#include "simulators/area_painter.h"
#include "simulators/scene_drawing.h"
#include "simulators/scene_placement.h"
#include "simulators/ship_contacts.h"
#include "simulators/sim2d_run.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <set>

namespace {

bool is_obstacle(int32_t kind) {
    return kind != POLY_DARKEN && kind != POLY_LIGHTEN && kind != POLY_DARKEN2 && kind != POLY_UNDERWATER;
}

// Whether the scene point lies inside a polygon of the scene of the kinds asked for (even-odd rule on its stored
// points): by default an obstacle.
bool on_obstacle(double x, double y, const std::function<bool(int32_t)>& kind = is_obstacle) {
    for (int32_t p = 0; p < g_scene_poly_count; ++p) {
        const ScenePolygonRecord& poly = g_scene_polys[std::size_t(p)];
        if (!kind(poly.poly_kind) || x < poly.min_x || x > poly.max_x || y < poly.min_y || y > poly.max_y)
            continue;
        bool inside = false;
        for (int32_t k = 0, j = poly.point_count - 1; k < poly.point_count; j = k++) {
            const double xi = g_scene_pt_x[std::size_t(poly.first_point + k)];
            const double yi = g_scene_pt_y[std::size_t(poly.first_point + k)];
            const double xj = g_scene_pt_x[std::size_t(poly.first_point + j)];
            const double yj = g_scene_pt_y[std::size_t(poly.first_point + j)];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        if (inside)
            return true;
    }
    return false;
}

class shipped_scenes : public drawing_test {
protected:
    void SetUp() override {
        drawing_test::SetUp();
        const auto [w, h] = use_shipped_data();
        ASSERT_NE(g_sim2d.scene_pattern_dib, 0);
        EXPECT_EQ(w, 3072);
        EXPECT_EQ(h, 1024);
    }
};

// The longest ship of each sea mask, as a ship type index.
std::map<QString, int32_t> longest_type_per_mask() {
    std::map<QString, int32_t> longest;
    for (int32_t t = 0; t < ship_info_cnt; ++t) {
        const QString mask = sea_mask_name(t);
        if (!longest.count(mask) || g_shiptypes[std::size_t(t)].laenge > g_shiptypes[std::size_t(longest[mask])].laenge)
            longest[mask] = t;
    }
    return longest;
}

// The route grid point of a harbour.
std::pair<double, double> grid(int32_t h) {
    return {(g_harbours[std::size_t(h)].x + 180) * 2, (g_harbours[std::size_t(h)].y + 90) * 2};
}


// Where a ship of a given beam can go in the scene as it is loaded now: the obstacle areas laid on a grid of CELL
// scene units, each water cell's distance to the nearest obstacle, and the water wide enough for the ship joined
// into parts (eight neighbours). The grid's coarseness is granted once: a ship passes where it keeps half its
// beam less one cell from every obstacle.
class scene_water {
public:
    static constexpr double CELL = 32; // scene units, some 20 m

    explicit scene_water(double beam) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const auto take = [&](double x, double y) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        };
        for (int32_t i = 0; i < g_scene_point_count; ++i)
            take(g_scene_pt_x[std::size_t(i)], g_scene_pt_y[std::size_t(i)]);
        for (int32_t r = 0; r < g_road_count; ++r)
            take(g_roads[std::size_t(r)].cx, g_roads[std::size_t(r)].cy);
        for (int32_t b = 0; b < g_berth_count; ++b)
            take(g_berths[std::size_t(b)].cx, g_berths[std::size_t(b)].cy);
        const double margin = 4 * CELL + 2 * beam;
        left_ = x0 - margin;
        top_ = y0 - margin;
        w_ = int((x1 + margin - left_) / CELL) + 1;
        h_ = int((y1 + margin - top_) / CELL) + 1;
        QImage land(w_, h_, QImage::Format_RGB32);
        land.fill(Qt::black);
        QPainter p(&land);
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int32_t k = 0; k < g_scene_poly_count; ++k) {
            const ScenePolygonRecord& poly = g_scene_polys[std::size_t(k)];
            if (!is_obstacle(poly.poly_kind) || poly.point_count < 2)
                continue;
            QPolygonF outline;
            for (int32_t i = 0; i < poly.point_count; ++i)
                outline << QPointF((g_scene_pt_x[std::size_t(poly.first_point + i)] - left_) / CELL,
                                   (g_scene_pt_y[std::size_t(poly.first_point + i)] - top_) / CELL);
            p.setPen(QPen(Qt::white, 1));
            p.setBrush(poly.poly_kind == POLY_LINE ? Qt::NoBrush : QBrush(Qt::white));
            if (poly.poly_kind == POLY_LINE)
                p.drawPolyline(outline);
            else
                p.drawPolygon(outline, Qt::OddEvenFill);
        }
        p.end();
        // Cells to the nearest obstacle (0 on it), in two sweeps over the grid (chessboard distance).
        const int none = 1 << 20;
        distance_.assign(std::size_t(w_ * h_), none);
        for (int y = 0; y < h_; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(land.constScanLine(y));
            for (int x = 0; x < w_; ++x)
                if (qRed(row[x]) > 0)
                    distance_[std::size_t(y * w_ + x)] = 0;
        }
        const auto sweep = [this](int y, int x, int dy) {
            int& d = distance_[std::size_t(y * w_ + x)];
            const int ny = y - dy;
            const auto near = [&](int cx, int cy) {
                if (cx >= 0 && cx < w_ && cy >= 0 && cy < h_)
                    d = std::min(d, distance_[std::size_t(cy * w_ + cx)] + 1);
            };
            near(x - dy, y);
            near(x - 1, ny);
            near(x, ny);
            near(x + 1, ny);
        };
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                sweep(y, x, 1);
        for (int y = h_ - 1; y >= 0; --y)
            for (int x = w_ - 1; x >= 0; --x)
                sweep(y, x, -1);
        // The parts of the water wide enough for the ship.
        const double need = beam / 2 - CELL;
        part_.assign(distance_.size(), 0);
        int parts = 0;
        for (int c = 0; c < int(part_.size()); ++c) {
            if (part_[std::size_t(c)] != 0 || distance_[std::size_t(c)] == 0 || distance_[std::size_t(c)] * CELL < need)
                continue;
            part_[std::size_t(c)] = ++parts;
            std::vector<int> from{c};
            spread(from, [&](int, int to) {
                if (part_[std::size_t(to)] != 0 || distance_[std::size_t(to)] == 0 || distance_[std::size_t(to)] * CELL < need)
                    return false;
                part_[std::size_t(to)] = parts;
                return true;
            });
        }
    }

    // Whether the scene point lies on an obstacle or outside the scene.
    bool on_land(double x, double y) const {
        const int c = cell(x, y);
        return c < 0 || distance_[std::size_t(c)] == 0;
    }

    // Whether the ship (beam and length in scene units) gets from (x, y) wholly into the run's target box, turned
    // along it, as setze_anlege leaves the box fields in a scene moved by (dx, dy) since this grid was laid.
    bool box_reachable(double x, double y, double dx, double dy, double beam, double length) const {
        const int start = cell(x + dx, y + dy);
        const int part = start < 0 ? 0 : part_[std::size_t(start)];
        if (part == 0)
            return false;
        const Sim2dFields& f = g_sim2d;
        const double phi = f.scene_angle / 180 * SIM_HALF_TURN;
        const double u0 = f.berth_box_x[0] + beam / 2, u1 = f.berth_box_x[2] - beam / 2;
        const double v0 = f.berth_box_y[0] + length / 2, v1 = f.berth_box_y[2] - length / 2;
        const double reach = std::hypot(f.berth_box_x[2] - f.berth_box_x[0], f.berth_box_y[2] - f.berth_box_y[0]);
        const double cu = (u0 + u1) / 2, cv = (v0 + v1) / 2;
        const double mx = std::cos(phi) * cu - std::sin(phi) * cv + dx, my = std::sin(phi) * cu + std::cos(phi) * cv + dy;
        for (double sy = my - reach; sy <= my + reach; sy += CELL / 2)
            for (double sx = mx - reach; sx <= mx + reach; sx += CELL / 2) {
                const int c = cell(sx, sy);
                if (c < 0 || part_[std::size_t(c)] != part)
                    continue;
                const double px = sx - dx, py = sy - dy;
                const double u = std::cos(-phi) * px - std::sin(-phi) * py, v = std::sin(-phi) * px + std::cos(-phi) * py;
                if (u > u0 && u < u1 && v > v0 && v < v1)
                    return true;
            }
        return false;
    }

private:
    int cell(double x, double y) const {
        const int cx = int(std::floor((x - left_) / CELL)), cy = int(std::floor((y - top_) / CELL));
        return cx < 0 || cy < 0 || cx >= w_ || cy >= h_ ? -1 : cy * w_ + cx;
    }
    // Breadth first over the eight neighbours; `step` tells whether a neighbour joins.
    template <typename Step> void spread(std::vector<int>& queue, Step step) const {
        for (std::size_t next = 0; next < queue.size(); ++next) {
            const int c = queue[next];
            const int x = c % w_, y = c / w_;
            for (int ny = std::max(0, y - 1); ny <= std::min(h_ - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(w_ - 1, x + 1); ++nx)
                    if ((nx != x || ny != y) && step(c, ny * w_ + nx))
                        queue.push_back(ny * w_ + nx);
        }
    }

    double left_ = 0, top_ = 0;
    int w_ = 0, h_ = 0;
    std::vector<int> distance_;
    std::vector<int> part_;
};

// The problems of a scene for the longest ship type it takes, in both runs: entering from every road (the set-up
// draws one) into the box beside the berth the search gives it, and leaving from that berth into the exit box
// on the first road. The box must lie in water inside the scene and be reached by water wide enough for the
// ship. Empty when all is well. `load` loads the scene; each run loads it again and moves it as a run does.
QStringList target_box_problems(const std::function<void()>& load) {
    QStringList problems;
    load();
    double longest = 0;
    QString kind;
    for (int32_t b = 0; b < g_berth_count; ++b)
        if (g_berths[std::size_t(b)].max_ship_length > longest) {
            longest = g_berths[std::size_t(b)].max_ship_length;
            kind = g_berths[std::size_t(b)].berth_kind;
        }
    const int32_t type = longest_fitting_type(longest);
    if (g_berth_count == 0 || g_road_count == 0 || type < 0)
        return {QStringLiteral("no berth, road or ship")};
    Sim2dFields& f = g_sim2d;
    f.ship_length_m = g_shiptypes[std::size_t(type)].laenge;
    f.ship_beam_m = g_shiptypes[std::size_t(type)].breite;
    f.ship_kind = berth_ship_kind(kind);
    int32_t largest = 0;
    const int32_t found = search_berth(largest);
    f.own_berth = int16_t(found >= 0 ? found : largest);
    const double beam = f.ship_beam_m / SCENE_UNIT_M, length = f.ship_length_m / SCENE_UNIT_M;
    const scene_water water(beam);
    // A run moves the scene so that its start point is the origin.
    const auto check = [&](const QString& run, double x, double y, double dx, double dy, double box_x, double box_y) {
        if (water.on_land(box_x + dx, box_y + dy))
            problems << run + QStringLiteral(": the box lies on land or outside the scene");
        else if (!water.box_reachable(x, y, dx, dy, beam, length))
            problems << run + QStringLiteral(": no water wide enough leads into the box");
    };
    const int32_t roads = g_road_count;
    for (int32_t r = 0; r < roads; ++r) {
        load();
        const double dx = g_roads[std::size_t(r)].cx, dy = g_roads[std::size_t(r)].cy;
        do_norm(dx, dy);
        draw_own_berth_box();
        const double phi = f.scene_angle / 180 * SIM_HALF_TURN;
        const double bu = (f.berth_box_x[0] + f.berth_box_x[2]) / 2, bv = (f.berth_box_y[0] + f.berth_box_y[2]) / 2;
        check(QStringLiteral("entry from road %1").arg(r), 0, 0, dx, dy, std::cos(phi) * bu - std::sin(phi) * bv,
              std::sin(phi) * bu + std::cos(phi) * bv);
    }
    load();
    const BerthRecord& berth = g_berths[std::size_t(f.own_berth)];
    const double angle = berth.angle, dx = berth.cx, dy = berth.cy;
    do_norm(dx, dy);
    draw_exit_box();
    const double d = departure_clearance(f.ship_beam_m), a = (angle + 90) / 180 * SIM_HALF_TURN;
    check(QStringLiteral("departure"), -d * std::cos(a), -d * std::sin(a), dx, dy, g_roads[0].cx, g_roads[0].cy);
    // The faint blue box shows only on plain water: a blue band under it (a fairway) hides it.
    if (on_obstacle(g_roads[0].cx, g_roads[0].cy, [](int32_t kind) { return kind == POLY_UNDERWATER; }))
        problems << QStringLiteral("departure: the box lies on a fairway that hides it");
    return problems;
}

} // namespace

TEST_F(shipped_scenes, every_harbour_has_a_scene_the_catalogue_and_the_world_agree_with) {
    load_goods(0);
    load_harbours(0);
    load_ship_types(0);
    ASSERT_GT(glob_hafen_cnt, 100);
    const auto longest = longest_type_per_mask();
    const auto [from_x, from_y] = grid(0);
    for (int32_t h = 0; h < glob_hafen_cnt; ++h) {
        const HarbourRecord& harbour = g_harbours[std::size_t(h)];
        const QString path = harbour_layout_candidates(harbour.bildinfostadtnummer, h).first();
        SCOPED_TRACE(harbour.name.toStdString() + " " + path.toStdString());
        ASSERT_TRUE(QFileInfo(path).isFile());
        load_harbour_scene(path);
        EXPECT_TRUE(last_scene_read().text().isEmpty()) << last_scene_read().text().toStdString();
        expect_scene_consistent();

        // The catalogue counts the same berths: none lies after "end".
        EXPECT_EQ(g_berth_count, harbour.berth_count);
        double limit = 0;
        for (int32_t b = 0; b < g_berth_count; ++b)
            limit = std::max(limit, g_berths[std::size_t(b)].max_ship_length);
        EXPECT_EQ(limit, harbour.berth_limit);

        // The longest ship of every mask that can sail here finds a berth long enough.
        const auto [to_x, to_y] = grid(h);
        for (const auto& [mask, type] : longest) {
            // Every harbour lies on the water of the smallest ships' mask (a test of the world data).
            if (mask != QLatin1String("map3mask")) {
                g_route_count = 0;
                find_sea_route(type, nullptr, to_x, to_y, from_x, from_y);
                if (h != 0 && g_route_count == 0)
                    continue;
            }
            EXPECT_GE(limit, g_shiptypes[std::size_t(type)].laenge) << mask.toStdString();
        }

        // Ships start on open water and lie beside their berths on water.
        ASSERT_GE(g_road_count, 1);
        for (int32_t r = 0; r < g_road_count; ++r)
            EXPECT_FALSE(on_obstacle(g_roads[std::size_t(r)].cx, g_roads[std::size_t(r)].cy)) << "road " << r;
        for (int32_t b = 0; b < g_berth_count; ++b) {
            const BerthRecord& berth = g_berths[std::size_t(b)];
            const double a = (berth.angle + 90) / 180 * SIM_HALF_TURN;
            const double out = 6 + 0.55 * std::max(8.0, 0.16 * berth.max_ship_length) / SCENE_UNIT_M;
            EXPECT_FALSE(on_obstacle(berth.cx - std::cos(a) * out, berth.cy - std::sin(a) * out)) << "berth " << b;
            EXPECT_TRUE(on_obstacle(berth.cx + std::cos(a) * 20, berth.cy + std::sin(a) * 20)) << "quay of berth " << b;
        }

        // Painted at every zoom from the start of an entering run.
        do_norm(g_roads[0].cx, g_roads[0].cy);
        test_dib::fill(g_sim2d.scene_dib, 128, 92, 46);
        const auto water = scene_pixels();
        for (double zoom : {1.0, 2.0, 4.0, 8.0, 16.0, 32.0}) {
            test_dib::fill(g_sim2d.scene_dib, 128, 92, 46);
            g_sim2d.zoom_scale = zoom;
            setze_poly();
        }
        EXPECT_NE(scene_pixels(), water) << "the harbour shows at zoom 32";
    }
}

// Every run's target box lies in water inside its scene and the longest ship the scene takes gets into it from
// where it starts, over water wide enough for it: into the berth from every road, out of the berth into the exit
// box; in every harbour, the training scenes and the open-sea scenes with their anchorage. A box on land fails.
TEST_F(shipped_scenes, every_target_box_lies_in_water_the_ship_can_reach) {
    load_ship_types(0);
    QStringList files =
        QDir(QStringLiteral(TWK_SOURCE_DIR "/data/harbors/shapes")).entryList({QStringLiteral("*.ply")}, QDir::Files);
    files.removeAll(QStringLiteral("null.ply")); // open sea: no box, the raft is the run's aim
    ASSERT_GT(files.size(), 150);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString path = QStringLiteral("harbors\\shapes\\") + file;
        const QStringList problems = target_box_problems([&] { load_harbour_scene(path); });
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
    }

    // A harbour whose first road lies on the quay's land: the departure's box is there.
    const QString on_land = scene_text({"calibration", "0,0", "500,0", "poly", "5", "-3000,0", "3000,0", "3000,-3000",
                                        "-3000,-3000", "-3000,0", "berth", "-200,0", "200,0", "Cargo", "400,1", "road",
                                        "0,-1500", "0,-1000", "road", "0,1500", "0,900", "end"});
    const QStringList problems = target_box_problems([&] { load_harbour_scene_text(on_land); });
    EXPECT_TRUE(problems.join(QLatin1Char(' ')).contains(QStringLiteral("departure: the box lies on land")))
        << problems.join(QStringLiteral("; ")).toStdString();
}

TEST_F(shipped_scenes, the_training_and_open_sea_scenes_hold_what_their_runs_need) {
    const std::set<QString> kinds{"Liner", "RoRo", "Container", "Cargo", "Tanker", "Gastanker", "Surface"};
    const struct { const char* file; bool every_kind; bool berths; } scenes[] = {
        {"norm.ply", true, true},       {"training.ply", true, true},   {"training2.ply", true, true},
        {"norm2.ply", true, true},      {"norm3.ply", false, true},     {"reef1.ply", false, true},
        {"reef2.ply", false, true},     {"iceberg1.ply", false, true},  {"iceberg1-2.ply", false, true},
        {"untief1.ply", false, true},   {"untief1-2.ply", false, true}, {"untief2.ply", false, true},
        {"null.ply", false, false},
    };
    for (const auto& s : scenes) {
        SCOPED_TRACE(s.file);
        load_harbour_scene(QStringLiteral("harbors\\shapes\\") + QString::fromLatin1(s.file));
        ASSERT_TRUE(last_scene_read().opened);
        EXPECT_TRUE(last_scene_read().text().isEmpty()) << last_scene_read().text().toStdString();
        EXPECT_EQ(g_berth_count > 0, s.berths);
        EXPECT_EQ(g_road_count > 0, s.berths) << "a run with berths starts on a road";
        std::set<QString> found;
        double longest = 0;
        for (int32_t b = 0; b < g_berth_count; ++b) {
            found.insert(g_berths[std::size_t(b)].berth_kind);
            longest = std::max(longest, g_berths[std::size_t(b)].max_ship_length);
        }
        if (s.every_kind) {
            for (const QString& k : kinds)
                EXPECT_TRUE(found.count(k)) << k.toStdString();
            EXPECT_GE(longest, 414) << "the replacement harbour and the training runs take every ship";
        }
        for (int32_t r = 0; r < g_road_count; ++r)
            EXPECT_FALSE(on_obstacle(g_roads[std::size_t(r)].cx, g_roads[std::size_t(r)].cy)) << "road " << r;
    }
    // Every kind of area and every moving part appears in the test scene of all layers.
    load_harbour_scene(QStringLiteral("harbors\\shapes\\norm2.ply"));
    std::set<int32_t> areas;
    for (int32_t p = 0; p < g_scene_poly_count; ++p)
        areas.insert(g_scene_polys[std::size_t(p)].poly_kind);
    for (int32_t k : {1, 2, 3, 4, 11, 12, 13, 14, 15, 16, 20, 21, 22})
        EXPECT_TRUE(areas.count(k)) << k;
    EXPECT_GT(g_lock_count, 0);
    EXPECT_GT(g_bridge_count, 0);
    EXPECT_GT(g_rail_point_count, 0);
    EXPECT_GT(g_container_mover_count, 0);
    EXPECT_GE(g_asset_count, 21);
    std::set<int16_t> layers;
    for (int32_t m = 0; m < g_mover_count; ++m) {
        layers.insert(g_movers[std::size_t(m)].layer);
        EXPECT_NE(g_movers[std::size_t(m)].sprite, 0) << g_movers[std::size_t(m)].sprite_name.toStdString();
    }
    EXPECT_EQ(layers, (std::set<int16_t>{0, 1}));
}

// Every shipped scene: each area outline repeats its first point (the fill does not close it, and an open
// outline paints the land inside out), and every mover, asset, berth and track refers to what exists.
TEST_F(shipped_scenes, every_area_is_closed_and_every_layer_refers_to_what_exists) {
    const QStringList files =
        QDir(QStringLiteral(TWK_SOURCE_DIR "/data/harbors/shapes")).entryList({QStringLiteral("*.ply")}, QDir::Files);
    ASSERT_GT(files.size(), 150);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        load_harbour_scene(QStringLiteral("harbors\\shapes\\") + file);
        ASSERT_TRUE(last_scene_read().opened);
        for (int32_t p = 0; p < g_scene_poly_count; ++p) {
            const ScenePolygonRecord& poly = g_scene_polys[std::size_t(p)];
            if (poly.poly_kind == POLY_LINE || poly.point_count == 0)
                continue;
            const std::size_t first = std::size_t(poly.first_point), last = first + std::size_t(poly.point_count) - 1;
            EXPECT_GE(poly.point_count, 4) << "area " << p;
            EXPECT_TRUE(g_scene_raw_x[first] == g_scene_raw_x[last] && g_scene_raw_y[first] == g_scene_raw_y[last])
                << "area " << p << " of kind " << poly.poly_kind << " is not closed";
        }
        for (int32_t m = 0; m < g_mover_count; ++m) {
            const MoverRecord& mover = g_movers[std::size_t(m)];
            EXPECT_NE(mover.sprite, 0) << "mover " << m << ": sprite " << mover.sprite_name.toStdString();
            EXPECT_TRUE(mover.layer == 0 || mover.layer == 1) << "mover " << m;
            EXPECT_GE(mover.point_count, 2) << "mover " << m;
            EXPECT_LE(mover.first_point + mover.point_count, g_path_point_count) << "mover " << m;
        }
        for (int32_t a = 0; a < g_asset_count; ++a)
            EXPECT_TRUE(is_asset_sprite_index(g_assets[std::size_t(a)].sprite_index)) << "asset " << a;
        // The open-sea scenes' one berth is an anchorage: a place without equipment, known as such.
        for (int32_t b = 0; b < g_berth_count; ++b)
            EXPECT_TRUE(berth_kinds_of(g_berths[std::size_t(b)].berth_kind).ship >= 0 ||
                        g_berths[std::size_t(b)].berth_kind == QLatin1String("Anchorage"))
                << "berth " << b << ": " << g_berths[std::size_t(b)].berth_kind.toStdString();
        for (int32_t r = 0; r < g_container_mover_count; ++r) {
            const ContainerMoverRecord& row = g_container_movers[std::size_t(r)];
            EXPECT_GE(row.point_count, 2) << "container row " << r;
            EXPECT_LE(row.first_point + row.point_count, g_container_path_point_count) << "container row " << r;
        }
        if (file == QLatin1String("norm3.ply")) {
            EXPECT_GT(g_lock_count, 0) << "the lock trainer has a lock";
        }
        release_scene_sprites();
    }
}

// The reef scenes shade the water around each reef along its outline: the shadow comes right before its reef
// (drawn under it) and is at most 1.3 times its area, never a box around the reef that darkens open water.
TEST_F(shipped_scenes, a_reefs_shadow_follows_its_outline) {
    const auto area = [](const ScenePolygonRecord& p) {
        double twice = 0;
        for (int32_t k = p.first_point; k + 1 < p.first_point + p.point_count; ++k)
            twice += double(g_scene_pt_x[std::size_t(k)]) * g_scene_pt_y[std::size_t(k + 1)] -
                     double(g_scene_pt_x[std::size_t(k + 1)]) * g_scene_pt_y[std::size_t(k)];
        return std::abs(twice) / 2;
    };
    for (const char* file : {"reef1.ply", "reef2.ply"}) {
        SCOPED_TRACE(file);
        load_harbour_scene(QStringLiteral("harbors\\shapes\\") + QString::fromLatin1(file));
        int shadows = 0;
        for (int32_t p = 0; p < g_scene_poly_count; ++p) {
            const ScenePolygonRecord& shadow = g_scene_polys[std::size_t(p)];
            if (shadow.poly_kind != POLY_DARKEN)
                continue;
            ++shadows;
            ASSERT_LT(p + 1, g_scene_poly_count);
            const ScenePolygonRecord& reef = g_scene_polys[std::size_t(p + 1)];
            EXPECT_EQ(reef.poly_kind, POLY_REEF) << "area " << p;
            EXPECT_GT(shadow.point_count, 5) << "area " << p;
            EXPECT_LE(area(shadow), 1.3 * area(reef)) << "area " << p;
        }
        EXPECT_EQ(shadows, 2);
    }
}
