// The frame of the harbour scene: its layers in order and the two berth passes.
#include "simulators/scene_drawing.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/random.h"
#include "platform/event_loop.h"
#include "simulators/area_painter.h"
#include "simulators/bridges.h"
#include "simulators/container_yards.h"
#include "simulators/locks.h"
#include "simulators/movers.h"
#include "simulators/rails.h"
#include "simulators/scene_model.h"
#include "simulators/scene_placement.h"
#include "simulators/other_ships.h"
#include "simulators/own_ship.h"
#include "simulators/ship_contacts.h"
#include "simulators/sim2d_fields.h"

#include <cmath>

namespace {

struct berth_kind_row {
    const char* berth_kind;
    berth_kinds kinds;
};
// The berth kinds of the scene files; ships of the kinds without gear of their own lie at a plain ramp.
constexpr berth_kind_row BERTH_KINDS[] = {
    {"Liner", {1, 1}},          {"RoRo", {2, 2}},      {"Tanker", {4, 4}},   {"Gastanker", {5, 5}},
    {"Cargo", {3, 3}},          {"Container", {2, 2}}, {"Cargo gearless", {3, 7}}, {"Submarine", {3, 7}},
    {"Surface", {3, 7}},        {"Hovercraft", {3, 7}},
};
static_assert(sizeof(BERTH_KINDS) / sizeof(BERTH_KINDS[0]) == 10);
constexpr int16_t UNKNOWN_KIND = -1;

// Equipment kinds of the second pass (the first pass's kinds name the ship kinds).
constexpr int16_t EQUIP_GANGWAY = 1, EQUIP_CRANES = 2, EQUIP_CARGO_GEAR = 3, EQUIP_TANKER = 4, EQUIP_GAS = 5;
constexpr int16_t EQUIP_OWN_CARGO = 6, EQUIP_RAMP = 7;
// setze_object's object kinds.
constexpr int16_t OBJECT_CRANE = 1, OBJECT_MOBILE_CRANE = 2, OBJECT_TERMINAL = 3, OBJECT_LOADING_ARMS = 4;
constexpr int16_t OBJECT_RAMP = 7;

// A share of the berths holds another ship when fill-all-berths is off.
constexpr double OTHER_SHIP_SHARE = 0.4;

// A berth's axes as the passes use them: a = [angle] + 90 points from the quay line into the land.
struct quay_axes {
    double a, c, s;
    explicit quay_axes(const BerthRecord& b)
        : a(std::nearbyint(b.angle) + 90), c(std::cos(sim_radians(a))), s(std::sin(sim_radians(a))) {}
    // The point n out from the quay along a and t along the quay.
    double x(const BerthRecord& b, double n, double t) const { return b.cx + c * n - s * t; }
    double y(const BerthRecord& b, double n, double t) const { return b.cy + s * n + c * t; }
};

// A kind of the berth in this frame: the own berth's known kind is the own ship's.
int16_t frame_kind(int32_t berth, int16_t kind) {
    return berth == g_sim2d.own_berth && kind >= 0 ? g_sim2d.ship_kind : kind;
}

// The crane frame a crane berth's cranes move to: down over a ship lying there, or over the own ship once
// it has arrived; raised otherwise. A new target waits 2000 ms before the cranes move.
void aim_cranes(BerthRecord& b) {
    int16_t target = 4;
    if (b.occupant == 2 || (b.occupant == 1 && g_sim2d.end_countdown > 0))
        target = 0;
    if (target != b.crane_target) {
        b.anim_timer = 2000;
        b.crane_target = target;
    }
}

// The objects of one berth by its equipment kind; L is its longest ship, m.
void equip(int32_t berth, std::vector<berth_object>& out) {
    BerthRecord& b = g_berths[std::size_t(berth)];
    const int16_t kind = frame_kind(berth, berth_kinds_of(b.berth_kind).equipment);
    const quay_axes q(b);
    const double L = b.max_ship_length;
    const auto put = [&](double n, double t, int16_t object, int16_t state) {
        out.push_back({q.x(b, n, t), q.y(b, n, t), q.a, object, state});
    };
    switch (kind) {
    case EQUIP_CRANES:
        aim_cranes(b);
        if (L > 200)
            for (double t : {-80.0, -30.0, 30.0, 80.0})
                put(10, t, OBJECT_CRANE, b.crane_frame);
        else if (L > 140)
            for (double t : {-30.0, 30.0})
                put(10, t, OBJECT_CRANE, b.crane_frame);
        else
            put(10, 0, OBJECT_CRANE, b.crane_frame);
        break;
    case EQUIP_GANGWAY:
        if (L > 120)
            put(20, -20, OBJECT_TERMINAL, 0);
        else
            put(10, 0, OBJECT_TERMINAL, 1);
        break;
    case EQUIP_CARGO_GEAR:
        if (L > 180) {
            put(12, -L / 5, OBJECT_MOBILE_CRANE, 1);
            put(12, L / 5, OBJECT_MOBILE_CRANE, 1);
        } else {
            put(12, 0, OBJECT_MOBILE_CRANE, L > 120 ? 1 : 0);
        }
        break;
    case EQUIP_OWN_CARGO:
        put(12, -18, OBJECT_MOBILE_CRANE, 1);
        put(12, 18, OBJECT_MOBILE_CRANE, 1);
        break;
    case EQUIP_TANKER:
    case EQUIP_GAS:
        put(6, 0, OBJECT_LOADING_ARMS, 0);
        break;
    case EQUIP_RAMP:
        put(6, 0, OBJECT_RAMP, 0);
        break;
    default:
        break;
    }
}

failure_record& frame_failures() {
    static failure_record log;
    return log;
}

} // namespace

