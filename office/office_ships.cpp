// Maintenance levels, marketing, ship mortgages and re-registration.
#include "office/office_ships.h"

#include "broker/invoice.h"
#include "core/formats.h"
#include "core/globals.h"
#include "core/language.h"

namespace {

// Prices a ship's upkeep, mortgage and re-registration, and books what the player decides straight
// into the global ship and company records. Each upkeep figure goes through maintenance_cost,
// whether for one ship, the fleet total or a stored level. raisable_mortgage builds on
// mortgage_value and mortgage_factor, while raise_mortgage trusts the limit it is handed and does
// not compute it again. The operations that can refuse make their tests before the first write, so
// a refusal leaves the records unchanged.
const QString CRLF = QStringLiteral("\r\n");

constexpr double LEAST_COST = 1;             ///< a daily cost below this is not charged
constexpr double MORTGAGE_RATE = 0.02;       ///< interest per period on the whole mortgage once raised
constexpr int32_t MORTGAGE_PERIOD = 90;
constexpr double PAY_OFF_SURCHARGE = 1.08;
constexpr double OVERDRAFT_ALLOWED = 200000; ///< a pay-off may leave the cash this far below 0
constexpr double PAY_OFF_TOLERANCE = 0.55;   ///< typing a few cents over the mortgage is still accepted
constexpr double FORGIVEN_REST = 1.01;       ///< a rest below this is written off

// Base rate per NRT by tonnage band: up to and including the bound.
struct fee_band {
    double up_to;
    double rate;
};
// Bounds must ascend, because gt_regfee takes the first band that fits; tonnage above the last
// bound gets LARGE_SHIP_RATE.
constexpr fee_band FEE_BANDS[] = {{5000, 1.05}, {25000, 0.435}};
constexpr double LARGE_SHIP_RATE = 0.35;
constexpr double FIXED_FEE_BASE = 2615;

CompanyRecord& company_at(int32_t company) { return g_companies.at(std::size_t(company)); }
// The bound is ship_cnt and not the size of g_ships, so a slot past the ships counted is refused
// even if the container holds it.
ShipRecord& ship_at(int32_t ship) {
    if (ship < 0 || ship >= ship_cnt)
        throw std::out_of_range("ship index out of range");
    return g_ships.at(std::size_t(ship));
}
const ShipTypeRecord& type_of(int32_t ship) { return g_shiptypes.at(std::size_t(ship_at(ship).s_info_idx)); }
QString text(const char* key) { return get_text(QString::fromLatin1(key)); }
QString usd(double amount) { return format_money(amount) + QStringLiteral(" USD"); }

page_answer refused(const char* key) { return {QString::fromLatin1(key), false, false}; }
page_answer done(const char* key) { return {QString::fromLatin1(key), true, true}; }

// Takes the surcharge from the cash and adds the same sum to ausgaben: paying off 1000 books 1080.
// The mortgage itself is not touched here, so the caller must lower hypowert by the amount without
// surcharge.
void book_pay_off(int32_t company, double amount) {
    CompanyRecord& c = company_at(company);
    c.barvermoegen -= amount * PAY_OFF_SURCHARGE;
    c.ausgaben += amount * PAY_OFF_SURCHARGE;
}

} // namespace

std::vector<int32_t> company_ships(int32_t company) {
    std::vector<int32_t> ships;
    for (int32_t s = 0; s < ship_cnt; ++s) {
        const ShipRecord& ship = g_ships.at(std::size_t(s));
        if (ship.valid == SHIP_IN_SERVICE && ship.ownerindex == company)
            ships.push_back(s);
    }
    return ships;
}

// ---- maintenance and marketing ----

double maintenance_cost(int32_t ship, int32_t level) {
    // The wear part grows as the condition falls from 1, and the level scales the sum from double
    // at 0 to nothing at 4. With condition 0.8, kaufpreis 1000000 and betriebskosten 1000 the sum
    // is 860 + 450 = 1310: level 0 costs 2620, level 2 1310, level 3 655. The sum is a double and
    // is multiplied before the division by 2, so odd levels keep their half step.
    const ShipRecord& s = ship_at(ship);
    const double cost =
        ((1 - s.schiffszustand) * s.kaufpreis * 0.0043 + s.betriebskosten * 0.45) * (4 - level) / 2;
    return cost < LEAST_COST ? 0 : cost;
}

double fleet_maintenance(int32_t company) {
    double total = 0;
    // Computed afresh from each ship's present condition, not added up from the stored maintcost.
    for (const int32_t s : company_ships(company))
        total += maintenance_cost(s, g_ships.at(std::size_t(s)).maintlevel);
    return total;
}

