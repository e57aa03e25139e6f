// simrun's count of what happened at sea: storms met, incidents, canal and strait passages charged, ships lost.
#pragma once

#include <cstdint>
#include <vector>

struct sea_tally {
    int64_t storms = 0;    ///< storms met (a ship's first storm flag set)
    int64_t incidents = 0; ///< incidents that mark a voyage: ice, reef, shoal, fire
    int64_t passages = 0;  ///< Panama and Suez tolls and reef pilotage charged
    int64_t losses = 0;    ///< ships lost
};

// What each ship shows of its voyage's sea events, taken before a day so the day's changes can be counted.
struct sea_marks {
    int32_t valid, storm, incident, panama, suez, barrier;
};
std::vector<sea_marks> take_sea_marks();
// Adds what changed since `before` (ships bought since then count from nothing).
void count_sea_events(const std::vector<sea_marks>& before, sea_tally& tally);
