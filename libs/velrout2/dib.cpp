// The library's bitmap routines: colour-table size, header reading, empty copies and views.
#include "dib.h"

#include <cstdlib>
#include <cstring>

namespace velrout2 {

namespace {
// Refuse absurd sizes rather than ask malloc for them; no game picture comes near this.
constexpr int64_t MAX_DIB_BYTES = int64_t(1) << 30;

int32_t colors_for_bits(int32_t bits) {
    switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}
} // namespace

int32_t count_dib_colors(const void* header) {
    uint32_t size = 0;
    std::memcpy(&size, header, sizeof size);
    if (size == 12) {
        vel_core_header core;
        std::memcpy(&core, header, sizeof core);
        return colors_for_bits(core.bcBitCount);
    }
    vel_info_header info;
    std::memcpy(&info, header, sizeof info);
    if (info.biClrUsed != 0)
        return int32_t(info.biClrUsed);
    return colors_for_bits(info.biBitCount);
}

int32_t read_dib_header(vel_bitmap handle, vel_info_header* out) {
    if (handle == 0)
        return 0;
    const auto* block = reinterpret_cast<const uint8_t*>(handle);
    uint32_t size = 0;
    std::memcpy(&size, block, sizeof size);
    vel_info_header info{};
    if (size == 12) {
        vel_core_header core;
        std::memcpy(&core, block, sizeof core);
        info.biSize = 40;
        info.biWidth = core.bcWidth;
        info.biHeight = core.bcHeight;
        info.biPlanes = core.bcPlanes;
        info.biBitCount = core.bcBitCount;
    } else {
        std::memcpy(&info, block, sizeof info);
    }
    if (info.biSizeImage == 0)
        info.biSizeImage = uint32_t(dib_stride(info.biWidth, info.biBitCount) * info.biHeight);
    if (info.biClrUsed == 0)
        info.biClrUsed = uint32_t(count_dib_colors(&info));
    *out = info;
    return 1;
}

vel_bitmap create_dib_copy(vel_bitmap source, int32_t width, int32_t height, int32_t bits_per_pixel,
                           int32_t colors_used) {
    vel_info_header info{};
    if (source != 0) {
        read_dib_header(source, &info);
    } else {
        info.biSize = 40;
        info.biPlanes = 1;
        info.biBitCount = uint16_t(bits_per_pixel);
        info.biClrUsed = uint32_t(bits_per_pixel == 24 ? colors_used : 256);
    }
    if (width != -1)
        info.biWidth = width;
    if (height != -1)
        info.biHeight = height;
    if (info.biWidth <= 0 || info.biHeight <= 0 || info.biBitCount == 0 || info.biBitCount > 32)
        return 0;
    const int64_t image = int64_t(dib_stride(info.biWidth, info.biBitCount)) * info.biHeight;
    const int64_t table = int64_t(info.biClrUsed) * 4;
    if (image > MAX_DIB_BYTES || table > MAX_DIB_BYTES)
        return 0;
    info.biSizeImage = uint32_t(image);
    auto* block = static_cast<uint8_t*>(std::calloc(1, std::size_t(40 + table + image)));
    if (!block)
        return 0;
    std::memcpy(block, &info, sizeof info);
    if (source != 0 && table > 0) {
        const auto* src = reinterpret_cast<const uint8_t*>(source);
        uint32_t src_size = 0;
        std::memcpy(&src_size, src, sizeof src_size);
        std::memcpy(block + 40, src + src_size, std::size_t(table));
    }
    return reinterpret_cast<vel_bitmap>(block);
}

dib_view view_dib(vel_bitmap handle) {
    dib_view v;
    if (handle == 0)
        return v;
    auto* block = reinterpret_cast<uint8_t*>(handle);
    uint32_t raw_size = 0;
    std::memcpy(&raw_size, block, sizeof raw_size);
    vel_info_header info{};
    read_dib_header(handle, &info);
    v.block = block;
    v.width = info.biWidth;
    v.height = info.biHeight;
    v.bits = info.biBitCount;
    v.colors = count_dib_colors(block);
    if (v.width <= 0 || v.height <= 0 || v.bits <= 0 || v.bits > 32) {
        v.block = nullptr;
        return v;
    }
    v.stride = dib_stride(v.width, v.bits);
    v.pixels = block + raw_size + 4 * std::size_t(v.colors);
    v.image_size = std::size_t(v.stride) * std::size_t(v.height);
    return v;
}

dib_view view_as_24(vel_bitmap handle) {
    dib_view v = view_dib(handle);
    if (!v.valid() || v.bits < 24)
        return dib_view{};
    v.stride = dib_stride(v.width, 24);
    v.image_size = std::size_t(v.stride) * std::size_t(v.height);
    return v;
}

} // namespace velrout2
