// Moving an accepted offer into a ship: the freight that goes aboard and the remainder left on the market.
#pragma once

#include "core/catalogue_records.h"
#include "core/records.h"

#include <cstdint>
#include <optional>

// How much of an offer goes aboard.
enum class transfer_case {
    whole,        ///< all of it (the market's placeholder stays on the market)
    by_units,     ///< `take` units
    by_tonnage,   ///< `tonnes` of a bulk offer
    passengers,   ///< as many as `cap`, the free passenger places
    vehicles,     ///< as many as `cap`, the free car places
    trailers,     ///< as many as `cap`, the free trailer places
    refrigerated, ///< as many as `cap`, the free refrigerated slots
    containers,   ///< as many as `cap`, the free container slots
};

struct transfer_plan {
    int32_t offer_index = 0;  ///< position in the harbour's offer lists
    FreightOfferRecord offer; ///< the offer as it was read
    transfer_case how = transfer_case::whole;
    double pay = 0;           ///< the offer's revenue with the computer's and the comfort factor
    int32_t take = 0;
    int32_t tonnes = 0;
    double cap = 0;
};

struct transfer_result {
    CargoRecord cargo;
    std::optional<FreightOfferRecord> remainder; ///< goes to the end of the market
};

// Queries

// The freight and the remainder of a plan. Amount and weight are the offer's as whole numbers; the remainder
// is valued from the offer's own revenue, so a factor paid only to the carrier never stays on the market.
// overflow_error when a value leaves its field's range.
transfer_result work_out_transfer(const transfer_plan& plan);

// Operations

// Appends the freight to the ship, takes the offer off the market (never the placeholder) and appends the
// remainder, all or nothing: std::out_of_range and no change when the ship, the harbour or the offer is not
// there as it was read.
void apply_transfer(int32_t ship, int32_t harbour, const transfer_plan& plan, const transfer_result& result);
