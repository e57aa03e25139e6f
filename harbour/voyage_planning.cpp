// Voyage planning on the freight panel: the destination list, distance and escort offer, the route with its
// arrival time, and loading, which sends the ship off.
#include "harbour/harbour_logic.h"

#include "core/formats.h"
#include "core/player_text.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/harbour_berths.h"
#include "core/hooks.h"
#include "core/numbers.h"
#include "core/records.h"
#include "platform/event_loop.h"
#include "simulation/distances.h"
#include "simulation/log_texts.h"
#include "simulation/payments.h"
#include "simulation/routes.h"
#include "simulation/ship_event_support.h"
#include "simulation/ship_helpers.h"

#include <algorithm>
#include <vector>

namespace {

// Takes the player from a list of harbours to a ship at sea. fill_harbours builds the list,
// choosing a row sets dest_row and shows distance and escort offer, and calc_route_eta fills the
// shared route buffer that do_loadship copies into the ship. Choosing a destination empties that
// buffer, so a route has to be calculated after the choice and before loading. Many steps yield to
// the event loop, and the flags grid_busy, dest_click_busy and route_calc_busy keep handlers from
// running into each other meanwhile.
constexpr double NARROW_BEAM_M = 32.6; ///< the widest beam a small dock (repda up to 1) takes
constexpr double KM_PER_NM = 1.852;
constexpr double SPEED_WITHOUT_ENGINE_KN = 13; ///< a type without a top speed is timed at this
constexpr double ESCORT_PER_RISK = 100000;
constexpr double ESCORT_BASE = 4000;
constexpr int16_t YES = 1;
constexpr double SMUGGLER_GIVES_UP_BELOW = 0.61;
constexpr double SMALL_NARCOTICS_BELOW = 0.6;
const game_colour DOCK_FREE = game_rgb(0, 64, 0);
const game_colour DOCK_NONE = game_rgb(255, 0, 0);
const game_colour BERTHS_FREE = game_rgb(0, 0, 0);
const game_colour BERTHS_NONE = game_rgb(255, 0, 0);
constexpr int AUTOSIZE_EXTRA_PIXELS = 1; ///< 15 twips

// Grid coordinates count half degrees from the corner: longitude -180 to 180 becomes 0 to 720, and
// latitude -90 to 90 becomes 0 to 360.
double grid_x(double longitude) { return (longitude + 180) * 2; }
double grid_y(double latitude) { return (latitude + 90) * 2; }

// Any answer other than 1 counts as a no.
bool ask(const char* key) { return call_hook(g_hooks.kit.ask_yes_no, text_of(key)) == YES; }

struct smuggling_deal {
    const char* question;
    int32_t kind;
    double value;
};

// The roll r3 matters only for harbour kind 1: 0.59 gives the 500000 deal, 0.6 the 800000 one.
// Every kind other than 1 and 2 ends in the last deal, so the caller must rule out 0 beforehand.
smuggling_deal deal_for(int32_t harbour_kind, double r3) {
    if (harbour_kind == 1)
        return r3 < SMALL_NARCOTICS_BELOW ? smuggling_deal{"fr_asm4", 1, 500000} : smuggling_deal{"fr_asm5", 1, 800000};
    if (harbour_kind == 2)
        return {"fr_asm6", 2, 70000};
    return {"fr_asm7", 4, 20000};
}

// A count of berths as its "#0" text (its plain digits, never below 0). The usual counts are made once: the
// list writes one for every harbour at every computer player's decision.
QString berths_text(int32_t free) {
    static const std::vector<QString> made = [] {
        // One entry more than MAX_BERTH_COUNT, so that the maximum itself has a text; a larger
        // count is converted on the spot.
        std::vector<QString> texts(std::size_t(MAX_BERTH_COUNT) + 1);
        for (std::size_t n = 0; n < texts.size(); ++n)
            texts[n] = QString::number(n);
        return texts;
    }();
    return free >= 0 && std::size_t(free) < made.size() ? made[std::size_t(free)] : QString::number(free);
}

// A harbour's cells: its name, whether its dock takes a ship of that beam, its free berths.
void write_destination_cells(grid_model& grid, int r, const HarbourRecord& h, double beam) {
    grid.set_cell(r, 0, h.name);
    // Zero repda has to be tested separately, because dock_too_narrow lets a slim ship pass at any
    // repda. A beam of 40 gives "no" at repda 1 and "free" at repda 2.
    const bool dock = h.repda != 0 && !dock_too_narrow(h.repda, beam);
    grid.set_cell(r, 1, dock ? QStringLiteral("free") : QStringLiteral("no"), dock ? DOCK_FREE : DOCK_NONE);
    const int32_t free = std::max(free_anchorages(h), 0);
    grid.set_cell(r, 2, berths_text(free), free > 0 ? BERTHS_FREE : BERTHS_NONE);
}

} // namespace

