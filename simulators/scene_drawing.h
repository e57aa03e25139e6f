// One frame of the 2D simulator's harbour scene: every layer in its order, the berths' other ships and
// equipment, and the scene random table that keeps those choices the same from frame to frame.
#pragma once

#include "core/guard.h"

#include <QString>

#include <cstdint>
#include <vector>

// A berth's ship kind in the two berth passes: the kind handed to another ship lying there, and the kind of
// equipment standing at it; -1 for a berth kind the passes do not know.
struct berth_kinds {
    int16_t ship;
    int16_t equipment;
};

// Another ship lying at a berth in this frame, as handed to setze_fremdship.
struct berth_ship {
    int32_t berth;          ///< index into g_berths
    int32_t ship_type;      ///< index into g_shiptypes: the longest that fits the berth
    double beam, length;    ///< scene units
    double x, y;            ///< its centre, 1.1 half-beams off the quay line
    double heading;         ///< degrees
    int16_t kind;           ///< the berth's kind for ships
};

// A crane, gangway, loading arm or ramp at a berth in this frame, as handed to setze_object.
struct berth_object {
    double x, y, angle;
    int16_t kind;           ///< setze_object's object kind
    int16_t state;          ///< sprite variant; a crane's frame
};

// The scene random table's size: entries 0..500, of which get_rnd returns 0..499.
constexpr int32_t SCENE_RND_ENTRIES = 501;
// A ship type with this picture reference skims the water and never lies at a berth.
inline const QString SURFACE_EFFECT_PICTURE = QStringLiteral("Orlyonok");

// The run's target box (setze_anlege): beside the own berth, or on the first road for a departure, marked to
// read at every zoom (EXIT_BOX_LOOK).
void draw_own_berth_box();
void draw_exit_box();

// Queries

// The two kinds of a berth_kind text (compared exactly).
berth_kinds berth_kinds_of(const QString& berth_kind);
// The ship type another ship at a berth for ships up to max_length m is of: the longest type not longer,
// the later of equal ones, never a surface-effect type; -1 when none fits.
int32_t longest_fitting_type(double max_length);
// The own berth's target box length in own ship lengths (ship_length m) at a berth for ships up to
// max_ship_length m: 1.4 where the berth allows, 1.15 for a ship too long, in between the berth's room.
double own_box_length_factor(double ship_length, double max_ship_length);

// The scene random table

// Draws the 501 entries from the shared generator (the run's set-up).
void fill_scene_rnd_table();
// Rewinds the table: the next get_rnd returns entry 1.
void set_rndstart();
// The next entry: 1, 2, ... 499, then 0, 1, ...; entry 500 is never returned.
double get_rnd();

// The berth passes (called by redraw_scene; each reads the table on from where it stands)

// Pass 1: which berths hold another ship and where it lies; writes every berth's occupant.
std::vector<berth_ship> choose_berth_ships();
// Pass 2: the equipment at every berth; a crane berth whose target frame changed restarts its 2000 ms delay.
std::vector<berth_object> choose_berth_equipment();

// What the last frame skipped.
const failure_record& last_frame_failures();

// Operations

// Draws one frame into g_sim2d.scene_dib over the water already laid: areas, target box, locks, own ship,
// other ships, layer-0 movers, container yards, assets, bridges, rails, layer-1 movers, berth equipment,
// collision marker. Nothing while scene_ready is not 1. A failing step is skipped and the frame goes on.
void redraw_scene();

// Steps of the main loop, after the frame

// Moves every berth's crane frame one step toward its target, a step each 100 ms once the delay is over.
void drive_berthanim(double dt);
