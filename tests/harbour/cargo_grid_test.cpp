// The cargo-on-board grid: rows, colours, tint, sorting and numbering, the summary and the free capacities.
#include "harbour_fixture.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Fills the desk's own cargo grid for ships built per test and reads back the grid, the summary
// and the free capacities, which are three results of the same call.
class cargo_grid : public harbour_world {
protected:
    grid_model& grid = desk.VSFlexGrid1;
    // Starts with stale text, so a listing that appended to the summary instead of replacing it
    // would fail the exact comparisons.
    QString summary = QStringLiteral("left over from before");

    // Adds a new ship on each call, so a later fill in the same test is not affected by freights
    // loaded earlier. Freights are numbered from 1 in the order given here.
    int16_t loaded(int32_t type, const std::vector<CargoRecord>& aboard) {
        const int16_t s = add_ship(type, ANN, HAMBURG);
        for (const CargoRecord& c : aboard)
            add_cargo(ship(s), c);
        return s;
    }
    // nofreight is the highest freight number that counts as aboard at arrival; the default -1
    // tints nothing. ALL_ITEMS lists freights whatever their days left.
    void fill(int16_t s, int32_t nofreight = -1, int32_t timelimitsonly = ALL_ITEMS) {
        desk.show_loadedfreights(grid, s, summary, nofreight, -1, timelimitsonly, 0);
    }
    // Looks a row up by freight number, because sorting by destination makes the row position
    // useless for that.
    int row_of(int32_t k) const { return row_with_data(grid, k); }
};

// An empty ship shows its type's full room, as the summary and as the free capacities.
TEST_F(cargo_grid, an_empty_ship_has_its_types_full_room) {
    fill(loaded(BOXER, {}));
    // Only the header row is left when nothing is aboard.
    EXPECT_EQ(grid.rows(), 1);
    EXPECT_EQ(grid.cols(), 10);
    EXPECT_EQ(summary, text("fr_ginfo2a") + QStringLiteral(" 100 TEUs, 2,000 ") + text("fr_ginfo3") + CRLF +
                           text("fr_ginfo4") + QStringLiteral(" 20 TEUs") + CRLF + text("fr_ginfo1") +
                           QStringLiteral(" 12"));
    EXPECT_EQ(desk.free_tons, 2000);
    EXPECT_EQ(desk.free_teu, 100);
    EXPECT_EQ(desk.free_reefer_teu, 20);
    EXPECT_EQ(desk.free_passengers, 12);
    EXPECT_EQ(desk.free_cars, 0);
    EXPECT_EQ(desk.free_trailers, 0);

    // The ferry's summary has neither a TEU nor a tonnage line, just passengers, cars and
    // trailers.
    fill(loaded(FERRY, {}));
    EXPECT_EQ(summary, text("fr_ginfo1") + QStringLiteral(" 200") + CRLF + text("fr_cars1") + QStringLiteral(" 50") +
                           CRLF + text("fr_trailers1") + QStringLiteral(" 20"));
    fill(loaded(BULKER, {}));
    EXPECT_EQ(summary, text("fr_ginfo2a") + QStringLiteral(" 10,000 ") + text("fr_ginfo3") + CRLF + text("fr_ginfo1") +
                           QStringLiteral(" 0"));
    // This subtype replaces the whole summary by one text, with no capacities listed.
    g_shiptypes.at(BULKER).sub_typ = QStringLiteral("SPECIAL");
    fill(loaded(BULKER, {}));
    EXPECT_EQ(summary, text("fr_ginfo6"));
}

