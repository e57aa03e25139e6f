// The route finder done straightforwardly.
#include "sea_route_reference.h"

#include "core/globals.h"
#include "velrout_reference.h"

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A packed 24-bit bitmap written pixel by pixel.
vel_bitmap pack(const QImage& image) {
    const int w = image.width(), h = image.height(), stride = ((w * 24 + 31) / 32) * 4;
    vel_info_header info{};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = uint32_t(stride * h);
    auto* block = static_cast<uint8_t*>(std::calloc(1, sizeof info + info.biSizeImage));
    std::memcpy(block, &info, sizeof info);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = image.pixel(x, y);
            uint8_t* p = block + sizeof info + std::size_t(h - 1 - y) * std::size_t(stride) + std::size_t(x) * 3;
            p[0] = uint8_t(qBlue(c));
            p[1] = uint8_t(qGreen(c));
            p[2] = uint8_t(qRed(c));
        }
    return reinterpret_cast<vel_bitmap>(block);
}

} // namespace

void find_sea_route_reference(const QString& mask_file, double to_x, double to_y, double from_x, double from_y) {
    g_route_count = 0;
    const QImage image(mask_file);
    if (image.isNull())
        return;
    const vel_bitmap mask = pack(image);
    std::vector<int32_t> xs(VEL_ROUTE_CAPACITY), ys(VEL_ROUTE_CAPACITY);
    int32_t count = 0;
    const vel_bitmap marked =
        velrout_reference(mask, int32_t(std::nearbyint(to_x)), int32_t(std::nearbyint(to_y)), int32_t(std::nearbyint(from_x)),
                          int32_t(std::nearbyint(from_y)), xs.data(), ys.data(), &count);
    std::free(reinterpret_cast<void*>(mask));
    std::free(reinterpret_cast<void*>(marked));
    g_route_count = count;
    for (int32_t k = 0; k < count; ++k) {
        const bool end = k > 0 && k >= count - 2;
        g_route_x[std::size_t(k)] = k == 0 ? from_x : end ? to_x : xs[std::size_t(k)];
        g_route_y[std::size_t(k)] = k == 0 ? from_y : end ? to_y : ys[std::size_t(k)];
    }
}
