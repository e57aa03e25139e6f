// The freight and the remainder of an accepted offer, and their move between market and ship.
#include "harbour/freight_transfer.h"

#include "harbour/harbour_logic.h"

#include "core/numbers.h"
#include "simulation/freight_market.h"
#include "simulation/ship_event_support.h"

#include <stdexcept>

namespace {

// The share `part` of `whole` of the amount, weight, revenue and penalty; the weight aboard as given.
transfer_result share(const transfer_plan& p, int32_t units, double weight_aboard, double part, double whole,
                      double remainder_weight) {
    const FreightOfferRecord& o = p.offer;
    const double revenue = o.o_frachtergtrag;
    transfer_result r;
    r.cargo = CargoRecord{o.o_frachtcodes,         o.o_frachtdest, p.pay * part / whole, units, weight_aboard,
                          to_long(o.o_frachtlimit), o.o_frachtpen * part / whole, o.o_frachtreserve};
    FreightOfferRecord rest = o;
    rest.o_frachtergtrag = revenue - revenue * part / whole;
    rest.o_frachtpen = o.o_frachtpen - o.o_frachtpen * part / whole;
    rest.o_frachtweight = remainder_weight;
    r.remainder = rest;
    return r;
}

} // namespace

transfer_result work_out_transfer(const transfer_plan& p) {
    const FreightOfferRecord& o = p.offer;
    const int32_t A = to_long(o.o_frachtteu);
    const int32_t W = to_long(o.o_frachtweight);
    transfer_result r;
    switch (p.how) {
    case transfer_case::whole:
        r.cargo = CargoRecord{o.o_frachtcodes, o.o_frachtdest,           p.pay,         A,
                              double(W),       to_long(o.o_frachtlimit), o.o_frachtpen, o.o_frachtreserve};
        return r;
    case transfer_case::by_units: {
        const int32_t aboard = harbour_logic::p_multdiv(W, p.take, A);
        r = share(p, p.take, aboard, p.take, A, double(W) - aboard);
        r.remainder->o_frachtteu = double(A) - p.take;
        return r;
    }
    case transfer_case::by_tonnage: {
        // Products of amount and tonnes in 64 bits: large bulk offers would overflow 32.
        const double units_times_tonnes = double(int64_t(A) * p.tonnes);
        int32_t units = to_long(units_times_tonnes / W);
        if (units < 1)
            units = 1;
        r = share(p, units, p.tonnes, p.tonnes, W, double(W) - p.tonnes);
        r.remainder->o_frachtteu = A - units_times_tonnes / W;
        return r;
    }
    case transfer_case::passengers:
        r = share(p, to_long(p.cap), 0, p.cap, A, 0);
        break;
    case transfer_case::refrigerated:
        r = share(p, to_long(p.cap), harbour_logic::p_multdiv(W, p.cap, A), p.cap, A, W - W * p.cap / A);
        break;
    case transfer_case::vehicles:
    case transfer_case::trailers:
    case transfer_case::containers: {
        const int32_t aboard = harbour_logic::p_multdiv(W, p.cap, A);
        r = share(p, to_long(p.cap), aboard, p.cap, A, double(W) - aboard);
        break;
    }
    }
    r.remainder->o_frachtteu = A - p.cap;
    return r;
}

void apply_transfer(int32_t ship, int32_t harbour, const transfer_plan& plan, const transfer_result& result) {
    ShipRecord& s = ship_at(ship);
    (void)harbour_at(harbour); // a harbour of the catalogue
    // A message box shown before the move yields the event loop; the offer must still be the one read.
    if (!(offer_at(harbour, plan.offer_index) == plan.offer))
        throw std::out_of_range("the offer changed");
    if (plan.offer.o_frachtcodes != 0)
        take_offer(harbour, plan.offer_index);
    add_cargo(s, result.cargo);
    if (result.remainder)
        append_offer(harbour, *result.remainder);
}
