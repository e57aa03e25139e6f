// The information board: its lines, colours and gauges, the fuel cut to the tank, the harbour's facts and the
// reservation notice.
#include "visit_fixture.h"

namespace {

// Each test starts from the same visit: Ann's ship in Hamburg at condition 0.8 with 500 t in a
// 2,000 t tank, which the board shows as 80.0% and 25%.
class board : public visit_world {
protected:
    int16_t s = 0;

    void SetUp() override {
        visit_world::SetUp();
        g_shiptypes.at(BOXER).bunkerkap = 2000;
        s = add_ship(BOXER, ANN, HAMBURG);
        ship(s).schiffszustand = 0.8;
        ship(s).bunker = 500;
        HarbourRecord& h = g_harbours.at(HAMBURG);
        h.land = QStringLiteral("Germany");
        h.landwaehrung_name = QStringLiteral("Euro");
        h.einwohner = QStringLiteral("1234567");
        h.berth_count = 14;
        // The market holds nothing but its placeholder entry, so no reservation notice appears
        // until a test sets offers of its own.
        set_market(HAMBURG, {PLACEHOLDER_OFFER});
        visit(s);
    }
    // Redraws first and then returns the desk's own board by reference, so a reference kept from
    // an earlier call also sees later redraws.
    const info_board& shown() {
        desk.show_info12();
        return desk.board;
    }
    // Each call redraws the whole board, with its effects on the ship such as the fuel cut. Tests
    // therefore call it after changing a value and before reading desk.board directly.
    QString line(int i) { return shown().Label_info1.at(std::size_t(i)); }
};

} // namespace

TEST_F(board, the_lines_name_company_cash_ship_condition_fuel_and_income) {
    desk.visit_income = 47000;
    const info_board& b = shown();
    const QStringList expected{text("company"), "Ann Smith Lines", text("money2"), "1,000,000.00 USD",
                               text("ship1") + " ", "Mira", text("main_event2f"), "80.0%", text("fr_screen3"),
                               "500.0t (25%)", text("fr_screen4"), "47,000.00 USD", "", "", ""};
    for (int i = 0; i < BOARD_LINES; ++i)
        EXPECT_EQ(b.Label_info1.at(std::size_t(i)), expected.at(i)) << i;
    EXPECT_FALSE(b.income_red);
    EXPECT_EQ(desk.Frame_charter, text("fr_screen1"));
    EXPECT_EQ(desk.Label1, text("fr_screen2") + " Mira:");
    EXPECT_EQ(desk.Label_fuel3, text("fr_screen3") + " 500.0t (25%)");
    // shown() ran once in this test, so exactly one entry is expected; calling line() in the loop
    // above would redraw for each line.
    EXPECT_EQ(calls, QStringList{"board"});
}

// The band follows the unrounded value; the bar is 155 pixels at 100 % and keeps that scale above.
TEST_F(board, gauges_take_their_band_from_the_unrounded_value) {
    struct row {
        double condition;
        const char* text;
        int16_t band;
        int32_t width;
    };
    // The first two rows both print 30.0%, yet 0.2999 falls in band 45 and 0.3 in band 30. Widths
    // are whole pixels: 155 * 0.5999 = 92.98 becomes 93, and 155 * 0.3 = 46.5 is expected as 46.
    const row rows[] = {{0.2999, "30.0%", 45, 46}, {0.3, "30.0%", 30, 46}, {0.5999, "60.0%", 30, 93},
                        {0.6, "60.0%", 15, 93},    {1.0, "100.0%", 15, 155}, {1.2, "120.0%", 15, 186},
                        {0, "0.0%", 45, 0}};
    for (const row& r : rows) {
        ship(s).schiffszustand = r.condition;
        EXPECT_EQ(line(7), QString::fromLatin1(r.text)) << r.condition;
        const gauge_bar bar = gauge_for(desk.board.condition);
        EXPECT_EQ(bar.band, r.band) << r.condition;
        EXPECT_EQ(bar.width, r.width) << r.condition;
    }
}

