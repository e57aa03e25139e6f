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

#include <QDir>

#include <cmath>
#include <map>
#include <set>

namespace {

bool is_obstacle(int32_t kind) {
    return kind != POLY_DARKEN && kind != POLY_LIGHTEN && kind != POLY_DARKEN2 && kind != POLY_UNDERWATER;
}

// Whether the scene point lies inside an obstacle polygon of the scene (even-odd rule on its stored points).
bool on_obstacle(double x, double y) {
    for (int32_t p = 0; p < g_scene_poly_count; ++p) {
        const ScenePolygonRecord& poly = g_scene_polys[std::size_t(p)];
        if (!is_obstacle(poly.poly_kind) || x < poly.min_x || x > poly.max_x || y < poly.min_y || y > poly.max_y)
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
