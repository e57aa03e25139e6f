// simrun's money ledger by ship type and company.
#include "ledger.h"

#include "world_report.h"

#include "core/formats.h"
#include "core/globals.h"

#include <algorithm>
#include <cmath>

namespace {

// Gathers sailing and money figures per ship from one look a day, then sums them into groups for
// tables and CSV rows. note_day compares each ship in service with what the call before stored, so
// departures, repairs and delivered freights show up as differences; it has to run once per
// simulated day, after that day's events. grouped joins these per-ship vectors with the running
// totals in the ship records, and the by_ methods only supply the group's name. The tables can be
// asked for repeatedly, while csv_month moves its baseline with each call.
const ShipTypeRecord* type_of(const ShipRecord& ship) {
    return ship.s_info_idx >= 0 && ship.s_info_idx < ship_info_cnt ? &g_shiptypes.at(std::size_t(ship.s_info_idx))
                                                                     : nullptr;
}

int32_t fleet_of(int32_t company) {
    const fleet_count f = count_fleet(company);
    return f.at_sea + f.in_port;
}

QString money(double v) { return QString::number(v / 1e6, 'f', 2); }

// Wear at purchase above this marks a ship bought second-hand; a new ship comes at full condition.
constexpr double SECOND_HAND_WEAR = 0.001;

// Goods counted in units of this many tonnes or more are loose bulk (coal, ore, grain); lighter units travel in
// boxes, bags or bales.
constexpr double BULK_UNIT_TONS = 22;

// Code 0 and codes past the goods table count as not bulk, which also keeps the lookup below in
// range. The limit itself is included: goods of containertype 0 at exactly 22 tonnes per unit are
// bulk, at 21.9 they are not.
bool loose_bulk(int32_t goods) {
    if (goods <= 0 || goods >= glob_fracht_cnt)
        return false;
    const GoodsRecord& g = g_goods.at(std::size_t(goods));
    return g.containertype == 0 && g.tonperteu >= BULK_UNIT_TONS;
}

// Pay that differs by less than this is the same pay.
constexpr double SAME_PAY = 0.01;

// A whole of zero, as for a group without a day under way, gives "-" instead of a division by
// zero.
QString percent(double part, double whole) {
    return whole > 0 ? QString::number(100 * part / whole, 'f', 0) : QStringLiteral("-");
}

// Years a ship's margin takes to earn the price paid for it, at the group's margin per ship-year; "-" when
// the group earned nothing or has not sailed a year between them.
QString payback_years(const class_figures& f) {
    const double years = f.ship_days / 365;
    if (f.ships == 0 || years < 1 || f.margin() <= 0)
        return QStringLiteral("-");
    // Two ships bought for 40 million together that made a margin of 10 million in 4 ship-years:
    // 20 million each over 2.5 million a year gives 8.0 years.
    return QString::number(f.paid / f.ships / (f.margin() / years), 'f', 1);
}

} // namespace

void ledger::note_day(int32_t day) {
    const auto count = std::size_t(ship_cnt);
    // Growing the vectors keeps the entries already there and starts ships added since the last
    // call at zero, with at_purchase at -1 to show that their wear is still unknown.
    at_sea_.resize(count, 0);
    voyages_.resize(count, 0);
    days_in_service_.resize(count, 0);
    takeover_.resize(count, 0);
    wear_.resize(count, ship_wear{});
    sea_.resize(count, sea_use{});
    for (std::size_t s = 0; s < count; ++s) {
        const ShipRecord& ship = g_ships.at(s);
        // A ship out of service is passed over, so its counters and its last known freights stay
        // as they were on its last day in service.
        if (ship.valid != SHIP_IN_SERVICE)
            continue;
        days_in_service_[s] += 1;
        // A voyage begins when auf_see turns from 0 to non-zero between two calls: in port on day
        // 3 and at sea on days 4 to 6 adds one, on day 4. The line has to come before at_sea_ is
        // overwritten.
        voyages_[s] += at_sea_[s] == 0 && ship.auf_see != 0;
        at_sea_[s] = ship.auf_see;
        note_wear(s, ship);
        // Runs for ships in port as well, since that is where freight is delivered; only the
        // sea-day figures are limited to ships under way.
        note_freights_gone(s, ship);
        if (ship.auf_see != 0)
            if (const ShipTypeRecord* type = type_of(ship))
                note_sea_day(s, ship, *type);
    }
    bankrupt_day_.resize(std::size_t(std::max(noplayers, 0)), 0);
    // The first day on which pleite is seen set is kept and later calls leave it alone. Because 0
    // stands for a company still trading, `day` has to count from 1.
    for (std::size_t c = 0; c < bankrupt_day_.size(); ++c)
        if (bankrupt_day_[c] == 0 && g_companies.at(c).pleite != 0)
            bankrupt_day_[c] = day;
}

