// How a ship answers its engine, rudder and thrusters in the manoeuvre simulators: one state per ship, advanced
// tick by tick.
#pragma once

#include <cstdint>

// Position units: a ship at 1 knot covers 0.0103 units a second (a unit is about 50 m); x grows eastward, y
// southward. Headings are degrees in (-180, 180], counted anticlockwise with 0 north: the ship moves along
// (-sin heading, -cos heading), and the compass course is 360 - heading.
struct ShipDynamicsState {
    double max_speed = 0;      ///< top speed, kn
    double mass = 0;           ///< what the inertia is worked out from
    int32_t bow_thruster = 0;  ///< 1 when the ship has a bow thruster
    int32_t stern_thruster = 0; ///< 1 when the ship has a stern thruster
    double pos_x = 0, pos_y = 0;   ///< position, position units
    double prev_x = 0, prev_y = 0; ///< position before the last step
    double heading = 0;        ///< degrees, anticlockwise, 0 north
    double engine_scale = 0;   ///< 110 / max_speed: engine units per knot
    double speed = 0;          ///< kn through the water; negative astern
    double rudder = 0;         ///< actual rudder, -100..100; positive turns to starboard
    double engine = 0;         ///< actual engine output, engine units; 110 is top speed
    double yaw_rate = 0;       ///< degrees a second; positive lowers the heading (a turn to starboard)
    double bow_force = 0, stern_force = 0; ///< actual thruster outputs, -100..100; positive pushes that end to starboard
    double drift = 0;          ///< sideways speed, position units a second; positive towards port
    double yaw_step = 0;       ///< size of the last change of yaw_rate
    double engine_order = 0;   ///< ordered engine output, engine units
    double rudder_order = 0, bow_order = 0, stern_order = 0; ///< ordered rudder and thrusters, -100..100
    int32_t craft_class = 1;   ///< CRAFT_SHIP, or CRAFT_FAST above 60 kn top speed
    double planing_speed = 0;  ///< 43 kn: a fast craft behaves differently below and above it
};

constexpr int32_t CRAFT_SHIP = 1;
constexpr int32_t CRAFT_FAST = 3;

// The player's ship in both simulators.
extern ShipDynamicsState g_own_ship_state;

// Queries

// Whether the manoeuvre mode useshipsim is one in which the player chose real ship behaviour (2, 4, 6).
bool real_ship_mode();

// Operations

// Sets a state up for ship type `type` (an index into g_shiptypes, which must be valid) at (x, y), moving at
// `speed` with `heading`, its engine already at the output that holds that speed.
void init_ship_dynamics(ShipDynamicsState& state, int32_t type, double x, double y, double& speed, double heading);
// One tick of dt = milliseconds since the caller's previous tick / 10; a dt of 0 becomes 1, the caller's too.
void step_ship_dynamics(ShipDynamicsState& state, double& dt);
// Puts the ship back where it was before the last step, moved by 0.02 x (dx, dy), and stops it; the turn and the
// drift are halved, the orders and the engine stay.
void update_object(ShipDynamicsState& state, double& dx, double& dy);
