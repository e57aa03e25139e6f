// Own-ship tests: ship types and ships of our own, an outline per kind, a scene built polygon by polygon, and
// everything a run leaves behind (bitmaps, outcome, other ships) cleared afterwards.
#pragma once

#include "drawing_fixture.h"

#include "core/globals.h"
#include "simulators/other_ships.h"
#include "simulators/own_ship.h"
#include "simulators/ship_contacts.h"
#include "simulators/ship_dynamics.h"
#include "simulators/ship_outlines.h"

#include <QImage>

#include <vector>

// A ship type of the given size, speed and thrusters; the rest as a cargo ship.
inline ShipTypeRecord ship_type(double length, double beam, double top_speed, double brt = 10000, int32_t bow = 0,
                                int32_t stern = 0) {
    ShipTypeRecord t;
    t.schiffsname = QStringLiteral("Test");
    t.kategorie_typ = QStringLiteral("CARGO");
    t.sub_typ = QStringLiteral("CARGO");
    t.laenge = length;
    t.breite = beam;
    t.max_geschw = top_speed;
    t.brt = brt;
    t.bugstrahl = bow;
    t.heckstrahl = stern;
    return t;
}

class ship_test : public drawing_test {
protected:
    void SetUp() override {
        drawing_test::SetUp();
        saved_mode_ = useshipsim;
        useshipsim = 1;
        g_shiptypes.clear();
        g_ships.clear();
        ship_info_cnt = g_shiptypes_capacity = 0;
        g_own_ship_state = ShipDynamicsState{};
        g_sim2d_result = 0;
        g_sim2d_damage = 0;
        g_sim2d.end_timer_ms = -1;
        // Every kind a pointed hull: bow up at y -0.5, the beam full from a fifth of the length on.
        g_ship_outline_count = 7;
        for (ShipOutlineRecord& s : g_ship_outlines) {
            const double xs[] = {0, 0.5, 0.5, -0.5, -0.5};
            const double ys[] = {-0.5, -0.3, 0.5, 0.5, -0.3};
            s.outline_points = 5;
            for (std::size_t i = 0; i < 5; ++i) {
                s.outline_x[i] = xs[i];
                s.outline_y[i] = ys[i];
            }
        }
    }
    void TearDown() override {
        fremd_ship_release();
        for (vel_bitmap* b : {&g_sim2d.ship_dib, &g_sim2d.ship_mask_dib, &g_sim2d.marker_sheet.picture,
                              &g_sim2d.marker_sheet.mask})
            if (*b != 0)
                test_dib::release(*b);
        g_shiptypes.clear();
        g_ships.clear();
        ship_info_cnt = g_shiptypes_capacity = 0;
        g_ship_outline_count = 0;
        g_ship_fine_count = 0;
        g_mover_outline_count = 0;
        g_own_ship_state = ShipDynamicsState{};
        g_sim2d_result = 0;
        g_sim2d_damage = 0;
        useshipsim = saved_mode_;
        drawing_test::TearDown();
    }

    // Adds a type and a ship of it; returns the ship's index.
    static int32_t add_ship_of(const ShipTypeRecord& t) {
        g_shiptypes.push_back(t);
        ship_info_cnt = int32_t(g_shiptypes.size());
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.s_info_idx = ship_info_cnt - 1;
        s.schiffszustand = 1;
        g_ships.push_back(s);
        return int32_t(g_ships.size()) - 1;
    }

    // The own ship of type t at scene point (x, y), heading h (dynamics degrees), moving at `speed` with the
    // engine holding it; its measures and kind in g_sim2d.
    static void place_own_ship(const ShipTypeRecord& t, double x, double y, double h, double speed) {
        g_sim2d.sim_ship = add_ship_of(t);
        g_sim2d.ship_length_m = t.laenge;
        g_sim2d.ship_beam_m = t.breite;
        g_sim2d.ship_kind = get_2dsimshipart(g_sim2d.sim_ship);
        init_ship_dynamics(g_own_ship_state, ship_info_cnt - 1, x / SCENE_UNITS_PER_POSITION,
                           y / SCENE_UNITS_PER_POSITION, speed, h);
    }

    // A scene polygon of `kind` through the points (closed by the caller when it should be).
    static void add_polygon(int32_t kind, const std::vector<std::pair<int32_t, int32_t>>& points) {
        ScenePolygonRecord& poly = g_scene_polys[std::size_t(g_scene_poly_count++)];
        poly = ScenePolygonRecord{};
        poly.poly_kind = kind;
        poly.first_point = g_scene_point_count;
        poly.point_count = int32_t(points.size());
        poly.min_x = poly.min_y = 1e9;
        poly.max_x = poly.max_y = -1e9;
        for (const auto& [x, y] : points) {
            g_scene_pt_x[std::size_t(g_scene_point_count)] = x;
            g_scene_pt_y[std::size_t(g_scene_point_count++)] = y;
            poly.min_x = std::min(poly.min_x, double(x));
            poly.min_y = std::min(poly.min_y, double(y));
            poly.max_x = std::max(poly.max_x, double(x));
            poly.max_y = std::max(poly.max_y, double(y));
        }
    }

    // A quay whose water edge runs along y = edge from x -1000 to 1000, land above it (smaller y), `depth` deep;
    // `clockwise` picks the winding as seen on the screen.
    static void add_quay(int32_t edge, int32_t depth = 240, bool clockwise = true, int32_t kind = 1) {
        std::vector<std::pair<int32_t, int32_t>> p{{1000, edge}, {-1000, edge}, {-1000, edge - depth}, {1000, edge - depth}};
        if (!clockwise)
            std::reverse(p.begin(), p.end());
        p.push_back(p.front());
        add_polygon(kind, p);
    }

    // Ticks of the main loop's ship part: the dynamics step, then the outlines and their tests; until an outcome
    // or `ticks` have run. Returns the ticks run.
    static int run_ticks(int ticks, double tick_ms = 10) {
        for (int k = 0; k < ticks; ++k) {
            if (g_sim2d_result == 0)
                step_own_ship(tick_ms);
            gen_ship2dpoly();
            if (g_sim2d_result != 0)
                return k + 1;
        }
        return ticks;
    }

    // A sprite colour as the library's mask blend leaves it over black under a full mask.
    static rgb masked(rgb c) { return {c.r * 255 >> 8, c.g * 255 >> 8, c.b * 255 >> 8}; }

    // Ticks as run_ticks, ending after the first contact too (the marker shows). Returns the ticks run.
    static int run_until_contact(int ticks) {
        for (int k = 0; k < ticks; ++k) {
            run_ticks(1);
            if (g_sim2d.marker_ms > 0 || g_sim2d_result != 0)
                return k + 1;
        }
        return ticks;
    }

    // Writes a picture file of w x h in one colour below the test's data folder.
    void picture(const QString& relative, int w, int h, QColor colour) const {
        QImage image(w, h, QImage::Format_RGB888);
        image.fill(colour);
        const QString path = data(relative);
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(image.save(path));
    }

    int32_t saved_mode_ = 0;
};
