// Buying a ship.
#include "broker/ship_purchase.h"

#include "broker/ship_market.h"
#include "core/formats.h"
#include "core/player_text.h"
#include "core/globals.h"
#include "core/hooks.h"
#include "core/language.h"
#include "core/random.h"
#include "network/net_messages.h"
#include "simulation/payments.h"
#include "simulation/ship_costs.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr double MORTGAGE_RATE = 0.02;
constexpr int32_t MORTGAGE_PERIOD_DAYS = 90;
constexpr int32_t STOCK_AFTER_YEARS = 4; // a purchase takes a unit off the market from this age on

const QString CRLF = QStringLiteral("\r\n");

// The category's extra status points, its purchase text and the fuel on board. The first matching row
// applies; pre-owned and low-cost ships come with part of a tank, drawn in this order.
void apply_purchase_category(const ShipTypeRecord& t, const QString& category, ShipRecord& s, int32_t& points,
                             QString& text) {
    // This branch and the next two leave s.bunker alone, so the full tank from prepare_new_ship
    // stays. The points add to the 1 that commit_new_ship starts with: a hightech type with
    // thrusters brings 1 + 3 = 4, one without brings 3.
    if (category == KARA_HIGHTECH) {
        const bool thrusters = t.bugstrahl == 1 || t.heckstrahl == 1;
        points += thrusters ? 3 : 2;
        text = get_text(thrusters ? QStringLiteral("k_super1") : QStringLiteral("k_super2"));
    } else if (category == KARA_SPECIAL) {
        points += 1;
        text = get_text(QStringLiteral("k_super3"));
    } else if (category == KARA_LINERS || category == KARA_TANKER) {
        points += 2;
        text = get_text(QStringLiteral("k_super3"));
    } else if (category == KARA_PREOWNED) {
        points += 1;
        text = get_text(QStringLiteral("k_super4"));
        s.bunker = (0.4 + 0.5 * double(rnd())) * t.bunkerkap;
    } else if (rnd() >= 0.5f) {
        // A category word not matched above ends up here, not only KARA_LOWCOST, and adds no
        // points. The draw in the condition picks the text and the fuel range. A second draw then
        // sets the fuel: 0.5 gives 45 % of the tank here and 25 % in the branch below.
        text = get_text(QStringLiteral("k_super5"));
        s.bunker = (0.2 + 0.5 * double(rnd())) * t.bunkerkap;
    } else {
        text = get_text(QStringLiteral("k_super6"));
        s.bunker = (0.1 + 0.3 * double(rnd())) * t.bunkerkap;
    }
}

void choose_maintenance(int32_t ship, int32_t company, maintenance_choice choice) {
    int32_t level = LOWEST_MAINTENANCE_LEVEL;
    // maintainance is stored one higher than the level: 3 stands for level 2, and 0 means no
    // default, so the question is not asked. An answer other than 1 keeps
    // LOWEST_MAINTENANCE_LEVEL.
    const int32_t preset = g_companies.at(std::size_t(company)).maintainance;
    if (choice == maintenance_choice::ask_player && preset != 0 &&
        call_hook(g_hooks.kit.ask_yes_no, get_text(QStringLiteral("kara_maintlevel"))) == 1)
        level = preset - 1;
    // The question yields to the event loop: the ship is looked up again afterwards.
    ShipRecord& s = g_ships.at(std::size_t(ship));
    s.maintlevel = level;
    s.maintcost = daily_maintenance_cost(s.schiffszustand, s.kaufpreis, s.betriebskosten, level);
}

} // namespace

prepared_ship prepare_new_ship(const new_ship_order& order) {
    // A negative index becomes a huge std::size_t, so at() refuses it like one past the end. Both
    // purchase functions below prepare before they charge, so a bad index costs no money.
    const ShipTypeRecord& t = g_shiptypes.at(std::size_t(order.ship_type));
    const CompanyRecord& c = g_companies.at(std::size_t(order.company));
    const HarbourRecord& home = g_harbours.at(std::size_t(c.hometown));
    prepared_ship p;
    p.order = order;
    // A fresh record: nothing of an earlier ship survives in the slot.
    ShipRecord& s = p.ship;
    s.s_info_idx = order.ship_type;
    s.name1 = order.name;
    s.ownerindex = order.company;
    s.posx = home.x;
    s.posy = home.y;
    s.valid = SHIP_IN_SERVICE;
    s.bunker = t.bunkerkap;
    s.schiffszustand = order.condition;
    // Mortgage and kaufpreis split the price: at 8,000,000 with a paid share of 0.25, 6,000,000
    // becomes the mortgage and 2,000,000 the kaufpreis. A share of 1 leaves no mortgage.
    s.hypowert = (1 - order.paid_share) * order.price;
    s.kaufpreis = order.paid_share * order.price;
    s.hypozinsatz = MORTGAGE_RATE;
    s.zeithypo = 0;
    s.zeitperhypo = MORTGAGE_PERIOD_DAYS;
    s.ausgangsortidx = c.hometown;
    s.wartezeit = order.delivery_days;
    s.betriebskosten = val_number(t.betriebskosten);
    s.neukauft = 1;
    s.liegeplatz = NO_BERTH;
    s.liegehafen = NO_HARBOUR;
    return p;
}

