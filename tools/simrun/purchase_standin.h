// simrun's stand-in for the computer players' purchase decisions: which ship to buy, bought at the broker.
#pragma once

#include <cstdint>

// Ships a company keeps in service; below this it looks for one more each day.
constexpr int32_t STANDIN_FLEET = 3;

// What the stand-in bought over the run.
struct purchase_counts {
    int64_t ships = 0;   // ships bought
    double paid = 0;     // down payments, USD
};
const purchase_counts& purchase_totals();

// Once a day until the computer players decide for themselves: the broker's noise is drawn anew as before
// the game's purchases; then every computer company in business with fewer than STANDIN_FLEET ships in
// service takes, among the cargo types that can sail and that get_kara_offer lets it buy keeping a reserve
// (50,000 USD without ships, 400,000 with), the one of the largest gross tonnage, checks it again without a
// reserve and buys it with do_kara_ai_buy, named after its type and the number of ships it had.
void standin_buyships();
