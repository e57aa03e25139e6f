// The own ship against the target box, the locks and every obstacle of the scene, and the berth it is given.
#include "simulators/ship_contacts.h"

#include "core/formats.h"
#include "core/globals.h"
#include "platform/event_loop.h"
#include "platform/velrout2_api.h"
#include "simulators/area_painter.h"
#include "simulators/other_ships.h"
#include "simulators/own_ship.h"
#include "simulators/scene_model.h"
#include "simulators/ship_dynamics.h"
#include "simulators/sim2d_fields.h"
#include "simulators/sim_sound.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr double MARKER_MS = 1000;
constexpr int32_t MARKER_SIZE = 40;
constexpr double SOFT_TOUCH = 0.2;   // scenery touched at this collision speed or less only pushes the ship back
constexpr double LIGHT_TOUCH = 0.1;  // the raft touched below this is a light touch
constexpr double NO_LENGTH = 9999.9; // berth lengths are below this

enum class obstacle { none, scenery, ship, raft };

// Where two outlines crossed: the crossing point and the ends of the obstacle's crossed segment.
struct crossing {
    int32_t x = 0, y = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct contact {
    obstacle with = obstacle::none;
    int32_t last_result = 0; // of the last outline test: 1 crossing, 2 overlap along a line
    crossing at;
};

int32_t intersect(int32_t count_a, const int32_t* xa, const int32_t* ya, int32_t count_b, const int32_t* xb,
                  const int32_t* yb, crossing& c) {
    int32_t segment = 0;
    return velrout2_api::fnVeInter(count_a, xa, ya, count_b, xb, yb, &c.x, &c.y, &c.x1, &c.y1, &c.x2, &c.y2, &segment);
}

// The rectangle first (5 points), the detailed outline only when it crosses too.
int32_t two_stage(int32_t count, const int32_t* xs, const int32_t* ys, crossing& c) {
    if (intersect(g_ship_poly_count, g_ship_poly_x.data(), g_ship_poly_y.data(), count, xs, ys, c) == 0)
        return 0;
    return intersect(g_ship_fine_count, g_ship_fine_x.data(), g_ship_fine_y.data(), count, xs, ys, c);
}

bool never_obstacle(int32_t kind) {
    return kind == POLY_DARKEN || kind == POLY_LIGHTEN || kind == POLY_DARKEN2 || kind == POLY_UNDERWATER;
}

// Whether a point of the detailed outline lies in the polygon's box widened by `margin` on every side.
bool near_box(const ScenePolygonRecord& poly, double margin) {
    for (std::size_t i = 0; i < std::size_t(g_ship_fine_count); ++i) {
        const double x = g_ship_fine_x[i], y = g_ship_fine_y[i];
        if (x >= poly.min_x - margin && x <= poly.max_x + margin && y >= poly.min_y - margin && y <= poly.max_y + margin)
            return true;
    }
    return false;
}

contact scenery_contact(const OwnShipPose& pose, bool draw_boxes) {
    contact c;
    if (g_scene_point_count < 1)
        return c;
    for (int32_t p = 0; p < g_scene_poly_count && p < SCENE_POLY_CAPACITY; ++p) {
        const ScenePolygonRecord& poly = g_scene_polys[std::size_t(p)];
        if (!near_box(poly, pose.length / 2))
            continue;
        if (draw_boxes && g_contour_test == 1)
            tshowminmax(p, 0, 0);
        if (never_obstacle(poly.poly_kind) || poly.first_point < 0 || poly.point_count < 0 ||
            int64_t(poly.first_point) + poly.point_count > SCENE_POINT_CAPACITY)
            continue;
        c.last_result = two_stage(poly.point_count, &g_scene_pt_x[std::size_t(poly.first_point)],
                                  &g_scene_pt_y[std::size_t(poly.first_point)], c.at);
        if (c.last_result != 0) {
            c.with = obstacle::scenery;
            return c;
        }
    }
    return c;
}

// The first of `count` outlines (x, y and point count of outline i from `outline`) that both of the ship's
// outlines cross.
template <typename Outline>
contact first_ship_contact(int32_t count, Outline outline) {
    contact c;
    for (int32_t i = 0; i < count; ++i) {
        const auto [xs, ys, points] = outline(std::size_t(i));
        c.last_result = two_stage(points, xs, ys, c.at);
        if (c.last_result != 0) {
            c.with = obstacle::ship;
            return c;
        }
    }
    return c;
}

// Other ships and the movers of layer 0 both count as ships.
contact ship_contact() {
    contact c = first_ship_contact(std::min<int32_t>(g_other_ship_count, OTHER_SHIP_CAPACITY), [](std::size_t i) {
        const OtherShipRecord& o = g_other_ships[i];
        return std::tuple(o.outline_x.data(), o.outline_y.data(), o.point_count);
    });
    if (c.with != obstacle::none)
        return c;
    return first_ship_contact(std::min(g_mover_outline_count, MOVER_OUTLINE_CAPACITY), [](std::size_t i) {
        const MoverOutlineRecord& m = g_mover_outlines[i];
        return std::tuple(m.x.data(), m.y.data(), m.point_count);
    });
}

contact raft_contact() {
    contact c;
    const Sim2dFields& f = g_sim2d;
    if (f.sim_code != 2 || f.sim_art != 4)
        return c;
    c.last_result = intersect(g_ship_fine_count, g_ship_fine_x.data(), g_ship_fine_y.data(), f.raft_poly_count,
                              f.raft_poly_x.data(), f.raft_poly_y.data(), c.at);
    if (c.last_result != 0)
        c.with = obstacle::raft;
    return c;
}

// The search stops at the first obstacle that both outlines cross.
contact find_contact(const OwnShipPose& pose, bool draw_boxes) {
    contact c = scenery_contact(pose, draw_boxes);
    if (c.with == obstacle::none)
        c = ship_contact();
    if (c.with == obstacle::none)
        c = raft_contact();
    return c;
}

// The run ends one second after the crash.
void end_after_crash() {
    g_sim2d_result = 2;
    do_crashsound(0);
    do_events();
    arm_end_timer();
    g_sim2d.berth_state = 0;
    do_events();
}

void react(const contact& c) {
    definiere_kollision(c.at.x, c.at.y);
    // The normal of the crossed segment; a segment without length has none, and the ship goes straight back.
    const double dx = c.at.x2 - c.at.x1, dy = c.at.y2 - c.at.y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    double normal_x = 0, normal_y = 0;
    if (length > 0) {
        normal_x = dy / length;
        normal_y = -dx / length;
    }
    // Which way the segment's normal points depends on how the area was wound. Turned toward the ship's centre
    // before the step, the bounce always pushes the ship off; pushed the other way, a ship held against a quay
    // would pass through it by a metre a tick.
    const double back_x = g_own_ship_state.prev_x * SCENE_UNITS_PER_POSITION - c.at.x;
    const double back_y = g_own_ship_state.prev_y * SCENE_UNITS_PER_POSITION - c.at.y;
    if (normal_x * back_x + normal_y * back_y < 0) {
        normal_x = -normal_x;
        normal_y = -normal_y;
    }
    g_sim2d_damage = get_collspeed();
    if (c.with == obstacle::raft) {
        g_sim2d_result = 3;
        g_sim2d_damage = get_collspeed2();
        if (g_sim2d_damage < LIGHT_TOUCH)
            g_sim2d_result = 4;
        arm_end_timer();
        g_sim2d.berth_state = 0;
        do_crashsound(0);
    } else if (get_collspeed() > SOFT_TOUCH || c.with == obstacle::ship) {
        end_after_crash();
    } else {
        update_object(g_own_ship_state, normal_x, normal_y);
    }
}

// berth_state = 1 when every corner of the ship rectangle lies strictly inside the target box; never back to 0.
void test_target_box(const OwnShipPose& pose) {
    const Sim2dFields& f = g_sim2d;
    for (const auto& c : ship_corners(pose, 0, 0, f.scene_angle))
        if (!(c[0] > f.berth_box_x[0] && c[0] < f.berth_box_x[2] && c[1] > f.berth_box_y[0] && c[1] < f.berth_box_y[2]))
            return;
    g_sim2d.berth_state = 1;
}

bool touches_zone(const LockRecord& lock, const int32_t* rect_x, const int32_t* rect_y, const int (&order)[5]) {
    int32_t zone_x[5], zone_y[5];
    for (std::size_t i = 0; i < 5; ++i) {
        zone_x[i] = scene_whole(lock.corner_x[std::size_t(order[i])]);
        zone_y[i] = scene_whole(lock.corner_y[std::size_t(order[i])]);
    }
    crossing c;
    return intersect(5, rect_x, rect_y, 5, zone_x, zone_y, c) != 0;
}

void test_lock(LockRecord& lock, const OwnShipPose& pose) {
    static constexpr int ZONE_A[5] = {0, 1, 3, 2, 0};
    static constexpr int ZONE_B[5] = {4, 5, 7, 6, 4};
    lock.ship_at_a = lock.ship_at_b = lock.ship_inside = 0;
    const auto rect = ship_corners(pose, lock.cx, lock.cy, 0);
    int32_t rect_x[5], rect_y[5];
    for (std::size_t i = 0; i < 5; ++i) {
        rect_x[i] = scene_whole(rect[i % 4][0]);
        rect_y[i] = scene_whole(rect[i % 4][1]);
    }
    if (touches_zone(lock, rect_x, rect_y, ZONE_A))
        lock.ship_at_a = 1;
    else if (touches_zone(lock, rect_x, rect_y, ZONE_B))
        lock.ship_at_b = 1;
    const double x_low = std::min(lock.local_x[2], lock.local_x[5]), x_high = std::max(lock.local_x[2], lock.local_x[5]);
    const double y_low = std::min(lock.local_y[2], lock.local_y[5]), y_high = std::max(lock.local_y[2], lock.local_y[5]);
    for (const auto& c : ship_corners(pose, lock.cx, lock.cy, lock.angle + 90))
        if (!(c[0] > x_low && c[0] < x_high && c[1] > y_low && c[1] < y_high))
            return;
    lock.ship_inside = 1;
}

double collision_speed() {
    const ShipDynamicsState& s = g_own_ship_state;
    const double v = std::fabs(s.speed) / s.max_speed + std::fabs(s.drift) + std::fabs(s.bow_force) / 1500 +
                     std::fabs(s.stern_force) / 1500;
    return std::isfinite(v) ? v : 0;
}

} // namespace

