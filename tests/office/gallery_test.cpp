// The harbour gallery's table: its cells, colours and the four sorts that rank the best-steered harbours first.
#include "tests/office/office_fixture.h"

#include "office/harbour_gallery.h"

namespace {

// Fills the harbour catalogue with records of known counters, has show_hafeninfos() build the
// table from them, and reads the finished grid back by column or by cell. The helper sets only the
// counters at index 0, so the expected numbers hold while gallery_company is 0. Sorting moves the
// rows, so a harbour's row is looked up by name and not taken from its catalogue index.
class gallery_table : public office_world {
protected:
    // Hamburg and Singapore of the fixture come first; these follow in catalogue order.
    static int32_t harbour(const char* name, int ok, int manual, int all, const char* land = "Somewhere") {
        HarbourRecord h;
        h.name = QString::fromLatin1(name);
        h.land = QString::fromLatin1(land);
        h.manual_entries_ok[0] = ok;
        h.manual_entries[0] = manual;
        h.port_entries[0] = all;
        return add_harbour(h);
    }
    QStringList column(int col) const {
        QStringList texts;
        // Row 0 holds the headings, so the harbours start at row 1.
        for (int r = 1; r < table.VSFlexGrid1.rows(); ++r)
            texts << table.VSFlexGrid1.text(r, col);
        return texts;
    }
    // The list starts at grid row 1, hence the added one: list position 0 is row 1. An unknown
    // name gives -1 + 1 = 0, the heading row.
    int row_of(const char* name) const { return int(column(0).indexOf(QString::fromLatin1(name))) + 1; }

    harbour_gallery table;
};

TEST_F(gallery_table, rows_rank_steered_in_then_by_hand_then_all_entries_then_name) {
    harbour("Oslo", 1, 1, 4);
    harbour("Bergen", 1, 1, 4); // ties Oslo everywhere: the name decides
    // Level with Oslo and Bergen on the first counter; 3 entries by hand against 1 put it ahead,
    // although its total is lower.
    harbour("Cadiz", 1, 3, 3);
    harbour("Dakar", 2, 2, 2);
    // Nine entries in all still rank below Zadar's five, because none was by hand.
    harbour("Athens", 0, 0, 9);
    harbour("Zadar", 0, 5, 5);
    table.show_hafeninfos();
    EXPECT_EQ(column(0), QStringList({"Dakar", "Cadiz", "Bergen", "Oslo", "Zadar", "Athens", "Hamburg", "Singapore"}));
    EXPECT_EQ(column(1), QStringList({" 2", " 1", " 1", " 1", " 0", " 0", " 0", " 0"}));
    EXPECT_EQ(column(3), QStringList({" 2", " 3", " 4", " 4", " 5", " 9", " 0", " 0"}));
    EXPECT_EQ(table.VSFlexGrid1.format_string(), text("hinfogrid1"));
    EXPECT_EQ(table.VSFlexGrid1.cols(), 8);
}

TEST_F(gallery_table, cells_show_counters_berths_limits_and_the_country_with_their_colours) {
    const int32_t cadiz = harbour("Cadiz", 0, 1, 1, "Spain"); // one entry by hand that failed
    g_harbours.at(std::size_t(cadiz)).berth_limit = 250;
    g_harbours.at(std::size_t(cadiz)).berth_count = 6;
    g_harbours.at(std::size_t(cadiz)).berth_table[0] = 4;
    g_harbours.at(std::size_t(cadiz)).berth_table[299] = 7;
    g_harbours.at(std::size_t(cadiz)).berth_table[300] = 9; // beyond the anchorages the table counts
    const int32_t dakar = harbour("Dakar", 3, 3, 5, "Senegal");
    g_harbours.at(std::size_t(dakar)).berth_limit = 187.5;
    table.show_hafeninfos();
    const grid_model& g = table.VSFlexGrid1;

    const int d = row_of("Dakar");
    EXPECT_EQ(g.cell(d, 1).back, GALLERY_ENTRIES_OK);
    EXPECT_EQ(g.cell(d, 2).back, GALLERY_ENTRIES);
    EXPECT_EQ(g.cell(d, 3).back, COLOUR_WHITE);
    EXPECT_EQ(g.text(d, 6), QStringLiteral(" 187.5m"));
    EXPECT_EQ(g.text(d, 7), QStringLiteral("Senegal"));

    const int c = row_of("Cadiz");
    EXPECT_EQ(g.text(c, 1), QStringLiteral(" 0"));
    EXPECT_EQ(g.cell(c, 1).back, COLOUR_WHITE);
    EXPECT_EQ(g.text(c, 2), QStringLiteral(" 1"));
    EXPECT_EQ(g.cell(c, 2).back, GALLERY_ENTRIES);
    // Indexes 0 and 299 count, 300 does not. The result is the number of occupied anchorages, not
    // the sum of the values 4 and 7 stored there.
    EXPECT_EQ(g.text(c, 4), QStringLiteral(" 2"));
    EXPECT_EQ(g.text(c, 5), QStringLiteral(" 6"));
    EXPECT_EQ(g.text(c, 6), QStringLiteral(" 250m"));

    // The fixture's Hamburg: never entered, every anchorage free, no berth limit from its layout.
    const int h = row_of("Hamburg");
    for (int col = 1; col <= 4; ++col) {
        EXPECT_EQ(g.text(h, col), QStringLiteral(" 0")) << col;
        EXPECT_EQ(g.cell(h, col).back, COLOUR_WHITE) << col;
    }
    EXPECT_EQ(g.text(h, 6), QStringLiteral("-any-"));
    for (int col = 0; col < 8; ++col) {
        EXPECT_EQ(g.cell(h, col).fore, COLOUR_BLACK) << col;
        // Columns 0 and 7 hold names and align left; columns 1 to 6 align right, even where the
        // limit reads as a word.
        EXPECT_EQ(g.shown_alignment(h, col), col == 0 || col == 7 ? cell_alignment::left : cell_alignment::right) << col;
    }
}

TEST_F(gallery_table, a_company_below_zero_shows_question_marks_and_a_rebuild_starts_afresh) {
    harbour("Dakar", 2, 2, 2);
    // No counter has index -1, so the table must show a placeholder instead of reading one.
    table.gallery_company = -1;
    table.show_hafeninfos();
    EXPECT_EQ(column(1), QStringList({"?", "?", "?"}));
    EXPECT_EQ(column(3), QStringList({"?", "?", "?"}));
    EXPECT_EQ(table.VSFlexGrid1.cell(1, 1).back, COLOUR_WHITE);
    table.gallery_company = 0;
    table.show_hafeninfos();
    // One heading row plus three harbours; rows added to the earlier build would make seven.
    EXPECT_EQ(table.VSFlexGrid1.rows(), 4);
    EXPECT_EQ(column(0).first(), QStringLiteral("Dakar"));
}

} // namespace
