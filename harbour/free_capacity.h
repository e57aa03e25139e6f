// Room left on a ship: its type's capacities less the freights counted against them, kept per capacity.
#pragma once

#include "core/catalogue_records.h"

#include <cstdint>

// Comfort classes 4, 5 and 6 raise freight pay by 1.15, 1.25 and 1.35; any other class pays 1.
double comfort_factor(int32_t comfort_class);

// The free capacities the acceptance of an offer checks against.
struct free_capacity {
    double tons = 0;       ///< deadweight less the weight counted; negative when overloaded
    double teu = 0;
    double reefer_teu = 0; ///< never above teu
    double passengers = 0;
    double cars = 0;
    double trailers = 0;
};

// Counts freights one by one against a ship type. Every free value stays at 0 or above after each freight;
// a subtraction that would leave the 32-bit range leaves the value as it was.
class capacity_count {
public:
    explicit capacity_count(const ShipTypeRecord& type);

    // One freight: goods kind (0 counts its weight only), unit class, amount and weight.
    void count(int32_t goods, int32_t containertype, int32_t amount, double weight);

    double weight() const { return weight_; }
    int32_t teu() const { return teu_; }
    int32_t reefer_teu() const { return reefer_; }
    int32_t passengers() const { return passengers_; }
    int32_t cars() const { return cars_; }
    int32_t trailers() const { return trailers_; }
    // The capacities as the acceptance reads them: reefer slots cut to the free TEU.
    free_capacity result() const;

private:
    double dwt_;
    double weight_ = 0;
    int32_t teu_, reefer_, passengers_, cars_, trailers_;
};

// The unit class a freight of an unknown goods kind is counted as: neither passengers nor vehicles.
constexpr int32_t UNKNOWN_CONTAINERTYPE = INT32_MIN;
// The unit class of goods kind g, UNKNOWN_CONTAINERTYPE outside the catalogue.
int32_t containertype_of(int32_t goods);

// Every freight aboard the ship counted against its type; std::out_of_range for a ship or type not there.
free_capacity ship_free_capacity(int32_t ship);
