// The rectangle blits done literally, pixel by pixel with a bounds test each, as the map's yardstick.
#pragma once

#include "velrout2.h"

int32_t velblit_reference(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects, int32_t count,
                          int32_t mask_flag);
int32_t velblitscale_reference(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects,
                               int32_t count, int32_t mask_flag, int32_t step);
