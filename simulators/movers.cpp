// Mover paths: the movers' way along them, their drawing and their outlines.
#include "simulators/movers.h"

#include "core/globals.h"
#include "simulators/sim2d_fields.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The turn toward a corner starts this far before it (half a shorter segment).
constexpr double BLEND_DISTANCE = 50;
// A path's sprite when it names none: the ferry, 100 x 23 from (0, 0).
constexpr int16_t DEFAULT_SPRITE_WIDTH = 100, DEFAULT_SPRITE_HEIGHT = 23;
// Beyond this zoom a mover is drawn once more at this scale, so that it stays visible far out.
constexpr double LARGEST_MOVER_ZOOM = 16;

double into_circle(double a) {
    if (a < 0)
        return a + 360;
    if (a > 360)
        return a - 360;
    return a;
}

// t x own + (1 - t) x next the short way round: 350 and 10 meet at 0, not at 180.
double blend_heading(double own, double next, double t) {
    own = into_circle(own);
    next = into_circle(next);
    if (std::fabs(own - next) > 180) {
        if (own > 180)
            own -= 360;
        if (next > 180)
            next -= 360;
    }
    const double a = t * own + (1 - t) * next;
    return a < 0 ? a + 360 : a;
}

struct mover_sprite {
    SpriteSheet sheet;
    int16_t width, height;
};

// The outline of a mover w x h at (x, y) heading a, its corners turned by a + 90.
MoverOutlineRecord outline_of(double x, double y, double a, double w, double h) {
    const double b = sim_radians(a + 90);
    const double corner[4][2] = {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
    MoverOutlineRecord o;
    for (std::size_t i = 0; i < 5; ++i) {
        const double u = corner[i % 4][0], v = corner[i % 4][1];
        o.x[i] = scene_whole(std::cos(b) * u + x - std::sin(b) * v);
        o.y[i] = scene_whole(std::sin(b) * u + y + std::cos(b) * v);
    }
    o.point_count = 5;
    return o;
}

// The distance along its path of copy k of n: a loop spreads its copies evenly; on a back-and-forth path
// copy 1 runs mirrored and every other copy stands on the lead mover.
double copy_distance(const MoverRecord& p, int32_t k) {
    const double L = p.path_length;
    if (p.loop_mode == 1) {
        const double s = k * L / p.mover_count + p.position;
        return s > L ? s - L : s;
    }
    return k == 1 ? L - p.position : p.position;
}

void draw_mover(const MoverRecord& p, int32_t path, int32_t k, const mover_sprite& sprite, int16_t layer) {
    const Sim2dFields& f = g_sim2d;
    const double L = p.path_length;
    const double s = copy_distance(p, k);
    double x = 0, y = 0, a = 0;
    get_mpathpos(s, path, x, y, a);
    // Copy 1 swerves aside in the middle half, most at mid-path, so that it passes the lead mover.
    if (p.loop_mode != 1 && k == 1 && s > L / 4 && s < 3 * L / 4) {
        const double swerve = s < L / 2 ? (s - L / 4) / (L / 4) : 1 - (s - L / 2) / (L / 4);
        x += std::sin(sim_radians(180 - a)) * swerve * sprite.width * 2;
        y += std::cos(sim_radians(180 - a)) * swerve * sprite.width * 2;
    }
    MoverOutlineRecord outline;
    if (layer == 0)
        outline = outline_of(x, y, a, sprite.width, sprite.height);
    const int32_t px = view_pixel_x(x), py = view_pixel_y(y);
    const double turn = sim_radians(270 - a);
    if (f.zoom_scale > LARGEST_MOVER_ZOOM)
        draw_scene_sprite(sprite.sheet, px, py, sprite.width, sprite.height, 0, 0, turn, LARGEST_MOVER_ZOOM);
    draw_scene_sprite(sprite.sheet, px, py, sprite.width, sprite.height, 0, 0, turn, f.zoom_scale);
    if (layer != 0)
        return;
    if (g_contour_test == 1)
        draw_contour(outline.x.data(), outline.y.data(), 255, 211, 0);
    if (g_mover_outline_count < MOVER_OUTLINE_CAPACITY)
        g_mover_outlines[std::size_t(g_mover_outline_count++)] = outline;
}

} // namespace

