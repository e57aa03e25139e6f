// Great-circle distances.
#include "simulation/distances.h"

#include "core/globals.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// pi to nine decimals, as the game turns degrees into radians.
constexpr double DEGREE_PI = 3.141592653;
// Miles per radian: the earth's radius in statute miles over statute miles per nautical mile.
constexpr double NM_PER_RADIAN = 3963.1 / 1.1528;

double radians(double degrees) { return degrees / 180 * DEGREE_PI; }

} // namespace

double calc_arccos(double x) {
    if (!(x >= -1 && x <= 1))
        throw std::domain_error("arc cosine outside -1..1");
    if (x == 1)
        return 0;
    if (x == -1)
        return std::atan(1.0) * 4;
    return std::atan(-x / std::sqrt(1 - x * x)) + 2 * std::atan(1.0);
}

double get_position_distance(double lon1, double lat1, double lon2, double lat2) {
    if (lon1 == lon2 && lat1 == lat2)
        return 0;
    const double la = radians(lat1), lb = radians(lat2);
    double c = std::sin(la) * std::sin(lb) + std::cos(lb) * std::cos(la) * std::cos(radians(lon1) - radians(lon2));
    // Rounding can carry the cosine of nearly equal or nearly antipodal points past +-1.
    c = std::clamp(c, -1.0, 1.0);
    return calc_arccos(c) * NM_PER_RADIAN;
}

double get_harbour_distance(int32_t harbour_a, int32_t harbour_b) {
    const HarbourRecord& a = g_harbours.at(std::size_t(harbour_a));
    const HarbourRecord& b = g_harbours.at(std::size_t(harbour_b));
    return get_position_distance(a.x, a.y, b.x, b.y);
}
