// The 2D simulator's shared run fields.
#include "simulators/sim2d_fields.h"

Sim2dFields g_sim2d;
