// The offer generation of one harbour's freight market: amounts, weights, revenues, deadlines and the extra offers of goods kind 21.
#pragma once

#include "core/guard.h"
#include "simulation/freight_market.h"

#include <cstdint>

// Goods kind whose offers may follow another kind's offer to the same destination (passengers and
// parcels in the game's catalogue).
constexpr int32_t EXTRA_OFFER_GOODS = 21;

// When the harbour's market is short (4 x r + anzfracht above its count), walks the goods catalogue once
// and appends the new open offers. Draws its random numbers in a fixed order; fleet is the run's figures
// (its dwt_max may be clamped for the rest of the run). Each step is guarded on its own.
void generate_freight_offers(int32_t harbour, fleet_figures& fleet, failure_record& log);
