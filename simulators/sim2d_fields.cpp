// The 2D simulator's shared run fields and the view transform of its layers.
#include "simulators/sim2d_fields.h"

#include "platform/velrout2_api.h"
#include "simulators/scene_model.h"

// Keeps the run state that the simulator's parts share and maps scene units to pixels of the scene
// bitmap. The contour helper applies zoom and view shift itself, while the sprite helper takes
// pixels already transformed.
Sim2dFields g_sim2d;

void arm_end_timer() {
    if (g_sim2d.end_timer_ms < 0)
        g_sim2d.end_timer_ms = 1000;
}

int32_t view_pixels(double scene_value) { return scene_whole(scene_value / g_sim2d.zoom_scale); }

// With zoom_scale 4 and view_x 10, x = 100 lands on 100 / 4 + 256 + 10 = 291.
int32_t view_pixel_x(double x) { return scene_whole(x / g_sim2d.zoom_scale + SCENE_DIB_CENTRE + g_sim2d.view_x); }

int32_t view_pixel_y(double y) { return scene_whole(y / g_sim2d.zoom_scale + SCENE_DIB_CENTRE + g_sim2d.view_y); }

void draw_scene_sprite(const SpriteSheet& sheet, int32_t centre_x, int32_t centre_y, int32_t width, int32_t height,
                       int32_t source_x, int32_t source_y, double angle, double scale) {
    const int32_t rect[6] = {centre_x, centre_y, width, height, source_x, source_y};
    velrout2_api::fnVelblitAll(g_sim2d.scene_dib, sheet.picture, sheet.mask, rect, 1, angle, scale, 0, 0, 0, 0);
}

void draw_contour(const int32_t* xs, const int32_t* ys, int32_t red, int32_t green, int32_t blue) {
    const Sim2dFields& f = g_sim2d;
    int32_t points[10];
    for (std::size_t i = 0; i < 5; ++i) {
        // Scaled only: shift and centre go separately into the polyline call, so adding them here
        // would count them twice.
        points[2 * i] = view_pixels(xs[i]);
        points[2 * i + 1] = view_pixels(ys[i]);
    }
    velrout2_api::fnVelPolyLine(f.scene_dib, points, 5, f.view_x + SCENE_DIB_CENTRE, f.view_y + SCENE_DIB_CENTRE, 2, 0,
                                99, red, green, blue);
}
