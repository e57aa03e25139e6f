// The equipment floor: package prices, fitting and replacing a package, the cash check, the ship card.
#include "broker_fixture.h"

#include "broker/equipment.h"

namespace {

// Checks prices, purchases and the ship card of the equipment floor against one ship type and
// company 0. SetUp registers the type and sets the cash; a test that needs a ship then appends
// one, calls the function and reads the result back from the global company and ship tables.
// Expected wording mostly comes from the loaded language texts, so these tests pin figures, layout
// and the choice of text.
const QString CRLF = QStringLiteral("\r\n");

QString text(const char* key) { return get_text(QString::fromLatin1(key)); }

class equipment : public broker_world {
protected:
    // Needs type_, so it can only run after SetUp; returns the ship's index in g_ships.
    int32_t add_own_ship(int32_t newly_bought = 0) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.name1 = QStringLiteral("Anna");
        s.s_info_idx = type_;
        s.neukauft = newly_bought;
        return append_ship(s);
    }
    void SetUp() override {
        // Must come first: it resets the world and gives company 0 a cash of 100,000,000, which
        // would overwrite the amount set below.
        broker_world::SetUp();
        // The fractional year makes the card's rounding visible: 1998.6 is shown as 1999.
        type_ = add_type(1998.6, 20000);
        ShipTypeRecord& t = g_shiptypes.at(std::size_t(type_));
        t.max_geschw = 18;
        t.dwt = 45000;
        g_companies.at(0).barvermoegen = 1000000;
    }
    int32_t type_ = 0;
};

} // namespace

TEST_F(equipment, two_packages_and_their_prices) {
    EXPECT_EQ(equipment_price(EQUIPMENT_PACKAGE1), 280000);
    EXPECT_EQ(equipment_price(EQUIPMENT_PACKAGE2), 580000);
    EXPECT_EQ(equipment_price(3), 0);
    EXPECT_EQ(equipment_packages(), (std::vector<broker_list_item>{{text("kara_offers_eq1"), 1}, {text("kara_offers_eq2"), 2}}));
    EXPECT_EQ(equipment_description(1), text("equip_item1"));
    EXPECT_EQ(equipment_description(2), text("equip_item2"));
    EXPECT_TRUE(equipment_description(0).isEmpty());
    // A number that is no package falls back to the status text of an unequipped ship.
    EXPECT_EQ(equipment_status_line(7), text("equip_status0"));
}

// A ship awaiting delivery can be equipped; the same package again costs nothing; package 1 replaces 2 at its
// full price.
TEST_F(equipment, fitting_buying_again_and_replacing) {
    const int32_t s = add_own_ship(1);
    CompanyRecord& c = g_companies.at(0);
    EXPECT_EQ(buy_equipment(0, s, EQUIPMENT_PACKAGE2), EQUIPMENT_FITTED);
    EXPECT_EQ(g_ships.at(std::size_t(s)).antipirateshield, 2);
    EXPECT_DOUBLE_EQ(c.barvermoegen, 420000);
    EXPECT_DOUBLE_EQ(c.ausgaben, 580000);
    // The cash of 420,000 is below the price of 580,000 here, so this answer also shows that the
    // fitted package is compared before the cash.
    EXPECT_EQ(buy_equipment(0, s, EQUIPMENT_PACKAGE2), EQUIPMENT_ALREADY_FITTED);
    EXPECT_DOUBLE_EQ(c.barvermoegen, 420000);
    EXPECT_EQ(buy_equipment(0, s, EQUIPMENT_PACKAGE1), EQUIPMENT_FITTED);
    EXPECT_EQ(g_ships.at(std::size_t(s)).antipirateshield, 1);
    // Nothing is credited for the replaced package: 420,000 - 280,000 = 140,000.
    EXPECT_DOUBLE_EQ(c.barvermoegen, 140000);
}

// Cash equal to the price is enough and leaves 0; a cent less buys nothing.
TEST_F(equipment, the_cash_must_cover_the_price) {
    const int32_t s = add_own_ship();
    CompanyRecord& c = g_companies.at(0);
    c.barvermoegen = 279999.99;
    EXPECT_EQ(buy_equipment(0, s, EQUIPMENT_PACKAGE1), EQUIPMENT_NO_MONEY);
    // A refused purchase must leave both the ship and the cash untouched.
    EXPECT_EQ(g_ships.at(std::size_t(s)).antipirateshield, 0);
    EXPECT_DOUBLE_EQ(c.barvermoegen, 279999.99);
    c.barvermoegen = 280000;
    EXPECT_EQ(buy_equipment(0, s, EQUIPMENT_PACKAGE1), EQUIPMENT_FITTED);
    EXPECT_DOUBLE_EQ(c.barvermoegen, 0);
}

// A type without container slots shows its cargo in tonnes; one without passengers no passenger line.
TEST_F(equipment, the_card_by_the_type_and_the_package) {
    const int32_t s = add_own_ship();
    EXPECT_EQ(equipment_card(s), QStringLiteral("Anna:") + CRLF + CRLF + text("k_built") + QStringLiteral(" 1999") + CRLF +
                                     QLatin1Char(' ') + text("k_speed") + QStringLiteral(" 18.0 kn") + CRLF +
                                     QStringLiteral(" Cargo: 45,000 t") + CRLF + CRLF + text("equip_status0"));
    // The deadweight stays at 45,000, so the second card shows that container slots replace the
    // tonnage line rather than add to it.
    ShipTypeRecord& t = g_shiptypes.at(std::size_t(type_));
    t.TEU = 1700;
    t.kuehlschiff_TEU = 150;
    t.anzahl_passagiere = 12;
    // Set directly, without a purchase, because the card reads only the ship's stored package.
    g_ships.at(std::size_t(s)).antipirateshield = 2;
    EXPECT_EQ(equipment_card(s), QStringLiteral("Anna:") + CRLF + CRLF + text("k_built") + QStringLiteral(" 1999") + CRLF +
                                     QLatin1Char(' ') + text("k_speed") + QStringLiteral(" 18.0 kn") + CRLF +
                                     QStringLiteral(" TEUs: 1,700") + CRLF + QLatin1Char(' ') + text("k_refrig") +
                                     QStringLiteral(" 150") + CRLF + QLatin1Char(' ') + text("k_passengers") +
                                     QStringLiteral(" 12") + CRLF + CRLF + text("equip_status2"));
}
