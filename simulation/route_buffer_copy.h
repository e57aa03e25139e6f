// The route buffer written into a ship's route lists: grid units to degrees, across the date line.
#pragma once

#include <cstdint>

// Queries

// Longitude of a route-grid column: x / 2 - 180, brought back into -180..180 across the date line.
double route_grid_longitude(double grid_x);
// Latitude of a route-grid row: y / 2 - 90 (positive south).
double route_grid_latitude(double grid_y);

// Operations

// The ship's route becomes the buffer's: routenlenall the last point's distance, c_routenposx/y/l emptied
// and filled point by point in degrees and cumulative miles. Nothing else of the ship changes; an empty
// buffer leaves the ship as it is. Each step runs on its own: a failing step is skipped.
void copy_route_buffer_into_ship(int32_t ship);
