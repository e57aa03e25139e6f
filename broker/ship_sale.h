// Selling a ship to the broker: the offer for an own ship and the sale.
#pragma once

#include "broker/offer_texts.h"

#include <QString>

#include <cstdint>

// Results of sell_ship.
constexpr int16_t SALE_DONE = 0;
constexpr int16_t SALE_BELOW_MORTGAGE = 1; // the offer does not cover the ship's mortgage: nothing changes
constexpr int16_t SALE_NOT_IN_SERVICE = 2; // the ship was sold or lost already: nothing changes

// Queries

// The broker's offer for a ship: 80 % of its type's market price (the price index in it once) times the
// ship's condition, not rounded.
double sale_offer(int32_t ship);
// The status points a sale costs by the type's year (rounded) against the game year: 4 for this year's or
// last year's type, 3 up to three years, 2 up to five, else 1.
int32_t sale_reputation_loss(double baujahr, int32_t year);
// What the sale floor shows of a ship: built and age, speed, containers, passengers, condition and mortgage.
text_columns sale_data_columns(int32_t ship);
// The broker's offer in words: what the ship cost, the offer and the mortgage it pays off, and what is left;
// or, when the mortgage is as large as the offer, that the broker cannot buy it.
QString sale_offer_text(int32_t ship, double offer);

// Operations

// Picking a ship on the sale floor: it becomes the current offer's ship and its price the broker's offer.
// The price is cleared first, so a pick whose offer cannot be computed never keeps another floor's price.
void offer_ship_for_sale(int32_t ship);
// Selling the picked ship at the current offer: its type's market count one up (and sent to the group),
// the ship out of service with its berth freed, the owner paid the offer less the mortgage (as other
// income), g_cur_company's status points lowered. Cargo and route stay with the sold ship's record.
int16_t sell_ship();
