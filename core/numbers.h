// Turning floating-point values into the game's whole numbers: halves to even, overflow refused.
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

// The whole part, where the game cuts instead of rounding.
inline int32_t whole_part(double v) {
    const double t = std::trunc(v);
    if (!(t >= -2147483648.0 && t <= 2147483647.0))
        throw overflow_error("overflow");
    return int32_t(t);
}
