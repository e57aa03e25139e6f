// Selling ships to the broker: the offer, the mortgage check, the stock, the status points, the sold ship's slot.
#include "broker_fixture.h"

#include "broker/ship_sale.h"
#include "game/day_step.h"
#include "game/hour_tick.h"
#include "simulation/movement.h"

#include <stdexcept>

namespace {

class ship_sale : public broker_world {
protected:
    void SetUp() override {
        broker_world::SetUp();
        type_ = add_type(1990, 20000); // market price 16,666,666.67 in 2000
        g_cur_company = 0;
    }
    int32_t add_own_ship(double condition, double mortgage) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.s_info_idx = type_;
        s.ownerindex = 0;
        s.schiffszustand = condition;
        s.hypowert = mortgage;
        s.ausgangsortidx = 1;
        return append_ship(s);
    }
    int32_t type_ = 0;
};

} // namespace

// Condition 0.9 of a ship whose type's market price is 16,666,666.67: the broker offers 12,000,000; with a
// mortgage of 5,000,000 the company receives 7,000,000, also as other income.
TEST_F(ship_sale, the_owner_receives_the_offer_less_the_mortgage) {
    const int32_t s = add_own_ship(0.9, 5000000);
    g_net_role = NET_MASTER;
    CompanyRecord& c = g_companies.at(0);
    const double cash = c.barvermoegen;
    offer_ship_for_sale(s);
    EXPECT_EQ(g_kara.kara_selected, s);
    EXPECT_NEAR(g_kara.kara_price, 12000000, 1e-6);
    EXPECT_EQ(sell_ship(), SALE_DONE);
    EXPECT_NEAR(c.barvermoegen - cash, 7000000, 1e-6);
    EXPECT_NEAR(c.einverk, 7000000, 1e-6);
    EXPECT_EQ(g_ships.at(std::size_t(s)).valid, SHIP_REMOVED);
    EXPECT_EQ(g_ships.at(std::size_t(s)).hypowert, 5000000); // the record keeps its values
    EXPECT_EQ(g_shiptypes.at(std::size_t(type_)).maxshipavailable, 11);
    EXPECT_EQ(sent, QStringList{QStringLiteral("SI 1;%1;11").arg(type_)});
    EXPECT_EQ(c.statusreeder, 9); // a type ten years old costs one point

    // A ship sold already cannot be sold again.
    EXPECT_EQ(sell_ship(), SALE_NOT_IN_SERVICE);
    EXPECT_NEAR(c.barvermoegen - cash, 7000000, 1e-6);
    EXPECT_EQ(g_shiptypes.at(std::size_t(type_)).maxshipavailable, 11);
}

// An offer equal to the mortgage sells (for nothing); a cent more of mortgage keeps the ship.
TEST_F(ship_sale, an_offer_below_the_mortgage_changes_nothing) {
    const int32_t refused = add_own_ship(0.9, 12000000.01);
    const int32_t equal = add_own_ship(0.9, 12000000);
    CompanyRecord& c = g_companies.at(0);
    const double cash = c.barvermoegen;
    offer_ship_for_sale(refused);
    EXPECT_EQ(sell_ship(), SALE_BELOW_MORTGAGE);
    EXPECT_EQ(g_ships.at(std::size_t(refused)).valid, SHIP_IN_SERVICE);
    EXPECT_EQ(c.barvermoegen, cash);
    EXPECT_EQ(c.statusreeder, 10);
    EXPECT_EQ(g_shiptypes.at(std::size_t(type_)).maxshipavailable, 10);
    offer_ship_for_sale(equal);
    EXPECT_EQ(sell_ship(), SALE_DONE);
    EXPECT_NEAR(c.barvermoegen, cash, 1e-6);
}

TEST_F(ship_sale, a_young_ship_costs_more_status_points) {
    struct row {
        double built;
        int32_t points;
    };
    for (const row& r : {row{2001, 4}, row{2000, 4}, row{1999, 4}, row{1998, 3}, row{1997, 3}, row{1996, 2},
                         row{1995, 2}, row{1994, 1}, row{1960, 1}, row{1998.5, 3}, row{1997.5, 3}})
        EXPECT_EQ(sale_reputation_loss(r.built, 2000), r.points) << r.built;

    // The points never go below 0.
    g_shiptypes.at(std::size_t(type_)).baujahr = 2000;
    g_companies.at(0).statusreeder = 2;
    offer_ship_for_sale(add_own_ship(1.0, 0));
    EXPECT_EQ(sell_ship(), SALE_DONE);
    EXPECT_EQ(g_companies.at(0).statusreeder, 0);
}

