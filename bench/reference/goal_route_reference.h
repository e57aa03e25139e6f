// A plain goal-directed search over eight neighbours, the yardstick for the library's cold route.
#pragma once

#include "velrout2.h"

// The route between the same ends the library's search would take (x1, y1 the wave's source, x2, y2 the
// goal), found breadth first from the source over eight neighbours until the goal is met: entries from the
// goal to the source, the last twice; count 0 when there is no way.
void goal_route_reference(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* xs,
                          int32_t* ys, int32_t* count);

// How many steps a route of those entries takes (columns wrap round); -1 when two entries in a row are not
// neighbours.
int32_t goal_route_steps(int32_t width, const int32_t* xs, const int32_t* ys, int32_t count);