// A beam of exactly 32.6 still fits a small dock; anything wider needs repda above 1.
bool dock_too_narrow(double repda, double beam) { return beam > NARROW_BEAM_M && repda <= 1; }

// ---- the destination list ----

// The list is written over the one before, row by row, and a row's cells are written only when something
// reads them: a computer company's decision reads none, the freight panel writes them all as it opens. A
// list read later shows the harbours as they are then, as a list built afresh would.
void harbour_logic::fill_harbours() {
    // Held while the code moves the current cell itself; otherwise VSFlexGrid_h_RowColChange would
    // take each move for the player's choice of a destination.
    grid_busy = true;
    failure_record ignored;
    guarded(ignored, "grid", [&] { VSFlexGrid_h.set_cols(3); });
    // The escort offer belonged to the destination chosen in the former list, so check mark, label
    // and price go together.
    Check_escorte = 0;
    escort_offered = false;
    Label_escorte.clear();
    escort_price = 0;
    guarded(ignored, "header", [&] {
        VSFlexGrid_h.set_format_string(text_of("captain_h1"));
        VSFlexGrid_h.set_current(0, 0);
    });
    dest_row = NO_GRID_ROW;
    // Stays 0 when the ship's type cannot be read; no dock is then too narrow.
    double beam = 0;
    guarded(ignored, "beam", [&] { beam = ship_type_at(ship_at(visit_sidx).s_info_idx).breite; });
    grid_model& grid = VSFlexGrid_h;
    // The callback may run long after this function has returned, so it holds its own copy of beam
    // and refers to the grid, which is a member. It receives the harbour index given to
    // set_deferred. If deferring could not be set up, the loop below writes the cells at once.
    const bool deferred = guarded_test(ignored, "deferred cells", [&] {
        grid.defer_cells(0, grid.cols() - 1, [&grid, beam](int32_t harbour, int row) {
            failure_record ignored;
            guarded(ignored, "harbour cells", [&] {
                if (harbour < glob_hafen_cnt) {
                    write_destination_cells(grid, row, harbour_at(harbour), beam);
                    return;
                }
                for (int c = 0; c < grid.cols(); ++c) // a catalogue shorter since the fill
                    grid.set_cell(row, c, QString());
            });
        });
        return true;
    });
    int r = 0;
    for (int32_t i = 0; i < glob_hafen_cnt; ++i) {
        // The visited harbour gets no row, so row and harbour index do not keep a fixed distance.
        // When visiting harbour 3, harbour 2 is in row 3 and harbour 4 in row 4; that is why the
        // index is stored as row data.
        if (i == visit_hidx)
            continue;
        guarded(ignored, "harbour row", [&] {
            const HarbourRecord& h = harbour_at(i);
            // Row 0 is the header, so the first harbour goes into row 1. Existing rows are reused,
            // and one is added only when r reaches the row count.
            if (++r == grid.rows())
                grid.add_item(h.name);
            grid.set_row_data(r, i);
            grid.set_row_tag(r, 0);
            if (deferred)
                grid.set_deferred(r, i);
            else
                write_destination_cells(grid, r, h, beam);
        });
    }
    guarded(ignored, "rows left", [&] {
        // Cuts off rows remaining from a longer list; the extra one is the header, which stays
        // even when no harbour was listed.
        VSFlexGrid_h.set_rows(r + 1);
        VSFlexGrid_h.set_current(r, 0);
        VSFlexGrid_h.set_top_row(1);
    });
    guarded(ignored, "sizes", [&] {
        VSFlexGrid_h.set_current_col(0);
        for (int pass = 0; pass < 2; ++pass) {
            do_events();
            // With three columns this sizes columns 0 and 1 and leaves the last one alone.
            VSFlexGrid_h.autosize(0, VSFlexGrid_h.cols() - 2, AUTOSIZE_EXTRA_PIXELS);
        }
    });
    grid_busy = false;
}

