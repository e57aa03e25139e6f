// The five hot spots of the harbour screen's wall: where they lie, their button pictures, the service each opens.
#pragma once

#include "screenkit/screen_layout.h"

#include <cstdint>

// Services of the wall and of the dispatcher do_service, by number; any other number does nothing.
constexpr int16_t SERVICE_NONE = 0;
constexpr int16_t SERVICE_REPAIR = 1;
constexpr int16_t SERVICE_REFUEL = 2;
constexpr int16_t SERVICE_FREIGHT = 3;
constexpr int16_t SERVICE_LAYUP = 4;
constexpr int16_t SERVICE_LOAD = 5;
constexpr int WALL_SPOT_COUNT = 5;

struct wall_spot {
    int16_t service;   ///< the hot spot's number, which do_service opens
    control_rect rect; ///< on the 800 x 600 grid, both edges inside
    const char* stem;  ///< picture stem under the data folder; "OVR.bmp", "DWN.bmp" or "UP.bmp" follow
};

// Queries

// The spots in the order the pointer test tries them.
const wall_spot* wall_spots();
// The first spot whose rectangle holds the logical point, SERVICE_NONE for none. Neighbours share their
// boundary row, which the earlier spot wins.
int16_t wall_spot_at(int32_t x, int32_t y);
// The spot of a service 1..5; an unknown number is an error in our own code.
const wall_spot& wall_spot_of(int16_t service);
// True for the services do_service knows.
bool is_service(int16_t mode);
