// Sea routes already searched, for callers that need no picture of the search: the computer players route
// from port to port every day, and the same pairs come back again and again.
#pragma once

#include <cstddef>
#include <cstdint>

// Fills the route buffer as find_sea_route does for the same request (no route view), then g_route_dist
// as get_route_length does, and returns that length. A request met before, for the same mask file
// unchanged, is answered from memory without searching or measuring; a failed search is not remembered,
// so it is tried again. The routes used least recently are forgotten when the memory is full.
double find_remembered_route(int32_t ship_type, double to_x, double to_y, double from_x, double from_y);

// Has the waves of searches towards every harbour spread ahead on the masks of every ship type, off the
// clock's hours (a mask's first route does the same for its mask).
void spread_route_waves_ahead();

// Forgets every remembered route.
void forget_remembered_routes();
// How many routes are remembered and the bytes they take (for tests and benchmarks).
int32_t remembered_route_count();
std::size_t remembered_route_bytes();
// Whether the request would be answered from memory now (for tests).
bool route_is_remembered(int32_t ship_type, double to_x, double to_y, double from_x, double from_y);
// The most bytes the memory keeps (for tests); returns the one it replaces.
std::size_t set_route_memory_limit(std::size_t bytes);
