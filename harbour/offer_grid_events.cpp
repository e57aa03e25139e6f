// Picking an offer: header sorts, the row pick with its proposed amount, the double click and the CHARTER button.
#include "harbour/freight_columns.h"
#include "harbour/harbour_logic.h"

#include "core/formats.h"
#include "core/guard.h"
#include "core/numbers.h"
#include "platform/event_loop.h"
#include "platform/grid_sort.h"
#include "simulation/log_texts.h"
#include "simulation/ship_event_support.h"

#include <optional>

namespace {

constexpr int RESERVATION_COL = 10;

grid_sort header_sort(int col) {
    switch (col) {
    case 3: case 4: case 6: case 7: case 8: return grid_sort::numeric_descending;
    case RESERVATION_COL: return grid_sort::custom;
    default: return grid_sort::generic_ascending;
    }
}

// The grid disabled while a pick is handled, enabled again however the handler ends.
struct disabled_grid {
    bool& enabled;
    explicit disabled_grid(bool& e) : enabled(e) {
        enabled = false;
        do_events(1);
    }
    ~disabled_grid() { enabled = true; }
};

// Runs a pick's handler on the grid's current data row with the grid disabled; a disabled grid takes no press.
// The row handled, 0 none.
template <typename Handler> int pick_while_disabled(bool& enabled, const grid_model& grid, Handler handler) {
    if (!enabled)
        return 0;
    const int r = grid.current_row();
    disabled_grid disabled(enabled);
    if (r <= 0)
        return 0;
    handler(r);
    return r;
}

} // namespace

void harbour_logic::VSFlexGrid2_MouseDown(int mouse_row, int mouse_col) {
    if (!offer_grid_enabled || mouse_row != 0 || mouse_col <= 0)
        return;
    failure_record log;
    guarded(log, "sort", [&] {
        VSFlexGrid2.set_current_col(mouse_col);
        VSFlexGrid2.sort(header_sort(mouse_col));
        if (mouse_col == RESERVATION_COL)
            VSFlexGrid2.set_current(1, RESERVATION_COL);
    });
}

// Reservation texts by the amount they read as, largest first; empty texts last.
int harbour_logic::VSFlexGrid2_Compare(int row1, int row2) const {
    return compare_money_cells(VSFlexGrid2, RESERVATION_COL, row1, row2);
}

QString harbour_logic::offer_destination(int r) const {
    QString name;
    failure_record ignored;
    guarded(ignored, "destination", [&] {
        name = harbour_at(harbour_at(visit_hidx).o_frachtdest.item(VSFlexGrid2.row_data(r))).name;
    });
    return name;
}

int harbour_logic::VSFlexGrid2_MouseUp(bool with_destination) {
    return pick_while_disabled(offer_grid_enabled, VSFlexGrid2, [this, with_destination](int r) {
        failure_record log;
        int32_t k = 0;
        std::optional<int16_t> goods; // unset when the offer cannot be read: proposal and caption stay
        guarded(log, "offer", [&] {
            k = VSFlexGrid2.row_data(r);
            goods = harbour_at(visit_hidx).o_frachtcodes.item(k);
        });
        if (with_destination)
            guarded(log, "destination",
                    [&] { select_destharbour(harbour_at(harbour_at(visit_hidx).o_frachtdest.item(k)).name); });
        guarded(log, "proposal", [&] {
            const QString kind = ship_type_at(ship_at(visit_sidx).s_info_idx).sub_typ;
            const int32_t unit = goods_at(goods.value()).containertype;
            const bool counted =
                unit == CONTAINERTYPE_PASSENGERS || unit == CONTAINERTYPE_CARS || unit == CONTAINERTYPE_TRAILERS;
            // Counted freight by its amount; other freight as its row shows it: whole tonnes on bulk ships, else TEU.
            const int32_t amount = counted ? to_long(harbour_at(visit_hidx).o_frachtteu.item(k))
                                           : to_long(grid_number(VSFlexGrid2.text(r, is_bulk_kind(kind) ? 4 : 3)));
            Label_use = counted ? QStringLiteral(" ") : is_bulk_kind(kind) ? QStringLiteral("tons") : QStringLiteral("TEUs");
            Text1 = QString::number(amount);
        });
        pick_offer_row(r);
        guarded(log, "caption", [&] {
            Frame_charter = text_of("fr_screen1") + QStringLiteral(":  ") + goods_at(goods.value()).warenname;
        });
    });
}

void harbour_logic::VSFlexGrid2_DblClick() {
    pick_while_disabled(offer_grid_enabled, VSFlexGrid2, [this](int r) {
        pick_offer_row(r);
        Command_docharter_Click();
    });
}

void harbour_logic::pick_offer_row(int r) {
    failure_record log;
    guarded(log, "pick", [&] {
        VSFlexGrid2.select(r, 0, r, VSFlexGrid2.cols() - 1);
        sel_offer_row = int16_t(r);
    });
}

// An offer taken leaves no pick behind, and the amount and caption of the one taken go with it: a CHARTER that
// follows must not take that amount of an offer the player never chose. A refused offer stays picked.
void harbour_logic::Command_docharter_Click() {
    int16_t overposs = Check_over == 1 ? 0 : -1;
    int16_t computer = 0;
    int16_t row = sel_offer_row;
    do_charterexe(overposs, row, visit_uidx, visit_hidx, visit_sidx, computer);
    if (sel_offer_row != NO_GRID_ROW || row < 1)
        return; // nothing taken: the grid was not filled again
    failure_record log;
    guarded(log, "no pick", [&] { VSFlexGrid2.select(0, 0, 0, 0); });
    Text1 = FIRST_AMOUNT;
    Label_use = FIRST_UNIT;
    Frame_charter = text_of("fr_screen1"); // the caption the panel shows with nothing picked
}
