// The main screen's world map: composes harbours, ships and storms over the texture at three zoom levels into g_map_view.
#include "worldmap/world_map.h"

#include "core/globals.h"
#include "core/numbers.h"
#include "platform/dib_image.h"
#include "platform/picbuf.h"
#include "platform/velrout2_api.h"
#include "simulation/speed_date.h"
#include "simulation/weather.h"
#include "worldmap/company_colour.h"
#include "worldmap/ship_category.h"

#include <algorithm>
#include <array>

namespace {

// Ship symbols of the sheet by category, bow up; index 0 stands for every category the sheet lacks.
constexpr std::array<sheet_rect, 9> SHIP_SYMBOLS = {{
    {0, 0, 19, 114},   // 0: drawn as category 1
    {0, 0, 19, 114},   // 1 container ship
    {19, 0, 17, 116},  // 2 liner
    {36, 0, 17, 85},   // 3 cargo or special ship
    {53, 0, 19, 121},  // 4 large tanker
    {72, 0, 19, 106},  // 5 tanker
    {91, 0, 19, 100},  // 6 gas tanker
    {110, 0, 22, 100}, // 7 submarine
    {142, 0, 66, 110}, // 8 surface vessel
}};
static_assert(SHIP_SYMBOLS.size() == 9);

constexpr int16_t STORM_MIN = 8;
constexpr int16_t STORM_MAX = 12;

// Size divisors of ship symbols by zoom level: normal, and the blinking ship on its large steps.
constexpr std::array<double, 3> SHIP_DIVISOR = {4.0, 2.5, 2.0};
constexpr std::array<double, 3> BLINK_DIVISOR = {2.1, 1.3, 1.1};
constexpr double GREY_DIVISOR = 8.0; // lost ships and the blink mark, at every level

constexpr game_colour VIEW_FILL = game_rgb(0, 0, 13);

// The game's pi, and symbols that point up on the sheet turned to a heading in degrees.
double symbol_angle(double degrees) { return (degrees + 270) / 180 * 3.141592; }

// A view that would lie outside 0..2 still draws at one of the levels the tables have.
std::size_t level_of(int16_t zoom) { return std::size_t(std::clamp<int16_t>(zoom, 0, MAP_ZOOM_MAX)); }

const QRect WHOLE_VIEW(0, 0, MAP_VIEW_WIDTH, MAP_VIEW_HEIGHT);

// Clears the redraw guard however the redraw ends.
struct drawing_guard {
    int16_t& flag;
    bool& gathering;
    ~drawing_guard() {
        flag = 0;
        gathering = false;
    }
};

} // namespace

map_weather engine_weather() {
    map_weather w;
    w.cell = [](int32_t latitude, int32_t longitude) { return get_weather_cell(latitude, longitude); };
    w.reset_seed = [] { reset_seed(); };
    w.next_rnd = [] {
        double r = 0;
        get_rnd(r);
        return r;
    };
    return w;
}

map_blits library_blits() {
    return {&velrout2_api::fnVelblit, &velrout2_api::fnVelblitScale, &velrout2_api::fnVelblitAll};
}

sheet_rect ship_symbol(int16_t category) {
    if (category < 1 || category >= int16_t(SHIP_SYMBOLS.size()))
        return SHIP_SYMBOLS[1];
    return SHIP_SYMBOLS[std::size_t(category)];
}

sheet_rect storm_symbol(int16_t strength, int16_t zoom) {
    if (zoom == 0)
        return {25 * strength, 153, 24, 16};
    return {50 * strength, 121, 49, 30};
}

world_map::world_map() = default;

map_controls world_map::read_controls() const { return controls ? controls() : map_controls{}; }

