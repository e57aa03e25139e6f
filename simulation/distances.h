// Great-circle distances between harbours and positions, in nautical miles.
#pragma once

#include <cstdint>

// Arc cosine in radians for -1 <= x <= 1; any other x (or NaN) raises std::domain_error.
double calc_arccos(double x);

// Positions in degrees (either latitude convention, as long as both points use the same). Equal
// positions are 0 apart; antipodal ones about 10,800 nm.
double get_position_distance(double lon1, double lat1, double lon2, double lat2);
// Between two harbours of the catalogue; an index outside g_harbours raises std::out_of_range.
double get_harbour_distance(int32_t harbour_a, int32_t harbour_b);
