// One ship's hour at sea: a ship under way moves along its route by one step at its speed.
#pragma once

#include "core/records.h"

// A longitude brought into -180..180 by one turn at most (as the route lists hold it).
double longitude_in_range(double x);

// Lets the event loop run at its steady pace (see do_events_paced), then moves the ship, when it is in
// service at sea with its six day counters all 0, by hours x fahrtschub along its route and turns its
// heading halfway towards the direction sailed. Decides nothing else: arrival is the day step's. True when
// the ship was under way, so that the passage test follows its move.
bool move_ship(int32_t ship, double hours);

// One ship's placement on its route at currentroutenpos, from its old position (ox, oy).
void place_on_route(ShipRecord& ship, double ox, double oy);
// One ship's new heading after it moved from (ox, oy) to its position.
void turn_heading(ShipRecord& ship, double ox, double oy);
