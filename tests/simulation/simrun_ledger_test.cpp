// simrun's ledger: what a ship type earned on its trades, and what buying a worn second-hand ship cost on top.
#include "world_fixture.h"

#include "ledger.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace {

class simrun_ledger : public clean_world {
protected:
    void SetUp() override {
        clean_world::SetUp();
        ShipTypeRecord type;
        type.schiffsname = QStringLiteral("Feeder 300");
        add_ship_type(type);
    }
    static int32_t ship_in_condition(double condition) {
        ShipRecord s;
        s.valid = SHIP_IN_SERVICE;
        s.s_info_idx = 0;
        s.schiffszustand = condition;
        return append_ship(s);
    }
    static ShipRecord& ship(int32_t i) { return g_ships.at(std::size_t(i)); }
    // Goods 0 the empty placeholder, 1 goods in boxes, 2 coal, 3 steel; the ship type a bulker of 60,000 t.
    static void add_kinds() {
        ShipTypeRecord& type = g_shiptypes.at(0);
        type.kategorie_typ = QStringLiteral("CARGO");
        type.sub_typ = QStringLiteral("CARGO");
        type.dwt = 60000;
        const std::tuple<const char*, int32_t, double> kinds[] = {
            {"Ballast", 0, 0}, {"Consumer goods", 0, 9}, {"Coal", 0, 28}, {"Steel products", 3, 25}};
        for (const auto& [name, containertype, tons] : kinds) {
            GoodsRecord g;
            g.warenname = QLatin1String(name);
            g.containertype = containertype;
            g.tonperteu = tons;
            add_goods(g);
        }
    }
    static CargoRecord freight(int16_t goods, double weight, double pay) {
        CargoRecord c;
        c.c_frachtcodes = goods;
        c.c_frachtdest = 1;
        c.c_frachtergtrag = pay;
        c.c_frachtteu = int32_t(weight / 10);
        c.c_frachtweight = weight;
        c.c_frachtlimit = 30;
        return c;
    }
    static void repair(int32_t i, double cost) {
        ship(i).ausshiprep += cost;
        ship(i).ausshiptotal += cost;
        ship(i).schiffszustand = 1;
    }
};

TEST_F(simrun_ledger, the_first_repair_of_a_worn_ship_is_shared_between_its_purchase_and_its_trades) {
    struct row {
        double at_purchase, before_repair, takeover;
    };
    // A repair of 10 at damage 0.4: the part the wear at purchase makes up goes to the purchase.
    const row rows[] = {
        {0.7, 0.6, 7.5},  // bought with 0.3 of the 0.4 mended
        {0.6, 0.6, 10},   // repaired before any further wear
        {1.0, 0.6, 0},    // a new ship: all its repairs are the trades'
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.at_purchase);
        SetUp();
        ledger money;
        const int32_t s = ship_in_condition(r.at_purchase);
        money.note_day(1);
        ship(s).schiffszustand = r.before_repair;
        money.note_day(2);
        repair(s, 10);
        money.note_day(3);
        // Later repairs are the owner's own wear.
        ship(s).schiffszustand = 0.5;
        money.note_day(4);
        repair(s, 5);
        money.note_day(5);
        const class_figures f = money.by_class().at(QStringLiteral("Feeder 300"));
        EXPECT_DOUBLE_EQ(f.takeover, r.takeover);
        EXPECT_DOUBLE_EQ(f.repairs, 15 - r.takeover);
    }
}

TEST_F(simrun_ledger, the_trades_margin_leaves_out_the_purchase_and_its_financing) {
    ledger money;
    const int32_t s = ship_in_condition(0.5);
    money.note_day(1);
    repair(s, 8);
    ship(s).einshiptotal = 100;
    ship(s).ausshiplauf = 20;
    ship(s).ausshipfuel = 10;
    ship(s).ausshipkanal = 5;
    ship(s).ausshipstra = 3;
    ship(s).ausshiphypo = 12;
    money.note_day(2);
    const class_figures f = money.by_class().at(QStringLiteral("Feeder 300"));
    EXPECT_DOUBLE_EQ(f.takeover, 8);
    EXPECT_DOUBLE_EQ(f.mortgage, 12);
    EXPECT_DOUBLE_EQ(f.other, 3);
    EXPECT_DOUBLE_EQ(f.margin(), 100 - 20 - 10 - 5 - 3);
    EXPECT_DOUBLE_EQ(f.result(), 100 - 20 - 10 - 5 - 3 - 8 - 12);
}