// The own ship's target box at its berth, 1.4 beams wide, between 1.15 and 1.4 ship lengths long as the
// berth allows.
void draw_own_berth_box() {
    const Sim2dFields& f = g_sim2d;
    const BerthRecord& b = g_berths.at(std::size_t(f.own_berth));
    const double half = f.ship_beam_m / 2 * 1.4 / SCENE_UNIT_M;
    const double a = b.angle + 90;
    const double c = std::cos(sim_radians(a)), s = std::sin(sim_radians(a));
    setze_anlege(b.cx - half * c, b.cy - half * s, a, 1.4, own_box_length_factor(f.ship_length_m, b.max_ship_length));
}

void draw_exit_box() {
    const BerthRecord& r = g_roads[0];
    setze_anlege(r.cx, r.cy, r.angle + 90 + 180, 4, 1.9, EXIT_BOX_LOOK);
}

berth_kinds berth_kinds_of(const QString& berth_kind) {
    for (const berth_kind_row& row : BERTH_KINDS)
        if (berth_kind == QLatin1String(row.berth_kind))
            return row.kinds;
    return {UNKNOWN_KIND, UNKNOWN_KIND};
}

int32_t longest_fitting_type(double max_length) {
    int32_t best = -1;
    const int32_t types = std::min<int32_t>(ship_info_cnt, int32_t(g_shiptypes.size()));
    for (int32_t j = 0; j < types; ++j) {
        const ShipTypeRecord& t = g_shiptypes[std::size_t(j)];
        if (t.laenge <= max_length && t.bildinforeferenz != SURFACE_EFFECT_PICTURE &&
            (best < 0 || t.laenge >= g_shiptypes[std::size_t(best)].laenge))
            best = j;
    }
    return best;
}

double own_box_length_factor(double ship_length, double max_ship_length) {
    if (ship_length * 1.4 <= max_ship_length)
        return 1.4;
    return ship_length > max_ship_length ? 1.15 : std::max(max_ship_length / ship_length, 1.15);
}

void fill_scene_rnd_table() {
    for (double& v : g_sim2d.scene_rnd_table)
        v = double(rnd());
}

void set_rndstart() { g_sim2d.scene_rnd_pos = 0; }

