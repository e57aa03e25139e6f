// The freight-offer grid: which offers each ship kind and filter lists, their columns, the sort, the busy beep.
#include "harbour_fixture.h"

#include "harbour/freight_columns.h"
#include "platform/grid_sort.h"

#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

class offer_grid : public harbour_world {
protected:
    grid_model& grid = desk.VSFlexGrid2;

    void fill(int16_t harbour, int16_t ship, const QString& code = QString(), int32_t stars = 0,
              int16_t reservonly = ANY_RESERVATION, const QString& continent = QString(),
              const QString& source = QString()) {
        desk.show_availablefreights(grid, ANN, harbour, ship, code, reservonly, stars, continent, source);
    }
    bool listed(int32_t k) const { return row_with_data(grid, k) > 0; }
    int row_of(int32_t k) const { return row_with_data(grid, k); }
    int16_t ship_of(int32_t type) { return add_ship(type, ANN, HAMBURG); }

    // One freight of each goods kind the filters tell apart.
    const std::vector<int16_t> KINDS{COFFEE,      BANANAS,    CARS,   TRAILERS,  CRUDE, LNG, BITUMEN,
                                     CHEM_LIQUID, CHEM_GASES, CATTLE, PASSENGERS};
};


struct category_case {
    const char* name;
    int32_t type;        // -1: no ship, the office's kind `code`
    const char* code;
    std::vector<int16_t> listed; // goods kinds listed, the placeholder (BALLAST) included
};

TEST_F(offer_grid, each_ship_kind_lists_the_freight_it_can_carry) {
    const int32_t car_carrier = add_ship_type(ship_type("CARGO", 0, 0, 10000, 0, 30, 0, 0));
    const int32_t pax_boxer = BOXER; // 12 passenger places
    const int32_t bare_boxer = add_ship_type(ship_type("CONTAINER", 100, 0, 2000, 0, 0, 0, 0));
    const int32_t pax_tanker = add_ship_type(ship_type("TANKER", 0, 0, 50000, 10, 0, 0, 0));
    const int32_t special = add_ship_type(ship_type("SPECIAL", 0, 0, 1000, 0, 0, 0, 0));
    const std::vector<int16_t> bulk{BALLAST, COFFEE, BANANAS, CHEM_LIQUID, CHEM_GASES, CATTLE};
    auto with = [](std::vector<int16_t> v, std::initializer_list<int16_t> more) {
        v.insert(v.end(), more);
        return v;
    };
    std::vector<int16_t> everything{BALLAST};
    everything.insert(everything.end(), KINDS.begin(), KINDS.end());
    const std::vector<category_case> cases{
        {"CARGO with car places, no trailer places", car_carrier, "", with(bulk, {CARS})},
        {"CARGO without passenger places", BULKER, "", bulk},
        {"CONTAINER with passenger places", pax_boxer, "", with(bulk, {PASSENGERS})},
        {"CONTAINER without passenger places", bare_boxer, "", bulk},
        {"TANKER", TANKER, "", {BALLAST, CRUDE, LNG, BITUMEN, CHEM_LIQUID, CHEM_GASES}},
        {"TANKER with passenger places", pax_tanker, "", {BALLAST, CRUDE, LNG, BITUMEN, CHEM_LIQUID, CHEM_GASES}},
        {"PASSENGERS", LINER, "", {BALLAST, PASSENGERS}},
        {"FERRY", FERRY, "", {BALLAST, CARS, TRAILERS, PASSENGERS}},
        {"another kind", special, "", everything},
        {"office, CARGO", -1, "CARGO", {COFFEE, BANANAS, CHEM_LIQUID, CHEM_GASES, CATTLE}},
        {"office, CONTAINER", -1, "CONTAINER", {COFFEE, BANANAS, CHEM_LIQUID, CHEM_GASES, CATTLE}},
        {"office, TANKER", -1, "TANKER", {CRUDE, LNG, BITUMEN, CHEM_LIQUID, CHEM_GASES}},
        {"office, any kind", -1, "", KINDS},
    };
    std::vector<FreightOfferRecord> offers{PLACEHOLDER_OFFER};
    for (int16_t g : KINDS)
        offers.push_back(offer(g, SANTOS, 10, 100));
    set_market(HAMBURG, offers);
    for (const category_case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(HAMBURG, c.type < 0 ? NO_SHIP : ship_of(c.type), QString::fromLatin1(c.code));
        std::vector<int16_t> shown;
        for (int32_t k = 1; k <= int32_t(offers.size()); ++k)
            if (listed(k))
                shown.push_back(offers[std::size_t(k - 1)].o_frachtcodes);
        std::vector<int16_t> expected = c.listed;
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
    }
}

