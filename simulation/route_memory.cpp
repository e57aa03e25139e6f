// Remembered sea routes: the search is deterministic for one mask and one pair of end points.
#include "simulation/route_memory.h"

#include "core/globals.h"
#include "simulation/routes.h"

#include <bit>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Enough for every pair of the data set's harbours on its three masks with room to spare; past it the
// routes used least recently go.
constexpr std::size_t DEFAULT_MEMORY_LIMIT = std::size_t(128) << 20;

struct route_key {
    uint32_t mask_version = 0; // see sea_mask_version
    double to_x = 0, to_y = 0, from_x = 0, from_y = 0;
    bool operator==(const route_key&) const = default;
};

struct route_key_hash {
    std::size_t operator()(const route_key& k) const {
        uint64_t h = k.mask_version;
        for (const double v : {k.to_x, k.to_y, k.from_x, k.from_y})
            h = (h ^ std::bit_cast<uint64_t>(v)) * 0x9E3779B97F4A7C15ull;
        return std::size_t(h ^ (h >> 29));
    }
};

// The route buffer's points and running whole miles, about a byte each: the search's inner cells are whole
// grid cells, nearly always a neighbour of the one before, and a step between neighbours is a few miles.
// The length is the one get_route_length gave.
struct remembered_route {
    route_key key;
    bool found = false; // false: the search found no way
    int16_t first_inner_x = 0, first_inner_y = 0;
    int32_t count = 0;
    double first_x = 0, first_y = 0, last_x = 0, last_y = 0;
    double length = 0;
    // The step from each inner cell to the next ((dx + 1) x 3 + dy + 1), then the miles each point adds.
    std::vector<uint8_t> steps;

    std::size_t bytes() const {
        // The list and hash nodes around the record, roughly.
        constexpr std::size_t NODES = 6 * sizeof(void*) + sizeof(route_key);
        return sizeof(remembered_route) + NODES + steps.capacity();
    }
};

struct route_store {
    std::list<remembered_route> routes; // most recently used first
    std::unordered_map<route_key, std::list<remembered_route>::iterator, route_key_hash> index;
    std::size_t bytes = 0;
    std::size_t limit = DEFAULT_MEMORY_LIMIT;
};

route_store& memory() {
    static route_store store;
    return store;
}

// The trace may step across the date line from one edge column of the grid to the other.
constexpr int32_t GRID_COLUMNS = 720;
int32_t column_after(int32_t x, int32_t dx) { return (x + dx + GRID_COLUMNS) % GRID_COLUMNS; }

// Marks for a step to a cell that is no neighbour and for a step of many miles; four bytes follow.
constexpr uint8_t FAR_STEP = 9;
constexpr uint8_t MANY_MILES = 255;
void put(std::vector<uint8_t>& bytes, int32_t v) {
    for (int32_t b = 0; b < 4; ++b)
        bytes.push_back(uint8_t(uint32_t(v) >> (8 * b)));
}
int32_t take(const uint8_t*& at) {
    uint32_t v = 0;
    for (int32_t b = 0; b < 4; ++b)
        v |= uint32_t(*at++) << (8 * b);
    return int32_t(v);
}

bool whole_cell(double v) { return v == double(int16_t(v)) && v >= 0 && v <= 32767; }

// The buffer as a remembered route, or false when it does not pack (then it is not remembered).
bool remember(remembered_route& r) {
    const int32_t n = g_route_count;
    r.found = true;
    r.count = n;
    r.first_x = g_route_x.at(0);
    r.first_y = g_route_y.at(0);
    r.last_x = g_route_x.at(std::size_t(n - 1));
    r.last_y = g_route_y.at(std::size_t(n - 1));
    r.steps.clear();
    r.steps.reserve(std::size_t(2 * n));
    int32_t x = 0, y = 0;
    for (int32_t k = 1; k < n - 2; ++k) {
        const double gx = g_route_x.at(std::size_t(k)), gy = g_route_y.at(std::size_t(k));
        if (!whole_cell(gx) || !whole_cell(gy))
            return false;
        const int32_t dy = int32_t(gy) - y;
        int32_t dx = int32_t(gx) - x;
        dx = dx > 1 ? dx - GRID_COLUMNS : dx < -1 ? dx + GRID_COLUMNS : dx;
        if (k == 1) {
            r.first_inner_x = int16_t(gx);
            r.first_inner_y = int16_t(gy);
        } else if (dx < -1 || dx > 1 || dy < -1 || dy > 1 || column_after(x, dx) != int32_t(gx)) {
            r.steps.push_back(FAR_STEP);
            put(r.steps, int32_t(gx) << 16 | int32_t(gy));
        } else {
            r.steps.push_back(uint8_t((dx + 1) * 3 + dy + 1));
        }
        x = int32_t(gx);
        y = int32_t(gy);
    }
    r.length = get_route_length();
    for (int32_t k = 1; k < n; ++k) {
        const int32_t miles = g_route_dist.at(std::size_t(k)) - g_route_dist.at(std::size_t(k - 1));
        if (miles >= 0 && miles < MANY_MILES) {
            r.steps.push_back(uint8_t(miles));
        } else {
            r.steps.push_back(MANY_MILES);
            put(r.steps, miles);
        }
    }
    r.steps.shrink_to_fit();
    return true;
}

