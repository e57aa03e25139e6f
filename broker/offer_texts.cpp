// The offer floors' texts of a picked ship type.
#include "broker/offer_texts.h"

#include "broker/ship_market.h"
#include "core/formats.h"
#include "core/player_text.h"
#include "core/globals.h"
#include "core/language.h"
#include "simulation/log_texts.h"
#include "simulation/ship_helpers.h"

#include <QStringList>

namespace {

// Turns a picked ship type and the current offer into the texts of an offer floor. pick_offer_type
// stores the choice and has the offer computed into the shared g_kara; the terms, price and
// remarks then read it from there, while the data columns depend on the type alone. The pick must
// therefore come before those offer texts, and the type passed to offer_remarks should be the
// picked one.
const QString CRLF = QStringLiteral("\r\n");
const QString INDENT = QStringLiteral("   ");
constexpr double FIRST_GROSS_TONNAGE_YEAR = 1975; // older types are measured in register tons
constexpr double POST_SUEZ_DRAUGHT = 17.67;       // metres: a deeper ship no longer passes the Suez Canal
constexpr double POST_PANAMA_BEAM = 32.6;         // metres: a wider ship no longer passes the Panama Canal
constexpr double HEAVY_CORROSION = 2.0;
constexpr int32_t MOST_STARS = 6;

const ShipTypeRecord& type_at(int32_t t) { return g_shiptypes.at(std::size_t(t)); }

// Adds one line to both columns.
void add_line(QStringList& labels, QStringList& values, const QString& label, const QString& value) {
    // Both lists grow together, even for blank rows and headings; adding to just one would shift
    // every later value against its label.
    labels << label;
    values << value;
}

// The type's abilities on one line, each after ", "; empty when it has none.
QString abilities(const ShipTypeRecord& t) {
    // Each ability becomes one item and the separators come from the final join, so an absent
    // ability leaves no stray comma.
    QStringList items;
    const bool tanker = t.sub_typ == QLatin1String("TANKER");
    // A sonderschiff_frachtart shorter than two characters counts as no entry. A tanker then shows
    // its own text with an exclamation mark; otherwise that text precedes the entry.
    if (t.sonderschiff_frachtart.size() >= 2)
        items << (tanker ? text_of("kara_tanker1") + QStringLiteral(", ") : QString()) + t.sonderschiff_frachtart;
    else if (tanker)
        items << text_of("kara_tanker1") + QLatin1Char('!');
    const struct {
        const char* flag;
        const char* key;
    } flags[] = {{"surface", "kara_surf1"}, {"icebreaking", "kara_ice1"}, {"submarine", "kara_sub1"}, {"roro", "kara_roro1"}};
    for (const auto& f : flags)
        if (t.flags.contains(QLatin1String(f.flag), Qt::CaseSensitive))
            items << text_of(f.key);
    if (t.cars >= 1)
        items << text_of("kara_cars1") + QLatin1Char(' ') + number_text(t.cars);
    if (t.trailers >= 1)
        items << text_of("kara_trailers1") + QLatin1Char(' ') + number_text(t.trailers);
    // Both flags at 1 give one combined text instead of two items. A flag that is neither 0 nor 1
    // matches no branch and adds nothing.
    if (t.bugstrahl == 1 && t.heckstrahl == 1)
        items << text_of("kara_sell_bow12");
    else if (t.bugstrahl == 1 && t.heckstrahl == 0)
        items << text_of("kara_sell_bow1");
    else if (t.bugstrahl == 0 && t.heckstrahl == 1)
        items << text_of("kara_sell_bow2");
    return items.join(QStringLiteral(", "));
}

QString canal_line(const ShipTypeRecord& t) {
    // A negative tiefgang suppresses the whole line, the beam test included.
    if (t.tiefgang < 0)
        return {};
    // Draught is tested before beam and only one line is returned: a draught of 18 with a beam of
    // 40 gives just "k_postsuez". A value exactly at a limit still passes.
    if (t.tiefgang > POST_SUEZ_DRAUGHT)
        return text_of("k_postsuez") + CRLF;
    if (t.breite > POST_PANAMA_BEAM)
        return text_of("k_postpanama") + CRLF;
    return {};
}

QString payment_terms(const QString& category) {
    if (category == KARA_LOWCOST)
        return CRLF + text_of("k_fullpayment");
    if (category == KARA_PREOWNED)
        return CRLF + text_of("k_pay60") + QLatin1Char(' ') + text_of("k_mortgage2");
    if (category == KARA_HIGHTECH || category == KARA_LINERS || category == KARA_TANKER)
        return CRLF + text_of("k_pay40") + QLatin1Char(' ') + text_of("k_mortgage2");
    if (category == KARA_SPECIAL)
        return CRLF + text_of("k_pay50") + QLatin1Char(' ') + text_of("k_mortgage2");
    return {};
}

} // namespace

QString format_number_text(const QString& number, const QString& pattern) {
    bool ok = false;
    const double v = number.trimmed().toDouble(&ok);
    return ok ? format_value(v, pattern) : number;
}