// The weight column in tonnes with its thousands grouped, alike in the harbour's offer grid, the office's freight
// market (every harbour, no ship) and the cargo grid; the heaviest still sorts first.
TEST_F(offer_grid, the_weight_column_groups_thousands_in_every_freight_grid) {
    struct weight_case {
        double weight;
        QString shown;
    };
    const std::vector<weight_case> cases{{5834, QStringLiteral("5,834")},   {14018, QStringLiteral("14,018")},
                                         {999, QStringLiteral("999")},      {1234.6, QStringLiteral("1,235")},
                                         {1000000, QStringLiteral("1,000,000")}, {0, QStringLiteral("0")}};
    std::vector<FreightOfferRecord> offers;
    std::vector<CargoRecord> aboard;
    for (const weight_case& c : cases) {
        offers.push_back(offer(COFFEE, SANTOS, 3, c.weight));
        aboard.push_back(cargo(COFFEE, SANTOS, 3, c.weight));
    }
    set_market(HAMBURG, offers);
    const int16_t bulker = ship_of(BULKER);
    struct shown_grid {
        const char* name;
        int16_t harbour, ship;
    };
    for (const shown_grid& g : {shown_grid{"harbour screen", HAMBURG, bulker},
                                shown_grid{"freight market", ALL_HARBOURS, NO_SHIP}}) {
        SCOPED_TRACE(g.name);
        fill(g.harbour, g.ship);
        for (std::size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(grid.text(row_of(int32_t(i + 1)), 4), cases[i].shown) << cases[i].weight;
        grid.set_current_col(4);
        grid.sort(grid_sort::numeric_descending);
        EXPECT_EQ(grid.row_data(1), 5) << "1,000,000 t the heaviest";
        EXPECT_EQ(grid.row_data(2), 2) << "then 14,018 t";
    }
    grid_model& cargo_rows = desk.VSFlexGrid1;
    QString summary;
    const int16_t loaded = add_ship(BULKER, ANN, HAMBURG);
    for (const CargoRecord& c : aboard)
        add_cargo(ship(loaded), c);
    desk.show_loadedfreights(cargo_rows, loaded, summary, -1, -1, ALL_ITEMS, 0);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cargo_rows.text(row_with_data(cargo_rows, int32_t(i + 1)), 4), cases[i].shown) << cases[i].weight;
}

// The placeholder shows its number and the name of goods kind 0 only, and only for one harbour and a ship.
TEST_F(offer_grid, the_placeholder_is_listed_only_for_a_harbour_and_a_ship) {
    set_market(HAMBURG, {PLACEHOLDER_OFFER, offer(COFFEE, SANTOS, 5, 50)});
    const int16_t s = ship_of(BOXER);
    fill(HAMBURG, s);
    ASSERT_EQ(grid.rows(), 3);
    EXPECT_EQ(grid.row_data(1), 1);
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("1."));
    EXPECT_EQ(grid.text(1, 1), QString());
    EXPECT_EQ(grid.text(1, 2), QStringLiteral("Ballast"));
    for (int col = 3; col < grid.cols(); ++col)
        EXPECT_EQ(grid.text(1, col), QString()) << col;
    fill(ALL_HARBOURS, s);
    EXPECT_FALSE(listed(1));
    fill(HAMBURG, NO_SHIP);
    EXPECT_FALSE(listed(1));
    EXPECT_TRUE(listed(2));
}

