// The library's three bitmap routines and a bounds-aware view of a locked 24-bit bitmap.
#pragma once

#include "velrout2.h"

#include <cstddef>
#include <cstdint>

namespace velrout2 {

int32_t count_dib_colors(const void* header);
int32_t read_dib_header(vel_bitmap handle, vel_info_header* out);
vel_bitmap create_dib_copy(vel_bitmap source, int32_t width, int32_t height, int32_t bits_per_pixel,
                           int32_t colors_used);

inline int32_t dib_stride(int32_t width, int32_t bits) { return ((width * bits + 31) / 32) * 4; }

// A locked bitmap as the drawing code sees it: pixel rows addressed by stored row.
struct dib_view {
    uint8_t* block = nullptr;   // start of the block (the header)
    uint8_t* pixels = nullptr;  // first stored row
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    int32_t colors = 0;         // colour-table entries
    int32_t stride = 0;
    std::size_t image_size = 0; // stride x height

    bool valid() const { return block != nullptr && width > 0 && height > 0; }
    bool is_plain_24() const { return valid() && colors == 0 && bits / 8 == 3; }
    // Byte offset of picture point (x, y); may lie outside the pixels for outside points.
    std::ptrdiff_t offset(int32_t x, int32_t y) const {
        return std::ptrdiff_t(height - 1 - y) * stride + std::ptrdiff_t(x) * 3;
    }
    bool holds(std::ptrdiff_t off, int bytes = 3) const {
        return off >= 0 && std::size_t(off) + std::size_t(bytes) <= image_size;
    }
};

dib_view view_dib(vel_bitmap handle);
// The drawing exports read and write every bitmap as 24-bit rows. A bitmap with fewer bits per
// pixel holds too few bytes for that, so its view comes back invalid, as does a null handle's.
dib_view view_as_24(vel_bitmap handle);

} // namespace velrout2
