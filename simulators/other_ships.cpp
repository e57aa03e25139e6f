// The other ships of a scene: one record each, its picture loaded on its first frame.
#include "simulators/other_ships.h"

#include "screenkit/dib_loading.h"
#include "core/globals.h"
#include "platform/velrout2_api.h"
#include "simulators/own_ship.h"
#include "simulators/scene_model.h"
#include "simulators/sim2d_fields.h"

#include <QString>

#include <cmath>

// Keeps a record for each other ship and paints the ships into the scene bitmap. The first
// setze_fremdship for an index at or above the count loads the picture, stores the ship's data and
// works out its outline; later calls draw at the position passed in and leave the record as it is.
// fremd_ship_release frees the pictures and sets the count back to 0, so the next call loads
// again.
std::array<OtherShipRecord, OTHER_SHIP_CAPACITY> g_other_ships;
int16_t g_other_ship_count = 0;

namespace {

double radians(double degrees) { return degrees / 180 * SIM_HALF_TURN; }

bool valid_index(int16_t idx) { return idx >= 0 && idx < OTHER_SHIP_CAPACITY; }

} // namespace

void setze_fremdship(double beam, double length, double x, double y, double heading, int16_t kind, int16_t index) {
    if (!valid_index(index))
        return;
    OtherShipRecord& o = g_other_ships[std::size_t(index)];
    // The count doubles as the mark of what is set up. With count 2 and index 4, records 2 and 3
    // are cleared, 4 is loaded and the count becomes 5.
    if (index >= g_other_ship_count) {
        // Records passed over hold a finished run's outlines: they must not stand in the water as obstacles.
        for (int16_t skipped = g_other_ship_count; skipped < index; ++skipped) {
            OtherShipRecord& r = g_other_ships[std::size_t(skipped)];
            // Both bitmaps are freed first, because the reset below overwrites their handles.
            free_dib(r.sprite);
            free_dib(r.mask);
            r = OtherShipRecord{};
        }
        get_ship_dibs(o.sprite, o.mask, o.width, o.height, length, beam, kind, QString());
        o.kind = kind;
        o.length_px = length;
        o.beam_px = beam;
        o.heading = heading;
        o.x = x;
        o.y = y;
        // Reads beam, length, heading and position from the record, so it has to follow their
        // assignment.
        berechne_poly_fship(index);
        g_other_ship_count = int16_t(index + 1);
    }
    const Sim2dFields& f = g_sim2d;
    if (o.sprite != 0 && o.mask != 0) {
        // Centre pixel, size and source corner. At zoom 2 with view_x 10, x = 400 lands on 400 / 2
        // + 256 + 10 = 466.
        const int32_t rect[6] = {scene_whole(x / f.zoom_scale + SCENE_DIB_CENTRE + f.view_x),
                                 scene_whole(y / f.zoom_scale + SCENE_DIB_CENTRE + f.view_y), o.width, o.height, 0, 0};
        velrout2_api::fnVelblitAll(f.scene_dib, o.sprite, o.mask, rect, 1, -radians(heading), f.zoom_scale, 0, 0, 0, 0);
    }
    if (g_contour_test == 1)
        test_draw_fshipkoll(index);
}

void berechne_poly_fship(int16_t idx) {
    OtherShipRecord& o = g_other_ships.at(std::size_t(idx));
    const double b = o.beam_px / 2, l = o.length_px / 2;
    const double corners[4][2] = {{-b, -l}, {-b, l}, {b, l}, {b, -l}};
    const double c = std::cos(radians(o.heading)), s = std::sin(radians(o.heading));
    // The fifth point repeats the first to close the outline. Beam 20, length 100, heading 0 at
    // (300, 200) gives (290, 150), (290, 250), (310, 250), (310, 150) and (290, 150) again.
    for (std::size_t i = 0; i < 5; ++i) {
        const double u = corners[i % 4][0], v = corners[i % 4][1];
        o.outline_x[i] = scene_whole(c * u - s * v + o.x);
        o.outline_y[i] = scene_whole(s * u + c * v + o.y);
    }
    o.point_count = 5;
}

void test_draw_fshipkoll(int16_t idx) {
    const OtherShipRecord& o = g_other_ships.at(std::size_t(idx));
    const Sim2dFields& f = g_sim2d;
    int32_t points[10];
    for (std::size_t i = 0; i < 5; ++i) {
        // Only the zoom is applied here; the view shift and the bitmap centre go to the line call
        // as its offset.
        points[2 * i] = scene_whole(o.outline_x[i] / f.zoom_scale);
        points[2 * i + 1] = scene_whole(o.outline_y[i] / f.zoom_scale);
    }
    velrout2_api::fnVelPolyLine(f.scene_dib, points, 5, f.view_x + SCENE_DIB_CENTRE, f.view_y + SCENE_DIB_CENTRE, 2, 0,
                                99, 255, 0, 0);
}

void fremd_ship_release() {
    for (int16_t i = 0; i < g_other_ship_count && i < OTHER_SHIP_CAPACITY; ++i) {
        free_dib(g_other_ships[std::size_t(i)].sprite);
        free_dib(g_other_ships[std::size_t(i)].mask);
    }
    g_other_ship_count = 0;
}
