// A ship's money history as two columns, its result against its company's fleet, and clearing it.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The caption column and the value column, line by line side by side.
struct figure_columns {
    QString captions; ///< Label_statinfo
    QString values;   ///< Label_stat
};

// Queries

// The ship's result (income less expenses) as a share of its fleet's average result, in per cent, signed
// by the ship's own result; none when the fleet of `company` counts fewer than two ships in service or
// its results add up to 0.
std::optional<double> relative_performance(int32_t ship, int16_t company);
// The eleven totals, the result, the comparison with the fleet of `company` where there is one, and the
// condition; a line that fails is left out, the others are still built.
figure_columns ship_figures(int32_t ship, int16_t company);

// Operations

// "clear result": the ship's eleven money totals back to 0; condition and company accounts stay.
void clear_ship_totals(int32_t ship);
