// simrun's stand-in for the computer players' port decisions: deliver, refuel, repair, take freight and sail.
#pragma once

#include <cstdint>

// What the stand-in did over the run.
struct standin_counts {
    int64_t voyages = 0;       // voyages set up
    int64_t empty_voyages = 0; // of which without freight
    int64_t deliveries = 0;    // freights delivered
    int64_t repairs = 0;
    int64_t no_route = 0;      // destinations the route search could not reach
};
const standin_counts& standin_totals();

// Installed as do_ai_inport until the computer players exist: settles the freight bound for this harbour,
// fills the tank, sends a worn ship to the yard, else loads the best open offers for one destination (or
// sails empty to a harbour drawn at random), finds the sea route and sets the voyage up for loading.
void standin_inport(int32_t company, int32_t ship);
