// The computer players' offer check done straightforwardly: one plain pass over the rules, no guarded steps.
#pragma once

#include <cstdint>

// What the check gives: the result (the type, or -1) and the offer's price and down share.
struct reference_offer {
    int32_t result = -1;
    double price = 0;
    double down_share = 0;
    int32_t delivery_days = 0;
};

// The offer of ship type t for company c keeping `reserve`, on the game date and price index of the
// globals and the broker's noise table; refusals before the offer leave price and share at 0.
reference_offer kara_offer_reference(int32_t t, int32_t c, double reserve);