void world_map::draw_map(int32_t) {
    if (g_map_texture == 0 || g_map_texture_width < MAP_VIEW_WIDTH || g_map_texture_height < MAP_VIEW_HEIGHT ||
        map_drawing_ == 1)
        return;
    map_drawing_ = 1;
    drawing_guard guard{map_drawing_, gathering_};
    failures_.clear();

    guarded(failures_, "map view", [&] { make_view(); });
    if (g_map_view == 0)
        return;

    map_controls c;
    int16_t show_all = 1;
    int32_t selected = 0;
    guarded(failures_, "filter", [&] {
        c = read_controls();
        show_all = c.all_ships ? 1 : 0;
        if (!c.has_selection) {
            selected = 0;
            show_all = 1;
        } else
            selected = c.selected;
        if (c.list_count == 1) {
            show_all = 0;
            selected = 0;
        }
    });
    symbols_.clear();
    gathering_ = true;
    draw_ships(selected, show_all);
    guarded(failures_, "blink mark", [&] { draw_blink_mark(show_all); });
    if (g_net_role > 0)
        draw_remote_ships(c, selected, show_all);
    if (c.storms)
        guarded(failures_, "storms", [&] { show_wetter(g_map_view); });
    gathering_ = false;
    draw_symbols(c.harbours);
}

void world_map::make_view() {
    if (g_map_view != 0)
        return;
    picbuf local;
    picbuf& maker = target ? *target : local;
    maker.create_blank(MAP_VIEW_WIDTH, MAP_VIEW_HEIGHT, VIEW_FILL);
    g_map_view = maker.bitmap_copy();
    maker.release();
    shown_view_ = 0; // a new view may sit where a freed one was
}

world_map::under_layer_key world_map::under_layer_now(bool harbours) const {
    under_layer_key k;
    k.zoom = view.map_zoom;
    k.view_x = view.map_view_x;
    k.view_y = view.map_view_y;
    k.harbours = harbours;
    k.texture = g_map_texture;
    k.overlay = g_map_overlay;
    k.overlay_mask = g_map_overlay_mask;
    k.texture_width = g_map_texture_width;
    k.texture_height = g_map_texture_height;
    if (harbours) {
        const std::size_t n = std::min(std::size_t(std::max(glob_hafen_cnt, 0)), g_harbours.size());
        k.harbour_places.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            k.harbour_places.emplace_back(g_harbours[i].x, g_harbours[i].y);
    }
    return k;
}

// The texture and the harbour marks stay put while the view stands: scaling the texture down every hour
// cost more than all the ships. Only the library's blits give the same pixels for the same inputs; a
// stand-in (a test's recorder) draws every time.
bool world_map::library_own() const {
    using scale_fn = decltype(&velrout2_api::fnVelblitScale);
    using blit_fn = decltype(&velrout2_api::fnVelblit);
    using all_fn = decltype(&velrout2_api::fnVelblitAll);
    return blits.blit_scale.target<scale_fn>() && blits.blit.target<blit_fn>() && blits.blit_all.target<all_fn>();
}

void world_map::draw_under_layer(bool harbours) {
    const bool library_own = this->library_own();
    under_layer_key key;
    if (library_own) {
        key = under_layer_now(harbours);
        if (!under_rows_.empty() && key == under_key_ && restore_dib_pixel_rows(g_map_view, under_rows_))
            return;
    }
    under_rows_.clear();
    const bool clean = !failures_.any();
    bool drawn = false;
    guarded(failures_, "base layer", [&] { drawn = draw_base_layer(); });
    if (harbours)
        draw_harbours();
    // A layer with a skipped part, or no texture drawn at all, is drawn again next time.
    if (library_own && drawn && clean && !failures_.any()) {
        under_key_ = std::move(key);
        under_rows_ = dib_pixel_rows(g_map_view);
    }
}

// An hour in which a few ships moved redraws those ships' areas only; a new view place, zoom, layer or
// picture buffer draws everything.
void world_map::draw_symbols(bool harbours) {
    if (can_draw_changes(harbours) && draw_changes())
        return;
    draw_everything(harbours);
}

bool world_map::can_draw_changes(bool harbours) const {
    return library_own() && shown_view_ != 0 && shown_view_ == g_map_view && !under_rows_.empty() &&
           under_layer_now(harbours) == under_key_ && (!target || target->knows_shown_rows(g_map_view));
}

bool world_map::draw_changes() {
    const view_tiles changed = changed_tiles(shown_, symbols_);
    std::vector<QRect> areas = changed.rects();
    shown_view_ = 0; // untrusted until the areas are drawn
    bool drawn = areas.empty();
    std::vector<QRect> shown_rows; // the pixels that did change, row by row
    guarded(failures_, "symbols", [&] {
        if (drawn)
            return;
        const vel_bitmap scratch = dib_in_block(scratch_, MAP_VIEW_WIDTH, MAP_VIEW_HEIGHT);
        if (!restore_dib_pixel_rects(scratch, under_rows_, areas))
            return;
        for (const map_symbol& s : symbols_)
            if (changed.touches(s.bounds))
                blit_symbol(scratch, s);
        shown_rows = copy_changed_dib_rects(scratch, g_map_view, areas);
        drawn = true;
    });
    if (!drawn)
        return false;
    shown_ = symbols_;
    shown_view_ = g_map_view;
    drawn_areas_ = std::move(areas);
    if (target)
        target->show_bitmap_area(g_map_view, shown_rows);
    return true;
}

