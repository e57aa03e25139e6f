// Reading a harbour scene file block by block into the scene model.
#include "simulators/scene_file.h"

#include "core/catalogues.h"
#include "core/codec.h"
#include "screenkit/dib_loading.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/random.h"
#include "core/scene_input.h"
#include "simulators/scene_model.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// The reader's fields. Each keeps the last value read into it from one block to the next, so a field that
// cannot be read takes the value it held (from an earlier block, or 0).
struct reader_fields {
    int32_t kind = 0;              // polygon kind from a "poly..." line
    int16_t count = 0;             // point count of a list block
    double x = 0, y = 0;           // a point of a list block
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // the ends of a road, bridge or lock
    double cal_x1 = 0, cal_y1 = 0, cal_x2 = 0, cal_y2 = 0;
    berth_block berth;
    QString sprite_name;
    int32_t reserved = 0;
    double speed = 0;
    int16_t mode = 0, layer = 0;
    double end_pause = 0;
    int32_t copies = 0;
    double length_m = 0, width_m = 0;
    int16_t asset_count = 0, sprite_number = 0;
    QString label;
    double angle = 0, asset_x = 0, asset_y = 0;
};

PlyReadReport& report() {
    static PlyReadReport r;
    return r;
}

struct scene_reader {
    scene_input in;
    reader_fields f;
    int32_t copies_left = MOVER_COPIES_CAPACITY - MOVER_CAPACITY; // copies beyond each path's first

    // Reads a count and its pairs; store(x, y) receives each pair with y negated and returns whether it kept
    // it. Pairs beyond what store keeps are read and dropped. Returns the pairs kept.
    template <typename Store> int32_t read_pairs(Store&& store) {
        in.number(f.count);
        int32_t kept = 0;
        for (int32_t i = 0; i < f.count; ++i) {
            in.pair(f.x, f.y);
            if (store(f.x, -f.y))
                ++kept;
            else
                ++report().dropped;
        }
        return kept;
    }

    void read_ends() {
        in.pair(f.x1, f.y1);
        in.pair(f.x2, f.y2);
    }

    void polygon(int32_t kind);
    void berth();
    void road();
    void bridge();
    void lock();
    void rail();
    void path();
    void container_row();
    void assets();
    bool block(const QString& keyword);
};

// Kind of a "poly..." keyword line: 1 for "poly" alone; else the text after its first five characters as a
// decimal number to the nearest whole number, halves to even ("poly 2.5" 2, "poly12" 2, "poly3" 0).
// The polygon keywords with a name, and the kinds they make.
struct named_polygon {
    const char* keyword;
    int32_t kind;
};
constexpr named_polygon NAMED_POLYGONS[] = {
    {"ice 1", POLY_ICE},           {"sand 1", POLY_SAND},         {"reef 1", POLY_REEF},
    {"haeuser 1", POLY_HOUSES},    {"uwass 1", POLY_UNDERWATER},  {"darken 1", POLY_DARKEN},
    {"darken 2", POLY_DARKEN2},    {"lighten 1", POLY_LIGHTEN},
};
static_assert(sizeof(NAMED_POLYGONS) / sizeof(NAMED_POLYGONS[0]) == 8);

// The kind a named polygon keyword makes; 0 for any other line.
int32_t named_polygon_kind(const QString& keyword) {
    for (const named_polygon& p : NAMED_POLYGONS)
        if (keyword == QLatin1String(p.keyword))
            return p.kind;
    return 0;
}

// A number beyond a 32-bit kind cannot be read and leaves the kind as it was.
void poly_kind(const QString& line, int32_t& kind) {
    if (line == QLatin1String("poly")) {
        kind = 1;
        return;
    }
    try {
        kind = to_long(val_number(line.mid(5)));
    } catch (const overflow_error&) {
    }
}

void scene_reader::polygon(int32_t kind) {
    const bool room = g_scene_poly_count < SCENE_POLY_CAPACITY;
    const int32_t first = g_scene_point_count;
    const int32_t kept = read_pairs([&](double x, double y) {
        if (!room || g_scene_point_count >= SCENE_POINT_CAPACITY)
            return false;
        g_scene_raw_x[std::size_t(g_scene_point_count)] = x;
        g_scene_raw_y[std::size_t(g_scene_point_count)] = y;
        ++g_scene_point_count;
        return true;
    });
    if (!room) {
        ++report().dropped;
        return;
    }
    ScenePolygonRecord& poly = g_scene_polys[std::size_t(g_scene_poly_count++)];
    poly.poly_kind = kind;
    poly.first_point = first;
    poly.point_count = kept;
}