text_columns offer_data_columns(int32_t ship_type) {
    const ShipTypeRecord& t = type_at(ship_type);
    QStringList labels, values;
    add_line(labels, values, text_of("k_built"), format_value(t.baujahr, QStringLiteral("###0")));
    add_line(labels, values, {}, {});
    add_line(labels, values, text_of("k_capacities"), {});
    add_line(labels, values, INDENT + text_of("k_length"), format_value(t.laenge, QStringLiteral("#.0")) + QStringLiteral(" m"));
    add_line(labels, values, INDENT + text_of("k_width"), format_value(t.breite, QStringLiteral("#.0")) + QStringLiteral(" m"));
    add_line(labels, values, INDENT + text_of("k_height"), format_value(t.tiefgang, QStringLiteral("#.0")) + QStringLiteral(" m"));
    // The unit changes with the year alone: 1974 gives BRT, 1975 gives GT, and the number is the
    // same brt field.
    add_line(labels, values, t.baujahr < FIRST_GROSS_TONNAGE_YEAR ? QStringLiteral("   BRT") : QStringLiteral("   GT"),
             count_text(t.brt) + QStringLiteral(" t"));
    // A CONTAINER type gets these rows even with a TEU of 0; other types need at least 1.
    if (t.sub_typ == QLatin1String("CONTAINER") || t.TEU >= 1) {
        add_line(labels, values, QStringLiteral("   TEUs"), count_text(t.TEU));
        add_line(labels, values, INDENT + text_of("k_refrig2"), number_text(t.kuehlschiff_TEU));
    }
    add_line(labels, values, QStringLiteral("   DWT"), count_text(t.dwt) + QStringLiteral(" t"));
    add_line(labels, values, {}, {});
    add_line(labels, values, text_of("k_propulsion"), {});
    add_line(labels, values, INDENT + text_of("k_speed2"), format_value(t.max_geschw, QStringLiteral("#0.0")) + QStringLiteral(" kn"));
    add_line(labels, values, INDENT + text_of("k_bunker"), count_text(t.bunkerkap) + QStringLiteral(" t"));
    add_line(labels, values, INDENT + text_of("k_maschinery"), count_text(t.kw) + QStringLiteral(" kW"));
    // Engine power in kW times its consumption in g/kWh over a day, in tonnes.
    const double fuel_per_day = t.kw / 1000 * t.treibstoffverbrauch * 24 / 1000;
    // For example, 10,000 kW at 200 g/kWh gives 10 * 200 * 24 / 1000 = 48.0 t/day.
    add_line(labels, values, INDENT + text_of("k_fuel1"), format_value(fuel_per_day, QStringLiteral("#0.0")) + QStringLiteral(" t/day"));
    return {join_lines(labels), join_lines(values)};
}

QString offer_terms_text() {
    // The result starts with a line break, which lets offer_price_text append it directly to the
    // price.
    QString terms = payment_terms(g_kara.kara_category) + CRLF + text_of("k2_statusreq") + number_str(g_kara.kara_status_req);
    if (g_kara.kara_delivery_days > 0)
        terms += CRLF + join_words({text_of("k2_deliverytime"),
                                    count_words(g_kara.kara_delivery_days, QStringLiteral("k_super2c"))});
    return terms;
}

QString offer_price_text() { return usd(g_kara.kara_price) + offer_terms_text(); }

QString offer_remarks(int32_t ship_type) {
    const ShipTypeRecord& t = type_at(ship_type);
    QString r = text_of("k2_accomod");
    // A class outside 1 to 6 shows no stars at all; it is not clamped to the nearest valid number.
    if (t.comfort_class >= 1 && t.comfort_class <= MOST_STARS)
        r += QStringLiteral(" *").repeated(t.comfort_class);
    r += CRLF;
    // The passenger line appears even for 0, unlike the first class and crew lines below it.
    r += INDENT + text_of("k2_passengers") + number_str(t.anzahl_passagiere) + CRLF;
    if (t.firstclass >= 1)
        r += INDENT + text_of("k2_firstclass") + number_str(t.firstclass) + CRLF;
    if (t.crew >= 1)
        r += INDENT + text_of("k2_crew") + number_str(t.crew) + CRLF;
    r += CRLF;
    // betriebskosten is kept as text, so it goes through format_number_text, and an entry that is
    // no number still appears as written.
    r += text_of("k2_opcost") + QLatin1Char(' ') + format_number_text(t.betriebskosten, QStringLiteral("#,##0")) +
         QLatin1Char(' ') + text_of("k2_op2cost") + CRLF;
    const double corrosion = get_corrosion_factor(ship_type);
    r += QLatin1Char(' ') + text_of(corrosion >= HEAVY_CORROSION ? "k_corr1" : "k_corr2") + QLatin1Char(' ') +
         format_value(corrosion, QStringLiteral("#0.0")) + CRLF;
    // The condition belongs to the current offer, not to the type: 0.7 in g_kara shows as 70.0%.
    r += QLatin1Char(' ') + text_of("k2_shcond") + QLatin1Char(' ') +
         format_value(g_kara.kara_condition * 100, QStringLiteral("#.0")) + QStringLiteral("%") + CRLF;
    const QString able = abilities(t);
    if (!able.isEmpty())
        r += able + CRLF;
    return r + canal_line(t);
}

void pick_offer_type(int32_t ship_type) {
    // kara_category must already hold the floor's word, because compute_kara_offer picks
    // condition, down share, status points and delivery days by it. With an unknown word the down
    // share and status points of the previous offer would remain.
    g_kara.kara_selected = ship_type;
    compute_kara_offer(ship_type, offer_viewer::floor);
}