maintenance_quote show_maint(int32_t company, int32_t ship, int32_t level) {
    maintenance_quote q;
    const double total = fleet_maintenance(company);
    q.cost = maintenance_cost(ship, level);
    q.labels.titles = text("bu_maint3") + CRLF + text("bu_maint4") + CRLF + text("bu_maint5");
    q.labels.amounts = usd(ship_at(ship).betriebskosten) + CRLF + usd(q.cost) + CRLF + usd(total);
    q.condition = text("k2_shcond") + QStringLiteral(" ") + format_value(ship_at(ship).schiffszustand * 100, QStringLiteral("#0.0"));
    return q;
}

QString popularity_line(int32_t company) {
    return text("bu_marke5") + QStringLiteral(" ") + format_value(company_at(company).popularity, QStringLiteral("#0.0"));
}

void set_ship_maintenance(int32_t ship, int32_t level) {
    ShipRecord& s = ship_at(ship);
    // Level and cost are written together; maintcost holds the cost at the condition the ship has
    // at this moment.
    s.maintlevel = level;
    s.maintcost = maintenance_cost(ship, level);
}

void apply_maintenance_to_all(int32_t company, int32_t level) {
    for (const int32_t s : company_ships(company))
        set_ship_maintenance(s, level);
}

// ---- mortgages ----

int32_t type_age(const ShipTypeRecord& type) { return startedate.date().year() - int32_t(type.baujahr); }

// A negative age, from a type whose year lies after the game year, also counts as new.
int16_t age_class(int32_t age) {
    if (age <= 5)
        return AGE_NEW;
    return age <= 11 ? AGE_PREOWNED : AGE_OLD;
}

double mortgage_factor(const ShipTypeRecord& type) {
    if (type.kategorie_typ == QLatin1String("CARGO")) {
        switch (age_class(type_age(type))) {
        case AGE_OLD:
            // A factor of 0 makes the limit in raisable_mortgage 0 whatever the ship is worth.
            return 0;
        case AGE_PREOWNED:
            return 0.4;
        default:
            return 0.6;
        }
    }
    if (type.kategorie_typ == QLatin1String("SPECIAL"))
        return 0.5;
    if (type.kategorie_typ == QLatin1String("LINERS"))
        return 0.6;
    // A category not named above is lent on at the full mortgage value.
    return 1.0;
}

double mortgage_value(int32_t ship) {
    return type_of(ship).preis_max * 1000 * ship_at(ship).schiffszustand * glob_skonjunktur * 0.9;
}

// The limit is the one the page shows, to the cent: the amount the player copies from it is never refused.
double raisable_mortgage(int32_t ship) {
    // The factor caps the whole debt, so what is already owed comes off. With preis_max 10000,
    // condition 0.8 and cycle 1 the value is 7200000; at factor 0.4 and 1000000 owed, 1880000 may
    // still be raised.
    const double limit = money_amount(mortgage_factor(type_of(ship)) * mortgage_value(ship) - ship_at(ship).hypowert);
    return limit > 1 ? limit : 0;
}

QString raise_explanation(int32_t ship, double limit) {
    if (limit > 1)
        return text("bu_rmmo4") + CRLF + text("bu_rmmo5") + CRLF + text("bu_rmmo6") + QStringLiteral(" ") + usd(limit) +
               CRLF + text("bu_rmmo7") + CRLF;
    // Reached when nothing can be raised. Old cargo types are named first because their factor is
    // 0 with or without a debt; a ship matching neither case gets the opening line alone.
    const ShipTypeRecord& type = type_of(ship);
    QString s = text("bu_rmmo1") + CRLF;
    if (type.kategorie_typ == QLatin1String("CARGO") && age_class(type_age(type)) == AGE_OLD)
        s += text("bu_rmmo2") + CRLF;
    else if (ship_at(ship).hypowert > 0)
        s += text("bu_rmmo3") + CRLF;
    return s;
}

QString mortgage_explanation(int32_t ship) {
    return text("bu_poffmo1") + CRLF + text("bu_poffmo2") + QStringLiteral(" ") + usd(ship_at(ship).hypowert) + CRLF +
           text("bu_poffmo3") + CRLF + text("bu_poffmo4");
}

