// The harbour screen's engine half: the shared object, the refills the freight handlers share, the office hand-over.
#include "harbour/harbour_logic.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "simulation/ship_event_support.h"

// Refills the cargo, offer and destination lists of one shared harbour state from the visit's
// ship, company and harbour. Opening the panel runs them in turn, while show_returnfreight repeats
// the offers alone. The visit indices must be set first.
harbour_logic::harbour_logic() {
    // The lambda holds this object's address, so the object must stay where it was built.
    VSFlexGrid2.set_compare([this](int row1, int row2) { return VSFlexGrid2_Compare(row1, row2); });
}

harbour_logic& twkfreight_logic() {
    static harbour_logic logic;
    return logic;
}

int32_t harbour_logic::p_multdiv(double a, double b, double divc) {
    if (divc == 0)
        return 0;
    // The product is formed in double, so only the quotient must fit 32 bits: 10 x 1 / 4 gives
    // 2.5, rounded to 2.
    return to_long(a * b / divc);
}

void harbour_logic::keep_free_capacity(const free_capacity& room) {
    free_tons = room.tons;
    free_teu = room.teu;
    free_reefer_teu = room.reefer_teu;
    free_passengers = room.passengers;
    free_cars = room.cars;
    free_trailers = room.trailers;
}

void harbour_logic::refill_cargo_grid(int16_t ship) {
    QString summary;
    // A firstflag of 0 would append to the rows already there.
    show_loadedfreights(VSFlexGrid1, ship, summary, visit_cargo_count, -1, ALL_ITEMS, 0);
    Label_shipteu = summary;
}

void harbour_logic::refill_offer_grid(int16_t company, int16_t harbour, int16_t ship) {
    int32_t stars = 0;
    failure_record ignored;
    // When the lookup throws, stars stays 0 and the offers are still listed.
    guarded(ignored, "comfort", [&] { stars = ship_type_at(ship_at(ship).s_info_idx).comfort_class; });
    show_availablefreights(VSFlexGrid2, company, harbour, ship, QString(), ANY_RESERVATION, stars, QString(), QString());
}

void harbour_logic::show_returnfreight() { refill_offer_grid(visit_uidx, visit_hidx, visit_sidx); }

void harbour_logic::fill_freight_panel() {
    failure_record ignored; // each list on its own
    guarded(ignored, "destinations", [&] {
        fill_harbours();
        VSFlexGrid_h.write_deferred_cells(); // the anchorages as the panel opens
    });
    guarded(ignored, "globe", [&] { globe.do_showposerde(visit_hidx, true); });
    guarded(ignored, "cargo", [&] { refill_cargo_grid(visit_sidx); });
    guarded(ignored, "offers", [&] { show_returnfreight(); });
}

void harbour_logic::Command_frachtb_Click() { g_cur_company = visit_uidx; }
