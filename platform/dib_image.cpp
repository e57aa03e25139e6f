// Pictures in and out of bitmap handles: packed 24-bit bitmaps, bottom-up, blue-green-red.
#include "platform/dib_image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Converts between QImage and a memory block whose address is the handle: a header, perhaps a
// colour table, then rows padded to four bytes with the lowest picture row first. Public functions
// that take a handle check it before touching pixels, and map picture row y to memory row h - 1 -
// y. To keep a picture up to date cheaply, a copy of the rows last read is compared with the
// present ones; picture and copy are changed together, or the next comparison would miss or repeat
// changes.
vel_info_header read_header(vel_bitmap handle) {
    vel_info_header info;
    // Copying the header out asks no alignment of the address. The handle must not be 0 and must
    // have a whole header's bytes behind it.
    std::memcpy(&info, reinterpret_cast<const void*>(handle), sizeof info);
    return info;
}

// The block's pixel rows begin after the header and its colour table.
uint8_t* pixel_rows(vel_bitmap handle, const vel_info_header& info) {
    // The header's own biSize is used, not the struct's size, because longer headers are accepted
    // too. A 40-byte header with 2 colours puts the pixels at 40 + 4 * 2 = 48.
    return reinterpret_cast<uint8_t*>(handle) + info.biSize + 4 * std::size_t(info.biClrUsed);
}

// Bitmap rows hold blue, green, red; picture rows red, green, blue.
void swap_red_blue(const uint8_t* from, uint8_t* to, int width) {
    // The exchange is its own inverse, so it serves both directions. The two rows must not
    // overlap: in place, the first assignment would destroy the byte the third one needs. Padding
    // after the last pixel is not touched.
    for (int x = 0; x < width; ++x) {
        to[3 * x] = from[3 * x + 2];
        to[3 * x + 1] = from[3 * x + 1];
        to[3 * x + 2] = from[3 * x];
    }
}

vel_info_header plain_header(int width, int height) {
    vel_info_header info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = uint32_t(dib_stride(width)) * uint32_t(height);
    return info;
}

} // namespace

// Rounds the row's bits up to whole 32-bit units: width 5 has 120 bits, (120 + 31) / 32 = 4 units,
// so 16 bytes for 15 bytes of pixels.
int dib_stride(int width) { return ((width * 24 + 31) / 32) * 4; }

bool is_readable_dib(vel_bitmap handle) {
    if (handle == 0)
        return false;
    const vel_info_header info = read_header(handle);
    // A negative height, which marks a top-down bitmap, is refused, so the row arithmetic
    // elsewhere can rely on bottom-up order. The area is multiplied in 64 bits, and the bound on
    // biClrUsed keeps the offset of the pixels small.
    return info.biSize >= 40 && info.biSize <= 124 && info.biBitCount == 24 && info.biCompression == 0 &&
           info.biClrUsed <= 256 && info.biWidth > 0 && info.biHeight > 0 && info.biWidth <= DIB_MAX_SIDE &&
           info.biHeight <= DIB_MAX_SIDE && (long long)info.biWidth * info.biHeight <= DIB_MAX_PIXELS;
}

