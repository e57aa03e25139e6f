// Buying ships: the computer players' purchase, the new ship's fields, the category step, maintenance, the market stock.
#include "broker_fixture.h"

#include "broker/ship_purchase.h"
#include "simulation/payments.h"
#include "simulation/ship_costs.h"

#include <stdexcept>

namespace {

// The tests enter at two levels. offer_preowned leaves an offer for do_kara_ai_buy or
// buy_offered_ship to turn into a purchase with payment, while order_for fills an order by hand
// for setup_new_ship, which needs no offer.
class ship_purchase : public broker_world {
protected:
    // The worked example's pre-owned offer for company 0: 12,250,000 USD, 60 % down, condition 0.735.
    int32_t offer_preowned() {
        const int32_t t = add_type(1990, 20000);
        // The price depends on the day's noise, so it is pinned. With 0.5 the condition is 0.735,
        // and 16,666,666.67 USD of market price becomes 12,250,000.
        set_noise(t, 0.5);
        // The check also fills g_kara, which the purchase reads afterwards, so it must come before
        // the buy. Company 0 starts with 100,000,000 in cash and 10 status points, enough to be
        // accepted.
        EXPECT_EQ(get_kara_offer(t, 0, 0), t);
        return t;
    }
    static QString delivery_note(int days) {
        // The note begins with its own line break because it is appended to the category's text.
        return QStringLiteral("\r\n") + get_text(QStringLiteral("k_super2b")) + QLatin1Char(' ') +
               QString::number(days) + QLatin1Char(' ') +
               get_text(days == 1 ? QStringLiteral("k_super2c_one") : QStringLiteral("k_super2c")); // 1 day, 3 days
    }
    // The fields are set by position: 0.4 is the share paid at once and 1,000,000 the full price,
    // so the ship's kaufpreis becomes 400,000. The condition is 0.9.
    static new_ship_order order_for(int32_t type, QLatin1String category, int32_t delivery_days = 0) {
        return new_ship_order{type, QStringLiteral("Test"), 0, 0.4, 1000000, 0.9, delivery_days, QString(category)};
    }
};

} // namespace

// The company's cash is 5,000,000 when it buys a ship with a down payment of 7,350,000: it still buys.
TEST_F(ship_purchase, a_computer_company_buys_even_when_its_cash_goes_below_zero) {
    const int32_t t = offer_preowned();
    CompanyRecord& c = g_companies.at(0);
    // The cash is lowered only after the offer was accepted, because get_kara_offer would refuse a
    // down payment the company cannot cover. The purchase itself does not check again, so the
    // balance ends at -2,350,000.
    c.barvermoegen = 5000000;
    c.ausgaben = 100;
    // A pre-owned ship takes one draw, which decides the fuel in its bunker.
    script_random({0.5f});
    QString text;
    EXPECT_EQ(do_kara_ai_buy(t, 0, QStringLiteral("Type 0 2"), text), 0);
    EXPECT_DOUBLE_EQ(c.barvermoegen, 5000000 - 7350000);
    EXPECT_DOUBLE_EQ(c.ausgaben, 100 + 7350000);
    EXPECT_EQ(c.statusreeder, 10 + 2);
    EXPECT_EQ(g_kara.kara_selected, t);
    EXPECT_EQ(text, get_text(QStringLiteral("k_super4")) + delivery_note(3));

    ASSERT_EQ(ship_cnt, 1);
    const ShipRecord& s = g_ships.at(0);
    EXPECT_EQ(s.valid, SHIP_IN_SERVICE);
    EXPECT_EQ(s.s_info_idx, t);
    EXPECT_EQ(s.name1, QStringLiteral("Type 0 2"));
    EXPECT_EQ(s.ownerindex, 0);
    // The position is that of the company's home harbour, the same harbour that ausgangsortidx
    // names below as 1.
    EXPECT_EQ(s.posx, 3.4);
    EXPECT_EQ(s.posy, -6.4);
    EXPECT_DOUBLE_EQ(s.schiffszustand, 0.735);
    // The full price is split in two: 40 % of 12,250,000 stays as the mortgage, and kaufpreis
    // holds only the 60 % paid, not the full price.
    EXPECT_DOUBLE_EQ(s.hypowert, 4900000);
    EXPECT_DOUBLE_EQ(s.kaufpreis, 7350000);
    EXPECT_EQ(s.hypozinsatz, 0.02);
    EXPECT_EQ(s.zeitperhypo, 90);
    EXPECT_EQ(s.zeithypo, 0);
    EXPECT_DOUBLE_EQ(s.bunker, 650); // (0.4 + 0.5 x 0.5) of 1,000 t
    EXPECT_EQ(s.betriebskosten, 4520);
    EXPECT_EQ(s.ausgangsortidx, 1);
    EXPECT_EQ(s.wartezeit, 3);
    EXPECT_EQ(s.neukauft, 1);
    EXPECT_EQ(s.liegehafen, NO_HARBOUR);
    EXPECT_EQ(s.liegeplatz, NO_BERTH);
    EXPECT_EQ(s.maintlevel, LOWEST_MAINTENANCE_LEVEL);
    EXPECT_EQ(s.maintcost, 0);
    EXPECT_EQ(s.auf_see, 0);
}

