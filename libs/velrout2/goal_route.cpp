// The cold search: the plain search's wave towards one goal, on the caller's mask as it stands.
#include "route.h"

#include <algorithm>
#include <vector>

namespace velrout2 {

namespace {

// Reused from search to search on each thread: a cell's mark holds only when its upper bits name the current
// search, so nothing is cleared between searches.
struct search_scratch {
    std::vector<uint32_t> marks;
    std::vector<int32_t> front, next;
    uint32_t search = 0;

    void begin(std::size_t cells) {
        if (marks.size() != cells) {
            marks.assign(cells, 0);
            search = 0;
        }
        if (++search > MAX_SEARCH_MARK) {
            std::fill(marks.begin(), marks.end(), 0);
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
    const int32_t w = v.width;
    const auto cells = int32_t(std::size_t(w) * std::size_t(v.height));
    if (!v.holds(s.source) || !v.holds(s.goal) || v.stride != std::ptrdiff_t(w) * 3)
        return;
    const int32_t band_end = route_band_end(v.height);
    const int32_t band_lo = ROUTE_BAND_FIRST * w, band_hi = band_end * w;
    const auto start = int32_t(s.source / 3), goal = int32_t(s.goal / 3);

    thread_local search_scratch work;
    work.begin(std::size_t(cells));
    const uint32_t now = work.search << 8;
    uint32_t* marks = work.marks.data();
    const uint8_t* px = v.pixels;
    marks[start] = now | SOURCE_MARK;
    if (band_end > ROUTE_BAND_FIRST && start >= band_lo && start < band_hi)
        work.front.push_back(start);
    // Front by front as the plain search spreads (storage-order steps, only cells inside the band spreading
    // further), the goal's front completed, so the trace meets the very values the plain search leaves.
    bool reached = false;
    for (uint8_t value = wave_after(SOURCE_MARK); !reached && !work.front.empty(); value = wave_after(value)) {
        for (const int32_t cell : work.front)
            for (const int32_t n : {cell + 1, cell - 1, cell - w, cell + w}) {
                if (n < 0 || n >= cells || (marks[n] & ~0xFFu) == now || px[3 * std::ptrdiff_t(n)] != 0)
                    continue;
                marks[n] = now | value;
                if (n == goal)
                    reached = true;
                else if (n >= band_lo && n < band_hi)
                    work.next.push_back(n);
            }
        work.front.swap(work.next);
        work.next.clear();
    }
    finish_route_from_marks(s, reached, {marks, work.search}, xs, ys, count);
}

} // namespace velrout2
