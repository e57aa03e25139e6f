// The broker's offer floors: a picked type's offer, the invoice, the purchase and its cancellation.
#include "screens/broker/broker_layout.h"
#include "screens/broker/twkshipbroker.h"

#include "broker/invoice.h"
#include "broker/offer_texts.h"
#include "broker/ship_market.h"
#include "broker/ship_purchase.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"
#include "platform/event_loop.h"
#include "platform/widgets/mci_player.h"
#include "platform/widgets/picbuf_widget.h"
#include "screenkit/slide.h"
#include "screens/kit/fresh_clicks.h"
#include "screens/kit/placement.h"
#include "screens/startup/form_helpers.h"
#include "simulation/payments.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr double SLIDE_LOAD = 0.5; // the offered ship lies half laden in the slide

} // namespace

// Every step runs by itself: a type without a side view still shows its data and its offer.
void twkshipbroker::List1_Click() {
    int32_t t = 0;
    if (!selected_data(List1, t))
        return;
    failure_record ignored;
    guarded(ignored, "offer", [&] { pick_offer_type(t); });
    guarded(ignored, "slide", [&] {
        place_inner(Picbuf_shipbuy, broker_layout::SLIDE_SHIPBUY);
        kara_slide_speed = g_shiptypes.at(std::size_t(t)).max_geschw;
        start_slide(*Picbuf_shipbuy, t, SLIDE_LOAD);
        Picbuf_shipbuy->show();
        Timer_slide->start();
    });
    guarded(ignored, "data", [&] {
        const text_columns columns = offer_data_columns(t);
        show_lines(Label_info1, columns.labels);
        show_lines(Label_info2, columns.values);
    });
    guarded(ignored, "price", [&] { show_lines(Label_price, offer_price_text()); });
    guarded(ignored, "remarks", [&] { show_lines(Label_remarks, offer_remarks(t)); });
}

void twkshipbroker::show_invoice() {
    if (List1->currentRow() < 0) {
        stop_video();
        message(get_text(QStringLiteral("k_msg1")));
        return;
    }
    if (!meets_status_requirement(g_cur_company)) {
        stop_video();
        message(status_requirement_text());
        MMControl1->command(QStringLiteral("Play"));
        return;
    }
    kara_mode = KARA_INVOICE;
    List1->setEnabled(false);
    show_offer_labels(false);
    // A price paid in full leaves no mortgage to lower: the extra payment box would offer nothing.
    for (QWidget* w : std::initializer_list<QWidget*>{Label_fr3a, Label_fr3b, Label_fr3d, Text_mortg})
        w->setVisible(invoice_has_mortgage());
    Text_mortg->setText(QStringLiteral("0"));
    teg3dp1->hide(); // the building cannot be left with an open invoice
    Text_sname->clear();
    load_picture(Picture_fr2, g_app_path + broker_pictures::SHIPBROKER2);
    show_lines(Label_invoice, invoice_text());
    give_typing_focus(Text_sname); // the invoice asks for the new ship's name
}

// The checks leave the invoice open; a purchase the cash cannot cover costs a status point and the fee, and
// makes no ship.
void twkshipbroker::execute_purchase() {
    const QString name = Text_sname->text().trimmed();
    const double extra = extra_payment_share(Text_mortg->text());
    const invoice_refusal refusal = check_invoice(name, extra);
    if (refusal == invoice_refusal::name_in_service) {
        Text_sname->clear();
        do_events();
    }
    if (refusal != invoice_refusal::none) {
        stop_video();
        message(get_text(invoice_refusal_key(refusal)));
        return;
    }
    failure_record failed;
    int16_t paid = PAYMENT_REFUSED;
    QString purchase_text;
    guarded(failed, "purchase", [&] {
        paid = buy_offered_ship(g_cur_company, name, extra, purchase_text, [this] {
            show_binfo2();
            stop_video();
        });
    });
    if (failed.any())
        return;
    if (paid != PAYMENT_DONE) {
        failure_record ignored;
        guarded(ignored, "short payment", [] { penalise_short_payment(g_cur_company); });
        show_binfo2();
        stop_video();
        message(get_text(QStringLiteral("k_info13")));
        show_binfo2();
        show_offer_view();
        return;
    }
    show_binfo2();
    stop_video();
    message(purchase_text);
    Image_high2->hide();
    Picture_fr2->hide();
    show_basemenue();
}

void twkshipbroker::cancel_purchase() {
    stop_video();
    message(get_text(QStringLiteral("k_revoc1")));
    failure_record ignored;
    guarded(ignored, "fee", [] { charge_broker_fee(g_cur_company); });
    show_offer_view();
    show_binfo2();
}

// Back from the invoice to the offer, which stays selected with its data on screen.
void twkshipbroker::show_offer_view() {
    kara_mode = KARA_OFFER;
    teg3dp1->show();
    teg3dp1->raise();
    load_picture(Picture_fr2, g_app_path + broker_pictures::SHIPBROKER1);
    show_offer_labels(true);
    List1->setEnabled(true);
}