TEST_F(offer_grid, columns_of_a_cargo_offer) {
    set_market(HAMBURG, {offer(COFFEE, SANTOS, 20, 1234.6, 10000, 30, 2500), offer(CRUDE, LAGOS, 1, 0, 900),
                         offer(CARS, LAGOS, 12, 0, 600, 51)});
    fill(HAMBURG, NO_SHIP, QString(), 6); // the office: every kind listed, the amount shown
    EXPECT_EQ(grid.cols(), 13);
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("No."));
    const int coffee = row_of(1), crude = row_of(2), cars = row_of(3);
    EXPECT_EQ(grid.text(coffee, 0), QStringLiteral("1."));
    EXPECT_EQ(grid.text(coffee, 1), QStringLiteral("Santos"));
    EXPECT_EQ(grid.text(coffee, 2), QStringLiteral("Coffee"));
    EXPECT_EQ(grid.text(coffee, 3), QStringLiteral("20"));
    EXPECT_EQ(grid.text(coffee, 4), QStringLiteral("1,235"));
    EXPECT_EQ(grid.text(coffee, 5), text("fr_c_standard"));
    EXPECT_EQ(grid.text(coffee, 6), QStringLiteral("13,500.00 USD")); // comfort 6 raises the shown revenue
    EXPECT_EQ(grid.text(coffee, 7), QStringLiteral("10.93 USD/t"));
    EXPECT_EQ(grid.text(coffee, 8), QStringLiteral("30 ") + text("k_super2c"));
    EXPECT_EQ(grid.text(coffee, 9), QStringLiteral("2,500.00 USD")); // the penalty never
    EXPECT_EQ(grid.cell(coffee, 8).fore, COLOUR_DAYS_GREEN);
    EXPECT_EQ(grid.text(coffee, 10), text("fr_tab1"));
    EXPECT_EQ(grid.text(coffee, 11), text("bu_now1"));
    EXPECT_EQ(grid.text(coffee, 12), QString());
    EXPECT_EQ(grid.shown_alignment(coffee, 4), cell_alignment::right);
    EXPECT_EQ(grid.text(crude, 3), QStringLiteral("-"));
    EXPECT_EQ(grid.text(crude, 5), text("fr_c_tanks"));
    EXPECT_EQ(grid.text(crude, 7), QStringLiteral("1,215.00 USD/t")); // no weight: the revenue per tonne
    EXPECT_EQ(grid.text(crude, 8), QStringLiteral("-"));
    EXPECT_EQ(grid.text(crude, 9), QStringLiteral("-"));
    EXPECT_EQ(grid.cell(crude, 8).fore, COLOUR_BLACK);
    EXPECT_EQ(grid.text(crude, 12), text("fr_tab3"));
    EXPECT_EQ(grid.text(cars, 2), QStringLiteral("12 Car"));
    EXPECT_EQ(grid.text(cars, 12), text("fr_tab5fe"));

    // A bulk ship shows no amount, a container ship does; stars 3 leave the revenue.
    fill(HAMBURG, ship_of(BULKER), QString(), 3);
    EXPECT_EQ(grid.text(row_of(1), 3), QString());
    EXPECT_EQ(grid.text(row_of(1), 6), QStringLiteral("10,000.00 USD"));
    fill(HAMBURG, ship_of(BOXER));
    EXPECT_EQ(grid.text(row_of(1), 3), QStringLiteral("20"));
}

