// The scene model's arrays, its resets and the finishing pass of a load.
#include "simulators/scene_model.h"

#include "screenkit/dib_loading.h"
#include "core/random.h"
#include "simulation/vector_angle.h"

#include <cmath>
#include <limits>

std::array<double, SCENE_POINT_CAPACITY> g_scene_raw_x, g_scene_raw_y;
std::array<int32_t, SCENE_POINT_CAPACITY> g_scene_pt_x, g_scene_pt_y;
int32_t g_scene_point_count = 0;
std::array<ScenePolygonRecord, SCENE_POLY_CAPACITY> g_scene_polys;
int32_t g_scene_poly_count = 0;
std::array<BerthRecord, BERTH_CAPACITY> g_berths;
int32_t g_berth_count = 0;
std::array<BerthRecord, ROAD_CAPACITY> g_roads;
int32_t g_road_count = 0;
std::array<BridgeRecord, BRIDGE_CAPACITY> g_bridges;
int32_t g_bridge_count = 0;
std::array<LockRecord, LOCK_CAPACITY> g_locks;
int16_t g_lock_count = 0;
std::array<RailPointRecord, RAIL_POINT_CAPACITY> g_rail_points;
int32_t g_rail_point_count = 0;
std::array<PathPointRecord, PATH_POINT_CAPACITY> g_path_points;
int32_t g_path_point_count = 0;
std::array<MoverRecord, MOVER_CAPACITY> g_movers;
int32_t g_mover_count = 0;
std::array<PathPointRecord, CONTAINER_POINT_CAPACITY> g_container_path_points;
int32_t g_container_path_point_count = 0;
std::array<ContainerMoverRecord, CONTAINER_MOVER_CAPACITY> g_container_movers;
int32_t g_container_mover_count = 0;
std::array<AssetRecord, ASSET_CAPACITY> g_assets;
int16_t g_asset_count = 0;
double scene_scale = 1 / SCENE_UNIT_M;
std::array<MoverOutlineRecord, MOVER_OUTLINE_CAPACITY> g_mover_outlines;
int32_t g_mover_outline_count = 0;

std::array<int32_t, SHIP_POLY_CAPACITY> g_ship_poly_x, g_ship_poly_y;
int32_t g_ship_poly_count = 0;

namespace {

// Two calibration points lie this far apart in the harbour, m.
constexpr double CALIBRATION_M = 500;

template <typename Record> void scale_ends(Record& r) {
    r.x1 *= scene_scale;
    r.y1 *= scene_scale;
    r.x2 *= scene_scale;
    r.y2 *= scene_scale;
    r.cx = (r.x1 + r.x2) / 2;
    r.cy = (r.y1 + r.y2) / 2;
}

template <typename Record> void set_line(Record& r) {
    scale_ends(r);
    r.angle = get_vector_angle(r.x2 - r.x1, r.y2 - r.y1);
}

void finish_polygons() {
    for (int32_t i = 0; i < g_scene_point_count; ++i) {
        g_scene_pt_x[std::size_t(i)] = scene_whole(scene_scale * g_scene_raw_x[std::size_t(i)]);
        g_scene_pt_y[std::size_t(i)] = scene_whole(scene_scale * g_scene_raw_y[std::size_t(i)]);
    }
    for (int32_t p = 0; p < g_scene_poly_count; ++p) {
        ScenePolygonRecord& poly = g_scene_polys[std::size_t(p)];
        poly.min_x = poly.max_x = poly.min_y = poly.max_y = 0; // a polygon without points has no box
        if (poly.point_count < 1)
            continue;
        const std::size_t first = std::size_t(poly.first_point);
        poly.min_x = poly.max_x = g_scene_pt_x[first];
        poly.min_y = poly.max_y = g_scene_pt_y[first];
        for (std::size_t k = first + 1; k < first + std::size_t(poly.point_count); ++k) {
            poly.min_x = std::min(poly.min_x, double(g_scene_pt_x[k]));
            poly.min_y = std::min(poly.min_y, double(g_scene_pt_y[k]));
            poly.max_x = std::max(poly.max_x, double(g_scene_pt_x[k]));
            poly.max_y = std::max(poly.max_y, double(g_scene_pt_y[k]));
        }
    }
}

// Offsets (across, along) of the eight lock corners: the entrance square of end A beyond the x2,y2 end, the
// chamber, the entrance square of end B beyond the x1,y1 end.
void finish_lock(LockRecord& lock) {
    scale_ends(lock);
    const double dx = lock.x2 - lock.x1, dy = lock.y2 - lock.y1;
    const double s = std::sqrt(dx * dx + dy * dy);
    // A lock whose ends coincide has no axis: its corners all lie on its centre.
    lock.axis_x = s > 0 ? dx / s : 0;
    lock.axis_y = s > 0 ? dy / s : 0;
    const double nx = lock.axis_y, ny = -lock.axis_x;
    const double l = lock.length_m / SCENE_UNIT_M, w = lock.width_m / SCENE_UNIT_M;
    lock.angle = get_vector_angle(lock.axis_x, lock.axis_y);
    const double along[8] = {l / 2 + w, l / 2 + w, l / 2, l / 2, -l / 2, -l / 2, -l / 2 - w, -l / 2 - w};
    for (std::size_t k = 0; k < 8; ++k) {
        const double across = k % 2 == 0 ? -w / 2 : w / 2;
        lock.local_x[k] = across;
        lock.local_y[k] = along[k];
        lock.corner_x[k] = across * nx + along[k] * lock.axis_x;
        lock.corner_y[k] = across * ny + along[k] * lock.axis_y;
    }
    lock.gate_a = lock.gate_b = 0;
    lock.lock_state = rnd() < 0.5f ? 3 : 12;
    lock.water_level = 0.5;
}

void finish_rails() {
    for (int32_t i = 0; i < g_rail_point_count; ++i) {
        g_rail_points[std::size_t(i)].x *= scene_scale;
        g_rail_points[std::size_t(i)].y *= scene_scale;
    }
    // Across track boundaries too: a track's last point measures the way to the next track's first.
    for (int32_t i = 1; i < g_rail_point_count; ++i) {
        RailPointRecord& p = g_rail_points[std::size_t(i - 1)];
        const RailPointRecord& q = g_rail_points[std::size_t(i)];
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double s = std::sqrt(dx * dx + dy * dy);
        p.segment_length = s;
        p.normal_x = s > 0 ? dy / s : 0;
        p.normal_y = s > 0 ? -dx / s : 0;
    }
}

// Measures the segment from p to the next point of its path; its length.
double measure_segment(PathPointRecord& p, const PathPointRecord& next) {
    const double dx = next.x - p.x, dy = next.y - p.y;
    const double s = std::sqrt(dx * dx + dy * dy);
    p.segment_length = s;
    if (s > 0) {
        p.dir_x = dx / s;
        p.dir_y = dy / s;
    }
    p.segment_angle = get_vector_angle(dx, dy);
    return s;
}

template <std::size_t N> void scale_points(std::array<PathPointRecord, N>& points, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // GCC 12 at -O2 folds this with the copy for the movers' larger array and then checks the container
        // points against that array's size; count never exceeds the array's own capacity.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
        points[std::size_t(i)].x *= scene_scale;
        points[std::size_t(i)].y *= scene_scale;
#pragma GCC diagnostic pop
    }
}

