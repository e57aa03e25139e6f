// Groups of harbours joined by sea, one set for each sea mask.
#include "simulation/sea_reach.h"

#include "core/globals.h"
#include "simulation/route_memory.h"
#include "simulation/routes.h"

#include <QString>

#include <algorithm>
#include <map>

namespace {

double grid_x(double longitude) { return (longitude + 180) * 2; }
// Latitude counts positive to the south, so 54 degrees north enters as -54 and gives row (-54 +
// 90) x 2 = 72.
double grid_y(double latitude) { return (latitude + 90) * 2; }

// Equality compares the doubles exactly. That works because both sides come from the same formula
// on the same record: an unmoved harbour matches to the last bit, and the smallest move makes the
// groups stale.
struct harbour_point {
    double x = 0, y = 0;
    bool operator==(const harbour_point&) const = default;
};

struct mask_groups {
    // Starts at 0, a number sea_mask_version does not give, so a fresh entry counts as stale and
    // gets searched.
    uint32_t version = 0;                 // sea_mask_version the groups were found on
    std::vector<harbour_point> harbours;  // where the harbours lay then
    std::vector<int32_t> group;           // per harbour
};

// Keyed by mask name, so ship types on the same mask share one search. A std::map keeps its
// entries in place when others are added, which lets sea_groups hand out references into it.
std::map<QString, mask_groups>& known_groups() {
    static std::map<QString, mask_groups> groups;
    return groups;
}

harbour_point point_of(const HarbourRecord& h) { return {grid_x(h.x), grid_y(h.y)}; }

std::vector<harbour_point> harbour_points() {
    std::vector<harbour_point> points;
    for (int32_t h = 0; h < glob_hafen_cnt && std::size_t(h) < g_harbours.size(); ++h)
        points.push_back(point_of(g_harbours[std::size_t(h)]));
    return points;
}

// Asked for every offer a computer player weighs: compared in place, not copied.
bool harbours_lie_at(const std::vector<harbour_point>& points) {
    // The same bound as the loop in harbour_points: the smaller of the catalogue count and the
    // array size, with a negative count taken as 0.
    const auto count = std::size_t(std::max(glob_hafen_cnt, 0));
    if (points.size() != std::min(count, g_harbours.size()))
        return false;
    for (std::size_t h = 0; h < points.size(); ++h)
        if (!(points[h] == point_of(g_harbours[h])))
            return false;
    return true;
}

// The searches write the route buffer, which the caller may hold a route in: it gets it back as it was.
class route_buffer_kept {
public:
    route_buffer_kept() : x_(g_route_x), y_(g_route_y), dist_(g_route_dist), count_(g_route_count) {}
    ~route_buffer_kept() {
        g_route_x = x_;
        g_route_y = y_;
        g_route_dist = dist_;
        g_route_count = count_;
    }
    route_buffer_kept(const route_buffer_kept&) = delete;
    route_buffer_kept& operator=(const route_buffer_kept&) = delete;

private:
    decltype(g_route_x) x_;
    decltype(g_route_y) y_;
    decltype(g_route_dist) dist_;
    int32_t count_;
};

bool joined(int32_t ship_type, const harbour_point& a, const harbour_point& b) {
    if (a == b)
        return true;
    // Cleared first so that the count tested below can only come from this search and not from a
    // route the buffer already held.
    g_route_count = 0;
    const double length = find_remembered_route(ship_type, b.x, b.y, a.x, a.y);
    return g_route_count >= 2 && length > 0;
}

// Each harbour is tried against one harbour of each group found so far; the first group it joins takes it.
std::vector<int32_t> find_groups(int32_t ship_type, const std::vector<harbour_point>& points) {
    // Restores the buffer on every way out, also when a search throws.
    route_buffer_kept kept;
    std::vector<int32_t> group(points.size(), -1);
    // Maps a group number to the index of the harbour that opened the group, the one later
    // harbours are tried against.
    std::vector<std::size_t> first_of_group;
    for (std::size_t h = 0; h < points.size(); ++h) {
        // One trial per group is enough because being joined by sea carries over from harbour to
        // harbour. With A and B on the ocean and C on a lake, A opens group 0, B joins it after
        // one search, and C fails against A and opens group 1.
        for (std::size_t g = 0; g < first_of_group.size() && group[h] < 0; ++g)
            if (joined(ship_type, points[h], points[first_of_group[g]]))
                group[h] = int32_t(g);
        if (group[h] < 0) {
            group[h] = int32_t(first_of_group.size());
            first_of_group.push_back(h);
        }
    }
    return group;
}

// Returned by reference, so it has to outlive the call.
const std::vector<int32_t> NOTHING_KNOWN;

} // namespace

const std::vector<int32_t>& sea_groups(int32_t ship_type) {
    // The range is tested first because the mask functions raise on a type outside the catalogue.
    if (ship_type < 0 || ship_type >= ship_info_cnt || !sea_mask_ready(ship_type))
        return NOTHING_KNOWN;
    mask_groups& m = known_groups()[sea_mask_name(ship_type)];
    const uint32_t version = sea_mask_version(ship_type);
    if (m.version != version || !harbours_lie_at(m.harbours)) {
        std::vector<harbour_point> points = harbour_points();
        // Version and positions are stored only after the search has succeeded. If it throws, the
        // entry still looks stale and the next call searches again.
        m.group = find_groups(ship_type, points);
        m.version = version;
        m.harbours = std::move(points);
    }
    return m.group;
}

bool same_sea_group(const std::vector<int32_t>& groups, int32_t a, int32_t b) {
    const auto inside = [&](int32_t h) { return h >= 0 && std::size_t(h) < groups.size(); };
    return !inside(a) || !inside(b) || groups[std::size_t(a)] == groups[std::size_t(b)];
}

bool sea_reachable(int32_t ship_type, int32_t from, int32_t to) {
    return same_sea_group(sea_groups(ship_type), from, to);
}

std::vector<int32_t> reachable_harbours(int32_t ship_type, int32_t here) {
    // With no groups known, same_sea_group answers true, so the result lists every harbour but
    // `here`.
    const std::vector<int32_t>& groups = sea_groups(ship_type);
    std::vector<int32_t> harbours;
    for (int32_t h = 0; h < glob_hafen_cnt; ++h)
        if (h != here && same_sea_group(groups, here, h))
            harbours.push_back(h);
    return harbours;
}

// Ends the life of any reference sea_groups returned earlier, apart from the empty one.
void forget_sea_groups() { known_groups().clear(); }

void find_sea_groups_ahead() {
    const sea_masks_held masks;
    for (int32_t t = 0; t < ship_info_cnt; ++t)
        sea_groups(t);
}
