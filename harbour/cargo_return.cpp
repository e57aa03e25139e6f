// Putting a freight taken on during this visit back on the harbour's market.
#include "harbour/free_capacity.h"
#include "harbour/harbour_logic.h"

#include "core/guard.h"
#include "core/numbers.h"
#include "simulation/freight_market.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"

#include <optional>

namespace {

// The offer a freight becomes again: the comfort factor taken off its revenue, a withdrawal threshold of
// two thirds of its days left.
FreightOfferRecord offer_from_cargo(const CargoRecord& c, int32_t comfort_class) {
    return FreightOfferRecord{c.c_frachtcodes,
                              c.c_frachtdest,
                              c.c_frachtergtrag / comfort_factor(comfort_class),
                              double(c.c_frachtteu),
                              c.c_frachtweight,
                              double(to_long(c.c_frachtlimit * 2.0 / 3.0)),
                              double(c.c_frachtlimit),
                              c.c_frachtpen,
                              c.c_frachtreserve};
}

} // namespace

void harbour_logic::Command_doremove_Click() {
    if (sel_cargo_row < 1) {
        message_box(TWKFREIGHT, text_of("fr_rem2"));
        return;
    }
    failure_record log;
    int32_t p = 0;
    std::optional<CargoRecord> cargo;
    guarded(log, "freight", [&] {
        p = VSFlexGrid1.row_data(sel_cargo_row);
        if (p <= cargo_count(ship_at(visit_sidx)))
            cargo = cargo_at(ship_at(visit_sidx), p);
    });
    if (!cargo)
        return;
    // Freights aboard when the visit began keep their places: only later positions may leave again.
    if (p <= visit_cargo_count) {
        message_box(TWKFREIGHT, text_of("fr_rem1"));
        return;
    }
    // The offer grid keeps its rows, their numbers and its scroll position: a click where an offer was seen
    // takes that offer, not one the refill moved there.
    const int top = VSFlexGrid2.top_row();
    const std::vector<shown_offer> shown = offers_seen_in(visit_hidx);
    const int32_t count_before = market_count(visit_hidx);
    guarded(log, "put back", [&] {
        std::optional<FreightOfferRecord> offer;
        if (cargo->c_frachtcodes != 0) // the placeholder's freight only leaves the ship; the market keeps its own
            offer = offer_from_cargo(*cargo, ship_type_at(ship_at(visit_sidx).s_info_idx).comfort_class);
        (void)harbour_at(visit_hidx); // a harbour of the catalogue
        remove_cargo(ship_at(visit_sidx), p);
        if (offer)
            append_offer(visit_hidx, *offer);
    });
    refill_cargo_grid(visit_sidx);
    show_returnfreight();
    if (shown.empty())
        return;
    keep_offer_rows(shown, NO_OFFER_TAKEN, false, count_before, cargo);
    guarded(log, "scroll position", [&] {
        if (top < VSFlexGrid2.rows())
            VSFlexGrid2.set_top_row(top);
    });
}
