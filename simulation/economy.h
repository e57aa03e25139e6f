// The economy: the slow economic cycle over the days played and the daily price index around it.
#pragma once

// The day's price index (glob_konjunktur_mul): ship prices, freight pay, harbour charges and fuel follow it.
double get_price_index();

// Sets glob_skonjunktur from the days played and glob_konjunktur_mul = cycle +- 0.02 (one draw).
// The day step calls it first thing every day.
void calc_konjunktur();
