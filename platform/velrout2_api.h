// The program's calls into libvelrout2.so, bound by name; each throws library_error when unbound.
#pragma once

#include "libs/velrout2/velrout2.h"
#include "platform/library_binding.h"

namespace velrout2_api {

// The names repeat those of velrout2.h in a namespace of their own: callers write velrout2_api::
// to go through the binding, while a call to the global name would have to be resolved by the
// linker.
int32_t fnVelVersion();
// xs, ys and count point into the caller's memory and are passed on as they are, with no check
// here for null or room.
vel_bitmap fnVelrout(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* xs,
                     int32_t* ys, int32_t* count);
int32_t fnVelroutPoints(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t* xs,
                        int32_t* ys, int32_t* count);
// False for a library from before fnVelroutPoints.
bool has_fnVelroutPoints();
// fnVelroutPrepare bound now, to be called on any thread; null for a library without it.
using prepare_function = int32_t (*)(vel_bitmap mask, int32_t x1, int32_t y1);
// The alias above must keep the parameters of the global fnVelroutPrepare, or the bound pointer no
// longer converts to it.
prepare_function bound_fnVelroutPrepare();
// The same for a mask the caller names (see velrout2.h); false or null for a library without them.
int32_t fnVelroutPointsNamed(vel_bitmap mask, uint32_t name, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                             int32_t* xs, int32_t* ys, int32_t* count);
// Answers for fnVelroutPointsNamed alone; whether fnVelroutPrepareNamed can be had is told by the
// result of bound_fnVelroutPrepareNamed.
bool has_fnVelroutPointsNamed();
using prepare_named_function = int32_t (*)(vel_bitmap mask, uint32_t name, int32_t x1, int32_t y1);
prepare_named_function bound_fnVelroutPrepareNamed();
int32_t fnVeInter(int32_t count_a, const int32_t* xa, const int32_t* ya, int32_t count_b,
                  const int32_t* xb, const int32_t* yb, int32_t* ix, int32_t* iy, int32_t* bx1,
                  int32_t* by1, int32_t* bx2, int32_t* by2, int32_t* segment);
int32_t fnVelray(vel_bitmap dest, vel_bitmap texture, int32_t centre_lon, int32_t centre_lat,
                 int32_t radius);
int32_t fnVelblit(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects,
                  int32_t count, int32_t mask_flag);
// The arguments of fnVelblit with step added at the end.
int32_t fnVelblitScale(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* rects,
                       int32_t count, int32_t mask_flag, int32_t step);
// angle and scale are doubles among int32_t values, and implicit conversion lets misplaced
// arguments compile: a scale of 0.5 passed in the place of mode arrives as 0.
int32_t fnVelblitAll(vel_bitmap dest, vel_bitmap source, vel_bitmap mask, const int32_t* sprites,
                     int32_t count, double angle, double scale, int32_t mode, int32_t red,
                     int32_t green, int32_t blue);
int32_t fnVelPoly1(vel_bitmap dest, vel_bitmap pattern, const int32_t* points, int32_t point_count,
                   int32_t x_offset, int32_t y_offset, int32_t pattern_x, int32_t pattern_y,
                   int32_t pattern_size, int32_t alpha, int32_t solid, int32_t red, int32_t green,
                   int32_t blue);
int32_t fnVelPolyLine(vel_bitmap dest, const int32_t* points, int32_t point_count, int32_t x_offset,
                      int32_t y_offset, int32_t width, int32_t thick, int32_t alpha, int32_t red,
                      int32_t green, int32_t blue);
int32_t fnVelRadarLine(vel_bitmap dest, vel_bitmap source, int32_t x0, int32_t y0, int32_t x1,
                       int32_t y1, int32_t alpha);
// Takes a colour as red, green and blue where fnVelRadarLine takes a source bitmap.
int32_t fnVelRadarSolidLine(vel_bitmap dest, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                            int32_t alpha, int32_t red, int32_t green, int32_t blue);

} // namespace velrout2_api
