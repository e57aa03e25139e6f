// Container yards (stacks along a path and a carrier driving to and fro on random trips) and the placed
// assets (buildings, heaps, woods, tank farms) of the harbour scene.
#pragma once

#include <cstdint>

// Queries

// The point at distance pos along container yard `yard` and the heading there; a yard is never a loop.
void get_ctpathpos(double pos, int32_t yard, double& x, double& y, double& angle);

// Steps of the main loop

// Moves every yard's carrier by dt ms: it stands 1 to 11 s, then drives 2 to 22 s at 7 units a second in a
// random direction, waiting 1 to 4 s at each end before it turns. Draws from the shared generator.
void drive_container(double dt);

// Operations

// Draws every yard: a stack every 139 units, its picture from the scene random table, and the carrier.
void show_container();
// Draws every asset from its area of the asset sheet. An asset whose sprite index lies outside the area
// table ends the drawing of the assets for this frame (throws std::out_of_range).
void show_assets();
