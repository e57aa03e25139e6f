// simrun's money ledger by ship type and company.
#include "ledger.h"

#include "world_report.h"

#include "core/formats.h"
#include "core/globals.h"

#include <algorithm>

namespace {

const ShipTypeRecord* type_of(const ShipRecord& ship) {
    return ship.s_info_idx >= 0 && ship.s_info_idx < ship_info_cnt ? &g_shiptypes.at(std::size_t(ship.s_info_idx))
                                                                     : nullptr;
}

int32_t fleet_of(int32_t company) {
    const fleet_count f = count_fleet(company);
    return f.at_sea + f.in_port;
}

QString money(double v) { return QString::number(v / 1e6, 'f', 2); }

} // namespace

void ledger::note_day(int32_t day) {
    const auto count = std::size_t(ship_cnt);
    at_sea_.resize(count, 0);
    voyages_.resize(count, 0);
    days_in_service_.resize(count, 0);
    for (std::size_t s = 0; s < count; ++s) {
        const ShipRecord& ship = g_ships.at(s);
        if (ship.valid != SHIP_IN_SERVICE)
            continue;
        days_in_service_[s] += 1;
        voyages_[s] += at_sea_[s] == 0 && ship.auf_see != 0;
        at_sea_[s] = ship.auf_see;
    }
    bankrupt_day_.resize(std::size_t(std::max(noplayers, 0)), 0);
    for (std::size_t c = 0; c < bankrupt_day_.size(); ++c)
        if (bankrupt_day_[c] == 0 && g_companies.at(c).pleite != 0)
            bankrupt_day_[c] = day;
}

int32_t ledger::bankrupt_day(int32_t company) const {
    return company >= 0 && std::size_t(company) < bankrupt_day_.size() ? bankrupt_day_[std::size_t(company)] : 0;
}

std::map<QString, class_figures> ledger::by_class() const {
    std::map<QString, class_figures> classes;
    for (int32_t s = 0; s < ship_cnt; ++s) {
        const ShipRecord& ship = g_ships.at(std::size_t(s));
        const ShipTypeRecord* type = type_of(ship);
        if (type == nullptr)
            continue;
        class_figures& f = classes[type->schiffsname];
        const auto k = std::size_t(s);
        f.ships += 1;
        f.voyages += k < voyages_.size() ? voyages_[k] : 0;
        f.ship_days += k < days_in_service_.size() ? days_in_service_[k] : 0;
        f.revenue += ship.einshiptotal;
        f.running += ship.ausshiplauf;
        f.maintenance += ship.ausshipmaint;
        f.fuel += ship.ausshipfuel;
        f.port += ship.ausshipschlepper;
        f.canal += ship.ausshipkanal;
        f.other += ship.ausshiprep + ship.ausshipstra + ship.ausshiphypo + ship.ausshipsonst;
    }
    return classes;
}

QString ledger::class_table() const {
    QString text = QStringLiteral("  by ship type (M USD): ships, ship-years, voyages, revenue, running, maintenance, fuel, "
                                  "port, canal, other, margin, margin per ship-year\n");
    for (const auto& [name, f] : by_class()) {
        const double years = f.ship_days / 365;
        text += QStringLiteral("    %1: %2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13\n")
                    .arg(name)
                    .arg(f.ships)
                    .arg(years, 0, 'f', 1)
                    .arg(f.voyages)
                    .arg(money(f.revenue), money(f.running), money(f.maintenance), money(f.fuel), money(f.port),
                         money(f.canal), money(f.other), money(f.margin()),
                         years > 0 ? money(f.margin() / years) : QStringLiteral("-"));
    }
    return text;
}

QString ledger::company_table() const {
    QString text;
    for (int32_t c = 0; c < noplayers; ++c) {
        const CompanyRecord& company = g_companies.at(std::size_t(c));
        const int32_t fleet = fleet_of(c);
        const int32_t day = bankrupt_day(c);
        text += QStringLiteral("    c%1: cash %2, net worth %3, fleet %4, %5\n")
                    .arg(c + 1)
                    .arg(format_money(company.barvermoegen), format_money(company_net_worth(c)))
                    .arg(fleet)
                    .arg(day > 0 ? QStringLiteral("bankrupt on day %1").arg(day) : QStringLiteral("solvent"));
    }
    return QStringLiteral("  by company:\n") + text;
}

QString ledger::csv_header() {
    return QStringLiteral("month,kind,name,voyages,revenue,running,maintenance,fuel,port,canal,other,margin,"
                          "cash,net_worth,fleet,bankrupt_day\n");
}

QString ledger::csv_month(const QString& date) {
    QString rows;
    const std::map<QString, class_figures> now = by_class();
    for (const auto& [name, f] : now) {
        const auto was_at = month_start_.find(name);
        const class_figures was = was_at == month_start_.end() ? class_figures{} : was_at->second;
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        rows += QStringLiteral("%1,class,\"%2\",%3,%4,%5,%6,%7,%8,%9,%10,%11,,,,\n")
                    .arg(date, quoted)
                    .arg(f.voyages - was.voyages)
                    .arg(QString::number(f.revenue - was.revenue, 'f', 0), QString::number(f.running - was.running, 'f', 0),
                         QString::number(f.maintenance - was.maintenance, 'f', 0),
                         QString::number(f.fuel - was.fuel, 'f', 0), QString::number(f.port - was.port, 'f', 0),
                         QString::number(f.canal - was.canal, 'f', 0), QString::number(f.other - was.other, 'f', 0),
                         QString::number(f.margin() - was.margin(), 'f', 0));
    }
    month_start_ = now;
    for (int32_t c = 0; c < noplayers; ++c) {
        const CompanyRecord& company = g_companies.at(std::size_t(c));
        const int32_t fleet = fleet_of(c);
        const int32_t day = bankrupt_day(c);
        rows += QStringLiteral("%1,company,c%2,,,,,,,,,,%3,%4,%5,%6\n")
                    .arg(date)
                    .arg(c + 1)
                    .arg(QString::number(company.barvermoegen, 'f', 0),
                         QString::number(company_net_worth(c), 'f', 0))
                    .arg(fleet)
                    .arg(day > 0 ? QString::number(day) : QString());
    }
    return rows;
}
