// The computer companies' decisions: what a ship in port does next, and the daily purchases.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

constexpr double AI_WIDE_BEAM = 32.6;          ///< m; a wider ship needs a yard whose repda is above 1
constexpr double AI_REFUEL_SHARE = 0.7;        ///< a tank below this share of its capacity is always filled
constexpr double AI_CONTINENT_SURCHARGE = 60000; ///< Europe to or from Australia, Asia or the Middle East

// Queries: the rules the port decision is made of, each on its own so that they can be checked.

// Whether a ship of condition `condition` wants the yard of factor `repda`, its company having `fleet`
// ships in service; `wide` for a beam above AI_WIDE_BEAM. A yard of factor 0 or below never takes it.
bool ai_repair_wanted(int32_t fleet, double condition, double repda, bool wide);
// The score of the offer at position `offer` (from 1) of harbour `here`'s market for the company's ship by
// the difficulty playlevel; nothing when the row does not compete (reserved by another company, a destination
// the ship's mask cannot reach, or at levels 1 and 2 no destination or no distance).
std::optional<double> ai_offer_score(int32_t company, int32_t ship, int32_t here, int32_t offer);
// The best pay a ship of type `ship_type` coming from `here` could earn onward from `dest`'s market, to a
// harbour its mask reaches; 0 when none is above 0.
double ai_onward_value(int32_t ship_type, int32_t here, int32_t dest);
// The harbour with the best offer anywhere for a ship of the type lying in `here`, never `here` itself nor a
// harbour (or an offer's destination) its mask cannot reach; -1 when no offer has a value above 0.
int32_t ai_fallback_destination(int32_t ship_type, int32_t here);

// Operations

// A computer company's ship in port, without any screen: settles its freight, refuels, goes to the yard,
// or takes the best freight offer (or sails empty to the best market) and sets the voyage up for loading.
// With no sea route the ship stays and decides again the next day.
void do_ai_inport(int32_t company, int32_t ship);
// Once a day before the day step: buerozeit 0 for every company in play, then every computer company
// in business buys at most one cargo ship at the broker and logs it: never a type whose mask joins its home
// port to fewer than half the harbours, and under a name no ship in service carries.
void do_ai_buyships();

// What the decisions did so far in this run (simrun's summary).
struct ai_counts {
    int64_t decisions = 0;     ///< port decisions taken (a yard stay's and a day's retry count again)
    int64_t voyages = 0;       ///< voyages set up
    int64_t empty_voyages = 0; ///< of which without freight taken here
    int64_t deliveries = 0;    ///< freights settled at their destination
    int64_t repairs = 0;
    int64_t no_route = 0;      ///< decisions that found no sea route (the ship decides again)
    int64_t ships_bought = 0;
};
const ai_counts& ai_totals();

// Tests and benchmarks: port decisions of their own in place of the computer's (unset: the computer's).
struct ai_players_test_bodies {
    std::function<void(int32_t company, int32_t ship)> do_ai_inport;
};
ai_players_test_bodies& ai_players_tests();
