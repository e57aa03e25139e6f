// simrun's report lines.
#include "world_report.h"

#include "computer/ai_players.h"
#include "core/formats.h"
#include "core/globals.h"
#include "simulation/freight_market.h"
#include "simulation/net_worth.h"

#include <cmath>

// Turns the world's global state into report text and checks it for broken numbers. Ships are
// tallied for one company or for the whole fleet, and net worth is worked out on demand; both feed
// the monthly line and the closing summary. The monthly line remembers the delivery total it last
// showed, so every call moves that baseline and belongs at the end of a reporting period. The
// finite-value check uses the same net worth function, so a calculation that fails shows up there
// as a bad value.
fleet_count count_fleet(int32_t company) {
    fleet_count f;
    for (int32_t s = 0; s < ship_cnt; ++s) {
        const ShipRecord& ship = g_ships.at(std::size_t(s));
        if (company >= 0 && ship.ownerindex != company)
            continue;
        // Any auf_see other than 0 counts as at sea; a ship whose valid is neither of these two
        // states is counted nowhere.
        if (ship.valid == SHIP_IN_SERVICE)
            ++(ship.auf_see != 0 ? f.at_sea : f.in_port);
        else if (ship.valid == SHIP_LOST)
            ++f.lost;
    }
    return f;
}

namespace {

// Slots run from 2 up to and including the market count: a count of 5 examines slots 2 to 5, and a
// count below 2 adds nothing.
int64_t open_offers() {
    int64_t n = 0;
    for (int32_t h = 0; h < glob_hafen_cnt; ++h)
        for (int32_t k = 2; k <= market_count(h); ++k)
            n += offer_at(h, k).o_frachtreserve == OFFER_OPEN;
    return n;
}

QString date_text() { return startedate.date().toString(Qt::ISODate); }

int64_t delivered_before = 0; // deliveries up to the last month line

} // namespace

double company_net_worth(int32_t c) {
    net_worth_parts parts;
    // Catching the exception here lets the report lines go on printing, while
    // first_non_finite_value still notices the NaN for a company in play.
    try {
        get_net_worth(c, parts);
    } catch (const std::exception&) {
        return std::nan("");
    }
    return parts.net_worth;
}

QString month_line() {
    QString line = date_text();
    for (int32_t c = 0; c < noplayers; ++c) {
        const CompanyRecord& company = g_companies.at(std::size_t(c));
        line += QStringLiteral(" | c%1 ").arg(c + 1);
        // Net worth is worked out here only for a company that is not bankrupt; final_summary does
        // it for bankrupt ones too.
        line += company.pleite != 0 ? QStringLiteral("bankrupt")
                                    : QStringLiteral("cash %1 nw %2")
                                          .arg(format_money(company.barvermoegen), format_money(company_net_worth(c)));
    }
    const fleet_count f = count_fleet(-1);
    // The total is compared with the one kept from the previous line: 30 before and 42 now prints
    // 12.
    const int64_t delivered = ai_totals().deliveries;
    line += QStringLiteral(" | at sea %1 in port %2 | delivered %3 | offers %4")
                .arg(f.at_sea)
                .arg(f.in_port)
                .arg(delivered - delivered_before)
                .arg(open_offers());
    delivered_before = delivered;
    return line;
}

QString final_summary(int32_t days_run, int64_t failures) {
    QString text = QStringLiteral("summary: %1 days to %2\n").arg(days_run).arg(date_text());
    for (int32_t c = 0; c < noplayers; ++c) {
        const CompanyRecord& company = g_companies.at(std::size_t(c));
        const fleet_count f = count_fleet(c);
        text += QStringLiteral("  c%1 %2: %3, cash %4, net worth %5, ships at sea %6, in port %7, lost %8\n")
                    .arg(c + 1)
                    .arg(company.companyname, company.pleite != 0 ? QStringLiteral("bankrupt") : QStringLiteral("trading"),
                         format_money(company.barvermoegen), format_money(company_net_worth(c)))
                    .arg(f.at_sea)
                    .arg(f.in_port)
                    .arg(f.lost);
    }
    const ai_counts& s = ai_totals();
    // The percentage is divided out only when there were decisions, otherwise it is 0; 3 without a
    // route in 200 decisions prints as 1.50.
    text += QStringLiteral("  voyages %1 (empty %2), freights delivered %3, repairs %4, no route %5 of %6 port decisions "
                           "(%7 %), ships bought %8\n")
                .arg(s.voyages)
                .arg(s.empty_voyages)
                .arg(s.deliveries)
                .arg(s.repairs)
                .arg(s.no_route)
                .arg(s.decisions)
                .arg(s.decisions > 0 ? 100.0 * double(s.no_route) / double(s.decisions) : 0.0, 0, 'f', 2)
                .arg(s.ships_bought);
    text += QStringLiteral("  open offers %1, failures %2\n").arg(open_offers()).arg(failures);
    return text;
}

QString first_non_finite_value() {
    auto bad = [](double v) { return !std::isfinite(v); };
    for (int32_t c = 0; c < noplayers; ++c) {
        const CompanyRecord& k = g_companies.at(std::size_t(c));
        // A bankrupt company is passed over, so odd figures left in its record cannot end a run.
        if (k.pleite != 0)
            continue;
        // The fields are tested in this order, so a broken cash value is named before the net
        // worth that may have been spoiled by it.
        const std::pair<const char*, double> fields[] = {{"barvermoegen", k.barvermoegen}, {"ausgaben", k.ausgaben},
                                                         {"einrede", k.einrede},           {"bankkredit", k.bankkredit},
                                                         {"popularity", k.popularity},     {"net worth", company_net_worth(c)}};
        for (const auto& [name, v] : fields)
            if (bad(v))
                return QStringLiteral("g_companies %1 %2").arg(c).arg(QLatin1String(name));
    }
    for (int32_t s = 0; s < ship_cnt; ++s) {
        const ShipRecord& k = g_ships.at(std::size_t(s));
        if (k.valid != SHIP_IN_SERVICE)
            continue;
        const std::pair<const char*, double> fields[] = {
            {"posx", k.posx},           {"posy", k.posy},           {"bunker", k.bunker},
            {"currentroutenpos", k.currentroutenpos}, {"routenlenall", k.routenlenall},
            {"schiffszustand", k.schiffszustand},     {"fahrtschub", k.fahrtschub},
            {"verbrauchtreibstoff", k.verbrauchtreibstoff}, {"hypowert", k.hypowert}};
        for (const auto& [name, v] : fields)
            if (bad(v))
                return QStringLiteral("g_ships %1 %2").arg(s).arg(QLatin1String(name));
    }
    return {};
}
