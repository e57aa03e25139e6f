// The map's layers through the recording stand-in: harbours, ships by company and category, lost ships, the blink
// mark, remote ships, storms, the redraw guard, and records that fail on their own.
#include "tests/worldmap/map_fixture.h"

#include "platform/dib_image.h"
#include "platform/library_binding.h"
#include "platform/picbuf.h"
#include "core/settings.h"
#include "savegame/savegame.h"
#include "simulation/speed_date.h"
#include "simulation/weather.h"
#include "worldmap/ship_category.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The angles are worked out with this shortened pi. EXPECT_DOUBLE_EQ allows only a few units in
// the last place, so the full value of pi would make the angle checks fail.
constexpr double GAME_PI = 3.141592;

// Sprite calls of ship symbols (sheet row 0).
std::vector<blit_call> ship_sprites(const blit_recorder& rec) {
    // Element 5 of a rectangle is the source row in the sheet. Blink marks, lost ships and remote
    // ships come from row 0 as well, so they are returned too, in the order they were drawn.
    std::vector<blit_call> out;
    for (const blit_call& c : rec.of("all"))
        if (c.rects.at(0)[5] == 0)
            out.push_back(c);
    return out;
}

// Storm symbols have two sheet rows: 153 holds the small ones for level 0 and 121 the large ones
// for levels 1 and 2.
std::vector<blit_call> storm_sprites(const blit_recorder& rec) {
    std::vector<blit_call> out;
    for (const blit_call& c : rec.of("all"))
        if (c.rects.at(0)[5] == 121 || c.rects.at(0)[5] == 153)
            out.push_back(c);
    return out;
}

} // namespace

// The real library draws here instead of the recorder, so the result can be read back as pixels.
// The view's handle is 0 until the first redraw makes the bitmap, and the second redraw must find
// and reuse it.
TEST_F(map_world, the_first_redraw_makes_the_view_and_hands_it_to_the_picture_buffer) {
    picbuf main_buffer;
    map.target = &main_buffer;
    ASSERT_EQ(g_map_view, 0);
    map.blits = library_blits();
    map.controls = {};
    map.draw_map(1);
    ASSERT_NE(g_map_view, 0);
    EXPECT_EQ(main_buffer.shown_bitmap(), g_map_view);
    const QImage shown = image_from_dib(g_map_view);
    EXPECT_EQ(shown.size(), QSize(720, 360));
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(30, 60, 90)); // the texture's colour over the blank fill
    const vel_bitmap first = g_map_view;
    map.draw_map(1);
    EXPECT_EQ(g_map_view, first); // reused, never made again
    map.detach_view();
    EXPECT_EQ(main_buffer.shown_bitmap(), 0);
}

// Each side is tried one pixel short with the other large enough, so either alone must stop the
// redraw. It has to stop before the view is made or the target touched, which is why the buffer
// keeps its width of 10.
TEST_F(map_world, without_a_texture_of_at_least_720_by_360_nothing_is_drawn) {
    picbuf main_buffer;
    main_buffer.create_blank(10, 10, COLOUR_WHITE);
    map.target = &main_buffer;
    g_map_texture_width = 719;
    map.draw_map(1);
    g_map_texture_width = 2880;
    g_map_texture_height = 359;
    map.draw_map(1);
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(g_map_view, 0);
    EXPECT_EQ(main_buffer.width(), 10); // keeps what it showed
    free_bitmaps();
    map.draw_map(1);
    EXPECT_TRUE(rec.calls.empty());
}

