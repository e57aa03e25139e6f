// Railway tracks.
#include "simulators/rails.h"

#include "platform/velrout2_api.h"
#include "simulators/scene_model.h"
#include "simulators/sim2d_fields.h"

#include <cmath>
#include <vector>

namespace {

constexpr int32_t RAIL_ALPHA = 231;
constexpr RailStyle SECOND_RAIL{30, 0, 0, 1};
constexpr RailStyle SLEEPER{0, 0, 0, 1};
constexpr double GAUGE = 4;            // the second rail beside the track line, scene units
constexpr double SLEEPER_SPACING = 3;  // scene units
// A sleeper reaches at most 5 units from its track point: points further outside the bitmap draw nothing.
constexpr double SLEEPER_REACH = 6;

// P(i): the rail point [x] / s, [y] / s, before the view shift.
struct rail_point {
    double x, y;
};
rail_point point_at(int32_t i) {
    const RailPointRecord& p = g_rail_points.at(std::size_t(i));
    return {scene_whole(p.x) / g_sim2d.zoom_scale, scene_whole(p.y) / g_sim2d.zoom_scale};
}

void draw_polyline(const int32_t* points, int32_t point_count, const RailStyle& style) {
    const Sim2dFields& f = g_sim2d;
    velrout2_api::fnVelPolyLine(f.scene_dib, points, point_count, f.view_x + SCENE_DIB_CENTRE,
                                f.view_y + SCENE_DIB_CENTRE, style.pen, 0, RAIL_ALPHA, style.red, style.green, style.blue);
}

void append(std::vector<int32_t>& points, double x, double y) {
    points.push_back(scene_whole(x));
    points.push_back(scene_whole(y));
}

// Whether a point (before the view shift) lies outside the bitmap's square 0..512.
bool outside(double x, double y) {
    const Sim2dFields& f = g_sim2d;
    const double vx = x + f.view_x + SCENE_DIB_CENTRE, vy = y + f.view_y + SCENE_DIB_CENTRE;
    return vx < 0 || vx > SCENE_DIB_SIZE || vy < 0 || vy > SCENE_DIB_SIZE;
}

// The track lines, one polyline a track.
void draw_lines(const RailStyle& style, const rail_sink& polyline) {
    std::vector<int32_t> points;
    int32_t countdown = 0;
    for (int32_t i = 0; i < g_rail_point_count; ++i) {
        if (g_rail_points.at(std::size_t(i)).track_start == 1) {
            points.clear();
            countdown = g_rail_points[std::size_t(i)].track_points;
        }
        const rail_point p = point_at(i);
        append(points, p.x, p.y);
        if (--countdown == 0) {
            polyline(points.data(), int32_t(points.size() / 2), style);
            points.clear();
        }
    }
}

// The second rail: each segment shifted along its normal, continuous over the corners.
void draw_second_rail(const rail_sink& polyline) {
    const double s = g_sim2d.zoom_scale;
    std::vector<int32_t> points;
    int32_t countdown = 0;
    for (int32_t i = 0; i + 1 < g_rail_point_count; ++i) {
        const RailPointRecord& r = g_rail_points.at(std::size_t(i));
        if (r.track_start == 1) {
            points.clear();
            countdown = r.track_points;
        }
        const rail_point a = point_at(i), b = point_at(i + 1);
        append(points, a.x + GAUGE * r.normal_x / s, a.y + GAUGE * r.normal_y / s);
        append(points, b.x + GAUGE * r.normal_x / s, b.y + GAUGE * r.normal_y / s);
        if (--countdown == 1) {
            polyline(points.data(), int32_t(points.size() / 2), SECOND_RAIL);
            points.clear();
        }
    }
}

// The sleepers of the segment from P(i), every 3 units; only those near the bitmap are drawn (the others
// would draw nothing), so a long segment costs no more than one across the view.
void draw_sleepers_of(int32_t i, const rail_point& p, const rail_sink& polyline) {
    const Sim2dFields& f = g_sim2d;
    const RailPointRecord& r = g_rail_points[std::size_t(i)];
    const double s = f.zoom_scale;
    const double nx = r.normal_x / s, ny = r.normal_y / s;
    const double dx = -ny, dy = nx;
    const double len = r.segment_length;
    if (outside(p.x, p.y) && outside(p.x + len * dx, p.y + len * dy))
        return;
    // The part of the segment within SLEEPER_REACH pixels of the bitmap, as distances along it.
    double from = 0, to = len;
    const double step_px = std::hypot(dx, dy);
    if (step_px > 0) {
        const double ox = p.x + f.view_x + SCENE_DIB_CENTRE, oy = p.y + f.view_y + SCENE_DIB_CENTRE;
        for (const auto& [o, d] : {std::pair{ox, dx}, std::pair{oy, dy}}) {
            if (d == 0)
                continue;
            const double t0 = (-SLEEPER_REACH - o) / d, t1 = (SCENE_DIB_SIZE + SLEEPER_REACH - o) / d;
            from = std::max(from, std::min(t0, t1));
            to = std::min(to, std::max(t0, t1));
        }
    }
    const bool close_up = s == 1;
    for (double t = std::ceil(std::max(from, 0.0) / SLEEPER_SPACING) * SLEEPER_SPACING; t < len && t <= to;
         t += SLEEPER_SPACING) {
        const double qx = p.x + t * dx, qy = p.y + t * dy;
        // Close up a sleeper spans both rails.
        const double out = close_up ? 5 : 3, in = close_up ? 1 : 3;
        const int32_t sleeper[4] = {scene_whole(qx + out * nx), scene_whole(qy + out * ny), scene_whole(qx - in * nx),
                                    scene_whole(qy - in * ny)};
        polyline(sleeper, 2, SLEEPER);
    }
}

void draw_sleepers(const rail_sink& polyline) {
    int32_t countdown = 0;
    for (int32_t i = 0; i + 1 < g_rail_point_count; ++i) {
        const RailPointRecord& r = g_rail_points.at(std::size_t(i));
        if (r.track_start == 1)
            countdown = r.track_points;
        // Counted down first, so that no sleepers join a track's last point to the next track.
        if (--countdown >= 1)
            draw_sleepers_of(i, point_at(i), polyline);
    }
}

} // namespace

RailStyle rail_style(double zoom_scale) {
    if (zoom_scale == 1)
        return {50, 40, 0, 1};
    if (zoom_scale == 2 || zoom_scale == 3 || zoom_scale == 4)
        return {40, 20, 0, 2};
    return {30, 0, 0, 1};
}

void rail_strokes(const rail_sink& polyline) {
    const double s = g_sim2d.zoom_scale;
    draw_lines(rail_style(s), polyline);
    if (s == 1)
        draw_second_rail(polyline);
    if (s <= 2)
        draw_sleepers(polyline);
}

void show_rail() { rail_strokes(draw_polyline); }
