// Great-circle distances.
#include "simulation/distances.h"

#include "core/globals.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <vector>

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

namespace {

// Harbour pairs are measured again and again (every offer weighed in every port decision); each answer is kept
// with the positions it was worked out for, so a harbour that moves, or another catalogue, is measured afresh.
struct measured_pair {
    std::array<uint64_t, 4> at{}; // the two positions' bits
    double miles = 0;
    bool known = false;
};

std::vector<measured_pair>& measured_pairs() {
    static std::vector<measured_pair> pairs;
    return pairs;
}

} // namespace

double get_harbour_distance(int32_t harbour_a, int32_t harbour_b) {
    const HarbourRecord& a = g_harbours.at(std::size_t(harbour_a));
    const HarbourRecord& b = g_harbours.at(std::size_t(harbour_b));
    const std::size_t n = std::size_t(std::max(glob_hafen_cnt, 0));
    if (std::size_t(harbour_a) >= n || std::size_t(harbour_b) >= n)
        return get_position_distance(a.x, a.y, b.x, b.y);
    std::vector<measured_pair>& pairs = measured_pairs();
    if (pairs.size() != n * n)
        pairs.assign(n * n, measured_pair{});
    measured_pair& p = pairs[std::size_t(harbour_a) * n + std::size_t(harbour_b)];
    const std::array<uint64_t, 4> at{std::bit_cast<uint64_t>(a.x), std::bit_cast<uint64_t>(a.y),
                                     std::bit_cast<uint64_t>(b.x), std::bit_cast<uint64_t>(b.y)};
    if (p.known && p.at == at)
        return p.miles;
    const double miles = get_position_distance(a.x, a.y, b.x, b.y);
    p = {at, miles, true};
    return miles;
}
