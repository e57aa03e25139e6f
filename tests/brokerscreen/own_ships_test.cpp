// The floors for the company's own ships offscreen: the sale with its mortgage check, the equipment packages.
#include "broker_screen_fixture.h"

#include "broker/equipment.h"
#include "broker/ship_sale.h"
#include "platform/widgets/picbuf_widget.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTimer>

namespace {

class own_ships : public broker_screen {
protected:
    void SetUp() override {
        broker_screen::SetUp();
        // Market price 16,666,666.67 in 2030: a type of 2020 at 20,000 thousand USD.
        type_ = add_floor_type(QStringLiteral("Old Box"), QStringLiteral("CARGO"), QStringLiteral("CONTAINER"), 2020);
    }
    int32_t type_ = 0;
};

} // namespace

// A ship still being delivered cannot be picked for sale; a ship of condition 0.9 gets the offer 12,000,000.
TEST_F(own_ships, the_sale_floor_lists_the_ships_and_shows_the_offer) {
    add_own_ship(QStringLiteral("Anna"), type_, 0, 5000000);
    add_own_ship(QStringLiteral("Bea"), type_, 1);
    enter();
    ride_to(209);
    EXPECT_EQ(form->kara_mode, KARA_INVOICE);
    EXPECT_TRUE(form->Frame4->isVisible());
    EXPECT_FALSE(form->Picbuf_shipsell->isVisible());
    EXPECT_EQ(form->Label_offer3->text(), shown(get_text(QStringLiteral("karainfo5"))));
    ASSERT_EQ(form->List_shipsell->count(), 2);
    EXPECT_EQ(form->List_shipsell->item(1)->text(), QStringLiteral("Bea ") + get_text(QStringLiteral("kara_ada5a4")));
    point(300, 530); // the invoice's buttons lie under the sale frame: nothing lights
    EXPECT_FALSE(form->Image_high2->isVisible());

    form->List_shipsell->setCurrentRow(1);
    EXPECT_EQ(boxes, QStringList{box("kara_msgdel1")});
    EXPECT_EQ(form->List_shipsell->currentRow(), -1);

    form->List_shipsell->setCurrentRow(0);
    EXPECT_EQ(g_kara.kara_selected, 0);
    EXPECT_NEAR(g_kara.kara_price, 12000000, 1e-6);
    EXPECT_TRUE(form->Picbuf_shipsell->isVisible());
    EXPECT_EQ(form->Picbuf_shipsell->geometry(), QRect(176, 10, 477, 150));
    EXPECT_TRUE(form->Timer_sell->isActive());
    EXPECT_EQ(form->Label_info3b->text(), shown(sale_data_columns(0).values));
    EXPECT_EQ(form->Label_offer3->text(), shown(sale_offer_text(0, g_kara.kara_price)));
}

// The sale: 12,000,000 less the 5,000,000 mortgage to the cash, the unit back on the market, the status points
// of a ten-year-old ship, and back to the elevator.
TEST_F(own_ships, selling_a_ship) {
    add_own_ship(QStringLiteral("Anna"), type_, 0, 5000000);
    g_net_role = NET_MASTER;
    CompanyRecord& c = g_companies.at(0);
    const double cash = c.barvermoegen;
    enter();
    ride_to(209);
    form->teg3dp6->click();
    EXPECT_EQ(boxes, QStringList{box("k_sellwhich")});
    form->List_shipsell->setCurrentRow(0);
    boxes.clear();
    form->teg3dp6->click();
    EXPECT_EQ(boxes, QStringList{box("k_sellok")});
    EXPECT_NEAR(c.barvermoegen - cash, 7000000, 1e-6);
    EXPECT_EQ(c.statusreeder, 9);
    EXPECT_EQ(g_ships.at(0).valid, SHIP_REMOVED);
    EXPECT_EQ(g_shiptypes.at(std::size_t(type_)).maxshipavailable, 5);
    EXPECT_EQ(sent, QStringList{QStringLiteral("SI 1;%1;5").arg(type_)});
    EXPECT_FALSE(form->Frame4->isVisible());
    EXPECT_EQ(form->kara_mode, KARA_ELEVATOR);
    EXPECT_TRUE(form->label_reeder[1]->text().contains(QStringLiteral("S=9")));
}