void drop_oldest(route_store& m) {
    m.bytes -= m.routes.back().bytes();
    m.index.erase(m.routes.back().key);
    m.routes.pop_back();
}

void keep(remembered_route& r) {
    route_store& m = memory();
    m.bytes += r.bytes();
    m.routes.push_front(std::move(r));
    m.index.emplace(m.routes.front().key, m.routes.begin());
    while (m.bytes > m.limit && m.routes.size() > 1)
        drop_oldest(m);
}

// As the search leaves the buffer: no way leaves the old points in place with a count of 0.
double recall(const remembered_route& r) {
    if (!r.found) {
        g_route_count = 0;
        return 0;
    }
    const int32_t n = r.count;
    g_route_count = n;
    g_route_x.at(0) = r.first_x;
    g_route_y.at(0) = r.first_y;
    const uint8_t* step = r.steps.data();
    int32_t x = r.first_inner_x, y = r.first_inner_y;
    for (int32_t k = 1; k < n - 2; ++k) {
        if (k > 1 && *step == FAR_STEP) {
            const int32_t cell = take(++step);
            x = cell >> 16;
            y = int16_t(cell & 0xFFFF);
        } else if (k > 1) {
            x = column_after(x, *step / 3 - 1);
            y += *step % 3 - 1;
            ++step;
        }
        g_route_x.at(std::size_t(k)) = x;
        g_route_y.at(std::size_t(k)) = y;
    }
    for (int32_t k = n - 2; k < n; ++k) {
        g_route_x.at(std::size_t(k)) = r.last_x;
        g_route_y.at(std::size_t(k)) = r.last_y;
    }
    int32_t miles = 0;
    g_route_dist.at(0) = 0;
    for (int32_t k = 1; k < n; ++k)
        g_route_dist.at(std::size_t(k)) = miles += *step == MANY_MILES ? take(++step) : *step++;
    return r.length;
}


// The first time a mask serves, the waves of every harbour on it are spread ahead, off the clock's hours.
void spread_harbour_waves(int32_t ship_type, uint32_t mask_version) {
    static std::unordered_set<uint32_t> spread;
    if (!spread.insert(mask_version).second)
        return;
    std::vector<std::array<double, 2>> harbours;
    for (int32_t h = 0; h < glob_hafen_cnt; ++h) {
        const HarbourRecord& harbour = g_harbours.at(std::size_t(h));
        harbours.push_back({(harbour.x + 180) * 2, (harbour.y + 90) * 2});
    }
    spread_sea_route_waves_ahead(ship_type, harbours);
}

} // namespace

double find_remembered_route(int32_t ship_type, double to_x, double to_y, double from_x, double from_y) {
    route_key key{sea_mask_version(ship_type), to_x, to_y, from_x, from_y};
    spread_harbour_waves(ship_type, key.mask_version);
    route_store& m = memory();
    if (const auto known = m.index.find(key); known != m.index.end()) {
        m.routes.splice(m.routes.begin(), m.routes, known->second);
        return recall(*known->second);
    }
    find_sea_route(ship_type, nullptr, to_x, to_y, from_x, from_y);
    remembered_route r;
    r.key = key;
    if (g_route_count == 0) {
        // No way through the water of a mask that serves stays so; a mask that cannot serve may be mended.
        if (sea_mask_ready(ship_type))
            keep(r);
        return 0;
    }
    // The exact start first and the exact destination in the last two points, as the search leaves them.
    if (g_route_count >= 3 && g_route_x.at(std::size_t(g_route_count - 2)) == g_route_x.at(std::size_t(g_route_count - 1)) &&
        g_route_y.at(std::size_t(g_route_count - 2)) == g_route_y.at(std::size_t(g_route_count - 1)) && remember(r)) {
        keep(r);
        return memory().routes.front().length;
    }
    return get_route_length();
}

void spread_route_waves_ahead() {
    for (int32_t t = 0; t < ship_info_cnt; ++t)
        spread_harbour_waves(t, sea_mask_version(t));
}

void forget_remembered_routes() {
    route_store& m = memory();
    m.routes.clear();
    m.index.clear();
    m.bytes = 0;
}

int32_t remembered_route_count() { return int32_t(memory().routes.size()); }

std::size_t remembered_route_bytes() { return memory().bytes; }

bool route_is_remembered(int32_t ship_type, double to_x, double to_y, double from_x, double from_y) {
    return memory().index.contains(route_key{sea_mask_version(ship_type), to_x, to_y, from_x, from_y});
}

std::size_t set_route_memory_limit(std::size_t bytes) {
    route_store& m = memory();
    const std::size_t old = m.limit;
    m.limit = bytes;
    while (m.bytes > m.limit && !m.routes.empty())
        drop_oldest(m);
    return old;
}