vel_bitmap dib_from_image(const QImage& picture) {
    if (picture.isNull())
        return 0;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const vel_info_header info = plain_header(rgb.width(), rgb.height());
    // Zeroed memory gives the row padding a fixed value, as the pixel copy leaves those bytes
    // alone.
    auto* block = static_cast<uint8_t*>(std::calloc(1, sizeof info + info.biSizeImage));
    if (!block)
        return 0;
    // The header must be in place before store_into_dib runs, which reads the size and the start
    // of the pixels from it.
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

// Rows are compared in blocks of pixels; a run of changed blocks is read and reported as one span, so
// ships far apart on one row do not make the whole row between them count as changed.
constexpr int COMPARE_BLOCK = 32;

// Calls take(first, end) for each run of changed blocks of a row's pixels from..to - 1, blocks counted from `from`.
template <typename Take> void for_changed_spans(const uint8_t* now, const uint8_t* before, int from, int to, Take take) {
    auto block_changed = [&](int x) {
        // The last block is cut to the pixels left: a row of 100 is compared as 32, 32, 32 and 4.
        const int n = std::min(COMPARE_BLOCK, to - x);
        return std::memcmp(now + 3 * x, before + 3 * x, 3 * std::size_t(n)) != 0;
    };
    for (int x = from; x < to;) {
        if (!block_changed(x)) {
            x += COMPARE_BLOCK;
            continue;
        }
        const int first = x;
        while (x < to && block_changed(x))
            x += COMPARE_BLOCK;
        // x moves in whole blocks and can pass the end. With a change at pixel 98 of 100, the
        // block at 96 moves x to 128, and the span is cut to 96 up to 100.
        take(first, std::min(x, to));
    }
}

// Reads the changed spans of one row into the picture's row and the kept rows, one rectangle each.
void update_row(const uint8_t* now, uint8_t* before, uint8_t* picture_row, int width, int y,
                std::vector<QRect>& rects) {
    // One comparison of the whole row settles the unchanged case before any blocks are looked at.
    // Padding is left out, so a difference there never counts as a change.
    if (std::memcmp(now, before, 3 * std::size_t(width)) == 0)
        return;
    for_changed_spans(now, before, 0, width, [&](int first, int end) {
        swap_red_blue(now + 3 * first, picture_row + 3 * first, end - first);
        // Overwriting the kept row during the walk is harmless, because the walk has already
        // passed this span and does not compare it again.
        std::memcpy(before + 3 * first, now + 3 * first, 3 * std::size_t(end - first));
        rects.emplace_back(first, y, end - first, 1);
    });
}

} // namespace

std::vector<uint8_t> dib_pixel_rows(vel_bitmap handle) {
    if (!is_readable_dib(handle))
        return {};
    const vel_info_header info = read_header(handle);
    const uint8_t* rows = pixel_rows(handle, info);
    return std::vector<uint8_t>(rows, rows + std::size_t(dib_stride(info.biWidth)) * std::size_t(info.biHeight));
}

bool restore_dib_pixel_rows(vel_bitmap handle, const std::vector<uint8_t>& rows) {
    if (!is_readable_dib(handle))
        return false;
    const vel_info_header info = read_header(handle);
    if (rows.empty() || rows.size() != std::size_t(dib_stride(info.biWidth)) * std::size_t(info.biHeight))
        return false;
    std::memcpy(pixel_rows(handle, info), rows.data(), rows.size());
    return true;
}

namespace {

// The handle's size when it is readable and its rows take `size` bytes.
bool rows_fit(vel_bitmap handle, std::size_t size) {
    if (!is_readable_dib(handle))
        return false;
    const vel_info_header info = read_header(handle);
    return size == std::size_t(dib_stride(info.biWidth)) * std::size_t(info.biHeight);
}

// Copies the rectangles between two row blocks of one picture size.
void copy_rects(const uint8_t* from, uint8_t* to, int width, int height, const std::vector<QRect>& rects) {
    const int stride = dib_stride(width);
    for (const QRect& r : rects) {
        // A rectangle wholly outside becomes empty, with its bottom above its top, so the loop
        // below does nothing. QRect's bottom is inclusive, hence the <= there.
        const QRect c = r & QRect(0, 0, width, height);
        for (int y = c.top(); y <= c.bottom(); ++y) {
            const std::size_t at = std::size_t(height - 1 - y) * stride + 3 * std::size_t(c.left());
            std::memcpy(to + at, from + at, 3 * std::size_t(c.width()));
        }
    }
}

} // namespace

bool restore_dib_pixel_rects(vel_bitmap handle, const std::vector<uint8_t>& rows, const std::vector<QRect>& rects) {
    if (rows.empty() || !rows_fit(handle, rows.size()))
        return false;
    const vel_info_header info = read_header(handle);
    copy_rects(rows.data(), pixel_rows(handle, info), info.biWidth, info.biHeight, rects);
    return true;
}