// Days left above 50 black, above 5 green, else red (overdue too); no deadline "-" in black. The penalty
// takes the colour of its days.
TEST_F(cargo_grid, days_left_are_coloured_by_urgency) {
    struct day_case {
        int32_t days;
        QString shown;
        game_colour colour;
    };
    const QString days = QLatin1Char(' ') + text("k_super2c");
    // The cases sit on both sides of each limit: 51 and 50, then 6 and 5. A count of 1 has its own
    // singular text, while -3 uses the plural one.
    const std::vector<day_case> cases{{51, QStringLiteral("51") + days, COLOUR_BLACK},
                                      {50, QStringLiteral("50") + days, COLOUR_DAYS_GREEN},
                                      {6, QStringLiteral("6") + days, COLOUR_DAYS_GREEN},
                                      {5, QStringLiteral("5") + days, COLOUR_DAYS_RED},
                                      {1, QStringLiteral("1 ") + text("k_super2c_one"), COLOUR_DAYS_RED},
                                      {-3, QStringLiteral("-3") + days, COLOUR_DAYS_RED},
                                      {0, QStringLiteral("-"), COLOUR_BLACK}};
    std::vector<CargoRecord> aboard;
    // All freights carry the same penalty of 2,500, including the one with 0 days, so the "-"
    // expected in its column 8 comes from the missing deadline and not from a missing amount.
    for (const day_case& c : cases)
        aboard.push_back(cargo(COFFEE, SANTOS, 1, 10, c.days, 1000, 2500));
    fill(loaded(BOXER, aboard));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].days);
        // Freight numbers start at 1, so case i is freight i + 1.
        const int r = row_of(int32_t(i + 1));
        EXPECT_EQ(grid.text(r, 7), cases[i].shown);
        EXPECT_EQ(grid.text(r, 8), cases[i].days ? QStringLiteral("2,500.00 USD") : QStringLiteral("-"));
        EXPECT_EQ(grid.cell(r, 7).fore, cases[i].colour);
        EXPECT_EQ(grid.cell(r, 8).fore, cases[i].colour);
        EXPECT_EQ(grid.shown_alignment(r, 7), cases[i].days ? cell_alignment::right : cell_alignment::left);
    }
}

TEST_F(cargo_grid, rows_show_each_kind_of_freight_in_its_columns) {
    // The cargo values are destination, amount, weight, days and payment after the type. Ballast
    // has no destination and the amount -1, and must leave its destination and payment cells
    // empty.
    const int16_t s = loaded(BOXER, {cargo(PASSENGERS, SANTOS, 1, 0, 0, 500), cargo(PASSENGERS, SANTOS, 3, 0),
                                     cargo(BANANAS, SANTOS, 4, 41.6, 0, 1234.5), cargo(CARS, SANTOS, 2, 3),
                                     cargo(BALLAST, -1, -1, 0)});
    fill(s);
    ASSERT_EQ(grid.rows(), 6);
    const int one = row_of(1), three = row_of(2), reefer = row_of(3), cars = row_of(4), ballast = row_of(5);
    EXPECT_EQ(grid.text(one, 2), QStringLiteral("1 Passenger"));
    EXPECT_EQ(grid.text(three, 2), QStringLiteral("3 Passengers"));
    EXPECT_EQ(grid.text(three, 3), QString());
    EXPECT_EQ(grid.text(three, 4), QString());
    EXPECT_EQ(grid.text(one, 6), QStringLiteral("500.00 USD"));
    EXPECT_EQ(grid.text(reefer, 1), QStringLiteral("Santos"));
    EXPECT_EQ(grid.text(reefer, 2), QStringLiteral("Bananas"));
    EXPECT_EQ(grid.text(reefer, 3), QStringLiteral("4"));
    // The cell rounds 41.6 t to whole tons, but the free tonnage below is still reduced by the
    // exact 41.6.
    EXPECT_EQ(grid.text(reefer, 4), QStringLiteral("42"));
    EXPECT_EQ(grid.text(reefer, 5), text("fr_c_refrigerated"));
    EXPECT_EQ(grid.text(reefer, 6), QStringLiteral("1,234.50 USD"));
    EXPECT_EQ(grid.text(cars, 2), QStringLiteral("2 Car"));
    // Cars show "-" in column 3, where passengers show an empty cell and the bananas their 4 TEU.
    EXPECT_EQ(grid.text(cars, 3), QStringLiteral("-"));
    EXPECT_EQ(grid.text(cars, 5), QString());
    EXPECT_EQ(grid.text(ballast, 1), QString());
    EXPECT_EQ(grid.text(ballast, 2), QStringLiteral("Ballast"));
    EXPECT_EQ(grid.text(ballast, 6), QString());
    // Passengers count against places only; the placeholder's freight against nothing.
    EXPECT_EQ(desk.free_passengers, 8);
    // The 4 TEU of bananas reduce both counts, 100 to 96 and 20 to 16. The two cars take no TEU,
    // but their 3 t count: 41.6 + 3 = 44.6.
    EXPECT_EQ(desk.free_teu, 96);
    EXPECT_EQ(desk.free_reefer_teu, 16);
    EXPECT_DOUBLE_EQ(desk.free_tons, 2000 - 44.6);
}