page_answer raise_mortgage(int32_t company, int32_t ship, double amount, double limit) {
    if (ship < 0)
        return refused("bu_rok1");
    // Tested before the amount, so a ship with nothing left to lend on gets this answer whatever
    // was typed.
    if (limit <= 0)
        return refused("bu_rok2");
    if (amount > limit)
        return refused("bu_rok3");
    if (amount < 0)
        return refused("bu_rok4");
    if (amount == 0)
        return refused("bu_rok5");
    ShipRecord& s = ship_at(ship);
    CompanyRecord& c = company_at(company);
    s.hypowert += amount;
    c.barvermoegen += amount;
    c.einverk += amount;
    // Set again at each raise, so rate and period cover the old debt as well as the new part.
    s.hypozinsatz = MORTGAGE_RATE;
    s.zeitperhypo = MORTGAGE_PERIOD;
    return {QString(), true, true};
}

page_answer pay_off_mortgage(int32_t company, int32_t ship, double amount) {
    if (ship < 0)
        return refused("bu_payoffm1");
    ShipRecord& s = ship_at(ship);
    // Amounts that fail this test fall through to the refusals below, which tell negative, zero
    // and too large apart.
    if (amount > 0 && amount <= s.hypowert + PAY_OFF_TOLERANCE) {
        if (amount - OVERDRAFT_ALLOWED > company_at(company).barvermoegen)
            return refused("bu_repay1");
        s.hypowert -= amount;
        book_pay_off(company, amount);
        // Also catches the small negative rest the tolerance allows: 1000.50 paid on 1000 leaves
        // -0.50, which becomes 0. The booking above has already used the amount typed, not the
        // debt.
        if (s.hypowert < FORGIVEN_REST) {
            s.hypowert = 0;
            return done("bu_payoffm2");
        }
        return done("bu_payoffm3");
    }
    if (amount < 0)
        return refused("bu_payoffm4");
    if (amount == 0)
        return refused("bu_payoffm5");
    return refused("bu_repay4");
}

page_answer pay_off_whole_mortgage(int32_t company, int32_t ship) {
    if (ship < 0)
        return refused("bu_payoffs1");
    ShipRecord& s = ship_at(ship);
    // Kept in a local because hypowert is cleared before the booking needs the amount.
    const double m = s.hypowert;
    if (m <= 0)
        return refused("bu_payoffs3");
    if (m - OVERDRAFT_ALLOWED > company_at(company).barvermoegen)
        return refused("bu_repay1");
    s.hypowert = 0;
    book_pay_off(company, m);
    return done("bu_payoffs2");
}

// ---- re-registration ----

registration_fee gt_regfee(int32_t company, int32_t ship) {
    registration_fee f;
    const double c = ship_at(ship).schiffszustand;
    const HarbourRecord& home = g_harbours.at(std::size_t(company_at(company).hometown));
    f.nrt = type_of(ship).nrt;
    double base = LARGE_SHIP_RATE;
    // The band's rate applies to the whole tonnage, not slice by slice: 5000 NRT takes 1.05, 5001
    // takes 0.435.
    for (const fee_band& band : FEE_BANDS)
        if (f.nrt <= band.up_to) {
            base = band.rate;
            break;
        }
    // A worn ship pays more: the rate reaches four times the base at condition 0, and the fixed
    // part doubles. For 10000 NRT, condition 0.8, prozwirksam 1 and einkommensteuer 0.5 the rate
    // is 0.435 * 1.6 * 1.35 = 0.9396 and the fixed part 1569, together 10965.
    f.rate = base * (1 + 3 * (1 - c)) * (0.8 + 0.4 * home.prozwirksam + 0.3 * home.einkommensteuer);
    f.fixed = FIXED_FEE_BASE * (2 - c) * home.einkommensteuer;
    f.fee = f.nrt * f.rate + f.fixed;
    return f;
}

two_columns registration_quote(const registration_fee& fee) {
    two_columns q;
    // Both columns need the same line breaks, including the blank line before the total, or
    // amounts slip away from their titles.
    q.titles = QStringLiteral("NRT:") + CRLF + text("office2_sname_nrt1") + CRLF + text("office2_sname_fixed") + CRLF +
               CRLF + text("office2_sname_total");
    q.amounts = double_str(fee.nrt) + QStringLiteral(" t") + CRLF + usd(fee.rate) + CRLF + usd(fee.fixed) + CRLF + CRLF +
                usd(fee.fee);
    return q;
}

QString reregister_ship(int32_t company, int32_t ship, const QString& name) {
    // Worked out before the name test, so a bad ship index throws even when the name is taken.
    const registration_fee fee = gt_regfee(company, ship);
    if (ship_name_in_service(name))
        return QStringLiteral("office2_sname_already");
    CompanyRecord& c = company_at(company);
    if (c.barvermoegen < fee.fee)
        return QStringLiteral("office2_sname_noten");
    c.barvermoegen -= fee.fee;
    c.ausgaben += fee.fee;
    ship_at(ship).name1 = name;
    return {};
}