// A second-hand ship comes with wear; the first repair that mends it mends that wear too. The share of that
// repair which the wear at purchase makes up is part of what the ship cost its buyer, not of its trades.
void ledger::note_wear(std::size_t s, const ShipRecord& ship) {
    ship_wear& w = wear_[s];
    // Wear at purchase is taken once, on the ship's first day in service; a negative value means
    // that day has not come yet.
    if (w.at_purchase < 0)
        w.at_purchase = 1 - ship.schiffszustand;
    // ausshiprep is a running total, so what was spent since the last call is its growth over the
    // amount seen then.
    const double spent = ship.ausshiprep - w.repairs_seen;
    if (spent > 0 && !w.mended && w.at_purchase > 0) {
        // The damage is read from the day before because a repair has already raised today's
        // condition by the time this runs; send_to_yard, for one, sets it to 1 at once.
        const double damage = 1 - w.condition_before;
        // Bought with wear 0.2 and down to condition 0.6 before the repair, the damage is 0.4, so
        // half of a 1,000,000 repair goes to the takeover. If the damage is no greater than the
        // wear at purchase, the whole sum does. The comparison also keeps the divisor above zero.
        takeover_[s] += damage > w.at_purchase ? spent * w.at_purchase / damage : spent;
        // From here on this ship's repairs count wholly as a cost of its trades.
        w.mended = true;
    }
    // These two values are tomorrow's "day before", so they are stored only after the comparison
    // above has used the old ones.
    w.repairs_seen = ship.ausshiprep;
    w.condition_before = ship.schiffszustand;
}

// A day under way: whether the ship sails laden, and with what.
void ledger::note_sea_day(std::size_t s, const ShipRecord& ship, const ShipTypeRecord& type) {
    double bulk = 0, other = 0;
    for (int32_t k = 1; k <= cargo_count(ship); ++k) {
        const CargoRecord c = cargo_at(ship, k);
        if (c.c_frachtcodes <= 0 || c.c_frachtweight <= 0)
            continue; // the empty placeholder
        (loose_bulk(c.c_frachtcodes) ? bulk : other) += c.c_frachtweight;
    }
    sea_use& u = sea_[s];
    u.days += 1;
    // The comparisons add 1 or 0, so laden and bulk are parts of the same day count. On equal
    // weights the day goes to loose bulk.
    u.laden += bulk + other > 0;
    u.bulk += bulk > 0 && bulk >= other;
    if (type.dwt > 0)
        u.load += std::min(1.0, (bulk + other) / type.dwt);
}

