// The route finder done straightforwardly.
#include "sea_route_reference.h"

#include "core/globals.h"
#include "platform/dib_image.h"
#include "velrout_reference.h"

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <vector>

void find_sea_route_reference(const QString& mask_file, double to_x, double to_y, double from_x, double from_y) {
    g_route_count = 0;
    const QImage image(mask_file);
    if (image.isNull())
        return;
    const vel_bitmap mask = dib_from_image(image);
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
