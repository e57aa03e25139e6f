// Between the scene model and the frame: the scene moved to the run's start, the target box, the raft, the
// berth-side objects.
#pragma once

#include <cstdint>

// Every drawing goes into g_sim2d.scene_dib through the routing library; a library that cannot be reached
// throws library_error, which the frame's guarded statements take.

// Operations

// Moves the scene's origin to the scene point (dx, dy): every stored coordinate of the scene model less
// (dx, dy); the whole-number polygon points become [value - d]. Directions, angles, lengths, the raw file
// points and the ship outlines stay. Called once per run, after the scene is loaded.
void do_norm(double dx, double dy);
// How a target box is drawn beyond its translucent blue: at least a size on the screen, in pixels across and
// along (0: its own size at every zoom), and marked with an opaque outline and arrow in MARK_COLOUR.
struct target_box_look {
    int32_t min_across_px = 0;
    int32_t min_along_px = 0;
    bool marked = false;
};
// The marker's colour, buoy yellow: nothing of a harbour's water, land or fairways is drawn in it.
struct mark_colour {
    int32_t red, green, blue;
};
constexpr mark_colour MARK_COLOUR{255, 204, 0};
// The exit box of a departure: zoomed far out it would shrink to a few pixels beside a harbour's dark-blue
// fairways, which then pass for it.
constexpr target_box_look EXIT_BOX_LOOK{24, 40, true};

// Defines the target box (centre x, y in scene units, turned by phi degrees, scx beams wide and scy ship
// lengths long) for the arrival test and draws it, a translucent blue box with an arrow pointing along
// (sin phi, -cos phi), as `look` asks. The box fields are set before anything is drawn, always at the box's
// own size: a box drawn larger to be seen is no larger a target.
void setze_anlege(double x, double y, double phi, double scx, double scy, const target_box_look& look = {});
// Draws the life raft at (x, y) and sets its 12 x 12 collision square; phi is set to 0 (the raft never
// turns). Nothing changes without the scene bitmap or the raft sheet.
void setze_insel(double x, double y, double& phi);
// Draws one berth-side object centred at (x, y), turned by phi: kind 1 a quay crane in frame variant (0..4;
// another value is corrected to 0 and written back), kinds 2, 3, 4 and 7 berth fittings, other kinds
// nothing. number is the caller's running count and does not change the drawing.
void setze_object(double x, double y, double phi, int16_t kind, int16_t number, int16_t& variant);
