// The library's version and route-search exports.
#include "prepared.h"
#include "route.h"

#include <array>
#include <cstdlib>
#include <vector>

using namespace velrout2;

namespace {

constexpr int32_t VELROUT2_VERSION = 274;

// Spreads the wave one front at a time. A sweep of the whole band only ever expands the cells
// holding the current wave value: the front marked by the previous sweep, plus cells that
// held that value before the search (old fronts have no water left around them). Expanding
// just those gives the band sweep's marks at a fraction of its cost.
bool spread_wave(const dib_view& v) {
    const int32_t band_end = route_band_end(v.height);
    if (band_end <= ROUTE_BAND_FIRST)
        return false;
    const std::ptrdiff_t st = v.stride;
    const std::ptrdiff_t band_lo = std::ptrdiff_t(ROUTE_BAND_FIRST) * st;
    const std::ptrdiff_t band_hi = std::ptrdiff_t(band_end) * st;
    // With padded rows a storage-order step can land between pixels; the sweep never visits
    // such a place, so it joins no front.
    const bool padded = st != std::ptrdiff_t(v.width) * 3;
    auto in_band = [&](std::ptrdiff_t p) {
        if (p < band_lo || p >= band_hi)
            return false;
        const std::ptrdiff_t col = p % st;
        return !padded || (col % 3 == 0 && col / 3 < v.width);
    };

    std::array<std::vector<std::ptrdiff_t>, 254> preset; // cells in the band holding 1..253
    for (std::ptrdiff_t row = band_lo; row < band_hi; row += st)
        for (int32_t x = 0; x < v.width; ++x) {
            const uint8_t b = v.pixels[row + 3 * x];
            if (b >= 1 && b <= 253)
                preset[b].push_back(row + 3 * x);
        }

    std::vector<std::ptrdiff_t> front, next;
    const std::ptrdiff_t steps[4] = {3, -3, -st, st}; // right, left, below, above
    uint8_t wave = 1, next_wave = 2;
    for (;;) {
        bool progress = false, reached = false;
        next.clear();
        auto expand = [&](std::ptrdiff_t cell) {
            for (std::ptrdiff_t d : steps) {
                const std::ptrdiff_t n = cell + d;
                if (!v.holds(n))
                    continue;
                uint8_t& b = v.pixels[n];
                if (b == 0) {
                    b = next_wave;
                    progress = true;
                    if (in_band(n))
                        next.push_back(n);
                } else if (b == GOAL_MARK) {
                    b = next_wave;
                    reached = true;
                }
            }
        };
        for (std::ptrdiff_t cell : front)
            expand(cell);
        for (std::ptrdiff_t cell : preset[wave])
            expand(cell);
        if (reached)
            return true;
        if (!progress)
            return false;
        front.swap(next);
        wave = next_wave;
        next_wave = wave_after(next_wave);
    }
}

// The search with its marked copy of the mask; a kept wave answers it when one can (`kept_first`).
vel_bitmap search_route(vel_bitmap mask, uint32_t name, bool kept_first, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2, int32_t* xs, int32_t* ys, int32_t* count) {
    route_setup s = prepare_route(mask, x1, y1, x2, y2);
    if (s.copy == 0 || !s.searchable)
        return s.copy;
    if (kept_first && finish_prepared_route(mask, name, s, xs, ys, count))
        return s.copy;
    const bool reached = spread_wave(s.view);
    finish_route(s, reached, xs, ys, count);
    return s.copy;
}

} // namespace

extern "C" {

int32_t fnVelVersion(void) { return VELROUT2_VERSION; }

vel_bitmap fnVelrout(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* xs,
                     int32_t* ys, int32_t* count) {
    return search_route(mask, 0, true, x1, y1, x2, y2, xs, ys, count);
}

int32_t fnVelroutPoints(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* xs,
                        int32_t* ys, int32_t* count) {
    return fnVelroutPointsNamed(mask, 0, x1, y1, x2, y2, xs, ys, count);
}

int32_t fnVelroutPrepare(vel_bitmap mask, int32_t x1, int32_t y1) { return fnVelroutPrepareNamed(mask, 0, x1, y1); }

int32_t fnVelroutPointsNamed(vel_bitmap mask, uint32_t name, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             int32_t* xs, int32_t* ys, int32_t* count) {
    // A kept wave answers without copying the mask; anything else takes the full search and drops its picture.
    // A named mask's wave not kept yet is left to fnVelroutPrepareNamed: meanwhile the plain search answers on
    // the mask itself, its wave stopped at the goal's front, with the very route the kept wave will give.
    const route_setup s = locate_route(mask, x1, y1, x2, y2);
    bool not_kept = false;
    if (s.searchable && finish_prepared_route(mask, name, s, xs, ys, count, name != 0 ? &not_kept : nullptr))
        return 1;
    if (not_kept) {
        goal_directed_route(s, xs, ys, count);
        return 2;
    }
    const vel_bitmap copy = search_route(mask, name, false, x1, y1, x2, y2, xs, ys, count);
    std::free(reinterpret_cast<void*>(copy));
    return copy == 0 ? 0 : 1;
}

int32_t fnVelroutPrepareNamed(vel_bitmap mask, uint32_t name, int32_t x1, int32_t y1) {
    return prepare_route_wave(mask, name, x1, y1) ? 1 : 0;
}

} // extern "C"
