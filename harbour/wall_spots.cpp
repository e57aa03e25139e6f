// The hot spots of the harbour screen's wall.
#include "harbour/wall_spots.h"

#include "core/formats.h"
#include "core/numbers.h"

#include <array>
#include <cassert>

namespace {

// The lay-up spot begins at row 489, one row inside the freight spot, whose rows 489 and 490 it loses to
// the earlier spot: the pictures were drawn that way.
constexpr std::array<wall_spot, WALL_SPOT_COUNT> SPOTS{{
    {SERVICE_REPAIR, {22, 370, 256, 40}, "\\images\\btn_capt\\BTN-Repair-"},
    {SERVICE_REFUEL, {22, 410, 256, 40}, "\\images\\btn_capt\\BTN-Refuel-"},
    {SERVICE_FREIGHT, {22, 450, 256, 40}, "\\images\\btn_capt\\BTN-Charter-"},
    {SERVICE_LAYUP, {22, 489, 256, 40}, "\\images\\btn_capt\\BTN-Layup-"},
    {SERVICE_LOAD, {22, 530, 256, 40}, "\\images\\btn_capt\\BTN-Load-"},
}};

} // namespace

const wall_spot* wall_spots() { return SPOTS.data(); }

int16_t wall_spot_at(int32_t x, int32_t y) {
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX)
        return SERVICE_NONE;
    for (const wall_spot& s : SPOTS)
        if (point_in_rect(int16_t(x), int16_t(y), s.rect.x, s.rect.y, s.rect.w, s.rect.h))
            return s.service;
    return SERVICE_NONE;
}

const wall_spot& wall_spot_of(int16_t service) {
    assert(is_service(service));
    return SPOTS.at(std::size_t(service - 1));
}

bool is_service(int16_t mode) { return mode >= SERVICE_REPAIR && mode <= SERVICE_LOAD; }