// Each layer gets at least one thing to draw: a network role lets the remote ship through, an even
// blink count adds the mark, and strength 9 in each cell makes storms everywhere.
TEST_F(map_world, layers_lie_base_harbours_ships_blink_remote_ships_storms_from_back_to_front) {
    add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CONTAINER"));
    set_companies(2);
    add_harbour(QStringLiteral("Hamburg"), 10, -53.5);
    const int32_t own = add_ship(0, 20, 10);
    g_net_role = NET_MASTER;
    g_remote_ships[0].in_use = 1;
    g_remote_ship_count = 1;
    map.blink_count = 2;
    map.blink_ship = int16_t(own);
    map.weather.cell = [](int32_t, int32_t) { return int16_t(9); };
    map.draw_map(1);
    std::vector<std::string> order;
    // Layers are told apart by the kind of call first. Sprites then divide by source row (storms),
    // by white colour (remote ships) and by divisor 8 (the blink mark); what is left is an
    // ordinary ship.
    for (const blit_call& c : rec.calls) {
        std::string what = c.kind == "scale" ? "base" : c.kind == "blit" ? "harbour" : "";
        if (c.kind == "all")
            what = c.rects[0][5] != 0 ? "storm" : c.red == 255 && c.green == 255 && c.blue == 255 ? "remote"
                                                   : c.divisor == 8.0                              ? "blink mark"
                                                                                                    : "ship";
        // Neighbouring calls of one layer count once, so the 55 storms give a single entry. A
        // layer that came back after another had begun would appear twice and fail the comparison.
        if (order.empty() || order.back() != what)
            order.push_back(what);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"base", "harbour", "ship", "blink mark", "remote", "storm"}));
}

// Longitude comes first and northern latitudes are negative, so Hamburg's row is (-53.5 + 90) x 4
// = 146. At level 0 its mark starts at 760 / 2 - 1 = 379 and 146 / 2 - 1 = 72. The date-line mark
// wraps from -1 to 719 and runs over the view's right edge.
TEST_F(map_world, harbour_marks_come_from_the_sheet_through_the_mask_centred_on_the_harbour) {
    add_harbour(QStringLiteral("Hamburg"), 10, -53.5);   // column 760, row 146
    add_harbour(QStringLiteral("Date line"), -180, 0);   // column 0, row 360
    map.draw_map(1);
    const auto marks = rec.of("blit");
    ASSERT_EQ(marks.size(), 2u);
    for (const blit_call& c : marks) {
        EXPECT_EQ(c.source, g_map_overlay);
        EXPECT_EQ(c.mask, g_map_overlay_mask);
        EXPECT_EQ(c.flag, 1);
        EXPECT_EQ(c.dest, g_map_view);
    }
    EXPECT_EQ(marks[0].rects.at(0), (blit_rect{379, 72, 3, 3, 42, 100}));
    EXPECT_EQ(marks[1].rects.at(0), (blit_rect{719, 179, 3, 3, 42, 100}));
    rec.calls.clear();
    controls.harbours = false;
    map.draw_map(1);
    EXPECT_TRUE(rec.of("blit").empty());
}

