// Canal and strait passages: who pays where, the fee formula, the Panama sides, the end of the route, Cape Horn.
#include "core/formats.h"
#include "events/sea_events.h"
#include "sea_world.h"

#include <stdexcept>

namespace {

class passages : public sea_world {
protected:
    // A ship type of the given size and slots.
    int32_t type(int32_t teu, double dwt, double draught = 10, double beam = 30) {
        ShipTypeRecord t = g_shiptypes.at(FREIGHTER);
        t.TEU = teu;
        t.dwt = dwt;
        t.tiefgang = draught;
        t.breite = beam;
        return add_ship_type(t);
    }
    // One hour's check at (x, y).
    void check_at(int32_t s, double x, double y) {
        ship(s).posx = x;
        ship(s).posy = y;
        int32_t index = s;
        check_canalpassage(index);
    }
    double charged(int32_t s) const { return ship(s).ausshipkanal; }
};

constexpr double SUEZ_X = 32.5, SUEZ_Y = -29;
constexpr double REEF_X = 147, REEF_Y = 18;
constexpr double CARIBBEAN_X = -79, CARIBBEAN_Y = -10;
constexpr double PACIFIC_X = -79, PACIFIC_Y = -8;

} // namespace

TEST_F(passages, the_fee_goes_by_slots_and_boxes_or_by_deadweight_and_tonnes) {
    const struct {
        int32_t teu;
        double dwt;
        int32_t amount;
        double weight;
        double x, y;
        double fee;
    } cases[] = {
        {3000, 40000, 0, 0, SUEZ_X, SUEZ_Y, 68000},           // 15,000 + 53,000
        {3000, 40000, 1200, 9000, SUEZ_X, SUEZ_Y, 78000},     // and 1,200 boxes: 10,000
        {3000, 40000, 0, 0, REEF_X, REEF_Y, 7250},            // 2,250 + 5,000
        {0, 120000, 0, 60000, SUEZ_X, SUEZ_Y, 108000},        // 30,000 + 53,000 + 25,000
        {0, 60000, 10, 1000, REEF_X, REEF_Y, 7262},           // 2,250 + 5,000 + 12.5, halves to even
    };
    for (const auto& c : cases) {
        log.clear();
        const int32_t s = sailing_ship(HUMAN, 0, 0, type(c.teu, c.dwt));
        if (c.weight > 0)
            carry(s, COFFEE, c.amount, c.weight);
        check_at(s, c.x, c.y);
        EXPECT_EQ(charged(s), c.fee) << c.teu << " " << c.dwt;
        EXPECT_EQ(ship(s).ausshiptotal, c.fee);
        ASSERT_EQ(log.size(), 1u);
        const char* key = c.x == REEF_X ? "main_event5gba" : "main_event5a";
        EXPECT_TRUE(log[0].text.endsWith(QStringLiteral("\r\n\r\n?=%1 %2 USD\r\n").arg(QLatin1String(key), format_money(c.fee))));
    }
}

TEST_F(passages, the_charge_is_logged_with_the_cash_before_it_and_taken_whatever_the_cash) {
    g_companies[HUMAN].barvermoegen = 10000;
    const int32_t s = sailing_ship(HUMAN, 0, 0, type(3000, 40000));
    check_at(s, SUEZ_X, SUEZ_Y);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, QStringLiteral("?=company Blue Line\r\n?=money2 10,000.00\r\n?=ship1 Anna\r\n\r\n"
                                          "?=main_event4a Ann Smith,\r\n\r\n?=main_event5a 68,000.00 USD\r\n"));
    EXPECT_EQ(log[0].company, HUMAN);
    EXPECT_EQ(g_companies[HUMAN].barvermoegen, -58000);
    EXPECT_EQ(g_companies[HUMAN].ausgaben, 68000);
    EXPECT_TRUE(call_list().contains(QStringLiteral("blink %1").arg(s)));
}

// The route search's mask limits: deeper than 18.9 m or wider than 50 m pays nothing; wider than 32.6 m
// (a ship too wide for the old Panama locks) pays only at Suez.
TEST_F(passages, the_ships_size_decides_which_passages_it_pays) {
    const struct {
        double draught, beam;
        bool panama, suez, reef;
    } cases[] = {
        {19, 30, false, false, false}, {12, 51, false, false, false}, {12, 40, false, true, false},
        {18.9, 32.6, true, true, true},
    };
    for (const auto& c : cases) {
        const int32_t t = type(3000, 40000, c.draught, c.beam);
        const int32_t panama = sailing_ship(HUMAN, 0, 0, t);
        check_at(panama, PACIFIC_X, PACIFIC_Y);
        check_at(panama, CARIBBEAN_X, CARIBBEAN_Y);
        const int32_t suez = sailing_ship(HUMAN, 0, 0, t);
        check_at(suez, SUEZ_X, SUEZ_Y);
        const int32_t reef = sailing_ship(HUMAN, 0, 0, t);
        check_at(reef, REEF_X, REEF_Y);
        EXPECT_EQ(charged(panama) > 0, c.panama) << c.draught << " " << c.beam;
        EXPECT_EQ(charged(suez) > 0, c.suez) << c.draught << " " << c.beam;
        EXPECT_EQ(charged(reef) > 0, c.reef) << c.draught << " " << c.beam;
    }
}