// Nothing in here can fail once the order was prepared, so a paid purchase always gets its ship.
QString commit_new_ship(prepared_ship p, maintenance_choice choice, const std::function<void()>& before_choice) {
    // The reference points into p, which this function owns. Only p.ship is moved away below, so
    // order stays readable to the end.
    const new_ship_order& order = p.order;
    int32_t status_points = 1;
    QString text;
    // Must run before append_ship, because it writes the fuel into p.ship.
    apply_purchase_category(g_shiptypes.at(std::size_t(order.ship_type)), order.category, p.ship, status_points, text);
    if (order.delivery_days > 0)
        text += CRLF + join_words({get_text(QStringLiteral("k_super2b")),
                                   count_words(order.delivery_days, QStringLiteral("k_super2c"))});
    const int32_t index = append_ship(std::move(p.ship));
    g_companies.at(std::size_t(order.company)).statusreeder += status_points;
    if (before_choice)
        before_choice();
    choose_maintenance(index, order.company, choice);
    take_from_market_stock(order.ship_type);
    return text;
}

QString setup_new_ship(const new_ship_order& order, maintenance_choice choice) {
    return commit_new_ship(prepare_new_ship(order), choice);
}

void take_from_market_stock(int32_t ship_type) {
    ShipTypeRecord& t = g_shiptypes.at(std::size_t(ship_type));
    // For a type of 2000, the year 2003 gives 1999 < 2000 and the count stays. In 2004 the test is
    // 2000 < 2000, which is false, and a unit is taken.
    if (startedate.date().year() - STOCK_AFTER_YEARS < t.baujahr)
        return;
    // A count already at 0 stays 0 and is still sent.
    t.maxshipavailable = std::max(t.maxshipavailable - 1, 0);
    send_market_value(ship_type, t.maxshipavailable);
}

int16_t do_kara_ai_buy(int32_t si, int32_t uidx, const QString& taufname, QString& tx1) {
    const double price = g_kara.kara_price;
    const double share = g_kara.kara_down_share;
    prepared_ship ship = prepare_new_ship(new_ship_order{si, taufname, uidx, share, price, g_kara.kara_condition,
                                                         g_kara.kara_delivery_days, g_kara.kara_category});
    // With -1 the cash may go below 0, so a lack of money does not stop the purchase. A result
    // other than PAYMENT_DONE throws before the ship joins the fleet.
    if (pay_amount(uidx, price * share, -1) != PAYMENT_DONE)
        throw std::out_of_range("company index out of range");
    g_kara.kara_selected = si;
    tx1 = commit_new_ship(std::move(ship), maintenance_choice::lowest);
    return 0;
}

int16_t buy_offered_ship(int32_t company, const QString& name, double extra_share, QString& text,
                         const std::function<void()>& before_choice) {
    const double price = g_kara.kara_price;
    const double share = g_kara.kara_down_share + extra_share;
    // The order takes its own copy of the offer. The maintenance question later yields to the
    // event loop, and g_kara may change by then without altering this purchase.
    prepared_ship ship = prepare_new_ship(new_ship_order{g_kara.kara_selected, name, company, share, price,
                                                         g_kara.kara_condition, g_kara.kara_delivery_days,
                                                         g_kara.kara_category});
    // The 0 forbids debt, unlike the -1 used for computer players and the broker fee. On a refusal
    // the prepared ship is dropped and text keeps what the caller had in it.
    const int16_t paid = pay_amount(company, share * price, 0);
    if (paid != PAYMENT_DONE)
        return paid;
    text = commit_new_ship(std::move(ship), maintenance_choice::ask_player, before_choice);
    return PAYMENT_DONE;
}

void charge_broker_fee(int32_t company) { pay_amount(company, BROKER_FEE, -1); }