// A refrigerated freight counts against both; more reefer slots than free TEU are shown as two lines.
TEST_F(cargo_grid, reefer_slots_beyond_the_free_teu_get_their_own_line) {
    // Coffee and bananas use 84 + 6 = 90 of 100 TEU, leaving 10. Of the 20 reefer slots 14 are
    // free, but only 10 fit into the free TEU, so the summary shows 10 and puts the other 4 on
    // their own line. The weight left is 2,000 - 560 = 1,440 t.
    fill(loaded(BOXER, {cargo(COFFEE, SANTOS, 84, 500), cargo(BANANAS, SANTOS, 6, 60)}));
    EXPECT_EQ(summary, text("fr_ginfo2a") + QStringLiteral(" 10 TEUs, 1,440 ") + text("fr_ginfo3") + CRLF +
                           text("fr_ginfo4") + QStringLiteral(" 10 TEUs") + CRLF + QLatin1Char(' ') +
                           text("fr_ginfo5") + QStringLiteral(" 4 TEUs") + CRLF + text("fr_ginfo1") +
                           QStringLiteral(" 12"));
    EXPECT_EQ(desk.free_teu, 10);
    EXPECT_EQ(desk.free_reefer_teu, 10);

    // A type without reefer slots keeps the reefer line and shows 0 instead of dropping it.
    g_shiptypes.at(BOXER).kuehlschiff_TEU = 0;
    fill(loaded(BOXER, {}));
    EXPECT_TRUE(summary.contains(text("fr_ginfo4") + QStringLiteral(" 0 TEUs") + CRLF)) << summary.toStdString();
}

// The deadweight left, its thousands grouped; up to a fifth over the deadweight the line ends without advice;
// beyond it the advice follows.
TEST_F(cargo_grid, an_overload_shows_its_share_with_advice_beyond_a_fifth) {
    struct overload_case {
        int32_t type;
        double weight;
        QString line;
    };
    const QString over = QLatin1Char(' ') + text("fr_ginfo2c");
    // The share is the excess over the type's deadweight: 12,000 t on 10,000 is 20.0% and still
    // without advice, 13,000 t is 30.0% with it. Exactly a fifth therefore belongs to the milder
    // case. The container ship words the line differently, with its TEU count first and the
    // exclamation mark after the share.
    const std::vector<overload_case> cases{
        {BULKER, 1000, text("fr_ginfo2a") + QStringLiteral(" 9,000 ") + text("fr_ginfo3") + CRLF},
        {BULKER, 10000, text("fr_ginfo2a") + QStringLiteral(" 0 ") + text("fr_ginfo3") + CRLF},
        {BULKER, 12000, text("fr_ginfo2a") + QStringLiteral(" 2,000") + over + QStringLiteral("! (20.0%) ") + CRLF},
        {BULKER, 13000,
         text("fr_ginfo2a") + QStringLiteral(" 3,000") + over + QStringLiteral("! (30.0%) ") + text("fr_ginfo2d") + CRLF},
        {BOXER, 2400, text("fr_ginfo2a") + QStringLiteral(" 99 TEUs, ") + text("fr_ginfo2b") + QStringLiteral(" 400") +
                          over + QStringLiteral("(20.0%)!") + CRLF},
        {BOXER, 2600, text("fr_ginfo2a") + QStringLiteral(" 99 TEUs, ") + text("fr_ginfo2b") + QStringLiteral(" 600") +
                          over + QStringLiteral("(30.0%) ") + text("fr_ginfo2d") + CRLF},
    };
    for (const overload_case& c : cases) {
        SCOPED_TRACE(c.weight);
        fill(loaded(c.type, {cargo(COFFEE, SANTOS, 1, c.weight)}));
        // Compares the beginning only, since the passenger line and, on the container ship, the
        // reefer line follow.
        EXPECT_TRUE(summary.startsWith(c.line)) << summary.toStdString();
    }
    // Left by the last case, 2,000 - 2,600. The free tonnage goes negative on an overload, unlike
    // the counts of places, which stop at 0.
    EXPECT_EQ(desk.free_tons, -600);
}

