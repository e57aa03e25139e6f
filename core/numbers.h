// Turning floating-point values into the game's whole numbers (halves to even, overflow refused), and small geometry.
#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>

// The whole number nearest to v, halves to the even neighbour (the game's one rounding rule).
inline double round_half_even(double v) { return std::nearbyint(v); }

// A value that does not fit the field it is assigned to; the guarded step that assigns it is skipped.
class overflow_error : public std::range_error {
public:
    using std::range_error::range_error;
};

// Assigning a Double to a Long (32-bit) field.
inline int32_t to_long(double v) {
    const double r = round_half_even(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw overflow_error("overflow");
    return int32_t(r);
}

// Assigning a Double to an Integer (16-bit) field.
inline int16_t to_integer(double v) {
    const double r = round_half_even(v);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw overflow_error("overflow");
    return int16_t(r);
}

// The whole number nearest to v held within a Long field's range (halves to even; no number is 0): share counts
// that other computers report or that doubling grows stop at the edge instead of failing.
inline int32_t saturated_long(double v) {
    if (std::isnan(v))
        return 0;
    const double r = round_half_even(v);
    if (r <= -2147483648.0)
        return INT32_MIN;
    if (r >= 2147483647.0)
        return INT32_MAX;
    return int32_t(r);
}

// The whole part, where the game cuts instead of rounding.
inline int32_t whole_part(double v) {
    const double t = std::trunc(v);
    if (!(t >= -2147483648.0 && t <= 2147483647.0))
        throw overflow_error("overflow");
    return int32_t(t);
}

// Both edges belong to the rectangle; a right or bottom edge beyond the Integer range is an overflow.
inline bool point_in_rect(int16_t x, int16_t y, int16_t left, int16_t top, int16_t width, int16_t height) {
    const int32_t right = int32_t(left) + width;
    const int32_t bottom = int32_t(top) + height;
    if (right < -32768 || right > 32767 || bottom < -32768 || bottom > 32767)
        throw overflow_error("overflow");
    return left <= x && x <= right && top <= y && y <= bottom;
}

// The point at t (0..1) of the cardinal spline segment from (x1, y1) to (x2, y2); tension 0 is Catmull-Rom.
inline void get_spline_point(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                             double t, double tension, double& x, double& y) {
    const double s = (1 - tension) / 2;
    const double t2 = t * t, t3 = t2 * t;
    const double h00 = 2 * t3 - 3 * t2 + 1;
    const double h10 = t3 - 2 * t2 + t;
    const double h01 = -2 * t3 + 3 * t2;
    const double h11 = t3 - t2;
    x = h00 * x1 + h10 * s * (x2 - x0) + h01 * x2 + h11 * s * (x3 - x1);
    y = h00 * y1 + h10 * s * (y2 - y0) + h01 * y2 + h11 * s * (y3 - y1);
}
