// The invoice of a player's purchase.
#include "broker/invoice.h"

#include "broker/ship_market.h"
#include "broker/ship_purchase.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/language.h"
#include "simulation/log_texts.h"
#include "simulation/ship_helpers.h"

namespace {

// Presents the current offer as an invoice and checks what the player enters for it. The status
// test, the text and the payment limit read the shared g_kara, so the offer must be computed first
// and stay the same between showing the invoice and checking it. A typed payment passes through
// extra_payment_share into check_invoice, whose result invoice_refusal_key turns into a message
// key.
const QString CRLF = QStringLiteral("\r\n");
constexpr int32_t SHORT_PAYMENT_POINTS = 1;

} // namespace

bool meets_status_requirement(int32_t company) {
    return g_companies.at(std::size_t(company)).statusreeder >= g_kara.kara_status_req;
}

QString status_requirement_text() {
    // Only exactly one point takes the singular wording; zero uses the other text.
    const bool one = g_kara.kara_status_req == 1;
    return text_of("kara_status1") + number_str(g_kara.kara_status_req) + QLatin1Char(' ') +
           text_of(one ? "kara_status2one" : "kara_status2");
}

bool invoice_has_mortgage() { return g_kara.kara_down_share < 1; }

QString invoice_text() {
    // With a down share of 0.4 and a price of 1,000,000 the text names a 60% mortgage and 400,000
    // due at once. The player's extra payment is not part of it.
    const double share = g_kara.kara_down_share;
    QString t;
    if (!invoice_has_mortgage())
        t = text_of("k_offer3") + CRLF + CRLF;
    else
        t = text_of("k_offer1") + QLatin1Char(' ') + format_value((1 - share) * 100, QStringLiteral("#0")) +
            QStringLiteral("%") + CRLF + text_of("k_offer2") + CRLF + CRLF;
    return t + text_of("k_offer4") + QLatin1Char(' ') + usd(g_kara.kara_price * share);
}

// "12,5" becomes 0.125, the same unit as kara_down_share, so check_invoice can add the two.
double extra_payment_share(const QString& typed) { return parse_decimal(typed) / 100; }

bool ship_name_in_service(const QString& name) {
    for (int32_t i = 0; i < ship_cnt; ++i) {
        const ShipRecord& s = g_ships.at(std::size_t(i));
        if (s.valid == SHIP_IN_SERVICE && s.name1 == name)
            return true;
    }
    return false;
}

// The first failing check decides, so a single reason is reported even when several apply.
invoice_refusal check_invoice(const QString& name, double extra_share) {
    if (name.isEmpty())
        return invoice_refusal::empty_name;
    if (ship_name_in_service(name))
        return invoice_refusal::name_in_service;
    if (extra_share < 0)
        return invoice_refusal::negative_payment;
    // With a down share of 0.4, an extra share of 0.5 passes and 0.7 is refused.
    if (extra_share + g_kara.kara_down_share > 1)
        return invoice_refusal::above_full_price;
    return invoice_refusal::none;
}

QString invoice_refusal_key(invoice_refusal refusal) {
    switch (refusal) {
    case invoice_refusal::empty_name:
        return QStringLiteral("kr_chr1");
    case invoice_refusal::name_in_service:
        return QStringLiteral("k_info10");
    case invoice_refusal::negative_payment:
        return QStringLiteral("k_info11");
    case invoice_refusal::above_full_price:
        return QStringLiteral("k_info12");
    case invoice_refusal::none:
        break;
    }
    return {};
}

void penalise_short_payment(int32_t company) {
    lower_reputation(company, SHORT_PAYMENT_POINTS);
    charge_broker_fee(company);
}
