// The game's own pictures with 800 ships: the library's blits and the literal per-pixel blits compose the same map,
// and the screen's buffer shown hour by hour holds the same picture as a full read.
#include "core/globals.h"
#include "core/hooks.h"
#include "map_blit_reference.h"
#include "bench/reference/busy_map.h"
#include "bench/reference/dib_fixture.h"
#include "platform/dib_image.h"
#include "platform/picbuf.h"
#include "worldmap/world_map.h"
#include "velrout_draw_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

std::vector<uint8_t> compose(int16_t zoom, const map_blits& blits) {
    world_map map;
    map.blits = blits;
    map.weather = busy_map::weather();
    map.view = busy_map::view_at(zoom);
    map.draw_map(1);
    EXPECT_FALSE(map.last_failures().any()) << map.last_failures().first_step.toStdString();
    return test_dib::snapshot(g_map_view);
}

} // namespace

TEST(busy_map, library_and_literal_blits_compose_the_same_map_at_every_level) {
    init_game_globals();
    ASSERT_TRUE(busy_map::load_pictures());
    EXPECT_EQ(g_map_texture_width, 2880);
    EXPECT_EQ(g_map_texture_height, 1440);
    busy_map::build();
    const map_blits literal = {velblit_reference, velblitscale_reference, velblitall_reference};
    for (int16_t zoom : {0, 1, 2}) {
        const std::vector<uint8_t> fast = compose(zoom, library_blits());
        EXPECT_EQ(fast, compose(zoom, literal)) << "zoom " << zoom;
    }
    busy_map::free_pictures();
    init_game_globals();
}

// The main screen's buffer shows the map's bitmap again every hour and reads only what moved. Hour by
// hour, with ships moving and turning, one lost and the storms on, the buffer must hold what a fresh
// read of the whole bitmap gives, at every level.
TEST(busy_map, the_buffer_shown_hour_by_hour_matches_a_full_read_at_every_level) {
    init_game_globals();
    ASSERT_TRUE(busy_map::load_pictures());
    busy_map::build();
    for (int16_t zoom : {0, 1, 2}) {
        world_map map;
        picbuf shown;
        map.target = &shown;
        map.weather = busy_map::weather();
        map.view = busy_map::view_at(zoom);
        for (int hour = 0; hour < 4; ++hour) {
            for (int32_t i = hour; i < ship_cnt; i += 3) {
                ShipRecord& s = g_ships.at(std::size_t(i));
                s.posx += 0.3;
                s.posy -= 0.2;
                s.phiship = std::fmod(s.phiship + 7, 360);
            }
            if (hour == 2)
                g_ships.at(0).valid = SHIP_LOST;
            map.draw_map(1);
            ASSERT_FALSE(map.last_failures().any());
            picbuf fresh;
            ASSERT_TRUE(fresh.show_bitmap(g_map_view));
            EXPECT_EQ(shown.picture(), fresh.picture()) << "zoom " << zoom << " hour " << hour;
            fresh.show_bitmap(0);
        }
        map.detach_view();
    }
    busy_map::free_pictures();
    init_game_globals();
}

// The map keeps the texture and the harbour marks from one hour to the next. Whatever changed between two
// redraws (ships, the view, the harbour box, a harbour), one map drawn again must give the picture a map
// drawn afresh gives.
TEST(busy_map, a_map_drawn_again_after_each_change_matches_a_fresh_map) {
    init_game_globals();
    ASSERT_TRUE(busy_map::load_pictures());
    busy_map::build();
    map_controls controls;
    world_map kept;
    kept.weather = busy_map::weather();
    kept.view = busy_map::view_at(1);
    kept.controls = [&] { return controls; };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"ships moved", [] { g_ships.at(3).posx += 1.5; }},
        {"harbours off", [&] { controls.harbours = false; }},
        {"harbours on", [&] { controls.harbours = true; }},
        {"dragged across", [&] { drag_view(kept.view, 37, 0); }},
        {"dragged down", [&] { drag_view(kept.view, 0, 20); }},
        {"zoomed", [&] { zoom_view(kept.view); }},
        {"harbours moved east", [] {
             for (int32_t h = 0; h < glob_hafen_cnt; ++h)
                 g_harbours.at(std::size_t(h)).x += 2;
         }},
        {"harbours moved south", [] {
             for (int32_t h = 0; h < glob_hafen_cnt; ++h)
                 g_harbours.at(std::size_t(h)).y += 2;
         }},
        {"zoomed out", [&] { kept.view = busy_map::view_at(0); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        kept.draw_map(1);
        ASSERT_FALSE(kept.last_failures().any());
        const std::vector<uint8_t> again = test_dib::snapshot(g_map_view);
        world_map fresh;
        fresh.weather = busy_map::weather();
        fresh.view = kept.view;
        fresh.controls = [&] { return controls; };
        fresh.draw_map(1);
        EXPECT_EQ(again, test_dib::snapshot(g_map_view)) << what;
    }
    busy_map::free_pictures();
    init_game_globals();
}

