// Departure: the computer's speed from deadlines, route and fuel, the anchorage freed, the exit screen for a
// human company, and a ship type without a top speed kept in port.
#include "simulation/departure.h"
#include "ship_events_fixture.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

class departure : public ship_events_world {
protected:
    // A computer ship loaded and ready to leave Hamburg: a route of `miles`, `fuel` t on board.
    int32_t ready_ship(double miles, double fuel) {
        const int32_t s = new_ship(COMPUTER, HAMBURG);
        ShipRecord& sh = ship(s);
        sh.auf_see = 1;
        sh.routenlenall = miles;
        sh.bunker = fuel;
        sh.zielortidx = SANTOS;
        return s;
    }
    // 48 t a day at the top speed of 20 kn, 1 t at standstill, cubic in between.
    static double fuel_at(double v) { return 47 * v * v * v / 8000 + 1; }
};

} // namespace

TEST_F(departure, the_first_speed_follows_the_tightest_deadline) {
    struct row {
        std::vector<int32_t> limits;
        double speed;
    };
    const row rows[] = {
        {{}, 20 * 0.88},            // nothing on board
        {{0, -3}, 20 * 0.88},       // no running deadline
        {{55}, 20 * 0.91},          // 55 days left still counts as tight
        {{56}, 20 * 0.88},
        {{80, 0, 30, -2}, 20 * 0.91}, // the smallest positive one decides
    };
    for (const row& r : rows) {
        const int32_t s = ready_ship(1000, 100000);
        for (const int32_t limit : r.limits)
            load(s, COFFEE, SANTOS, 10, limit, limit != 0 ? 50 : 0);
        do_departure(COMPUTER, s);
        EXPECT_DOUBLE_EQ(ship(s).fahrtschub, r.speed) << r.limits.size();
        EXPECT_DOUBLE_EQ(ship(s).verbrauchtreibstoff, fuel_at(r.speed));
    }
}

TEST_F(departure, freight_that_will_be_late_anyway_goes_at_full_speed) {
    // 7,500 nm at 18.2 kn take 17.2 days: more than 4 handling days + 5 days left + 7.
    const int32_t late = ready_ship(7500, 100000);
    load(late, COFFEE, SANTOS, 10, 5, 50);
    do_departure(COMPUTER, late);
    EXPECT_DOUBLE_EQ(ship(late).fahrtschub, 20);
    EXPECT_DOUBLE_EQ(ship(late).verbrauchtreibstoff, 48);
    // 6,500 nm take 14.9 days: within 16, so the tight speed stays.
    const int32_t in_time = ready_ship(6500, 100000);
    load(in_time, COFFEE, SANTOS, 10, 5, 50);
    do_departure(COMPUTER, in_time);
    EXPECT_DOUBLE_EQ(ship(in_time).fahrtschub, 20 * 0.91);
}

TEST_F(departure, the_speed_drops_knot_by_knot_until_200_t_are_left_at_arrival) {
    // 2,400 nm: 17.6 kn leave 162 t, 16.6 kn 182 t, 15.6 kn 201 t.
    const int32_t s = ready_ship(2400, 350);
    do_departure(COMPUTER, s);
    EXPECT_DOUBLE_EQ(ship(s).fahrtschub, 20 * 0.88 - 1 - 1);
    EXPECT_DOUBLE_EQ(ship(s).verbrauchtreibstoff, fuel_at(20 * 0.88 - 2));

    // Exactly 200 t left (a voyage of 0 nm) still lowers the speed once; then the search stops.
    const int32_t exact = ready_ship(0, 200);
    do_departure(COMPUTER, exact);
    EXPECT_DOUBLE_EQ(ship(exact).fahrtschub, 20 * 0.88 - 1);
}

TEST_F(departure, a_ship_short_of_fuel_still_leaves_at_a_quarter_of_top_speed) {
    for (const double fuel : {150.0, 0.0, -20.0, std::numeric_limits<double>::quiet_NaN()}) {
        const int32_t s = ready_ship(5000, fuel);
        do_departure(COMPUTER, s);
        EXPECT_DOUBLE_EQ(ship(s).fahrtschub, 5) << fuel;
        EXPECT_DOUBLE_EQ(ship(s).verbrauchtreibstoff, fuel_at(5));
    }
}

TEST_F(departure, the_anchorage_is_freed_and_a_ship_without_one_touches_no_berth_table) {
    const int32_t s = ready_ship(1000, 5000);
    ship(s).liegeplatz = 2;
    ship(s).liegehafen = HAMBURG;
    port(HAMBURG).berth_table[2] = int16_t(s);
    do_departure(COMPUTER, s);
    EXPECT_EQ(port(HAMBURG).berth_table[2], BERTH_FREE);
    EXPECT_EQ(ship(s).liegeplatz, NO_BERTH);
    EXPECT_EQ(ship(s).liegehafen, NO_HARBOUR);

    const auto santos = port(SANTOS).berth_table;
    port(HAMBURG).berth_table[0] = 77;
    const int32_t t = ready_ship(1000, 5000);
    do_departure(COMPUTER, t);
    EXPECT_EQ(port(HAMBURG).berth_table[0], 77);
    EXPECT_EQ(port(SANTOS).berth_table, santos);
}

TEST_F(departure, a_ship_type_without_top_speed_stays_in_port_and_the_failure_is_raised) {
    for (const double top : {0.0, -3.0, std::numeric_limits<double>::quiet_NaN()}) {
        g_shiptypes[FREIGHTER].max_geschw = top;
        const int32_t s = ready_ship(1000, 5000);
        ship(s).liegeplatz = 1;
        ship(s).liegehafen = HAMBURG;
        port(HAMBURG).berth_table[1] = int16_t(s);
        EXPECT_THROW(do_departure(COMPUTER, s), std::domain_error);
        EXPECT_EQ(ship(s).auf_see, 0);
        EXPECT_EQ(ship(s).liegeplatz, 1);
        EXPECT_EQ(port(HAMBURG).berth_table[1], s);
        EXPECT_EQ(ship(s).fahrtschub, 0);
        EXPECT_FALSE(std::isnan(ship(s).verbrauchtreibstoff));
    }
}

TEST_F(departure, leaving_port_opens_the_exit_screen_for_a_human_company_only) {
    const int32_t h = new_ship(HUMAN, HAMBURG);
    ship(h).routenlenall = 1000;
    g_hooks.exit.show_twkauslauf = finish_at_once("twkauslauf", g_screen_busy, [h] { ship(h).fahrtschub = 12; });
    do_leaveport(h);
    EXPECT_EQ(ship(h).fahrtschub, 12);
    const QString n = QString::number(h);
    EXPECT_EQ(call_list(), (QStringList{QStringLiteral("blink ") + n,
                                        QStringLiteral("twkauslauf ship ") + n + QStringLiteral(" busy 1"),
                                        QStringLiteral("main hidden"), QStringLiteral("main shown")}));

    calls.clear();
    const int32_t c = ready_ship(1000, 100000);
    do_leaveport(c);
    EXPECT_EQ(g_cur_ship, c);
    EXPECT_DOUBLE_EQ(ship(c).fahrtschub, 20 * 0.88);
    EXPECT_EQ(call_list(), QStringList{QStringLiteral("blink ") + QString::number(c)});
}
