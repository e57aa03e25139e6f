// A ship's money history as two columns, its result against its company's fleet, and clearing it.
#include "office/ship_figures.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"

#include <QStringList>

#include <array>
#include <cmath>

namespace {

// The expense categories below the two totals, in the order of their captions perf_exp3 .. perf_exp11.
constexpr std::array<double ShipRecord::*, 9> EXPENSE_PARTS{
    &ShipRecord::ausshiprep,   &ShipRecord::ausshipmaint, &ShipRecord::ausshipstra,
    &ShipRecord::ausshipfuel,  &ShipRecord::ausshiplauf,  &ShipRecord::ausshiphypo,
    &ShipRecord::ausshipkanal, &ShipRecord::ausshipschlepper, &ShipRecord::ausshipsonst,
};
// Element i of EXPENSE_PARTS is shown under caption perf_exp(3 + i), from i = 0 for perf_exp3 to i
// = 8 for perf_exp11, so reordering the array puts amounts under the wrong captions.
constexpr int FIRST_PART_CAPTION = 3;

QString usd(double amount) { return format_money(amount) + QStringLiteral(" USD"); }

double ship_result(const ShipRecord& s) { return s.einshiptotal - s.ausshiptotal; }

// A negative index turns into a huge one in the cast, so at() rejects it like one past the end.
const ShipRecord& ship_at(int32_t ship) { return g_ships.at(std::size_t(ship)); }

} // namespace

// The ship itself is not checked for service or owner: it can be measured against a fleet that
// does not count it.
std::optional<double> relative_performance(int32_t ship, int16_t company) {
    double fleet_sum = 0;
    int32_t count = 0;
    for (int32_t i = 0; i < ship_cnt; ++i) {
        const ShipRecord& s = ship_at(i);
        if (s.valid != SHIP_IN_SERVICE || s.ownerindex != company)
            continue;
        fleet_sum += ship_result(s);
        ++count;
    }
    // A sum of 0 would be a zero divisor, and a ship alone in its fleet would only be compared
    // with itself.
    if (fleet_sum == 0 || count < 2)
        return std::nullopt;
    const double result = ship_result(ship_at(ship));
    // The sign is taken off and set again from the ship's own result, because two losses would
    // divide to a plus: -50 against a fleet average of -25 gives -200, not 200.
    const double magnitude = std::fabs(result / (fleet_sum / count) * 100);
    return result < 0 ? -magnitude : magnitude;
}

figure_columns ship_figures(int32_t ship, int16_t company) {
    QStringList captions, values;
    failure_record ignored;
    // Both columns grow together, which keeps the rows aligned; a caption or value that throws
    // does so before the call, so neither column gets half a row.
    auto line = [&](const QString& caption, const QString& value) {
        captions << caption;
        values << value;
    };
    auto blank = [&] { line(QString(), QString()); };
    guarded(ignored, "totals", [&] {
        const ShipRecord& s = ship_at(ship);
        line(get_text(QStringLiteral("perf_exp1")), usd(s.einshiptotal));
        line(get_text(QStringLiteral("perf_exp2")), usd(s.ausshiptotal));
        blank();
        for (std::size_t i = 0; i < EXPENSE_PARTS.size(); ++i)
            line(get_text(QStringLiteral("perf_exp%1").arg(FIRST_PART_CAPTION + int(i))), usd(s.*EXPENSE_PARTS[i]));
        blank();
        line(get_text(QStringLiteral("perf_expres1")), usd(ship_result(s)));
    });
    guarded(ignored, "fleet", [&] {
        if (const std::optional<double> relative = relative_performance(ship, company))
            line(QStringLiteral("relative performance:"), format_value(*relative, QStringLiteral("0#.0#")) + QStringLiteral(" %"));
    });
    blank();
    blank();
    guarded(ignored, "condition", [&] {
        // The condition is stored as a fraction: 0.85 is shown as 85 per cent.
        line(get_text(QStringLiteral("k2_shcond")),
             format_value(ship_at(ship).schiffszustand * 100, QStringLiteral("#0.0")) + QStringLiteral(" %"));
    });
    return {captions.join(QStringLiteral("\r\n")), values.join(QStringLiteral("\r\n"))};
}

// Not guarded, so an index outside the table throws to the caller. A category added to
// EXPENSE_PARTS is both shown and cleared.
void clear_ship_totals(int32_t ship) {
    ShipRecord& s = g_ships.at(std::size_t(ship));
    s.einshiptotal = s.ausshiptotal = 0;
    for (double ShipRecord::*part : EXPENSE_PARTS)
        s.*part = 0;
}