// The number after each type is its category, while add_ship takes the type's place in the
// catalogue, 0 to 3. The drawn angle is the heading plus 270 degrees in radians, so the ship with
// heading 90 has 360 and the others, left at 0, have 270.
TEST_F(map_world, ships_take_their_category_symbol_and_company_colour_turned_to_their_heading) {
    add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CONTAINER"));               // 1
    add_ship_type(QStringLiteral("SPECIAL"), QStringLiteral("TANKER"), 330, {}, {}); // 4
    add_ship_type(QStringLiteral("Weird"), QStringLiteral("X"));                      // 0: container symbol
    add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CARGO"), 90, QStringLiteral("surface")); // 8
    set_companies(8);
    const int32_t a = add_ship(0, 0, 0, 0);
    g_ships[std::size_t(a)].phiship = 90;
    add_ship(3, 10, 0, 1);
    add_ship(6, 20, 0, 2);
    add_ship(7, 30, 0, 3);
    select_entry(8, 0, true);
    map.draw_map(1);
    const auto ships = ship_sprites(rec);
    ASSERT_EQ(ships.size(), 4u);
    EXPECT_EQ(ships[0].rects[0], (blit_rect{360, 180, 19, 114, 0, 0}));
    EXPECT_EQ(ships[1].rects[0], (blit_rect{380, 180, 19, 121, 53, 0}));
    EXPECT_EQ(ships[2].rects[0], (blit_rect{400, 180, 19, 114, 0, 0}));
    EXPECT_EQ(ships[3].rects[0], (blit_rect{420, 180, 66, 110, 142, 0}));
    EXPECT_DOUBLE_EQ(ships[0].angle, 360.0 / 180 * GAME_PI);
    EXPECT_DOUBLE_EQ(ships[1].angle, 270.0 / 180 * GAME_PI);
    // The rows follow the ships as added, for companies 0, 3, 6 and 7, not the first four
    // companies.
    const int32_t colours[4][3] = {{255, 0, 0}, {0, 0, 255}, {255, 165, 0}, {255, 0, 128}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ships[std::size_t(i)].mode, 1);
        EXPECT_DOUBLE_EQ(ships[std::size_t(i)].divisor, 4.0);
        EXPECT_EQ(ships[std::size_t(i)].red, colours[i][0]);
        EXPECT_EQ(ships[std::size_t(i)].green, colours[i][1]);
        EXPECT_EQ(ships[std::size_t(i)].blue, colours[i][2]);
        EXPECT_EQ(ships[std::size_t(i)].source, g_map_overlay);
        EXPECT_EQ(ships[std::size_t(i)].mask, g_map_overlay_mask);
    }
}

// The divisor shrinks the sheet's symbol, so a smaller one draws it larger: the 114-pixel
// container symbol is 28.5 pixels long at level 0, 45.6 at level 1 and 57 at level 2.
TEST_F(map_world, symbols_grow_with_the_zoom_level) {
    add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CONTAINER"));
    set_companies(1);
    add_ship(0, 0, 0);
    const double divisors[] = {4.0, 2.5, 2.0};
    for (int16_t zoom : {0, 1, 2}) {
        rec.calls.clear();
        map.view = map_view_state{zoom, 0, 0};
        map.draw_map(1);
        ASSERT_EQ(ship_sprites(rec).size(), 1u);
        EXPECT_DOUBLE_EQ(ship_sprites(rec)[0].divisor, divisors[zoom]);
    }
}

// Entry 1 picks the second company, whose ship at 10 degrees east lies at (10 + 180) x 4 / 2 =
// 380. A single company on show needs no colour to tell it apart, so its ships come in mode 0.
TEST_F(map_world, only_the_selected_companys_ships_unless_all_are_shown) {
    add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CONTAINER"));
    set_companies(3);
    add_ship(0, 0, 0);
    add_ship(1, 10, 0);
    add_ship(2, 20, 0);
    select_entry(3, 1, false);
    map.draw_map(1);
    auto ships = ship_sprites(rec);
    ASSERT_EQ(ships.size(), 1u);
    EXPECT_EQ(ships[0].rects[0][0], 380);
    EXPECT_EQ(ships[0].mode, 0); // the sheet's own colours
    // No selection shows every ship in its colour.
    rec.calls.clear();
    // The all-ships box is still unticked here; having no selection is enough to show every
    // company, and the symbols go back to mode 1.
    controls.has_selection = false;
    map.draw_map(1);
    ships = ship_sprites(rec);
    ASSERT_EQ(ships.size(), 3u);
    EXPECT_EQ(ships[2].mode, 1);
    EXPECT_EQ(ships[2].green, 255);
}

// With one company in play the all-ships box changes nothing: the ship of company 1 is left out
// and company 0 keeps mode 0.
TEST_F(map_world, a_single_company_shows_only_company_zero_in_sheet_colours_even_with_all_ships_ticked) {
    add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CONTAINER"));
    set_companies(1);
    add_ship(0, 0, 0);
    add_ship(1, 10, 0); // a company not in the list
    select_entry(1, 0, true);
    map.draw_map(1);
    const auto ships = ship_sprites(rec);
    ASSERT_EQ(ships.size(), 1u);
    EXPECT_EQ(ships[0].rects[0][0], 360);
    EXPECT_EQ(ships[0].mode, 0);
}

