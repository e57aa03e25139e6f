// Small packed 24-bit bitmaps for tests.
#include "bench/reference/dib_fixture.h"

#include <QImage>

#include <cstdlib>
#include <cstring>

namespace test_dib {

namespace {
vel_info_header header(vel_bitmap h) {
    vel_info_header info;
    std::memcpy(&info, reinterpret_cast<const void*>(h), sizeof info);
    return info;
}
int32_t stride(int32_t w, int32_t bits = 24) { return ((w * bits + 31) / 32) * 4; }

// A zeroed bitmap block with its header; the colour table (if any) and the pixels are 0.
vel_bitmap make_block(int32_t w, int32_t h, uint16_t bits, uint32_t colours) {
    vel_info_header info{};
    info.biSize = 40;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = bits;
    info.biClrUsed = colours;
    info.biSizeImage = uint32_t(stride(w, bits) * h);
    auto* block = static_cast<uint8_t*>(std::calloc(1, 40 + 4 * colours + info.biSizeImage));
    std::memcpy(block, &info, sizeof info);
    return reinterpret_cast<vel_bitmap>(block);
}
} // namespace

vel_bitmap make(int32_t w, int32_t h, uint8_t blue, uint8_t green, uint8_t red) {
    vel_bitmap handle = make_block(w, h, 24, 0);
    fill(handle, blue, green, red);
    return handle;
}

void release(vel_bitmap h) { std::free(reinterpret_cast<void*>(h)); }

int32_t width(vel_bitmap h) { return header(h).biWidth; }
int32_t height(vel_bitmap h) { return header(h).biHeight; }

uint8_t* pixel(vel_bitmap h, int32_t x, int32_t y) {
    const vel_info_header info = header(h);
    auto* pixels = reinterpret_cast<uint8_t*>(h) + info.biSize + 4 * info.biClrUsed;
    return pixels + (info.biHeight - 1 - y) * stride(info.biWidth) + 3 * x;
}

void set(vel_bitmap h, int32_t x, int32_t y, uint8_t blue, uint8_t green, uint8_t red) {
    uint8_t* p = pixel(h, x, y);
    p[0] = blue;
    p[1] = green;
    p[2] = red;
}

void fill(vel_bitmap h, uint8_t blue, uint8_t green, uint8_t red) {
    for (int32_t y = 0; y < height(h); ++y)
        for (int32_t x = 0; x < width(h); ++x)
            set(h, x, y, blue, green, red);
}

vel_bitmap make_indexed(int32_t w, int32_t h) { return make_block(w, h, 8, 256); }

std::vector<uint8_t> snapshot(vel_bitmap h) {
    const vel_info_header info = header(h);
    const auto* block = reinterpret_cast<const uint8_t*>(h);
    const std::size_t size = info.biSize + 4 * std::size_t(info.biClrUsed) + info.biSizeImage;
    return std::vector<uint8_t>(block, block + size);
}

vel_bitmap from_file(const QString& path) {
    QImage img(path);
    if (img.isNull())
        return 0;
    img = img.convertToFormat(QImage::Format_RGB888);
    vel_bitmap dib = make(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const uchar* line = img.constScanLine(y);
        for (int x = 0; x < img.width(); ++x)
            set(dib, x, y, line[3 * x + 2], line[3 * x + 1], line[3 * x]);
    }
    return dib;
}

} // namespace test_dib