TEST_F(own_ships, a_mortgage_above_the_offer_blocks_the_sale) {
    add_own_ship(QStringLiteral("Anna"), type_, 0, 12000000.01);
    enter();
    ride_to(209);
    form->List_shipsell->setCurrentRow(0);
    EXPECT_TRUE(form->Label_offer3->text().endsWith(get_text(QStringLiteral("k_origin2"))));
    form->teg3dp6->click();
    EXPECT_EQ(boxes, QStringList{box("k_sellmortg")});
    EXPECT_EQ(g_ships.at(0).valid, SHIP_IN_SERVICE);
    EXPECT_TRUE(form->Frame4->isVisible());
}

// The equipment floor: the card, a package bought for a ship awaiting delivery, the same package again, and
// a package the cash cannot cover.
TEST_F(own_ships, the_equipment_floor) {
    add_own_ship(QStringLiteral("Anna"), type_);
    add_own_ship(QStringLiteral("Bea"), type_, 1);
    CompanyRecord& c = g_companies.at(0);
    c.barvermoegen = 600000;
    enter();
    ride_to(208);
    EXPECT_EQ(form->kara_mode, KARA_EQUIPMENT);
    EXPECT_TRUE(form->Frame_equip->isVisible());
    ASSERT_EQ(form->List_eqship->count(), 2);
    EXPECT_EQ(form->List_eqship->item(1)->data(Qt::UserRole).toInt(), 1);
    ASSERT_EQ(form->List_eqoffer->count(), 2);

    form->List_eqoffer->setCurrentRow(0); // a package before a ship
    EXPECT_EQ(boxes, QStringList{box("equip_info1")});
    EXPECT_TRUE(form->Label_equip3->text().isEmpty());
    boxes.clear();
    form->List_eqoffer->setCurrentRow(-1);
    form->Command_equip2->click();
    EXPECT_EQ(boxes, QStringList{box("equip_info1")});

    form->List_eqship->setCurrentRow(1);
    EXPECT_EQ(g_kara.kara_selected, 1);
    EXPECT_EQ(form->Label_equip->text(), shown(equipment_card(1)));
    boxes.clear();
    form->Command_equip2->click();
    EXPECT_EQ(boxes, QStringList{box("equip_info2")});

    form->List_eqoffer->setCurrentRow(1);
    EXPECT_EQ(form->Label_equip3->text(), shown(get_text(QStringLiteral("equip_item2"))));
    boxes.clear();
    form->Command_equip2->click();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(g_ships.at(1).antipirateshield, 2);
    EXPECT_DOUBLE_EQ(c.barvermoegen, 20000);
    EXPECT_TRUE(form->Label_equip->text().endsWith(get_text(QStringLiteral("equip_status2"))));
    EXPECT_TRUE(form->label_reeder[0]->text().contains(QStringLiteral("20,000.00 USD")));

    form->Command_equip2->click();
    EXPECT_EQ(boxes, QStringList{box("equip_haveit")});
    form->List_eqoffer->setCurrentRow(0);
    boxes.clear();
    form->Command_equip2->click();
    EXPECT_EQ(boxes, QStringList{box("equip_nomoney")});
    EXPECT_EQ(g_ships.at(1).antipirateshield, 2);
    EXPECT_DOUBLE_EQ(c.barvermoegen, 20000);

    form->Command1->click();
    EXPECT_FALSE(form->Frame_equip->isVisible());
    EXPECT_EQ(form->kara_mode, KARA_ELEVATOR);
}
