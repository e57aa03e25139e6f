// The globe and the sprite blit done literally, pixel by pixel, as yardsticks for the library's loops.
#pragma once

#include "velrout2.h"

int32_t velray_reference(vel_bitmap dest, vel_bitmap texture, int32_t centre_lon, int32_t centre_lat,
                         int32_t radius);

int32_t velblitall_reference(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* sprites,
                             int32_t count, double angle, double scale, int32_t mode, int32_t red,
                             int32_t green, int32_t blue);