double get_collspeed() { return collision_speed(); }

double get_collspeed2() { return collision_speed(); }

int16_t berth_ship_kind(const QString& berth_kind) {
    static const std::pair<const char*, int16_t> KINDS[] = {
        {"Liner", KIND_LINER},   {"RoRo", KIND_CONTAINER},      {"Tanker", KIND_TANKER}, {"Gastanker", KIND_GAS_TANKER},
        {"Cargo", KIND_CARGO},   {"Container", KIND_CONTAINER}, {"Surface", KIND_SURFACE},
    };
    for (const auto& [text, kind] : KINDS)
        if (berth_kind == QLatin1String(text))
            return kind;
    return KIND_CARGO;
}

int32_t search_berth(int32_t& nextlargesti) {
    int32_t result = NO_SCENE_BERTH;
    nextlargesti = 0;
    double best = NO_LENGTH;
    for (int32_t b = 0; b < g_berth_count && b < BERTH_CAPACITY; ++b) {
        const BerthRecord& berth = g_berths[std::size_t(b)];
        if (g_sim2d.ship_length_m <= berth.max_ship_length && berth_ship_kind(berth.berth_kind) == g_sim2d.ship_kind &&
            berth.max_ship_length < best) {
            result = b;
            best = berth.max_ship_length;
        }
    }
    if (result != NO_SCENE_BERTH)
        return result;
    nextlargesti = NO_SCENE_BERTH;
    double longest = 0;
    for (int32_t b = 0; b < g_berth_count && b < BERTH_CAPACITY; ++b)
        if (g_berths[std::size_t(b)].max_ship_length > longest) {
            longest = g_berths[std::size_t(b)].max_ship_length;
            nextlargesti = b;
        }
    return result;
}