namespace {

// The map of the kept one's view and state drawn by a map of its own into a view of its own: every pixel of
// a full redraw. The kept view stays in place.
std::vector<uint8_t> drawn_afresh(const world_map& kept, const map_controls& controls) {
    const vel_bitmap kept_view = g_map_view;
    g_map_view = 0;
    world_map fresh;
    fresh.weather = kept.weather;
    fresh.view = kept.view;
    fresh.blink_count = kept.blink_count;
    fresh.blink_ship = kept.blink_ship;
    fresh.controls = [&] { return controls; };
    fresh.draw_map(1);
    EXPECT_FALSE(fresh.last_failures().any());
    std::vector<uint8_t> pixels = test_dib::snapshot(g_map_view);
    test_dib::release(g_map_view);
    g_map_view = kept_view;
    return pixels;
}

int64_t area_of(const std::vector<QRect>& areas) {
    int64_t n = 0;
    for (const QRect& r : areas)
        n += int64_t(r.width()) * r.height();
    return n;
}

ShipRecord& ship(int32_t i) { return g_ships.at(std::size_t(i)); }

// The first byte at which two bitmaps differ, -1 when they are the same.
std::ptrdiff_t first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size())
        return 0;
    const auto at = std::mismatch(a.begin(), a.end(), b.begin());
    return at.first == a.end() ? -1 : at.first - a.begin();
}

} // namespace

// The map draws again only where its symbols changed. Hour by hour, with ships moving, turning, stacked,
// arriving, sold, lost, new, at the view's edges, blinking, storms of a new day, a company chosen, and the
// view dragged and zoomed (drawn whole), the view and the screen's buffer must hold what a full redraw gives,
// pixel for pixel; an hour in which little changed draws a small part of the view.
TEST(busy_map, a_map_drawn_where_it_changed_matches_a_full_redraw_hour_by_hour) {
    init_game_globals();
    ASSERT_TRUE(busy_map::load_pictures());
    busy_map::build();
    // Three ships stacked on one place, drawn in index order: the lowest one turning must be drawn again
    // beneath the other two.
    for (int32_t i : {40, 41, 42}) {
        ship(i).posx = ship(39).posx;
        ship(i).posy = ship(39).posy;
    }
    const HarbourRecord& harbour = g_harbours.at(3);
    map_controls controls;
    world_map kept;
    picbuf shown;
    kept.target = &shown;
    kept.weather = busy_map::weather();
    kept.view = busy_map::view_at(0);
    kept.controls = [&] { return controls; };
    enum drawn { whole, part, none };
    const std::vector<std::tuple<const char*, std::function<void()>, drawn>> hours = {
        {"first hour", [] {}, whole},
        {"nothing changed", [] {}, none},
        {"ships moved", [] {
             for (int32_t i = 0; i < ship_cnt; i += 9)
                 ship(i).posx += 0.7;
         }, part},
        {"ships turned", [] {
             for (int32_t i = 4; i < ship_cnt; i += 11)
                 ship(i).phiship = std::fmod(ship(i).phiship + 40, 360);
         }, part},
        {"the lowest of a stack turned", [] { ship(40).phiship += 90; }, part},
        {"the top of a stack left", [] { ship(42).posy += 3; }, part},
        {"ships arrived in a harbour", [&] {
             for (int32_t i : {60, 61}) {
                 ship(i).posx = harbour.x;
                 ship(i).posy = harbour.y;
             }
         }, part},
        {"a ship sold, one lost", [] {
             ship(70).valid = SHIP_REMOVED;
             ship(71).valid = SHIP_LOST;
         }, part},
        {"a ship bought", [] {
             ShipRecord s = ship(5);
             s.posx += 2;
             append_ship(s);
         }, part},
        {"ships on the view's edges", [] {
             const double places[][2] = {{179.5, 89.5}, {179.3, 10}, {-180, -90}, {-30, 89.6}, {-180, 20}};
             for (int32_t k = 0; k < 5; ++k) {
                 ship(100 + k).posx = places[k][0];
                 ship(100 + k).posy = places[k][1];
             }
         }, part},
        {"ships off the edges turned", [] {
             for (int32_t k = 0; k < 5; ++k)
                 ship(100 + k).phiship += 33;
         }, part},
        {"a ship blinks", [&] {
             kept.blink_ship = 7;
             kept.blink_count = 4;
         }, part},
        {"the blink goes on", [&] { kept.blink_count = 3; }, part},
        {"the blink ends", [&] { kept.blink_count = 0; }, part},
        {"storms of a new day", [&] {
             kept.weather.cell = [](int32_t lat, int32_t lon) { return int16_t(std::abs(lat * 3 + lon) % 13); };
         }, part},
        {"one company chosen", [&] {
             controls.list_count = 9;
             controls.has_selection = true;
             controls.selected = 2;
             controls.all_ships = false;
         }, part},
        {"all companies again", [&] { controls.all_ships = true; }, part},
        {"dragged", [&] { drag_view(kept.view, 30, 0); }, whole},
        {"zoomed", [&] { zoom_view(kept.view); }, whole},
        {"ships moved closer in", [] {
             for (int32_t i = 3; i < ship_cnt; i += 13)
                 ship(i).posy += 0.5;
         }, part},
        {"harbours off", [&] { controls.harbours = false; }, whole},
    };
    const int64_t view_area = int64_t(MAP_VIEW_WIDTH) * MAP_VIEW_HEIGHT;
    for (const auto& [what, change, expected] : hours) {
        change();
        kept.draw_map(1);
        ASSERT_FALSE(kept.last_failures().any()) << what;
        const std::vector<QRect>& areas = kept.last_drawn_areas();
        switch (expected) {
        case whole:
            EXPECT_EQ(area_of(areas), view_area) << what;
            break;
        case part:
            EXPECT_GT(area_of(areas), 0) << what;
            EXPECT_LT(area_of(areas), view_area / 2) << what;
            break;
        case none:
            EXPECT_TRUE(areas.empty()) << what;
            break;
        }
        const std::vector<uint8_t> full = drawn_afresh(kept, controls);
        EXPECT_EQ(first_difference(test_dib::snapshot(g_map_view), full), -1) << what;
        EXPECT_TRUE(shown.picture() == image_from_dib(g_map_view)) << what;
    }
    kept.detach_view();
    busy_map::free_pictures();
    init_game_globals();
}
