// The hour step of the world: every ship under way moves along its route by one step at its speed.
#pragma once

#include "core/records.h"

// A longitude brought into -180..180 by one turn at most (as the route lists hold it).
double longitude_in_range(double x);

// Moves every ship in service at sea whose six day counters are all 0 by hours x fahrtschub along its
// route, turns its heading halfway towards the direction sailed and hands it to the passage test. Decides
// nothing else: arrival is the day step's. Lets the event loop run at its steady pace (see do_events_paced)
// while it goes. An error ends the step there; the ships after it stay where they are this hour.
void move_ships(double hours);

// One ship's placement on its route at currentroutenpos, from its old position (ox, oy).
void place_on_route(ShipRecord& ship, double ox, double oy);
// One ship's new heading after it moved from (ox, oy) to its position.
void turn_heading(ShipRecord& ship, double ox, double oy);