// The pay of each freight that was aboard the day before and is not now, by what it was.
void ledger::note_freights_gone(std::size_t s, const ShipRecord& ship) {
    sea_use& u = sea_[s];
    std::vector<CargoRecord> now;
    for (int32_t k = 1; k <= cargo_count(ship); ++k)
        now.push_back(cargo_at(ship, k));
    // A freight's days left change every day: it is the same freight by kind, destination, amount and pay (to the
    // fifteen digits a saved game keeps). Each freight aboard now stands for one of the day before, so of two
    // alike that leaves one, one is counted.
    std::vector<bool> matched(now.size(), false);
    for (const CargoRecord& c : u.aboard) {
        bool still = false;
        for (std::size_t i = 0; i < now.size() && !still; ++i) {
            const CargoRecord& n = now[i];
            still = !matched[i] && n.c_frachtcodes == c.c_frachtcodes && n.c_frachtdest == c.c_frachtdest &&
                    n.c_frachtteu == c.c_frachtteu && std::abs(n.c_frachtergtrag - c.c_frachtergtrag) < SAME_PAY;
            // Marking the freight as taken stops a second identical one from the day before from
            // claiming it too.
            matched[i] = matched[i] || still;
        }
        // Counts the agreed pay as it stood the day before; an overdue penalty, which
        // deliver_freight takes off the revenue, is not subtracted here.
        if (!still && c.c_frachtcodes > 0)
            (loose_bulk(c.c_frachtcodes) ? u.bulk_pay : u.other_pay) += c.c_frachtergtrag;
    }
    // Today's list replaces the old one last, because the loop above still reads the old one.
    u.aboard = std::move(now);
}

// An unknown company, or a call before the first note_day, gives 0, the same answer as for a
// company still trading.
int32_t ledger::bankrupt_day(int32_t company) const {
    return company >= 0 && std::size_t(company) < bankrupt_day_.size() ? bankrupt_day_[std::size_t(company)] : 0;
}

template <typename GroupOf> std::map<QString, class_figures> ledger::grouped(GroupOf group_of) const {
    std::map<QString, class_figures> classes;
    // Goes through the whole ship table without looking at `valid`, so ships no longer in service
    // keep their earnings and costs in the group's sums. Ships without a known type are left out.
    for (int32_t s = 0; s < ship_cnt; ++s) {
        const ShipRecord& ship = g_ships.at(std::size_t(s));
        const ShipTypeRecord* type = type_of(ship);
        if (type == nullptr)
            continue;
        const auto k = std::size_t(s);
        const QString group = group_of(k, *type);
        if (group.isEmpty())
            continue;
        class_figures& f = classes[group];
        f.ships += 1;
        // The vectors reach only as far as the last note_day made them; a ship added since then
        // counts with zero voyages and days instead of being read past the end.
        f.voyages += k < voyages_.size() ? voyages_[k] : 0;
        f.ship_days += k < days_in_service_.size() ? days_in_service_[k] : 0;
        // The down payment and the mortgage that financed the rest: the ship's price.
        f.paid += ship.kaufpreis + ship.hypowert;
        f.revenue += ship.einshiptotal;
        f.running += ship.ausshiplauf;
        f.maintenance += ship.ausshipmaint;
        f.fuel += ship.ausshipfuel;
        f.port += ship.ausshipschlepper;
        f.canal += ship.ausshipkanal;
        const double takeover = k < takeover_.size() ? takeover_[k] : 0;
        f.takeover += takeover;
        // The takeover share is taken out of the repairs, so the two columns together still give
        // the ship's whole repair cost and nothing is counted twice.
        f.repairs += ship.ausshiprep - takeover;
        f.mortgage += ship.ausshiphypo;
        f.other += ship.ausshipstra + ship.ausshipsonst;
        if (k < sea_.size()) {
            f.sea_days += sea_[k].days;
            f.laden_days += sea_[k].laden;
            f.bulk_days += sea_[k].bulk;
            f.load += sea_[k].load;
            f.bulk_pay += sea_[k].bulk_pay;
            f.other_pay += sea_[k].other_pay;
        }
    }
    return classes;
}

std::map<QString, class_figures> ledger::by_class() const {
    return grouped([](std::size_t, const ShipTypeRecord& type) { return type.schiffsname; });
}

std::map<QString, class_figures> ledger::by_kind() const {
    return grouped([](std::size_t, const ShipTypeRecord& type) { return type.kategorie_typ + QLatin1Char('/') + type.sub_typ; });
}

