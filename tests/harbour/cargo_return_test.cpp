// Putting freight of this visit back on the market, refreshing the offer grid, and the office hand-over.
#include "harbour_fixture.h"

namespace {

class cargo_return : public harbour_world {
protected:
    grid_model& cargo_grid = desk.VSFlexGrid1;

    // A ship of the type in Hamburg with `at_arrival` freights aboard when the visit began and `taken` since.
    int16_t visiting(int32_t type, const std::vector<CargoRecord>& at_arrival, const std::vector<CargoRecord>& taken) {
        const int16_t s = add_ship(type, ANN, HAMBURG);
        for (const CargoRecord& c : at_arrival)
            add_cargo(ship(s), c);
        visit(s);
        for (const CargoRecord& c : taken)
            add_cargo(ship(s), c);
        set_market(HAMBURG, {PLACEHOLDER_OFFER});
        QString summary;
        desk.show_loadedfreights(cargo_grid, s, summary, desk.visit_cargo_count, -1, ALL_ITEMS, 0);
        return s;
    }
    // Clicks the cargo row of freight k and presses the put-back button.
    void put_back(int32_t k) {
        cargo_grid.set_current(row_with_data(cargo_grid, k), 2);
        desk.VSFlexGrid1_MouseUp();
        desk.Command_doremove_Click();
    }
};

// Three freights aboard at arrival, two taken since: the later two go back one after the other, the first
// three never.
TEST_F(cargo_return, only_freight_taken_on_this_visit_goes_back) {
    const int16_t s = visiting(BOXER, {cargo(COFFEE, SANTOS, 1, 10), cargo(COFFEE, LAGOS, 2, 20), cargo(COFFEE, ANTWERP, 3, 30)},
                               {cargo(CATTLE, SANTOS, 4, 40), cargo(BANANAS, LAGOS, 5, 50)});
    put_back(4);
    EXPECT_TRUE(messages.isEmpty()) << said();
    ASSERT_EQ(cargo_count(ship(s)), 4);
    EXPECT_EQ(ship(s).c_frachtcodes.item(4), BANANAS);
    EXPECT_EQ(market(HAMBURG).back().o_frachtcodes, CATTLE);
    EXPECT_EQ(cargo_grid.rows(), 5);
    EXPECT_EQ(desk.VSFlexGrid2.rows(), 3); // the placeholder and the returned offer
    EXPECT_TRUE(desk.Label_shipteu.contains(QStringLiteral(" 89 TEUs"))) << desk.Label_shipteu.toStdString();

    put_back(4); // the bananas moved up to position 4
    EXPECT_EQ(cargo_count(ship(s)), 3);
    EXPECT_EQ(market(HAMBURG).back().o_frachtcodes, BANANAS);

    for (int32_t k = 1; k <= 3; ++k) {
        messages.clear();
        put_back(k);
        EXPECT_EQ(messages, QStringList{box(text("fr_rem1"))}) << k;
        EXPECT_EQ(cargo_count(ship(s)), 3);
    }
    EXPECT_EQ(market(HAMBURG).size(), 3u);
}

// The rule is the freight's position, not how its row happens to be painted.
TEST_F(cargo_return, the_position_decides_not_the_row_colour) {
    const int16_t s = visiting(BOXER, {cargo(COFFEE, SANTOS, 1, 10)}, {cargo(CATTLE, SANTOS, 4, 40)});
    for (int r = 1; r < cargo_grid.rows(); ++r)
        for (int col = 2; col <= 8; ++col)
            cargo_grid.set_back_colour(r, col, r == 1 ? COLOUR_WHITE : TINT_ON_BOARD);
    put_back(1);
    EXPECT_EQ(messages, QStringList{box(text("fr_rem1"))});
    put_back(2);
    EXPECT_EQ(cargo_count(ship(s)), 1);
}

TEST_F(cargo_return, a_returned_offer_keeps_its_freight_less_the_comfort_factor) {
    struct return_case {
        int32_t type;
        CargoRecord taken;
        FreightOfferRecord returned;
    };
    const int32_t class3 = add_ship_type(ship_type("CONTAINER", 100, 0, 2000, 0, 0, 0, 3));
    const std::vector<return_case> cases{
        {LINER, cargo(PASSENGERS, SANTOS, 120, 0, 7, 125000, 900, BO),
         FreightOfferRecord{PASSENGERS, SANTOS, 100000, 120, 0, 5, 7, 900, BO}},
        {class3, cargo(COFFEE, LAGOS, 3, 30, 3, 125000, 0, -1), FreightOfferRecord{COFFEE, LAGOS, 125000, 3, 30, 2, 3, 0, -1}},
        {class3, cargo(COFFEE, LAGOS, 3, 30, 1), FreightOfferRecord{COFFEE, LAGOS, 1000, 3, 30, 1, 1, 0, OFFER_OPEN}},
    };
    for (const return_case& c : cases) {
        SCOPED_TRACE(c.taken.c_frachtlimit);
        const double cash = g_companies.at(ANN).barvermoegen;
        const int16_t s = visiting(c.type, {}, {c.taken});
        put_back(1);
        EXPECT_EQ(cargo_count(ship(s)), 0);
        EXPECT_EQ(market(HAMBURG).back(), c.returned);
        EXPECT_EQ(g_companies.at(ANN).barvermoegen, cash);
    }
}

TEST_F(cargo_return, the_placeholders_freight_only_leaves_the_ship) {
    const int16_t s = visiting(BOXER, {}, {cargo(BALLAST, -1, -1, 0)});
    put_back(1);
    EXPECT_EQ(cargo_count(ship(s)), 0);
    EXPECT_EQ(market(HAMBURG), std::vector<FreightOfferRecord>{PLACEHOLDER_OFFER});
}

TEST_F(cargo_return, nothing_goes_back_without_a_picked_row) {
    const int16_t s = visiting(BOXER, {}, {cargo(COFFEE, SANTOS, 1, 10)});
    desk.Command_doremove_Click();
    EXPECT_EQ(messages, QStringList{box(text("fr_rem2"))});
    // A row of an earlier fill whose freight is gone meanwhile: nothing happens, silently.
    cargo_grid.set_current(1, 2);
    desk.VSFlexGrid1_MouseUp();
    remove_cargo(ship(s), 1);
    desk.Command_doremove_Click();
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(market(HAMBURG).size(), 1u);
}

// The freight market button hands the visit's company to the office; back from it the offers are listed again.
TEST_F(cargo_return, the_office_works_for_the_visits_company_and_refreshes_the_offers) {
    const int16_t s = add_ship(FERRY, BO, HAMBURG);
    visit(s);
    g_cur_company = ANN;
    desk.Command_frachtb_Click();
    EXPECT_EQ(g_cur_company, BO);
    set_market(HAMBURG, {PLACEHOLDER_OFFER, offer(CARS, SANTOS, 4, 4, 1000)});
    desk.sel_offer_row = 2;
    desk.show_returnfreight();
    EXPECT_EQ(desk.VSFlexGrid2.rows(), 3);
    EXPECT_EQ(desk.VSFlexGrid2.text(2, 6), QStringLiteral("1,350.00 USD")); // the ferry's comfort 6
    EXPECT_EQ(desk.sel_offer_row, NO_GRID_ROW);
}

} // namespace