// A day under way counts as laden with any freight aboard, as a bulk day when loose bulk (units of 22 t or
// more of the standard class) is the heavier part; the weight aboard is held against the deadweight.
TEST_F(simrun_ledger, days_under_way_tell_laden_from_empty_and_loose_bulk_from_goods_in_boxes) {
    struct row {
        const char* what;
        std::vector<std::pair<int16_t, double>> freights; // goods kind, weight
        bool at_sea;
        double sea_days, laden, bulk, load;
    };
    const row rows[] = {
        {"coal, half the deadweight", {{2, 30000}}, true, 1, 1, 1, 0.5},
        {"boxes heavier than the coal", {{1, 20000}, {2, 10000}}, true, 1, 1, 0, 0.5},
        {"coal as heavy as the boxes", {{1, 15000}, {2, 15000}}, true, 1, 1, 1, 0.5},
        {"steel, a heavy unit of its own class", {{3, 60000}}, true, 1, 1, 0, 1},
        {"the empty placeholder only", {{0, 500}}, true, 1, 0, 0, 0},
        {"overloaded", {{2, 90000}}, true, 1, 1, 1, 1},
        {"in port with coal aboard", {{2, 30000}}, false, 0, 0, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        add_kinds();
        ledger money;
        const int32_t s = ship_in_condition(1);
        ship(s).auf_see = r.at_sea ? 1 : 0;
        for (const auto& [goods, weight] : r.freights)
            add_cargo(ship(s), freight(goods, weight, 1000));
        money.note_day(1);
        const class_figures f = money.by_kind().at(QStringLiteral("CARGO/CARGO"));
        EXPECT_DOUBLE_EQ(f.sea_days, r.sea_days);
        EXPECT_DOUBLE_EQ(f.laden_days, r.laden);
        EXPECT_DOUBLE_EQ(f.bulk_days, r.bulk);
        EXPECT_DOUBLE_EQ(f.load, r.load);
    }
}

// A freight's pay counts once, when it leaves the ship, by what it was; its days left running down do not
// make it a new freight.
TEST_F(simrun_ledger, the_pay_of_freights_delivered_is_split_into_loose_bulk_and_the_rest) {
    add_kinds();
    ledger money;
    const int32_t s = ship_in_condition(1);
    ship(s).auf_see = 1;
    add_cargo(ship(s), freight(2, 30000, 700));
    add_cargo(ship(s), freight(1, 5000, 300));
    add_cargo(ship(s), freight(1, 5000, 300)); // two lots alike
    add_cargo(ship(s), freight(0, 100, 0));
    money.note_day(1);
    for (int32_t k = 1; k <= cargo_count(ship(s)); ++k) {
        CargoRecord c = cargo_at(ship(s), k);
        c.c_frachtlimit -= 1;
        set_cargo(ship(s), k, c);
    }
    money.note_day(2);
    class_figures f = money.by_kind().at(QStringLiteral("CARGO/CARGO"));
    EXPECT_DOUBLE_EQ(f.bulk_pay + f.other_pay, 0);
    ship(s).auf_see = 0;
    remove_cargo(ship(s), 1); // the coal is delivered
    money.note_day(3);
    remove_cargo(ship(s), 1); // then one of the two lots of boxes
    money.note_day(4);
    money.note_day(5);
    f = money.by_kind().at(QStringLiteral("CARGO/CARGO"));
    EXPECT_DOUBLE_EQ(f.bulk_pay, 700);
    EXPECT_DOUBLE_EQ(f.other_pay, 300);
    remove_cargo(ship(s), 1); // and the other
    money.note_day(6);
    f = money.by_kind().at(QStringLiteral("CARGO/CARGO"));
    EXPECT_DOUBLE_EQ(f.other_pay, 600);
}

// The payback table by class splits ships bought new from those bought with wear, as the table by type does.
TEST_F(simrun_ledger, the_classes_split_into_ships_bought_new_and_second_hand) {
    add_kinds();
    ledger money;
    ship_in_condition(1);
    ship_in_condition(0.7);
    ship_in_condition(0.8);
    money.note_day(1);
    const std::map<QString, class_figures> groups = money.by_kind_and_purchase();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups.at(QStringLiteral("CARGO/CARGO (new)")).ships, 1);
    EXPECT_EQ(groups.at(QStringLiteral("CARGO/CARGO (second-hand)")).ships, 2);
}

} // namespace
