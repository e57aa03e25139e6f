// The scene model of the 2D manoeuvre simulator: the one harbour scene of the current run in fixed arrays.
#pragma once

#include "libs/velrout2/velrout2.h"

#include <QString>

#include <array>
#include <cstdint>

// Scene units: one unit is 0.61 m; y grows downwards (a scene file's y is negated when it is read). Angles are
// degrees, 0 along +x and 90 along +y, as get_vector_angle gives them. Every array is indexed from 0 and its
// count says how many entries from 0 on are in use; entries beyond a count keep old values and are never read.

constexpr double SCENE_UNIT_M = 0.61; ///< metres per scene unit

constexpr int32_t SCENE_POINT_CAPACITY = 25001;
constexpr int32_t SCENE_POLY_CAPACITY = 5001;
constexpr int32_t BERTH_CAPACITY = 201;
constexpr int32_t ROAD_CAPACITY = 11;
constexpr int32_t BRIDGE_CAPACITY = 81;
constexpr int32_t LOCK_CAPACITY = 101;
constexpr int32_t RAIL_POINT_CAPACITY = 1001;
constexpr int32_t PATH_POINT_CAPACITY = 6001;
constexpr int32_t MOVER_CAPACITY = 501;
constexpr int32_t CONTAINER_POINT_CAPACITY = 5001;
constexpr int32_t CONTAINER_MOVER_CAPACITY = 501;
constexpr int32_t ASSET_CAPACITY = 4001;
constexpr int32_t SHIP_POLY_CAPACITY = 201;
constexpr int32_t ASSET_SPRITE_CAPACITY = 1001;   ///< entries of the asset sprite areas (g_asset_sprites)
constexpr int32_t MOVER_OUTLINE_CAPACITY = 1001;  ///< outlines of the layer-0 movers drawn in one frame
// Movers drawn along all paths together (a path's 0 copies counting as 1): one outline each fits the
// outline list, and a frame never draws more than this many movers.
constexpr int32_t MOVER_COPIES_CAPACITY = MOVER_OUTLINE_CAPACITY;

// Polygon kinds by the keyword line that made them ("poly" alone is 1; "poly N" is N).
constexpr int32_t POLY_ICE = 11;      ///< "ice 1"
constexpr int32_t POLY_REEF = 12;     ///< "reef 1"
constexpr int32_t POLY_DARKEN = 13;   ///< "darken 1"
constexpr int32_t POLY_LIGHTEN = 14;  ///< "lighten 1"
constexpr int32_t POLY_DARKEN2 = 15;  ///< "darken 2"
constexpr int32_t POLY_LINE = 16;     ///< "poly 16": a plain black line
constexpr int32_t POLY_UNDERWATER = 20; ///< "uwass 1"
constexpr int32_t POLY_HOUSES = 21;   ///< "haeuser 1"
constexpr int32_t POLY_SAND = 22;     ///< "sand 1"

struct ScenePolygonRecord {
    double min_x = 0, min_y = 0, max_x = 0, max_y = 0; ///< bounding box of its points, scene units
    int32_t poly_kind = 0;    ///< kind of area (table above)
    int32_t point_count = 0;  ///< its points in g_scene_pt_x/y
    int32_t first_point = 0;  ///< index of its first point in g_scene_pt_x/y
};

// One berth; roads use the record up to angle.
struct BerthRecord {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; ///< the quay line's ends; the water lies left of x1,y1 -> x2,y2
    double cx = 0, cy = 0;   ///< centre
    double angle = 0;        ///< get_vector_angle(x2 - x1, y2 - y1)
    double max_ship_length = 0; ///< longest ship the berth takes, m
    QString berth_kind;      ///< ship-kind word ("Liner", "RoRo", "Container", "Cargo", "Tanker", ...)
    int16_t crane_target = 0; ///< crane frame the cranes move to (scene drawing); the loader leaves it
    double anim_timer = 0;   ///< ms to the next crane frame step; the loader leaves it
    int16_t crane_frame = 0; ///< crane frame shown, 0..4; the loader leaves it
    int16_t occupant = 0;    ///< 0 free, 1 own berth, 2 another ship; rewritten every frame
};

struct BridgeRecord {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; ///< the span's ends
    double cx = 0, cy = 0;
    double length = 0;       ///< span length, scene units
    double angle = 0;
};

struct LockRecord {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; ///< the axis' ends
    double length_m = 0, width_m = 0;      ///< chamber length and width, m as read
    double cx = 0, cy = 0;                 ///< centre of the axis
    double axis_x = 0, axis_y = 0;         ///< unit vector x1,y1 -> x2,y2 ((0, 0) for a lock without axis)
    double angle = 0;                      ///< get_vector_angle(axis_x, axis_y)
    std::array<double, 11> corner_x{}, corner_y{}; ///< corners 0..7 as offsets from the centre, scene axes
    std::array<double, 11> local_x{}, local_y{};   ///< the same corners across (x) and along (y) the axis
    int16_t ship_at_a = 0, ship_at_b = 0, ship_inside = 0; ///< the own ship at end A, end B, in the chamber
    int16_t lock_state = 0;                ///< state of the lock's cycle: 3 or 12 after a load
    double gate_a = 0, gate_b = 0;         ///< how far each gate stands open, 0..1
    double water_level = 0;                ///< 0 the level of end A, 1 that of end B
};

struct RailPointRecord {
    int16_t track_start = 0;   ///< 1 on a track's first point
    int16_t track_points = 0;  ///< on a track's first point its number of points, else 0
    double x = 0, y = 0;
    double normal_x = 0, normal_y = 0; ///< unit normal of the segment to the next array entry
    double segment_length = 0;
};