// A slot that held a ship before (stale after a new game) gets nothing of it: every field starts afresh.
TEST_F(ship_purchase, the_new_ship_keeps_nothing_of_an_earlier_ship_in_its_slot) {
    const int32_t t = offer_preowned();
    ShipRecord old;
    old.valid = SHIP_IN_SERVICE;
    append_ship(old);
    // Writing to the slot directly leaves ship_cnt at 1, so the next purchase lands in exactly
    // this slot.
    ShipRecord& stale = g_ships.at(1); // allocated, beyond ship_cnt
    add_cargo(stale, CargoRecord{1, 0, 5000, 10, 100, 20, 30, 0});
    add_route_point(stale, RoutePointRecord{1, 2, 3});
    // Every value set here differs from what a new ship has, so a field that the purchase failed
    // to reset would show up below.
    stale.phiship = 45;
    stale.zielortidx = stale.quellortidx = 1;
    stale.seezeit = stale.loeschzeit = stale.ladezeit = 4;
    stale.verbrauchtreibstoff = 30;
    stale.schmuggelziel = stale.schmuggelart = 1;
    stale.schmuggelwert = 99;
    stale.eventpanama = stale.eventsuez = stale.eventbarrier = stale.eventmerker = stale.eventschiffbr = 1;
    stale.ergmerker = stale.escorteship = stale.antipirateshield = 2;
    stale.ausshiphypo = stale.ausshipkanal = stale.ausshipschlepper = stale.ausshipsonst = stale.einshiptotal = 7;

    QString text;
    do_kara_ai_buy(t, 0, QStringLiteral("Fresh"), text);
    ASSERT_EQ(ship_cnt, 2);
    const ShipRecord& s = g_ships.at(1);
    EXPECT_EQ(s.name1, QStringLiteral("Fresh"));
    EXPECT_EQ(cargo_count(s), 0);
    EXPECT_EQ(route_count(s), 0);
    EXPECT_EQ(s.phiship, 0);
    EXPECT_EQ(s.zielortidx, 0);
    EXPECT_EQ(s.quellortidx, 0);
    // The stale values are all positive, so a leftover in one field cannot be cancelled out by
    // another and a sum of 0 clears the whole group.
    EXPECT_EQ(s.seezeit + s.loeschzeit + s.ladezeit, 0);
    EXPECT_EQ(s.verbrauchtreibstoff, 0);
    EXPECT_EQ(s.schmuggelziel + s.schmuggelart, 0);
    EXPECT_EQ(s.schmuggelwert, 0);
    EXPECT_EQ(s.eventpanama + s.eventsuez + s.eventbarrier + s.eventmerker + s.eventschiffbr, 0);
    EXPECT_EQ(s.ergmerker + s.escorteship + s.antipirateshield, 0);
    EXPECT_EQ(s.ausshiphypo + s.ausshipkanal + s.ausshipschlepper + s.ausshipsonst + s.einshiptotal, 0);
}

// Growth happens when a ship is added to a full array. The hundred ships fill indexes 0 to 99, and
// the purchase takes index 100.
TEST_F(ship_purchase, a_full_ship_array_grows_by_a_hundred_slots) {
    const int32_t t = offer_preowned();
    for (int i = 0; i < 100; ++i)
        append_ship(ShipRecord{});
    ASSERT_EQ(g_ships_capacity, 100);
    QString text;
    do_kara_ai_buy(t, 0, QStringLiteral("One more"), text);
    EXPECT_EQ(ship_cnt, 101);
    EXPECT_EQ(g_ships_capacity, 200);
    // The array holds one slot more than its capacity says, 201 for 200.
    EXPECT_EQ(g_ships.size(), 201u);
    EXPECT_EQ(g_ships.at(100).name1, QStringLiteral("One more"));
}