// Compares names without regard to case and stops at the first match. Without a match dest_row
// keeps its former value and no distance is shown.
void harbour_logic::select_destharbour(const QString& hname) {
    const QString key = hname.toUpper();
    grid_busy = true;
    failure_record ignored;
    guarded(ignored, "search", [&] {
        for (int r = 1; r < VSFlexGrid_h.rows(); ++r) {
            VSFlexGrid_h.set_current(r, 0);
            if (VSFlexGrid_h.cell(r, 0).text.toUpper() == key) {
                VSFlexGrid_h.set_top_row(r);
                // Must be set before show_dest_distance, which finds the harbour through dest_row.
                dest_row = int16_t(r);
                show_dest_distance();
                break;
            }
        }
    });
    grid_busy = false;
}

void harbour_logic::choose_current_row(void (harbour_logic::*show)(), bool pass_first) {
    failure_record ignored;
    guarded(ignored, "destination", [&] {
        const int r = VSFlexGrid_h.current_row();
        // The header, or no current row, is no destination; the earlier choice then stays.
        if (r <= 0)
            return;
        // Stored before events are let through, since a mouse-up handled in that pass puts the
        // highlight back on dest_row.
        dest_row = int16_t(r);
        if (pass_first)
            do_events();
        (this->*show)();
    });
}

void harbour_logic::VSFlexGrid_h_DblClick() {
    if (dest_click_busy)
        return;
    // Shared with VSFlexGrid_h_MouseUp: clicks that arrive while the route calculation yields are
    // not taken as a new choice.
    dest_click_busy = true;
    choose_current_row(&harbour_logic::show_dest_route);
    dest_click_busy = false;
}

void harbour_logic::VSFlexGrid_h_MouseUp() {
    failure_record ignored;
    if (dest_click_busy) {
        // The highlight stays on the destination whose route is being calculated.
        guarded(ignored, "keep row", [&] {
            // Keeps the following set_current from starting VSFlexGrid_h_RowColChange, which would
            // discard the route being calculated.
            grid_busy = true;
            if (dest_row > 0)
                VSFlexGrid_h.set_current(dest_row, 0);
            grid_busy = false;
        });
        return;
    }
    dest_click_busy = true;
    choose_current_row(&harbour_logic::show_dest_distance, false);
    dest_click_busy = false;
}

void harbour_logic::VSFlexGrid_h_RowColChange() {
    if (grid_busy)
        return;
    hourglass busy;
    do_events();
    // From here on, row changes that arrive while events are handled are ignored until the
    // distance has been shown.
    grid_busy = true;
    do_events();
    choose_current_row(&harbour_logic::show_dest_distance);
    grid_busy = false;
}

// ---- distance, escort and route ----

int32_t harbour_logic::dest_harbour() const { return VSFlexGrid_h.row_data(dest_row); }

// For example, 100 nm is written as "100.0 nm" and, on the next line, "185.2 km".
void harbour_logic::distance_text(const QString& prefix, double nm) {
    Label_dist = prefix + format_value(nm, QStringLiteral("#0.0")) + QStringLiteral(" nm\r\n =") +
                 format_value(nm * KM_PER_NM, QStringLiteral("#0.0")) + QStringLiteral(" km");
}

void harbour_logic::set_escort_offer(int32_t dest) {
    Check_escorte = 0;
    const double risk = harbour_at(dest).piratenrisiko;
    if (risk > 0) {
        escort_offered = true;
        // A risk of 0.05 costs 0.05 x 100000 + 4000 = 9000. The check mark was cleared above, so
        // an escort ordered for another destination is not carried over at a new price.
        escort_price = risk * ESCORT_PER_RISK + ESCORT_BASE;
        Label_escorte = text_line("fr_esco3", usd(escort_price));
    } else {
        escort_offered = false;
        Label_escorte.clear();
        escort_price = 0;
    }
}

void harbour_logic::show_dest_distance() {
    if (dest_row < 0)
        return;
    // The buffered route led to the former destination. With the count at 0, check_panel_load and
    // do_loadship refuse until a route has been calculated again.
    g_route_count = 0;
    Picbuf_route.release();
    failure_record ignored;
    guarded(ignored, "distance", [&] {
        const int32_t dest = dest_harbour();
        distance_text(QStringLiteral("min air distance "), get_harbour_distance(dest, visit_hidx));
        globe.do_showposerde(to_integer(dest), false);
        set_escort_offer(dest);
    });
}

