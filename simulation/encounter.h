// The daily incident roll of a human company's ship in the roads or laid up at sea: radar encounter, pirates, war, rats, tanker accidents, cargo fire, epidemic.
#pragma once

#include <cstdint>

// Modes of the check.
constexpr int32_t ENCOUNTER_LAID_UP_AT_SEA = 0;
constexpr int32_t ENCOUNTER_IN_THE_ROADS = 1;

// Kinds of incident, kept in eventmerker and passed to do_seaevent.
constexpr int32_t EVENT_NONE = 0;
constexpr int32_t EVENT_RADAR_NO_DAMAGE = 1;
constexpr int32_t EVENT_PIRATES = 2;
constexpr int32_t EVENT_WAR = 3;
constexpr int32_t EVENT_RATS = 4;
constexpr int32_t EVENT_EPIDEMIC = 5;
constexpr int32_t EVENT_OIL_SPILL = 11;
constexpr int32_t EVENT_FIRE = 12;

// Steps the day step calls

// Rolls the incidents of the harbour the ship lies at (ausgangsortidx), in a fixed order, each with fresh
// numbers from the shared generator. Nothing happens to a computer company's ship or to a ship that has met
// its incident of this voyage (eventmerker not 0). A run-time failure ends it and is raised to the day step.
void do_encounters(int32_t ship, int32_t mode);
