// What the ship performance screen says of a ship: whose it is, its first deadline, where it is, its type.
#include "office/ship_status.h"

#include "core/formats.h"
#include "core/player_text.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"

#include <array>
#include <cmath>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString BLANK = QStringLiteral(" ");
// Start value of the search in first_deadline; a deadline of 99999 days or more is never below it
// and so never chosen.
constexpr int32_t NO_DEADLINE_YET = 99999;

QString text(const char* key) { return get_text(QString::fromLatin1(key)); }
QString harbour_name(int32_t h) { return g_harbours.at(std::size_t(h)).name; }
QString whole(double v) { return format_value(v, QStringLiteral("#0")); }
QString tenths(double v) { return format_value(v, QStringLiteral("#0.0")); }

// Days still to sail at the chosen speed; none to show when stopped, past the end or not computable.
double days_to_go(const ShipRecord& s) {
    // A speed of 0 would be a zero divisor, and a negative one has no arrival to count down to.
    if (s.fahrtschub <= 0)
        return 0;
    // Distance over speed gives hours, and 24 of them a day: 2400 miles left at 20 knots are 120
    // hours, shown as 5 days.
    const double days = (s.routenlenall - s.currentroutenpos) / s.fahrtschub / 24;
    // A position beyond the route's end makes the days negative, and damaged figures can make them
    // infinite or not a number; all of these become 0.
    return std::isfinite(days) && days > 0 ? days : 0;
}

void at_sea_lines(const ShipRecord& s, QString& out) {
    failure_record ignored;
    // The whole line is put together before it is appended, so a harbour index that throws leaves
    // no half line in out. Each harbour has its own guard, and a bad origin does not cost the
    // destination.
    guarded(ignored, "from", [&] { out += text("wo_del2") + BLANK + harbour_name(s.ausgangsortidx) + CRLF; });
    guarded(ignored, "to", [&] { out += text("wo_del3") + BLANK + harbour_name(s.zielortidx) + CRLF; });
    if (s.seezeit >= 1)
        out += text("wo_del4") + CRLF;
    out += text("wo_del5") + BLANK + tenths(s.fahrtschub) + QStringLiteral(" kn") + CRLF;
    out += text("wo_del6a") + BLANK + tenths(days_to_go(s)) + BLANK + text("wo_del6b") + CRLF;
}

// What a ship in port waits for, tried from the top: the first counter that runs is named.
struct port_wait {
    const char* key;
    // The test need not look at the counter that is printed: the first row tests neukauft but
    // prints wartezeit, which may then be 0.
    bool (*holds)(const ShipRecord&);
    int32_t ShipRecord::*counter;
};
// The order of the rows decides the text: a ship with neukauft 1 and wartezeit 3 meets both the
// first and the third test and is reported as wo_del8, not wo_del10.
const std::array<port_wait, 5> PORT_WAITS{{
    {"wo_del8", [](const ShipRecord& s) { return s.neukauft == 1; }, &ShipRecord::wartezeit},
    {"wo_del9", [](const ShipRecord& s) { return s.aufliegezeit >= 1; }, &ShipRecord::aufliegezeit},
    {"wo_del10", [](const ShipRecord& s) { return s.wartezeit >= 1; }, &ShipRecord::wartezeit},
    {"wo_del11", [](const ShipRecord& s) { return s.werftzeit >= 1; }, &ShipRecord::werftzeit},
    {"Discharging", [](const ShipRecord& s) { return s.ladezeit >= 1; }, &ShipRecord::ladezeit},
}};

void in_port_lines(const ShipRecord& s, QString& out) {
    failure_record ignored;
    guarded(ignored, "harbour", [&] { out += text("wo_del7") + BLANK + harbour_name(s.ausgangsortidx) + CRLF; });
    for (const port_wait& wait : PORT_WAITS)
        if (wait.holds(s)) {
            // The member pointer is read from the row first and then applied to the ship, so the
            // days come from the counter that belongs to the matched row.
            out += join_words({text(wait.key), count_words(s.*wait.counter, QStringLiteral("k_super2c"))}) + CRLF;
            return;
        }
    // Reached only when none of the five tests holds.
    out += text("wo_del13") + CRLF;
}

