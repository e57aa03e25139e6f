// The 2D simulator's shared run fields.
#include "simulators/sim2d_fields.h"

Sim2dFields g_sim2d;

void arm_end_timer() {
    if (g_sim2d.end_timer_ms < 0)
        g_sim2d.end_timer_ms = 1000;
}
