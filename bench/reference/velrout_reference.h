// The route search done literally: one sweep of the whole band per wave step.
#pragma once

#include "velrout2.h"

vel_bitmap velrout_reference(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             int32_t* xs, int32_t* ys, int32_t* count);
