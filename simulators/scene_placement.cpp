// The scene's origin, the target box, the life raft and the berth-side objects.
#include "simulators/scene_placement.h"

#include "core/globals.h"
#include "platform/velrout2_api.h"
#include "simulators/scene_model.h"
#include "simulators/sim2d_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Far beyond any scene, and far enough from the ends of the whole numbers for an outline around it.
constexpr double SCENE_COORDINATE_LIMIT = 1e9;

// A far position from a damaged scene saturates instead of wrapping.
int32_t saturated_sum(int64_t a, int64_t b, int64_t c) {
    return int32_t(std::clamp<int64_t>(a + b + c, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

template <typename Record> void move_ends(Record& r, double dx, double dy) {
    r.x1 -= dx;
    r.y1 -= dy;
    r.x2 -= dx;
    r.y2 -= dy;
    r.cx -= dx;
    r.cy -= dy;
}

template <typename Record, std::size_t N> void move_points(std::array<Record, N>& points, int32_t count, double dx, double dy) {
    for (int32_t i = 0; i < count && i < int32_t(N); ++i) {
        points[std::size_t(i)].x -= dx;
        points[std::size_t(i)].y -= dy;
    }
}

// The target box's colours and the arrow's points as fractions of the box (across, along).
constexpr double ARROW[8][2] = {{-1.0 / 6, -0.45}, {-1.0 / 6, 0.2}, {-0.35, 0.2}, {0, 0.45},
                                {0.35, 0.2},       {1.0 / 6, 0.2},  {1.0 / 6, -0.45}, {-1.0 / 6, -0.45}};

// Source areas of the berth fittings on the objects sheet: width, height, x, y.
struct sheet_area {
    int32_t width, height, x, y;
};
constexpr int32_t CRANE_FRAMES = 5;
constexpr sheet_area CRANE_FRAME{256, 64, 0, 0}; // frame v at y = 64 v
constexpr sheet_area FITTING_2[2] = {{120, 63, 238, 66}, {145, 63, 226, 137}};
constexpr sheet_area FITTING_3[2] = {{92, 200, 428, 0}, {41, 13, 542, 2}};
constexpr sheet_area FITTING_4{64, 111, 621, 43};
constexpr sheet_area FITTING_7{9, 55, 546, 25};

void draw_sprite(const SpriteSheet& sheet, const sheet_area& area, int32_t centre_x, int32_t centre_y, double angle,
                 double scale) {
    draw_scene_sprite(sheet, centre_x, centre_y, area.width, area.height, area.x, area.y, angle, scale);
}

} // namespace

void do_norm(double dx, double dy) {
    for (int32_t i = 0; i < g_scene_point_count && i < SCENE_POINT_CAPACITY; ++i) {
        g_scene_pt_x[std::size_t(i)] = scene_whole(g_scene_pt_x[std::size_t(i)] - dx);
        g_scene_pt_y[std::size_t(i)] = scene_whole(g_scene_pt_y[std::size_t(i)] - dy);
    }
    for (int32_t p = 0; p < g_scene_poly_count && p < SCENE_POLY_CAPACITY; ++p) {
        ScenePolygonRecord& poly = g_scene_polys[std::size_t(p)];
        poly.min_x -= dx;
        poly.max_x -= dx;
        poly.min_y -= dy;
        poly.max_y -= dy;
    }
    for (int32_t b = 0; b < g_berth_count && b < BERTH_CAPACITY; ++b)
        move_ends(g_berths[std::size_t(b)], dx, dy);
    for (int32_t r = 0; r < g_road_count && r < ROAD_CAPACITY; ++r)
        move_ends(g_roads[std::size_t(r)], dx, dy);
    for (int32_t l = 0; l < g_lock_count && l < LOCK_CAPACITY; ++l)
        move_ends(g_locks[std::size_t(l)], dx, dy); // the corners are offsets from the centre
    for (int32_t b = 0; b < g_bridge_count && b < BRIDGE_CAPACITY; ++b)
        move_ends(g_bridges[std::size_t(b)], dx, dy);
    move_points(g_rail_points, g_rail_point_count, dx, dy);
    move_points(g_path_points, g_path_point_count, dx, dy);
    move_points(g_container_path_points, g_container_path_point_count, dx, dy);
    move_points(g_assets, g_asset_count, dx, dy);
}

void setze_anlege(double x, double y, double phi, double scx, double scy, const target_box_look& look) {
    Sim2dFields& f = g_sim2d;
    f.berth_view_x = view_pixels(x);
    f.berth_view_y = view_pixels(y);
    const double sx = scene_whole(scx / SCENE_UNIT_M * f.ship_beam_m);
    const double sy = scene_whole(scy / SCENE_UNIT_M * f.ship_length_m);
    const double corner[4][2] = {{-sx / 2, -sy / 2}, {-sx / 2, sy / 2}, {sx / 2, sy / 2}, {sx / 2, -sy / 2}};

    // The arrival test compares positions turned by -phi with corners 0 and 2.
    const double turn = sim_radians(phi);
    const double cx = std::cos(-turn) * x - std::sin(-turn) * y;
    const double cy = std::sin(-turn) * x + std::cos(-turn) * y;
    for (std::size_t i = 0; i < 4; ++i) {
        f.berth_box_x[i] = cx + corner[i][0];
        f.berth_box_y[i] = cy + corner[i][1];
    }
    f.scene_angle = phi;

    // Drawn turned by phi - 180: the symmetric box covers the same area; only the arrow shows the half turn.
    const double draw = sim_radians(phi - 180);
    const auto to_pixels = [&](double a, double b, int32_t* out) {
        out[0] = view_pixels(std::cos(draw) * a - std::sin(draw) * b);
        out[1] = view_pixels(std::sin(draw) * a + std::cos(draw) * b);
    };
    const int32_t ox = scene_whole(f.view_x + x / f.zoom_scale + SCENE_DIB_CENTRE);
    const int32_t oy = scene_whole(f.view_y + y / f.zoom_scale + SCENE_DIB_CENTRE);
    // The drawn size: the box's own, or the least the look asks for at this zoom.
    const double dx = std::max(sx, look.min_across_px * f.zoom_scale);
    const double dy = std::max(sy, look.min_along_px * f.zoom_scale);
    const double drawn[4][2] = {{-dx / 2, -dy / 2}, {-dx / 2, dy / 2}, {dx / 2, dy / 2}, {dx / 2, -dy / 2}};
    int32_t box[10];
    for (std::size_t i = 0; i < 5; ++i)
        to_pixels(drawn[i % 4][0], drawn[i % 4][1], box + 2 * i);
    velrout2_api::fnVelPoly1(f.scene_dib, f.scene_pattern_dib, box, 5, ox, oy, 0, 512, 256, 50, 1, 0, 129, 250);
    int32_t arrow[16];
    for (std::size_t i = 0; i < 8; ++i)
        to_pixels(ARROW[i][0] * dx, ARROW[i][1] * dy, arrow + 2 * i);
    if (!look.marked) {
        velrout2_api::fnVelPolyLine(f.scene_dib, arrow, 8, ox, oy, 2, 0, 90, 180, 180, 255);
        return;
    }
    constexpr int32_t OPAQUE = 255;
    const mark_colour c = MARK_COLOUR;
    velrout2_api::fnVelPolyLine(f.scene_dib, box, 5, ox, oy, 2, 0, OPAQUE, c.red, c.green, c.blue);
    velrout2_api::fnVelPolyLine(f.scene_dib, arrow, 8, ox, oy, 2, 0, OPAQUE, c.red, c.green, c.blue);
}

void setze_insel(double x, double y, double& phi) {
    Sim2dFields& f = g_sim2d;
    // The outline's corners lie beside the centre: a centre at the end of the whole numbers is refused.
    const int32_t raft_x = scene_whole(std::clamp(x, -SCENE_COORDINATE_LIMIT, SCENE_COORDINATE_LIMIT));
    const int32_t raft_y = scene_whole(std::clamp(y, -SCENE_COORDINATE_LIMIT, SCENE_COORDINATE_LIMIT));
    if (f.scene_dib == 0 || !f.raft_sheet.loaded())
        return;
    // The raft never shrinks below a quarter of its size.
    const double scale = f.zoom_scale > 4 ? 4 : f.zoom_scale;
    draw_sprite(f.raft_sheet, {12, 12, 0, 0}, scene_whole(raft_x / f.zoom_scale + SCENE_DIB_CENTRE + f.view_x),
                scene_whole(raft_y / f.zoom_scale + SCENE_DIB_CENTRE + f.view_y), 0, scale);
    phi = 0;
    const int32_t corner[5][2] = {{-6, -6}, {-6, 6}, {6, 6}, {6, -6}, {-6, -6}};
    for (std::size_t i = 0; i < 5; ++i) {
        f.raft_poly_x[i] = raft_x + corner[i][0];
        f.raft_poly_y[i] = raft_y + corner[i][1];
    }
    f.raft_poly_count = 5;
    if (g_contour_test != 1)
        return;
    draw_contour(f.raft_poly_x.data(), f.raft_poly_y.data(), 255, 0, 0);
}

void setze_object(double x, double y, double phi, int16_t kind, int16_t number, int16_t& variant) {
    (void)number;
    const Sim2dFields& f = g_sim2d;
    const int32_t centre_x = saturated_sum(view_pixels(x), SCENE_DIB_CENTRE, f.view_x);
    const int32_t centre_y = saturated_sum(view_pixels(y), SCENE_DIB_CENTRE, f.view_y);
    // Every kind needs both sheets, whichever it draws from.
    if (f.scene_dib == 0 || !f.objects_sheet.loaded() || !f.crane_sheet.loaded())
        return;
    const SpriteSheet* sheet = &f.objects_sheet;
    sheet_area area{};
    switch (kind) {
    case 1:
        if (variant > CRANE_FRAMES - 1 || variant < 0)
            variant = 0;
        sheet = &f.crane_sheet;
        area = {CRANE_FRAME.width, CRANE_FRAME.height, CRANE_FRAME.x, CRANE_FRAME.height * variant};
        break;
    case 2:
        area = FITTING_2[variant == 0 ? 0 : 1];
        break;
    case 3:
        area = FITTING_3[variant == 0 ? 0 : 1];
        break;
    case 4:
        area = FITTING_4;
        break;
    case 7:
        area = FITTING_7;
        break;
    default:
        return;
    }
    draw_sprite(*sheet, area, centre_x, centre_y, -sim_radians(phi), f.zoom_scale);
}