// A lost ship ignores the company selection, so company 1's wreck appears although company 0 is
// selected, at divisor 8, half the normal size at level 0. A removed ship is not drawn at all.
TEST_F(map_world, lost_ships_of_any_company_are_drawn_small_and_grey) {
    add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CONTAINER"));
    set_companies(2);
    add_ship(0, 0, 0);
    const int32_t lost = add_ship(1, 10, 0);
    g_ships[std::size_t(lost)].valid = SHIP_LOST;
    const int32_t sold = add_ship(1, 20, 0);
    g_ships[std::size_t(sold)].valid = SHIP_REMOVED;
    select_entry(2, 0, false);
    map.draw_map(1);
    const auto ships = ship_sprites(rec);
    ASSERT_EQ(ships.size(), 2u);
    EXPECT_EQ(ships[1].rects[0][0], 380);
    EXPECT_DOUBLE_EQ(ships[1].divisor, 8.0);
    EXPECT_EQ(ships[1].mode, 0);
    EXPECT_EQ(ships[1].red, 192);
    EXPECT_EQ(ships[1].green, 192);
    EXPECT_EQ(ships[1].blue, 192);
}

TEST_F(map_world, a_blinking_ship_is_drawn_larger_on_even_steps_with_a_grey_mark_on_top) {
    add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CONTAINER"));
    set_companies(2);
    add_ship(0, 0, 0);
    const int32_t blinking = add_ship(1, 10, 0);
    map.blink_ship = int16_t(blinking);
    const double normal[] = {4.0, 2.5, 2.0};
    const double large[] = {2.1, 1.3, 1.1};
    for (int16_t zoom : {0, 1, 2})
        for (int16_t count : {3, 2, 0}) {
            rec.calls.clear();
            map.view = map_view_state{zoom, 0, 0};
            map.blink_count = count;
            map.draw_map(1);
            const auto ships = ship_sprites(rec);
            ASSERT_EQ(ships.size(), count > 0 ? 3u : 2u);
            EXPECT_DOUBLE_EQ(ships[0].divisor, normal[zoom]);
            EXPECT_DOUBLE_EQ(ships[1].divisor, count == 2 ? large[zoom] : normal[zoom]);
            if (count > 0) {
                // The mark takes the ship's own rectangle and differs only in divisor and colour,
                // which puts it at the same place; being last in the list, it lies on top.
                EXPECT_EQ(ships[2].rects[0], ships[1].rects[0]);
                EXPECT_DOUBLE_EQ(ships[2].divisor, 8.0);
                EXPECT_EQ(ships[2].red, 192);
            }
        }
}

// Remote ships need a network role, a record in use, and either the all-ships box or a selected
// entry naming their owner. Without the role even the selected owner's ship stays hidden.
TEST_F(map_world, ships_of_other_computers_are_drawn_white_only_in_a_network_game) {
    add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CONTAINER"));
    add_ship_type(QStringLiteral("LINERS"), QStringLiteral("FERRY"));
    set_companies(1);
    RemoteShipRecord& r0 = g_remote_ships[0];
    r0.in_use = 1;
    r0.longitude = 0;
    r0.ship_type = 1;
    r0.owner = QStringLiteral("Ada");
    RemoteShipRecord& r1 = g_remote_ships[1];
    r1.in_use = 1;
    r1.longitude = 10;
    r1.owner = QStringLiteral("Bob");
    g_remote_ships[2].in_use = 0; // not complete yet
    g_remote_ship_count = 3;
    select_entry(3, -2, false);
    controls.selected_text = QStringLiteral("* Ada");
    map.draw_map(1);
    EXPECT_TRUE(ship_sprites(rec).empty());

    g_net_role = NET_SLAVE;
    // The recorder is not cleared before this redraw; the one before added no ship symbols, so the
    // count of one belongs to this redraw alone.
    map.draw_map(1);
    auto ships = ship_sprites(rec);
    ASSERT_EQ(ships.size(), 1u);
    EXPECT_EQ(ships[0].rects[0], (blit_rect{360, 180, 17, 116, 19, 0}));
    EXPECT_EQ(ships[0].mode, 1);
    EXPECT_EQ(ships[0].red + ships[0].green + ships[0].blue, 3 * 255);

    rec.calls.clear();
    controls.all_ships = true;
    map.draw_map(1);
    EXPECT_EQ(ship_sprites(rec).size(), 2u);
}