// Scales the points of a set of paths and measures each path; after_segment(record) runs after each segment.
template <typename Record, std::size_t N, std::size_t M, typename After>
void finish_path_set(std::array<Record, N>& records, int32_t count, std::array<PathPointRecord, M>& points,
                     int32_t point_count, After&& after_segment) {
    scale_points(points, point_count);
    for (int32_t m = 0; m < count; ++m) {
        Record& r = records[std::size_t(m)];
        r.path_length = 0;
        for (int32_t j = 0; j + 2 <= r.point_count; ++j) {
            const std::size_t i = std::size_t(r.first_point + j);
            r.path_length += measure_segment(points[i], points[i + 1]);
            after_segment(r);
        }
    }
}

} // namespace

bool is_asset_sprite_index(int32_t sprite_index) {
    return sprite_index >= 0 && sprite_index < ASSET_SPRITE_CAPACITY;
}

int32_t scene_whole(double v) {
    if (v != v)
        return 0;
    const double r = std::nearbyint(v);
    if (r <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (r >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return int32_t(r);
}

void reset_scene_counts() {
    g_ship_poly_count = g_scene_point_count = g_scene_poly_count = g_berth_count = g_road_count = 0;
}

void release_scene_sprites() {
    for (int32_t m = 0; m < g_mover_count && m < MOVER_CAPACITY; ++m) {
        free_dib(g_movers[std::size_t(m)].sprite);
        free_dib(g_movers[std::size_t(m)].sprite_mask);
    }
}

void clear_scene() {
    reset_scene_counts();
    g_bridge_count = g_rail_point_count = g_path_point_count = g_mover_count = 0;
    g_container_path_point_count = g_container_mover_count = 0;
    g_lock_count = g_asset_count = 0;
    g_mover_outline_count = 0;
}

void finish_scene(double cal_x1, double cal_y1, double cal_x2, double cal_y2) {
    double d = std::hypot(cal_x2 - cal_x1, cal_y2 - cal_y1);
    if (d == 0)
        d = CALIBRATION_M; // a file without calibration is drawn in metres
    scene_scale = CALIBRATION_M / (SCENE_UNIT_M * d);
    // Calibration points too close or too far apart for a double give no usable scale: metres, then.
    if (!(std::isfinite(scene_scale) && scene_scale > 0))
        scene_scale = 1 / SCENE_UNIT_M;
    finish_polygons();
    for (int32_t b = 0; b < g_berth_count; ++b)
        set_line(g_berths[std::size_t(b)]);
    for (int16_t l = 0; l < g_lock_count; ++l)
        finish_lock(g_locks[std::size_t(l)]);
    for (int32_t r = 0; r < g_road_count; ++r)
        set_line(g_roads[std::size_t(r)]);
    for (int32_t b = 0; b < g_bridge_count; ++b) {
        BridgeRecord& bridge = g_bridges[std::size_t(b)];
        set_line(bridge);
        bridge.length = std::hypot(bridge.x2 - bridge.x1, bridge.y2 - bridge.y1);
    }
    finish_rails();
    finish_path_set(g_movers, g_mover_count, g_path_points, g_path_point_count, [](MoverRecord&) {});
    // A carrier starts at a random point of its row in a random direction: drawn after every segment, so the
    // last segment's draws place it on the whole row.
    finish_path_set(g_container_movers, g_container_mover_count, g_container_path_points,
                    g_container_path_point_count, [](ContainerMoverRecord& row) {
                        row.position = double(rnd()) * row.path_length;
                        row.direction = rnd() < 0.5f ? 1 : -1;
                    });
    for (int16_t a = 0; a < g_asset_count; ++a) {
        g_assets[std::size_t(a)].x *= scene_scale;
        g_assets[std::size_t(a)].y *= scene_scale;
    }
}
