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
// Defines the target box (centre x, y in scene units, turned by phi degrees, scx beams wide and scy ship
// lengths long) for the arrival test and draws it, a translucent blue box with an arrow pointing along
// (sin phi, -cos phi). The box fields are set before anything is drawn.
void setze_anlege(double x, double y, double phi, double scx, double scy);
// Draws the life raft at (x, y) and sets its 12 x 12 collision square; phi is set to 0 (the raft never
// turns). Nothing changes without the scene bitmap or the raft sheet.
void setze_insel(double x, double y, double& phi);
// Draws one berth-side object centred at (x, y), turned by phi: kind 1 a quay crane in frame variant (0..4;
// another value is corrected to 0 and written back), kinds 2, 3, 4 and 7 berth fittings, other kinds
// nothing. number is the caller's running count and does not change the drawing.
void setze_object(double x, double y, double phi, int16_t kind, int16_t number, int16_t& variant);