// Free values never go below 0, each subtraction on its own, so the order of the freights counts.
TEST_F(cargo_grid, free_values_are_kept_at_zero_after_every_freight) {
    fill(loaded(BOXER, {cargo(COFFEE, SANTOS, 150, 0)}));
    EXPECT_EQ(desk.free_teu, 0);
    EXPECT_TRUE(summary.contains(QStringLiteral(" 0 TEUs"))) << summary.toStdString();
    // The first freight takes 100 - 150 to 0, and the -20 of the second then gives 20 back.
    // Summing first would give 100 - 130 and so 0, which is how this case tells the two ways
    // apart.
    fill(loaded(BOXER, {cargo(COFFEE, SANTOS, 150, 0), cargo(COFFEE, SANTOS, -20, 0)}));
    EXPECT_EQ(desk.free_teu, 20);
    // Each amount exceeds the ferry's room of 50 cars, 20 trailers and 200 passengers, so all
    // three counts have to stop at 0.
    fill(loaded(FERRY, {cargo(CARS, SANTOS, 60, 0), cargo(TRAILERS, SANTOS, 30, 0), cargo(PASSENGERS, SANTOS, 250, 0)}));
    EXPECT_EQ(desk.free_cars, 0);
    EXPECT_EQ(desk.free_trailers, 0);
    EXPECT_EQ(desk.free_passengers, 0);
}

// Rows sort by destination ignoring case and are numbered from the top; row data still names the freight;
// the tint marks the freights aboard at arrival wherever the sort puts them.
TEST_F(cargo_grid, rows_sort_by_destination_and_tint_what_was_aboard) {
    const int16_t s = loaded(BOXER, {cargo(COFFEE, SANTOS, 1, 1), cargo(COFFEE, ANTWERP, 1, 1),
                                     cargo(COFFEE, HAMBURG, 1, 1), cargo(COFFEE, LAGOS, 1, 1),
                                     cargo(COFFEE, ANTWERP, 2, 1)});
    // Freights 1 to 3 count as aboard at arrival; 4 and 5 were loaded since.
    fill(s, 3);
    ASSERT_EQ(grid.rows(), 6);
    // Freight numbers in row order: Antwerp (2 and 5), Hamburg (3), Lagos (4), Santos (1).
    // Freights for the same destination stay in loading order.
    const std::vector<int32_t> order{2, 5, 3, 4, 1};
    for (int r = 1; r <= 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(grid.row_data(r), order[std::size_t(r - 1)]);
        EXPECT_EQ(grid.text(r, 0), QLatin1Char(' ') + QString::number(r));
        // Tint or white is set from column 2 to column 8. Freight 5 stays white in row 2 although
        // tinted rows surround it, since the freight number decides and not the row.
        for (int col = 2; col <= 8; ++col)
            EXPECT_EQ(grid.cell(r, col).back, grid.row_data(r) <= 3 ? TINT_ON_BOARD : COLOUR_WHITE);
        // The destination column gets no background of its own, not even white.
        EXPECT_FALSE(grid.cell(r, 1).back.has_value());
    }
    fill(s, -1);
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(grid.cell(r, 2).back, COLOUR_WHITE);
}

