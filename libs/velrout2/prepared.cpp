// Kept waves: callers route to the same ports again and again on the same few masks.
#include "prepared.h"

#include <array>
#include <cstring>
#include <list>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velrout2 {

namespace {

constexpr uint16_t UNREACHED_LEVEL = 0xFFFF; // a cell the wave never marks

// A mask's pixels as they were when its waves were spread; a mask is known by its content, so a
// changed or replaced mask never meets a wave spread on another.
struct known_mask {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
    bool pure = false; // every wave byte plain water (0) or land (255), rows unpadded
    // The bitmap last found to hold these pixels: tried first, so a caller that keeps its mask pays one
    // compare a call. Only a hint: the pixels are compared all the same.
    mutable vel_bitmap last_bitmap = 0;
};

struct kept_wave {
    std::shared_ptr<const known_mask> mask;
    std::ptrdiff_t source = 0;
    // See finish_route_from_short_levels. Empty where the short form would trace differently or the wave is
    // too long to count.
    std::vector<uint8_t> short_levels;
    // See finish_route_from_wave_values: only where the short form cannot serve, at twice its size. Both empty:
    // searches from this source stay plain.
    std::vector<uint8_t> wave_values;
    // Both forms hold only the cells from the first the wave marked to the last (the band's rows, about
    // four fifths of a mask), so that the waves of every harbour on the three masks fit the memory at once.
    std::ptrdiff_t first_cell = 0, end_cell = 0;
};

struct wave_key {
    const known_mask* mask = nullptr;
    std::ptrdiff_t source = 0;
    bool operator==(const wave_key&) const = default;
};

struct wave_key_hash {
    std::size_t operator()(const wave_key& k) const {
        return std::hash<const void*>()(k.mask) ^ (std::size_t(k.source) * 0x9E3779B97F4A7C15ull);
    }
};

using wave_list = std::list<std::shared_ptr<const kept_wave>>;

// Searches run on the caller's thread and waves may be spread ahead on another: the cache is shared under
// its lock, a kept wave is held by its search while it traces, and no wave is spread under the lock.
struct prepared_cache {
    std::mutex lock;
    std::list<std::shared_ptr<const known_mask>> masks; // most recent first
    wave_list waves;                                    // most recent first
    std::unordered_map<wave_key, wave_list::iterator, wave_key_hash> index;
    // Masks by the names their callers gave them (see fnVelroutPointsNamed): found without a compare while
    // the mask is kept.
    std::unordered_map<uint32_t, std::weak_ptr<const known_mask>> named;
    std::size_t memory = 0;
};

// Callers that spread waves ahead on a thread of their own stop it before the program ends (see
// prepare_route_wave).
prepared_cache& cache() {
    static prepared_cache c;
    return c;
}

std::size_t wave_bytes(const kept_wave& w) { return w.short_levels.size() + w.wave_values.size(); }
std::size_t mask_bytes(const known_mask& m) { return m.pixels.size(); }

bool pure_mask(const dib_view& v) {
    if (v.stride != std::ptrdiff_t(v.width) * 3)
        return false;
    for (std::size_t p = 0; p < v.image_size; p += 3)
        if (v.pixels[p] != 0 && v.pixels[p] != 255)
            return false;
    return true;
}

bool holds_pixels(const known_mask& m, const dib_view& src) {
    return m.width == src.width && m.height == src.height && m.pixels.size() == src.image_size &&
           std::memcmp(m.pixels.data(), src.pixels, src.image_size) == 0;
}

// Under the cache's lock.
std::shared_ptr<const known_mask> find_mask_by_pixels(prepared_cache& c, vel_bitmap bitmap, const dib_view& src) {
    auto found = c.masks.end();
    for (auto it = c.masks.begin(); it != c.masks.end() && found == c.masks.end(); ++it)
        if ((*it)->last_bitmap == bitmap && holds_pixels(**it, src))
            found = it;
    for (auto it = c.masks.begin(); it != c.masks.end() && found == c.masks.end(); ++it)
        if ((*it)->last_bitmap != bitmap && holds_pixels(**it, src))
            found = it;
    if (found != c.masks.end()) {
        c.masks.splice(c.masks.begin(), c.masks, found);
        c.masks.front()->last_bitmap = bitmap;
        return c.masks.front();
    }
    auto m = std::make_shared<known_mask>();
    m->width = src.width;
    m->height = src.height;
    m->pixels.assign(src.pixels, src.pixels + src.image_size);
    m->pure = pure_mask(src);
    m->last_bitmap = bitmap;
    c.masks.push_front(m);
    c.memory += mask_bytes(*m);
    return m;
}

// Under the cache's lock. A name (not 0) stands for the same pixels for good, so a mask met under it before
// is that mask; the first time, or once the mask is no longer kept, its pixels are compared.
std::shared_ptr<const known_mask> find_mask(prepared_cache& c, vel_bitmap bitmap, uint32_t name, const dib_view& src) {
    if (name == 0)
        return find_mask_by_pixels(c, bitmap, src);
    std::weak_ptr<const known_mask>& known = c.named[name];
    if (std::shared_ptr<const known_mask> m = known.lock())
        return m;
    std::shared_ptr<const known_mask> m = find_mask_by_pixels(c, bitmap, src);
    known = m;
    return m;
}

// The plain search's spread without a goal, run until it stops: the front each cell is marked in.
// Only in-band cells spread further; a pure mask holds no wave values but the source's own.
// Rows are unpadded, so the search's byte steps are whole cells and its bounds test is the cell count's.
std::vector<uint16_t> spread_levels(const known_mask& m, const dib_view& v, std::ptrdiff_t source) {
    const std::ptrdiff_t w = m.width;
    const std::ptrdiff_t cells = w * std::ptrdiff_t(m.height);
    std::vector<uint16_t> levels(std::size_t(cells), UNREACHED_LEVEL);
    const std::ptrdiff_t start = source / 3;
    levels[std::size_t(start)] = 0;
    const int32_t band_end = route_band_end(v.height);
    if (band_end <= ROUTE_BAND_FIRST)
        return levels;
    const std::ptrdiff_t band_lo = std::ptrdiff_t(ROUTE_BAND_FIRST) * w;
    const std::ptrdiff_t band_hi = std::ptrdiff_t(band_end) * w;
    // Land, and water the wave has marked: one byte a cell to test.
    std::vector<uint8_t> closed(static_cast<std::size_t>(cells));
    for (std::ptrdiff_t c = 0; c < cells; ++c)
        closed[std::size_t(c)] = m.pixels[std::size_t(3 * c)] != 0;
    closed[std::size_t(start)] = 1;
    const std::ptrdiff_t steps[4] = {1, -1, -w, w};
    std::vector<std::ptrdiff_t> front, next;
    if (start >= band_lo && start < band_hi)
        front.push_back(start);
    for (uint32_t level = 1; !front.empty(); ++level) {
        if (level >= UNREACHED_LEVEL)
            return {};
        next.clear();
        for (std::ptrdiff_t cell : front)
            for (std::ptrdiff_t d : steps) {
                const std::ptrdiff_t n = cell + d;
                if (n < 0 || n >= cells || closed[std::size_t(n)])
                    continue;
                closed[std::size_t(n)] = 1;
                levels[std::size_t(n)] = uint16_t(level);
                if (n >= band_lo && n < band_hi)
                    next.push_back(n);
            }
        front.swap(next);
    }
    return levels;
}

// The neighbours the trace looks at, as steps in cells, each with how many fronts back it looks there. Rows
// are unpadded, so a step is a whole number of cells and the bounds test is the cell count's.
using neighbour_steps = std::array<std::array<std::ptrdiff_t, 2>, 8>;
neighbour_steps traced_neighbours(std::ptrdiff_t w) {
    return {{{1 + w, 2}, {-1 + w, 2}, {1 - w, 2}, {-1 - w, 2}, {1, 1}, {-1, 1}, {-w, 1}, {w, 1}}};
}

// The cells from the first marked to the last, the first even.
std::pair<std::ptrdiff_t, std::ptrdiff_t> marked_window(const std::vector<uint16_t>& levels) {
    std::ptrdiff_t first = 0, end = std::ptrdiff_t(levels.size());
    while (first < end && levels[std::size_t(first)] == UNREACHED_LEVEL)
        ++first;
    while (end > first && levels[std::size_t(end - 1)] == UNREACHED_LEVEL)
        --end;
    return {first - first % 2, end};
}

// The short form, or nothing when some cell's neighbour would be taken or passed over differently by the
// trace: it matches the previous wave values modulo 253 but not modulo SHORT_LEVELS (or the other way), or
// it matches but was marked later (then it counts only for goals at least that far).
std::vector<uint8_t> shorten(const std::vector<uint16_t>& levels, const dib_view& v, std::ptrdiff_t first_cell,
                             std::ptrdiff_t end_cell) {
    const neighbour_steps looked_at = traced_neighbours(v.width);
    const std::ptrdiff_t cells = std::ptrdiff_t(levels.size());
    const uint16_t* level = levels.data();
    // First every cell with a neighbour more than a short count away, in plain loops the compiler can widen;
    // only those few need the exact test. Most neighbours on a wave lie one or two fronts apart.
    std::vector<uint8_t> far(levels.size(), 0);
    for (const auto& [d, back] : looked_at) {
        const std::ptrdiff_t first = d < 0 ? -d : 0, end = d > 0 ? cells - d : cells;
        const int32_t shift = int32_t(back) + int32_t(SHORT_LEVELS) - 1;
        for (std::ptrdiff_t c = first; c < end; ++c) {
            const int32_t l = level[c], n = level[c + d];
            far[std::size_t(c)] |= uint8_t((l != UNREACHED_LEVEL) & (n != UNREACHED_LEVEL) &
                                           (uint32_t(n - l + shift) > uint32_t(2 * (SHORT_LEVELS - 1))));
        }
    }
    for (std::ptrdiff_t c = 0; c < cells; ++c) {
        if (!far[std::size_t(c)])
            continue;
        const int32_t l = level[c];
        for (const auto& [d, back] : looked_at) {
            const std::ptrdiff_t p = c + d;
            if (p < 0 || p >= cells)
                continue;
            const int32_t n = level[p];
            if (n == UNREACHED_LEVEL)
                continue;
            const int32_t difference = n - (l - int32_t(back));
            if (difference > -int32_t(SHORT_LEVELS) && difference < int32_t(SHORT_LEVELS))
                continue; // a match both ways (0, and then nearer) or neither
            const bool wave_match = difference % 253 == 0;
            const bool short_match = difference % SHORT_LEVELS == 0;
            if (wave_match != short_match || (wave_match && n > l))
                return {};
        }
    }
    std::vector<uint8_t> nibbles(std::size_t(end_cell - first_cell + 1) / 2, 0);
    for (std::ptrdiff_t c = first_cell; c < end_cell; ++c)
        if (level[c] != UNREACHED_LEVEL) {
            const std::ptrdiff_t at = c - first_cell;
            nibbles[std::size_t(at / 2)] |= uint8_t((level[c] % SHORT_LEVELS + 1) << (4 * (at % 2)));
        }
    return nibbles;
}

// The plain search's own wave values, or nothing when a neighbour the trace looks at lies a whole cycle of
// values or more farther out: the full wave has marked it with a matching value, the plain search not yet.
std::vector<uint8_t> plain_wave_values(const std::vector<uint16_t>& levels, const dib_view& v,
                                       std::ptrdiff_t first_cell, std::ptrdiff_t end_cell) {
    const neighbour_steps looked_at = traced_neighbours(v.width);
    const std::ptrdiff_t cells = std::ptrdiff_t(levels.size());
    const uint16_t* level = levels.data();
    constexpr int32_t CYCLE = 253;
    for (const auto& [d, back] : looked_at) {
        const std::ptrdiff_t first = d < 0 ? -d : 0, end = d > 0 ? cells - d : cells;
        for (std::ptrdiff_t c = first; c < end; ++c) {
            const int32_t l = level[c], n = level[c + d];
            const int32_t difference = n - (l - int32_t(back));
            if (l != UNREACHED_LEVEL && n != UNREACHED_LEVEL && difference >= CYCLE && difference % CYCLE == 0)
                return {};
        }
    }
    std::vector<uint8_t> values(std::size_t(end_cell - first_cell), 0);
    for (std::ptrdiff_t c = first_cell; c < end_cell; ++c)
        if (level[c] != UNREACHED_LEVEL)
            values[std::size_t(c - first_cell)] = uint8_t(level[c] % CYCLE + 1);
    return values;
}

// Under the cache's lock.
void trim(prepared_cache& c) {
    // The newest wave stays: its search is under way.
    while (c.memory > PREPARED_MEMORY_LIMIT && c.waves.size() > 1) {
        const kept_wave& oldest = *c.waves.back();
        c.memory -= wave_bytes(oldest);
        c.index.erase(wave_key{oldest.mask.get(), oldest.source});
        c.waves.pop_back();
    }
    // Masks no kept wave uses any more go too (a search under way may still hold one).
    for (auto it = c.masks.begin(); it != c.masks.end();) {
        if (it->use_count() == 1 && c.memory > PREPARED_MEMORY_LIMIT) {
            c.memory -= mask_bytes(**it);
            it = c.masks.erase(it);
        } else {
            ++it;
        }
    }
}

// Under the cache's lock: the kept wave, now the most recent, or null.
std::shared_ptr<const kept_wave> kept_wave_for(prepared_cache& c, const known_mask* m, std::ptrdiff_t source) {
    const auto known = c.index.find(wave_key{m, source});
    if (known == c.index.end())
        return nullptr;
    c.waves.splice(c.waves.begin(), c.waves, known->second);
    return c.waves.front();
}

// Outside the lock: the wave spread over the whole mask and shortened, as long as it takes.
std::shared_ptr<const kept_wave> spread_wave(const std::shared_ptr<const known_mask>& m, std::ptrdiff_t source) {
    auto w = std::make_shared<kept_wave>();
    w->mask = m;
    w->source = source;
    dib_view v;
    v.width = m->width;
    v.height = m->height;
    if (const std::vector<uint16_t> levels = spread_levels(*m, v, source); !levels.empty()) {
        std::tie(w->first_cell, w->end_cell) = marked_window(levels);
        w->short_levels = shorten(levels, v, w->first_cell, w->end_cell);
        if (w->short_levels.empty())
            w->wave_values = plain_wave_values(levels, v, w->first_cell, w->end_cell);
    }
    return w;
}

// The wave of `source` on the mask held by `bitmap`, kept or spread now; null when such searches stay plain.
// With `not_kept` a wave not kept yet is not spread either: null, and *not_kept set.
std::shared_ptr<const kept_wave> wave_for(vel_bitmap bitmap, uint32_t name, const dib_view& src, std::ptrdiff_t source,
                                          bool* not_kept = nullptr) {
    prepared_cache& c = cache();
    std::shared_ptr<const known_mask> m;
    {
        const std::lock_guard held(c.lock);
        m = find_mask(c, bitmap, name, src);
        if (!m->pure)
            return nullptr;
        if (auto w = kept_wave_for(c, m.get(), source))
            return w;
        if (not_kept != nullptr) {
            *not_kept = true;
            return nullptr;
        }
    }
    std::shared_ptr<const kept_wave> w = spread_wave(m, source);
    const std::lock_guard held(c.lock);
    // Spread meanwhile on another thread: the same wave, the one kept stays.
    if (auto kept = kept_wave_for(c, m.get(), source))
        return kept;
    c.waves.push_front(w);
    c.index.emplace(wave_key{m.get(), source}, c.waves.begin());
    c.memory += wave_bytes(*w);
    trim(c);
    return w;
}

// The mask as the kept waves need it: plain 24-bit, rows unpadded.
bool unpadded_24(const dib_view& src) { return src.is_plain_24() && src.stride == std::ptrdiff_t(src.width) * 3; }

} // namespace

