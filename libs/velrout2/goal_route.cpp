// The cold search: towards one goal, over eight neighbours, on the caller's mask as it stands.
#include "route.h"

#include <algorithm>
#include <vector>

namespace velrout2 {

namespace {

// Reused from search to search on each thread: a cell's way in holds only when it was reached in the current
// search, so nothing is cleared between searches.
struct search_scratch {
    std::vector<uint32_t> reached_in;
    std::vector<int32_t> came_from;
    std::vector<int32_t> front, next;
    uint32_t search = 0;

    void begin(std::size_t cells) {
        if (reached_in.size() != cells) {
            reached_in.assign(cells, 0);
            came_from.resize(cells);
            search = 0;
        }
        if (++search == 0) {
            std::fill(reached_in.begin(), reached_in.end(), 0);
            search = 1;
        }
        front.clear();
        next.clear();
    }
};

} // namespace

void goal_directed_route(const route_setup& s, int32_t* xs, int32_t* ys, int32_t* count) {
    *count = 0;
    const dib_view& v = s.view;
    const int32_t w = v.width, h = v.height;
    if (!v.holds(s.source) || !v.holds(s.goal) || v.stride != std::ptrdiff_t(w) * 3)
        return;
    const std::ptrdiff_t band_lo = std::ptrdiff_t(ROUTE_BAND_FIRST) * w;
    const std::ptrdiff_t band_hi = std::ptrdiff_t(route_band_end(h)) * w;
    const uint8_t* px = v.pixels;
    const auto start = int32_t(s.source / 3), goal = int32_t(s.goal / 3);
    if (start < band_lo || start >= band_hi)
        return;

    thread_local search_scratch work;
    work.begin(std::size_t(w) * std::size_t(h));
    const uint32_t now = work.search;
    uint32_t* reached = work.reached_in.data();
    int32_t* came_from = work.came_from.data();
    const auto in_band = [&](int32_t c) { return c >= band_lo && c < band_hi; };
    // Water a wave would spread through: the diagonal steps go only past such a cell.
    const auto through = [&](int32_t c) { return px[3 * std::ptrdiff_t(c)] == 0 && in_band(c); };
    bool found = false;
    const auto visit = [&](int32_t n, int32_t from) {
        if (reached[n] == now || px[3 * std::ptrdiff_t(n)] != 0)
            return;
        reached[n] = now;
        came_from[n] = from;
        if (n == goal)
            found = true;
        else if (in_band(n))
            work.next.push_back(n);
    };
    reached[start] = now;
    came_from[start] = start;
    work.front.push_back(start);
    while (!found && !work.front.empty()) {
        for (const int32_t cell : work.front) {
            const int32_t x = cell % w, row_cell = cell - x;
            // Columns wrap round: the map is a band round the globe.
            const int32_t left = (x == 0 ? w - 1 : x - 1) - x, right = (x == w - 1 ? 0 : x + 1) - x;
            visit(cell + left, cell);
            visit(cell + right, cell);
            for (const int32_t up_down : {-w, w}) {
                const int32_t n = cell + up_down;
                if (n < 0 || n >= int32_t(std::size_t(w) * std::size_t(h)))
                    continue;
                visit(n, cell);
                const bool across_row = through(n);
                for (const int32_t side : {left, right})
                    if (across_row || through(row_cell + x + side))
                        visit(n + side, cell);
            }
            if (found)
                break;
        }
        work.front.swap(work.next);
        work.next.clear();
    }
    if (!found)
        return;
    write_way_back(came_from, w, h, goal, start, xs, ys, count);
}

void write_way_back(const int32_t* came_from, int32_t width, int32_t height, int32_t goal, int32_t start,
                    int32_t* xs, int32_t* ys, int32_t* count) {
    int32_t n = 0;
    for (int32_t c = goal;; c = came_from[c]) {
        xs[n] = c % width;
        ys[n] = height - 1 - c / width;
        ++n;
        if (c == start || n > MAX_TRACE_MOVES)
            break;
    }
    xs[n] = xs[n - 1];
    ys[n] = ys[n - 1];
    *count = n + 1;
}

} // namespace velrout2
