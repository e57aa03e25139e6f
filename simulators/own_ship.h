// The player's ship in the 2D simulator: its kind, its sprite, its two outlines in every tick, its drawing, and
// the dynamics step of a main-loop tick.
#pragma once

#include "libs/velrout2/velrout2.h"
#include "simulators/scene_model.h"

#include <QString>

#include <array>
#include <cstdint>

// Ship kinds: they choose a ship's outline (entry kind - 1 of g_ship_outlines), its generic picture and its
// berths. 0 is a failed lookup; it draws as a cargo ship with outline entry 0.
constexpr int16_t KIND_UNKNOWN = 0;
constexpr int16_t KIND_LINER = 1;      ///< liner or ferry
constexpr int16_t KIND_CONTAINER = 2;  ///< container ship, and every kind not named
constexpr int16_t KIND_CARGO = 3;
constexpr int16_t KIND_TANKER = 4;
constexpr int16_t KIND_GAS_TANKER = 5;
constexpr int16_t KIND_SUBMARINE = 6;
constexpr int16_t KIND_SURFACE = 7;    ///< surface-effect craft

// A position of the dynamics (about 50 m a unit) times this is a position in scene units.
constexpr double SCENE_UNITS_PER_POSITION = 50 / SCENE_UNIT_M;

constexpr int32_t SHIP_FINE_CAPACITY = 201;
// The detailed outline of the own ship in scene axes, closed; rebuilt every tick.
extern std::array<int32_t, SHIP_FINE_CAPACITY> g_ship_fine_x, g_ship_fine_y;
extern int32_t g_ship_fine_count; ///< its points, the closing point included

// Where the own ship lies in this tick, in scene units: centre, turn h (minus the heading, whole degrees) and
// its length and beam (whole scene units).
struct OwnShipPose {
    double x = 0, y = 0;
    double h = 0;
    double length = 0, beam = 0;
};

// Queries

// The kind of ship type `sinfo` (index into g_shiptypes); KIND_UNKNOWN when there is no such type.
int16_t get_2dsimshipsinfoart(int32_t sinfo);
// The kind of the type of ship `sidx` (index into g_ships); KIND_UNKNOWN when there is no such ship.
int16_t get_2dsimshipart(int32_t sidx);
// The generic top view of a kind ("liner1", "container1", ...; "cargo1" for any other number).
QString generic_ship_picture(int16_t kind);
// The own ship's pose from g_own_ship_state and the ship's measures in g_sim2d.
OwnShipPose own_ship_pose();
// The four corners of the own ship's rectangle relative to (origin_x, origin_y), in axes turned by `turn`
// degrees against the scene (the position turned by -turn, the corners by h - turn).
std::array<std::array<double, 2>, 4> ship_corners(const OwnShipPose& pose, double origin_x, double origin_y, double turn);

// Operations

// Loads a ship's sprite and mask (24-bit, owned by the caller; both 0 when there is none), freeing what the
// handles held: the top view `shipname` with its mask when one is found (its own size), else the generic picture
// of `shipart` stretched to b1 x l1 (beam across, length along). Sizes in pixels go to xres and yres.
void get_ship_dibs(vel_bitmap& shipdib, vel_bitmap& shipmdib, int32_t& xres, int32_t& yres, double l1, double b1,
                   int16_t shipart, const QString& shipname);
// The own ship's measures and sprite from the type of ship g_sim2d.sim_ship.
void get_shipshape();
// raft_step is the life raft's drift in scene units per this many milliseconds.
constexpr double RAFT_STEP_MS = 100;
// The frame's own ship: the life raft in open-water scene 4, and the sprite.
void redraw_ship();
// The life raft of open-water scene 4 drifts on by tick_ms worth of its speed.
void drift_raft(double tick_ms);
// The outlines of this tick, the contact and arrival tests, and the drawn outline (after the scene drawing); a
// ship that would be drawn shorter than 16 pixels gets a mark of that length.
void gen_ship2dpoly();
// Builds the rectangle (g_ship_poly_x/y) and the detailed outline (g_ship_fine_x/y) at the ship's position.
void build_ship_outlines();
// The dynamics of one main-loop tick of tick_ms. A tick over 100 ms (the program stalled) runs as equal steps of
// at most 100 ms with the contact tests between them, so that the ship cannot jump through a quay; the steps end
// at an outcome. A normal tick is the one step of tick_ms / 10.
void step_own_ship(double tick_ms);
