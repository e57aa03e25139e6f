// The broker building's floors and their lists.
#include "broker/broker_floors.h"

#include "broker/ship_market.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/language.h"
#include "simulation/log_texts.h"
#include "simulation/economy.h"

#include <algorithm>
#include <array>

namespace {

// Builds the lists and lines the broker building shows from the shared ship type, ship and company
// records. A floor code leads to a row of a fixed table, whose class, kind and age band
// type_on_floor tests against each catalogue entry; floor_type_list collects the entries that
// pass, with their index as item data. The code here writes to none of those records, so a list is
// a snapshot that must be rebuilt after they change.
constexpr int32_t YEARS_BEFORE_STOCK_SHOWN = 4; // a type this far past its year shows its market count
constexpr double BOOM_CYCLE = 1.1;              // the economic cycle above which the broker speaks of good times
constexpr double FAIR_PRICE_INDEX = 0.9;

const QString CRLF = QStringLiteral("\r\n");

constexpr QLatin1String TANKER("TANKER");
constexpr QLatin1String ANY_CLASS("");

// The six offer floors. Tankers share the new cargo ships' film.
constexpr std::array<offer_floor, 6> OFFER_FLOORS{{
    {FLOOR_LINERS, QLatin1String("LINERS"), kind_rule::not_tanker, KARA_LINERS, 0, 8, QLatin1String("liners")},
    {FLOOR_TANKERS, QLatin1String("SPECIAL"), kind_rule::tanker_only, KARA_TANKER, 0, 8, QLatin1String("hightech")},
    {FLOOR_NEW_CARGO, QLatin1String("CARGO"), kind_rule::not_tanker, KARA_HIGHTECH, 0, 8, QLatin1String("hightech")},
    {FLOOR_SPECIAL, QLatin1String("SPECIAL"), kind_rule::not_tanker, KARA_SPECIAL, 0, 35, QLatin1String("special")},
    {FLOOR_PREOWNED, ANY_CLASS, kind_rule::any, KARA_PREOWNED, 8, 13, QLatin1String("preowned")},
    {FLOOR_LOWCOST, ANY_CLASS, kind_rule::any, KARA_LOWCOST, 13, 35, QLatin1String("lowcost")},
}};

// The SPECIAL class feeds two floors, and only sub_typ separates them: a TANKER of that class goes
// to the tanker floor, the rest to the special floor.
bool class_and_kind_fit(const offer_floor& f, const ShipTypeRecord& t) {
    switch (f.kinds) {
    case kind_rule::tanker_only:
        return t.kategorie_typ == f.ship_class && t.sub_typ == TANKER;
    case kind_rule::not_tanker:
        return t.kategorie_typ == f.ship_class && t.sub_typ != TANKER;
    case kind_rule::any:
        return true;
    }
    return false;
}

} // namespace

// The result points into the constant table, so it stays valid for the whole run and must not be
// freed.
const offer_floor* offer_floor_of(int16_t floor) {
    for (const offer_floor& f : OFFER_FLOORS)
        if (f.floor == floor)
            return &f;
    return nullptr;
}

int32_t listing_year() { return std::min(startedate.date().year(), LAST_AGEING_YEAR); }

bool type_on_floor(const offer_floor& f, int32_t ship_type, int32_t year) {
    const ShipTypeRecord& t = g_shiptypes.at(std::size_t(ship_type));
    // The lower bound is exclusive and the upper inclusive, so neighbouring age bands never share
    // a type. In 2000 the preowned floor (8 to 13) takes the years 1988 to 1992, while 1987 falls
    // to the low-cost floor.
    return class_and_kind_fit(f, t) && year - f.max_age < t.baujahr && t.baujahr <= year - f.min_age &&
           t.maxshipavailable >= 1;
}

std::vector<broker_list_item> floor_type_list(const offer_floor& f) {
    const int32_t year = listing_year();
    std::vector<broker_list_item> items;
    for (int32_t i = 0; i < ship_info_cnt; ++i) {
        if (!type_on_floor(f, i, year))
            continue;
        const ShipTypeRecord& t = g_shiptypes.at(std::size_t(i));
        QString text = t.schiffsname;
        // In 2000 a type of 1996 already shows its count; one of 1997 shows its name alone.
        if (year - YEARS_BEFORE_STOCK_SHOWN >= t.baujahr)
            text = number_text(t.maxshipavailable) + QStringLiteral("x ") + t.schiffsname;
        items.push_back({text, i});
    }
    return items;
}

std::vector<broker_list_item> own_ship_list(int32_t company, bool for_sale) {
    std::vector<broker_list_item> items;
    for (int32_t i = 0; i < ship_cnt; ++i) {
        const ShipRecord& s = g_ships.at(std::size_t(i));
        if (s.valid != SHIP_IN_SERVICE || s.ownerindex != company)
            continue;
        // A ship still being delivered keeps its line on both kinds of list; for_sale only
        // replaces its index, so a selection there leads to no ship.
        if (s.neukauft == 1)
            items.push_back({s.name1 + QLatin1Char(' ') + get_text(QStringLiteral("kara_ada5a4")),
                             for_sale ? NOT_FOR_SALE : i});
        else
            items.push_back({s.name1, i});
    }
    return items;
}

QString sale_market_text() {
    // The boom is tested first and hides the price index: a cycle of 1.2 gives "karainfo3" even at
    // an index of 0.8. A cycle of exactly 1.1 is no boom, while an index of exactly 0.9 still
    // counts as fair.
    if (glob_skonjunktur > BOOM_CYCLE)
        return get_text(QStringLiteral("karainfo3"));
    if (get_price_index() >= FAIR_PRICE_INDEX)
        return get_text(QStringLiteral("karainfo5"));
    return get_text(QStringLiteral("karainfo4"));
}

QString shipowner_line(int32_t company) {
    const CompanyRecord& c = g_companies.at(std::size_t(company));
    // The pattern "#" writes nothing for 0, so a company without status points shows "S=0" explicitly.
    const QString status = c.statusreeder == 0 ? QStringLiteral("0") : format_value(c.statusreeder, QStringLiteral("#"));
    return get_text(QStringLiteral("shipowner1")) + QLatin1Char(' ') + c.namereeder + CRLF + QStringLiteral("S=") +
           status + QStringLiteral(", ") + get_text(QStringLiteral("money2")) + QLatin1Char(' ') +
           usd(c.barvermoegen);
}