QString ledger::purchase_of(std::size_t s) const {
    // A ship that has not yet been in service shows no wear to tell how it was bought.
    if (s >= wear_.size() || wear_[s].at_purchase < 0)
        return QString();
    // A condition of 0.9995 on the first day is wear of 0.0005 and still new; a condition of 0.9
    // is wear of 0.1 and second-hand.
    return wear_[s].at_purchase > SECOND_HAND_WEAR ? QStringLiteral(" (second-hand)") : QStringLiteral(" (new)");
}

std::map<QString, class_figures> ledger::by_purchase() const {
    return grouped([this](std::size_t s, const ShipTypeRecord& type) {
        const QString purchase = purchase_of(s);
        // The empty name makes grouped leave out a ship that has not yet been in service, so the
        // split rows can add up to fewer ships than by_class shows. by_kind_and_purchase does the
        // same.
        return purchase.isEmpty() ? purchase : type.schiffsname + purchase;
    });
}

std::map<QString, class_figures> ledger::by_kind_and_purchase() const {
    return grouped([this](std::size_t s, const ShipTypeRecord& type) {
        const QString purchase = purchase_of(s);
        return purchase.isEmpty() ? purchase : type.kategorie_typ + QLatin1Char('/') + type.sub_typ + purchase;
    });
}

QString ledger::class_table() const {
    QString text = QStringLiteral("  by ship type (M USD): ships, ship-years, voyages, revenue, running, maintenance, fuel, "
                                  "port, canal, repairs, other, repairs on taking over, mortgage, result, "
                                  "margin, margin per ship-year\n"
                                  "  (margin: revenue less the costs of sailing; result: margin less repairs on "
                                  "taking over and mortgage)\n");
    for (const auto& [name, f] : by_class()) {
        const double years = f.ship_days / 365;
        // The arg calls fill the lowest numbers left, so their order has to follow the column
        // heading: four single values, then nine sums, then four more. A new column needs its
        // place in the heading, the pattern and the calls.
        text += QStringLiteral("    %1: %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14, %15, %16, %17\n")
                    .arg(name)
                    .arg(f.ships)
                    .arg(years, 0, 'f', 1)
                    .arg(f.voyages)
                    .arg(money(f.revenue), money(f.running), money(f.maintenance), money(f.fuel), money(f.port),
                         money(f.canal), money(f.repairs), money(f.other), money(f.takeover))
                    .arg(money(f.mortgage), money(f.result()), money(f.margin()),
                         years > 0 ? money(f.margin() / years) : QStringLiteral("-"));
    }
    return text;
}

QString ledger::kind_table() const {
    QString text = QStringLiteral("  by class (M USD): ships, ship-years, voyages, revenue, margin, margin per ship-year, "
                                  "mean price paid, payback years (price over margin per ship-year)\n");
    // One formatter serves the three payback tables below, which is what lets the later two say
    // "same columns".
    const auto line = [](const QString& name, const class_figures& f) {
        const double years = f.ship_days / 365;
        return QStringLiteral("    %1: %2, %3, %4, %5, %6, %7, %8, %9\n")
            .arg(name)
            .arg(f.ships)
            .arg(years, 0, 'f', 1)
            .arg(f.voyages)
            .arg(money(f.revenue), money(f.margin()), years > 0 ? money(f.margin() / years) : QStringLiteral("-"),
                 money(f.ships > 0 ? f.paid / f.ships : 0), payback_years(f));
    };
    for (const auto& [name, f] : by_kind())
        text += line(name, f);
    text += QStringLiteral("  payback by class and purchase (same columns):\n");
    for (const auto& [name, f] : by_kind_and_purchase())
        text += line(name, f);
    text += QStringLiteral("  payback by ship type and purchase (same columns):\n");
    for (const auto& [name, f] : by_purchase())
        text += line(name, f);
    text += QStringLiteral("  days under way by class: days, laden %, laden with loose bulk the most weight %, "
                           "mean weight aboard % of deadweight, pay of loose bulk % of the pay delivered\n");
    // Each share is a sum over days divided by the days under way: a load of 7.5 over 10 days
    // prints 75. The last column divides pay by pay instead.
    for (const auto& [name, f] : by_kind())
        text += QStringLiteral("    %1: %2, %3, %4, %5, %6\n")
                    .arg(name)
                    .arg(f.sea_days, 0, 'f', 0)
                    .arg(percent(f.laden_days, f.sea_days), percent(f.bulk_days, f.sea_days),
                         percent(f.load, f.sea_days), percent(f.bulk_pay, f.bulk_pay + f.other_pay));
    return text;
}

