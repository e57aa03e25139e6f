// The ship market of the broker.
#include "broker/ship_market.h"

void set_rnd_forkara() {}
