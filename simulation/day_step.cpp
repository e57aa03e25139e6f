// The day step's entry point; the day step itself replaces this body.
#include "simulation/day_step.h"

void day_step() {}