QString ledger::company_table() const {
    QString text;
    for (int32_t c = 0; c < noplayers; ++c) {
        const CompanyRecord& company = g_companies.at(std::size_t(c));
        const int32_t fleet = fleet_of(c);
        const int32_t day = bankrupt_day(c);
        // Companies are numbered from 1 in the output but from 0 in the tables.
        text += QStringLiteral("    c%1: cash %2, net worth %3, fleet %4, %5\n")
                    .arg(c + 1)
                    .arg(format_money(company.barvermoegen), format_money(company_net_worth(c)))
                    .arg(fleet)
                    .arg(day > 0 ? QStringLiteral("bankrupt on day %1").arg(day) : QStringLiteral("solvent"));
    }
    return QStringLiteral("  by company:\n") + text;
}

// Both kinds of row in csv_month share these columns and leave blank those that do not apply to
// them, so a change here has to be made in both patterns there.
QString ledger::csv_header() {
    return QStringLiteral("month,kind,name,voyages,revenue,running,maintenance,fuel,port,canal,repairs,other,takeover,"
                          "mortgage,result,margin,cash,net_worth,fleet,bankrupt_day\n");
}

// Money in the class rows is the growth since the previous call: revenue of 5,000,000 then and
// 7,500,000 now writes 2500000. Cash, net worth and fleet in the company rows are the state at the
// moment of the call.
QString ledger::csv_month(const QString& date) {
    QString rows;
    const std::map<QString, class_figures> now = by_class();
    for (const auto& [name, f] : now) {
        const auto was_at = month_start_.find(name);
        // A type not there at the last call is measured from zero, so its first row holds
        // everything it has done so far.
        const class_figures was = was_at == month_start_.end() ? class_figures{} : was_at->second;
        QString quoted = name;
        // Inside a quoted CSV field a quotation mark is written twice, so a name containing one
        // does not end the field early.
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const auto delta = [](double now_value, double was_value) { return QString::number(now_value - was_value, 'f', 0); };
        rows += QStringLiteral("%1,class,\"%2\",%3,%4,%5,%6,%7,%8,%9,%10,%11,%12,%13,%14,%15,,,,\n")
                    .arg(date, quoted)
                    .arg(f.voyages - was.voyages)
                    .arg(delta(f.revenue, was.revenue), delta(f.running, was.running),
                         delta(f.maintenance, was.maintenance), delta(f.fuel, was.fuel), delta(f.port, was.port),
                         delta(f.canal, was.canal), delta(f.repairs, was.repairs), delta(f.other, was.other),
                         delta(f.takeover, was.takeover))
                    .arg(delta(f.mortgage, was.mortgage), delta(f.result(), was.result()),
                         delta(f.margin(), was.margin()));
    }
    // The baseline moves only once the rows are made. A second call for the same month would
    // therefore write zeros for the classes.
    month_start_ = now;
    for (int32_t c = 0; c < noplayers; ++c) {
        const CompanyRecord& company = g_companies.at(std::size_t(c));
        const int32_t fleet = fleet_of(c);
        const int32_t day = bankrupt_day(c);
        rows += QStringLiteral("%1,company,c%2,,,,,,,,,,,,,,%3,%4,%5,%6\n")
                    .arg(date)
                    .arg(c + 1)
                    .arg(QString::number(company.barvermoegen, 'f', 0),
                         QString::number(company_net_worth(c), 'f', 0))
                    .arg(fleet)
                    .arg(day > 0 ? QString::number(day) : QString());
    }
    return rows;
}
