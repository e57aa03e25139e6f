// The game's own pictures with 800 ships: the library's blits and the literal per-pixel blits compose the same map,
// and the screen's buffer shown hour by hour holds the same picture as a full read.
#include "core/globals.h"
#include "core/hooks.h"
#include "map_blit_reference.h"
#include "bench/reference/busy_map.h"
#include "bench/reference/dib_fixture.h"
#include "platform/picbuf.h"
#include "worldmap/world_map.h"
#include "velrout_draw_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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
