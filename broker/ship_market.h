// The ship market's prices: the daily price noise, the offer of a ship type in a category, the offer check for computer players.
#pragma once

#include <QLatin1String>
#include <QString>

#include <array>
#include <cstdint>

// Offer categories: the offer floors' words, compared exactly (letter case counts).
constexpr QLatin1String KARA_HIGHTECH("hightech"); // new cargo ships; computer players: types under 8 years
constexpr QLatin1String KARA_LINERS("liners");
constexpr QLatin1String KARA_TANKER("tanker");
constexpr QLatin1String KARA_SPECIAL("special");
constexpr QLatin1String KARA_PREOWNED("preowned"); // computer players: 8 to under 13 years
constexpr QLatin1String KARA_LOWCOST("lowcost");   // computer players: 13 to under 35 years

constexpr int KARA_RND_SLOTS = 101;
constexpr int32_t NO_OFFER = -1;
// From this game year on, computer players judge a type's age as in this year.
constexpr int32_t LAST_AGEING_YEAR = 2057;

// The broker's current offer: one at a time, each computation overwrites it. It lives as long as the
// program, never saved and never reset by a new or loaded game.
struct kara_offer {
    int32_t kara_selected = 0;      ///< ship type of an offer, or ship index (g_ships) on the sale and equipment floors
    double kara_price = 0;          ///< USD: a type's purchase price, or the broker's offer for an own ship
    double kara_condition = 0;      ///< the category's price factor 0..1, also the condition the bought ship gets
    double kara_down_share = 0;     ///< share of kara_price due at once; 1.0 the full price
    int32_t kara_status_req = 0;    ///< status points (statusreeder) the buyer needs
    int32_t kara_delivery_days = 0; ///< days until the bought ship is delivered; 0 or less at once
    QString kara_category;          ///< category word of the offer (KARA_HIGHTECH ...)

    bool operator==(const kara_offer&) const = default;
};
extern kara_offer g_kara;

// The day's price noise: ship type t reads entry t mod 100 (types 100 apart share it); entry 100 is drawn
// with the others and never read.
extern std::array<double, KARA_RND_SLOTS> kara_rnd;

// Who an offer is computed for: the floors show low-cost ships with 2 delivery days, computer players get
// the type's base delivery days.
enum class offer_viewer { floor, computer };

// Queries

// The price of the offer computed last, and its down-payment share.
double get_lastprice();
double get_lastmortg();
// Whole calendar days from 1 January of the type's year to the game date.
int32_t days_since_type_year(int32_t ship_type);
// Delivery days before the category: delivertime - days since the type's year, never below a tenth of
// delivertime (rounded).
int32_t base_delivery_days(int32_t delivertime, int32_t days_since_year);

// Operations

// The broker's set-up on first use: the price noise drawn once. set_rnd_forkara runs it first.
void load_ship_market();
// Back to the program's start: nothing drawn, no offer (tests).
void clear_ship_market();
// The broker's 101 daily price draws, in index order from the shared generator. The day sequence calls it
// every day, and the computer players' purchases again before they ask for offers.
void set_rnd_forkara();
// The offer of a ship type in g_kara.kara_category into the current offer: condition, delivery days, down
// share, status requirement and price. A failing step is skipped and the next one runs.
void compute_kara_offer(int32_t ship_type, offer_viewer viewer);
// The offer check of the computer players: the offer of type si for company ui in the category of the
// type's age, into the current offer. si when the company may buy it now and keep rueckhaltegeld in cash
// after the down payment; NO_OFFER otherwise. A type not built yet, not on the market or 35 years or older
// is refused before the current offer changes. Failures are reported with report_diagnostic.
int16_t get_kara_offer(int32_t si, int32_t ui, double rueckhaltegeld);
