// Remembered sea routes: the search is deterministic for one mask and one pair of end points.
#include "simulation/route_memory.h"

#include "core/globals.h"
#include "simulation/routes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

namespace {

// A full memory is cleared rather than sorted out: a route is searched again at most once more.
constexpr std::size_t MEMORY_LIMIT = 16384;

struct route_key {
    QString mask_file;
    qint64 modified = 0;
    qint64 size = 0;
    double to_x = 0, to_y = 0, from_x = 0, from_y = 0;

    bool operator<(const route_key& o) const {
        return std::tie(mask_file, modified, size, to_x, to_y, from_x, from_y) <
               std::tie(o.mask_file, o.modified, o.size, o.to_x, o.to_y, o.from_x, o.from_y);
    }
};

// The route buffer's points; the search's inner cells are whole grid cells, so they keep as 16-bit.
struct remembered_route {
    bool found = false; // false: the search found no way
    double first_x = 0, first_y = 0, last_x = 0, last_y = 0;
    std::vector<int16_t> inner; // x, y pairs of the points between the first and the last two
};

std::map<route_key, remembered_route>& memory() {
    static std::map<route_key, remembered_route> routes;
    return routes;
}

bool whole_cell(double v) { return v == double(int16_t(v)) && v >= 0 && v <= 32767; }

// The buffer as a remembered route, or false when a point is not a whole cell (then it is not remembered).
bool remember(remembered_route& r) {
    const int32_t n = g_route_count;
    r.found = true;
    r.first_x = g_route_x.at(0);
    r.first_y = g_route_y.at(0);
    r.last_x = g_route_x.at(std::size_t(n - 1));
    r.last_y = g_route_y.at(std::size_t(n - 1));
    r.inner.clear();
    for (int32_t k = 1; k < n - 2; ++k) {
        const double x = g_route_x.at(std::size_t(k)), y = g_route_y.at(std::size_t(k));
        if (!whole_cell(x) || !whole_cell(y))
            return false;
        r.inner.push_back(int16_t(x));
        r.inner.push_back(int16_t(y));
    }
    return true;
}

void keep(const route_key& key, remembered_route& r) {
    if (memory().size() >= MEMORY_LIMIT)
        memory().clear();
    memory().emplace(key, std::move(r));
}

// As the search leaves the buffer: no way leaves the old points in place with a count of 0.
void recall(const remembered_route& r) {
    if (!r.found) {
        g_route_count = 0;
        return;
    }
    const int32_t n = int32_t(r.inner.size() / 2) + 3;
    g_route_count = n;
    g_route_x.at(0) = r.first_x;
    g_route_y.at(0) = r.first_y;
    for (int32_t k = 1; k < n - 2; ++k) {
        g_route_x.at(std::size_t(k)) = r.inner.at(std::size_t(2 * (k - 1)));
        g_route_y.at(std::size_t(k)) = r.inner.at(std::size_t(2 * (k - 1) + 1));
    }
    for (int32_t k = n - 2; k < n; ++k) {
        g_route_x.at(std::size_t(k)) = r.last_x;
        g_route_y.at(std::size_t(k)) = r.last_y;
    }
}

} // namespace

void find_remembered_route(int32_t ship_type, double to_x, double to_y, double from_x, double from_y) {
    const QString file = sea_mask_file(ship_type);
    const QFileInfo info(file);
    const route_key key{file, info.lastModified().toMSecsSinceEpoch(), info.size(), to_x, to_y, from_x, from_y};
    auto& routes = memory();
    if (const auto known = routes.find(key); known != routes.end()) {
        recall(known->second);
        return;
    }
    find_sea_route(ship_type, nullptr, to_x, to_y, from_x, from_y);
    remembered_route r;
    if (g_route_count == 0) {
        // No way through the water of a mask that serves stays so; a mask that cannot serve may be mended.
        if (sea_mask_ready(ship_type))
            keep(key, r);
        return;
    }
    // The exact start first and the exact destination in the last two points, as the search leaves them.
    if (g_route_count < 3 || g_route_x.at(std::size_t(g_route_count - 2)) != g_route_x.at(std::size_t(g_route_count - 1)) ||
        g_route_y.at(std::size_t(g_route_count - 2)) != g_route_y.at(std::size_t(g_route_count - 1)))
        return;
    if (remember(r))
        keep(key, r);
}

void forget_remembered_routes() { memory().clear(); }

int32_t remembered_route_count() { return int32_t(memory().size()); }
