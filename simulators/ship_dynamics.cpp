// The manoeuvring dynamics: each quantity approaches its target at a limited rate a second, the inertia from
// the ship's tonnage; there is no force or momentum model.
#include "simulators/ship_dynamics.h"

#include "core/globals.h"

#include <algorithm>
#include <cmath>

ShipDynamicsState g_own_ship_state;

namespace {

constexpr double DEGREES_PER_RADIAN = 57.29578;
constexpr double KNOT_UNITS = 0.0103; // position units a second at 1 knot
constexpr double TOP_ENGINE = 110;    // engine units at top speed
constexpr double PLANING_SPEED = 43;
constexpr double FAST_CRAFT_ABOVE = 60;

// An arithmetic fault (a division by zero, an overflow, the logarithm of nothing) skips the one assignment it
// occurs in and the step goes on with the next rule; in floating point the fault shows as a value that is not
// finite.
void set(double& field, double value) {
    if (std::isfinite(value))
        field = value;
}

// Moves v toward target by d, not beyond it; a faulty d leaves v.
void move_toward(double& v, double target, double d) {
    if (!std::isfinite(d))
        return;
    if (v < target)
        v = std::min(v + d, target);
    else if (v > target)
        v = std::max(v - d, target);
}

double limited(double v, double limit) { return std::clamp(v, -limit, limit); }

// A negative turn or thruster term counts by its size / 1.325, at most 1; a positive one as it is.
double magnitude(double v) { return v < 0 ? std::min(-v / 1.325, 1.0) : v; }

bool same_strict_sign(double a, double b) { return (a > 0 && b > 0) || (a < 0 && b < 0); }

// The speed's answer to the target speed v, in four sub-steps that each see the speed the ones before left.
void change_speed(ShipDynamicsState& s, double v, double res, double thrust, double inertia, double r) {
    const bool fast = s.craft_class == CRAFT_FAST;
    if (v > 0 && s.speed < v)
        set(s.speed, std::min(s.speed + thrust * 10 / r, v));
    // Astern the ship gathers way only down to a limit; an overshoot of v is pulled back below.
    const double astern_limit = -3 - s.max_speed / (fast ? 30.4 : 3.4);
    if (v < 0 && s.speed > v && s.speed >= astern_limit)
        set(s.speed, s.speed - thrust * 10 / r);
    if (s.speed >= 0 && s.speed > v) {
        const double k = !fast ? 0.0025 : s.speed < s.planing_speed ? 0.00025 : 0.0125;
        set(s.speed, std::max(s.speed - k * res / inertia * 10 / r, 0.0));
    }
    if (s.speed <= 0 && s.speed < v)
        set(s.speed, s.speed + 0.005 * res / inertia * 10 / r);
    if (s.speed <= 0 && s.speed < v)
        set(s.speed, std::min(s.speed + (fast ? 0.0005 : 0.005) * res / inertia * 10 / r, 0.0));
    if (s.engine == 0) {
        if (s.speed > -0.02 && s.speed < 0.02)
            s.speed = 0;
        else if (s.speed > -0.5 && s.speed < 0.5)
            s.speed /= 2;
    }
}

// The rudder's turn in the propeller wash at low speed ahead, limited to +-turn_limit.
double wash_turn(const ShipDynamicsState& s, double v, double f, double inertia0, double turn_limit) {
    const double abs_speed = std::fabs(s.speed);
    double p = 0, wash = 0;
    if (v > 0 && abs_speed < 8)
        set(p, std::pow((8 - abs_speed) / 8, 2) / 0.25 / f);
    set(wash, limited(p * v / (inertia0 * 0.3 * 6 + 0.7) * s.rudder / 1536, turn_limit));
    return wash;
}

// The rudder's turn on the hull, with the kick of a propeller going astern in the real-ship modes (to
// starboard, strongest when the ship is nearly stopped).
double hull_turn(const ShipDynamicsState& s, double v, double inertia0) {
    double hull = 0;
    set(hull, s.speed / ((inertia0 * 0.75 + 0.25) * 1.6) * s.rudder / 1536);
    if (real_ship_mode() && v < 0) {
        const double c = s.speed >= 8 ? 0 : s.speed > 0 ? (8 - s.speed) / 8 : s.speed >= -2 ? 1 : (18 + s.speed) / 16;
        set(hull, hull - c * 0.2 * v / s.max_speed);
    }
    return hull;
}

// Bow and stern thrusters: their outputs, their turn added to `turn`, and the sideways drift they cause.
void work_thrusters(ShipDynamicsState& s, double& turn, double wash, double f, double inertia, double r,
                    double turn_limit) {
    if (s.bow_thruster == 1)
        move_toward(s.bow_force, s.bow_order, 30 / (f * r));
    if (s.stern_thruster == 1)
        move_toward(s.stern_force, s.stern_order, 30 / (f * r));
    const double abs_speed = std::fabs(s.speed);
    const double fade = abs_speed < 6 ? (6 - abs_speed) / 6 : 0;
    const double bow = s.bow_force / 80 * fade, stern = s.stern_force / 80 * fade;
    turn = limited(turn + bow - stern, turn_limit);
    const double bow_m = magnitude(bow), stern_m = magnitude(stern), wash_m = magnitude(wash);
    const double m = same_strict_sign(bow, wash) ? 0 : std::min(wash_m, bow_m);
    double sideways = -bow * m / 64;
    if (same_strict_sign(bow, stern))
        sideways += (-bow - stern) * std::min(bow_m, stern_m) / 128;
    move_toward(s.drift, sideways, (0.002 / inertia * std::fabs(sideways - s.drift) + 0.00002 / inertia) / (r / 35));
    if (s.drift != 0) {
        set(s.pos_y, s.pos_y - std::cos((s.heading + 90) / DEGREES_PER_RADIAN) * s.drift / r);
        set(s.pos_x, s.pos_x - std::sin((s.heading + 90) / DEGREES_PER_RADIAN) * s.drift / r);
    }
}

} // namespace

