// The arrival settlement: delivery, overdue penalties at and away from the destination, the passes, messages
// or the log, the voyage markers.
#include "visit_fixture.h"

namespace {

class settlement : public visit_world {
protected:
    // Ann's ship in Hamburg with these freights, set up as the visit's ship.
    int16_t arriving(const std::vector<CargoRecord>& freights, int16_t owner = ANN) {
        const int16_t s = add_ship(BOXER, owner, HAMBURG);
        for (const CargoRecord& c : freights)
            add_cargo(ship(s), c);
        visit(s);
        return s;
    }
    void settle(int16_t s) { desk.update_freight(s, int16_t(ship(s).ownerindex), int16_t(ship(s).ausgangsortidx)); }

    struct accounts {
        double cash, einrede, ausgaben, einshiptotal, ausshiptotal, ausshipstra;
        int32_t status;
    };
    accounts read(int16_t s) const {
        const CompanyRecord& c = g_companies.at(std::size_t(ship(s).ownerindex));
        return {c.barvermoegen, c.einrede, c.ausgaben, ship(s).einshiptotal, ship(s).ausshiptotal, ship(s).ausshipstra,
                c.statusreeder};
    }
};

} // namespace

TEST_F(settlement, a_ship_without_freight_clears_the_totals_markers_and_distance) {
    const int16_t s = arriving({});
    desk.visit_income = 5;
    desk.visit_penalties = 7;
    desk.Label_dist = QStringLiteral("1,234 nm");
    ShipRecord& sh = ship(s);
    sh.ergmerker = 4;
    sh.eventbarrier = sh.eventpanama = sh.eventsuez = sh.eventmerker = sh.eventschiffbr = 1;
    const accounts before = read(s);
    settle(s);
    EXPECT_EQ(desk.visit_income, 0);
    EXPECT_EQ(desk.visit_penalties, 0);
    EXPECT_TRUE(desk.Label_dist.isEmpty());
    EXPECT_EQ(sh.ergmerker + sh.eventbarrier + sh.eventpanama + sh.eventsuez + sh.eventmerker + sh.eventschiffbr, 0);
    EXPECT_EQ(read(s).cash, before.cash);
    EXPECT_TRUE(messages.isEmpty());
}

// Delivered freight is paid silently, freight for elsewhere stays in its order, the placeholder leaves unpaid,
// and each removal starts the walk again from the first freight.
TEST_F(settlement, freight_for_this_harbour_is_paid_the_rest_stays_in_order) {
    const int16_t s = arriving({cargo(COFFEE, SANTOS, 1, 10, 5, 1000, 10), cargo(COFFEE, HAMBURG, 2, 20, 0, 20000, 10),
                                cargo(BALLAST, -1, -1, 0, 0, 0, 0), cargo(BANANAS, LAGOS, 3, 30, 0, 3000),
                                cargo(CATTLE, HAMBURG, 4, 40, 9, 50000, 100)});
    const accounts before = read(s);
    settle(s);
    ASSERT_EQ(cargo_count(ship(s)), 2);
    EXPECT_EQ(cargo_at(ship(s), 1).c_frachtdest, SANTOS);
    EXPECT_EQ(cargo_at(ship(s), 2).c_frachtdest, LAGOS);
    EXPECT_EQ(read(s).cash - before.cash, 70000);
    EXPECT_EQ(read(s).einrede - before.einrede, 70000);
    EXPECT_EQ(read(s).einshiptotal, 70000);
    EXPECT_EQ(read(s).ausgaben, before.ausgaben);
    EXPECT_EQ(desk.visit_income, 70000);
    EXPECT_EQ(desk.visit_penalties, 0);
    EXPECT_TRUE(messages.isEmpty()) << said();
}

