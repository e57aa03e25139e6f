// The world map's view arithmetic: map units, zoom levels, placement in the view, base-layer rectangles, zoom, drag, follow.
#include "worldmap/map_view.h"

#include "core/numbers.h"

#include <algorithm>

namespace {

// The image width at a zoom level, which is also the wrap of the view's columns.
int32_t image_width(int16_t zoom) { return MAP_VIEW_WIDTH << std::clamp<int16_t>(zoom, 0, MAP_ZOOM_MAX); }

// Level 0 rounds the halved map unit; the levels above work in whole pixels and wrap only on the left.
QPoint place(const map_view_state& view, int32_t column, int32_t row, int32_t shift) {
    const int32_t v = view.map_view_x, w = view.map_view_y;
    switch (view.map_zoom) {
    case 0: {
        int32_t px = to_long(column / 2.0 - shift - v);
        if (px < 0)
            px += MAP_VIEW_WIDTH;
        else if (px >= MAP_VIEW_WIDTH)
            px -= MAP_VIEW_WIDTH;
        return {px, to_long(row / 2.0 - shift)};
    }
    case 1: {
        int32_t px = column - v - shift;
        if (px < 0)
            px += 2 * MAP_VIEW_WIDTH;
        return {px, row - w - shift};
    }
    default: {
        int32_t px = 2 * column - v - shift;
        if (px < 0)
            px += 4 * MAP_VIEW_WIDTH;
        return {px, 2 * row - w - shift};
    }
    }
}

} // namespace

int32_t map_column(double longitude) { return to_long((longitude + 180) * 4); }
int32_t map_row(double latitude) { return to_long((latitude + 90) * 4); }

QPoint view_point(const map_view_state& view, int32_t column, int32_t row) { return place(view, column, row, 0); }
QPoint harbour_point(const map_view_state& view, int32_t column, int32_t row) { return place(view, column, row, 1); }

int32_t wrap_into(int32_t v, int32_t low, int32_t high, int32_t step) {
    int64_t x = v;
    if (x > high)
        x -= (x - high + step - 1) / step * step;
    else if (x < low)
        x += (low - x + step - 1) / step * step;
    return int32_t(x);
}

// The texture's own resolution gives the magnification: W texture pixels per level-0 view pixel, and
// every level samples every S-th of them. The seam of the wrap lies where the image's right edge enters.
base_layer base_layer_of(const map_view_state& view, int32_t texture_width, int32_t texture_height) {
    const int32_t W = std::min(to_long(texture_width / 720.0), to_long(texture_height / 360.0));
    const int32_t z = view.map_zoom;
    base_layer layer;
    layer.step = to_long(W / double(1 << std::clamp(z, 0, 2)));
    const int32_t v = view.map_view_x, w = view.map_view_y;
    auto& r = layer.rects;
    if (z == 0) {
        if (v == 0)
            r.push_back({0, 0, 720, 360, 0, 0});
        else if (v >= 1 && v <= 720) {
            r.push_back({0, 0, 720 - v, 360, v * W, 0});
            r.push_back({720 - v, 0, v, 360, 0, 0});
        }
    } else if (z == 1 || z == 2) {
        // The view's top row runs over the image's rows less one view height.
        const int32_t image = MAP_VIEW_WIDTH << z, last_row = (MAP_VIEW_HEIGHT << z) - MAP_VIEW_HEIGHT;
        if (v >= 0 && v <= image && w >= 0 && w <= last_row) {
            const double per = double(1 << z);
            const int32_t sx = to_long(v * W / per), sy = to_long(w * W / per);
            const int32_t seam = image - MAP_VIEW_WIDTH;
            if (v < seam)
                r.push_back({0, 0, 720, 360, sx, sy});
            else {
                r.push_back({0, 0, image - v, 360, sx, sy});
                r.push_back({image - v, 0, v - seam, 360, 0, w * layer.step});
            }
        }
    }
    return layer;
}

void zoom_view(map_view_state& view) {
    const int32_t v = view.map_view_x, w = view.map_view_y;
    switch (view.map_zoom) {
    case 0:
        view.map_zoom = 1;
        view.map_view_x = int16_t(wrap_into(2 * v + 360, 0, 1440, 1440));
        view.map_view_y = 180;
        break;
    case 1:
        view.map_zoom = 2;
        view.map_view_x = int16_t(wrap_into(2 * v + 360, 0, 2880, 2880));
        view.map_view_y = int16_t(std::clamp((w - 180) * 2 + 540, 0, 1080));
        break;
    default:
        view.map_zoom = 0;
        view.map_view_x = int16_t(wrap_into(to_long((v - 1080) / 4.0), 0, 720, 720));
        view.map_view_y = 0;
        break;
    }
}

void drag_view(map_view_state& view, int32_t dx, int32_t dy) {
    const int32_t width = image_width(view.map_zoom);
    const int32_t x = wrap_into(view.map_view_x + dx, 0, width - 1, width);
    int32_t y = 0;
    if (view.map_zoom == 1)
        y = std::clamp(view.map_view_y + dy, 0, 360);
    else if (view.map_zoom == 2)
        y = std::clamp(view.map_view_y + dy, 0, 1080);
    view.map_view_x = int16_t(x);
    view.map_view_y = int16_t(y);
}

void follow_point(map_view_state& view, int32_t column, int32_t row) {
    if (view.map_zoom == 1) {
        view.map_view_x = int16_t(wrap_into(column - 360, 0, 1439, 1440));
        view.map_view_y = int16_t(std::clamp(row - 180, 0, 360));
    } else if (view.map_zoom == 2) {
        view.map_view_x = int16_t(wrap_into(2 * column - 360, 0, 2879, 2880));
        view.map_view_y = int16_t(std::clamp(2 * row - 180, 0, 1080));
    }
}
