// The route search's waves spread ahead on a thread of their own, so that no clock hour has to spread one.
#pragma once

#include "platform/velrout2_api.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Has the worker spread the waves that searches towards each grid point on the mask start from. `keep`
// holds the mask alive until the worker is done with it. Searches meanwhile spread a wave not ready yet
// themselves, as without the worker: the same answers either way. A library without the export spreads
// nothing ahead.
void spread_waves_ahead(std::shared_ptr<const void> keep, vel_bitmap mask, std::vector<std::array<int32_t, 2>> points);
// Waits until every wave asked for so far is spread (for tests and benchmarks).
void wait_for_waves_ahead();
