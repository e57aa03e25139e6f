// Ship categories: the nine classes of ship types that pick a ship's map symbol and word the news of new types.
#pragma once

#include "core/catalogue_records.h"

#include <cstdint>

// The categories by number; the map draws category 0 with the container ship's symbol.
constexpr int16_t SHIP_CATEGORY_OTHER = 0;
constexpr int16_t SHIP_CATEGORY_CONTAINER = 1;
constexpr int16_t SHIP_CATEGORY_LINER = 2;
constexpr int16_t SHIP_CATEGORY_CARGO = 3;        // cargo or special ship
constexpr int16_t SHIP_CATEGORY_LARGE_TANKER = 4; // 300 m and longer
constexpr int16_t SHIP_CATEGORY_TANKER = 5;
constexpr int16_t SHIP_CATEGORY_GAS_TANKER = 6;
constexpr int16_t SHIP_CATEGORY_SUBMARINE = 7;
constexpr int16_t SHIP_CATEGORY_SURFACE = 8;

// Queries

// The category of one type record; the texts are compared exactly, letter case included.
int16_t ship_category_of(const ShipTypeRecord& type);
// The category of ship type sinf (index into g_shiptypes); std::out_of_range outside the array.
int16_t get_shipinfoart(int32_t sinf);
// The category of ship slot sidx's type for sidx >= 0, of ship type -sidx - 1 below 0 (the form the map
// uses for ships of other computers, which carry a type only); std::out_of_range outside the arrays.
int16_t get_shipartdraw(int32_t sidx);