// A point of a mover path or of a container row.
struct PathPointRecord {
    double x = 0, y = 0;
    double dir_x = 0, dir_y = 0;  ///< unit direction of the segment to the next point of its path
    double segment_angle = 0;
    double segment_length = 0;
};

struct MoverRecord {
    int32_t first_point = 0, point_count = 0; ///< its path in g_path_points
    double path_length = 0;
    QString sprite_name;        ///< the name its sprite files were looked up by
    int16_t loop_mode = 0;      ///< 1 starts over after the end; other values run back and forth
    int16_t layer = 0;          ///< the drawing pass that draws it (0 or 1)
    double speed = 0;           ///< 3 x speed scene units a second
    double end_pause = 0;       ///< seconds it waits at each end
    int32_t mover_count = 0;    ///< copies drawn along the path, 0 counting as 1
    double position = 0;        ///< distance along the path
    double direction = 0;       ///< +1 forward, -1 back, 0 before the first move
    double pause_timer = 0;     ///< seconds still to wait
    vel_bitmap sprite = 0, sprite_mask = 0; ///< owned by the scene until release_scene_sprites; 0 none
    int16_t sprite_width = 0, sprite_height = 0;
};

struct ContainerMoverRecord {
    int32_t first_point = 0, point_count = 0; ///< its row in g_container_path_points
    double path_length = 0;
    double position = 0;        ///< the carrier's distance along the row
    double direction = 0;       ///< +1 or -1; 0 for a row of fewer than two points
    double pause_timer = 0, travel_timer = 0; ///< seconds the carrier still stands, still drives
};

// The outline of one layer-0 mover as drawn in the current frame: an obstacle for the own ship.
struct MoverOutlineRecord {
    std::array<int32_t, 5> x{}, y{}; ///< four corners and the first again, scene units
    int32_t point_count = 0;         ///< 5
};

struct AssetRecord {
    double x = 0, y = 0;
    double angle = 0;
    int16_t sprite_index = 0; ///< index into g_asset_sprites as read: check it with is_asset_sprite_index
};

// The scene.
extern std::array<double, SCENE_POINT_CAPACITY> g_scene_raw_x, g_scene_raw_y; ///< polygon points as read
extern std::array<int32_t, SCENE_POINT_CAPACITY> g_scene_pt_x, g_scene_pt_y;  ///< polygon points, scene units
extern int32_t g_scene_point_count;
extern std::array<ScenePolygonRecord, SCENE_POLY_CAPACITY> g_scene_polys;
extern int32_t g_scene_poly_count;
extern std::array<BerthRecord, BERTH_CAPACITY> g_berths;
extern int32_t g_berth_count;
extern std::array<BerthRecord, ROAD_CAPACITY> g_roads; ///< road 0 holds the target box of a departure
extern int32_t g_road_count;
extern std::array<BridgeRecord, BRIDGE_CAPACITY> g_bridges;
extern int32_t g_bridge_count;
extern std::array<LockRecord, LOCK_CAPACITY> g_locks;
extern int16_t g_lock_count;
extern std::array<RailPointRecord, RAIL_POINT_CAPACITY> g_rail_points;
extern int32_t g_rail_point_count;
extern std::array<PathPointRecord, PATH_POINT_CAPACITY> g_path_points;
extern int32_t g_path_point_count;
extern std::array<MoverRecord, MOVER_CAPACITY> g_movers;
extern int32_t g_mover_count;
extern std::array<PathPointRecord, CONTAINER_POINT_CAPACITY> g_container_path_points;
extern int32_t g_container_path_point_count;
extern std::array<ContainerMoverRecord, CONTAINER_MOVER_CAPACITY> g_container_movers;
extern int32_t g_container_mover_count;
extern std::array<AssetRecord, ASSET_CAPACITY> g_assets;
extern int16_t g_asset_count;
extern std::array<MoverOutlineRecord, MOVER_OUTLINE_CAPACITY> g_mover_outlines; ///< rebuilt by every frame
extern int32_t g_mover_outline_count;
extern double scene_scale; ///< scene units per file unit of the loaded scene

// The own ship's rectangle, kept beside the scene (the radar trainer borrows it and the scene points).
extern std::array<int32_t, SHIP_POLY_CAPACITY> g_ship_poly_x, g_ship_poly_y;
extern int32_t g_ship_poly_count;

// Queries

// Whether an asset's sprite_index names an entry of the asset sprite areas.
bool is_asset_sprite_index(int32_t sprite_index);
// [v]: the nearest whole number, halves to even, for a scene coordinate; values beyond a 32-bit number
// stop at its ends and a value that is no number gives 0, so that no file can make a coordinate undefined.
int32_t scene_whole(double v);

// Operations

// Sets g_ship_poly_count, g_scene_point_count, g_scene_poly_count, g_berth_count and g_road_count to 0
// (the set-up's call before it loads a scene).
void reset_scene_counts();
// Frees the sprite and mask of every mover below g_mover_count and sets their handles to 0.
void release_scene_sprites();
// Sets every count of the scene, and g_ship_poly_count, to 0 (the loader's first step, after
// release_scene_sprites).
void clear_scene();
// The finishing pass that ends every load: scale from the two calibration points (both (0, 0) without a
// calibration block), scene units, boxes, centres, directions, lengths, lock outlines, carriers' starts.
void finish_scene(double cal_x1, double cal_y1, double cal_x2, double cal_y2);
