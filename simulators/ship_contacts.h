// The own ship's contacts in the 2D simulator: target box, locks, obstacles with their outcome or bounce, the
// collision marker, and the choice of the ship's berth.
#pragma once

#include <QString>

#include <cstdint>

constexpr int32_t NO_SCENE_BERTH = -1;

// Queries

// How hard the own ship would strike: |speed| / top speed + |drift| + |bow| / 1500 + |stern| / 1500 of the
// thrusters' actual outputs. get_collspeed2 is the same value.
double get_collspeed();
double get_collspeed2();
// The ship kind a berth's kind text takes ("Liner" 1, "RoRo" and "Container" 2, "Cargo" 3, "Tanker" 4,
// "Gastanker" 5, "Surface" 7, any other 3).
int16_t berth_ship_kind(const QString& berth_kind);
// The berth for the own ship (ship_length_m, ship_kind): the shortest of its kind that it fits, the first of equal
// ones; NO_SCENE_BERTH when none fits, and then nextlargesti = the longest berth of any kind (NO_SCENE_BERTH without berths).
int32_t search_berth(int32_t& nextlargesti);

// Operations

// Shows the collision marker at scene point (x, y) for 1000 ms.
void definiere_kollision(double x, double y);
// Counts the marker's time down by cntms.
void drive_kollision(double cntms);
// Draws the marker while it shows.
void show_kollision();
// The crash sound, while the main loop runs; sndart is not used.
void do_crashsound(int16_t sndart);
// The tests of one tick on the outlines built before: target box (berth_state), locks (ship_at_a, ship_at_b,
// ship_inside), then the first obstacle both outlines cross: scenery, other ships, movers, the raft. A crossing
// sets the outcome and the damage, or, for a soft touch of the scenery, puts the ship back. With draw_boxes the
// boxes of the polygons examined are drawn while the contour test box is ticked.
void test_ship_contacts(bool draw_boxes);