// Low-cost ships are paid in full; two purchases with one name both go through.
TEST_F(ship_purchase, a_low_cost_ship_has_no_mortgage_and_names_may_repeat) {
    // Twenty years old in 2000 puts the type in the low-cost band, which starts at 13 years.
    const int32_t t = add_type(1980, 5000);
    ASSERT_EQ(get_kara_offer(t, 0, 0), t);
    ASSERT_EQ(g_kara.kara_category, QString(KARA_LOWCOST));
    QString first, second;
    do_kara_ai_buy(t, 0, QStringLiteral("Same"), first);
    // The date and the noise table have not changed since the first offer, so both offers have the
    // same price. That is why the loop can compare both ships with the one price left in g_kara.
    ASSERT_EQ(get_kara_offer(t, 0, 0), t);
    do_kara_ai_buy(t, 0, QStringLiteral("Same"), second);
    ASSERT_EQ(ship_cnt, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(g_ships.at(std::size_t(i)).name1, QStringLiteral("Same"));
        EXPECT_EQ(g_ships.at(std::size_t(i)).hypowert, 0);
        EXPECT_EQ(g_ships.at(std::size_t(i)).kaufpreis, g_kara.kara_price);
    }
}

TEST_F(ship_purchase, the_category_decides_status_points_text_and_fuel) {
    const int32_t plain = add_type(1999, 1000);
    const int32_t thrusters = add_type(1999, 1000);
    // The stern thruster is the only difference between the two types. It lifts a high-tech
    // purchase from 3 points to 4 and changes its text.
    g_shiptypes.at(std::size_t(thrusters)).heckstrahl = 1;
    struct row {
        QLatin1String category;
        int32_t type;
        std::vector<float> draws;
        int32_t points;
        const char* text;
        double bunker;
    };
    // Rows without draws get a full bunker of 1,000 t. The two low-cost rows differ only in their
    // first draw: 0.5 gives k_super5 and 450 t, 0.4 gives k_super6 and 250 t.
    const row rows[] = {
        {KARA_HIGHTECH, thrusters, {}, 4, "k_super1", 1000},  {KARA_HIGHTECH, plain, {}, 3, "k_super2", 1000},
        {KARA_SPECIAL, plain, {}, 2, "k_super3", 1000},       {KARA_LINERS, plain, {}, 3, "k_super3", 1000},
        {KARA_TANKER, plain, {}, 3, "k_super3", 1000},        {KARA_PREOWNED, plain, {0.5f}, 2, "k_super4", 650},
        {KARA_LOWCOST, plain, {0.5f, 0.5f}, 1, "k_super5", 450}, {KARA_LOWCOST, plain, {0.4f, 0.5f}, 1, "k_super6", 250},
    };
    for (const row& r : rows) {
        // The points add up from row to row, so only the difference to the count before the
        // purchase can be compared.
        const int32_t before = g_companies.at(0).statusreeder;
        script_random(r.draws);
        const QString text = setup_new_ship(order_for(r.type, r.category), maintenance_choice::lowest);
        EXPECT_EQ(scripted_random_left(), 0u) << r.category.data();
        EXPECT_EQ(g_companies.at(0).statusreeder - before, r.points) << r.category.data();
        EXPECT_EQ(text, get_text(QString::fromLatin1(r.text))) << r.category.data();
        EXPECT_DOUBLE_EQ(g_ships.at(std::size_t(ship_cnt - 1)).bunker, r.bunker) << r.category.data();
    }
}

// The waiting days are stored as given, even -3, while the note needs at least 1 day. The value 1
// also covers the singular wording.
TEST_F(ship_purchase, delivery_days_go_into_the_waiting_days_and_a_note_only_when_above_zero) {
    const int32_t t = add_type(1999, 1000);
    for (int32_t days : {-3, 0, 1, 32}) {
        const QString text = setup_new_ship(order_for(t, KARA_HIGHTECH, days), maintenance_choice::lowest);
        EXPECT_EQ(g_ships.at(std::size_t(ship_cnt - 1)).wartezeit, days);
        EXPECT_EQ(text, get_text(QStringLiteral("k_super2")) + (days > 0 ? delivery_note(days) : QString())) << days;
    }
}

