// What simrun prints: one line per game month, the final summary, and the test for values gone wrong.
#pragma once

#include <QString>
#include <QTextStream>

#include <cstdint>

// "2000-02-01 | c1 cash ... nw ... | ... | at sea 7 in port 17 | delivered 12 | offers 4210" (freights
// delivered since the last month line)
QString month_line();
// The closing lines: date, each company's standing and fleet, the computer players' work, the failures.
QString final_summary(int32_t days_run, int64_t failures);
// The first money or position of a company in play or a ship in service that is not a finite number, as
// "array index field"; empty when all are finite.
QString first_non_finite_value();
// Ships of a company (all companies for -1): in service at sea and in port, and lost.
struct fleet_count {
    int32_t at_sea = 0, in_port = 0, lost = 0;
};
fleet_count count_fleet(int32_t company);
// A company's net worth as the game works it out; NaN when that fails.
double company_net_worth(int32_t company);