// One colour for one deadline: an offer's days read in the colour the same days take once the freight is aboard
// (more than 50 black, more than 5 green, else red); no deadline "-" in black.
TEST_F(offer_grid, deadlines_take_the_colour_they_keep_aboard) {
    const int32_t days[] = {51, 50, 20, 6, 5, 1, 0};
    std::vector<FreightOfferRecord> offers;
    for (const int32_t d : days)
        offers.push_back(offer(COFFEE, SANTOS, 1, 1, 100, d, d ? 1 : 0));
    set_market(HAMBURG, offers);
    fill(HAMBURG, ship_of(BOXER));
    for (std::size_t i = 0; i < std::size(days); ++i) {
        SCOPED_TRACE(days[i]);
        const int r = row_of(int32_t(i + 1));
        const game_colour expected = days[i] == 0 ? COLOUR_BLACK : deadline_colour(days[i]);
        EXPECT_EQ(grid.cell(r, 8).fore, expected);
        EXPECT_EQ(grid.cell(r, 9).fore, expected);
    }
    EXPECT_EQ(deadline_colour(51), COLOUR_BLACK);
    EXPECT_EQ(deadline_colour(20), COLOUR_DAYS_GREEN);
    EXPECT_EQ(deadline_colour(5), COLOUR_DAYS_RED);
    EXPECT_EQ(grid.text(row_of(6), 8), QStringLiteral("1 ") + text("k_super2c_one"));
    EXPECT_EQ(grid.text(row_of(7), 8), QStringLiteral("-"));
    // A voyage planned longer than the days left: the deadline cannot be met.
    EXPECT_EQ(deadline_colour(42, 43.3), COLOUR_DAYS_RED);
    EXPECT_EQ(deadline_colour(42, 41.9), COLOUR_DAYS_GREEN);
    EXPECT_EQ(deadline_colour(60, 61), COLOUR_DAYS_RED);
}

TEST_F(offer_grid, passenger_offers_are_priced_per_passenger) {
    set_market(HAMBURG, {offer(PASSENGERS, SANTOS, 1, 0, 800), offer(PASSENGERS, SANTOS, 25, 0, 5000),
                         offer(PASSENGERS, SANTOS, 0, 0, 700)});
    fill(HAMBURG, ship_of(LINER), QString(), 5);
    EXPECT_EQ(grid.text(row_of(1), 2), QStringLiteral("1 Passenger"));
    EXPECT_EQ(grid.text(row_of(2), 2), QStringLiteral("25 Passengers"));
    EXPECT_EQ(grid.text(row_of(2), 7), QStringLiteral("250.00 USD/p")); // 5,000 x 1.25 / 25
    EXPECT_EQ(grid.text(row_of(3), 7), QStringLiteral("875.00 USD/p")); // no count: the whole revenue
    EXPECT_EQ(grid.text(row_of(2), 3), QString());
    EXPECT_EQ(grid.text(row_of(2), 4), QString());
    EXPECT_EQ(grid.text(row_of(2), 12), QString());

    // The shipped goods list names them in the plural already.
    name_goods(PASSENGERS, "Passengers", CONTAINERTYPE_PASSENGERS);
    set_market(HAMBURG, {offer(PASSENGERS, SANTOS, 1, 0, 800), offer(PASSENGERS, SANTOS, 25, 0, 5000)});
    fill(HAMBURG, ship_of(LINER), QString(), 5);
    EXPECT_EQ(grid.text(row_of(2), 2), QStringLiteral("25 Passengers"));
}