template <typename Record> void store_ends(Record& r, const reader_fields& f) {
    r.x1 = f.x1;
    r.y1 = -f.y1;
    r.x2 = f.x2;
    r.y2 = -f.y2;
}

void scene_reader::berth() {
    read_berth_block(in, f.berth);
    if (g_berth_count >= BERTH_CAPACITY) {
        ++report().dropped;
        return;
    }
    BerthRecord& b = g_berths[std::size_t(g_berth_count++)];
    b.x1 = f.berth.x1;
    b.y1 = -f.berth.y1;
    b.x2 = f.berth.x2;
    b.y2 = -f.berth.y2;
    b.berth_kind = f.berth.kind;
    b.max_ship_length = f.berth.max_ship_length;
}

void scene_reader::road() {
    read_ends();
    if (g_road_count < ROAD_CAPACITY)
        store_ends(g_roads[std::size_t(g_road_count++)], f);
    else
        ++report().dropped;
}

void scene_reader::bridge() {
    read_ends();
    if (g_bridge_count < BRIDGE_CAPACITY)
        store_ends(g_bridges[std::size_t(g_bridge_count++)], f);
    else
        ++report().dropped;
}

void scene_reader::lock() {
    read_ends();
    in.number(f.length_m);
    in.number(f.width_m);
    if (g_lock_count >= LOCK_CAPACITY) {
        ++report().dropped;
        return;
    }
    LockRecord& lock = g_locks[std::size_t(g_lock_count++)];
    store_ends(lock, f);
    lock.length_m = f.length_m;
    lock.width_m = f.width_m;
    lock.ship_at_a = lock.ship_at_b = lock.ship_inside = 0;
}

void scene_reader::rail() {
    const int32_t first = g_rail_point_count;
    const int32_t kept = read_pairs([&](double x, double y) {
        if (g_rail_point_count >= RAIL_POINT_CAPACITY)
            return false;
        RailPointRecord& p = g_rail_points[std::size_t(g_rail_point_count++)];
        p.track_start = p.track_points = 0;
        p.x = x;
        p.y = y;
        return true;
    });
    // A track cut by the end of the array counts the points it kept.
    if (kept > 0) {
        g_rail_points[std::size_t(first)].track_start = 1;
        g_rail_points[std::size_t(first)].track_points = int16_t(kept);
    }
}

template <std::size_t N>
int32_t read_path_points(scene_reader& r, std::array<PathPointRecord, N>& points, int32_t& count, bool room) {
    return r.read_pairs([&](double x, double y) {
        if (!room || count >= int32_t(N))
            return false;
        PathPointRecord& p = points[std::size_t(count++)];
        p = PathPointRecord{};
        p.x = x;
        p.y = y;
        return true;
    });
}

// The mover's sprite and mask from the first folder in which the sprite loads; none for a name that is not
// a plain file name.
void load_mover_sprite(MoverRecord& mover) {
    if (!is_catalogue_file_name(mover.sprite_name))
        return;
    QStringList folders{QStringLiteral("harbors\\sim2d\\ships\\"), QStringLiteral("harbors\\sim2d\\tships\\")};
    if (g_edition_halvard != 0)
        folders << QStringLiteral("halvard_adds\\user_addons\\ships\\topview\\");
    folders << QStringLiteral("user_addons\\ships\\topview\\");
    for (const QString& folder : folders) {
        int16_t width = 0, height = 0;
        const vel_bitmap sprite = load_dib(folder + mover.sprite_name + QLatin1String(".png"), width, height);
        if (sprite == 0)
            continue;
        mover.sprite = sprite;
        mover.sprite_mask = load_mask_dib(folder + mover.sprite_name + QLatin1String("_m.png"), width, height);
        mover.sprite_width = width;
        mover.sprite_height = height;
        return;
    }
}

