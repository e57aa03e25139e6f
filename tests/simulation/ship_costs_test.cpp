// A ship's daily bookings: running cost, wear, maintenance and recovery, mortgage interest, loss by condition.
#include "core/random.h"
#include "day_world.h"
#include "simulation/ship_costs.h"

namespace {

// Each test starts with one ship that costs 5,000 a day and was bought for 10,000,000. It sets the
// few fields its rule depends on, calls the booking functions and reads the result back from both
// the ship record and the company record. The bookings share the failure record log_, which two
// tests check to be empty. Some bookings also change their own inputs, such as the condition or
// the interest counter, so tests that loop over cases set these again before each call.
class ship_costs : public day_world {
protected:
    void SetUp() override {
        day_world::SetUp();
        s_ = add_ship();
        ship(s_).betriebskosten = 5000;
        ship(s_).kaufpreis = 10000000;
    }
    // Used where a test must show which of the four bookings a ship state holds back; the sums
    // checked afterwards are those of all four together.
    void book_all() {
        book_running_cost(s_, log_);
        book_wear(s_, log_);
        book_maintenance(s_, log_);
        book_mortgage_interest(s_, log_);
    }
    int32_t s_ = 0;
    failure_record log_;
};

// cost is the full amount expected for one day at this level, not a difference from another level.
struct maintenance_case {
    int32_t level;
    double cost;
};

// before and after are the condition around a single booking; the age is turned into a build year
// counted back from 2010.
struct recovery_case {
    int32_t level;
    double type_age_years;
    double before, after;
};

// draw is the random number handed to the check, which at sea is multiplied by the condition and
// compared with a limit.
struct loss_case {
    double condition;
    int32_t auf_see;
    float draw;
    bool lost;
};

} // namespace

// With the condition at 0.9 the bracket is 4,300 + 2,250 = 6,550, so level 0 pays twice that and
// level 3 half. Level 5 would come out at -3,275 by the formula; it must cost 0 and not pay money
// back.
TEST_F(ship_costs, maintenance_costs_fall_with_the_level) {
    // ((1 - 0.9) x 10,000,000 x 0.0043 + 5,000 x 0.45) x (4 - level) / 2
    const maintenance_case cases[] = {{0, 13100}, {1, 9825}, {2, 6550}, {3, 3275}, {4, 0}, {5, 0}};
    for (const maintenance_case& c : cases) {
        // The booking can also raise the condition, and a better condition makes the next case
        // cheaper, so it goes back to 0.9 each time.
        ship(s_).schiffszustand = 0.9;
        ship(s_).maintlevel = c.level;
        // The ship's maintenance sum adds up over the days; without the reset the second case
        // would read 13,100 + 9,825.
        ship(s_).ausshipmaint = 0;
        company().barvermoegen = START_CASH;
        company().ausgaben = 0;
        book_maintenance(s_, log_);
        EXPECT_DOUBLE_EQ(ship(s_).maintcost, c.cost) << c.level;
        EXPECT_DOUBLE_EQ(ship(s_).ausshipmaint, c.cost) << c.level;
        EXPECT_DOUBLE_EQ(company().barvermoegen, START_CASH - c.cost) << c.level;
        EXPECT_DOUBLE_EQ(company().ausgaben, c.cost) << c.level;
    }
    EXPECT_FALSE(log_.any());
}

// A purchase price of 0 takes the condition out of the cost, leaving only the share of the running
// cost.
TEST_F(ship_costs, maintenance_below_one_dollar_is_not_booked) {
    ship(s_).betriebskosten = 1;
    ship(s_).kaufpreis = 0;
    ship(s_).maintlevel = 3; // 1 x 0.45 x 0.5 = 0.225
    // A leftover from an earlier day: the skipped booking must still overwrite it with 0.
    ship(s_).maintcost = 77;
    book_maintenance(s_, log_);
    EXPECT_EQ(ship(s_).maintcost, 0);
    EXPECT_EQ(company().barvermoegen, START_CASH);
}

// Level 0 normally adds 0.004 a day and three times that when the condition is far below the
// ceiling. A ship already at its ceiling keeps its condition and is not pulled down or pushed past
// it.
TEST_F(ship_costs, recovery_ceiling_falls_with_the_level_and_the_type_age) {
    const recovery_case cases[] = {
        {3, 30, 0.49, 0.491},  // ceiling 0.5 at age 1
        {3, 30, 0.5, 0.5},
        {0, 30, 0.69, 0.694},  // ceiling 0.7
        {0, 30, 0.7, 0.7},
        {0, 30, 0.41, 0.422},  // below 0.7 x 0.6 it gets 0.012
        {0, 0, 0.999, 1.0},    // cut back to exactly 1
        {1, 0, 0.49, 0.499},   // below 0.5: 0.002 + 0.007
        {2, 0, 0.5, 0.5015},
        {7, 0, 0.5, 0.5},      // no recovery at an unknown level
    };
    for (const recovery_case& c : cases) {
        g_shiptypes.at(0).baujahr = 2010 - c.type_age_years;
        ship(s_).maintlevel = c.level;
        ship(s_).schiffszustand = c.before;
        book_maintenance(s_, log_);
        EXPECT_NEAR(ship(s_).schiffszustand, c.after, 1e-12) << c.level << " " << c.before;
    }
    // The table compares with a tolerance, which would let a condition slightly above 1 through.
    // This repeats the case 0.999 + 0.004 = 1.003 and asks for exactly 1.
    ship(s_).maintlevel = 0;
    ship(s_).schiffszustand = 0.999;
    g_shiptypes.at(0).baujahr = 2010;
    book_maintenance(s_, log_);
    EXPECT_EQ(ship(s_).schiffszustand, 1.0);
}

