// The harbour information table: a company's entries in every harbour, its berths and their limits.
#include "office/harbour_gallery.h"

#include "core/formats.h"
#include "core/globals.h"
#include "core/guard.h"
#include "core/language.h"

#include <algorithm>

namespace {

// Turns the harbour records into a grid for one company and ranks the rows. show_hafeninfos
// empties the grid, sets the heading, appends one row per harbour for fill_row to fill, and sorts
// last, because sorting breaks the link between row number and harbour index. These column numbers
// are grid positions, so they must match the order of the headings in the "hinfogrid1" text. Each
// cell or group of cells is filled in its own guarded step, so one bad value does not cost the
// rest of the row.
enum gallery_col : int {
    COL_NAME, COL_ENTRIES_OK, COL_ENTRIES, COL_ALL_ENTRIES, COL_OCCUPIED, COL_BERTHS, COL_LIMIT, COL_LAND,
};

// Sets the back colour on every call, white unless told otherwise, so a refilled cell does not
// keep an earlier highlight.
void put_cell(grid_model& grid, int row, int col, const QString& text, cell_alignment align,
              game_colour back = COLOUR_WHITE) {
    grid.set_text(row, col, text);
    grid.set_alignment(row, col, align);
    grid.set_fore_colour(row, col, COLOUR_BLACK);
    grid.set_back_colour(row, col, back);
}

// A counter above 0 lights its cell up.
void put_counter(grid_model& grid, int row, int col, int32_t value, game_colour lit) {
    put_cell(grid, row, col, number_str(value), cell_alignment::right, value > 0 ? lit : COLOUR_WHITE);
}

} // namespace

// Every value other than BERTH_FREE counts as a ship, and slots from BERTH_SLOTS_USABLE on are
// left out. A harbour index out of range, negative ones included, throws at at().
int32_t occupied_berths(int32_t harbour) {
    const HarbourRecord& h = g_harbours.at(std::size_t(harbour));
    return int32_t(std::count_if(h.berth_table.begin(), h.berth_table.begin() + BERTH_SLOTS_USABLE,
                                 [](int16_t s) { return s != BERTH_FREE; }));
}

QString berth_limit_text(double berth_limit) {
    // The exact comparison of doubles works because NO_BERTH_LIMIT is a marker stored as it is,
    // not a calculated length.
    return berth_limit == NO_BERTH_LIMIT ? QStringLiteral("-any-") : number_str(berth_limit) + QLatin1Char('m');
}

void harbour_gallery::fill_row(int row, int32_t harbour) {
    failure_record ignored;
    // Stands outside the guarded steps: a bad harbour index ends the whole row, and the caller's
    // "row" guard takes it.
    const HarbourRecord& h = g_harbours.at(std::size_t(harbour));
    guarded(ignored, "name", [&] { put_cell(VSFlexGrid1, row, COL_NAME, h.name, cell_alignment::left); });
    guarded(ignored, "entries", [&] {
        if (gallery_company < 0) {
            for (int col : {COL_ENTRIES_OK, COL_ENTRIES, COL_ALL_ENTRIES})
                put_cell(VSFlexGrid1, row, col, QStringLiteral("?"), cell_alignment::right);
            // Leaves only this lambda; the berth, limit and land cells below do not depend on the
            // company and are still filled.
            return;
        }
        const std::size_t c = std::size_t(gallery_company);
        put_counter(VSFlexGrid1, row, COL_ENTRIES_OK, h.manual_entries_ok.at(c), GALLERY_ENTRIES_OK);
        put_counter(VSFlexGrid1, row, COL_ENTRIES, h.manual_entries.at(c), GALLERY_ENTRIES);
        // Passing white as the lit colour means this column is never highlighted.
        put_counter(VSFlexGrid1, row, COL_ALL_ENTRIES, h.port_entries.at(c), COLOUR_WHITE);
    });
    guarded(ignored, "occupied", [&] {
        put_cell(VSFlexGrid1, row, COL_OCCUPIED, number_str(occupied_berths(harbour)), cell_alignment::right);
    });
    guarded(ignored, "berths", [&] {
        put_cell(VSFlexGrid1, row, COL_BERTHS, number_str(h.berth_count), cell_alignment::right);
    });
    guarded(ignored, "limit", [&] {
        put_cell(VSFlexGrid1, row, COL_LIMIT, berth_limit_text(h.berth_limit), cell_alignment::right);
    });
    guarded(ignored, "land", [&] { put_cell(VSFlexGrid1, row, COL_LAND, h.land, cell_alignment::left); });
}

void harbour_gallery::show_hafeninfos() {
    failure_record ignored;
    guarded(ignored, "empty", [&] {
        VSFlexGrid1.clear();
        // Row 0 is the heading, so the harbours start at row 1.
        VSFlexGrid1.set_rows(1);
    });
    guarded(ignored, "header", [&] { VSFlexGrid1.set_format_string(get_text(QStringLiteral("hinfogrid1"))); });
    for (int32_t i = 0; i < glob_hafen_cnt; ++i) {
        guarded(ignored, "row", [&] {
            VSFlexGrid1.add_item(QStringLiteral("-"));
            // Harbour i belongs in the row just appended: harbour 0 in row 1, harbour 1 in row 2.
            // The "-" is a placeholder that the name cell overwrites.
            fill_row(i + 1, i);
        });
    }
    // Each stable pass keeps the order of the one before among its ties, so the last pass ranks first.
    guarded(ignored, "sort", [&] {
        // Take two harbours with 2 successful entries each, one with 3 entries by hand and the
        // other with 5. The third pass puts the one with 5 first, and the last pass finds a tie
        // and leaves it there. Names decide only when all three counters are equal.
        VSFlexGrid1.sort(grid_sort::generic_ascending, COL_NAME);
        VSFlexGrid1.sort(grid_sort::numeric_descending, COL_ALL_ENTRIES);
        VSFlexGrid1.sort(grid_sort::numeric_descending, COL_ENTRIES);
        VSFlexGrid1.sort(grid_sort::numeric_descending, COL_ENTRIES_OK);
    });
}
