// Small rules about ships and companies: corrosion by age, market price, load, reputation, leaving service, handling days.
#pragma once

#include <cstdint>

// An index outside its array raises std::out_of_range to the caller and changes nothing further, except in
// set_ship_state, which skips the failing step and goes on.

// Queries

// korrosionsfak of the type plus 4/30 for every year of age in the current game year.
double get_corrosion_factor(int32_t ship_type);
// New price at today's price index, rounded to whole dollars, times 1 - age x 0.5 / 30 (never below 0.2).
double get_ship_market_price(int32_t ship_type);
// The same with the age counted in game year `year` (for callers that read the date once).
double ship_market_price_in(int32_t ship_type, int32_t year);
// Cargo weight / the type's dwt (a dwt of 0 counts as 1); heaviest: position (from 1) of the first
// freight of the largest weight, 0 when nothing on board weighs more than 0.
double get_load_ratio(int32_t ship, int32_t& heaviest);
// The share by which the cargo weight exceeds dwt, else 0; heaviest as get_load_ratio.
double get_overload_ratio(int32_t ship, int32_t& heaviest);
// Days of unloading and loading for the cargo on board (loading never below 1; unloading 0 when empty).
void calc_handling_days(int32_t ship, int32_t& unload_days, int32_t& load_days);

// Operations

// Status points down by points (not below 0); popularity down by points x 0.1, or x 0.4 from 4 points on.
// company 0..8; any other index raises before anything changes.
void lower_reputation(int32_t company, int32_t points);
// The only way a ship leaves service: any state but SHIP_IN_SERVICE frees its anchorage first.
void set_ship_state(int32_t ship, int32_t state);
