// The main screen's world map: composes harbours, ships and storms over the texture at three zoom levels into g_map_view.
#pragma once

#include "core/guard.h"
#include "libs/velrout2/velrout2.h"
#include "worldmap/map_symbols.h"
#include "worldmap/map_view.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class picbuf;

// What the map reads of the main screen's controls at each redraw.
struct map_controls {
    bool harbours = true;  ///< Check_harbour: harbour marks
    bool all_ships = true; ///< Check_ships: every company's ships, not only the selected one's
    bool storms = true;    ///< Check_storm: storm markers
    int32_t list_count = 0;   ///< entries of the player list List1
    bool has_selection = false;
    int32_t selected = 0;     ///< item data of the selected entry: company 0..8, or -(participant + 1)
    QString selected_text;    ///< the selected entry's text
};

// The weather and the daily random table, as the storm markers read them.
struct map_weather {
    std::function<int16_t(int32_t latitude, int32_t longitude)> cell; ///< storm strength 0..12, geographic degrees
    std::function<void()> reset_seed;  ///< back to the start of today's random table
    std::function<double()> next_rnd;  ///< the table's next value, 0 <= r < 1
};

// get_weather_cell, reset_seed and get_rnd of the engine.
map_weather engine_weather();

// The routing library's blits the map draws with; tests put a recording stand-in here.
struct map_blits {
    std::function<int32_t(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects, int32_t count,
                          int32_t mask_flag)>
        blit;
    std::function<int32_t(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects, int32_t count,
                          int32_t mask_flag, int32_t step)>
        blit_scale;
    std::function<int32_t(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* sprites, int32_t count,
                          double angle, double divisor, int32_t mode, int32_t red, int32_t green, int32_t blue)>
        blit_all;
};
// fnVelblit, fnVelblitScale and fnVelblitAll of the routing library.
map_blits library_blits();

// Layout of the symbol sheet images\mapcont1.png, in sheet pixels.
struct sheet_rect {
    int32_t x, y, width, height;
};
// The ship symbol of a category; categories not in the sheet take category 1's.
sheet_rect ship_symbol(int16_t category);
constexpr sheet_rect HARBOUR_MARK = {42, 100, 3, 3};
// The storm symbol of strength 8..12: small at level 0, large above.
sheet_rect storm_symbol(int16_t strength, int16_t zoom);

// The map: its view, the blink it shows, and the redraw. The main screen owns one and calls draw_map; it
// draws into the bitmap g_map_view and hands that to its picture buffer in one step.
class world_map {
public:
    world_map();

    // The view state (map_zoom, map_view_x, map_view_y) and the blink that draw_map shows.
    map_view_state view;
    int16_t blink_count = 0; ///< blink steps still to run; 0 no blink
    int16_t blink_ship = 0;  ///< ship slot that blinks

    // Inputs, installed by the owner; unset controls read as all boxes ticked and no selection.
    std::function<map_controls()> controls;
    map_weather weather = engine_weather();
    map_blits blits = library_blits();
    picbuf* target = nullptr; ///< Picbuf_main; without it the map is composed but shown nowhere

    // Queries
    map_controls read_controls() const;
    bool drawing() const { return map_drawing_ == 1; }
    const failure_record& last_failures() const { return failures_; } ///< what the last redraw skipped
    // The view areas the last redraw drew again: the whole view when it drew everything, none when nothing
    // on the map changed.
    const std::vector<QRect>& last_drawn_areas() const { return drawn_areas_; }

    // Operations
    void draw_map(int32_t flg);
    void do_zoom();
    void draw_ship(vel_bitmap db1, int32_t sidx, int16_t art, int16_t shiptype1, int32_t x, int32_t y,
                   const QString& name1, double winkel, int16_t allflg);
    void draw_hafen(vel_bitmap db1, const QString& txt1, int32_t x, int32_t y);
    void draw_hafentext(const QString& txt1, int32_t x, int32_t y);
    void draw_storm(vel_bitmap db1, int16_t staerke, int32_t x, int32_t y, int16_t stormindex, int32_t winkel);
    void show_wetter(vel_bitmap db1);
    // Picbuf_main stops showing g_map_view, before the quit paths free it.
    void detach_view();

private:
    // What the texture and the harbour marks under the ships were drawn from.
    struct under_layer_key {
        int16_t zoom = 0, view_x = 0, view_y = 0;
        bool harbours = false;
        vel_bitmap texture = 0, overlay = 0, overlay_mask = 0;
        int32_t texture_width = 0, texture_height = 0;
        std::vector<std::pair<double, double>> harbour_places; ///< longitude, latitude
        bool operator==(const under_layer_key&) const = default;
    };
    under_layer_key under_layer_now(bool harbours) const;
    void draw_under_layer(bool harbours);
    bool library_own() const;
    void draw_symbols(bool harbours);
    bool can_draw_changes(bool harbours) const;
    bool draw_changes();
    void draw_everything(bool harbours);
    void blit_symbol(vel_bitmap dest, const map_symbol& s);
    void add_symbol(vel_bitmap dest, map_symbol s);
    void make_view();
    bool draw_base_layer();
    void draw_harbours();
    void draw_ships(int32_t selected, int16_t show_all);
    void draw_blink_mark(int16_t show_all);
    void draw_remote_ships(const map_controls& c, int32_t selected, int16_t show_all);

    int16_t map_drawing_ = 0; ///< 1 while a draw_map call runs: a call made meanwhile draws nothing
    failure_record failures_;
    // The view's pixels with only the texture and the harbour marks, kept from the last full drawing. The
    // texture and the symbol sheet are loaded once a run and never drawn on: their handles stand for them.
    under_layer_key under_key_;
    std::vector<uint8_t> under_rows_;
    // Ships and storms are drawn again only where they changed. The symbols of a redraw are gathered first;
    // `shown_` holds those that g_map_view shows over the kept layer, trusted only while `shown_view_` is
    // g_map_view. Blends are not idempotent, so a changed area is composed afresh (kept layer, then every
    // symbol touching it, in order) in `scratch_`, a bitmap of the view's size, and copied over.
    std::vector<map_symbol> symbols_;
    bool gathering_ = false;
    int64_t next_order_ = 0;
    std::vector<map_symbol> shown_;
    vel_bitmap shown_view_ = 0;
    std::vector<uint8_t> scratch_;
    std::vector<QRect> drawn_areas_;
};