// The map samples 5 latitudes from -60 to 60 and 11 longitudes from -150 to 150, both 30 degrees
// apart, with longitude running fastest. Calm points use up their three numbers as well, so a
// storm's place does not depend on how strong the weather is elsewhere.
TEST_F(map_world, storms_of_strength_8_to_12_draw_their_symbol_and_every_cell_draws_three_numbers) {
    int resets = 0;
    int drawn = 0;
    std::vector<std::pair<int32_t, int32_t>> cells;
    map.weather.reset_seed = [&] { ++resets; };
    map.weather.next_rnd = [&] { return 0.5; };
    map.weather.cell = [&](int32_t lat, int32_t lon) {
        cells.push_back({lat, lon});
        return int16_t(std::abs(lon / 30) + 6); // 6 .. 11 by longitude
    };
    map.weather.next_rnd = [&] { return double(++drawn % 4) / 4; }; // 0.25, 0.5, 0.75, 0, ...
    drawn = 0;
    map.draw_map(1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(drawn, 165); // 55 points x 3, calm ones too
    ASSERT_EQ(cells.size(), 55u);
    EXPECT_EQ(cells.front(), std::make_pair(-60, -150));
    EXPECT_EQ(cells[1], std::make_pair(-60, -120));
    EXPECT_EQ(cells.back(), std::make_pair(60, 150));

    const auto storms = storm_sprites(rec);
    // Per latitude: |lon / 30| + 6 is 8..11 for |lon| = 60..150: 8 of the 11 longitudes.
    ASSERT_EQ(storms.size(), 5u * 8u);
    for (const blit_call& c : storms) {
        EXPECT_DOUBLE_EQ(c.divisor, 1.0);
        EXPECT_EQ(c.mode, 0);
        EXPECT_EQ(c.red + c.green + c.blue, 0);
        EXPECT_EQ(c.rects[0][2], 24); // small at level 0
        EXPECT_EQ(c.rects[0][5], 153);
    }
    // The first storm is at (-60, -150), strength 11, drawn with r1 0.25, r2 0.5, r3 0.75:
    // column nint(120 + 3.75 - 7) = 117, row nint(719 - (120 + 7.5 - 7)) = 598, angle 270.
    EXPECT_EQ(storms[0].rects[0], (blit_rect{58, 299, 24, 16, 275, 153}));
    EXPECT_DOUBLE_EQ(storms[0].angle, (270.0 + 270) / 180 * GAME_PI);
}

// The engine's weather and daily random table: markers keep their places through a day and move with a new table.
TEST_F(map_world, storm_markers_read_the_weather_grid_and_keep_their_places_until_the_daily_table_changes) {
    // Every other cell stays at strength 0, so the one marker can only come from the sample at 30
    // N, 0 E.
    const weather_cell target = weather_cell_of(30, 0);
    weather_grid grid{};
    grid[std::size_t(target.band)][std::size_t(target.sector)] = 10;
    set_current_weather(grid);
    std::vector<float> table;
    // Position i holds i / 200, so a marker's place tells which positions were read. Sample 38,
    // counted from 0, comes after 38 x 3 = 114 numbers and therefore reads from position 115.
    for (int i = 1; i <= 199; ++i)
        table.push_back(float(i) / 200);
    table.push_back(0.0f); // today's table starts at position 0
    script_random(table);
    new_rnd();
    map.weather = engine_weather();
    map.draw_map(1);
    const auto first = storm_sprites(rec);
    ASSERT_EQ(first.size(), 1u);
    // Sample 38 (30 N, 0 E) reads positions 115, 116, 117 (0.575, 0.58, 0.585): column
    // nint(720 + 8.625 - 7) = 722, row nint(719 - (480 + 8.7 - 7)) = 237, angle nint(210.6) = 211.
    EXPECT_EQ(first[0].rects[0], (blit_rect{361, 118, 24, 16, 250, 153}));
    EXPECT_DOUBLE_EQ(first[0].angle, (211.0 + 270) / 180 * GAME_PI);
    rec.calls.clear();
    map.draw_map(1);
    EXPECT_EQ(storm_sprites(rec)[0].rects, first[0].rects);
    EXPECT_EQ(storm_sprites(rec)[0].angle, first[0].angle);
    // With 0.9 throughout, the starting position makes no difference. The shift becomes 15 x 0.9 -
    // 7 = 6.5, which puts the marker at view column 363 instead of 361.
    script_random(std::vector<float>(200, 0.9f));
    new_rnd();
    rec.calls.clear();
    map.draw_map(1);
    EXPECT_NE(storm_sprites(rec)[0].rects, first[0].rects);
}

// The small symbols lie 25 pixels apart in the sheet and the large ones 50, so the source column
// is the strength times that. At level 2 the call goes out at (800, 600), beyond the view:
// draw_storm does not drop what lies outside.
TEST_F(map_world, storm_symbols_are_large_at_the_closer_levels_and_strength_7_or_13_draws_nothing) {
    for (int16_t zoom : {0, 1, 2})
        for (int16_t s = 6; s <= 13; ++s) {
            rec.calls.clear();
            map.view = map_view_state{zoom, 0, 0};
            map.draw_storm(g_map_view, s, 400, 300, 1, 90);
            if (s < 8 || s > 12) {
                EXPECT_TRUE(rec.calls.empty()) << s;
                continue;
            }
            ASSERT_EQ(rec.calls.size(), 1u);
            const blit_rect want = zoom == 0 ? blit_rect{200, 150, 24, 16, 25 * s, 153}
                                   : zoom == 1 ? blit_rect{400, 300, 49, 30, 50 * s, 121}
                                               : blit_rect{800, 600, 49, 30, 50 * s, 121};
            EXPECT_EQ(rec.calls[0].rects[0], want) << zoom << "/" << s;
        }
}

// Strength 12 in every cell would draw markers everywhere, so the empty result comes from the box
// alone. The sampling is skipped as a whole, which is why no number is used up.
TEST_F(map_world, unticked_storms_draw_no_markers_and_draw_no_numbers) {
    int drawn = 0;
    map.weather.next_rnd = [&] { return double(++drawn) / 1000; };
    map.weather.cell = [](int32_t, int32_t) { return int16_t(12); };
    controls.storms = false;
    map.draw_map(1);
    EXPECT_EQ(drawn, 0);
    EXPECT_TRUE(storm_sprites(rec).empty());
}

// The hook asks for a second redraw in the middle of the first. That one must return without a
// call, and the outer one must still finish its layers, which the single base copy and single
// harbour mark show.
TEST_F(map_world, a_redraw_asked_for_while_one_runs_draws_nothing) {
    add_harbour(QStringLiteral("Hamburg"), 10, -53.5);
    int inner = 0;
    rec.also = [&] {
        // The hook acts on its first run only; later drawing calls of the same redraw pass through
        // untouched.
        if (inner++ == 0) {
            const std::size_t before = rec.calls.size();
            EXPECT_TRUE(map.drawing());
            map.draw_map(1);
            EXPECT_EQ(rec.calls.size(), before);
        }
    };
    map.draw_map(1);
    EXPECT_FALSE(map.drawing());
    EXPECT_EQ(rec.of("scale").size(), 1u);
    EXPECT_EQ(rec.of("blit").size(), 1u);
}

// The exception must not leave draw_map, and the failure is kept in last_failures. If the guard
// stayed set, the redraw with the working recorder would be taken for a nested one and draw
// nothing.
TEST_F(map_world, a_failing_library_leaves_the_guard_clear_for_the_next_redraw) {
    map.blits.blit_scale = [](vel_bitmap, vel_bitmap, vel_bitmap, const int32_t*, int32_t, int32_t, int32_t) -> int32_t {
        throw library_error("libvelrout2.so: no fnVelblitScale");
    };
    map.draw_map(1);
    EXPECT_FALSE(map.drawing());
    EXPECT_TRUE(map.last_failures().any());
    map.blits = rec.blits();
    map.draw_map(1);
    EXPECT_EQ(rec.of("scale").size(), 1u);
}

// The old map hid a whole layer behind one bad record; each record now fails alone.
TEST_F(map_world, one_bad_ship_or_harbour_skips_only_itself) {
    add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CONTAINER"));
    set_companies(2);
    add_harbour(QStringLiteral("Broken"), std::nan(""), 0);
    add_harbour(QStringLiteral("Hamburg"), 10, -53.5);
    // The bad records come before good ones in each list, so a loop that stopped at the first
    // failure would lose the good ones too.
    add_ship(0, 0, 0, 500);         // type index outside the catalogue
    add_ship(1, 1e300, 0);          // position beyond any map unit
    add_ship(0, 20, 0);
    g_net_role = NET_MASTER;
    g_remote_ships[0].in_use = 1;
    g_remote_ships[0].ship_type = 500;
    g_remote_ships[1].in_use = 1;
    g_remote_ships[1].longitude = 30;
    g_remote_ship_count = 2;
    map.draw_map(1);
    EXPECT_EQ(rec.of("blit").size(), 1u);
    const auto ships = ship_sprites(rec);
    ASSERT_EQ(ships.size(), 2u);
    EXPECT_EQ(ships[0].rects[0][0], 400);
    EXPECT_EQ(ships[1].rects[0][0], 420);
    // One harbour without a number for its longitude, two ships of this computer and one remote
    // ship make the four failures.
    EXPECT_EQ(map.last_failures().count, 4);
}

// Only the mask is taken away; the sheet itself stays loaded. Harbours, ships and storms need
// both, so all three layers are left out, although each has something to draw.
TEST_F(map_world, without_the_symbol_sheet_only_the_base_layer_is_drawn) {
    add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CONTAINER"));
    set_companies(1);
    add_harbour(QStringLiteral("Hamburg"), 10, -53.5);
    add_ship(0, 0, 0);
    map.weather.cell = [](int32_t, int32_t) { return int16_t(10); };
    test_dib::release(g_map_overlay_mask);
    g_map_overlay_mask = 0;
    map.draw_map(1);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_EQ(rec.calls[0].kind, "scale");
}

// The library draws: a red ship lands where the placement puts it, over the texture.
TEST_F(map_world, the_library_draws_a_company_ship_in_its_colour_at_its_place) {
    free_bitmaps();
    load_texture(2880, 1440);
    test_dib::release(g_map_overlay);
    // The sheet is white, so a red centre can only come from the company colour laid over the
    // symbol. With empty controls there is no selection, and the ship is coloured even though only
    // one company plays.
    g_map_overlay = test_dib::make(650, 170, 255, 255, 255); // a white sheet, fully opaque
    add_ship_type(QStringLiteral("CARGO"), QStringLiteral("CONTAINER"));
    set_companies(1);
    add_ship(0, -90, -45); // column 360, row 180: view (180, 90) at level 0
    map.blits = library_blits();
    map.controls = {};
    map.draw_map(1);
    const QImage view = image_from_dib(g_map_view);
    const QColor centre = view.pixelColor(180, 90);
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 40);
    // This point is far from the symbol, which is under 30 pixels long, so it must still show the
    // texture.
    EXPECT_EQ(view.pixelColor(100, 300), QColor(30, 60, 90));
}

