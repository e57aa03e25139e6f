// The routing and drawing library's C exports and the bitmap layout shared with the program.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VELROUT2_EXPORT __attribute__((visibility("default")))

// A bitmap handle is the address of a malloc'ed block holding a packed bitmap:
// the 40-byte info header below, the colour table (4 bytes an entry), then the pixel
// rows bottom-up, each padded to 4 bytes, 24-bit pixels as blue, green, red.
// 0 is no bitmap. The owner frees the block with free().
typedef intptr_t vel_bitmap;

#pragma pack(push, 1)
typedef struct vel_info_header {
    uint32_t biSize;          // 40 (12 for a core header)
    int32_t biWidth;
    int32_t biHeight;         // positive: rows stored bottom-up
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
} vel_info_header;

typedef struct vel_core_header {
    uint32_t bcSize;          // 12
    uint16_t bcWidth;
    uint16_t bcHeight;
    uint16_t bcPlanes;
    uint16_t bcBitCount;
} vel_core_header;
#pragma pack(pop)

// Capacity the callers' route arrays must have.
#define VEL_ROUTE_CAPACITY 4001

VELROUT2_EXPORT int32_t fnVelVersion(void);

VELROUT2_EXPORT vel_bitmap fnVelrout(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                     int32_t* xs, int32_t* ys, int32_t* count);

// fnVelrout's points and count without the marked picture: 1, or 0 when the mask is no bitmap.
VELROUT2_EXPORT int32_t fnVelroutPoints(vel_bitmap mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                        int32_t* xs, int32_t* ys, int32_t* count);

// Works out ahead, on any thread, what searches towards (x1, y1) on the mask need, so that they answer
// without spreading their wave: 1 when they will, 0 when they are searched plainly.
VELROUT2_EXPORT int32_t fnVelroutPrepare(vel_bitmap mask, int32_t x1, int32_t y1);

// fnVelroutPoints and fnVelroutPrepare for a mask the caller names (name not 0): a name the caller gives to
// no other pixels, ever, while the named mask's pixels never change. The library then knows the mask by its
// name and compares its pixels only the first time. Name 0 is the unnamed call. A named search whose wave is
// not kept yet searches plainly on the mask itself, without a copy, and returns 2 (the route is the same):
// fnVelroutPrepareNamed keeps that wave.
VELROUT2_EXPORT int32_t fnVelroutPointsNamed(vel_bitmap mask, uint32_t name, int32_t x1, int32_t y1, int32_t x2,
                                             int32_t y2, int32_t* xs, int32_t* ys, int32_t* count);
VELROUT2_EXPORT int32_t fnVelroutPrepareNamed(vel_bitmap mask, uint32_t name, int32_t x1, int32_t y1);

VELROUT2_EXPORT int32_t fnVeInter(int32_t count_a, const int32_t* xa, const int32_t* ya,
                                  int32_t count_b, const int32_t* xb, const int32_t* yb,
                                  int32_t* ix, int32_t* iy, int32_t* bx1, int32_t* by1,
                                  int32_t* bx2, int32_t* by2, int32_t* segment);

VELROUT2_EXPORT int32_t fnVelray(vel_bitmap dest, vel_bitmap texture, int32_t centre_lon,
                                 int32_t centre_lat, int32_t radius);

VELROUT2_EXPORT int32_t fnVelblit(vel_bitmap dest, vel_bitmap source, vel_bitmap mask,
                                  const int32_t* rects, int32_t count, int32_t mask_flag);

VELROUT2_EXPORT int32_t fnVelblitScale(vel_bitmap dest, vel_bitmap source, vel_bitmap mask,
                                       const int32_t* rects, int32_t count, int32_t mask_flag,
                                       int32_t step);

VELROUT2_EXPORT int32_t fnVelblitAll(vel_bitmap dest, vel_bitmap source, vel_bitmap mask,
                                     const int32_t* sprites, int32_t count, double angle,
                                     double scale, int32_t mode, int32_t red, int32_t green,
                                     int32_t blue);

VELROUT2_EXPORT int32_t fnVelPoly1(vel_bitmap dest, vel_bitmap pattern, const int32_t* points,
                                   int32_t point_count, int32_t x_offset, int32_t y_offset,
                                   int32_t pattern_x, int32_t pattern_y, int32_t pattern_size,
                                   int32_t alpha, int32_t solid, int32_t red, int32_t green,
                                   int32_t blue);

VELROUT2_EXPORT int32_t fnVelPolyLine(vel_bitmap dest, const int32_t* points, int32_t point_count,
                                      int32_t x_offset, int32_t y_offset, int32_t width,
                                      int32_t thick, int32_t alpha, int32_t red, int32_t green,
                                      int32_t blue);

VELROUT2_EXPORT int32_t fnVelRadarLine(vel_bitmap dest, vel_bitmap source, int32_t x0, int32_t y0,
                                       int32_t x1, int32_t y1, int32_t alpha);

VELROUT2_EXPORT int32_t fnVelRadarSolidLine(vel_bitmap dest, int32_t x0, int32_t y0, int32_t x1,
                                            int32_t y1, int32_t alpha, int32_t red, int32_t green,
                                            int32_t blue);

#ifdef __cplusplus
}
#endif