// A purchase takes a unit off the market only once the type is four years past its year, never below 0,
// and tells the group the new count.
TEST_F(ship_purchase, the_market_stock_follows_purchases_of_older_types) {
    // In 2000 the type of 1997 is three years old and that of 1996 four, so the pair stands on
    // either side of the limit.
    const int32_t young = add_type(1997, 1000);
    const int32_t old = add_type(1996, 1000);
    const int32_t empty = add_type(1990, 1000);
    g_shiptypes.at(std::size_t(empty)).maxshipavailable = 0;
    g_net_role = NET_MASTER;
    struct row {
        int32_t type, count;
        QStringList sent;
    };
    // A type already at 0 stays there but is still announced, whereas the young type sends nothing
    // because its count did not change.
    const row rows[] = {
        {young, 10, {}},
        {old, 9, {QStringLiteral("SI 1;%1;9").arg(old)}},
        {empty, 0, {QStringLiteral("SI 1;%1;0").arg(empty)}},
    };
    for (const row& r : rows) {
        sent.clear();
        // All three orders are low-cost, so the differing results come from the type's year and
        // not from the category.
        setup_new_ship(order_for(r.type, KARA_LOWCOST), maintenance_choice::lowest);
        EXPECT_EQ(g_shiptypes.at(std::size_t(r.type)).maxshipavailable, r.count);
        EXPECT_EQ(sent, r.sent);
    }
    // Outside a group the count changes all the same, and nothing is sent.
    g_net_role = NET_NONE;
    sent.clear();
    setup_new_ship(order_for(old, KARA_LOWCOST), maintenance_choice::lowest);
    // The count goes on from the 9 that the row above left, hence 8.
    EXPECT_EQ(g_shiptypes.at(std::size_t(old)).maxshipavailable, 8);
    EXPECT_TRUE(sent.isEmpty());
}

// No payment without a ship, no ship without a payment.
TEST_F(ship_purchase, a_purchase_that_cannot_create_the_ship_takes_no_money) {
    const int32_t t = offer_preowned();
    const kara_offer offer = g_kara;
    g_companies.at(8).barvermoegen = 1000;
    // There is no harbour 500, so the new ship has no place to start from. The company gets plenty
    // of cash so that money cannot be the reason for the failure.
    g_companies.at(1).hometown = 500;
    g_companies.at(1).barvermoegen = 1e8;
    QString text;
    EXPECT_THROW(do_kara_ai_buy(t, 8, QStringLiteral("Slot eight"), text), std::out_of_range); // pays nothing
    EXPECT_THROW(do_kara_ai_buy(t, 1, QStringLiteral("No home"), text), std::out_of_range);
    EXPECT_THROW(do_kara_ai_buy(555, 0, QStringLiteral("No type"), text), std::out_of_range);
    EXPECT_EQ(ship_cnt, 0);
    EXPECT_EQ(g_companies.at(8).barvermoegen, 1000);
    EXPECT_EQ(g_companies.at(1).barvermoegen, 1e8);
    EXPECT_EQ(g_companies.at(0).barvermoegen, 100000000);
    EXPECT_EQ(g_companies.at(0).statusreeder, 10);
    // A successful purchase sets kara_selected, so an equal offer shows that the failed ones did
    // not get that far.
    EXPECT_EQ(g_kara, offer);
    EXPECT_EQ(g_shiptypes.at(std::size_t(t)).maxshipavailable, 10);
    EXPECT_TRUE(text.isEmpty());
}

