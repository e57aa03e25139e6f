// The broker's floors for the company's own ships: the sale and the equipment packages.
#include "screens/broker/broker_layout.h"
#include "screens/broker/twkshipbroker.h"

#include "broker/equipment.h"
#include "broker/ship_market.h"
#include "broker/ship_sale.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "core/numbers.h"
#include "core/slide.h"
#include "core/widgets/placement.h"
#include "platform/twips.h"
#include "platform/widgets/picbuf_widget.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace {

// Load share handed to start_slide(): the ship is drawn half laden. The offer floors keep a
// constant of their own, so a change here does not reach them.
constexpr double SLIDE_LOAD = 0.5;

} // namespace

// ---- the sale floor ----

void twkshipbroker::List_shipsell_Click() {
    // Stopped before any test, so the slide of the ship picked before stands still when this pick
    // has no row or is not for sale.
    Timer_sell->stop();
    int32_t s = 0;
    if (!selected_data(List_shipsell, s))
        return;
    // The marker takes the place of a ship's index and must be sorted out before it is used to
    // look into g_ships.
    if (s == NOT_FOR_SALE) {
        // Runs this handler again at once, which returns because no row is left. With the row
        // cleared, teg3dp6_Click() asks for a ship instead of selling.
        List_shipsell->setCurrentRow(-1);
        message(get_text(QStringLiteral("kara_msgdel1")));
        return;
    }
    // Each step is guarded by itself, so a failed slide still leaves data and offer on screen. The
    // ship is offered first, before the last step reads g_kara.kara_price.
    failure_record ignored;
    int32_t t = 0;
    guarded(ignored, "ship", [&] {
        t = g_ships.at(std::size_t(s)).s_info_idx;
        offer_ship_for_sale(s);
    });
    guarded(ignored, "slide", [&] {
        // The list's right edge goes from pixels to twips and back through the screen's own
        // factor. Where both factors are equal, an edge at 300 stays 300, and the gap is added to
        // it.
        const double list_right = double(List_shipsell->x() + List_shipsell->width()) * TWIPS_PER_PIXEL;
        const int16_t left = to_integer(list_right / g_twips_per_pixel_x + broker_layout::SLIDE_SHIPSELL_GAP);
        place_control_inner(Picbuf_shipsell, left, broker_layout::SLIDE_SHIPSELL_TOP, SLIDE_CANVAS_WIDTH,
                            SLIDE_CANVAS_HEIGHT);
        kara_slide_speed = g_shiptypes.at(std::size_t(t)).max_geschw;
        start_slide(*Picbuf_shipsell, t, SLIDE_LOAD);
        Timer_sell->start();
        Picbuf_shipsell->show();
    });
    guarded(ignored, "data", [&] {
        const text_columns columns = sale_data_columns(s);
        show_lines(Label_info3, columns.labels);
        show_lines(Label_info3b, columns.values);
    });
    guarded(ignored, "offer", [&] { show_lines(Label_offer3, sale_offer_text(s, g_kara.kara_price)); });
}

void twkshipbroker::teg3dp6_Click() {
    if (List_shipsell->currentRow() < 0) {
        message(get_text(QStringLiteral("k_sellwhich")));
        return;
    }
    failure_record failed;
    // Stands if sell_ship() fails before it returns, so a failure counts as no sale: the floor
    // stays open and nothing is reported as sold.
    int16_t result = SALE_NOT_IN_SERVICE;
    guarded(failed, "sale", [&] { result = sell_ship(); });
    // Only this refusal has a message; every result but SALE_DONE then leaves the frame and the
    // picked row as they are.
    if (result == SALE_BELOW_MORTGAGE)
        message(get_text(QStringLiteral("k_sellmortg")));
    if (result != SALE_DONE)
        return;
    show_binfo2();
    message(get_text(QStringLiteral("k_sellok")));
    show_binfo2();
    Frame4->hide();
    show_basemenue();
}

// ---- the equipment floor ----

void twkshipbroker::List_eqship_Click() {
    int32_t ship = 0;
    if (!selected_data(List_eqship, ship) || ship < 0)
        return;
    // Command_equip2_Click() buys for this ship. It is set outside the guarded step, so it holds
    // even when the card cannot be shown.
    g_kara.kara_selected = ship;
    failure_record ignored;
    guarded(ignored, "card", [&] { show_lines(Label_equip, equipment_card(ship)); });
}

void twkshipbroker::List_eqoffer_Click() {
    int32_t code = 0;
    if (!selected_data(List_eqoffer, code))
        return;
    if (List_eqship->currentRow() < 0) {
        message(get_text(QStringLiteral("equip_info1")));
        return;
    }
    const QString description = equipment_description(code);
    if (!description.isEmpty())
        show_lines(Label_equip3, description);
}

void twkshipbroker::Command_equip2_Click() {
    int32_t code = 0;
    if (List_eqship->currentRow() < 0) {
        message(get_text(QStringLiteral("equip_info1")));
    } else if (!selected_data(List_eqoffer, code)) {
        message(get_text(QStringLiteral("equip_info2")));
    } else {
        failure_record ignored;
        // A failed purchase leaves this value in place, so EQUIPMENT_FITTED alone does not prove
        // success; the last branch also asks ignored.any() before it redraws the ship's card.
        int16_t result = EQUIPMENT_FITTED;
        guarded(ignored, "equipment", [&] { result = buy_equipment(g_cur_company, g_kara.kara_selected, code); });
        if (result == EQUIPMENT_ALREADY_FITTED)
            message(get_text(QStringLiteral("equip_haveit")));
        else if (result == EQUIPMENT_NO_MONEY)
            message(get_text(QStringLiteral("equip_nomoney")));
        else if (!ignored.any())
            List_eqship_Click();
    }
    // Reached on all paths, refusals included.
    show_binfo2();
}