TEST_F(offer_grid, reservation_marks_read_as_texts_and_owners) {
    struct mark_case {
        int16_t mark;
        QString shown;
        std::optional<game_colour> colour;
    };
    const std::vector<mark_case> cases{{OFFER_OPEN, text("fr_tab1"), std::nullopt},
                                       {-1, text("fr_tab2"), std::nullopt},
                                       {-5, QStringLiteral("?"), std::nullopt},
                                       {ANN, QStringLiteral("Ann Smith"), COLOUR_DAYS_RED},
                                       {BO, QStringLiteral("Bo Lee"), COLOUR_BLACK},
                                       {9, QString(), std::nullopt}};
    std::vector<FreightOfferRecord> offers;
    for (const mark_case& c : cases)
        offers.push_back(offer(COFFEE, SANTOS, 1, 1, 100, 0, 0, c.mark));
    set_market(HAMBURG, offers);
    fill(HAMBURG, ship_of(BOXER));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].mark);
        EXPECT_EQ(grid.text(row_of(int32_t(i + 1)), 10), cases[i].shown);
        EXPECT_EQ(grid.cell(row_of(int32_t(i + 1)), 10).fore, cases[i].colour);
    }
    fill(ALL_HARBOURS, NO_SHIP, QString(), 0, BO);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(grid.row_data(1), 5);
}

// Rows sort by destination without regard to case; equal destinations keep the market's order, the order
// computer players score the rows in.
TEST_F(offer_grid, rows_sort_by_destination_keeping_the_market_order_of_ties) {
    set_market(HAMBURG, {offer(COFFEE, SANTOS, 1, 1), offer(COFFEE, LAGOS, 2, 1), offer(COFFEE, ANTWERP, 3, 1),
                         offer(COFFEE, SANTOS, 4, 1), offer(COFFEE, LAGOS, 5, 1)});
    fill(HAMBURG, ship_of(BOXER));
    std::vector<int32_t> order;
    for (int r = 1; r < grid.rows(); ++r)
        order.push_back(grid.row_data(r));
    EXPECT_EQ(order, (std::vector<int32_t>{3, 2, 5, 1, 4}));
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("3.")); // numbered in market order, before the sort
}

// The computer players weigh the offers without a grid: the same offers as the fill lists for the ship, in
// its rows' order (ties, letter case, no destination and one outside the catalogue among them), every kind.
TEST_F(offer_grid, the_offers_listed_without_a_grid_are_the_rows_of_the_fill_in_their_order) {
    constexpr int16_t NOWHERE = -1, OUTSIDE = 99;
    std::vector<FreightOfferRecord> offers{PLACEHOLDER_OFFER};
    const int16_t destinations[] = {SANTOS, LAGOS, ANTWERP, NOWHERE, OUTSIDE, SANTOS, ANTWERP, HAMBURG};
    for (std::size_t i = 0; i < 3 * KINDS.size(); ++i)
        offers.push_back(offer(KINDS[i % KINDS.size()], destinations[i % std::size(destinations)], double(i), 1));
    offers[5].o_frachtreserve = BO;
    set_market(HAMBURG, offers);
    for (const int32_t type : {BULKER, BOXER, TANKER, LINER, FERRY}) {
        SCOPED_TRACE(type);
        const int16_t ship = ship_of(type);
        fill(HAMBURG, ship, QString(), 3);
        std::vector<int32_t> rows;
        for (int r = 1; r < grid.rows(); ++r)
            rows.push_back(grid.row_data(r));
        ASSERT_GT(rows.size(), 3u);
        EXPECT_EQ(offers_listed_for(HAMBURG, ship), rows);
    }
}

TEST_F(offer_grid, all_harbours_are_listed_with_their_names_and_filters) {
    set_market(HAMBURG, {PLACEHOLDER_OFFER, offer(COFFEE, SANTOS, 1, 1), offer(COFFEE, LAGOS, 1, 1)});
    set_market(SANTOS, {PLACEHOLDER_OFFER, offer(CATTLE, HAMBURG, 1, 1)});
    set_market(LAGOS, {offer(BANANAS, ANTWERP, 1, 1), offer(COFFEE, 17, 1, 1)});
    fill(ALL_HARBOURS, NO_SHIP);
    ASSERT_EQ(grid.rows(), 6);
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("Harbour"));
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("Lagos"));
    EXPECT_EQ(grid.text(1, 1), QString()); // a destination that is no harbour
    EXPECT_EQ(grid.text(2, 0), QStringLiteral("Lagos"));
    EXPECT_EQ(grid.row_data(2), 1);
    EXPECT_EQ(grid.text(3, 0), QStringLiteral("Santos"));

    fill(ALL_HARBOURS, NO_SHIP, QString(), 0, ANY_RESERVATION, QStringLiteral("Europe"));
    EXPECT_EQ(grid.rows(), 3); // to Hamburg and to antwerp; an unknown destination fails the filter
    fill(ALL_HARBOURS, NO_SHIP, QString(), 0, ANY_RESERVATION, QString(), QStringLiteral("Europe"));
    EXPECT_EQ(grid.rows(), 3); // from Hamburg
    fill(ALL_HARBOURS, NO_SHIP, QString(), 0, ANY_RESERVATION, QStringLiteral("Europe"), QStringLiteral("Europe"));
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(desk.sel_offer_row, NO_GRID_ROW);
}

