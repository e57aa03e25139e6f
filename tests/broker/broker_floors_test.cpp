// The broker building's floors: which types each offer floor lists in which year, the own-ship lists, the
// sale floor's market text and the owner line.
#include "broker_fixture.h"

#include "broker/broker_floors.h"
#include "core/formats.h"

namespace {

class broker_floors : public broker_world {
protected:
    static int32_t add_class_type(const QString& name, const QString& ship_class, const QString& kind, double year,
                                  int32_t stock = 3) {
        const int32_t t = add_type(year, 10000, kind);
        ShipTypeRecord& r = g_shiptypes.at(std::size_t(t));
        r.schiffsname = name;
        r.kategorie_typ = ship_class;
        r.maxshipavailable = stock;
        return t;
    }
    static std::vector<broker_list_item> list_of(int16_t floor) { return floor_type_list(*offer_floor_of(floor)); }
    static QStringList texts_of(int16_t floor) {
        QStringList texts;
        for (const broker_list_item& item : list_of(floor))
            texts << item.text;
        return texts;
    }
    static int32_t add_own_ship(const QString& name, int32_t owner, int32_t newly_bought, int32_t valid = SHIP_IN_SERVICE) {
        ShipRecord s;
        s.valid = valid;
        s.name1 = name;
        s.ownerindex = owner;
        s.neukauft = newly_bought;
        return append_ship(s);
    }
};

const QString CARGO = QStringLiteral("CARGO");
const QString SPECIAL = QStringLiteral("SPECIAL");
const QString LINERS = QStringLiteral("LINERS");
const QString TANKER = QStringLiteral("TANKER");
const QString FERRY = QStringLiteral("FERRY");

} // namespace

// In 2030: a type of 2022 (age 8) is pre-owned, not new; one of 2030 is new and shows no stock; one of 2026
// shows its stock before its name.
TEST_F(broker_floors, the_age_bands_of_2030_and_the_stock_shown_from_four_years_on) {
    set_date(2030, 6, 1);
    const int32_t old = add_class_type(QStringLiteral("Old Box"), CARGO, CARGO, 2022);
    const int32_t fresh = add_class_type(QStringLiteral("New Box"), CARGO, CARGO, 2030);
    const int32_t middle = add_class_type(QStringLiteral("Mid Box"), CARGO, CARGO, 2026, 3);
    EXPECT_EQ(list_of(FLOOR_NEW_CARGO), (std::vector<broker_list_item>{{QStringLiteral("New Box"), fresh},
                                                                        {QStringLiteral("3x Mid Box"), middle}}));
    EXPECT_EQ(list_of(FLOOR_PREOWNED), (std::vector<broker_list_item>{{QStringLiteral("3x Old Box"), old}}));
    for (int16_t floor : {FLOOR_LINERS, FLOOR_TANKERS, FLOOR_SPECIAL, FLOOR_LOWCOST})
        EXPECT_TRUE(texts_of(floor).isEmpty()) << floor;
}

// Class and kind: the tanker floor takes only special ships of kind TANKER; a cargo tanker is on no new-ship
// floor, but on the pre-owned or low-cost floor when its age fits.
TEST_F(broker_floors, each_floor_takes_its_class_and_kind) {
    set_date(2030, 6, 1);
    add_class_type(QStringLiteral("Gas Carrier"), SPECIAL, TANKER, 2028);
    add_class_type(QStringLiteral("Cargo Tanker"), CARGO, TANKER, 2028);
    add_class_type(QStringLiteral("Tug"), SPECIAL, QStringLiteral("CARGO"), 2000);
    add_class_type(QStringLiteral("Ferry"), LINERS, FERRY, 2029);
    add_class_type(QStringLiteral("Old Cargo Tanker"), CARGO, TANKER, 2010);
    add_class_type(QStringLiteral("tanker kind"), SPECIAL, QStringLiteral("tanker"), 2028); // letter case counts
    EXPECT_EQ(texts_of(FLOOR_TANKERS), QStringList{QStringLiteral("Gas Carrier")});
    EXPECT_EQ(texts_of(FLOOR_LINERS), QStringList{QStringLiteral("Ferry")});
    EXPECT_TRUE(texts_of(FLOOR_NEW_CARGO).isEmpty());
    EXPECT_EQ(texts_of(FLOOR_SPECIAL), (QStringList{QStringLiteral("3x Tug"), QStringLiteral("tanker kind")}));
    EXPECT_TRUE(texts_of(FLOOR_PREOWNED).isEmpty());
    EXPECT_EQ(texts_of(FLOOR_LOWCOST), (QStringList{QStringLiteral("3x Tug"), QStringLiteral("3x Old Cargo Tanker")}));
}

