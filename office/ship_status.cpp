// The status text of a ship (where it is, what it waits for), shared by the ship performance screen and the office market.
#include "office/ship_status.h"

QString get_ship_text(int16_t) { return QString(); }
