// The route buffer written into a ship's route lists: grid units to degrees, across the date line.
#include "simulation/route_buffer_copy.h"

#include "core/globals.h"
#include "core/guard.h"
#include "simulation/ship_event_support.h"

// Turns the global route buffer into a ship's own route, converting grid cells to degrees and
// keeping the three lists aligned point by point.
double route_grid_longitude(double grid_x) {
    double lon = grid_x / 2 - 180;
    // Column 722 gives 181, which becomes -179.
    if (lon > 180)
        lon -= 360;
    else if (lon < -180)
        lon += 360;
    return lon;
}

double route_grid_latitude(double grid_y) { return grid_y / 2 - 90; }

void copy_route_buffer_into_ship(int32_t ship) {
    if (g_route_count <= 0)
        return;
    failure_record ignored;
    guarded(ignored, "route length", [&] {
        // Distances are cumulative, so the last one is the whole length; they must be measured for
        // this route beforehand.
        ship_at(ship).routenlenall = double(g_route_dist.at(std::size_t(g_route_count - 1)));
    });
    guarded(ignored, "route lists", [&] {
        ShipRecord& s = ship_at(ship);
        s.c_routenposx.clear();
        s.c_routenposy.clear();
        s.c_routenposl.clear();
        for (int32_t i = 0; i < g_route_count; ++i) {
            const std::size_t k = std::size_t(i);
            s.c_routenposx.add(route_grid_longitude(g_route_x.at(k)));
            s.c_routenposy.add(route_grid_latitude(g_route_y.at(k)));
            s.c_routenposl.add(double(g_route_dist.at(k)));
        }
    });
}
