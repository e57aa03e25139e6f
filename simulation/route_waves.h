// The route search's waves spread ahead on a thread of their own, so that no clock hour has to spread one.
#pragma once

#include "platform/velrout2_api.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Has the worker spread the waves that searches towards each grid point on the mask start from. `keep`
// holds the mask alive until the worker is done with it; `name` is the mask's name for the library (0: none,
// see fnVelroutPointsNamed). Searches meanwhile go without a wave not ready yet (a named mask's search stops
// its wave at the goal and finds the same route, others spread the whole wave themselves). A library without
// the export spreads nothing ahead.
void spread_waves_ahead(std::shared_ptr<const void> keep, vel_bitmap mask, uint32_t name,
                        std::vector<std::array<int32_t, 2>> points);
// The wave of one grid point wanted now: spread before the others waiting.
void spread_wave_first(std::shared_ptr<const void> keep, vel_bitmap mask, uint32_t name, std::array<int32_t, 2> point);
// Waits until every wave asked for so far is spread (for tests and benchmarks).
void wait_for_waves_ahead();
