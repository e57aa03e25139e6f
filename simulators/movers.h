// Small craft and vehicles on the scene's mover paths: moving them, a point along a path, drawing them, and
// the outlines of the movers below the scenery that the own ship's collision test reads.
#pragma once

#include "simulators/scene_model.h"

#include <array>
#include <cstdint>

// The layer-0 movers' outlines of a frame are g_mover_outlines (scene_model.h).

// Queries

// The point at distance pos along a path of point_count points from first (clamped to 0..length) and the
// heading there, turning toward the next segment over the last 50 units before a corner (half a shorter
// segment); past the last segment a loop turns toward its first. Outputs an index outside the points leaves
// as they were.
template <std::size_t N>
void path_position(const std::array<PathPointRecord, N>& points, int32_t first, int32_t point_count, double length,
                   bool loop, double pos, double& x, double& y, double& angle);
// path_position on mover path `path`.
void get_mpathpos(double pos, int32_t path, double& x, double& y, double& angle);

// Steps of the main loop

// Moves every mover path by dt ms: back and forth with a pause at each end, or round a loop.
void drive_mpath(double dt);

// Operations

// Draws the movers of every path of the layer (0 below the scenery, 1 above it); layer 0 first empties and
// rebuilds the outlines, and draws them too while the contour test is ticked.
void show_mpath(int16_t layer);
