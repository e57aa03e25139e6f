// Pictures in and out of bitmap handles: packed 24-bit bitmaps, bottom-up, blue-green-red.
#pragma once

#include "libs/velrout2/velrout2.h"

#include <QImage>
#include <QRegion>

#include <optional>
#include <vector>

// A handle whose header the program can read as a plain 24-bit picture; anything else is refused.
// The largest side and area keep a damaged header from asking for absurd amounts of memory.
constexpr int DIB_MAX_SIDE = 32767;
constexpr long long DIB_MAX_PIXELS = 64LL * 1024 * 1024;
bool is_readable_dib(vel_bitmap handle);

// A new handle holding the picture (any format, alpha dropped); 0 for a null picture or no memory.
// The caller owns it and frees it with free().
vel_bitmap dib_from_image(const QImage& picture);

// The handle's picture as a 24-bit image; a null image when the handle is not readable.
QImage image_from_dib(vel_bitmap handle);

// Writes the picture's pixels into the handle's own memory; false when the sizes differ or the handle
// is not readable.
bool store_into_dib(vel_bitmap handle, const QImage& picture);

// A copy of the handle's pixel rows as they lie in memory; empty when the handle is not readable.
std::vector<uint8_t> dib_pixel_rows(vel_bitmap handle);
// Puts rows taken by dib_pixel_rows back; false (and nothing written) when they do not fit the handle.
bool restore_dib_pixel_rows(vel_bitmap handle, const std::vector<uint8_t>& rows);

// Puts the rectangles (picture coordinates, cut to the picture) of rows taken by dib_pixel_rows back;
// false (and nothing written) when the rows do not fit the handle.
bool restore_dib_pixel_rects(vel_bitmap handle, const std::vector<uint8_t>& rows, const std::vector<QRect>& rects);

// Copies into `to` the pixels of the rectangles that differ from those of `from` (same size), in blocks of 32
// pixels a row, and returns what it copied as rectangles one row high, in bands. The rectangles come in bands:
// those of one top have one height, lie left to right and do not overlap; the bands run from the top.
std::vector<QRect> copy_changed_dib_rects(vel_bitmap from, vel_bitmap to, const std::vector<QRect>& rects);

// A 24-bit bitmap of the given size in memory the caller keeps: the handle is the block's address, valid while
// the block lives and is not resized. Its pixels are left as the block held them. 0 for an impossible size.
vel_bitmap dib_in_block(std::vector<uint8_t>& block, int width, int height);

// Brings a picture read from the handle (24-bit, the handle's size) up to date, reading again only the
// pixels that differ from `last_rows`: the handle's pixel rows when the picture was last brought up to
// date, kept here; empty (or of another size) reads every row. Returns what changed; nullopt when the
// handle is not readable or its size is not the picture's.
std::optional<QRegion> update_image_from_dib(vel_bitmap handle, QImage& picture, std::vector<uint8_t>& last_rows);

// Reads the rectangles of the handle into the picture and into `last_rows` (as update_image_from_dib keeps
// them), without comparing; false when the handle is not readable or the sizes differ.
bool read_dib_rects(vel_bitmap handle, QImage& picture, std::vector<uint8_t>& last_rows, const std::vector<QRect>& rects);

int dib_stride(int width);
