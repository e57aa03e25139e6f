// Great-circle distances.
#include "simulation/distances.h"

#include "core/globals.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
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

// Harbour pairs are measured again and again (every offer weighed in every port decision, most of them in
// the planners' walks over whole markets), so each answer is kept. Every kept answer was measured from the
// positions its two harbours are noted at; a harbour found elsewhere is noted at its new place and loses its
// answers, and another number of harbours starts the table afresh.
class measured_pairs {
public:
    double miles(int32_t harbour_a, int32_t harbour_b, std::size_t n) {
        if (noted_.size() != n) {
            noted_.assign(n, position{});
            miles_.assign(n * n, UNKNOWN);
        }
        const HarbourRecord& a = g_harbours.at(std::size_t(harbour_a));
        const HarbourRecord& b = g_harbours.at(std::size_t(harbour_b));
        follow(std::size_t(harbour_a), a);
        follow(std::size_t(harbour_b), b);
        double& kept = miles_[std::size_t(harbour_a) * n + std::size_t(harbour_b)];
        if (std::isnan(kept))
            kept = get_position_distance(a.x, a.y, b.x, b.y);
        return kept;
    }

private:
    // A measured distance is never NaN: a NaN position fails the measuring.
    static constexpr double UNKNOWN = std::numeric_limits<double>::quiet_NaN();
    using position = std::array<uint64_t, 2>; // the bits of x and y

    void follow(std::size_t h, const HarbourRecord& r) {
        const position at{std::bit_cast<uint64_t>(r.x), std::bit_cast<uint64_t>(r.y)};
        // Word by word: asked twice for every offer a computer player weighs, where a call to compare the
        // bytes would cost more than the look-up.
        if (noted_[h][0] == at[0] && noted_[h][1] == at[1])
            return;
        noted_[h] = at;
        const std::size_t n = noted_.size();
        for (std::size_t k = 0; k < n; ++k) {
            miles_[h * n + k] = UNKNOWN;
            miles_[k * n + h] = UNKNOWN;
        }
    }

    std::vector<position> noted_;
    std::vector<double> miles_;
};

} // namespace

double get_harbour_distance(int32_t harbour_a, int32_t harbour_b) {
    const std::size_t n = std::size_t(std::max(glob_hafen_cnt, 0));
    if (std::size_t(harbour_a) >= n || std::size_t(harbour_b) >= n) {
        const HarbourRecord& a = g_harbours.at(std::size_t(harbour_a));
        const HarbourRecord& b = g_harbours.at(std::size_t(harbour_b));
        return get_position_distance(a.x, a.y, b.x, b.y);
    }
    static measured_pairs pairs;
    return pairs.miles(harbour_a, harbour_b, n);
}