// One amount is booked in four places: the company's cash and expenses, the ship's running cost
// and the ship's total. They have to move together.
TEST_F(ship_costs, running_cost_follows_the_home_harbour_factor) {
    book_running_cost(s_, log_);
    EXPECT_DOUBLE_EQ(company().barvermoegen, START_CASH - 6000); // 5,000 x 1.2
    EXPECT_DOUBLE_EQ(company().ausgaben, 6000);
    EXPECT_DOUBLE_EQ(ship(s_).ausshiplauf, 6000);
    EXPECT_DOUBLE_EQ(ship(s_).ausshiptotal, 6000);
}

// neukauft holds back running cost, wear and maintenance. The interest counter already stands at
// its period of 90, so this booking is the one that pays 1,000,000 x 0.02 = 20,000.
TEST_F(ship_costs, a_new_ship_only_pays_its_mortgage_interest) {
    ship(s_).neukauft = 1;
    ship(s_).schiffszustand = 0.9;
    ship(s_).hypowert = 1000000;
    ship(s_).hypozinsatz = 0.02;
    ship(s_).zeitperhypo = 90;
    ship(s_).zeithypo = 90;
    book_all();
    EXPECT_EQ(ship(s_).schiffszustand, 0.9);
    EXPECT_EQ(ship(s_).maintcost, 0);
    EXPECT_EQ(ship(s_).zeithypo, 0);
    EXPECT_DOUBLE_EQ(company().barvermoegen, START_CASH - 20000);
    EXPECT_DOUBLE_EQ(ship(s_).ausshiptotal, 20000);
    // Interest goes to ausgzins and not to ausgaben, so a 0 here also proves that no running cost
    // or maintenance was booked.
    EXPECT_EQ(company().ausgaben, 0);
}

// The interest is 100 x 0.02 = 2, small enough to tell apart from the 6,000 running cost in the
// cash check.
TEST_F(ship_costs, a_ship_in_the_shipyard_pays_running_cost_and_interest_but_does_not_wear) {
    ship(s_).werftzeit = 3;
    ship(s_).schiffszustand = 0.9;
    ship(s_).hypowert = 100;
    ship(s_).hypozinsatz = 0.02;
    ship(s_).zeithypo = 1; // zeitperhypo 0: due every day
    book_all();
    EXPECT_EQ(ship(s_).schiffszustand, 0.9);
    EXPECT_EQ(ship(s_).maintcost, 0);
    EXPECT_DOUBLE_EQ(company().barvermoegen, START_CASH - 6000 - 2);
}

// The hull loses 0.00006 in every case. The cargo takes a further 0.000094 only when the type has
// TEU and the ship is at sea, so each of the other two cases removes one of these conditions.
TEST_F(ship_costs, corrosive_cargo_wears_only_container_ships_at_sea) {
    g_shiptypes.at(0).korrosionsfak = 0.5; // a type of this year: corrosion factor 0.5
    GoodsRecord acid;
    acid.korrisionsfaktor = 2;
    const int32_t acid_kind = add_goods(acid);
    CargoRecord load;
    load.c_frachtcodes = int16_t(acid_kind);
    load.c_frachtteu = 500;
    add_cargo(ship(s_), load);
    const double hull = 0.9 - 0.5 * 0.012 / 100;
    const double cargo = 500 * 2.0 / 1000 * 0.01 * 0.047 * (0.5 / 2.5);
    struct {
        int32_t teu, auf_see;
        double after;
    } const cases[] = {{1000, 1, hull - cargo}, {1000, 0, hull}, {0, 1, hull}};
    for (const auto& c : cases) {
        g_shiptypes.at(0).TEU = c.teu;
        ship(s_).auf_see = c.auf_see;
        ship(s_).schiffszustand = 0.9;
        book_wear(s_, log_);
        EXPECT_NEAR(ship(s_).schiffszustand, c.after, 1e-15) << c.teu << " " << c.auf_see;
    }
    // The rate band is read once, from the condition after the hull's wear.
    g_shiptypes.at(0).TEU = 1000;
    ship(s_).auf_see = 1;
    // The hull's wear brings 0.5 down to 0.49994 first, and the cargo then wears at 0.13 instead
    // of 0.047. It takes 0.00026, which leaves 0.49968.
    ship(s_).schiffszustand = 0.5;
    book_wear(s_, log_);
    EXPECT_NEAR(ship(s_).schiffszustand, 0.5 - 0.00006 - 500 * 2.0 / 1000 * 0.01 * 0.13 * 0.2, 1e-15);
    EXPECT_FALSE(log_.any());
}