template <std::size_t N>
void path_position(const std::array<PathPointRecord, N>& points, int32_t first, int32_t point_count, double length,
                   bool loop, double pos, double& x, double& y, double& angle) {
    pos = std::max(0.0, std::min(pos, length));
    const auto at = [&](int64_t i) -> const PathPointRecord& {
        if (i < 0 || i >= int64_t(N))
            throw std::out_of_range("path point");
        return points[std::size_t(i)];
    };
    try {
        double acc = 0;
        for (int32_t i = 0; i + 2 <= point_count; ++i) {
            const PathPointRecord& seg = at(int64_t(first) + i);
            const double len = seg.segment_length;
            if (acc + len <= pos) {
                acc += len;
                continue;
            }
            const double d = pos - acc;
            double heading = seg.segment_angle;
            double b = len / 2 < BLEND_DISTANCE ? len / 2 : BLEND_DISTANCE;
            if (b == 0)
                b = 1;
            if (len - d < b) {
                double next = heading;
                if (i + 2 < point_count)
                    next = at(int64_t(first) + i + 1).segment_angle;
                else if (loop)
                    next = at(first).segment_angle;
                heading = blend_heading(heading, next, (len - d) / b);
            }
            x = seg.x + d * seg.dir_x;
            y = seg.y + d * seg.dir_y;
            angle = heading;
            return;
        }
        const PathPointRecord& last = at(int64_t(first) + point_count - 1);
        x = last.x;
        y = last.y;
        angle = at(int64_t(first) + point_count - 2).segment_angle;
    } catch (const std::out_of_range&) {
    }
}

template void path_position(const std::array<PathPointRecord, PATH_POINT_CAPACITY>&, int32_t, int32_t, double, bool,
                            double, double&, double&, double&);
template void path_position(const std::array<PathPointRecord, CONTAINER_POINT_CAPACITY>&, int32_t, int32_t, double,
                            bool, double, double&, double&, double&);

void get_mpathpos(double pos, int32_t path, double& x, double& y, double& angle) {
    if (path < 0 || path >= MOVER_CAPACITY)
        return;
    const MoverRecord& p = g_movers[std::size_t(path)];
    path_position(g_path_points, p.first_point, p.point_count, p.path_length, p.loop_mode == 1, pos, x, y, angle);
}

void drive_mpath(double dt) {
    for (int32_t m = 0; m < g_mover_count; ++m) {
        MoverRecord& p = g_movers.at(std::size_t(m));
        // A back-and-forth mover turns half its sprite's length before each end.
        const double margin = p.loop_mode == 0 ? p.sprite_height / 2.0 : 0;
        p.position = std::max(0.0, std::min(p.position, p.path_length));
        if (p.direction == 0) {
            p.position = margin;
            p.direction = 1;
        }
        if (p.pause_timer > 0) {
            p.pause_timer = std::max(0.0, p.pause_timer - dt / 1000);
            continue;
        }
        p.position += p.speed * 3 / 1000 * dt * p.direction;
        const bool at_end = p.direction > 0 ? p.position > p.path_length - margin : p.position < margin;
        if (!at_end)
            continue;
        if (p.loop_mode == 1)
            p.position = p.direction > 0 ? margin : p.path_length - margin;
        else
            p.direction = p.direction > 0 ? -1 : 1;
        p.pause_timer = p.end_pause;
    }
}

void show_mpath(int16_t layer) {
    const Sim2dFields& f = g_sim2d;
    if (!f.mover_sheet.loaded())
        return;
    if (layer == 0)
        g_mover_outline_count = 0;
    // A path's own sprite stays in use for the following paths of this layer that have none.
    mover_sprite sprite{f.mover_sheet, DEFAULT_SPRITE_WIDTH, DEFAULT_SPRITE_HEIGHT};
    for (int32_t m = 0; m < g_mover_count && m < MOVER_CAPACITY; ++m) {
        MoverRecord& p = g_movers[std::size_t(m)];
        if (p.layer != layer)
            continue;
        if (p.sprite != 0 && p.sprite_mask != 0)
            sprite = {{p.sprite, p.sprite_mask}, p.sprite_width, p.sprite_height};
        if (p.mover_count == 0)
            p.mover_count = 1;
        for (int32_t k = 0; k < p.mover_count; ++k)
            draw_mover(p, m, k, sprite, layer);
    }
}
