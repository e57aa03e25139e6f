// A small world for the map's tests: a texture, a symbol sheet, harbours, ships, and a recording stand-in of the blits.
#include "tests/worldmap/map_fixture.h"

#include "simulation/weather.h"

// Builds a small world in the game's globals and replaces the map's blits with closures that log
// their arguments. A draw goes through the closures from blits() into record(), which appends a
// call and returns a reference to it for the remaining fields; after_call() then runs the test's
// own hook. Tests read the log through of() and sprites_from(). SetUp prepares the globals before
// it loads bitmaps into them, and TearDown releases the bitmaps before it resets the globals that
// hold their handles.
blit_call& blit_recorder::record(const char* kind, vel_bitmap dest, vel_bitmap source, vel_bitmap mask,
                                 const int32_t* rects, int32_t count) {
    blit_call c;
    c.kind = kind;
    c.dest = dest;
    c.source = source;
    c.mask = mask;
    // The rectangles arrive as one flat array, six numbers each: rectangle 1 is read from elements
    // 6 to 11.
    for (int32_t i = 0; i < count; ++i)
        c.rects.push_back({rects[6 * i], rects[6 * i + 1], rects[6 * i + 2], rects[6 * i + 3], rects[6 * i + 4],
                           rects[6 * i + 5]});
    calls.push_back(c);
    return calls.back();
}

// Runs once the call is in the log, so a hook that draws again finds the outer call ahead of its
// own.
void blit_recorder::after_call() {
    if (also)
        also();
}

// The closures hold a pointer to this recorder, which must stay in place for as long as they can
// be called. They return 0 and touch no bitmap.
map_blits blit_recorder::blits() {
    map_blits b;
    b.blit = [this](vel_bitmap d, vel_bitmap s, vel_bitmap m, const int32_t* r, int32_t n, int32_t flag) {
        record("blit", d, s, m, r, n).flag = flag;
        after_call();
        return 0;
    };
    b.blit_scale = [this](vel_bitmap d, vel_bitmap s, vel_bitmap m, const int32_t* r, int32_t n, int32_t flag,
                          int32_t step) {
        // A reference into the vector: its fields must be filled before after_call(), because a
        // hook that draws again can grow the vector and leave c dangling.
        blit_call& c = record("scale", d, s, m, r, n);
        c.flag = flag;
        c.step = step;
        after_call();
        return 0;
    };
    b.blit_all = [this](vel_bitmap d, vel_bitmap s, vel_bitmap m, const int32_t* r, int32_t n, double angle,
                        double divisor, int32_t mode, int32_t red, int32_t green, int32_t blue) {
        blit_call& c = record("all", d, s, m, r, n);
        c.angle = angle;
        c.divisor = divisor;
        c.mode = mode;
        c.red = red;
        c.green = green;
        c.blue = blue;
        after_call();
        return 0;
    };
    return b;
}

std::vector<blit_call> blit_recorder::of(const std::string& kind) const {
    std::vector<blit_call> out;
    for (const blit_call& c : calls)
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

// Elements 4 and 5 of a rectangle are its source x and y. Only the first rectangle is compared,
// and at(0) throws for an "all" call without one.
std::vector<blit_call> blit_recorder::sprites_from(int32_t x, int32_t y) const {
    std::vector<blit_call> out;
    for (const blit_call& c : calls)
        if (c.kind == "all" && c.rects.at(0)[4] == x && c.rects.at(0)[5] == y)
            out.push_back(c);
    return out;
}

void map_world::SetUp() {
    clear_hooks();
    init_game_globals();
    script_random({});
    set_current_weather(weather_grid{}); // calm, unless a test makes storms
    load_texture(2880, 1440);
    map.blits = rec.blits();
    // Read anew at each request, so a test can change controls between two draws.
    map.controls = [this] { return controls; };
}

void map_world::TearDown() {
    free_bitmaps();
    clear_hooks();
    init_game_globals();
}

// May be called again for another size: the old texture is released first, while the symbol sheet
// and its mask are made once and kept.
void map_world::load_texture(int32_t width, int32_t height) {
    if (g_map_texture)
        test_dib::release(g_map_texture);
    g_map_texture = test_dib::make(width, height, 90, 60, 30);
    g_map_texture_width = width;
    g_map_texture_height = height;
    if (!g_map_overlay)
        g_map_overlay = test_dib::make(650, 170, 200, 200, 200);
    if (!g_map_overlay_mask)
        g_map_overlay_mask = test_dib::make(650, 170, 255, 255, 255);
}

// Takes g_map_view along as well, which load_texture does not make. Setting each handle to 0 keeps
// a second call from releasing it twice.
void map_world::free_bitmaps() {
    for (intptr_t* h : {&g_map_texture, &g_map_overlay, &g_map_overlay_mask, &g_map_view}) {
        if (*h)
            test_dib::release(*h);
        *h = 0;
    }
}

// Room is made before the slot is addressed, and the slot is blanked so that no old field
// survives. The count rises only on return, so the result is the new type's index.
int32_t map_world::add_ship_type(const QString& kategorie, const QString& sub, double laenge, const QString& flags,
                                 const QString& special) {
    make_room_for_record(g_shiptypes, ship_info_cnt, g_shiptypes_capacity);
    ShipTypeRecord& t = g_shiptypes.at(std::size_t(ship_info_cnt));
    t = ShipTypeRecord{};
    t.kategorie_typ = kategorie;
    t.sub_typ = sub;
    t.laenge = laenge;
    t.flags = flags;
    t.sonderschiff_frachtart = special;
    return ship_info_cnt++;
}

int32_t map_world::add_harbour(const QString& name, double longitude, double latitude) {
    make_room_for_record(g_harbours, glob_hafen_cnt, g_harbours_capacity);
    HarbourRecord& h = g_harbours.at(std::size_t(glob_hafen_cnt));
    h = HarbourRecord{};
    h.name = name;
    h.x = longitude;
    h.y = latitude;
    return glob_hafen_cnt++;
}

// The type is stored unchecked, which lets a test give a ship a type that does not exist.
int32_t map_world::add_ship(int32_t owner, double longitude, double latitude, int32_t type, const QString& name) {
    ShipRecord s;
    s.valid = SHIP_IN_SERVICE;
    s.ownerindex = owner;
    s.posx = longitude;
    s.posy = latitude;
    s.s_info_idx = type;
    s.name1 = name;
    return append_ship(s);
}

// Sets the count and names only; a test that needs a computer company sets aiplayer itself.
void map_world::set_companies(int32_t count) {
    noplayers = count;
    for (int32_t i = 0; i < count; ++i)
        g_companies.at(std::size_t(i)).namereeder = QStringLiteral("Owner %1").arg(i);
}

void map_world::select_entry(int32_t entries, int32_t selected, bool all_ships) {
    controls.list_count = entries;
    controls.has_selection = true;
    controls.selected = selected;
    controls.all_ships = all_ships;
}