void harbour_logic::show_dest_route() {
    if (route_calc_busy)
        return;
    // The do_events calls below can bring in another request for a route; it returns at once
    // instead of overwriting the buffer in use.
    route_calc_busy = true;
    failure_record ignored;
    guarded(ignored, "route", [&] {
        if (dest_row < 0)
            return;
        g_route_count = 0;
        Picbuf_route.release();
        const int32_t dest = dest_harbour();
        distance_text(text_of("fr_dist1") + QStringLiteral(" "), get_harbour_distance(dest, visit_hidx));
        globe.do_showposerde(to_integer(dest), false);
        // Lets the distance and the globe appear before the route search starts.
        do_events();
        set_escort_offer(dest);
        do_events();
        calc_route_eta();
    });
    route_calc_busy = false;
}

void harbour_logic::calc_route_eta() {
    if (dest_row < 0) {
        message_box(TWKFREIGHT, text_of("fr_calcinfo6"));
        return;
    }
    Label_dist = text_of("fr_calcinfo1");
    do_events();
    do_events();
    failure_record ignored;
    guarded(ignored, "route", [&] {
        const int32_t dest = dest_harbour();
        const HarbourRecord& to = harbour_at(dest);
        const HarbourRecord& from = harbour_at(visit_hidx);
        const ShipRecord& s = ship_at(visit_sidx);
        // Emptied before the search, so that a search that fails leaves no earlier route to be
        // loaded.
        g_route_count = 0;
        find_sea_route(s.s_info_idx, &Picbuf_route, grid_x(to.x), grid_y(to.y), grid_x(from.x), grid_y(from.y));
        const double nm = get_route_length();
        // A route that goes nowhere cannot be sailed: loading must not take it.
        if (g_route_count < 2 || !(nm > 0))
            g_route_count = 0;
        double speed = ship_type_at(s.s_info_idx).max_geschw;
        // Also protects the division by speed below from zero, negative and NaN values.
        if (!(speed > 0))
            speed = SPEED_WITHOUT_ENGINE_KN;
        int32_t unload_days = 0, load_days = 0;
        calc_handling_days(visit_sidx, unload_days, load_days);
        // Knots are nautical miles per hour, so nm / speed / 24 gives days: 3120 nm at 13 knots
        // takes 240 hours, shown as 10.0.
        Label_dist = join_lines({
            text_line("fr_calcinfo2", format_value(nm, QStringLiteral("#0.0")) + QStringLiteral(" nm")),
            QStringLiteral(" =") + format_value(nm * KM_PER_NM, QStringLiteral("#0.0")) + QStringLiteral(" km"),
            text_line("fr_calcinfo3", format_value(nm / speed / 24, QStringLiteral("#0.0")) + QStringLiteral(" ") +
                                          text_of("main_we1b")),
            // Handling and waiting happen in port: only the line above counts days at sea.
            text_line("fr_calcinfo4", count_words(unload_days + load_days, QStringLiteral("k_super2c"))),
            text_line("fr_calcinfo5",
                      to.name + QStringLiteral(": ") + count_words(to.ortswartezeit, QStringLiteral("k_super2c"))),
        });
    });
    // Kept apart from the calculation, and the route goes on top of the globe already drawn for
    // this destination. Without a screen there is no picture buffer and nothing to draw.
    guarded(ignored, "globe", [&] {
        if (globe.Picbuf_erde1) {
            globe.draw_route3d(globe.Picbuf_erde1->buffer());
            globe.Picbuf_erde1->buffer().refresh();
        }
    });
}

bool harbour_logic::check_route_view() {
    if (g_route_count != 0)
        return true;
    message_box(TWKFREIGHT, text_of("fr_calc1"));
    return false;
}

// ---- loading ----

bool harbour_logic::check_panel_load() {
    // Only the first unmet condition is reported: no rows below the header in VSFlexGrid1, then no
    // destination, then no route.
    const char* refusal = VSFlexGrid1.rows() <= 1 ? "fr_frml2"
                          : dest_row < 0          ? "fr_frml3"
                          : g_route_count == 0    ? "fr_frml4"
                                                  : nullptr;
    if (refusal)
        message_box(TWKFREIGHT, text_of(refusal));
    return refusal == nullptr;
}