// A pick whose offer cannot be computed leaves no price of another floor behind, and the sale that follows
// pays nothing.
TEST_F(ship_sale, a_failed_pick_never_sells_at_another_floors_price) {
    const int32_t s = add_own_ship(0.9, 0);
    g_ships.at(std::size_t(s)).s_info_idx = 999;
    g_kara.kara_price = 50000000; // a new ship's price from an offer floor
    const double cash = g_companies.at(0).barvermoegen;
    EXPECT_THROW(offer_ship_for_sale(s), std::out_of_range);
    EXPECT_EQ(g_kara.kara_selected, s);
    EXPECT_EQ(g_kara.kara_price, 0);
    EXPECT_THROW(sell_ship(), std::out_of_range);
    EXPECT_EQ(g_companies.at(0).barvermoegen, cash);
    EXPECT_EQ(g_ships.at(std::size_t(s)).valid, SHIP_IN_SERVICE);
}

// A ship at sea can be sold with its freight and route; nothing in the world points at its slot afterwards
// and the day and the hour pass it by. A ship at its berth frees the berth.
TEST_F(ship_sale, a_sold_ship_is_left_alone_by_the_world) {
    add_goods(GoodsRecord{});
    const int32_t at_sea = add_ship_at_sea({{3.4, -6.4, 0}, {-20, -10, 5000}}, 15);
    ShipRecord& sea = g_ships.at(std::size_t(at_sea));
    sea.s_info_idx = type_;
    sea.ownerindex = 0;
    sea.schiffszustand = 0.8;
    sea.zielortidx = 0;
    sea.currentroutenpos = 100;
    add_cargo(sea, CargoRecord{0, 0, 10000, 5, 50, 10, 100, OFFER_OPEN});
    const int32_t berthed = add_own_ship(0.8, 0);
    g_ships.at(std::size_t(berthed)).liegehafen = 1;
    g_ships.at(std::size_t(berthed)).liegeplatz = 3;
    g_harbours.at(1).berth_table.at(3) = int16_t(berthed);

    for (int32_t s : {at_sea, berthed}) {
        offer_ship_for_sale(s);
        ASSERT_EQ(sell_ship(), SALE_DONE);
    }
    EXPECT_EQ(cargo_count(g_ships.at(std::size_t(at_sea))), 1);
    EXPECT_EQ(route_count(g_ships.at(std::size_t(at_sea))), 2);
    for (int32_t h = 0; h < glob_hafen_cnt; ++h)
        for (int i = 0; i < BERTH_SLOTS_USABLE; ++i) {
            const int16_t slot = g_harbours.at(std::size_t(h)).berth_table.at(std::size_t(i));
            EXPECT_TRUE(slot != at_sea && slot != berthed) << h << " " << i;
        }
    EXPECT_EQ(g_ships.at(std::size_t(berthed)).liegehafen, NO_HARBOUR);
    EXPECT_EQ(g_ships.at(std::size_t(berthed)).liegeplatz, NO_BERTH);

    const ShipRecord before = g_ships.at(std::size_t(at_sea));
    move_ships(1);
    do_daystep();
    const ShipRecord& after = g_ships.at(std::size_t(at_sea));
    EXPECT_EQ(after.currentroutenpos, before.currentroutenpos);
    EXPECT_EQ(after.posx, before.posx);
    EXPECT_EQ(after.bunker, before.bunker);
    EXPECT_EQ(after.c_frachtlimit.item(1), before.c_frachtlimit.item(1));
    EXPECT_EQ(after.auf_see, 1);
    EXPECT_EQ(after.schiffszustand, before.schiffszustand);
    EXPECT_EQ(after.ausshiptotal, before.ausshiptotal); // no running cost, wear or interest for a sold ship
}

