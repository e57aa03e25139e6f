// Where two redraws' symbols differ: what went, came or changed, merged areas, symbols off the view, and lists out of order.
#include "worldmap/map_symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <string>
#include <vector>

namespace {

const QRect VIEW(0, 0, MAP_VIEW_WIDTH, MAP_VIEW_HEIGHT);

// A ship symbol of a 20 x 40 sheet rectangle drawn at a quarter of its size, bow up.
map_symbol ship_at(int32_t index, int32_t x, int32_t y) {
    map_symbol s;
    s.order = symbol_order(symbol_layer::ships, index);
    s.rect = {x, y, 20, 40, 0, 0};
    s.angle = 0;
    s.divisor = 4;
    s.mode = 1;
    s.red = 200;
    s.bounds = symbol_bounds(s);
    return s;
}

} // namespace

// A symbol of w x h drawn at 1 / k reaches (w/2)/k across and (h/2)/k down, turned with it, and a pixel more.
TEST(map_symbols, bounds_hold_the_turned_box_and_fall_back_to_the_view_when_it_cannot_be_told) {
    map_symbol s = ship_at(0, 100, 50);
    EXPECT_EQ(symbol_bounds(s), QRect(97, 44, 6, 12));
    s.angle = 3.141592 / 2;
    EXPECT_EQ(symbol_bounds(s), QRect(94, 47, 12, 6));
    s.rect[0] = 718;
    EXPECT_EQ(symbol_bounds(s).right(), MAP_VIEW_WIDTH - 1);
    s.rect[0] = -50;
    EXPECT_TRUE(symbol_bounds(s).isEmpty());
    for (const double divisor : {-1.0, 1e-300, std::nan("")}) {
        s.divisor = divisor;
        EXPECT_EQ(symbol_bounds(s), VIEW) << divisor;
    }
}

// Tiles of 8 x 8 pixels: a symbol 3 pixels either side of x = 100 lies on tile columns 12 (96..103) alone.
TEST(map_symbols, the_changed_tiles_are_those_under_symbols_that_went_came_or_changed) {
    const std::vector<map_symbol> before = {ship_at(1, 100, 100), ship_at(2, 300, 100), ship_at(5, 500, 200)};
    const QRect at_100 = before[0].bounds, at_300 = before[1].bounds, at_500 = before[2].bounds;
    struct change {
        const char* what;
        std::function<void(std::vector<map_symbol>&)> edit;
        std::vector<QRect> marked;
    };
    const std::vector<change> cases = {
        {"nothing", [](auto&) {}, {}},
        {"one went", [](auto& v) { v.erase(v.begin() + 1); }, {at_300}},
        {"one came", [](auto& v) { v.insert(v.begin() + 2, ship_at(3, 600, 300)); }, {ship_at(3, 600, 300).bounds}},
        {"one took another colour", [](auto& v) { v[2].green = 9; }, {at_500}},
        {"one moved", [](auto& v) { v[0] = ship_at(1, 100, 300); }, {at_100, ship_at(1, 100, 300).bounds}},
        {"one came off the view", [](auto& v) { v.push_back(ship_at(9, -100, 20)); }, {}},
        {"two swapped their order", [](auto& v) { std::swap(v[0], v[1]); }, {VIEW}},
    };
    for (const change& c : cases) {
        std::vector<map_symbol> now = before;
        c.edit(now);
        view_tiles expected;
        for (const QRect& r : c.marked)
            expected.add(r);
        const view_tiles tiles = changed_tiles(before, now);
        EXPECT_EQ(tiles.rects(), expected.rects()) << c.what;
        EXPECT_EQ(tiles.empty(), c.marked.empty()) << c.what;
    }
}

// The tiles come out as bands of 8-pixel rows, runs from the left, cut at the view's edges; a rectangle
// touches them when one of its pixels lies on a marked tile.
TEST(map_symbols, tiles_give_banded_rectangles_cut_to_the_view_and_tell_what_touches_them) {
    view_tiles tiles;
    tiles.add(QRect(100, 5, 3, 1));   // tiles (12, 0)
    tiles.add(QRect(110, 2, 10, 10)); // (13..14, 0..1)
    tiles.add(QRect(715, 355, 20, 20)); // (89, 44), cut to the view
    tiles.add(QRect(-40, 0, 20, 20));   // off the view
    const std::vector<QRect> expected = {QRect(96, 0, 24, 8), QRect(104, 8, 16, 8), QRect(712, 352, 8, 8)};
    EXPECT_EQ(tiles.rects(), expected);
    const std::vector<std::pair<QRect, bool>> probes = {
        {QRect(90, 0, 6, 6), false},  {QRect(90, 0, 7, 6), true},  {QRect(96, 8, 8, 8), false},
        {QRect(700, 340, 12, 12), false}, {QRect(719, 359, 5, 5), true}, {QRect(-10, -10, 5, 5), false},
    };
    for (const auto& [r, touching] : probes)
        EXPECT_EQ(tiles.touches(r), touching) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}