double get_rnd() {
    Sim2dFields& f = g_sim2d;
    ++f.scene_rnd_pos;
    if (f.scene_rnd_pos > SCENE_RND_ENTRIES - 2 || f.scene_rnd_pos < 0)
        f.scene_rnd_pos = 0;
    return f.scene_rnd_table[std::size_t(f.scene_rnd_pos)];
}

std::vector<berth_ship> choose_berth_ships() {
    std::vector<berth_ship> ships;
    for (int32_t i = 0; i < g_berth_count && i < BERTH_CAPACITY; ++i) {
        BerthRecord& b = g_berths[std::size_t(i)];
        const int16_t kind = frame_kind(i, berth_kinds_of(b.berth_kind).ship);
        int16_t occupant = i == g_sim2d.own_berth && kind >= 0 ? 1 : 0;
        if (i != g_sim2d.own_berth && (get_rnd() < OTHER_SHIP_SHARE || g_fill_all_berths == 1)) {
            const int32_t type = longest_fitting_type(b.max_ship_length);
            if (type >= 0) {
                occupant = 2;
                const quay_axes q(b);
                const double beam = g_shiptypes[std::size_t(type)].breite / SCENE_UNIT_M;
                const double length = g_shiptypes[std::size_t(type)].laenge / SCENE_UNIT_M;
                const double heading = get_rnd() >= 0.5 ? q.a : q.a + 180;
                ships.push_back({i, type, beam, length, b.cx - q.c * 1.1 * beam / 2, b.cy - q.s * 1.1 * beam / 2,
                                 heading, kind});
            }
        }
        b.occupant = occupant;
    }
    return ships;
}

std::vector<berth_object> choose_berth_equipment() {
    std::vector<berth_object> objects;
    for (int32_t i = 0; i < g_berth_count && i < BERTH_CAPACITY; ++i)
        equip(i, objects);
    return objects;
}

void drive_berthanim(double dt) {
    for (int32_t i = 0; i < g_berth_count && i < BERTH_CAPACITY; ++i) {
        BerthRecord& b = g_berths[std::size_t(i)];
        if (b.anim_timer > 0) {
            b.anim_timer -= dt;
        } else if (b.anim_timer < 0) {
            b.anim_timer = 0;
        } else if (b.crane_frame != b.crane_target) {
            b.crane_frame = int16_t(b.crane_frame + (b.crane_frame < b.crane_target ? 1 : -1));
            b.anim_timer = 100;
        }
    }
}

const failure_record& last_frame_failures() { return frame_failures(); }

void redraw_scene() {
    const Sim2dFields& f = g_sim2d;
    if (f.scene_ready != 1)
        return;
    failure_record& log = frame_failures();
    log.clear();
    guarded(log, "events", [] { do_events(); });
    set_rndstart();
    if (f.sim_code == 0 || f.sim_code == 2) {
        guarded(log, "areas", setze_poly);
        if (g_berth_count > 0)
            guarded(log, "berth box", draw_own_berth_box);
    }
    if (f.sim_code == 1) {
        guarded(log, "areas", setze_poly);
        if (g_road_count > 0)
            guarded(log, "exit box", draw_exit_box);
    }
    guarded(log, "locks", show_locks);
    guarded(log, "own ship", redraw_ship);
    int16_t number = 0;
    for (const berth_ship& s : choose_berth_ships())
        guarded(log, "other ship", [&] { setze_fremdship(s.beam, s.length, s.x, s.y, s.heading, s.kind, number++); });
    guarded(log, "movers below", [] { show_mpath(0); });
    guarded(log, "container yards", show_container);
    guarded(log, "assets", show_assets);
    guarded(log, "bridges", show_bridges);
    guarded(log, "rails", show_rail);
    guarded(log, "movers above", [] { show_mpath(1); });
    int16_t count = 0;
    for (berth_object& o : choose_berth_equipment())
        guarded(log, "berth equipment", [&] { setze_object(o.x, o.y, o.angle, o.kind, count++, o.state); });
    guarded(log, "collision marker", show_kollision);
}