bool real_ship_mode() { return useshipsim == 2 || useshipsim == 4 || useshipsim == 6; }

void init_ship_dynamics(ShipDynamicsState& s, int32_t type, double x, double y, double& speed, double heading) {
    const ShipTypeRecord& t = g_shiptypes.at(std::size_t(type));
    if (useshipsim == 0 || useshipsim == 1)
        set(s.mass, std::log(1000.0) * t.brt / std::log(t.brt + 1000) * 0.8);
    else
        s.mass = t.brt;
    s.max_speed = t.max_geschw;
    s.craft_class = s.max_speed > FAST_CRAFT_ABOVE ? CRAFT_FAST : CRAFT_SHIP;
    s.planing_speed = PLANING_SPEED;
    s.bow_thruster = t.bugstrahl;
    s.stern_thruster = t.heckstrahl;
    s.pos_x = x;
    s.pos_y = y;
    s.heading = heading;
    s.speed = speed;
    // The craft class was decided on the type's own top speed.
    if (s.max_speed == 0)
        s.max_speed = 10;
    s.rudder = s.yaw_rate = s.bow_force = s.stern_force = s.drift = s.yaw_step = 0;
    s.rudder_order = s.bow_order = s.stern_order = 0;
    set(s.engine_scale, TOP_ENGINE / s.max_speed);
    set(s.engine, s.engine_scale * speed);
    s.engine_order = s.engine;
}

void step_ship_dynamics(ShipDynamicsState& s, double& dt) {
    if (dt == 0)
        dt = 1;
    double r = 100 / dt; // steps a second
    double f = 1.0;
    // Outside the real-ship modes the ship answers four times as fast, with half the inertia.
    if (!real_ship_mode()) {
        r /= 4;
        f = 0.5;
    }
    s.prev_x = s.pos_x;
    s.prev_y = s.pos_y;
    const double inertia = std::max(s.mass, 5000.0) / 50000 * f;
    const double inertia0 = inertia / f;
    const bool fast = s.craft_class == CRAFT_FAST;

    move_toward(s.engine, s.engine_order, 15 / (inertia * r));
    double v = 0; // the speed the engine output leads to
    set(v, s.engine / s.engine_scale);

    const double abs_speed = std::fabs(s.speed);
    const double rudder_drag = abs_speed < 8 && v > 0 ? std::fabs((8 - abs_speed) * (0.5 * s.rudder / 106) / 8) : 0;
    double res = 1 + std::fabs(0.5 * s.yaw_rate / 1.5) + rudder_drag;
    if (fast)
        res *= s.speed < s.planing_speed ? 26 : 4;
    double thrust = 0;
    if (v > 0)
        set(thrust, (v / 2048) / (res * inertia));
    else
        set(thrust, (-v / (fast ? 9072 : 3072)) / (res * inertia));
    change_speed(s, v, res, thrust, inertia, r);

    move_toward(s.rudder, s.rudder_order, 20 / (inertia * std::fabs(s.speed / 50 + 0.75) * r));
    if (s.rudder_order == 0 && std::fabs(s.rudder) < 0.5)
        s.rudder = 0;

    const double turn_limit = 0.2 / inertia0 + 0.8;
    const double wash = wash_turn(s, v, f, inertia0, turn_limit);
    double turn = wash + hull_turn(s, v, inertia0);
    // A ship without thrusters has only its wash term limited, and no drift.
    if (s.bow_thruster == 1 || s.stern_thruster == 1)
        work_thrusters(s, turn, wash, f, inertia, r, turn_limit);

    set(s.yaw_step, (0.0004 / inertia * std::fabs(turn - s.yaw_rate) + 0.00008 / inertia) / (r / 35));
    move_toward(s.yaw_rate, turn, s.yaw_step);
    set(s.heading, s.heading - s.yaw_rate / r);
    if (s.heading <= -180)
        s.heading += 360;
    if (s.heading > 180)
        s.heading -= 360;
    set(s.pos_y, s.pos_y - std::cos(s.heading / DEGREES_PER_RADIAN) * s.speed * KNOT_UNITS / r);
    set(s.pos_x, s.pos_x - std::sin(s.heading / DEGREES_PER_RADIAN) * s.speed * KNOT_UNITS / r);
}

void update_object(ShipDynamicsState& s, double& dx, double& dy) {
    s.pos_x = s.prev_x + 0.02 * dx;
    s.pos_y = s.prev_y + 0.02 * dy;
    s.speed = 0;
    s.yaw_rate /= 2;
    s.drift /= 2;
}
