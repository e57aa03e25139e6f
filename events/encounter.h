// The daily incident roll of a human company's ship in the roads or laid up at sea: radar encounter, pirates, war, rats, tanker accidents, cargo fire, epidemic.
#pragma once

#include "events/sea_events.h"

#include <cstdint>

// Modes of the check.
constexpr int32_t ENCOUNTER_LAID_UP_AT_SEA = 0;
constexpr int32_t ENCOUNTER_IN_THE_ROADS = 1;

// Steps the day step calls

// Rolls the incidents of the harbour the ship lies at (ausgangsortidx), in a fixed order, each with fresh
// numbers from the shared generator. Nothing happens to a computer company's ship or to a ship that has met
// its incident of this voyage (eventmerker not 0). A run-time failure ends it and is raised to the day step.
void do_encounters(int32_t ship, int32_t mode);
