// The other ships lying at the berths of a 2D simulator scene: placed and drawn by the frame, obstacles for the
// own ship, released at the end of the run.
#pragma once

#include "libs/velrout2/velrout2.h"

#include <array>
#include <cstdint>

constexpr int32_t OTHER_SHIP_CAPACITY = 501;

struct OtherShipRecord {
    vel_bitmap sprite = 0;     ///< picture; 0 none (the ship is not drawn, its outline still counts)
    vel_bitmap mask = 0;       ///< its mask; 0 none
    int32_t width = 0, height = 0; ///< picture size, pixels
    std::array<int32_t, 11> outline_x{}, outline_y{}; ///< outline, scene units (0..4 used)
    int32_t point_count = 0;   ///< points of the outline: 5 once placed
    double x = 0, y = 0;       ///< centre at the first placement, scene units
    int16_t kind = 0;          ///< ship kind 1..7
    double length_px = 0;      ///< length, scene units
    double beam_px = 0;        ///< beam, scene units
    double heading = 0;        ///< turn in degrees at the first placement
};

extern std::array<OtherShipRecord, OTHER_SHIP_CAPACITY> g_other_ships;
extern int16_t g_other_ship_count; ///< records in use, from 0

// Operations

// Places and draws other ship `index` (0..500; another number does nothing). Its first call loads the generic
// picture of `kind` fitted to its size and fixes its outline at this position and heading; later calls only move
// the picture.
void setze_fremdship(double beam, double length, double x, double y, double heading, int16_t kind, int16_t index);
// The outline of record idx from its position, size and heading.
void berechne_poly_fship(int16_t idx);
// Draws the outline of record idx in red (the contour test).
void test_draw_fshipkoll(int16_t idx);
// Frees every record's pictures and sets the count to 0 (the end of a run).
void fremd_ship_release();
