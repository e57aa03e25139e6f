// Picking offers: header sorts, the row pick's proposal, the double click and the CHARTER button.
#include "harbour_fixture.h"

#include <QTimer>

namespace {

class offer_events : public harbour_world {
protected:
    grid_model& grid = desk.VSFlexGrid2;

    // Hamburg's market, shown for a visit of a ship of the type.
    int16_t showing(int32_t type, const std::vector<FreightOfferRecord>& offers) {
        set_market(HAMBURG, offers);
        const int16_t s = add_ship(type, ANN, HAMBURG);
        visit(s);
        open_offers();
        return s;
    }
    std::vector<int32_t> order() const {
        std::vector<int32_t> v;
        for (int r = 1; r < grid.rows(); ++r)
            v.push_back(grid.row_data(r));
        return v;
    }
    void pick(int32_t k) {
        grid.set_current(row_of_offer(k), 2);
        desk.VSFlexGrid2_MouseUp();
    }
};

TEST_F(offer_events, a_header_press_sorts_by_its_column) {
    showing(BOXER, {offer(COFFEE, SANTOS, 5, 50, 300), offer(COFFEE, LAGOS, 7, 20, 900),
                    offer(COFFEE, ANTWERP, 6, 30, 600)});
    EXPECT_EQ(order(), (std::vector<int32_t>{3, 2, 1}));
    desk.VSFlexGrid2_MouseDown(0, 6);
    EXPECT_EQ(order(), (std::vector<int32_t>{2, 3, 1})); // largest revenue first
    desk.VSFlexGrid2_MouseDown(0, 4);
    EXPECT_EQ(order(), (std::vector<int32_t>{1, 3, 2})); // heaviest first
    desk.VSFlexGrid2_MouseDown(0, 0);
    desk.VSFlexGrid2_MouseDown(1, 6);
    EXPECT_EQ(order(), (std::vector<int32_t>{1, 3, 2})); // column 0 and data rows sort nothing
    desk.VSFlexGrid2_MouseDown(0, 1);
    EXPECT_EQ(order(), (std::vector<int32_t>{3, 2, 1})); // destinations ascending
}

// The reservation column sorts by the amount its texts read as, largest first, texts without digits
// equal, empty texts last; row 1 is current afterwards.
TEST_F(offer_events, the_reservation_column_sorts_by_the_amount_in_its_texts) {
    g_companies.at(ANN).namereeder = QStringLiteral("Crew 7");
    g_companies.at(BO).namereeder = QStringLiteral("Crew 12");
    showing(BOXER, {offer(COFFEE, SANTOS, 1, 1, 100, 0, 0, 9), offer(COFFEE, SANTOS, 1, 1, 100, 0, 0, ANN),
                    offer(COFFEE, SANTOS, 1, 1), offer(COFFEE, SANTOS, 1, 1, 100, 0, 0, BO),
                    offer(COFFEE, SANTOS, 1, 1, 100, 0, 0, -1)});
    desk.VSFlexGrid2_MouseDown(0, 10);
    EXPECT_EQ(order(), (std::vector<int32_t>{4, 2, 3, 5, 1}));
    EXPECT_EQ(grid.current_row(), 1);
    EXPECT_EQ(grid.current_col(), 10);
}

// The pick proposes the amount in the unit the ship loads by, picks the row and titles the frame.
TEST_F(offer_events, a_pick_proposes_the_amount_to_take) {
    struct pick_case {
        const char* name;
        int32_t type;
        FreightOfferRecord offer;
        QString amount, unit;
    };
    const int32_t pax_bulker = add_ship_type(ship_type("CARGO", 0, 0, 10000, 50, 0, 0, 0));
    const std::vector<pick_case> cases{
        {"bulk ship, standard offer: whole tonnes", BULKER, offer(COFFEE, SANTOS, 3, 1234.6), "1235", "tons"},
        {"bulk ship, standard offer shown as 14,018 t", BULKER, offer(COFFEE, SANTOS, 3, 14018), "14018", "tons"},
        {"bulk ship, passengers: their count", pax_bulker, offer(PASSENGERS, SANTOS, 40, 0), "40", " "},
        {"container ship, standard offer: the TEU shown", BOXER, offer(COFFEE, SANTOS, 18, 180), "18", "TEUs"},
        {"ferry, cars: their count", FERRY, offer(CARS, SANTOS, 9, 12), "9", " "},
        {"ferry, passengers: their count", FERRY, offer(PASSENGERS, SANTOS, 60, 0), "60", " "},
    };
    for (const pick_case& c : cases) {
        SCOPED_TRACE(c.name);
        showing(c.type, {c.offer});
        pick(1);
        EXPECT_EQ(desk.Text1, c.amount);
        EXPECT_EQ(desk.Label_use, c.unit);
        EXPECT_EQ(desk.sel_offer_row, 1);
        EXPECT_EQ(grid.selection().first_col, 0);
        EXPECT_EQ(grid.selection().last_col, 12);
        EXPECT_EQ(desk.Frame_charter, text("fr_screen1") + QStringLiteral(":  ") +
                                          g_goods.at(std::size_t(c.offer.o_frachtcodes)).warenname);
        EXPECT_TRUE(desk.offer_grid_enabled);
    }
}

TEST_F(offer_events, picking_the_placeholder_proposes_nothing_to_take) {
    showing(BOXER, {PLACEHOLDER_OFFER});
    pick(1);
    EXPECT_EQ(desk.Text1, QStringLiteral("0"));
    EXPECT_EQ(desk.Label_use, QStringLiteral("TEUs"));
    EXPECT_EQ(desk.Frame_charter, text("fr_screen1") + QStringLiteral(":  Ballast"));
}

TEST_F(offer_events, a_release_without_a_data_row_picks_nothing) {
    showing(BOXER, {});
    desk.sel_offer_row = 4;
    desk.VSFlexGrid2_MouseUp();
    desk.VSFlexGrid2_DblClick();
    EXPECT_EQ(desk.sel_offer_row, 4);
    EXPECT_EQ(desk.Text1, QStringLiteral("100"));
    EXPECT_TRUE(messages.isEmpty()) << said();
}

// While a pick is handled the grid refuses presses that the events let through.
TEST_F(offer_events, the_grid_refuses_presses_while_a_pick_is_handled) {
    showing(BOXER, {offer(COFFEE, SANTOS, 5, 50, 300), offer(COFFEE, LAGOS, 7, 20, 900)});
    bool pressed = false;
    QTimer::singleShot(0, [&] {
        pressed = true;
        EXPECT_FALSE(desk.offer_grid_enabled);
        desk.VSFlexGrid2_MouseDown(0, 6);
    });
    pick(1);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(order(), (std::vector<int32_t>{2, 1}));
    EXPECT_TRUE(desk.offer_grid_enabled);
}

// A double click takes the picked row with the amount the release proposed; the overload box decides the
// weight check.
TEST_F(offer_events, a_double_click_charters_the_row) {
    for (int16_t protect : {int16_t(1), int16_t(0)}) {
        SetUp();
        const int16_t s = showing(BOXER, {offer(COFFEE, SANTOS, 5, 50)});
        add_cargo(ship(s), cargo(COFFEE, LAGOS, 1, 2001)); // overloaded
        desk.Check_over = protect;
        pick(1);
        desk.VSFlexGrid2_DblClick();
        if (protect) {
            EXPECT_EQ(messages, QStringList{box(text("fr_frfor4"))});
            EXPECT_EQ(cargo_count(ship(s)), 1);
        } else {
            EXPECT_TRUE(messages.isEmpty()) << said();
            EXPECT_EQ(cargo_count(ship(s)), 2);
            EXPECT_EQ(ship(s).c_frachtteu.item(2), 5);
        }
        TearDown();
    }
}

} // namespace
