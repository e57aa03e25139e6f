// Reserving an offer on the office's freight market: the amount box, the reservation text, the refusals, the booking.
#include "office/office_market.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/numbers.h"
#include "simulation/ship_event_support.h"

#include <algorithm>

namespace {

// Turns the selected freight offer, or a share of it, into a reservation for the office's company.
// get_text_reserv prices the share and leaves the advance in pending_advance; Command23_Click
// reads the amount again, checks it and books. Both take the amount through amount_to_reserve, so
// text and booking keep the same limits. The text must be built for the present offer and amount
// before the click, because the booking pays whatever pending_advance holds.
constexpr int32_t PART_RESERVATION_STATUS = 10; ///< status points a part of an offer needs
constexpr double PENALTY_TIMES_ADVANCE = 15;    ///< the missed pick-up costs 1.5 x the share's revenue

QString text_of(const char* key) { return get_text(QString::fromLatin1(key)); }

QString line(const char* key, const QString& value) { return text_of(key) + QLatin1Char(' ') + value; }

// Replaced in place, so the offer keeps its position and its other values.
template <typename T> void replace_item(game_list<T>& list, int32_t k, T value) { list.item(k) = value; }

} // namespace

// Leaves a above 0, so callers can divide by it, and u within 0..a, with a corrected amount
// written back into the box: of 200 on offer, 250 becomes 200 and -5 becomes 0. With nothing on
// offer both are 1, which counts as the whole offer.
void office_market::amount_to_reserve(double& a, double& u) {
    a = sel_amount;
    u = val_number(Text_use);
    if (a <= 0)
        a = u = 1;
    if (u < 0) {
        u = 0;
        Text_use = QStringLiteral("0");
    }
    if (u > a) {
        u = a;
        Text_use = double_text(a);
    }
}

QString office_market::get_text_reserv() {
    double a = 0, u = 0;
    amount_to_reserve(a, u);
    pending_advance = 0;
    if (sel_goods < 1)
        return QString();
    QString text;
    guarded_statement([&] {
        const HarbourRecord& here = harbour_at(sel_harbour);
        const double revenue = here.o_frachtergtrag.item(sel_offer);
        if (here.o_frachtreserve.item(sel_offer) != OFFER_OPEN) {
            text = QStringLiteral("is already reserved.");
            return;
        }
        // A tenth of the share's revenue: 50000 USD for 200, of which 50 are wanted, gives 5000 x
        // 50 / 200 = 1250, and a penalty of 18750.
        const double advance = revenue / 10 * u / a;
        const QString usd = QStringLiteral(" USD");
        const QString crlf = QStringLiteral("\r\n");
        text = line("bu_frresx1", goods_at(sel_goods).warenname) + crlf + line("bu_frresx2", here.name) + crlf +
               line("bu_frresx3", harbour_at(here.o_frachtdest.item(sel_offer)).name) + crlf +
               line("bu_frresx6", format_money(advance) + usd) + crlf +
               line("bu_frresx5", format_money(PENALTY_TIMES_ADVANCE * advance) + usd);
        // Set last, so a lookup that fails above leaves it 0 and the click is refused.
        pending_advance = advance;
    });
    return text;
}

bool office_market::Command23_Click() {
    double a = 0, u = 0;
    amount_to_reserve(a, u);
    const char* refusal = nullptr;
    int32_t status = 0;
    guarded_statement([&] { status = company_at(office_company).statusreeder; });
    // The first refusal that applies is shown. A status that could not be read stays 0, which
    // rules out a part but not the whole offer.
    if (u == 0)
        refusal = "bu_resf1zero";
    else if (u < a && status < PART_RESERVATION_STATUS)
        refusal = "bu_resf1stat";
    else if (market_harbour < MARKET_WORLDWIDE)
        refusal = "bu_resf3";
    else if (sel_row < 0)
        refusal = "bu_resf1";
    else if (pending_advance <= 0)
        refusal = "bu_resf2";
    if (refusal) {
        call_hook(g_hooks.kit.show_message, TWKBUERO, text_of(refusal));
        return false;
    }
    failure_record ignored;
    guarded(ignored, "advance", [&] {
        CompanyRecord& c = company_at(office_company);
        c.barvermoegen += pending_advance;
        c.einrede += pending_advance;
    });
    guarded(ignored, "offer", [&] {
        // The highlighted row's offer, in the harbour the row came from.
        const int32_t k = VSFlexGrid2.row_data(sel_row);
        HarbourRecord& here = harbour_at(VSFlexGrid2.row_tag(sel_row));
        if (u < a) {
            replace_item(here.o_frachtergtrag, k, here.o_frachtergtrag.item(k) * u / a);
            // A small share would round to nothing, so weight and TEU stay at least 1: 3 x 1 / 10
            // = 0.3 gives 1.
            replace_item(here.o_frachtweight, k, double(std::max(1, to_long(here.o_frachtweight.item(k) * u / a))));
            replace_item(here.o_frachtteu, k, double(std::max(1, to_long(here.o_frachtteu.item(k) * u / a))));
        }
        replace_item(here.o_frachtreserve, k, office_company);
    });
    const int16_t row = sel_row;
    guarded(ignored, "refresh", [&] { refresh_grid(); });
    sel_row = row;
    // Cleared after the refresh, so a second click pays nothing until the text is built again.
    pending_advance = 0;
    Label_resinfo = text_of("bu_okres1");
    return true;
}