bool finish_prepared_route(vel_bitmap mask, uint32_t name, const route_setup& s, int32_t* xs, int32_t* ys,
                           int32_t* count, bool* not_kept) {
    const dib_view src = view_dib(mask);
    const dib_view& v = s.view;
    if (!s.searchable || !unpadded_24(src) || !v.holds(s.source) || !v.holds(s.goal) || s.goal == s.source)
        return false;
    // The goal's mark must stand where the wave would have marked plain water.
    if (src.pixels[s.goal] != 0)
        return false;
    const std::shared_ptr<const kept_wave> w = wave_for(mask, name, src, s.source, not_kept);
    if (!w)
        return false;
    if (!w->short_levels.empty())
        finish_route_from_short_levels(s, {w->short_levels.data(), w->first_cell, w->end_cell}, xs, ys, count);
    else if (!w->wave_values.empty())
        finish_route_from_wave_values(s, {w->wave_values.data(), w->first_cell, w->end_cell}, xs, ys, count);
    else
        return false;
    return true;
}

bool prepare_route_wave(vel_bitmap mask, uint32_t name, int32_t x, int32_t y) {
    // The cache first, even for no mask: a caller's worker built after it is stopped before it goes.
    cache();
    const route_setup s = locate_route(mask, x, y, x, y);
    const dib_view src = view_dib(mask);
    if (!s.searchable || !unpadded_24(src) || !s.view.holds(s.source))
        return false;
    return wave_for(mask, name, src, s.source) != nullptr;
}

void forget_prepared_routes() {
    prepared_cache& c = cache();
    const std::lock_guard held(c.lock);
    c.waves.clear();
    c.index.clear();
    c.masks.clear();
    c.named.clear();
    c.memory = 0;
}

std::size_t prepared_route_memory() {
    prepared_cache& c = cache();
    const std::lock_guard held(c.lock);
    return c.memory;
}

} // namespace velrout2
