// Sea routes on the 720 x 360 route grid: the mask for a ship's size, the route search into the route buffer, its length.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

class picbuf;

// Grid coordinates of a position: x = (longitude + 180) x 2, y = (latitude + 90) x 2 (latitude positive
// south, so row 0 is the northern edge).

// Queries

// "map5mask" for a draught above 18.9 m or a beam above 50 m, "map4mask" for a beam above 32.6 m, else
// "map3mask"; a type outside the catalogue raises std::out_of_range.
QString sea_mask_name(int32_t ship_type);
// The mask file for the type: the add-on copy under user_addons when add-ons are ticked and it opens,
// else the one in images.
QString sea_mask_file(int32_t ship_type);
// A number for the type's mask file as it stands now: the same while the same file serves unchanged, a new
// one once another file serves or the file is written, replaced or touched (never 0).
uint32_t sea_mask_version(int32_t ship_type);
// Why a mask file cannot serve the route search (missing, not a readable picture, not 720 x 360 pixels);
// empty when it can. The search does not route on such a mask.
QString sea_mask_problem(const QString& file);
// True when the type's mask serves the route search now (read once, then again only when its file changes).
bool sea_mask_ready(int32_t ship_type);
// One line for each of the three masks, as the route search would take them now, that cannot serve; each
// names its file. The start-up and catcheck report them.
QStringList check_sea_masks();

// While one lives, each mask's file is looked for and looked at once, and the answers above hold: a computer
// company's port decision asks for its ship's mask many times over, and waits for no player who could
// change a file or a setting meanwhile.
class sea_masks_held {
public:
    sea_masks_held();
    ~sea_masks_held();
    sea_masks_held(const sea_masks_held&) = delete;
    sea_masks_held& operator=(const sea_masks_held&) = delete;
};

// The engine's scratch buffer (the main screen's Picbuf_lee): it shows the marked route for the route view.
picbuf& route_scratch_buffer();

// Operations

// Finds the route from (from_x, from_y) to (to_x, to_y), both in grid units, for a ship of the type and
// fills g_route_x, g_route_y, g_route_count: entry 0 is the exact start, the last two entries the exact
// destination. No route leaves g_route_count 0 and the old points in place. route_view (may be null) gets
// the mask with the route marked. Every step runs on its own: a failing step is skipped.
void find_sea_route(int32_t ship_type, picbuf* route_view, double to_x, double to_y, double from_x, double from_y);

// Has the waves of searches towards each of the grid points on the type's mask spread ahead on a thread of
// their own (simulation/route_waves.h); nothing for a mask that cannot serve.
void spread_sea_route_waves_ahead(int32_t ship_type, const std::vector<std::array<double, 2>>& destinations);

// Length of the route in the buffer in nm (0 for fewer than 2 points); fills g_route_dist with the running
// distance in whole miles.
double get_route_length();
