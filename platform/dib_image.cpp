// Pictures in and out of bitmap handles: packed 24-bit bitmaps, bottom-up, blue-green-red.
#include "platform/dib_image.h"

#include <cstdlib>
#include <cstring>

namespace {

vel_info_header read_header(vel_bitmap handle) {
    vel_info_header info;
    std::memcpy(&info, reinterpret_cast<const void*>(handle), sizeof info);
    return info;
}

// The block's pixel rows begin after the header and its colour table.
uint8_t* pixel_rows(vel_bitmap handle, const vel_info_header& info) {
    return reinterpret_cast<uint8_t*>(handle) + info.biSize + 4 * std::size_t(info.biClrUsed);
}

// Bitmap rows hold blue, green, red; picture rows red, green, blue.
void swap_red_blue(const uint8_t* from, uint8_t* to, int width) {
    for (int x = 0; x < width; ++x) {
        to[3 * x] = from[3 * x + 2];
        to[3 * x + 1] = from[3 * x + 1];
        to[3 * x + 2] = from[3 * x];
    }
}

} // namespace

int dib_stride(int width) { return ((width * 24 + 31) / 32) * 4; }

bool is_readable_dib(vel_bitmap handle) {
    if (handle == 0)
        return false;
    const vel_info_header info = read_header(handle);
    return info.biSize >= 40 && info.biSize <= 124 && info.biBitCount == 24 && info.biCompression == 0 &&
           info.biClrUsed <= 256 && info.biWidth > 0 && info.biHeight > 0 && info.biWidth <= DIB_MAX_SIDE &&
           info.biHeight <= DIB_MAX_SIDE && (long long)info.biWidth * info.biHeight <= DIB_MAX_PIXELS;
}

vel_bitmap dib_from_image(const QImage& picture) {
    if (picture.isNull())
        return 0;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height(), stride = dib_stride(w);
    vel_info_header info{};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = uint32_t(stride) * uint32_t(h);
    auto* block = static_cast<uint8_t*>(std::calloc(1, sizeof info + info.biSizeImage));
    if (!block)
        return 0;
    std::memcpy(block, &info, sizeof info);
    auto handle = reinterpret_cast<vel_bitmap>(block);
    store_into_dib(handle, rgb);
    return handle;
}

QImage image_from_dib(vel_bitmap handle) {
    if (!is_readable_dib(handle))
        return {};
    const vel_info_header info = read_header(handle);
    const int w = info.biWidth, h = info.biHeight, stride = dib_stride(w);
    QImage picture(w, h, QImage::Format_RGB888);
    if (picture.isNull())
        return {};
    const uint8_t* rows = pixel_rows(handle, info);
    for (int y = 0; y < h; ++y) {
        swap_red_blue(rows + std::size_t(h - 1 - y) * stride, picture.scanLine(y), w);
    }
    return picture;
}

bool store_into_dib(vel_bitmap handle, const QImage& picture) {
    if (!is_readable_dib(handle) || picture.isNull())
        return false;
    const vel_info_header info = read_header(handle);
    if (picture.width() != info.biWidth || picture.height() != info.biHeight)
        return false;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int w = info.biWidth, h = info.biHeight, stride = dib_stride(w);
    uint8_t* rows = pixel_rows(handle, info);
    for (int y = 0; y < h; ++y) {
        swap_red_blue(rgb.constScanLine(y), rows + std::size_t(h - 1 - y) * stride, w);
    }
    return true;
}

namespace {

// The changed pixels of one row, as a column span; false when the row is unchanged.
bool changed_span(const uint8_t* now, const uint8_t* before, int width, int& first, int& last) {
    const std::size_t bytes = 3 * std::size_t(width);
    if (std::memcmp(now, before, bytes) == 0)
        return false;
    std::size_t lo = 0, hi = bytes - 1;
    while (now[lo] == before[lo])
        ++lo;
    while (now[hi] == before[hi])
        --hi;
    first = int(lo / 3);
    last = int(hi / 3);
    return true;
}

// Neighbouring rows with the same span make one rectangle; the list stays in the banded order QRegion takes.
void add_span(std::vector<QRect>& rects, int y, int first, int last) {
    if (!rects.empty()) {
        QRect& above = rects.back();
        if (above.bottom() == y - 1 && above.left() == first && above.right() == last) {
            above.setBottom(y);
            return;
        }
    }
    rects.emplace_back(QPoint(first, y), QPoint(last, y));
}

} // namespace

std::vector<uint8_t> dib_pixel_rows(vel_bitmap handle) {
    if (!is_readable_dib(handle))
        return {};
    const vel_info_header info = read_header(handle);
    const uint8_t* rows = pixel_rows(handle, info);
    return std::vector<uint8_t>(rows, rows + std::size_t(dib_stride(info.biWidth)) * std::size_t(info.biHeight));
}

std::optional<QRegion> update_image_from_dib(vel_bitmap handle, QImage& picture, std::vector<uint8_t>& last_rows) {
    if (!is_readable_dib(handle) || picture.format() != QImage::Format_RGB888)
        return std::nullopt;
    const vel_info_header info = read_header(handle);
    const int w = info.biWidth, h = info.biHeight, stride = dib_stride(w);
    if (picture.width() != w || picture.height() != h)
        return std::nullopt;
    const uint8_t* rows = pixel_rows(handle, info);
    const std::size_t size = std::size_t(stride) * std::size_t(h);
    if (last_rows.size() != size) {
        last_rows.assign(rows, rows + size);
        for (int y = 0; y < h; ++y)
            swap_red_blue(rows + std::size_t(h - 1 - y) * stride, picture.scanLine(y), w);
        return QRegion(picture.rect());
    }
    std::vector<QRect> rects;
    for (int y = 0; y < h; ++y) {
        const std::size_t at = std::size_t(h - 1 - y) * stride;
        int first = 0, last = 0;
        if (!changed_span(rows + at, last_rows.data() + at, w, first, last))
            continue;
        const std::size_t from = at + 3 * std::size_t(first), bytes = 3 * std::size_t(last - first + 1);
        swap_red_blue(rows + from, picture.scanLine(y) + 3 * std::size_t(first), last - first + 1);
        std::memcpy(last_rows.data() + from, rows + from, bytes);
        add_span(rects, y, first, last);
    }
    QRegion changed;
    changed.setRects(rects.data(), int(rects.size()));
    return changed;
}
