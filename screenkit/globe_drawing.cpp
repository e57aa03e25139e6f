// The globe through the routing library's fnVelray, by way of the start-up screen's work buffer.
#include "screenkit/globe_drawing.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "platform/colour.h"
#include "platform/event_loop.h"
#include "platform/velrout2_api.h"
#include "screenkit/dib_loading.h"
#include "screenkit/work_buffers.h"

namespace {

// Renders the globe off screen and copies the finished picture to the target. The shared work
// buffer supplies a grey bitmap of the target's pixel size, fnVelray draws into that copy, and the
// work buffer shows it for the scaled copy.
constexpr game_colour GLOBE_GREY = game_rgb(128, 128, 128);

} // namespace

void draw_globe(picbuf_control& target, int32_t longitude, int32_t latitude, int32_t radius) {
    if (g_map_texture == 0)
        return;
    failure_record ignored;
    int32_t width = 0, height = 0;
    guarded(ignored, "size", [&] {
        // Control sizes are in twips: 6000 twips at 15 per pixel give 400 pixels. A failure here
        // leaves 0.
        width = to_long(double(target.control_width()) / g_twips_per_pixel_x);
        height = to_long(double(target.control_height()) / g_twips_per_pixel_y);
    });
    picbuf& temp = Picbuf_3derdetemp();
    vel_bitmap globe = 0;
    if (temp.create_blank(width, height, GLOBE_GREY))
        globe = temp.bitmap_copy();
    if (globe == 0)
        return;
    {
        const hourglass busy;
        do_events();
        guarded(ignored, "render", [&] { velrout2_api::fnVelray(globe, g_map_texture, longitude, latitude, radius); });
        if (temp.show_bitmap(globe))
            target.buffer().copy_scaled_from(temp);
        // The work buffer is switched off the bitmap before free_dib releases it.
        temp.show_bitmap(0);
        free_dib(globe);
    }
    target.buffer().refresh();
}
