// Small packed 24-bit bitmaps for tests: made, painted, read and freed.
#pragma once

#include "libs/velrout2/velrout2.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace test_dib {

// A new 24-bit bitmap handle filled with one colour; free with release().
vel_bitmap make(int32_t width, int32_t height, uint8_t blue = 0, uint8_t green = 0, uint8_t red = 0);
void release(vel_bitmap handle);

uint8_t* pixel(vel_bitmap handle, int32_t x, int32_t y); // picture coordinates, 3 bytes b, g, r
void set(vel_bitmap handle, int32_t x, int32_t y, uint8_t blue, uint8_t green, uint8_t red);
void fill(vel_bitmap handle, uint8_t blue, uint8_t green, uint8_t red);
int32_t width(vel_bitmap handle);
int32_t height(vel_bitmap handle);

// A picture file as a new 24-bit bitmap, 0 when it does not load; free with release().
vel_bitmap from_file(const QString& path);

// An 8-bit bitmap with its 256-entry colour table, pixels 0; free with release().
vel_bitmap make_indexed(int32_t width, int32_t height);
// Every byte of the block (header, colour table, pixels), to compare whole bitmaps.
std::vector<uint8_t> snapshot(vel_bitmap handle);

} // namespace test_dib
