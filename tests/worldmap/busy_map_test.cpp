// The game's own pictures with 800 ships: the library's blits and the literal per-pixel blits compose the same map.
#include "core/globals.h"
#include "core/hooks.h"
#include "map_blit_reference.h"
#include "bench/reference/busy_map.h"
#include "bench/reference/dib_fixture.h"
#include "worldmap/world_map.h"
#include "velrout_draw_reference.h"

#include <gtest/gtest.h>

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
