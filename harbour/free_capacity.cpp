// Room left on a ship, counted freight by freight.
#include "harbour/free_capacity.h"

#include "core/records.h"
#include "simulation/ship_event_support.h"

#include <algorithm>

namespace {

constexpr int32_t CONTAINERTYPE_REFRIGERATED = 1;

// v - a, kept when the difference leaves the 32-bit range.
void take_from(int32_t& v, int32_t a) {
    // Worked out in 64 bits because a signed 32-bit overflow is undefined. With v = 0 and a =
    // INT32_MIN the difference is 2147483648, one above INT32_MAX, so v stays 0.
    const int64_t r = int64_t(v) - a;
    if (r >= INT32_MIN && r <= INT32_MAX)
        v = int32_t(r);
}

void not_below_zero(int32_t& v) { v = std::max(v, 0); }

} // namespace

double comfort_factor(int32_t comfort_class) {
    switch (comfort_class) {
    case 4: return 1.15;
    case 5: return 1.25;
    case 6: return 1.35;
    default: return 1;
    }
}

capacity_count::capacity_count(const ShipTypeRecord& type)
    : dwt_(type.dwt), teu_(type.TEU), reefer_(type.kuehlschiff_TEU), passengers_(type.anzahl_passagiere),
      cars_(type.cars), trailers_(type.trailers) {}

void capacity_count::count(int32_t goods, int32_t containertype, int32_t amount, double weight) {
    // A weight of 0 or less is skipped, so a bad record cannot add to the free tons.
    if (weight > 0)
        weight_ += weight;
    if (goods == 0)
        return;
    // Passengers return early: they take no container, car or trailer room.
    if (containertype == CONTAINERTYPE_PASSENGERS) {
        take_from(passengers_, amount);
        not_below_zero(passengers_);
        return;
    }
    // Whatever is neither trailer nor car takes container room, and that includes
    // UNKNOWN_CONTAINERTYPE.
    if (containertype == CONTAINERTYPE_TRAILERS)
        take_from(trailers_, amount);
    else if (containertype == CONTAINERTYPE_CARS)
        take_from(cars_, amount);
    else
        take_from(teu_, amount);
    not_below_zero(teu_);
    not_below_zero(cars_);
    not_below_zero(trailers_);
    // Refrigerated units were already taken from teu_ above and now use up reefer slots as well.
    // With 100 TEU and 20 reefer slots, 30 such units leave 70 TEU and 0 slots.
    if (containertype == CONTAINERTYPE_REFRIGERATED) {
        take_from(reefer_, amount);
        not_below_zero(reefer_);
    }
}

free_capacity capacity_count::result() const {
    // Ordinary containers lower teu_ but not reefer_. With 50 TEU and 20 reefer slots, 40 of them
    // leave 10 TEU, so 20 slots are cut to 10 here, while reefer_teu() still gives 20.
    return {dwt_ - weight_, double(teu_), double(std::min(reefer_, teu_)), double(passengers_), double(cars_),
            double(trailers_)};
}

int32_t containertype_of(int32_t goods) {
    if (goods < 0 || goods >= glob_fracht_cnt)
        return UNKNOWN_CONTAINERTYPE;
    return goods_at(goods).containertype;
}

free_capacity ship_free_capacity(int32_t ship) {
    const ShipRecord& s = ship_at(ship);
    capacity_count count(ship_type_at(s.s_info_idx));
    // Freight positions run from 1 up to and including the count.
    for (int32_t k = 1; k <= cargo_count(s); ++k) {
        const CargoRecord c = cargo_at(s, k);
        count.count(c.c_frachtcodes, containertype_of(c.c_frachtcodes), c.c_frachtteu, c.c_frachtweight);
    }
    return count.result();
}
