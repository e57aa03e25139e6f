// The symbols the map draws over its kept layer (ships, the blink mark, remote ships, storms), and where two redraws differ.
#pragma once

#include "libs/velrout2/velrout2.h"
#include "worldmap/map_view.h"

#include <QRect>

#include <array>
#include <cstdint>
#include <vector>

// The layers of symbols, from back to front.
enum class symbol_layer : int64_t { ships = 0, blink = 1, remote_ships = 2, storms = 3 };

// One symbol as the map hands it to the library's sprite blit, and its place in the drawing order.
struct map_symbol {
    int64_t order = 0; ///< symbols are drawn by rising order: their layer, then their index in it
    vel_bitmap source = 0, mask = 0;
    blit_rect rect{};  ///< centre x, y in the view, sheet width, height, sheet x, y
    double angle = 0, divisor = 0;
    int32_t mode = 0, red = 0, green = 0, blue = 0;
    QRect bounds;      ///< symbol_bounds of the above
    bool operator==(const map_symbol&) const = default;
};

// The changed part of the view as tiles of 8 x 8 pixels: a union of many small boxes kept exactly would cost
// more than the few pixels it saves, and one box around them all grows to the whole view.
class view_tiles {
public:
    static constexpr int32_t TILE = 8;
    static constexpr int32_t COLUMNS = (MAP_VIEW_WIDTH + TILE - 1) / TILE;
    static constexpr int32_t ROWS = (MAP_VIEW_HEIGHT + TILE - 1) / TILE;

    // Queries
    bool empty() const { return marked_ == 0; }
    bool touches(const QRect& r) const; ///< a marked tile lies under some pixel of r
    // The marked tiles as rectangles in bands: a row of tiles after another from the top, each row's runs
    // from the left, cut to the view.
    std::vector<QRect> rects() const;

    // Operations
    void add(const QRect& r); ///< marks every tile under r (cut to the view)

private:
    std::array<uint8_t, std::size_t(COLUMNS* ROWS)> marks_{};
    int32_t marked_ = 0;
};

// Queries

int64_t symbol_order(symbol_layer layer, int32_t index); ///< index 0 and up
// The view pixels the symbol can touch (the library's turned box, one pixel wider on each side), cut to the
// view; the whole view when the box cannot be told.
QRect symbol_bounds(const map_symbol& s);
// The tiles whose pixels may differ when `now` is drawn over a layer instead of `before`: those under the
// bounds of every symbol that went, came or changed. A symbol unchanged in both keeps its place among the
// unchanged ones, so every pixel outside the tiles sees the same blends in the same order. Every tile when a
// list is not in strictly rising order.
view_tiles changed_tiles(const std::vector<map_symbol>& before, const std::vector<map_symbol>& now);
