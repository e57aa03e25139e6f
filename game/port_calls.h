// Harbour entry and port stay of a ship: the entry screen or the computer's berth, the harbour screen or the computer's port decisions.
#pragma once

#include <cstdint>

// Steps the day step calls

// The waiting in the roads is over: the ship enters the harbour it names in ausgangsortidx (the owner's
// home port when that index is outside the catalogue, with a message), gets an anchorage (entry screen for
// a human company, get_berth for a computer, a random one for a newly bought ship) and its unloading days.
// A run-time failure ends the entry and is raised to the day step.
void do_arrival(int32_t ship);
// A computer company's entry: an anchorage (the drawn one, else the first free or stale slot), or, in a full
// harbour, the message and 4 to 8 more days in the roads; the harbour counts the company's entry.
void get_berth(int32_t company, int32_t ship);
// A ship lying idle in port: the harbour screen for a human company, do_ai_inport for a computer.
// Every step runs on its own; failures are not passed on.
void do_portstay(int32_t ship);