// The toll is due when the ship has been seen on both sides of the isthmus, once a voyage.
TEST_F(passages, panama_charges_once_for_a_passage_from_either_side) {
    const struct {
        const char* route;
        std::vector<std::pair<double, double>> hours;
        int32_t flag;
        int charges;
    } cases[] = {
        {"Pacific to Caribbean", {{PACIFIC_X, PACIFIC_Y}, {PACIFIC_X, PACIFIC_Y}, {CARIBBEAN_X, CARIBBEAN_Y}, {-80, -11}}, 3, 1},
        {"Caribbean to Pacific", {{-82, -11}, {-78, -9}, {PACIFIC_X, PACIFIC_Y}}, 3, 1}, // (-78, -9) is on the edge
        {"turns back", {{CARIBBEAN_X, CARIBBEAN_Y}, {CARIBBEAN_X, CARIBBEAN_Y}, {0, 0}}, 1, 0},
        {"Pacific only", {{PACIFIC_X, PACIFIC_Y}}, 2, 0},
        {"between the areas", {{-79, -8.95}}, 0, 0},
    };
    for (const auto& c : cases) {
        log.clear();
        const int32_t s = sailing_ship(HUMAN, 0, 0, type(3000, 40000));
        for (const auto& [x, y] : c.hours)
            check_at(s, x, y);
        EXPECT_EQ(ship(s).eventpanama, c.flag) << c.route;
        EXPECT_EQ(int(log.size()), c.charges) << c.route;
        EXPECT_EQ(charged(s), 68000.0 * c.charges) << c.route;
    }
}

TEST_F(passages, suez_and_the_reef_charge_once_a_voyage_and_the_end_of_the_route_only_spares_the_canals) {
    const int32_t s = sailing_ship(HUMAN, 0, 0, type(3000, 40000));
    check_at(s, SUEZ_X, SUEZ_Y);
    check_at(s, 33, -28.5); // still in the Gulf an hour later
    check_at(s, REEF_X, REEF_Y);
    check_at(s, REEF_X, REEF_Y);
    EXPECT_EQ(charged(s), 68000 + 7250);
    EXPECT_EQ(ship(s).eventsuez, 1);
    EXPECT_EQ(ship(s).eventbarrier, 1);

    // In the last 0.5 % of its route (the ship arrives there) no canal is tested; the reef still is.
    const int32_t arriving = sailing_ship(HUMAN, 0, 0, type(3000, 40000));
    ship(arriving).currentroutenpos = 995;
    check_at(arriving, SUEZ_X, SUEZ_Y);
    check_at(arriving, PACIFIC_X, PACIFIC_Y);
    check_at(arriving, CARIBBEAN_X, CARIBBEAN_Y);
    EXPECT_EQ(charged(arriving), 0);
    EXPECT_EQ(ship(arriving).eventpanama, 0);
    check_at(arriving, REEF_X, REEF_Y);
    EXPECT_EQ(charged(arriving), 7250);
}

// One status point for the company's first rounding, only from a ship that has met no incident.
TEST_F(passages, cape_horn_gives_one_status_point_once_per_company) {
    const int32_t marked = sailing_ship(HUMAN, 0, 0);
    ship(marked).eventmerker = EVENT_ICE;
    check_at(marked, -65, 60);
    EXPECT_EQ(g_companies[HUMAN].statusreeder, 5);
    EXPECT_TRUE(log.empty());

    const int32_t s = sailing_ship(HUMAN, 0, 0);
    ship(s).currentroutenpos = 1000; // on the whole route, its end included
    check_at(s, -71.25, 68.25);
    check_at(s, -65, 60);
    const int32_t other = sailing_ship(HUMAN, 0, 0);
    check_at(other, -65, 60);
    EXPECT_EQ(g_companies[HUMAN].statusreeder, 6);
    EXPECT_EQ(g_companies[HUMAN].kaphorner, 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, QStringLiteral("?=company Blue Line\r\n?=money2 5,000,000.00\r\n?=ship1 Anna\r\n\r\n"
                                          "?=main_event4a Ann Smith,\r\n?=main_event4b"));

    const int32_t computer = sailing_ship(COMPUTER, 0, 0);
    check_at(computer, -65, 60);
    EXPECT_EQ(g_companies[COMPUTER].statusreeder, 6);
    EXPECT_EQ(log.back().company, COMPUTER);
    EXPECT_TRUE(boxes.empty());
}

// A ship whose type lies outside the catalogue can still sail where nothing is charged; in a charging area
// the check ends with the error, which the hour step records.
TEST_F(passages, a_broken_ship_type_fails_only_where_the_size_matters) {
    const int32_t s = sailing_ship(HUMAN, 0, 0);
    ship(s).s_info_idx = 999;
    int32_t index = s;
    EXPECT_NO_THROW(check_canalpassage(index));
    ship(s).posx = SUEZ_X;
    ship(s).posy = SUEZ_Y;
    EXPECT_THROW(check_canalpassage(index), std::out_of_range);
    EXPECT_EQ(charged(s), 0);
}