void world_map::draw_everything(bool harbours) {
    shown_view_ = 0;
    draw_under_layer(harbours);
    bool drawn = false;
    guarded(failures_, "symbols", [&] {
        for (const map_symbol& s : symbols_)
            blit_symbol(g_map_view, s);
        drawn = true;
    });
    // The kept layer is the view's only while it is kept; a stand-in's drawing is never trusted.
    if (drawn && !under_rows_.empty() && library_own()) {
        shown_ = symbols_;
        shown_view_ = g_map_view;
    }
    drawn_areas_ = {WHOLE_VIEW};
    if (target)
        target->show_bitmap(g_map_view);
}

void world_map::blit_symbol(vel_bitmap dest, const map_symbol& s) {
    blits.blit_all(dest, s.source, s.mask, s.rect.data(), 1, s.angle, s.divisor, s.mode, s.red, s.green, s.blue);
}

// Inside a redraw the map's symbols are gathered, to be drawn once it is known what changed.
void world_map::add_symbol(vel_bitmap dest, map_symbol s) {
    if (gathering_ && dest == g_map_view) {
        s.order = next_order_;
        s.bounds = symbol_bounds(s);
        symbols_.push_back(s);
    } else {
        blit_symbol(dest, s);
    }
}

bool world_map::draw_base_layer() {
    const base_layer layer = base_layer_of(view, g_map_texture_width, g_map_texture_height);
    if (layer.rects.empty())
        return false;
    blits.blit_scale(g_map_view, g_map_texture, 0, layer.rects.front().data(), int32_t(layer.rects.size()), 0,
                     layer.step);
    return true;
}

// Each harbour and each ship is drawn under its own guard: one damaged record skips only itself.
void world_map::draw_harbours() {
    for (int32_t i = 0; i < glob_hafen_cnt; ++i)
        guarded(failures_, "harbour", [&] {
            const HarbourRecord& h = g_harbours.at(std::size_t(i));
            draw_hafen(g_map_view, h.name, map_column(h.x), map_row(h.y));
        });
}

void world_map::draw_ships(int32_t selected, int16_t show_all) {
    for (int32_t i = 0; i < ship_cnt; ++i)
        guarded(failures_, "ship", [&] {
            next_order_ = symbol_order(symbol_layer::ships, i);
            const ShipRecord& s = g_ships.at(std::size_t(i));
            if (s.valid == SHIP_IN_SERVICE && (s.ownerindex == selected || show_all == 1))
                draw_ship(g_map_view, i, to_integer(s.ownerindex + 1.0), get_shipartdraw(i), map_column(s.posx),
                          map_row(s.posy), s.name1, s.phiship, show_all);
            else if (s.valid == SHIP_LOST)
                draw_ship(g_map_view, i, COLOUR_LOST_SHIP, get_shipartdraw(i), map_column(s.posx),
                          map_row(s.posy), s.name1, s.phiship, show_all);
        });
}

void world_map::draw_blink_mark(int16_t show_all) {
    if (blink_count <= 0 || blink_ship < 0)
        return;
    const ShipRecord& s = g_ships.at(std::size_t(blink_ship));
    next_order_ = symbol_order(symbol_layer::blink, 0);
    if (s.valid == SHIP_IN_SERVICE)
        draw_ship(g_map_view, blink_ship, COLOUR_LOST_SHIP, get_shipartdraw(blink_ship), map_column(s.posx),
                  map_row(s.posy), s.name1, s.phiship, show_all);
}