// In 2060 the ages count from 2057; a type of a later year, or with nothing on the market, is never listed.
TEST_F(broker_floors, ages_count_from_2057_and_empty_stock_is_not_listed) {
    set_date(2060, 6, 1);
    EXPECT_EQ(listing_year(), 2057);
    add_class_type(QStringLiteral("A"), CARGO, CARGO, 2050); // 7 years by 2057: new, not pre-owned
    add_class_type(QStringLiteral("B"), CARGO, CARGO, 2049); // 8 years: pre-owned
    add_class_type(QStringLiteral("Future"), CARGO, CARGO, 2058);
    add_class_type(QStringLiteral("Sold out"), CARGO, CARGO, 2055, 0);
    EXPECT_EQ(texts_of(FLOOR_NEW_CARGO), QStringList{QStringLiteral("3x A")});
    EXPECT_EQ(texts_of(FLOOR_PREOWNED), QStringList{QStringLiteral("3x B")});
    EXPECT_TRUE(texts_of(FLOOR_LOWCOST).isEmpty());
}

TEST_F(broker_floors, a_type_of_fractional_year_keeps_its_band_edges_exact) {
    set_date(2030, 6, 1);
    add_class_type(QStringLiteral("Late 2022"), CARGO, CARGO, 2022.4); // 7.6 years: still new
    add_class_type(QStringLiteral("Just 35"), CARGO, CARGO, 1995);     // 35 years: too old for every floor
    EXPECT_EQ(texts_of(FLOOR_NEW_CARGO), QStringList{QStringLiteral("3x Late 2022")});
    EXPECT_TRUE(texts_of(FLOOR_PREOWNED).isEmpty());
    EXPECT_TRUE(texts_of(FLOOR_LOWCOST).isEmpty());
}

TEST_F(broker_floors, only_the_six_offer_floors_have_types_and_films) {
    const struct {
        int16_t floor;
        const char* category;
        const char* video;
    } table[] = {{201, "liners", "liners"},   {202, "tanker", "hightech"},   {203, "hightech", "hightech"},
                 {204, "special", "special"}, {205, "preowned", "preowned"}, {206, "lowcost", "lowcost"}};
    for (const auto& row : table) {
        const offer_floor* f = offer_floor_of(row.floor);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(QString(f->category), QLatin1String(row.category));
        EXPECT_EQ(QString(f->video), QLatin1String(row.video));
    }
    for (int16_t floor : {200, 207, 208, 209, 210})
        EXPECT_EQ(offer_floor_of(floor), nullptr);
}

// A ship still being delivered is listed with the suffix; on the sale floor it cannot be picked for sale.
TEST_F(broker_floors, own_ships_in_service_with_the_delivery_suffix) {
    add_own_ship(QStringLiteral("Anna"), 0, 0);
    add_own_ship(QStringLiteral("Other"), 1, 0);
    add_own_ship(QStringLiteral("Sold"), 0, 0, SHIP_REMOVED);
    add_own_ship(QStringLiteral("Brand New"), 0, 1);
    const QString pending = QStringLiteral("Brand New ") + get_text(QStringLiteral("kara_ada5a4"));
    EXPECT_EQ(own_ship_list(0, true), (std::vector<broker_list_item>{{QStringLiteral("Anna"), 0}, {pending, NOT_FOR_SALE}}));
    EXPECT_EQ(own_ship_list(0, false), (std::vector<broker_list_item>{{QStringLiteral("Anna"), 0}, {pending, 3}}));
    EXPECT_TRUE(own_ship_list(2, true).empty());
}

TEST_F(broker_floors, the_market_text_follows_the_cycle_then_the_price_index) {
    glob_skonjunktur = 1.11;
    glob_konjunktur_mul = 0.5;
    EXPECT_EQ(sale_market_text(), get_text(QStringLiteral("karainfo3")));
    glob_skonjunktur = 1.1;
    glob_konjunktur_mul = 0.9;
    EXPECT_EQ(sale_market_text(), get_text(QStringLiteral("karainfo5")));
    glob_konjunktur_mul = 0.89;
    EXPECT_EQ(sale_market_text(), get_text(QStringLiteral("karainfo4")));
}

// The pattern "#" writes nothing for 0, so the line says "S=0" itself; negative points keep their sign.
TEST_F(broker_floors, the_owner_line_writes_zero_status_points) {
    CompanyRecord& c = g_companies.at(0);
    c.namereeder = QStringLiteral("Anna");
    c.statusreeder = 0;
    c.barvermoegen = 1500;
    const QString head = get_text(QStringLiteral("shipowner1")) + QStringLiteral(" Anna\r\n");
    const QString cash = QStringLiteral(", ") + get_text(QStringLiteral("money2")) + QStringLiteral(" 1,500.00 USD");
    EXPECT_EQ(shipowner_line(0), head + QStringLiteral("S=0") + cash);
    c.statusreeder = -3;
    EXPECT_EQ(shipowner_line(0), head + QStringLiteral("S=-3") + cash);
    c.statusreeder = 1234;
    EXPECT_EQ(shipowner_line(0), head + QStringLiteral("S=1234") + cash);
}