// A player's purchase pays the down share and any extra share without debt; too little cash buys nothing.
TEST_F(ship_purchase, a_players_purchase_is_paid_in_full_before_the_ship_exists) {
    offer_preowned();
    CompanyRecord& c = g_companies.at(0);
    c.aiplayer = 0;
    // One cent less than the payment: 60 % down and 20 % extra are 80 % of 12,250,000, or
    // 9,800,000.
    c.barvermoegen = 9800000 - 0.01;
    script_random({0.5f});
    QString text;
    EXPECT_EQ(buy_offered_ship(0, QStringLiteral("Mine"), 0.2, text), PAYMENT_REFUSED); // 80 % of 12,250,000
    EXPECT_EQ(ship_cnt, 0);
    EXPECT_EQ(c.barvermoegen, 9800000 - 0.01);
    EXPECT_EQ(c.statusreeder, 10);
    EXPECT_EQ(scripted_random_left(), 1u); // nothing drawn for a ship that is not built
    EXPECT_TRUE(text.isEmpty());

    c.barvermoegen = 9800000;
    // Cash equal to the payment is enough. The draw left over from the refused attempt now decides
    // the fuel.
    EXPECT_EQ(buy_offered_ship(0, QStringLiteral("Mine"), 0.2, text), PAYMENT_DONE);
    ASSERT_EQ(ship_cnt, 1);
    EXPECT_NEAR(c.barvermoegen, 0, 1e-6);
    EXPECT_NEAR(g_ships.at(0).kaufpreis, 9800000, 1e-6);
    EXPECT_NEAR(g_ships.at(0).hypowert, 2450000, 1e-6);
    EXPECT_EQ(text, get_text(QStringLiteral("k_super4")) + delivery_note(3));

    // The fee is taken even from an empty account, which goes below zero.
    charge_broker_fee(0);
    EXPECT_NEAR(c.barvermoegen, -BROKER_FEE, 1e-6);
}

// Without a default level the player is not asked; with one, yes gives that level and its cost.
TEST_F(ship_purchase, a_players_new_ship_gets_the_default_maintenance_only_on_yes) {
    const int32_t t = add_type(1999, 1000);
    int questions = 0;
    int16_t answer = 1;
    // The hook is set once and captures by reference, so each row changes the reply through answer
    // and starts its own count of questions.
    g_hooks.kit.ask_yes_no = [&](const QString& question) {
        EXPECT_EQ(question, get_text(QStringLiteral("kara_maintlevel")));
        ++questions;
        return answer;
    };
    struct row {
        int32_t preset;
        int16_t answer;
        int questions, level;
    };
    // A preset of 0 means no default. Otherwise yes gives the level one below the preset, 2
    // becoming level 1 and 4 becoming level 3, while no leaves the lowest level, 4.
    for (const row& r : {row{0, 1, 0, 4}, row{2, 1, 1, 1}, row{2, 0, 1, 4}, row{4, 1, 1, 3}}) {
        g_companies.at(0).maintainance = r.preset;
        answer = r.answer;
        questions = 0;
        setup_new_ship(order_for(t, KARA_HIGHTECH), maintenance_choice::ask_player);
        const ShipRecord& s = g_ships.at(std::size_t(ship_cnt - 1));
        EXPECT_EQ(questions, r.questions) << r.preset;
        EXPECT_EQ(s.maintlevel, r.level) << r.preset;
        EXPECT_DOUBLE_EQ(s.maintcost, daily_maintenance_cost(0.9, 400000, 4520, r.level)) << r.preset;
        EXPECT_EQ(s.maintcost > 0, r.level < 4) << r.preset;
    }
}

// Each level down takes away a quarter of the cost at level 0: 13,100 falls to 9,825 at level 1,
// 3,275 at level 3 and nothing at level 4. A result below 1 a day counts as 0.
TEST(maintenance_cost, follows_condition_price_running_cost_and_level) {
    struct row {
        double condition, kaufpreis, betriebskosten;
        int32_t level;
        double cost;
    };
    // In the last two rows a price of 0 leaves only the running cost, of which 90 % counts: 4
    // gives 3.6, and level 2 halves that to 1.8.
    const row rows[] = {
        {0.9, 10000000, 5000, 1, 9825},       {0.9, 10000000, 5000, 3, 3275},
        {0.735, 12250000, 700, 3, 7136.9375}, {0.735, 12250000, 700, 4, 0},
        {0.9, 10000000, 5000, 0, 13100},      {1.0, 0, 2, 3, 0}, // 0.45 a day is below 1
        {1.0, 0, 4, 2, 1.8},
    };
    for (const row& r : rows)
        EXPECT_NEAR(daily_maintenance_cost(r.condition, r.kaufpreis, r.betriebskosten, r.level), r.cost, 1e-6)
            << r.condition << " " << r.level;
}