// A game saved on a day with three storms on the map, loaded into a program just started: the weather, today's
// random table and the generator are what the main screen's load left, and the reset runs as before every load.
// The map shows the storms where they stood, and the ships with them.
TEST_F(map_world, a_loaded_game_shows_the_storms_and_ships_it_was_saved_with) {
    QTemporaryDir folder;
    set_settings_file(folder.filePath(QStringLiteral("settings.ini")));
    set_companies(2);
    add_ship_type(QStringLiteral("Container"), QStringLiteral("Feeder"));
    add_harbour(QStringLiteral("Manaus"), -60, 3);
    add_harbour(QStringLiteral("Chittagong"), 91.8, -22.3);
    add_ship(0, -45.5, 2.25, 0, QStringLiteral("Amazon Star"));
    add_ship(1, 88.125, -15.5, 0, QStringLiteral("Bengal Tide"));
    weather_grid grid = weather_climate();
    for (auto& band : grid)
        for (int16_t& cell : band)
            cell = std::min<int16_t>(cell, 7); // calm but for the three storms below
    // These places lie off the map's 30-degree sample points; weather_cell_of finds the cell that
    // holds each of them, and the samples falling in those cells must give three markers in all.
    for (const auto& [lat, lon, strength] : {std::tuple{-5, -60, 9}, std::tuple{25, 115, 8}, std::tuple{15, 88, 11}}) {
        const weather_cell c = weather_cell_of(lat, lon);
        grid[std::size_t(c.band)][std::size_t(c.sector)] = int16_t(strength);
    }
    set_current_weather(grid);
    reseed_random(1980);
    new_rnd();
    map.weather = engine_weather();
    map.draw_map(1);
    const std::vector<blit_call> storms = storm_sprites(rec);
    const std::vector<blit_call> ships = ship_sprites(rec);
    ASSERT_EQ(storms.size(), 3u);
    ASSERT_EQ(ships.size(), 2u);

    QString file = folder.filePath(QStringLiteral("storms.tQs")), shown = QStringLiteral("storms.tQs");
    int16_t autosave = -1;
    ASSERT_TRUE(save_game(file, shown, autosave));
    // Weather, random table, generator and game data are all changed before loading, so nothing
    // left in memory can pass for what the file restores.
    reseed_random(DEFAULT_RANDOM_SEED);
    init_weather();
    new_rnd();
    step_weather();
    reset_gamedata();
    // If the weather were still the same here, the later comparison would pass even when loading
    // restored nothing.
    ASSERT_NE(current_weather(), grid);
    ASSERT_TRUE(load_game(file, {}));

    // A new map and recorder are used, so neither earlier calls nor anything the first map keeps
    // can reach the second picture.
    blit_recorder again;
    world_map fresh;
    fresh.blits = again.blits();
    fresh.controls = [this] { return controls; };
    fresh.weather = engine_weather();
    fresh.draw_map(1);
    const std::vector<blit_call> storms_after = storm_sprites(again);
    ASSERT_EQ(storms_after.size(), storms.size());
    // The rectangle carries the place and, through its source column, the strength; the angle
    // comes from the third random number. Equality therefore needs both the weather grid and
    // today's table back.
    for (std::size_t i = 0; i < storms.size(); ++i) {
        EXPECT_EQ(storms_after[i].rects, storms[i].rects) << i;
        EXPECT_EQ(storms_after[i].angle, storms[i].angle) << i;
    }
    const std::vector<blit_call> ships_after = ship_sprites(again);
    ASSERT_EQ(ships_after.size(), ships.size());
    for (std::size_t i = 0; i < ships.size(); ++i) {
        EXPECT_EQ(ships_after[i].rects, ships[i].rects) << i;
        EXPECT_EQ(ships_after[i].angle, ships[i].angle) << i;
    }
}