// Three days late with 1,000 a day, at the destination and elsewhere, and passengers; each with its message
// and every account the settlement books.
TEST_F(settlement, overdue_freight_is_charged_at_and_away_from_its_destination) {
    struct row {
        const char* name;
        CargoRecord freight;
        double cash, einrede, einship;
        int32_t status_lost;
        QString said;
    };
    const QString penalty = text("fr_screen56") + " 3,000.00 USD";
    const row rows[] = {
        {"at the destination", cargo(COFFEE, HAMBURG, 5, 50, -3, 50000, 1000), 47000, 50000, 50000, 0,
         text("fr_infofr1a") + " Coffee " + text("fr_infofr1c") + " 3 " + text("fr_infofr2day") + "\r\n" + penalty},
        {"elsewhere", cargo(COFFEE, SANTOS, 5, 50, -3, 50000, 1000), -3000, 0, 0, 1,
         text("fr_infofr1a") + " Coffee " + text("fr_infofr1b") + " Santos " + text("fr_infofr1c") + " 3 " +
             text("fr_infofr2day") + "\r\n" + text("fr_infofr2") + "\r\n" + penalty},
        {"passengers elsewhere", cargo(PASSENGERS, SANTOS, 40, 4, -3, 50000, 1000), -3000, 0, 0, 0,
         text("fr_infopass1") + " 3 " + text("fr_infofr2day") + "\r\n" + text("fr_infopass2") + " 3,000.00 USD"},
        {"penalty above the revenue", cargo(COFFEE, HAMBURG, 5, 50, -3, 2000, 1000), -1000, 2000, 2000, 0,
         text("fr_infofr1a") + " Coffee " + text("fr_infofr1c") + " 3 " + text("fr_infofr2day") + "\r\n" + penalty},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        messages.clear();
        calls.clear();
        const int16_t s = arriving({r.freight, cargo(COFFEE, LAGOS, 1, 10, 4, 100, 10)});
        company_at(ANN).statusreeder = 5;
        const accounts before = read(s);
        settle(s);
        const accounts after = read(s);
        EXPECT_EQ(after.cash - before.cash, r.cash);
        EXPECT_EQ(after.einrede - before.einrede, r.einrede);
        EXPECT_EQ(after.ausgaben - before.ausgaben, 3000);
        EXPECT_EQ(after.einshiptotal, r.einship);
        EXPECT_EQ(after.ausshiptotal, 3000);
        EXPECT_EQ(after.ausshipstra, 3000);
        EXPECT_EQ(before.status - after.status, r.status_lost);
        EXPECT_EQ(desk.visit_income, r.cash);
        EXPECT_EQ(desk.visit_penalties, 3000);
        EXPECT_EQ(messages, QStringList{box(r.said)});
        EXPECT_EQ(calls, QStringList({"board", "message"})); // the board shows the charge before the box
        ASSERT_EQ(cargo_count(ship(s)), 1);
        EXPECT_EQ(cargo_at(ship(s), 1).c_frachtdest, LAGOS);
    }
}

// A computer company's settlement speaks to the dated log, with the company in front; no box opens.
TEST_F(settlement, a_computer_companys_penalties_go_to_the_log) {
    const int16_t s = arriving({cargo(COFFEE, SANTOS, 5, 50, -2, 8000, 500)}, COMPUTER);
    settle(s);
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.front(), QStringLiteral("1: ") + text("company") + " Computer Lines\r\n" + text("fr_infofr1a") +
                               " Coffee " + text("fr_infofr1b") + " Santos " + text("fr_infofr1c") + " 2 " +
                               text("fr_infofr2day") + "\r\n" + text("fr_infofr2") + "\r\n" + text("fr_screen56") +
                               " 1,000.00 USD");
    EXPECT_EQ(company_at(COMPUTER).barvermoegen, 1e6 - 1000);
}

// A box opened by the settlement lets events run; by then the freight it reports has left the ship, so
// nothing done meanwhile can make the settlement remove the wrong freight.
TEST_F(settlement, the_lists_are_settled_before_a_box_lets_events_run) {
    const int16_t s = arriving({cargo(COFFEE, SANTOS, 5, 50, -1, 8000, 500), cargo(BANANAS, LAGOS, 1, 10, 3, 100, 10)});
    int seen_in_box = -1;
    g_hooks.kit.show_message = [&](const QString&, const QString&) {
        seen_in_box = cargo_count(ship(s));
        add_cargo(ship(s), cargo(CATTLE, HAMBURG, 1, 10, 0, 700)); // taken on while the box is open
    };
    settle(s);
    EXPECT_EQ(seen_in_box, 1);
    ASSERT_EQ(cargo_count(ship(s)), 1);
    EXPECT_EQ(cargo_at(ship(s), 1).c_frachtcodes, BANANAS);
    EXPECT_EQ(desk.visit_income, -500 + 700);
}

// An error ends the settlement; what was settled before stays settled.
TEST_F(settlement, an_error_ends_the_settlement_and_keeps_what_was_done) {
    const int16_t s = arriving({cargo(COFFEE, HAMBURG, 5, 50, 0, 9000), cargo(99, SANTOS, 1, 10, -4, 100, 10),
                                cargo(COFFEE, HAMBURG, 5, 50, 0, 1000)});
    settle(s);
    EXPECT_EQ(desk.visit_income, 9000 - 40); // the charge was counted before its text failed
    EXPECT_EQ(company_at(ANN).barvermoegen, 1e6 + 9000);
    ASSERT_EQ(cargo_count(ship(s)), 2);
    EXPECT_EQ(cargo_at(ship(s), 1).c_frachtcodes, 99);
}
