// The route finder done straightforwardly: decode the mask on every call, search with the literal band sweeps.
#pragma once

#include <QString>

#include <cstdint>

// Fills g_route_x, g_route_y and g_route_count as find_sea_route does, for the mask file given.
void find_sea_route_reference(const QString& mask_file, double to_x, double to_y, double from_x, double from_y);
