// The world map's view arithmetic: map units, zoom levels, placement in the view, base-layer rectangles, zoom, drag, follow.
#pragma once

#include <QPoint>

#include <array>
#include <cstdint>
#include <vector>

// Map units: a quarter-degree grid of 1440 columns from 180 W and 720 rows from latitude -90 as stored
// (the north: positions are stored positive toward the south). At zoom level z the world is an image of
// (720 x 2^z) x (360 x 2^z) pixels that wraps east-west, of which the view shows 720 x 360.
constexpr int32_t MAP_COLUMNS = 1440;
constexpr int32_t MAP_ROWS = 720;
constexpr int32_t MAP_VIEW_WIDTH = 720;
constexpr int32_t MAP_VIEW_HEIGHT = 360;
constexpr int16_t MAP_ZOOM_MAX = 2;

// Where the view stands; the main screen's load puts all three to 0.
struct map_view_state {
    int16_t map_zoom = 0;   ///< zoom level 0, 1, 2
    int16_t map_view_x = 0; ///< column of the zoomed world image at the view's left edge (0..720 x 2^zoom)
    int16_t map_view_y = 0; ///< row of the zoomed world image at the view's top edge; 0 at level 0
};

// One rectangle of a blit: destination x, y, width, height, source x, y.
using blit_rect = std::array<int32_t, 6>;

// The rectangles that copy the texture into the view, and the sampling step. No rectangles when the view
// lies outside its level's range: the base layer is then left as it was.
struct base_layer {
    std::vector<blit_rect> rects;
    int32_t step = 1;
};

// Queries

// A longitude or a stored latitude in map units, halves to even.
int32_t map_column(double longitude);
int32_t map_row(double latitude);
// The view pixel of a point in map units (ships, storms: the symbol's centre); may lie outside the view.
QPoint view_point(const map_view_state& view, int32_t column, int32_t row);
// The top-left pixel of the 3 x 3 harbour mark centred on the point.
QPoint harbour_point(const map_view_state& view, int32_t column, int32_t row);
// The base layer for a texture of the given size (at least 720 x 360).
base_layer base_layer_of(const map_view_state& view, int32_t texture_width, int32_t texture_height);
// v brought into low..high (both included) by steps of `step`.
int32_t wrap_into(int32_t v, int32_t low, int32_t high, int32_t step);

// Operations

// One press of the zoom button: 0 -> 1 -> 2 -> 0, keeping the view's centre.
void zoom_view(map_view_state& view);
// A drag by (dx, dy) view pixels of view origin, brought back into its level's range.
void drag_view(map_view_state& view, int32_t dx, int32_t dy);
// Centres the view on a point in map units at levels 1 and 2; level 0 does not move.
void follow_point(map_view_state& view, int32_t column, int32_t row);