// The scheduler lists, ship by ship, the freights with 12 days or fewer left; the free values describe
// only those.
TEST_F(cargo_grid, the_schedulers_listing_keeps_the_due_freights_of_every_ship) {
    const int16_t first = loaded(BOXER, {cargo(COFFEE, SANTOS, 7, 70, 12), cargo(COFFEE, SANTOS, 9, 90, 13),
                                         cargo(BALLAST, -1, -1, 0, 0), cargo(COFFEE, LAGOS, 1, 10, 0)});
    const int16_t second = add_ship(BOXER, ANN, HAMBURG, QStringLiteral("Alba"));
    add_cargo(ship(second), cargo(COFFEE, HAMBURG, 2, 20, -2));
    // Both calls write to the same grid and the second adds its rows to those of the first. The
    // tint limit is passed per ship: 4 for the first with its four freights, 1 for the second.
    desk.show_loadedfreights(grid, first, summary, 4, -1, 12, -1);
    desk.show_loadedfreights(grid, second, summary, 1, 0, 12, -1);
    // The listing has a ship column at 1, so destination moves to column 2 and days left to column
    // 8.
    EXPECT_EQ(grid.cols(), 11);
    EXPECT_EQ(grid.text(0, 1), text("sched_ship1") + QStringLiteral("      "));
    EXPECT_EQ(grid.column_alignment(1), cell_alignment::left);
    ASSERT_EQ(grid.rows(), 4);
    // The second ship was listed last but comes first, so the sort and the numbering cover the
    // rows of both calls.
    EXPECT_EQ(grid.text(1, 1), QStringLiteral("Alba")); // sorted by ship name
    EXPECT_EQ(grid.text(1, 2), QStringLiteral("Hamburg"));
    EXPECT_EQ(grid.text(1, 8), QStringLiteral("-2 ") + text("k_super2c"));
    EXPECT_EQ(grid.text(2, 1), QStringLiteral("Mira"));
    EXPECT_EQ(grid.text(3, 0), QStringLiteral(" 3"));
    EXPECT_EQ(grid.cell(1, 2).back, TINT_ON_BOARD);
    EXPECT_EQ(grid.cell(1, 1).back, std::nullopt);
    // The counts start again from the ship type's full room with each call: 100 - 2 = 98 TEU and
    // 2,000 - 20 = 1,980 t.
    EXPECT_EQ(desk.free_teu, 98); // the second ship's listed freight only
    EXPECT_EQ(desk.free_tons, 1980);
}

// A click picks the cargo row for putting back; on a grid without data rows it picks nothing.
TEST_F(cargo_grid, a_click_picks_a_cargo_row) {
    // A row number left from an earlier listing must not survive a refill, or putting back could
    // act on a row that no longer exists.
    desk.sel_cargo_row = 5;
    fill(loaded(BOXER, {}));
    EXPECT_EQ(desk.sel_cargo_row, NO_GRID_ROW);
    desk.VSFlexGrid1_MouseUp();
    EXPECT_EQ(desk.sel_cargo_row, NO_GRID_ROW);

    fill(loaded(BOXER, {cargo(COFFEE, SANTOS, 1, 1), cargo(COFFEE, LAGOS, 1, 1)}));
    EXPECT_EQ(summary.contains(QStringLiteral("left over")), false);
    // Sets the current cell as a click would, because the mouse handler takes its row from the
    // grid and receives no position. The selection then covers columns 2 to 9 of that row,
    // whichever column was hit.
    grid.set_current(1, 4);
    desk.VSFlexGrid1_MouseUp();
    EXPECT_EQ(desk.sel_cargo_row, 1);
    EXPECT_EQ(grid.selection().first_row, 1);
    EXPECT_EQ(grid.selection().first_col, 2);
    EXPECT_EQ(grid.selection().last_col, 9);
}

} // namespace
