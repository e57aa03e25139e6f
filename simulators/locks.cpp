// The locks' cycle and drawing.
#include "simulators/locks.h"

#include "platform/velrout2_api.h"
#include "simulators/scene_model.h"
#include "simulators/sim2d_fields.h"

#include <cmath>

namespace {

// A gate or the water moves all the way in this many ms.
constexpr double LOCK_STROKE_MS = 2000;
// Pieces of the lock sheet: walls and gate leaves 40 high, lights 20 x 12.
constexpr int32_t WALL_Y = 54, LEAF_Y = 210, PIECE_HEIGHT = 40;
constexpr int32_t LIGHT_Y = 118, LIGHT_WIDTH = 20, LIGHT_HEIGHT = 12;
constexpr int32_t OUTLINE_RED = 159, OUTLINE_GREEN = 36, OUTLINE_BLUE = 85, OUTLINE_ALPHA = 233;
// The chamber's water darkens with its level, up to this alpha when full.
constexpr double WATER_ALPHA = 64;
constexpr int32_t WATER_PATTERN_SIZE = 16;

// Moves value by delta; true once it has reached the limit (and holds it).
bool move_to(double& value, double delta, double limit) {
    value += delta;
    if (delta < 0 ? value <= limit : value >= limit) {
        value = limit;
        return true;
    }
    return false;
}

void step_lock(LockRecord& lock, double step) {
    const bool at_a = lock.ship_at_a == 1, at_b = lock.ship_at_b == 1, inside = lock.ship_inside == 1;
    switch (lock.lock_state) {
    case LOCK_LOW_OPEN:
        if (inside || at_b)
            lock.lock_state = LOCK_CLOSING_A;
        break;
    case LOCK_CLOSING_A:
        if (move_to(lock.gate_a, -step, 0))
            lock.lock_state = LOCK_FILLING;
        break;
    case LOCK_FILLING:
        if (move_to(lock.water_level, step, 1))
            lock.lock_state = LOCK_OPENING_B;
        break;
    case LOCK_OPENING_B:
        if (move_to(lock.gate_b, step, 1))
            lock.lock_state = LOCK_HIGH_OPEN;
        break;
    case LOCK_HIGH_OPEN:
        if (!inside)
            lock.lock_state = LOCK_HIGH_WAITING;
        break;
    case LOCK_HIGH_WAITING:
        if (at_a || inside)
            lock.lock_state = LOCK_CLOSING_B;
        break;
    case LOCK_CLOSING_B:
        if (move_to(lock.gate_b, -step, 0))
            lock.lock_state = LOCK_EMPTYING;
        break;
    case LOCK_EMPTYING:
        if (move_to(lock.water_level, -step, 0))
            lock.lock_state = LOCK_OPENING_A;
        break;
    case LOCK_OPENING_A:
        if (move_to(lock.gate_a, step, 1))
            lock.lock_state = LOCK_LOW_WAITING;
        break;
    case LOCK_LOW_WAITING:
        if (!inside)
            lock.lock_state = LOCK_LOW_OPEN;
        break;
    default:
        break;
    }
}

// The lock's frame in pixels without the view shift: its centre [c] / zoom and its axes divided by the zoom.
struct lock_view {
    double x0, y0;   // centre
    double ax, ay;   // axis / zoom
    double px, py;   // perpendicular / zoom
    double L, W;     // chamber length and width, scene units

