// The freight market of every harbour: offers with the placeholder at position 1, the daily update, expiry and penalties.
#pragma once

#include "core/catalogue_records.h"
#include "core/guard.h"

#include <QString>

#include <cstdint>

// Position 1 of every market: no offer, it only keeps the lists from being empty.
constexpr FreightOfferRecord PLACEHOLDER_OFFER{0, -1, 0, -1, 0, 0, 0, 0, OFFER_OPEN};
// Runs of the daily update that give a new world markets of 20 generated and aged days.
constexpr int FREIGHT_WARM_UP_RUNS = 20;

// The ships in service of all companies, counted once at the start of each update and read by the
// offer generation; all 0 when no ship is in service.
struct fleet_figures {
    int32_t ships = 0;  ///< S: ships in service
    double teu_max = 0; ///< largest TEU of their types
    double dwt_max = 0; ///< largest dwt; bulk offers clamp it to 5,000..120,000 for the rest of the run
    double pax_max = 0; ///< largest anzahl_passagiere
};

// Queries

// Offers of the harbour's market, placeholder included (the count of its o_frachtcodes list).
int32_t market_count(int32_t harbour);
// Offer k (1-based) gathered from the nine lists.
FreightOfferRecord offer_at(int32_t harbour, int32_t k);
// True when each of the nine lists holds every position of the codes list (the operations keep them so; a
// failed removal may leave one short, and offer_at then fails).
bool market_lists_whole(int32_t harbour);
fleet_figures compute_fleet_figures();
// "Dear ..." message of a reservation not fetched, CR LF line ends.
QString penalty_message(int32_t company, int32_t harbour, int32_t goods, double penalty);

// Operations: the only ways a market changes, so that the nine lists keep one length

void append_offer(int32_t harbour, const FreightOfferRecord& offer);
// Empties the nine lists, placeholder included (the reset, a load).
void clear_offer_lists(HarbourRecord& harbour);
// Removes offer k (k at least 2) from each list; a list too short for k is skipped and recorded.
void remove_offer(int32_t harbour, int32_t k, failure_record& log);
void insert_placeholder(int32_t harbour, failure_record& log);
// Takes offer k (from 1) off the market, from all nine lists or from none: std::out_of_range when a list
// lacks position k.
void take_offer(int32_t harbour, int32_t k);

// One run of the daily update over all harbours. Each step is guarded on its own; failures are skipped.
void update_freight_market();
// A new world's markets: FREIGHT_WARM_UP_RUNS runs of the daily update (main screen load, game reset).
void warm_up_freight_markets();
