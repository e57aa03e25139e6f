// A ship's daily bookings.
#include "simulation/ship_costs.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/random.h"
#include "simulation/log_texts.h"
#include "simulation/ship_helpers.h"

#include <array>

namespace {

// Records are fetched afresh in every statement: a hook may yield to screens that grow g_ships.
ShipRecord& ship_at(int32_t ship) { return g_ships.at(std::size_t(ship)); }
// A bad ship or owner index makes at() throw, a negative one too since it turns into a huge
// size_t; the guard around the caller's step then skips that step.
CompanyRecord& owner_of(int32_t ship) { return g_companies.at(std::size_t(ship_at(ship).ownerindex)); }
const ShipTypeRecord& type_of(int32_t ship) { return g_shiptypes.at(std::size_t(ship_at(ship).s_info_idx)); }

// Gates both wear and maintenance: while either counter is nonzero the ship neither loses
// condition by wear nor pays for upkeep or recovers.
bool wears(int32_t ship) {
    const ShipRecord& s = ship_at(ship);
    return s.werftzeit == 0 && s.neukauft == 0;
}

// Condition recovery per maintenance level: below the ceiling t = 1 - age_weight x age the condition gains
// `gain`, then is cut to 1; below t x low_share it gains `low_gain` more (not cut).
struct recovery_rule {
    double age_weight;
    double gain;
    double low_share;
    double low_gain; // 0: no second rule
};
// Indexed by maintlevel. Level 4 has no row, so a ship on it pays nothing and recovers nothing.
constexpr std::array<recovery_rule, 4> RECOVERY = {{
    {0.3, 0.004, 0.6, 0.008},  // level 0
    {0.4, 0.002, 0.5, 0.007},  // level 1
    {0.45, 0.0015, 0, 0},      // level 2
    {0.5, 0.001, 0, 0},        // level 3
}};
static_assert(RECOVERY.size() == 4);

// Corrosive cargo wears a container ship faster the worse its condition already is.
double corrosion_rate(double condition) {
    // The bounds belong to the milder band: exactly 0.6 gives 0.094 and exactly 0.76 gives 0.047.
    if (condition < 0.6)
        return 0.13;
    if (condition < 0.76)
        return 0.094;
    return 0.047;
}

QString mortgage_message(int32_t ship, double interest) {
    const ShipRecord& s = ship_at(ship);
    const CompanyRecord& o = owner_of(ship);
    QStringList lines = company_cash_lines(s.ownerindex, o.barvermoegen);
    lines << text_line("ship1", s.name1) << QString() << owner_line(s.ownerindex)
          << text_line("mortg1a", s.name1 + QLatin1Char(' ') + text_of("mortg1b"))
          << QStringLiteral("costs: ") + format_money(interest) + QStringLiteral(" USD");
    return join_lines(lines);
}

} // namespace

void book_running_cost(int32_t ship, failure_record& log) {
    if (!guarded_test(log, "newly bought", [&] { return ship_at(ship).neukauft == 0; }))
        return;
    guarded(log, "running cost", [&] {
        ShipRecord& s = ship_at(ship);
        CompanyRecord& o = owner_of(ship);
        // Every lookup that can throw happens before the first total changes, so a bad home
        // harbour books nothing instead of half the cost. With running cost 1000 and a factor of
        // 1.2 the day costs 1200.
        const double daily = s.betriebskosten * g_harbours.at(std::size_t(o.hometown)).prozwirksam;
        o.ausgaben += daily;
        o.barvermoegen -= daily;
        s.ausshiptotal += daily;
        s.ausshiplauf += daily;
    });
}

void book_wear(int32_t ship, failure_record& log) {
    if (!guarded_test(log, "wear", [&] { return wears(ship); }))
        return;
    guarded(log, "wear", [&] {
        // A corrosion factor of 2.5 takes 2.5 x 0.012 / 100 = 0.0003 off the condition a day.
        ship_at(ship).schiffszustand -= get_corrosion_factor(ship_at(ship).s_info_idx) * 0.012 / 100;
    });
    if (!guarded_test(log, "corrosive cargo", [&] { return ship_at(ship).auf_see == 1; }))
        return;
    double loss = 0;
    double rate = 0;
    int32_t freights = 0;
    guarded(log, "corrosive cargo", [&] {
        // Read after the basic wear above and then used for all freights, so their order in the
        // hold does not change the loss.
        rate = corrosion_rate(ship_at(ship).schiffszustand);
        freights = ship_at(ship).c_frachtcodes.count();
    });
    // The freight lists count from 1. Each freight has its own guard, so a bad goods code drops
    // only that freight's share.
    for (int32_t k = 1; k <= freights; ++k) {
        guarded(log, "corrosive cargo", [&] {
            const ShipRecord& s = ship_at(ship);
            const GoodsRecord& g = g_goods.at(std::size_t(s.c_frachtcodes.item(k)));
            const double teu = type_of(ship).TEU;
            if (teu > 0 && g.korrisionsfaktor > 0) {
                const double f = get_corrosion_factor(s.s_info_idx) / 2.5;
                // Loss grows with the share of the ship's TEU the cargo fills. 500 of 1000 TEU at
                // cargo factor 1, rate 0.13 and f = 1 add 500 / 1000 x 0.01 x 0.13 = 0.00065.
                loss += s.c_frachtteu.item(k) * g.korrisionsfaktor / teu * 0.01 * rate * f;
            }
        });
    }
    guarded(log, "corrosive cargo", [&] { ship_at(ship).schiffszustand -= loss; });
}

