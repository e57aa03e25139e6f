// The goal-directed search done plainly: fresh arrays, a queue, the textbook loop.
#include "goal_route_reference.h"

#include "route.h"

#include <cstdlib>
#include <queue>
#include <vector>

using namespace velrout2;

void goal_route_reference(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* xs,
                          int32_t* ys, int32_t* count) {
    *count = 0;
    const route_setup s = locate_route(mask, x1, y1, x2, y2);
    const dib_view& v = s.view;
    if (!s.searchable || !v.holds(s.source) || !v.holds(s.goal) || v.stride != v.width * 3)
        return;
    const int w = v.width, h = v.height, band_end = route_band_end(h);
    const int start = int(s.source / 3), goal = int(s.goal / 3);
    auto water = [&](int x, int row) { return v.pixels[std::ptrdiff_t(row) * v.stride + 3 * x] == 0; };
    auto in_band = [&](int row) { return row >= ROUTE_BAND_FIRST && row < band_end; };
    if (!in_band(start / w))
        return;

    std::vector<int> from(std::size_t(w) * h, -1);
    std::queue<int> open;
    from[std::size_t(start)] = start;
    open.push(start);
    while (!open.empty() && from[std::size_t(goal)] < 0) {
        const int here = open.front();
        open.pop();
        const int x = here % w, row = here / w;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0)
                    continue;
                const int nx = (x + dx + w) % w, nrow = row + dy;
                if (nrow < 0 || nrow >= h || !water(nx, nrow))
                    continue;
                if (dx != 0 && dy != 0 && !(water(nx, row) && in_band(row)) && !(water(x, nrow) && in_band(nrow)))
                    continue;
                const int there = nrow * w + nx;
                if (from[std::size_t(there)] >= 0)
                    continue;
                from[std::size_t(there)] = here;
                if (in_band(nrow))
                    open.push(there);
            }
    }
    if (from[std::size_t(goal)] < 0)
        return;
    int32_t n = 0;
    for (int c = goal;; c = from[std::size_t(c)]) {
        xs[n] = c % w;
        ys[n] = h - 1 - c / w;
        ++n;
        if (c == start || n > MAX_TRACE_MOVES)
            break;
    }
    xs[n] = xs[n - 1];
    ys[n] = ys[n - 1];
    *count = n + 1;
}

int32_t goal_route_steps(int32_t width, const int32_t* xs, const int32_t* ys, int32_t count) {
    for (int32_t k = 1; k + 1 < count; ++k) {
        int32_t dx = std::abs(xs[k] - xs[k - 1]);
        if (width - dx < dx)
            dx = width - dx;
        const int32_t dy = std::abs(ys[k] - ys[k - 1]);
        if (dx > 1 || dy > 1 || dx + dy == 0)
            return -1;
    }
    return count > 0 ? count - 2 : 0;
}
