// What the drawing exports share: their refusal, pixel addressing and the blends.
#pragma once

#include "dib.h"

#include <cstdint>

namespace velrout2 {

// Result of a refused call.
constexpr int32_t REFUSED = -1;

// A byte seen through a mask opacity m: (d (255 - m) + s m) / 256.
inline uint8_t mask_blend(uint8_t d, uint8_t s, uint8_t m) {
    return uint8_t((uint32_t(d) * (255u - m) + uint32_t(s) * m) >> 8);
}

// A colour byte c drawn with opacity alpha: (alpha c + (255 - alpha) d) / 256. Arguments outside
// 0..255 keep the low byte of the sum, as a byte store does.
inline uint8_t alpha_blend(int32_t alpha, int32_t c, uint8_t d) {
    return uint8_t((int64_t(alpha) * c + (255 - int64_t(alpha)) * d) / 256);
}

inline uint8_t* pixel_at(const dib_view& v, int32_t x, int32_t y) {
    return v.pixels + v.offset(x, y);
}

} // namespace velrout2