// The rolls come from harbour_rnd and none is drawn here, so asking again with the same values
// leads to the same offer. Entry 1 decides whether there is an offer, entry 2 whether the smuggler
// insists after a no, and entry 3 the size of the deal.
bool harbour_logic::offer_smuggling(int32_t& kind, double& value) {
    const HarbourRecord& h = harbour_at(visit_hidx);
    if (!(harbour_rnd[1] < h.schmuggelda) || h.schmuggelart == 0)
        return false;
    bool accepted = ask("fr_asm1");
    if (!accepted) {
        // At 0.60 a first no ends the matter; from 0.61 on the player is asked a second time.
        if (harbour_rnd[2] < SMUGGLER_GIVES_UP_BELOW) {
            message_box(TWKFREIGHT, text_of("fr_asm2"));
            return false;
        }
        accepted = ask("fr_asm3");
    }
    if (!accepted)
        return false;
    const smuggling_deal deal = deal_for(h.schmuggelart, harbour_rnd[3]);
    // Kind and value are filled in before the player has agreed, so the caller may use them only
    // when the result is true.
    kind = deal.kind;
    value = deal.value;
    if (ask(deal.question))
        return true;
    // Turning down the first price brings one last offer at twice the value, for instance 1000000
    // instead of 500000.
    value *= 2;
    return ask("fr_asm8");
}

// An escort that cannot be paid does not stop the voyage: the player is told, and the ship sails
// without one. The costs are booked only after payment.
void harbour_logic::pay_escort() {
    ShipRecord& s = ship_at(visit_sidx);
    if (Check_escorte == 0) {
        s.escorteship = 0;
        return;
    }
    if (pay_amount(visit_uidx, escort_price, 0) != PAYMENT_DONE) {
        s.escorteship = 0;
        message_box(TWKFREIGHT, text_of("fr_escort"));
        return;
    }
    s.ausshiptotal += escort_price;
    s.ausshipsonst += escort_price;
    s.escorteship = 1;
}

void harbour_logic::do_loadship() {
    // Repeats two of check_panel_load's conditions without a message, because the steps below need
    // a destination row and at least one route point.
    if (dest_row < 0 || g_route_count == 0)
        return;
    failure_record ignored;
    // The ship's record is looked up for each step: a dialog in between yields to the event loop.
    guarded(ignored, "length", [&] {
        // The last point's entry in g_route_dist is taken as the length of the whole route: with 5
        // points that is index 4. The count is capped at the buffer size so the index stays within
        // it.
        ship_at(visit_sidx).routenlenall = g_route_dist.at(std::size_t(std::min(g_route_count, ROUTE_BUFFER_POINTS) - 1));
    });
    guarded(ignored, "route", [&] { copy_route_buffer(ship_at(visit_sidx)); });
    guarded(ignored, "voyage", [&] {
        ShipRecord& s = ship_at(visit_sidx);
        s.auf_see = 1;
        s.seezeit = 0;
    });
    guarded(ignored, "loading days", [&] {
        int32_t unload_days = 0, load_days = 0;
        calc_handling_days(visit_sidx, unload_days, load_days);
        // calc_handling_days delivers both figures, but only the loading days are stored here.
        ship_at(visit_sidx).ladezeit = load_days;
    });
    guarded(ignored, "position", [&] { ship_at(visit_sidx).currentroutenpos = 0; });
    // Has to come before the smuggler step, which copies zielortidx as the destination of the
    // contraband.
    guarded(ignored, "destination", [&] { ship_at(visit_sidx).zielortidx = dest_harbour(); });
    guarded(ignored, "source", [&] {
        ShipRecord& s = ship_at(visit_sidx);
        s.quellortidx = s.ausgangsortidx;
    });
    guarded(ignored, "smuggler", [&] {
        int32_t kind = 0;
        double value = 0;
        if (!offer_smuggling(kind, value))
            return; // no deal: the fields of an earlier voyage stay
        ShipRecord& s = ship_at(visit_sidx);
        s.schmuggelart = kind;
        s.schmuggelwert = value;
        s.schmuggelziel = s.zielortidx;
    });
    guarded(ignored, "escort", [&] { pay_escort(); });
    // Comes last, since all the steps above still work on the visit's ship, and the smuggler and
    // escort dialogs belong to the visit.
    end_visit(VISIT_END_LOAD);
}
