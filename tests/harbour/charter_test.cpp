// Accepting an offer: the refusals, the part that fits, what goes aboard and what stays on the market.
#include "harbour_fixture.h"

#include "core/numbers.h"
#include "harbour/free_capacity.h"

#include <cmath>
#include <optional>

namespace {

const QString CRLF = QStringLiteral("\r\n");

class charter : public harbour_world {
protected:
    // The market of Hamburg: the placeholder, then the offers given.
    void market_of(const std::vector<FreightOfferRecord>& offers) {
        std::vector<FreightOfferRecord> all{PLACEHOLDER_OFFER};
        all.insert(all.end(), offers.begin(), offers.end());
        set_market(HAMBURG, all);
    }
    // A ship of the type in Hamburg for Ann, carrying the freights given, on its visit.
    int16_t visiting(int32_t type, const std::vector<CargoRecord>& aboard = {}) {
        const int16_t s = add_ship(type, ANN, HAMBURG);
        for (const CargoRecord& c : aboard)
            add_cargo(ship(s), c);
        visit(s);
        return s;
    }
};

struct part_case {
    const char* name;
    int32_t type;
    std::vector<CargoRecord> aboard;
    FreightOfferRecord offer;
    const char* asked;
    CargoRecord taken;
    FreightOfferRecord rest;
    QStringList said;
};

// Each way a part is taken: the freight appended to the ship and the remainder appended last to the market,
// with the offer's reservation mark; the offer itself leaves the market.
TEST_F(charter, parts_go_aboard_and_the_rest_goes_last_on_the_market) {
    const auto pax = [](const char* a, const char* b, const char* c) {
        return text(a) + QStringLiteral(" Santos, ") + text(b) + QStringLiteral("  120 ") + text(c);
    };
    const std::vector<part_case> cases{
        {"6 of 10 units", BOXER, {}, offer(COFFEE, SANTOS, 10, 200, 1000, 30, 100, -1), "6",
         cargo(COFFEE, SANTOS, 6, 120, 30, 600, 60, -1), offer(COFFEE, SANTOS, 4, 80, 400, 30, 40, -1), {}},
        {"3 of 8 units, 37.5 t to even", BOXER, {}, offer(COFFEE, SANTOS, 8, 100, 800), "3",
         cargo(COFFEE, SANTOS, 3, 38, 0, 300), offer(COFFEE, SANTOS, 5, 62, 500), {}},
        {"500 of 1,000 t", BULKER, {}, offer(COFFEE, SANTOS, 12, 1000, 1200), "500",
         cargo(COFFEE, SANTOS, 6, 500, 0, 600), offer(COFFEE, SANTOS, 6, 500, 600), {}},
        {"40 of 1,000 t: at least one unit", BULKER, {}, offer(COFFEE, SANTOS, 12, 1000, 1200), "40",
         cargo(COFFEE, SANTOS, 1, 40, 0, 48), offer(COFFEE, SANTOS, 11.52, 960, 1152), {}},
        {"refrigerated, 4 slots free", BOXER, {cargo(BANANAS, LAGOS, 16, 160)}, offer(BANANAS, SANTOS, 10, 95, 1000),
         "10", cargo(BANANAS, SANTOS, 4, 38, 0, 400), offer(BANANAS, SANTOS, 6, 57, 600),
         {box(text("fr_frkue1a") + QStringLiteral(" Santos, ") + text("fr_frkue1b"))}},
        {"containers, 5 slots free", BOXER, {cargo(COFFEE, LAGOS, 95, 0)}, offer(COFFEE, SANTOS, 10, 50, 1000), "10",
         cargo(COFFEE, SANTOS, 5, 25, 0, 500), offer(COFFEE, SANTOS, 5, 25, 500),
         {box(text("fr_frkue1a") + QStringLiteral(" Santos, ") + text("fr_frkue1c"))}},
        {"cars, 5 places free, comfort 6", FERRY, {cargo(CARS, LAGOS, 45, 0)}, offer(CARS, SANTOS, 10, 15, 1000), "10",
         cargo(CARS, SANTOS, 5, 8, 0, 675), offer(CARS, SANTOS, 5, 7, 500), {}},
        {"300 passengers, 120 places free, comfort 5", LINER, {cargo(PASSENGERS, LAGOS, 180, 0)},
         offer(PASSENGERS, SANTOS, 300, 0, 30000), "300", cargo(PASSENGERS, SANTOS, 120, 0, 0, 15000),
         offer(PASSENGERS, SANTOS, 180, 0, 18000), {box(pax("fr_frpa1a", "fr_frpa1b", "fr_frpa1c"))}},
    };
    for (const part_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const FreightOfferRecord other = offer(CATTLE, LAGOS, 3, 30);
        market_of({c.offer, other});
        const int16_t s = visiting(c.type, c.aboard);
        charter_offer(2, QString::fromLatin1(c.asked));
        EXPECT_EQ(messages, c.said);
        const std::vector<CargoRecord> items = cargo_of(s);
        ASSERT_EQ(items.size(), c.aboard.size() + 1);
        EXPECT_EQ(items.back(), c.taken);
        const std::vector<FreightOfferRecord> left = market(HAMBURG);
        ASSERT_EQ(left.size(), 3u);
        EXPECT_EQ(left[0], PLACEHOLDER_OFFER);
        EXPECT_EQ(left[1], other);
        EXPECT_NEAR(left[2].o_frachtteu, c.rest.o_frachtteu, 1e-9);
        FreightOfferRecord rest = left[2];
        rest.o_frachtteu = c.rest.o_frachtteu;
        EXPECT_EQ(rest, c.rest);
        TearDown();
    }
}

TEST_F(charter, a_whole_offer_leaves_the_market_and_pays_the_comfort_factor_aboard) {
    g_shiptypes.at(BOXER).comfort_class = 4;
    const FreightOfferRecord whole = offer(COFFEE, SANTOS, 20, 300, 10000, 40, 2500, ANN);
    market_of({whole});
    const int16_t s = visiting(BOXER);
    charter_offer(2, QStringLiteral("20"));
    EXPECT_TRUE(messages.isEmpty()) << said();
    EXPECT_EQ(cargo_of(s), std::vector<CargoRecord>{cargo(COFFEE, SANTOS, 20, 300, 40, 10000 * 1.15, 2500, ANN)});
    EXPECT_EQ(market(HAMBURG), std::vector<FreightOfferRecord>{PLACEHOLDER_OFFER});
}

// The free tonnage limits a unit offer on a ship with container slots free; the part is rounded down.
TEST_F(charter, the_weight_check_cuts_a_unit_offer_to_the_free_tonnage) {
    struct weight_case {
        const char* name;
        int32_t type;
        double weight_aboard; // of 10 TEU of coffee already aboard
        const char* asked;
        int32_t taken;
    };
    const int32_t no_slots = -1; // a kind without container slots, made for its case
    const std::vector<weight_case> cases{
        {"whole offer, 100 t free: an exact fit of 5 yields 4", BOXER, 1900, "10", 4},
        {"whole offer, 95 t free", BOXER, 1905, "10", 4},
        {"6 of 10 asked, 100 t free: the part weighs 120 t", BOXER, 1900, "6", 4},
        {"asked beyond the offer is the offer", BOXER, 1900, "9999999", 4},
        {"no container slots: no cut, whatever the tonnage", no_slots, 2900, "10", 10},
    };
    for (const weight_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        market_of({offer(COFFEE, SANTOS, 10, 200, 1000)});
        const int32_t type = c.type == no_slots ? add_ship_type(ship_type("SPECIAL", 0, 0, 3000, 0, 0, 0, 0)) : c.type;
        const int16_t s = visiting(type, {cargo(COFFEE, LAGOS, c.type == no_slots ? 0 : 10, c.weight_aboard)});
        charter_offer(2, QString::fromLatin1(c.asked));
        EXPECT_TRUE(messages.isEmpty()) << said();
        ASSERT_EQ(cargo_count(ship(s)), 2);
        EXPECT_EQ(ship(s).c_frachtteu.item(2), c.taken);
        TearDown();
    }
}

// Every refusal leaves the ship, the market, the grid and the amount typed as they were.
TEST_F(charter, refusals_name_their_reason_and_change_nothing) {
    struct refusal_case {
        const char* name;
        int32_t type;
        std::vector<CargoRecord> aboard;
        FreightOfferRecord offer;
        const char* asked;
        bool protect;
        QString said;
    };
    const std::vector<refusal_case> cases{
        {"reserved by another company", BOXER, {}, offer(COFFEE, SANTOS, 5, 50, 1000, 0, 0, BO), "5", true,
         text("fr_frfor1a") + QStringLiteral(" Bo Lee, ") + text("fr_frfor1b")},
        {"no amount typed", BOXER, {}, offer(COFFEE, SANTOS, 5, 50), "", true, text("fr_frfor2")},
        {"an amount that is no number", BOXER, {}, offer(COFFEE, SANTOS, 5, 50), "many", true, text("fr_frfor2")},
        {"an amount beyond 32 bits", BOXER, {}, offer(COFFEE, SANTOS, 5, 50), "99999999999", true, text("fr_frfor2")},
        {"a tonnage of 0", BULKER, {}, offer(COFFEE, SANTOS, 5, 50), "0", true, text("fr_frfor2")},
        {"2.5 t free", BOXER, {cargo(COFFEE, LAGOS, 1, 1997.5)}, offer(COFFEE, SANTOS, 5, 50), "5", true,
         text("fr_frfor3")},
        {"overloaded", BOXER, {cargo(COFFEE, LAGOS, 1, 2001)}, offer(COFFEE, SANTOS, 5, 50), "5", true,
         text("fr_frfor4")},
        {"not one unit fits", BOXER, {cargo(COFFEE, LAGOS, 1, 1990)}, offer(COFFEE, SANTOS, 5, 50), "5", true,
         text("fr_frfor5")},
        {"no passenger places", BOXER, {cargo(PASSENGERS, LAGOS, 12, 0)}, offer(PASSENGERS, SANTOS, 5, 0), "5", true,
         text("fr_frfor6")},
        {"no car places", FERRY, {cargo(CARS, LAGOS, 50, 0)}, offer(CARS, SANTOS, 5, 5), "5", true, text("fr_frcar6")},
        {"no trailer places", FERRY, {cargo(TRAILERS, LAGOS, 20, 0)}, offer(TRAILERS, SANTOS, 5, 5), "5", true,
         text("fr_frtrail6")},
        {"bulk ship without free tonnage", BULKER, {cargo(COFFEE, LAGOS, 1, 10000)}, offer(COFFEE, SANTOS, 5, 50), "5",
         true, text("fr_frfor7")},
        {"container ship without free slots", BOXER, {cargo(COFFEE, LAGOS, 100, 0)}, offer(COFFEE, SANTOS, 5, 50), "5",
         false, text("fr_frfor8")},
        {"container ship without reefer slots", BOXER, {cargo(BANANAS, LAGOS, 20, 0)}, offer(BANANAS, SANTOS, 5, 50),
         "5", false, text("fr_frfor9")},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        market_of({c.offer});
        const int16_t s = visiting(c.type, c.aboard);
        charter_offer(2, QString::fromLatin1(c.asked), c.protect);
        EXPECT_EQ(messages, QStringList{box(c.said)});
        EXPECT_EQ(cargo_of(s), c.aboard);
        EXPECT_EQ(market(HAMBURG).size(), 2u);
        EXPECT_EQ(desk.VSFlexGrid2.rows(), 3);
        EXPECT_EQ(desk.Text1, QString::fromLatin1(c.asked));
        TearDown();
    }
}

TEST_F(charter, without_a_picked_row_the_player_is_asked_to_pick_one) {
    market_of({offer(COFFEE, SANTOS, 5, 50)});
    const int16_t s = visiting(BOXER);
    open_offers();
    desk.Command_docharter_Click();
    EXPECT_EQ(messages, QStringList{box(text("fr_frml1"))});
    EXPECT_EQ(cargo_count(ship(s)), 0);
}

// Marks -1 and -9999 are open to everyone; the caller's own mark too.
TEST_F(charter, open_marks_and_the_callers_own_reservation_pass) {
    for (int16_t mark : {int16_t(OFFER_OPEN), int16_t(-1), ANN}) {
        SetUp();
        market_of({offer(COFFEE, SANTOS, 5, 50, 1000, 0, 0, mark)});
        const int16_t s = visiting(BOXER);
        charter_offer(2, QStringLiteral("5"));
        EXPECT_TRUE(messages.isEmpty()) << mark;
        ASSERT_EQ(cargo_count(ship(s)), 1) << mark;
        EXPECT_EQ(ship(s).c_frachtreserve.item(1), mark);
        TearDown();
    }
}

TEST_F(charter, the_weight_check_is_off_when_overloading_is_allowed) {
    market_of({offer(COFFEE, SANTOS, 5, 50)});
    const int16_t s = visiting(BOXER, {cargo(COFFEE, LAGOS, 1, 2001)});
    charter_offer(2, QStringLiteral("5"), false);
    EXPECT_TRUE(messages.isEmpty()) << said();
    EXPECT_EQ(cargo_count(ship(s)), 2);
    EXPECT_LT(desk.free_tons, 0);
}

// The tonnes asked are cut to the offer, then to the free tonnage rounded halves to even; a tonnage rounded
// above what is free is refused.
// Taking everything after a load, when the free tonnage has a fraction: the whole tonnes that are free go aboard.
TEST_F(charter, a_bulk_take_is_cut_to_the_whole_free_tonnes) {
    struct tonnage_case {
        double weight_aboard;
        std::optional<int32_t> tonnes;
    };
    for (const tonnage_case& c : {tonnage_case{5999.5, 4000}, tonnage_case{5998.5, 4001}, tonnage_case{5999.2, 4000},
                                  tonnage_case{9999.5, std::nullopt}}) {
        SetUp();
        market_of({offer(COFFEE, SANTOS, 50, 5000, 5000)});
        const int16_t s = visiting(BULKER, {cargo(COFFEE, LAGOS, 1, c.weight_aboard)});
        charter_offer(2, QStringLiteral("9999999"));
        if (c.tonnes) {
            EXPECT_TRUE(messages.isEmpty()) << said();
            ASSERT_EQ(cargo_count(ship(s)), 2);
            EXPECT_EQ(ship(s).c_frachtweight.item(2), *c.tonnes) << c.weight_aboard;
            EXPECT_NEAR(ship(s).c_frachtteu.item(2), 40, 0.5) << c.weight_aboard;
        } else {
            EXPECT_EQ(messages, QStringList{box(text("fr_frfor7"))});
            EXPECT_EQ(cargo_count(ship(s)), 1);
        }
        TearDown();
    }
}

// The placeholder goes aboard whole and stays on the market; a ship carries at most one such freight.
TEST_F(charter, the_placeholder_goes_aboard_once_and_never_leaves_the_market) {
    market_of({offer(COFFEE, SANTOS, 5, 50)});
    const int16_t s = visiting(BOXER, {cargo(COFFEE, LAGOS, 95, 0)});
    charter_offer(1, QStringLiteral("9999999")); // more than the 5 free slots: still the placeholder as it is
    EXPECT_TRUE(messages.isEmpty()) << said();
    EXPECT_EQ(cargo_of(s).back(), (CargoRecord{0, -1, 0, -1, 0, 0, 0, OFFER_OPEN}));
    EXPECT_EQ(market(HAMBURG).front(), PLACEHOLDER_OFFER);
    EXPECT_EQ(market(HAMBURG).size(), 2u);

    charter_offer(1, QStringLiteral("0"));
    EXPECT_TRUE(messages.isEmpty()) << said();
    EXPECT_EQ(cargo_count(ship(s)), 2);
    EXPECT_EQ(market(HAMBURG).size(), 2u);
}

// A computer company at difficulty 2 gets 1.1 times the pay aboard and no box; the remainder on the market
// is valued without that factor, so no other company is paid it.
TEST_F(charter, a_computer_takes_silently_and_leaves_the_remainder_at_market_value) {
    playlevel = 2;
    market_of({offer(PASSENGERS, SANTOS, 300, 0, 30000)});
    const int16_t s = add_ship(LINER, COMPUTER, HAMBURG);
    add_cargo(ship(s), cargo(PASSENGERS, LAGOS, 180, 0));
    QString summary;
    desk.show_loadedfreights(desk.VSFlexGrid1, s, summary, -1, -1, ALL_ITEMS, 0);
    desk.show_availablefreights(desk.VSFlexGrid2, COMPUTER, HAMBURG, s, QString(), ANY_RESERVATION, 5, QString(),
                                QString());
    desk.Text1 = QStringLiteral("9999999");
    int16_t overposs = 0, row = int16_t(row_of_offer(2)), computer = -1;
    desk.do_charterexe(overposs, row, COMPUTER, HAMBURG, s, computer);
    EXPECT_TRUE(messages.isEmpty()) << said();
    ASSERT_EQ(cargo_count(ship(s)), 2);
    EXPECT_DOUBLE_EQ(ship(s).c_frachtergtrag.item(2), 30000 * 1.1 * 1.25 * 120 / 300);
    EXPECT_DOUBLE_EQ(market(HAMBURG).back().o_frachtergtrag, 30000 - 30000.0 * 120 / 300);

    playlevel = 1;
    const int16_t other = add_ship(LINER, COMPUTER, HAMBURG);
    desk.show_availablefreights(desk.VSFlexGrid2, COMPUTER, HAMBURG, other, QString(), ANY_RESERVATION, 5, QString(),
                                QString());
    desk.Text1 = QStringLiteral("10");
    row = int16_t(row_of_offer(2)); // the remainder of 180
    desk.do_charterexe(overposs, row, COMPUTER, HAMBURG, other, computer);
    ASSERT_EQ(cargo_count(ship(other)), 1);
    EXPECT_DOUBLE_EQ(ship(other).c_frachtergtrag.item(1), 18000 * 1.25 * 10 / 180); // below difficulty 2 only the comfort
}

// The room checked is the chartering ship's, even when the grids were last filled for another ship (the
// office, a computer player).
TEST_F(charter, the_room_is_worked_out_for_the_ship_that_takes_the_offer) {
    market_of({offer(COFFEE, SANTOS, 5, 50)});
    const int16_t full = visiting(BOXER, {cargo(COFFEE, LAGOS, 100, 0)});
    const int16_t empty = add_ship(BOXER, ANN, HAMBURG, QStringLiteral("Empty"));
    QString summary;
    desk.show_loadedfreights(desk.VSFlexGrid1, empty, summary, -1, -1, ALL_ITEMS, 0);
    EXPECT_EQ(desk.free_teu, 100);
    charter_offer(2, QStringLiteral("5"), false);
    EXPECT_EQ(messages, QStringList{box(text("fr_frfor8"))});
    EXPECT_EQ(cargo_count(ship(full)), 1);
    EXPECT_EQ(desk.free_teu, 0);
}

// Amount times tonnes and weight times units of large bulk offers go beyond 32 bits.
TEST_F(charter, large_offers_are_worked_out_without_overflow) {
    const int32_t big_bulker = add_ship_type(ship_type("CARGO", 0, 0, 1e6, 0, 0, 0, 0));
    const int32_t big_boxer = add_ship_type(ship_type("CONTAINER", 200000, 0, 1e6, 0, 0, 0, 0));
    market_of({offer(COFFEE, SANTOS, 100000, 100000, 1e6)});
    const int16_t bulk = visiting(big_bulker);
    charter_offer(2, QStringLiteral("50000"));
    ASSERT_EQ(cargo_count(ship(bulk)), 1);
    EXPECT_EQ(ship(bulk).c_frachtteu.item(1), 50000);
    EXPECT_EQ(market(HAMBURG).back().o_frachtteu, 50000);

    market_of({offer(COFFEE, SANTOS, 100000, 100000, 1e6)});
    const int16_t boxes = visiting(big_boxer);
    charter_offer(2, QStringLiteral("50000"));
    ASSERT_EQ(cargo_count(ship(boxes)), 1);
    EXPECT_EQ(ship(boxes).c_frachtweight.item(1), 50000);
    EXPECT_TRUE(messages.isEmpty()) << said();
}

// A step that fails moves nothing: the eight cargo lists and the nine offer lists keep one length.
TEST_F(charter, a_failing_take_moves_nothing) {
    market_of({offer(COFFEE, SANTOS, 5, 50, 1000, 1e12)}); // days beyond 32 bits
    const int16_t s = visiting(BOXER);
    charter_offer(2, QStringLiteral("5"));
    EXPECT_EQ(cargo_count(ship(s)), 0);
    EXPECT_EQ(market(HAMBURG).size(), 2u);

    market_of({offer(COFFEE, SANTOS, 5, 50), offer(CATTLE, LAGOS, 2, 20)});
    open_offers();
    g_harbours.at(HAMBURG).o_frachtpen.remove(3); // a market whose lists went out of step
    desk.sel_offer_row = int16_t(row_of_offer(3));
    desk.Command_docharter_Click();
    EXPECT_EQ(cargo_count(ship(s)), 0);
    EXPECT_EQ(g_harbours.at(HAMBURG).o_frachtcodes.count(), 3);
    EXPECT_TRUE(messages.isEmpty()) << said();
}

// After a take the acceptance leaves the picked row picked by position: an offer taken whole keeps its row, greyed
// and without an offer; the cargo grid and its summary are new. The CHARTER button then leaves no pick.
TEST_F(charter, the_grids_are_refilled_and_the_row_stays_picked) {
    market_of({offer(COFFEE, SANTOS, 5, 50), offer(CATTLE, LAGOS, 2, 20)});
    const int16_t s = visiting(BOXER);
    const auto accept = [&](int32_t k, const QString& amount) {
        open_offers();
        desk.sel_offer_row = int16_t(row_of_offer(k));
        desk.Text1 = amount;
        int16_t overposs = 0, computer = 0;
        desk.do_charterexe(overposs, desk.sel_offer_row, desk.visit_uidx, desk.visit_hidx, desk.visit_sidx, computer);
    };
    accept(2, QStringLiteral("5")); // Santos sorts last, below the placeholder and Lagos
    EXPECT_EQ(cargo_count(ship(s)), 1);
    EXPECT_EQ(desk.VSFlexGrid1.rows(), 2);
    EXPECT_TRUE(desk.Label_shipteu.contains(QStringLiteral(" 95 TEUs"))) << desk.Label_shipteu.toStdString();
    EXPECT_EQ(desk.VSFlexGrid2.rows(), 4);
    EXPECT_EQ(desk.VSFlexGrid2.row_data(3), 0) << "Santos' row stays, with no offer behind it";
    EXPECT_EQ(desk.VSFlexGrid2.text(3, 1), QStringLiteral("Santos"));
    EXPECT_EQ(desk.sel_offer_row, 3);
    EXPECT_EQ(desk.sel_cargo_row, NO_GRID_ROW);
    EXPECT_EQ(desk.VSFlexGrid2.selection().first_row, 3);
    EXPECT_EQ(desk.VSFlexGrid2.selection().first_col, 2);
    EXPECT_EQ(desk.VSFlexGrid2.selection().last_col, 12);

    accept(1, QStringLiteral("0")); // the placeholder, row 1: the row stays where it was
    EXPECT_EQ(desk.sel_offer_row, 1);

    market_of({offer(COFFEE, SANTOS, 5, 50), offer(CATTLE, LAGOS, 2, 20)});
    const int32_t aboard = cargo_count(ship(s));
    charter_offer(2, QStringLiteral("5"));
    EXPECT_EQ(cargo_count(ship(s)), aboard + 1);
    EXPECT_EQ(desk.sel_offer_row, NO_GRID_ROW);
    EXPECT_EQ(desk.VSFlexGrid2.selection().first_row, 0);
}

TEST_F(charter, p_multdiv_rounds_halves_to_even) {
    EXPECT_EQ(harbour_logic::p_multdiv(100, 3, 8), 38);
    EXPECT_EQ(harbour_logic::p_multdiv(100, 1, 8), 12);
    EXPECT_EQ(harbour_logic::p_multdiv(95, 4, 10), 38);
    EXPECT_EQ(harbour_logic::p_multdiv(7, 9, 0), 0);
    EXPECT_THROW(harbour_logic::p_multdiv(1e6, 1e6, 1), overflow_error);
}

} // namespace
