// Sea routes already searched, for callers that need no picture of the search: the computer players route
// from port to port every day, and the same pairs come back again and again.
#pragma once

#include <cstdint>

// Fills the route buffer as find_sea_route does for the same request (no route view). A request met before,
// for the same mask file unchanged, is answered from memory without searching; a failed search is not
// remembered, so it is tried again.
void find_remembered_route(int32_t ship_type, double to_x, double to_y, double from_x, double from_y);

// Forgets every remembered route.
void forget_remembered_routes();
// How many routes are remembered (for tests).
int32_t remembered_route_count();
