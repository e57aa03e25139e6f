// The hull outlines of the ship kinds for the manoeuvre simulators, from ships\ship\ships.ply.
#pragma once

#include "core/scene_input.h"

#include <QString>

#include <array>
#include <cstdint>

constexpr int16_t SHIP_OUTLINE_CAPACITY = 21;   ///< shapes kept
constexpr int16_t OUTLINE_POINT_CAPACITY = 61;  ///< points of one outline

struct ShipOutlineRecord {
    // The outline; after loading in units of its rectangle's box, -0.5..0.5 across (x) and along (y) the
    // ship (points outside the rectangle go beyond). Multiply by beam and length, then turn and place.
    std::array<double, OUTLINE_POINT_CAPACITY> outline_x{}, outline_y{};
    int16_t outline_points = 0;            ///< points of the outline, 0..61
    std::array<double, 6> rect_x{}, rect_y{}; ///< corners 0..3 of the rectangle, file units, y negated
};

// Shape k belongs to ship kind k + 1.
extern std::array<ShipOutlineRecord, SHIP_OUTLINE_CAPACITY> g_ship_outlines;
extern int16_t g_ship_outline_count; ///< complete shapes loaded

// Reads ships\ship\ships.ply again from its start; a missing file leaves no shapes. Corners the file does
// not give keep what the record held.
void load_ship_outlines();
// The same from the text of an outline file; `name` names it in the report.
void load_ship_outlines_text(const QString& text, const QString& name = QString());
// What the last load met; blocks beyond the 21 shapes count as left out.
const PlyReadReport& last_outline_read();
