// The rectangle blits done literally, pixel by pixel with a bounds test each, as the map's yardstick.
#include "map_blit_reference.h"

#include "pixels.h"

#include <algorithm>

using namespace velrout2;

int32_t velblitscale_reference(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects,
                               int32_t count, int32_t mask_flag, int32_t step) {
    const bool masked = mask_flag == 1;
    if (dest == 0 || source == 0 || (masked && mask == 0))
        return REFUSED;
    if (count_dib_colors(reinterpret_cast<const void*>(dest)) != 0)
        return 0;
    const dib_view d = view_as_24(dest), s = view_as_24(source);
    const dib_view m = masked ? view_as_24(mask) : dib_view{};
    if (!d.valid() || !s.valid())
        return REFUSED;
    const bool blend = masked && m.valid() && m.width == s.width && m.height == s.height;
    int64_t n = step <= 1 ? 1 : step;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t* r = rects + 6 * k;
        // Sampling that would run past the source falls back to step 1, as the library does, judged on
        // the part of the rectangle that lies on the destination.
        const int64_t x0 = std::max<int64_t>(r[0], 0), y0 = std::max<int64_t>(r[1], 0);
        const int64_t x1 = std::min<int64_t>(int64_t(r[0]) + r[2], d.width);
        const int64_t y1 = std::min<int64_t>(int64_t(r[1]) + r[3], d.height);
        if (x1 <= x0 || y1 <= y0)
            continue;
        if (n > 1 && ((x1 - x0) * n + r[4] + (x0 - r[0]) > s.width || (y1 - y0) * n + r[5] + (y0 - r[1]) > s.height))
            n = 1;
        for (int64_t j = 0; j < r[3]; ++j)
            for (int64_t i = 0; i < r[2]; ++i) {
                const int64_t dx = r[0] + i, dy = r[1] + j;
                const int64_t sx = r[4] + i * n, sy = r[5] + j * n;
                if (dx < 0 || dy < 0 || dx >= d.width || dy >= d.height || sx < 0 || sy < 0 || sx >= s.width ||
                    sy >= s.height)
                    continue;
                uint8_t* out = pixel_at(d, int32_t(dx), int32_t(dy));
                const uint8_t* in = pixel_at(s, int32_t(sx), int32_t(sy));
                const uint8_t opacity = blend ? pixel_at(m, int32_t(sx), int32_t(sy))[0] : 0;
                for (int c = 0; c < 3; ++c)
                    out[c] = blend ? mask_blend(out[c], in[c], opacity) : in[c];
            }
    }
    return 0;
}

int32_t velblit_reference(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects, int32_t count,
                          int32_t mask_flag) {
    return velblitscale_reference(dest, source, mask, rects, count, mask_flag, 1);
}
