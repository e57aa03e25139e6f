// The globe renderer's lookup tables and the steps its per-pixel rule is made of.
#pragma once

#include "dib.h"

#include <cmath>
#include <cstdint>

namespace velrout2 {

// The globe's own value of pi; every angle it handles is measured with it.
constexpr double GLOBE_PI = 3.141592;
constexpr double GLOBE_TWO_PI = 6.283184;
constexpr double GLOBE_INDEX_PER_RADIAN = 5729.579143313326; // 18000 / GLOBE_PI
constexpr double GLOBE_TURNS_PER_RADIAN = 0.15915497620314795; // 1 / GLOBE_TWO_PI
constexpr double GLOBE_HALF_TURNS_PER_RADIAN = 0.3183099524062959; // 1 / GLOBE_PI

constexpr int32_t GLOBE_MIN_RADIUS = 1;
constexpr int32_t GLOBE_MAX_RADIUS = 3000;

constexpr int32_t ACOS_ENTRIES = 20001; // -1 to 1 in steps of 0.0001
constexpr int32_t ACOS_LAST = ACOS_ENTRIES - 1;
constexpr int32_t ANGLE_ENTRIES = 36001; // 0 to 360 degrees in steps of 0.01 degree
constexpr int32_t ANGLE_TURN = 36000;

struct globe_tables {
    double acos[ACOS_ENTRIES];
    double sin[ANGLE_ENTRIES];
    double cos[ANGLE_ENTRIES];
};

// Built on the first call and kept for the life of the library.
const globe_tables& globe_lookup_tables();
// How often the tables were built (once, after the first globe).
int32_t globe_table_builds();

inline int32_t table_index(double v, int32_t limit) {
    if (!(v > -1.0))
        return 0;
    if (v >= double(limit))
        return limit;
    return int32_t(v); // cut toward zero
}

inline double lookup_acos(const globe_tables& t, double x) {
    return t.acos[table_index(x * 10000 + 10000, ACOS_LAST)];
}

inline int32_t angle_index(double radians) {
    const double scaled = radians * GLOBE_INDEX_PER_RADIAN;
    // Angles far outside a few turns only come from absurd views; cut them at a whole number
    // of turns so the remainder below stays defined.
    constexpr double LIMIT = double(ANGLE_TURN) * 50000;
    const int64_t i = scaled > -LIMIT && scaled < LIMIT ? int64_t(scaled) : 0;
    if (i >= 0 && i < ANGLE_TURN) // every angle of a pixel: no remainder needed
        return int32_t(i);
    int64_t r = i % ANGLE_TURN;
    if (r < 0)
        r += ANGLE_TURN;
    return int32_t(r);
}
inline double lookup_sin(const globe_tables& t, double radians) { return t.sin[angle_index(radians)]; }
inline double lookup_cos(const globe_tables& t, double radians) { return t.cos[angle_index(radians)]; }

// The view centre in tenths of a degree turned into the globe's two angles.
struct globe_view {
    double a = 0;     // longitude angle
    double sin_b = 0; // of the latitude angle
    double cos_b = 0;
    int32_t radius = 1;
};
globe_view make_globe_view(const globe_tables& t, int32_t longitude10, int32_t latitude10, int32_t radius);

// One globe call's tables, view and bitmaps, or its result when it draws nothing.
struct globe_call {
    const globe_tables* tables = nullptr;
    globe_view view;
    dib_view dest, texture;
    int32_t result = 0;
    bool draw = false;
};
globe_call open_globe(vel_bitmap dest, vel_bitmap texture, int32_t longitude10, int32_t latitude10,
                      int32_t radius);

// The texel column and stored row for the angles w and u of one pixel.
inline int32_t texel_column(double w, double a, int32_t width) {
    int32_t c = int32_t((w - a) * width * GLOBE_TURNS_PER_RADIAN);
    if (c < 0)
        c += width;
    else if (c >= width)
        c -= width;
    return c;
}
inline int32_t texel_row(double u, int32_t height) {
    int32_t s = int32_t(-(u * GLOBE_HALF_TURNS_PER_RADIAN * height));
    if (s < 0)
        s += height;
    else if (s >= height)
        s -= height;
    return s;
}

} // namespace velrout2
