// The 2D simulator's sounds.
#include "simulators/sim_sound.h"

void play_crash_sound() {}