// A fill asked for while one runs (from the events a fill lets through) beeps and leaves the grid to the first.
TEST_F(offer_grid, a_fill_while_filling_beeps) {
    set_market(HAMBURG, {offer(COFFEE, SANTOS, 1, 1), offer(COFFEE, LAGOS, 1, 1)});
    set_market(SANTOS, {offer(CATTLE, LAGOS, 1, 1)});
    grid_model other;
    bool tried = false;
    QTimer::singleShot(0, [&] {
        tried = true;
        desk.show_availablefreights(other, ANN, SANTOS, NO_SHIP, QString(), ANY_RESERVATION, 0, QString(), QString());
    });
    fill(HAMBURG, NO_SHIP);
    EXPECT_TRUE(tried);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(other.rows(), 1);
    EXPECT_EQ(grid.rows(), 3);
    fill(SANTOS, NO_SHIP);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(beeps, 1);
}

// A row's columns past the destination are written when first read, from what the fill kept: a grid read
// after the market, the catalogue, the companies and the texts changed shows what it showed at the fill.
TEST_F(offer_grid, rows_read_late_show_the_offers_as_they_were_at_the_fill) {
    set_market(HAMBURG, {PLACEHOLDER_OFFER, offer(COFFEE, SANTOS, 40, 800, 52345.5, 120, 900),
                         offer(BANANAS, ANTWERP, 10, 150, 20000, 30, 1500, BO), offer(PASSENGERS, LAGOS, 3, 1, 900, 8),
                         offer(CARS, SANTOS, 5, 20, 700, 0, 0, ANN)});
    const int16_t ferry = ship_of(FERRY);
    const int16_t boxer = ship_of(BOXER);
    for (int16_t s : {boxer, ferry}) {
        SCOPED_TRACE(s);
        grid_model read_at_once;
        desk.show_availablefreights(read_at_once, ANN, HAMBURG, s, QString(), ANY_RESERVATION, 5, QString(), QString());
        const QString at_fill = grid_cells("offers", read_at_once);
        fill(HAMBURG, s, QString(), 5);
        const std::vector<FreightOfferRecord> before = market(HAMBURG);
        set_market(HAMBURG, {offer(CATTLE, LAGOS, 1, 1, 1, 1, 1, BO)});
        const std::vector<QString> names{g_goods.at(COFFEE).warenname, g_companies.at(BO).namereeder};
        const std::vector<text_entry> texts = g_text_table;
        g_goods.at(COFFEE).warenname = QStringLiteral("Tea");
        g_goods.at(BANANAS).containertype = 0;
        g_companies.at(BO).namereeder = QStringLiteral("Someone else");
        for (text_entry& e : g_text_table)
            e.text = QStringLiteral("changed");
        EXPECT_EQ(grid_cells("offers", grid), at_fill);

        set_market(HAMBURG, before);
        g_goods.at(COFFEE).warenname = names[0];
        g_goods.at(BANANAS).containertype = 1;
        g_companies.at(BO).namereeder = names[1];
        g_text_table = texts;
    }
}

} // namespace
