// The computer companies' decisions: what a ship in port does next, and the daily purchases.
#pragma once

#include <cstdint>
#include <functional>

// A computer company's ship in port: sends it out (route lists, routenlenall, currentroutenpos, zielortidx,
// auf_see 1, ladezeit) or to the yard (werftzeit). Until the computer players' own decisions replace it, a
// stand-in decides: it settles the freight bound for this harbour, fills the tank, sends a worn ship to the
// yard, else loads the best open offers for one destination (or sails empty to a harbour drawn at random),
// finds the sea route and sets the voyage up for loading.
void do_ai_inport(int32_t company, int32_t ship);
// Once a day before the day step: buerozeit 0 for every company in play, then the computers' purchases.
// Empty until the computer players exist.
void do_ai_buyships();

// What the stand-in's port decisions did so far in this run (simrun's summary).
struct standin_counts {
    int64_t voyages = 0;       // voyages set up
    int64_t empty_voyages = 0; // of which without freight
    int64_t deliveries = 0;    // freights delivered
    int64_t repairs = 0;
    int64_t no_route = 0;      // destinations the route search could not reach
};
const standin_counts& standin_totals();

// Tests and benchmarks: port decisions of their own in place of the computer's (unset: the computer's).
struct ai_players_test_bodies {
    std::function<void(int32_t company, int32_t ship)> do_ai_inport;
};
ai_players_test_bodies& ai_players_tests();
