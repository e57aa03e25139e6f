// The economic cycle and the daily price index.
#include "simulation/economy.h"

#include "core/globals.h"
#include "core/numbers.h"
#include "core/random.h"

#include <cmath>
#include <cstdint>

namespace {
// The game's pi for the cycle; kept as written so that the cycle matches old games day for day.
constexpr double CYCLE_PI = 3.141592;

// A whole angle in degrees: value rounded, then taken modulo 360.
int64_t whole_degrees(double value) { return int64_t(round_half_even(value)) % 360; }
} // namespace

double get_price_index() { return glob_konjunktur_mul; }

void calc_konjunktur() {
    const double d = to_long(playcountdays);
    // Periods of 600 and 2,190 days: booms and slumps of about 300 days whose height changes over six years.
    const int64_t a1 = whole_degrees(d * 12 / 20);
    const int64_t a2 = whole_degrees(d * 12 / 73);
    glob_skonjunktur = 0.25 * std::sin(double(a1) * CYCLE_PI / 180) * std::sin(double(a2) * CYCLE_PI / 180) + 1;
    glob_konjunktur_mul = double(rnd()) * 0.04 + glob_skonjunktur - 0.02;
}