    explicit lock_view(const LockRecord& lock)
        : x0(scene_whole(lock.cx) / g_sim2d.zoom_scale), y0(scene_whole(lock.cy) / g_sim2d.zoom_scale),
          ax(lock.axis_x / g_sim2d.zoom_scale), ay(lock.axis_y / g_sim2d.zoom_scale),
          px(-lock.axis_y / g_sim2d.zoom_scale), py(lock.axis_x / g_sim2d.zoom_scale),
          L(lock.length_m / SCENE_UNIT_M), W(lock.width_m / SCENE_UNIT_M) {}
};

// Corner list of the lock as whole pixels without the view shift.
void corner_points(const LockRecord& lock, const lock_view& v, std::initializer_list<int> corners, int32_t* out) {
    for (int k : corners) {
        *out++ = scene_whole(v.x0 + lock.corner_x[std::size_t(k)] / g_sim2d.zoom_scale);
        *out++ = scene_whole(v.y0 + lock.corner_y[std::size_t(k)] / g_sim2d.zoom_scale);
    }
}

void draw_entrance(const LockRecord& lock, const lock_view& v, std::initializer_list<int> corners, bool touched) {
    const Sim2dFields& f = g_sim2d;
    int32_t points[8];
    corner_points(lock, v, corners, points);
    const int32_t pen = scene_whole((touched ? 5 : 3) / f.zoom_scale);
    velrout2_api::fnVelPolyLine(f.scene_dib, points, 4, f.view_x + SCENE_DIB_CENTRE, f.view_y + SCENE_DIB_CENTRE, pen, 0,
                                OUTLINE_ALPHA, OUTLINE_RED, OUTLINE_GREEN, OUTLINE_BLUE);
}

void draw_water(const LockRecord& lock, const lock_view& v) {
    const Sim2dFields& f = g_sim2d;
    int32_t points[10];
    corner_points(lock, v, {2, 3, 5, 4, 2}, points);
    // The fill needs a pattern picture of at least 16 x 16: without the lock sheet the land atlas serves.
    const vel_bitmap pattern = f.lock_sheet.picture != 0 ? f.lock_sheet.picture : f.scene_pattern_dib;
    velrout2_api::fnVelPoly1(f.scene_dib, pattern, points, 5, f.view_x + SCENE_DIB_CENTRE, f.view_y + SCENE_DIB_CENTRE,
                             0, 0, WATER_PATTERN_SIZE, scene_whole(lock.water_level * WATER_ALPHA), 1, 0, 0, 255);
}

void draw_piece(double x, double y, double width, int32_t source_y, double degrees) {
    const Sim2dFields& f = g_sim2d;
    draw_scene_sprite(f.lock_sheet, scene_whole(x + SCENE_DIB_CENTRE + f.view_x), scene_whole(y + SCENE_DIB_CENTRE + f.view_y),
                      scene_whole(width), PIECE_HEIGHT, 0, source_y, sim_radians(degrees), f.zoom_scale);
}

// The two leaves of a gate opened `open` (0..1) at (gx, gy): together they close the chamber; open, each
// stands 20 wide against its wall.
void draw_gate(const LockRecord& lock, const lock_view& v, double gx, double gy, double open) {
    const double width = v.W * (1 - open) / 2 + 20;
    const double offset = (v.W + open * v.W + 40) / 4;
    for (double side : {1.0, -1.0})
        draw_piece(gx + side * offset * v.px, gy + side * offset * v.py, width, LEAF_Y, 90 - lock.angle);
}

void draw_lock(const LockRecord& lock) {
    const Sim2dFields& f = g_sim2d;
    const lock_view v(lock);
    draw_entrance(lock, v, {2, 0, 1, 3}, lock.ship_at_a == 1);
    draw_entrance(lock, v, {5, 7, 6, 4}, lock.ship_at_b == 1);
    draw_water(lock, v);
    if (!f.lock_sheet.loaded())
        return;
    const double wall = (v.W + 20) / 2;
    draw_piece(v.x0 + wall * v.px, v.y0 + wall * v.py, v.L, WALL_Y, -lock.angle);
    draw_piece(v.x0 - wall * v.px, v.y0 - wall * v.py, v.L, WALL_Y, 180 - lock.angle);
    draw_gate(lock, v, v.x0 + v.L / 2 * v.ax, v.y0 + v.L / 2 * v.ay, lock.gate_a);
    draw_gate(lock, v, v.x0 - v.L / 2 * v.ax, v.y0 - v.L / 2 * v.ay, lock.gate_b);
    const double side = (v.W + 10) / 2;
    show_ampel(v.x0 - side * v.px + v.L / 2 * v.ax, v.y0 - side * v.py + v.L / 2 * v.ay, lock.angle,
               light_of_gate(lock.gate_a));
    show_ampel(v.x0 - side * v.px - v.L / 2 * v.ax, v.y0 - side * v.py - v.L / 2 * v.ay, lock.angle,
               light_of_gate(lock.gate_b));
}

} // namespace

int16_t light_of_gate(double gate) {
    if (gate == 0)
        return LIGHT_SHUT;
    return gate == 1 ? LIGHT_OPEN : LIGHT_MOVING;
}

void drive_locks(double dt) {
    const double step = dt / LOCK_STROKE_MS;
    for (int32_t l = 0; l < g_lock_count && l < LOCK_CAPACITY; ++l)
        step_lock(g_locks[std::size_t(l)], step);
}

void show_locks() {
    for (int32_t l = 0; l < g_lock_count && l < LOCK_CAPACITY; ++l)
        draw_lock(g_locks[std::size_t(l)]);
}

void show_ampel(double x, double y, double angle, int16_t state) {
    const Sim2dFields& f = g_sim2d;
    draw_scene_sprite(f.lock_sheet, scene_whole(x + SCENE_DIB_CENTRE + f.view_x), scene_whole(y + SCENE_DIB_CENTRE + f.view_y),
                      LIGHT_WIDTH, LIGHT_HEIGHT, LIGHT_WIDTH * state, LIGHT_Y, sim_radians(90 - angle), f.zoom_scale);
}