// A booking pays only when the counter has already reached the period; otherwise it just counts
// the day. Ninety calls therefore move it from 0 to 90 without touching the cash, and the next one
// pays and starts again at 0.
TEST_F(ship_costs, mortgage_interest_falls_on_the_91st_day_with_its_message) {
    std::vector<int32_t> blinks;
    g_hooks.main.ship_blink = [&](int32_t s) {
        blinks.push_back(s);
        EXPECT_TRUE(messages.empty()); // the ship blinks before the log entry
    };
    ship(s_).hypowert = 1000000;
    ship(s_).hypozinsatz = 0.02;
    ship(s_).zeitperhypo = 90;
    for (int day = 1; day <= 90; ++day)
        book_mortgage_interest(s_, log_);
    EXPECT_EQ(company().barvermoegen, START_CASH);
    EXPECT_EQ(ship(s_).zeithypo, 90);
    book_mortgage_interest(s_, log_);
    EXPECT_EQ(ship(s_).zeithypo, 0);
    EXPECT_DOUBLE_EQ(company().barvermoegen, START_CASH - 20000);
    EXPECT_DOUBLE_EQ(company().ausgzins, 20000);
    EXPECT_DOUBLE_EQ(ship(s_).ausshiphypo, 20000);
    EXPECT_EQ(ship(s_).hypowert, 1000000); // the interest does not pay the mortgage off
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, QStringLiteral("Company: Blue Star\r\nCash: 1,000,000.00\r\nShip: Tide\r\n\r\n"
                                                "Dear Jane Doe,\r\nthe mortgage interest of Tide is due.\r\n"
                                                "costs: 20,000.00 USD"));
    EXPECT_EQ(messages[0].second, 0);
    EXPECT_EQ(blinks, std::vector<int32_t>{s_});
}

// The rate is set but hypowert is not, so the missing mortgage alone is what makes the interest
// nothing.
TEST_F(ship_costs, no_mortgage_books_nothing_but_restarts_the_period) {
    ship(s_).hypozinsatz = 0.02;
    ship(s_).zeithypo = 5;
    book_mortgage_interest(s_, log_);
    EXPECT_EQ(ship(s_).zeithypo, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(company().barvermoegen, START_CASH);
}

// At sea the ship is lost when condition x draw is below a limit that shrinks as the condition
// improves: 0.15, 0.1 and 0.01 in these cases. At 0.5 even a draw of 0 does not lose it.
TEST_F(ship_costs, bad_condition_may_lose_a_ship_at_sea_and_only_zero_in_port) {
    const loss_case cases[] = {
        {0.19, 1, 0.5f, true},    // 0.095 < 0.15
        {0.19, 0, 0.0f, false},   // in port only exactly 0 counts
        {0.25, 1, 0.5f, false},   // 0.125 not below 0.1
        {0.25, 1, 0.3f, true},
        {0.41, 1, 0.02f, true},   // 0.0082 < 0.01
        {0.41, 1, 0.05f, false},
        {0.5, 1, 0.0f, false},
        {-0.01, 1, 0.9f, true},   // below 0: r is never above 0
        {-0.01, 0, 0.0f, false},
        {0.0, 0, 0.5f, true},
    };
    for (const loss_case& c : cases) {
        // An earlier case may have lost the ship, and the check leaves alone a ship that is out of
        // service.
        ship(s_).valid = SHIP_IN_SERVICE;
        ship(s_).schiffszustand = c.condition;
        ship(s_).auf_see = c.auf_see;
        // The second number is there to be left over: if the check drew twice, none would remain.
        script_random({c.draw, 0.77f});
        check_loss_by_condition(s_, log_);
        EXPECT_EQ(ship(s_).valid, c.lost ? SHIP_LOST : SHIP_IN_SERVICE) << c.condition << " " << c.auf_see;
        EXPECT_EQ(scripted_random_left(), 1u); // one draw, whatever the condition
    }
}

// Condition 0 loses a ship in service even in port, so only the state SHIP_REMOVED can keep it
// from becoming SHIP_LOST here.
TEST_F(ship_costs, a_ship_sold_during_its_day_is_not_lost_afterwards) {
    ship(s_).valid = SHIP_REMOVED;
    ship(s_).schiffszustand = 0;
    check_loss_by_condition(s_, log_);
    EXPECT_EQ(ship(s_).valid, SHIP_REMOVED);
}