void scene_reader::path() {
    const bool room = g_mover_count < MOVER_CAPACITY;
    const int32_t first = g_path_point_count;
    const int32_t kept = read_path_points(*this, g_path_points, g_path_point_count, room);
    in.line(f.sprite_name);
    in.number(f.reserved);
    in.number(f.speed);
    in.number(f.mode);
    in.number(f.layer);
    in.number(f.end_pause);
    in.number(f.copies);
    if (!room) {
        ++report().dropped;
        return;
    }
    MoverRecord& mover = g_movers[std::size_t(g_mover_count++)];
    mover = MoverRecord{};
    mover.first_point = first;
    mover.point_count = kept;
    mover.sprite_name = f.sprite_name;
    mover.speed = f.speed;
    mover.loop_mode = f.mode;
    mover.layer = f.layer;
    mover.end_pause = f.end_pause;
    // Every frame draws each copy and the obstacle list holds one outline per copy: their sum is bounded.
    // A damaged count as low as the type allows must not wrap below it.
    const int32_t extra = f.copies > 1 ? std::min(f.copies - 1, copies_left) : 0;
    mover.mover_count = f.copies < 1 ? f.copies : 1 + extra;
    copies_left -= extra;
    mover.pause_timer = double(rnd()) * mover.end_pause;
    load_mover_sprite(mover);
}

void scene_reader::container_row() {
    const bool room = g_container_mover_count < CONTAINER_MOVER_CAPACITY;
    const int32_t first = g_container_path_point_count;
    const int32_t kept = read_path_points(*this, g_container_path_points, g_container_path_point_count, room);
    if (!room) {
        ++report().dropped;
        return;
    }
    ContainerMoverRecord& row = g_container_movers[std::size_t(g_container_mover_count++)];
    row = ContainerMoverRecord{};
    row.first_point = first;
    row.point_count = kept;
}

void scene_reader::assets() {
    in.number(f.asset_count);
    const int16_t stored = int16_t(std::clamp<int32_t>(f.asset_count, 0, ASSET_CAPACITY));
    for (int32_t i = 0; i < f.asset_count; ++i) {
        in.number(f.sprite_number);
        in.line(f.label);
        in.number(f.angle);
        in.number(f.asset_x);
        in.number(f.asset_y);
        if (i >= stored) {
            ++report().dropped;
            continue;
        }
        AssetRecord& a = g_assets[std::size_t(i)];
        a.sprite_index = f.sprite_number;
        a.angle = f.angle;
        a.x = f.asset_x;
        a.y = -f.asset_y;
    }
    g_asset_count = stored;
}

// Reads the block the keyword line opens; false for "end". A line that opens no block is passed over.
bool scene_reader::block(const QString& keyword) {
    // The order of the tests matters only for "poly", which is recognised by its first four characters.
    if (keyword == QLatin1String("calibration")) {
        in.pair(f.cal_x1, f.cal_y1);
        in.pair(f.cal_x2, f.cal_y2);
    } else if (keyword.startsWith(QLatin1String("poly"))) {
        poly_kind(keyword, f.kind);
        polygon(f.kind);
    } else if (keyword == QLatin1String("berth")) {
        berth();
    } else if (keyword == QLatin1String("road")) {
        road();
    } else if (keyword == QLatin1String("bridge")) {
        bridge();
    } else if (const int32_t kind = named_polygon_kind(keyword); kind != 0) {
        polygon(kind);
    } else if (keyword == QLatin1String("rail 1")) {
        rail();
    } else if (keyword == QLatin1String("path 1")) {
        path();
    } else if (keyword == QLatin1String("container 1")) {
        container_row();
    } else if (keyword == QLatin1String("lock 1")) {
        lock();
    } else if (keyword == QLatin1String("assets")) {
        assets();
    } else if (keyword == QLatin1String("end")) {
        return false;
    }
    return true;
}

} // namespace

void load_harbour_scene_text(const QString& text, const QString& name) {
    release_scene_sprites();
    clear_scene();
    report() = PlyReadReport{name, true};
    scene_reader r{scene_input(text, scene_errors::skip_field), {}};
    QString line;
    if (r.in.line(line)) { // the first line is free text
        while (!r.in.at_end() && r.in.line(line) && r.block(line)) {
        }
    }
    finish_scene(r.f.cal_x1, r.f.cal_y1, r.f.cal_x2, r.f.cal_y2);
    report().unreadable = r.in.errors();
    report().first_line = r.in.first_error_line();
}

const PlyReadReport& last_scene_read() { return report(); }

void load_harbour_scene(const QString& path) {
    const QString name = game_path(path);
    QFile file(name);
    if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly)) {
        release_scene_sprites();
        clear_scene();
        finish_scene(0, 0, 0, 0);
        report() = PlyReadReport{name, false};
        return;
    }
    load_harbour_scene_text(decode_1252(file.readAll()), name);
}
