// simrun's ledger: what a ship type earned on its trades, and what buying a worn second-hand ship cost on top.
#include "world_fixture.h"

#include "ledger.h"

#include <gtest/gtest.h>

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

} // namespace