void definiere_kollision(double x, double y) {
    g_sim2d.marker_ms = MARKER_MS;
    g_sim2d.marker_x = x;
    g_sim2d.marker_y = y;
}

void drive_kollision(double cntms) {
    if (g_sim2d.marker_ms > 0)
        g_sim2d.marker_ms -= cntms;
    if (g_sim2d.marker_ms < 0)
        g_sim2d.marker_ms = 0;
}

void show_kollision() {
    const Sim2dFields& f = g_sim2d;
    if (f.marker_ms <= 0 || !f.marker_sheet.loaded())
        return;
    const int32_t rect[6] = {scene_whole(f.marker_x / f.zoom_scale + SCENE_DIB_CENTRE + f.view_x),
                             scene_whole(f.marker_y / f.zoom_scale + SCENE_DIB_CENTRE + f.view_y), MARKER_SIZE, MARKER_SIZE,
                             0, 0};
    velrout2_api::fnVelblitAll(f.scene_dib, f.marker_sheet.picture, f.marker_sheet.mask, rect, 1, 0, f.zoom_scale, 0, 0, 0,
                               0);
}

void do_crashsound(int16_t sndart) {
    (void)sndart;
    if (g_sim2d.main_loop_on)
        play_crash_sound();
}

void test_ship_contacts(bool draw_boxes) {
    const OwnShipPose pose = own_ship_pose();
    test_target_box(pose);
    for (int16_t l = 0; l < g_lock_count && l < LOCK_CAPACITY; ++l)
        test_lock(g_locks[std::size_t(l)], pose);
    const contact c = find_contact(pose, draw_boxes);
    // An overlap along a line ends the search without an effect in this tick.
    if (c.with != obstacle::none && c.last_result == 1)
        react(c);
}
