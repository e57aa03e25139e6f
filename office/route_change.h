// The office's route and speed change of a ship at sea: choices, route map, new route, speed lever, voyage figures.
#pragma once

#include "screenkit/speed_lever.h"

#include <QString>

#include <cstdint>
#include <vector>

class picbuf;

constexpr int16_t NO_CHOICE = -1; ///< route_ship, route_harbour, market_ship: nothing chosen
inline const QString TWKBUERO = QStringLiteral("twkbuero"); ///< owner of the office's message boxes

// One entry of a list box: its text and the index it stands for. List boxes sort by text; the data, not
// the place, names the ship or harbour.
struct list_entry {
    QString text;
    int32_t data = 0;
};

// The route map and route picture share the route grid: 720 x 360, one pixel a cell.
constexpr int ROUTE_MAP_WIDTH = 720;
constexpr int ROUTE_MAP_HEIGHT = 360;
constexpr double SPEED_WITHOUT_LEVER = 13; ///< knots the route's days are worked out at without a chosen speed

// Queries

// Ships of the company at sea on a route (in service, auf_see 1, routenlenall above 0), in index order.
std::vector<list_entry> ships_at_sea(int32_t company);
// Every harbour, in catalogue order.
std::vector<list_entry> harbour_entries();

// Drawing on the route map (nothing without a map picture; failures ignored)

void draw_harbour_marker(picbuf& map, int32_t harbour);
void draw_ship_marker(picbuf& map, int32_t ship);
// The route's pixels of `route_picture` (white where the route search marked its cells) in orange on the map.
void draw_route_overlay(picbuf& map, const picbuf& route_picture);

// The route frame's state and handlers, for the office's company. The screen shows the three labels and the
// lever; messages go through the screen kit's show_message with TWKBUERO as owner.
//
// A calculated route belongs to the ship and harbour it was calculated for: a change of either choice
// empties the route buffer, so "USE NEW ROUTE" never writes one ship's route into another. While a
// calculation runs (`calculating`), the commands do nothing.
class route_change {
public:
    explicit route_change(speed_lever& lever) : lever(lever) {}

    int16_t office_company = 0;
    int16_t route_ship = NO_CHOICE;     ///< index into g_ships
    int16_t route_harbour = NO_CHOICE;  ///< index into g_harbours
    double distance_to_go = 0;          ///< nm still to sail, or the new route's length after a calculation
    double type_fuel_figure = 0;        ///< treibstoffverbrauch of the chosen ship's type
    double type_power_kw = 0;           ///< kw of the chosen ship's type
    double fuel_at_top_speed = 0;       ///< t a day at top speed
    double days_to_go = 0;
    double fuel_per_day = 0;            ///< t a day at the chosen speed
    int16_t lever_busy = 0;             ///< 1 while the lever's mouse handler runs
    bool calculating = false;           ///< a route search runs
    int16_t route_for_ship = NO_CHOICE;    ///< ship the buffer's route was calculated for
    int16_t route_for_harbour = NO_CHOICE; ///< harbour it was calculated for
    QString label_sinfo;                ///< chosen ship and its present destination
    QString Label_dist;                 ///< distance and days of the calculated route
    QString Label_info2;                ///< voyage figures
    speed_lever& lever;                 ///< speed_max top speed, speed_min minimum, speed_set the chosen speed

    double top_speed() const { return lever.speed_max; }
    double min_speed() const { return lever.speed_min; }
    double chosen_speed() const { return lever.speed_set; }

    // The frame opens for the company: nothing chosen, the route buffer empty; false, with "bu_travel1",
    // when no ship of it is at sea.
    bool open(int16_t company);
    // List_s_Click: texts, limits, lever and figures for the ship. The map marker and cargo are the screen's.
    void choose_ship(int16_t ship);
    // List_h_Click.
    void choose_harbour(int16_t harbour);
    // Command13_Click: the route from the ship to the harbour into the route buffer, drawn on `map` (loaded
    // anew) through `route_picture`; false, with "bu_travel2", without both choices. The event loop runs
    // once after Label_dist says that the search runs.
    bool calculate_route(picbuf& map, picbuf& route_picture);
    // Command14_Click: the route buffer into the ship; false when refused.
    bool use_new_route();
    // Command15_Click: only the speed into the ship; false when refused.
    bool speed_only();

    // The speed limits of the chosen ship and the lever set to its present speed, then redrawn.
    void set_limits();
    // The lever drawn (draw_lever) and the figures worked out; the screen refreshes the picture.
    void redraw_lever();
    // The voyage figures of the chosen ship into Label_info2; nothing without a chosen ship.
    void do_calcverbrauch2();
    // The lever's mouse handler: px, py in pixels of the lever picture; button 1 alone moves the target.
    void check_s3dr_fahrt(int16_t button, int32_t px, int32_t py);
    // One 100 ms tick: the shown marker one step towards the target, the lever redrawn.
    void lever_tick();

private:
    void forget_route_unless(int16_t ship, int16_t harbour);
};