double daily_maintenance_cost(double condition, double kaufpreis, double betriebskosten, int32_t level) {
    // Condition 0.9, price 1,000,000 and running cost 1000 give 430 + 450 = 880; level 2 pays 880,
    // level 0 pays 1760 and level 4 nothing.
    const double m = ((1 - condition) * kaufpreis * 0.0043 + betriebskosten * 0.45) * (4 - level) / 2;
    return m < 1 ? 0 : m;
}

void book_maintenance(int32_t ship, failure_record& log) {
    if (!guarded_test(log, "maintenance", [&] { return wears(ship); }))
        return;
    guarded(log, "maintenance", [&] {
        ShipRecord& s = ship_at(ship);
        CompanyRecord& o = owner_of(ship);
        // The running cost enters without the home harbour's factor.
        const double m = daily_maintenance_cost(s.schiffszustand, s.kaufpreis, s.betriebskosten, s.maintlevel);
        // Holds today's cost only and is overwritten each time, while the totals below add up.
        s.maintcost = m;
        s.ausshipmaint += m;
        s.ausshiptotal += m;
        o.ausgaben += m;
        o.barvermoegen -= m;
    });
    guarded(log, "condition recovery", [&] {
        const int32_t level = ship_at(ship).maintlevel;
        // Level 4 ends here, as does any level without a row in RECOVERY.
        if (level < 0 || level >= int32_t(RECOVERY.size()))
            return;
        const recovery_rule& rule = RECOVERY[std::size_t(level)];
        // Age counts from the build year of the type, not of the single ship, in units of 30
        // years. At level 1 a type 30 years old has age 1 and ceiling 1 - 0.4 = 0.6.
        const double age = (startedate.date().year() - type_of(ship).baujahr) / 30;
        const double ceiling = 1 - rule.age_weight * age;
        double& condition = ship_at(ship).schiffszustand;
        if (condition < ceiling)
            condition += rule.gain;
        if (condition > 1)
            condition = 1;
        // Tests the condition after the first gain, so both can apply on one day. With ceiling 0.6
        // at level 1 the limit is 0.3: 0.290 rises to 0.292 and then to 0.299, while 0.299 rises
        // to 0.301 and stops.
        if (rule.low_gain > 0 && condition < ceiling * rule.low_share)
            condition += rule.low_gain;
    });
}

void book_mortgage_interest(int32_t ship, failure_record& log) {
    guarded(log, "mortgage period", [&] { ship_at(ship).zeithypo += 1; });
    // The comparison is strict: with a period of 30 the interest falls due on the 31st call, and
    // the count then restarts at 0.
    if (!guarded_test(log, "mortgage period", [&] { return ship_at(ship).zeithypo > ship_at(ship).zeitperhypo; }))
        return;
    guarded(log, "mortgage period", [&] { ship_at(ship).zeithypo = 0; });
    double interest = 0;
    guarded(log, "mortgage interest", [&] { interest = ship_at(ship).hypozinsatz * ship_at(ship).hypowert; });
    // Written as a negation so that a NaN stops here too, as does a ship without mortgage
    // interest. The period has already restarted by then.
    if (!(interest > 0))
        return;
    // Runs before the booking, so the cash line shows the balance before the interest is taken.
    // Its own guard keeps a failing message from blocking the booking.
    guarded(log, "mortgage message", [&] {
        const QString message = mortgage_message(ship, interest);
        call_hook(g_hooks.main.ship_blink, ship);
        call_hook(g_hooks.kit.add_message, message, ship_at(ship).ownerindex);
    });
    guarded(log, "mortgage interest", [&] {
        // Fetched again because the hooks above may have let g_ships grow, which would leave older
        // references dangling.
        ShipRecord& s = ship_at(ship);
        CompanyRecord& o = owner_of(ship);
        o.ausgzins += interest;
        o.barvermoegen -= interest;
        s.ausshiptotal += interest;
        s.ausshiphypo += interest;
    });
}

void check_loss_by_condition(int32_t ship, failure_record& log) {
    double r = 0;
    // Taken before any test of the ship, so the number of draws does not depend on its state.
    guarded(log, "loss by condition", [&] { r = double(rnd()) * ship_at(ship).schiffszustand; });
    const bool lost = guarded_test(log, "loss by condition", [&] {
        const ShipRecord& s = ship_at(ship);
        const double condition = s.schiffszustand;
        const bool at_sea = s.auf_see == 1;
        bool gone = false;
        // As r is the draw times the condition, a ship at sea with condition 0.25 is lost when the
        // draw is below 0.1 / 0.25 = 0.4. In port these bands do nothing; there only a condition
        // of exactly 0 counts.
        if (condition < 0.2)
            gone = at_sea && r < 0.15;
        else if (condition < 0.3)
            gone = at_sea && r < 0.1;
        else if (condition < 0.42)
            gone = at_sea && r < 0.01;
        // Only a ship still in service can be lost: one sold in port today keeps its state.
        return (gone || condition == 0) && s.valid == SHIP_IN_SERVICE;
    });
    if (lost)
        guarded(log, "loss by condition", [&] { set_ship_state(ship, SHIP_LOST); });
}