std::vector<QRect> copy_changed_dib_rects(vel_bitmap from, vel_bitmap to, const std::vector<QRect>& rects) {
    std::vector<QRect> changed;
    // An empty result therefore stands for a refused pair as well as for two pictures that agree.
    if (!is_readable_dib(from) || !is_readable_dib(to))
        return changed;
    const vel_info_header info = read_header(from), into = read_header(to);
    if (into.biWidth != info.biWidth || into.biHeight != info.biHeight)
        return changed;
    const int w = info.biWidth, h = info.biHeight, stride = dib_stride(w);
    const uint8_t* source = pixel_rows(from, info);
    // Each side's pixel start comes from its own header, since equal picture sizes do not mean
    // equal header or colour table sizes.
    uint8_t* dest = pixel_rows(to, into);
    const QRect picture(0, 0, w, h);
    // A band is the run of rectangles sharing a top; its rows are walked from the top, each across the band.
    for (std::size_t band = 0; band < rects.size();) {
        std::size_t end = band;
        // With tops 10, 10, 20 the first band takes indexes 0 and 1, the second index 2.
        while (end < rects.size() && rects[end].top() == rects[band].top())
            ++end;
        // The first rectangle's rows stand for the whole band, so this relies on the band's
        // rectangles sharing one height.
        const QRect rows = rects[band] & picture;
        // Going row by row across the band, not rectangle by rectangle, is what puts the returned
        // rectangles in order from the top and from left to right.
        for (int y = rows.top(); y <= rows.bottom(); ++y) {
            const std::size_t at = std::size_t(h - 1 - y) * stride;
            for (std::size_t r = band; r < end; ++r) {
                const QRect c = rects[r] & picture;
                // Blocks are counted from the rectangle's left edge: one at x 10, 40 wide, is
                // compared as 10 to 41 and 42 to 49. QRect's right edge is inclusive, so 1 is
                // added for the exclusive end.
                for_changed_spans(source + at, dest + at, c.left(), c.right() + 1, [&](int first, int last) {
                    std::memcpy(dest + at + 3 * std::size_t(first), source + at + 3 * std::size_t(first),
                                3 * std::size_t(last - first));
                    changed.emplace_back(first, y, last - first, 1);
                });
            }
        }
        band = end;
    }
    return changed;
}

vel_bitmap dib_in_block(std::vector<uint8_t>& block, int width, int height) {
    if (width <= 0 || height <= 0 || width > DIB_MAX_SIDE || height > DIB_MAX_SIDE ||
        (long long)width * height > DIB_MAX_PIXELS)
        return 0;
    const vel_info_header info = plain_header(width, height);
    // Resizing may move the block, so the handle is taken from its address only afterwards.
    block.resize(sizeof info + info.biSizeImage);
    std::memcpy(block.data(), &info, sizeof info);
    return reinterpret_cast<vel_bitmap>(block.data());
}

bool read_dib_rects(vel_bitmap handle, QImage& picture, std::vector<uint8_t>& last_rows, const std::vector<QRect>& rects) {
    // Unlike update_image_from_dib, this needs last_rows at full size already; an empty one is
    // refused, since a partial read could not fill it.
    if (!rows_fit(handle, last_rows.size()) || picture.format() != QImage::Format_RGB888)
        return false;
    const vel_info_header info = read_header(handle);
    const int w = info.biWidth, h = info.biHeight, stride = dib_stride(w);
    if (picture.width() != w || picture.height() != h)
        return false;
    const uint8_t* rows = pixel_rows(handle, info);
    // The kept rows receive the same rectangles as the picture, so the next update_image_from_dib
    // does not report them again.
    copy_rects(rows, last_rows.data(), w, h, rects);
    for (const QRect& r : rects) {
        const QRect c = r & picture.rect();
        for (int y = c.top(); y <= c.bottom(); ++y)
            swap_red_blue(rows + std::size_t(h - 1 - y) * stride + 3 * std::size_t(c.left()),
                          picture.scanLine(y) + 3 * c.left(), c.width());
    }
    return true;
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
    // Without kept rows of the right size there is nothing to compare with, so everything is read
    // and reported. The copy includes padding, which makes its size match on the next call.
    if (last_rows.size() != size) {
        last_rows.assign(rows, rows + size);
        for (int y = 0; y < h; ++y)
            swap_red_blue(rows + std::size_t(h - 1 - y) * stride, picture.scanLine(y), w);
        return QRegion(picture.rect());
    }
    std::vector<QRect> rects;
    for (int y = 0; y < h; ++y) {
        const std::size_t at = std::size_t(h - 1 - y) * stride;
        update_row(rows + at, last_rows.data() + at, picture.scanLine(y), w, y, rects);
    }
    QRegion changed;
    // setRects takes the list as it is and needs it sorted by row, then from left to right,
    // without overlapping or touching neighbours in a row. The downward loop and the joining of
    // adjacent changed blocks ensure this. No rectangles give an empty region, which differs from
    // nullopt.
    changed.setRects(rects.data(), int(rects.size()));
    return changed;
}
