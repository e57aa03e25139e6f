// The route search done literally, kept as the yardstick for the library's wave front.
#include "velrout_reference.h"

#include "route.h"

using namespace velrout2;

namespace {

// Finds a route by flooding a working copy of the mask. prepare_route supplies the copy and its
// view, sweep_band spreads one wave value per pass over the whole band until the goal is met or
// nothing more fills, and finish_route receives the outcome with the output pointers.
bool sweep_band(const dib_view& v) {
    const int32_t band_end = route_band_end(v.height);
    const std::ptrdiff_t st = v.stride;
    uint8_t wave = 1, next_wave = 2;
    for (;;) {
        bool progress = false, reached = false;
        for (int32_t r = ROUTE_BAND_FIRST; r < band_end; ++r)
            for (int32_t x = 0; x < v.width; ++x) {
                // Cells are three bytes apart: with a stride of 300, row 2, column 5 starts at
                // byte 615.
                const std::ptrdiff_t cell = std::ptrdiff_t(r) * st + 3 * x;
                if (v.pixels[cell] != wave)
                    continue;
                const std::ptrdiff_t around[4] = {cell + 3, cell - 3, cell - st, cell + st};
                for (std::ptrdiff_t n : around) {
                    if (!v.holds(n))
                        continue;
                    if (v.pixels[n] == 0) {
                        // Writing next_wave instead of wave keeps a freshly filled cell from
                        // spreading within the same pass.
                        v.pixels[n] = next_wave;
                        progress = true;
                    } else if (v.pixels[n] == GOAL_MARK) {
                        v.pixels[n] = next_wave;
                        reached = true;
                    }
                }
            }
        if (reached || !progress)
            return reached;
        wave = next_wave;
        next_wave = wave_after(next_wave);
    }
}

} // namespace

vel_bitmap velrout_reference(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             int32_t* xs, int32_t* ys, int32_t* count) {
    route_setup s = prepare_route(mask, x1, y1, x2, y2);
    // On this early return xs, ys and count stay untouched.
    if (s.copy == 0 || !s.searchable)
        return s.copy;
    const bool reached = route_band_end(s.view.height) > ROUTE_BAND_FIRST && sweep_band(s.view);
    finish_route(s, reached, xs, ys, count);
    return s.copy;
}
