// The equipment floor's packages and ship cards.
#include "broker/equipment.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/language.h"
#include "core/player_text.h"
#include "simulation/log_texts.h"
#include "simulation/payments.h"

namespace {

// Prices, describes and sells the two protective packages. One integer code ties the steps
// together: the package list carries it as item data, the price and text functions branch on it,
// and buy_equipment stores it in the ship's antipirateshield, from which the card reads it back.
constexpr double PACKAGE1_PRICE = 280000;
constexpr double PACKAGE2_PRICE = 580000;

const QString CRLF = QStringLiteral("\r\n");

} // namespace

double equipment_price(int32_t code) {
    if (code == EQUIPMENT_PACKAGE1)
        return PACKAGE1_PRICE;
    if (code == EQUIPMENT_PACKAGE2)
        return PACKAGE2_PRICE;
    return 0;
}

std::vector<broker_list_item> equipment_packages() {
    return {{text_of("kara_offers_eq1"), EQUIPMENT_PACKAGE1}, {text_of("kara_offers_eq2"), EQUIPMENT_PACKAGE2}};
}

QString equipment_description(int32_t code) {
    if (code == EQUIPMENT_PACKAGE1)
        return text_of("equip_item1");
    if (code == EQUIPMENT_PACKAGE2)
        return text_of("equip_item2");
    return {};
}

QString equipment_status_line(int32_t code) {
    if (code == EQUIPMENT_PACKAGE1)
        return text_of("equip_status1");
    if (code == EQUIPMENT_PACKAGE2)
        return text_of("equip_status2");
    return text_of("equip_status0");
}

QString equipment_card(int32_t ship) {
    // The name and the package belong to the single ship; year, speed and capacities come from its
    // type through s_info_idx.
    const ShipRecord& s = g_ships.at(std::size_t(ship));
    const ShipTypeRecord& t = g_shiptypes.at(std::size_t(s.s_info_idx));
    QString card = s.name1 + QStringLiteral(":") + CRLF + CRLF;
    card += text_of("k_built") + QLatin1Char(' ') + format_value(t.baujahr, QStringLiteral("###0")) + CRLF;
    card += QLatin1Char(' ') + text_of("k_speed") + QLatin1Char(' ') + format_value(t.max_geschw, QStringLiteral("#0.0")) +
            QStringLiteral(" kn") + CRLF;
    // A type with containers shows them in place of the cargo line, so its dwt does not appear on
    // the card.
    if (t.TEU != 0)
        card += QStringLiteral(" TEUs: ") + count_text(t.TEU) + CRLF + QLatin1Char(' ') +
                text_of("k_refrig") + QLatin1Char(' ') + format_value(t.kuehlschiff_TEU, QStringLiteral("#0")) + CRLF;
    else
        card += QStringLiteral(" Cargo: ") + count_text(t.dwt) + QStringLiteral(" t") + CRLF;
    if (t.anzahl_passagiere > 0)
        card += QLatin1Char(' ') + text_of("k_passengers") + QLatin1Char(' ') +
                count_text(t.anzahl_passagiere) + CRLF;
    return card + CRLF + equipment_status_line(s.antipirateshield);
}

int16_t buy_equipment(int32_t company, int32_t ship, int32_t code) {
    ShipRecord& s = g_ships.at(std::size_t(ship));
    // This test has to precede the payment, or choosing the fitted package again would cost its
    // full price.
    if (s.antipirateshield == code)
        return EQUIPMENT_ALREADY_FITTED;
    // The ship changes only after the payment succeeds. Going from package 1 to package 2 costs
    // 580,000, not the difference of 300,000.
    if (pay_amount(company, equipment_price(code), 0) != PAYMENT_DONE)
        return EQUIPMENT_NO_MONEY;
    s.antipirateshield = code;
    return EQUIPMENT_FITTED;
}
