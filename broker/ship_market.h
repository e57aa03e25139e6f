// The ship market of the broker.
#pragma once

// The broker's 101 daily price draws, once a day from the hour clock's day sequence. Empty until the broker
// exists: then it draws the day's prices from the shared generator.
void set_rnd_forkara();
