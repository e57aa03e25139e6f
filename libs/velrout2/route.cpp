// The route search: a wave spread over the sea mask from the source, traced back from the goal.
#include "route.h"

#include <cstring>
#include <vector>

namespace velrout2 {

namespace {

bool is_water(const dib_view& v, std::ptrdiff_t off) { return v.holds(off) && v.pixels[off] == 0; }

// Moves the point to the nearest water within distance 19, in the search's fixed order, never onto `taken`
// (the source's mark is no water for the goal). Neighbours are taken in storage order, so a step past a
// row's end lands in the next row.
std::ptrdiff_t relocate(const dib_view& v, std::ptrdiff_t p, std::ptrdiff_t taken) {
    auto free_water = [&](std::ptrdiff_t c) { return c != taken && is_water(v, c); };
    if (free_water(p))
        return p;
    const std::ptrdiff_t s = v.stride;
    for (int i = 1; i <= 19; ++i) {
        // Each distance tries eight points, straight and diagonal, not the whole square ring:
        // water 2 columns and 1 row away is passed over.
        const std::ptrdiff_t dx = 3 * i, dy = s * i; // picture y + i is stored row - i
        const std::ptrdiff_t candidates[8] = {p + dx,      p - dx,      p - dy,      p + dy,
                                              p + dx + dy, p + dx - dy, p - dx + dy, p - dx - dy};
        for (std::ptrdiff_t c : candidates)
            if (free_water(c))
                return c;
    }
    // With no water found the point comes back unmoved, so the result may still be land, or
    // `taken` itself.
    return p;
}

// The mark goes into the blue byte; green is cleared so that recolour does not treat a marked cell
// on white land as land.
void mark(const dib_view& v, std::ptrdiff_t p, uint8_t value) {
    if (!v.holds(p))
        return;
    v.pixels[p] = value;
    v.pixels[p + 1] = 0;
}

int32_t clamp_row(int32_t r, int32_t height) {
    if (r < ROUTE_BAND_FIRST)
        r = ROUTE_BAND_FIRST;
    if (r > height - 21)
        r = height - 21;
    // Masks lower than the band: keep the point inside the bitmap at least.
    if (r < 0)
        r = 0;
    if (r > height - 1)
        r = height - 1;
    return r;
}

int32_t clamp_column(int32_t x, int32_t width) { return x < 0 ? 0 : (x > width - 1 ? width - 1 : x); }

// Stored row 0 is the picture's bottom line: with height 100, an offset in row 30 is written as y
// = 69.
void write_entry(const dib_view& v, std::ptrdiff_t p, int32_t* xs, int32_t* ys, int32_t n) {
    const auto r = int32_t(p / v.stride);
    xs[n] = int32_t((p % v.stride) / 3);
    ys[n] = v.height - 1 - r;
}

void recolour(const dib_view& v) {
    for (int32_t r = 0; r < v.height; ++r) {
        uint8_t* row = v.pixels + std::ptrdiff_t(r) * v.stride;
        for (int32_t x = 0; x < v.width; ++x) {
            uint8_t* px = row + 3 * x;
            // Green is tested first because white land has red 255 too. Land turns black, and
            // traced cells, whose red was set to 255, turn white. Elsewhere clearing blue wipes
            // the wave values.
            if (px[1] == 255) {
                px[0] = px[1] = px[2] = 0;
            } else if (px[2] == 255) {
                px[0] = px[1] = px[2] = 255;
            } else {
                px[0] = 0;
            }
        }
    }
}

void place_ends(route_setup& s, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const dib_view& v = s.view;
    const int32_t r1 = clamp_row(v.height - 1 - y1, v.height);
    const int32_t r2 = clamp_row(v.height - 1 - y2, v.height);
    const std::ptrdiff_t p1 = std::ptrdiff_t(r1) * v.stride + 3 * clamp_column(x1, v.width);
    const std::ptrdiff_t p2 = std::ptrdiff_t(r2) * v.stride + 3 * clamp_column(x2, v.width);
    // The source is settled before the goal, whose search has to skip it; -1 is no cell's offset
    // and stands for nothing taken.
    s.source = relocate(v, p1, -1);
    s.goal = relocate(v, p2, v.holds(s.source) ? s.source : -1);
}

} // namespace

route_setup prepare_route(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    route_setup s;
    const dib_view src = view_dib(mask);
    if (!src.valid())
        return s;
    s.copy = create_dib_copy(mask, -1, -1, 0, 0);
    if (s.copy == 0)
        return s;
    s.view = view_dib(s.copy);
    std::memcpy(s.view.pixels, src.pixels, s.view.image_size);
    // Tested after the copying, so a mask that cannot be searched still has its pixels in the
    // copy.
    if (!src.is_plain_24())
        return s;
    s.searchable = true;
    place_ends(s, x1, y1, x2, y2);
    // Marks come after both ends are placed, since a mark makes its cell no longer water. If both
    // ends share a cell, the goal's mark stays.
    mark(s.view, s.source, SOURCE_MARK);
    mark(s.view, s.goal, GOAL_MARK);
    return s;
}

// Places the ends as prepare_route does, but the view is the caller's own bitmap: no marks are
// written, and picture = false keeps the trace from reddening and recolouring it.
route_setup locate_route(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    route_setup s;
    s.picture = false;
    s.view = view_dib(mask);
    if (!s.view.is_plain_24())
        return s;
    s.searchable = true;
    place_ends(s, x1, y1, x2, y2);
    return s;
}

namespace {

// Trace back from the goal through the wave values `value_at` reports, write the entries, recolour.
template <typename ValueAt, typename Before>
void trace_and_recolour(const route_setup& s, bool reached, ValueAt value_at, Before before, int32_t* xs,
                        int32_t* ys, int32_t* count) {
    const dib_view& v = s.view;
    *count = 0;
    if (reached && v.holds(s.goal)) {
        const std::ptrdiff_t st = v.stride;
        const std::ptrdiff_t diagonal[4] = {3 + st, -3 + st, 3 - st, -3 - st};
        const std::ptrdiff_t straight[4] = {3, -3, -st, st};
        int32_t n = 0;
        std::ptrdiff_t cell = s.goal;
        write_entry(v, cell, xs, ys, n++);
        for (int32_t moves = 0; moves < MAX_TRACE_MOVES; ++moves) {
            // The wave spreads by straight steps, so a diagonal step back crosses two fronts and a
            // straight one crosses one: from value 5 the trace looks for 3 on the diagonals, then
            // for 4 beside it.
            const uint8_t value = value_at(cell);
            const uint8_t one_back = before(value);
            const uint8_t two_back = before(one_back);
            std::ptrdiff_t next = -1;
            // The first match wins, so the order of steps decides between equally short routes.
            // traced_neighbours in prepared.cpp lists the same steps and has to change with these.
            for (std::ptrdiff_t d : diagonal)
                if (v.holds(cell + d) && value_at(cell + d) == two_back) {
                    next = cell + d;
                    break;
                }
            if (next < 0)
                for (std::ptrdiff_t d : straight)
                    if (v.holds(cell + d) && value_at(cell + d) == one_back) {
                        next = cell + d;
                        break;
                    }
            if (next < 0)
                break;
            cell = next;
            // The trail goes into red because blue still holds the wave values finish_route reads.
            if (s.picture)
                v.pixels[cell + 2] = 255;
            write_entry(v, cell, xs, ys, n++);
            if (cell == s.source)
                break;
        }
        // The last cell is written twice: k moves give k + 2 entries, so xs and ys need room for
        // MAX_TRACE_MOVES + 2.
        write_entry(v, cell, xs, ys, n++);
        *count = n;
    }
    // Runs after the trace, which needs the wave values, and also when the goal was not reached.
    if (s.picture)
        recolour(v);
}

} // namespace

void finish_route(const route_setup& s, bool reached, int32_t* xs, int32_t* ys, int32_t* count) {
    const uint8_t* pixels = s.view.pixels;
    trace_and_recolour(s, reached, [pixels](std::ptrdiff_t p) { return pixels[p]; }, wave_before, xs, ys, count);
}

void finish_route_from_short_levels(const route_setup& s, const wave_window& nibbles, int32_t* xs, int32_t* ys,
                                    int32_t* count) {
    auto value_at = [&nibbles](std::ptrdiff_t p) {
        const std::ptrdiff_t cell = p / 3;
        if (cell < nibbles.first || cell >= nibbles.end)
            return uint8_t(0);
        // Two cells share a byte, the even one in the low four bits: cell 5 of the window is the
        // high half of byte 2.
        const std::ptrdiff_t at = cell - nibbles.first;
        return uint8_t((nibbles.data[at / 2] >> (4 * (at % 2))) & 15);
    };
    // Values run from 1 to SHORT_LEVELS and wrap. 0 is never looked for, so an unmarked cell
    // cannot match.
    auto before = [](uint8_t v) { return v == 1 ? SHORT_LEVELS : uint8_t(v - 1); };
    trace_and_recolour(s, s.view.holds(s.goal) && value_at(s.goal) != 0, value_at, before, xs, ys, count);
}

void finish_route_from_wave_values(const route_setup& s, const wave_window& values, int32_t* xs, int32_t* ys,
                                   int32_t* count) {
    auto value_at = [&values](std::ptrdiff_t p) {
        const std::ptrdiff_t cell = p / 3;
        return cell < values.first || cell >= values.end ? uint8_t(0) : values.data[cell - values.first];
    };
    // A nonzero value at the goal means the kept wave reached it; the bounds test has to come
    // before the lookup.
    trace_and_recolour(s, s.view.holds(s.goal) && value_at(s.goal) != 0, value_at, wave_before, xs, ys, count);
}

void finish_route_from_marks(const route_setup& s, bool reached, const search_marks& marks, int32_t* xs, int32_t* ys,
                             int32_t* count) {
    // A cell holds its search number above the low byte and the wave value in it. In search 7,
    // 0x705 reads as 5; in search 8 it reads as 0, so old marks need no clearing.
    const uint32_t now = marks.search << 8;
    auto value_at = [&marks, now](std::ptrdiff_t p) {
        const uint32_t m = marks.cells[p / 3];
        return (m & ~0xFFu) == now ? uint8_t(m) : uint8_t(0);
    };
    trace_and_recolour(s, reached, value_at, wave_before, xs, ys, count);
}

} // namespace velrout2