TEST_F(board, fuel_above_the_tank_is_cut_in_the_ship_and_negative_fuel_only_on_the_board) {
    struct row {
        double capacity, fuel;
        const char* text;
        double fuel_after;
        double percent;
    };
    // A tank of 0 must give 0% without dividing by it, and the 40 t in that ship are cut to 0. In
    // the last row the text rounds to 33% while the gauge keeps 33.333.
    const row rows[] = {
        {2000, 2500, "2000.0t (100%)", 2000, 100}, {2000, -30, "0.0t (0%)", -30, 0},
        {0, 40, "0.0t (0%)", 0, 0},                {0, 0, "0.0t (0%)", 0, 0},
        {1000, 333.33, "333.3t (33%)", 333.33, 33.333},
    };
    for (const row& r : rows) {
        g_shiptypes.at(BOXER).bunkerkap = r.capacity;
        ship(s).bunker = r.fuel;
        // This call does the redraw that cuts the fuel, so it has to precede the checks of the
        // ship and of the gauge.
        EXPECT_EQ(line(9), QString::fromLatin1(r.text)) << r.fuel;
        EXPECT_EQ(ship(s).bunker, r.fuel_after) << r.fuel;
        EXPECT_NEAR(desk.board.fuel, r.percent, 0.001) << r.fuel;
    }
}

// Income of exactly 0 is black, a cent below red; penalties fill lines 12 to 14, which empty again without them.
TEST_F(board, income_colour_and_penalty_lines) {
    desk.visit_income = 0;
    EXPECT_FALSE(shown().income_red);
    desk.visit_income = -0.01;
    EXPECT_TRUE(shown().income_red);
    EXPECT_EQ(line(11), "-0.01 USD");
    desk.visit_penalties = 3000;
    EXPECT_EQ(line(12), text("fr_screen5"));
    EXPECT_EQ(line(13), "3,000.00 USD");
    EXPECT_EQ(line(14), text("fr_screen6"));
    desk.visit_penalties = 0;
    EXPECT_EQ(line(12), "");
    EXPECT_EQ(line(13), "");
    EXPECT_EQ(line(14), "");
}

TEST_F(board, the_harbours_facts_with_population_and_free_anchorages) {
    HarbourRecord& h = g_harbours.at(HAMBURG);
    // Slots 0 and 299 both count as taken, although there are only 14 berths: 14 - 2 = 12 free.
    h.berth_table.at(0) = 7;
    h.berth_table.at(299) = 8;
    const QString facts = text("fr_harb1") + ": Hamburg\r\n" + text("fr_harb2") + " Germany\r\n" + text("fr_harb3") +
                          " Euro\r\n" + text("fr_harb4") + " 1,234,567\r\n" + text("fr_hbinfob1") + " 14\r\n" +
                          text("fr_hbinfob2") + " 12\r\n";
    EXPECT_EQ(shown().Label_info2, facts);
    EXPECT_EQ(desk.board.Label_info3, QStringLiteral("\r\n").repeated(6));

    h.einwohner.clear();
    // Slot 0 now holds 0 and still counts as taken, so 20 slots here plus slot 299 make 21, and 14
    // - 21 = -7 is shown without a floor at 0.
    for (int i = 0; i < 20; ++i)
        h.berth_table.at(std::size_t(i)) = int16_t(i);
    EXPECT_TRUE(shown().Label_info2.contains(text("fr_harb4") + " 00\r\n"));
    EXPECT_TRUE(desk.board.Label_info2.endsWith(text("fr_hbinfob2") + " -7\r\n")); // 21 slots taken of 14
}

// Only an offer reserved by the visiting company raises the notice, on the line under the facts; its red stays.
TEST_F(board, the_reservation_notice) {
    // One offer is reserved by another company and the other carries -1; neither may raise the
    // notice.
    set_market(HAMBURG, {PLACEHOLDER_OFFER, offer(COFFEE, SANTOS, 5, 50, 1000, 5, 10, BO),
                         offer(COFFEE, LAGOS, 5, 50, 1000, 5, 10, -1)});
    EXPECT_EQ(shown().Label_info3, QStringLiteral("\r\n").repeated(6));
    EXPECT_FALSE(desk.board.notice_red);
    // Two reserved offers still give a single notice line.
    set_market(HAMBURG, {PLACEHOLDER_OFFER, offer(COFFEE, SANTOS, 5, 50, 1000, 5, 10, ANN),
                         offer(COFFEE, LAGOS, 5, 50, 1000, 5, 10, ANN)});
    EXPECT_EQ(shown().Label_info3, QStringLiteral("\r\n").repeated(6) + text("fr_hbinfa1") + "\r\n");
    // With the notice the facts end in one more line break than usual.
    EXPECT_TRUE(desk.board.Label_info2.endsWith(QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(desk.board.notice_red);
    set_market(HAMBURG, {PLACEHOLDER_OFFER});
    EXPECT_TRUE(shown().notice_red);
}

// A company index beyond the companies leaves the lines that read it as they were; the rest is written.
TEST_F(board, unreadable_records_leave_their_lines) {
    shown();
    desk.visit_uidx = 12;
    desk.visit_income = -5;
    EXPECT_EQ(line(1), "Ann Smith Lines");
    EXPECT_EQ(line(11), "-5.00 USD");
}