// The group's datagram is a courtesy: a send that fails does not stop the sale.
TEST_F(ship_sale, a_failed_send_to_the_group_is_ignored) {
    g_net_role = NET_SLAVE;
    join_recorded_group([](const QString&) { throw std::runtime_error("network down"); });
    offer_ship_for_sale(add_own_ship(0.5, 0));
    EXPECT_EQ(sell_ship(), SALE_DONE);
    EXPECT_EQ(g_shiptypes.at(std::size_t(type_)).maxshipavailable, 11);
    EXPECT_EQ(g_companies.at(0).statusreeder, 9);
}

// The sale floor's texts: the data of a ship of 1990 in 2000, the offer with the mortgage paid off from it.
TEST_F(ship_sale, the_data_and_the_offer_in_words) {
    const int32_t s = add_own_ship(0.9, 5000000);
    g_ships.at(std::size_t(s)).kaufpreis = 8000000;
    ShipTypeRecord& t = g_shiptypes.at(std::size_t(type_));
    t.max_geschw = 16;
    t.TEU = 800;
    const QString crlf = QStringLiteral("\r\n");
    const auto text = [](const char* key) { return get_text(QString::fromLatin1(key)); };
    const text_columns c = sale_data_columns(s);
    EXPECT_EQ(c.labels, text("k_built") + QStringLiteral(" ") + crlf + QLatin1Char(' ') + text("k_speed") +
                            QStringLiteral(" ") + crlf + QStringLiteral(" TEUs: ") + crlf + QLatin1Char(' ') +
                            text("k_refrig") + QStringLiteral(" ") + crlf + QLatin1Char(' ') + text("k_passengers") +
                            QStringLiteral(" ") + crlf + text("k_condition") + QStringLiteral(" ") + crlf +
                            text("k_mortgage") + QStringLiteral(" "));
    EXPECT_EQ(c.values, QStringLiteral("1990 (") + text("k_age") + QStringLiteral(" 10 years)") + crlf +
                            QStringLiteral("16.0 kn") + crlf + QStringLiteral("800") + crlf + QStringLiteral("0") + crlf +
                            QStringLiteral("0") + crlf + QStringLiteral("90.0%") + crlf +
                            QStringLiteral("5,000,000.00 USD ") + text("k_mortgage2"));
    EXPECT_EQ(sale_offer_text(s, 12000000),
              text("k_origin1a") + QStringLiteral(" 8,000,000.00 USD ") + text("k_origin1b") + crlf + text("k_origin1d") +
                  QStringLiteral(" 12,000,000.00 USD ") + text("k_origin1c") + QStringLiteral(" 5,000,000.00 USD ") +
                  crlf + text("k_origin1f") + QStringLiteral(" 7,000,000.00 USD "));
    // Without a mortgage: no mortgage line, no mortgage in the offer; the net amount is the offer.
    g_ships.at(std::size_t(s)).hypowert = 0;
    g_ships.at(std::size_t(s)).schiffszustand = 0.05;
    EXPECT_EQ(sale_data_columns(s).values.split(crlf).size(), 6);
    EXPECT_TRUE(sale_data_columns(s).values.endsWith(QStringLiteral("05.0%")));
    EXPECT_EQ(sale_offer_text(s, 12000000).split(crlf).at(1), text("k_origin1d") + QStringLiteral(" 12,000,000.00 USD "));
    EXPECT_TRUE(sale_offer_text(s, 12000000).endsWith(text("k_origin1f") + QStringLiteral(" 12,000,000.00 USD ")));
}

// A mortgage of 12,000,000.01 against an offer of 12,000,000 is refused, and the text says why.
TEST_F(ship_sale, a_mortgage_above_the_offer_is_refused_and_explained) {
    const int32_t s = add_own_ship(0.9, 12000000.01);
    offer_ship_for_sale(s);
    const double offer = g_kara.kara_price;
    const QStringList lines = sale_offer_text(s, offer).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(1).startsWith(get_text(QStringLiteral("k_origin1e"))));
    EXPECT_EQ(lines.at(2), get_text(QStringLiteral("k_origin2")));
    EXPECT_EQ(sell_ship(), SALE_BELOW_MORTGAGE);
    EXPECT_EQ(g_ships.at(std::size_t(s)).valid, SHIP_IN_SERVICE);
}
