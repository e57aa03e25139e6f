// The railway tracks on the quays: a line at every zoom, the second rail and the sleepers close up.
#pragma once

#include <cstdint>
#include <functional>

// The line of a track at one zoom.
struct RailStyle {
    int32_t red, green, blue;
    int32_t pen;
};

// Takes one polyline of a track: point_count whole-pixel points before the view shift, and its style.
using rail_sink = std::function<void(const int32_t* points, int32_t point_count, const RailStyle& style)>;

// Queries

// The track line's colour and pen at a zoom scale: 1; 2, 3 or 4; any other.
RailStyle rail_style(double zoom_scale);
// Hands every polyline show_rail draws to `polyline`, in drawing order: the track lines, the second rails, the
// sleepers.
void rail_strokes(const rail_sink& polyline);

// Operations

// Draws every track: its line; at zoom 1 the second rail 4 units beside it; at zoom 1 and 2 the sleepers
// every 3 units of the segments that begin or end in the bitmap.
void show_rail();