// The position (1-based) of the freight with the smallest positive deadline; the earliest wins a tie.
int32_t first_deadline(const ShipRecord& s) {
    int32_t best = 0;
    int32_t least = NO_DEADLINE_YET;
    for (int32_t i = 1; i <= s.c_frachtlimit.count(); ++i) {
        const int32_t days = s.c_frachtlimit.item(i);
        // Zero and negative deadlines are passed over. The strict comparison keeps the earlier of
        // two equal ones: deadlines 5, 3, 3 give position 2.
        if (days > 0 && days < least) {
            least = days;
            best = i;
        }
    }
    // Still 0 when no deadline qualified; positions start at 1, so 0 cannot be mistaken for a
    // freight.
    return best;
}

QString goods_plural(const QString& name) {
    return name == QStringLiteral("Passenger") ? name + QLatin1Char('s') : name;
}

// One position is used for c_frachtlimit, c_frachtcodes and c_frachtdest, so the three lists must
// be kept in step, entry for entry.
QString deadline_lines(const ShipRecord& s) {
    if (s.c_frachtcodes.count() < 1)
        return QString();
    const int32_t pos = first_deadline(s);
    if (pos == 0)
        return QString();
    const QString goods = goods_plural(g_goods.at(std::size_t(s.c_frachtcodes.item(pos))).warenname);
    return text("wo_del1a") + BLANK + goods + BLANK + text("wo_del1b") + BLANK +
           harbour_name(s.c_frachtdest.item(pos)) + CRLF + BLANK + text("wo_del1c") + BLANK +
           count_words(s.c_frachtlimit.item(pos), QStringLiteral("k_super2c")) + CRLF;
}

} // namespace

// Any auf_see other than 1 counts as in port. The text lives outside the guard, so lines finished
// before a failure are still returned.
QString get_ship_text(int16_t ship) {
    QString out;
    failure_record ignored;
    guarded(ignored, "status", [&] {
        const ShipRecord& s = g_ships.at(std::size_t(ship));
        if (s.auf_see == 1)
            at_sea_lines(s, out);
        else
            in_port_lines(s, out);
    });
    return out;
}

QString ship_description(int32_t ship) {
    QString out;
    failure_record ignored;
    guarded(ignored, "owner", [&] {
        // An owner outside the company table loses both the name and the cash line, since the
        // lookup comes before either is appended.
        const CompanyRecord& c = g_companies.at(std::size_t(g_ships.at(std::size_t(ship)).ownerindex));
        out += text("company") + BLANK + c.companyname + CRLF;
        out += text("money2") + BLANK + format_money(c.barvermoegen) + QStringLiteral(" USD") + CRLF;
    });
    guarded(ignored, "ship", [&] { out += text("ship1") + BLANK + g_ships.at(std::size_t(ship)).name1 + CRLF; });
    guarded(ignored, "deadline", [&] { out += deadline_lines(g_ships.at(std::size_t(ship))); });
    // Outside the guards, so the empty line separates the status even when every section above it
    // failed.
    out += CRLF;
    guarded(ignored, "status", [&] { out += get_ship_text(int16_t(ship)); });
    return out;
}

QString ship_type_data(int32_t type) {
    QString out;
    failure_record ignored;
    guarded(ignored, "capacity", [&] {
        const ShipTypeRecord& t = g_shiptypes.at(std::size_t(type));
        const QString passengers = text("wo_delinfo3") + BLANK + count_text(t.anzahl_passagiere);
        // The TEU figure picks the wording: at 0 the deadweight is given, otherwise TEU and the
        // refrigerated TEU. Passengers close the line in both cases.
        if (t.TEU == 0)
            out += text("wo_delinfo1") + BLANK + count_text(t.dwt) + QStringLiteral(", ") + passengers;
        else
            out += text("wo_delinfo4") + BLANK + count_text(t.TEU) + QStringLiteral(", ") + text("wo_delinfo2") +
                   BLANK + count_text(t.kuehlschiff_TEU) + QStringLiteral(", ") + passengers;
        out += CRLF;
    });
    // The type is looked up again so that this line does not depend on the capacity line; a type
    // outside the table fails both and the result is empty.
    guarded(ignored, "measures", [&] {
        const ShipTypeRecord& t = g_shiptypes.at(std::size_t(type));
        out += text("wo_delinfo5") + BLANK + whole(t.max_geschw) + QStringLiteral(" kn ") + text("wo_delinfo6") +
               BLANK + tenths(t.breite) + QStringLiteral(" m ") + text("wo_delinfo7") + BLANK + tenths(t.laenge) +
               QStringLiteral(" m ");
    });
    return out;
}