void world_map::draw_remote_ships(const map_controls& c, int32_t selected, int16_t show_all) {
    const QString owner = selected < 0 ? c.selected_text.mid(2) : QString();
    const int32_t count = std::clamp<int32_t>(g_remote_ship_count, 0, REMOTE_SHIP_SLOTS);
    for (int32_t r = 0; r < count; ++r)
        guarded(failures_, "remote ship", [&] {
            next_order_ = symbol_order(symbol_layer::remote_ships, r);
            const RemoteShipRecord& s = g_remote_ships.at(std::size_t(r));
            if (s.in_use != 1)
                return;
            const int16_t category = get_shipartdraw(-(int32_t(s.ship_type) + 1));
            if (show_all == 1 || (selected < 0 && s.owner == owner))
                draw_ship(g_map_view, -999, COLOUR_OTHER_COMPUTER, category, map_column(s.longitude),
                          map_row(s.latitude), s.ship_name, s.heading, 1);
        });
}

void world_map::do_zoom() {
    zoom_view(view);
    draw_map(1);
}

void world_map::draw_ship(vel_bitmap db1, int32_t sidx, int16_t art, int16_t shiptype1, int32_t x, int32_t y,
                          const QString&, double winkel, int16_t allflg) {
    if (g_map_overlay == 0 || g_map_overlay_mask == 0)
        return;
    const std::size_t level = level_of(view.map_zoom);
    const bool large = sidx == blink_ship && blink_count % 2 == 0 && blink_count != 0;
    double divisor = large ? BLINK_DIVISOR[level] : SHIP_DIVISOR[level];
    if (art == COLOUR_LOST_SHIP)
        divisor = GREY_DIVISOR;
    int32_t r = 0, g = 0, b = 0;
    get_rgbuser(art, r, g, b);
    const QPoint centre = view_point(view, x, y);
    const sheet_rect s = ship_symbol(shiptype1);
    add_symbol(db1, {0, g_map_overlay, g_map_overlay_mask, {centre.x(), centre.y(), s.width, s.height, s.x, s.y},
                     symbol_angle(winkel), divisor, allflg != 0 ? 1 : 0, r, g, b, {}});
}

void world_map::draw_hafen(vel_bitmap db1, const QString&, int32_t x, int32_t y) {
    if (g_map_overlay == 0 || g_map_overlay_mask == 0)
        return;
    const QPoint p = harbour_point(view, x, y);
    const blit_rect rect = {p.x(), p.y(), HARBOUR_MARK.width, HARBOUR_MARK.height, HARBOUR_MARK.x, HARBOUR_MARK.y};
    blits.blit(db1, g_map_overlay, g_map_overlay_mask, rect.data(), 1, 1);
}

// Harbour names are not shown on the map.
void world_map::draw_hafentext(const QString&, int32_t, int32_t) {}

void world_map::draw_storm(vel_bitmap db1, int16_t staerke, int32_t x, int32_t y, int16_t, int32_t winkel) {
    if (staerke < STORM_MIN || staerke > STORM_MAX || g_map_overlay == 0 || g_map_overlay_mask == 0)
        return;
    const QPoint centre = view_point(view, x, y);
    const sheet_rect s = storm_symbol(staerke, view.map_zoom);
    add_symbol(db1, {0, g_map_overlay, g_map_overlay_mask, {centre.x(), centre.y(), s.width, s.height, s.x, s.y},
                     symbol_angle(winkel), 1.0, 0, 0, 0, 0, {}});
}

// One marker per 30-degree cell. The random table starts again at today's start, so the markers keep
// their scatter and angles through a game day; every cell draws its three numbers, calm ones too.
void world_map::show_wetter(vel_bitmap db1) {
    if (weather.reset_seed)
        weather.reset_seed();
    auto next = [&] { return weather.next_rnd ? weather.next_rnd() : 0.0; };
    int32_t cell = 0;
    for (int32_t lat = -60; lat <= 60; lat += 30)
        for (int32_t lon = -150; lon <= 150; lon += 30) {
            next_order_ = symbol_order(symbol_layer::storms, cell++);
            const int16_t strength = weather.cell ? weather.cell(lat, lon) : 0;
            const double r1 = next(), r2 = next(), r3 = next();
            const int32_t column = to_long((lon + 180) * 4 + 15 * r1 - 7);
            const int32_t row = to_long(719 - ((lat + 90) * 4 + 15 * r2 - 7));
            draw_storm(db1, strength, column, row, 1, to_long(360 * r3));
        }
}

void world_map::detach_view() {
    if (target)
        target->show_bitmap(0);
}
