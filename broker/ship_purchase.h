// Buying a ship: the new ship's set-up shared by players and computer players, their purchases, the market stock.
#pragma once

#include "core/records.h"

#include <QString>

#include <cstdint>
#include <functional>

// What a purchase hands to the set-up of the new ship.
struct new_ship_order {
    int32_t ship_type = 0;      ///< index into g_shiptypes
    QString name;               ///< stored as given
    int32_t company = 0;        ///< buyer, index into g_companies
    double paid_share = 0;      ///< share of the price paid at once (down payment and any additional payment)
    double price = 0;           ///< USD
    double condition = 0;       ///< the offer's condition 0..1
    int32_t delivery_days = 0;  ///< 0 or less: at once
    QString category;           ///< the offer's category word
};

// A bought ship before it joins the fleet: the order and the ship's record as far as it follows from it.
struct prepared_ship {
    new_ship_order order;
    ShipRecord ship;
};

// How the new ship's maintenance level is chosen: the lowest level (4, no cost), or the company's default
// when the player agrees to the question "kara_maintlevel".
enum class maintenance_choice { lowest, ask_player };

constexpr int32_t LOWEST_MAINTENANCE_LEVEL = 4;
// What a cancelled invoice or a purchase the cash cannot cover costs, whatever the cash.
constexpr double BROKER_FEE = 200000;

// Operations

// The new ship in a fresh record, from the order, the type and the company's home harbour. Nothing in the
// game changes and nothing is drawn yet; an index out of range raises std::out_of_range.
prepared_ship prepare_new_ship(const new_ship_order& order);
// The category's part (status points, purchase text, fuel of pre-owned and low-cost ships drawn from the
// shared generator), then the ship joins g_ships at ship_cnt (the array grown by GROWTH_STEP when full),
// the company gains its status points, the maintenance is chosen and the type's market stock follows the
// purchase. Returns the purchase text with the delivery note. The question to the player may yield;
// before_choice runs once the ship has joined the fleet, before the maintenance is chosen.
QString commit_new_ship(prepared_ship ship, maintenance_choice choice, const std::function<void()>& before_choice = {});
// Both in one: the set-up of a bought ship whose price has been paid.
QString setup_new_ship(const new_ship_order& order, maintenance_choice choice);
// A ship type's market count after a purchase: one less (not below 0) once the game year is at least four
// years past the type's year, and the count sent to the group; a younger type keeps its count.
void take_from_market_stock(int32_t ship_type);

// The computer players' purchase of the offer in the current offer (g_kara), which get_kara_offer computed
// for type si just before: the down payment is charged even beyond the cash, then the ship is set up at
// the lowest maintenance level. tx1 receives the purchase text. Always 0. No payment without a ship and no
// ship without a payment: a type or company out of range raises before anything changes.
int16_t do_kara_ai_buy(int32_t si, int32_t uidx, const QString& taufname, QString& tx1);
// A player's purchase of the offer in the current offer, after the invoice's checks: the down share plus
// extra_share of the price, paid from the cash without debt; PAYMENT_REFUSED when the cash does not cover
// it, and then no ship. On PAYMENT_DONE the ship is set up with the maintenance question and text holds
// the purchase text; before_choice as in commit_new_ship.
int16_t buy_offered_ship(int32_t company, const QString& name, double extra_share, QString& text,
                         const std::function<void()>& before_choice = {});
// BROKER_FEE charged, the cash allowed to go below 0.
void charge_broker_fee(int32_t company);
