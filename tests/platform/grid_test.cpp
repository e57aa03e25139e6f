// The grid model without a window: format text, cells, current cell, and its sorts with row data.
#include "platform/grid.h"

#include <QFont>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// A one-column grid whose data rows hold the texts, with row data 1, 2, 3, ... in that order.
void fill(grid_model& g, const std::vector<QString>& texts) {
    g.set_format_string(QStringLiteral("Value|Other"));
    g.set_rows(1);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        g.add_item(texts[i] + QStringLiteral("\tx"));
        g.set_row_data(g.rows() - 1, int32_t(i + 1));
    }
}

std::vector<int32_t> data_order(const grid_model& g) {
    std::vector<int32_t> out;
    for (int r = 1; r < g.rows(); ++r)
        out.push_back(g.row_data(r));
    return out;
}

// The offer grids' reservation compare: empty texts last, otherwise the larger amount first. It reads the
// cells through the current cell, as the screens do, and so moves it while the grid sorts.
int reservation_compare(grid_model& g, int row1, int row2) {
    g.set_current(row1, 0);
    const QString a = g.current_text().trimmed();
    g.set_current(row2, 0);
    const QString b = g.current_text().trimmed();
    if (a.isEmpty())
        return 1;
    if (b.isEmpty())
        return -1;
    const double x = grid_number(a), y = grid_number(b);
    return x < y ? 1 : x > y ? -1 : 0;
}

struct sort_case {
    const char* name;
    grid_sort order;
    std::vector<QString> texts;
    std::vector<int32_t> expected; // row data from the top after the sort
};

void PrintTo(const sort_case& c, std::ostream* os) { *os << c.name; }

class grid_sorts : public ::testing::TestWithParam<sort_case> {};

TEST_P(grid_sorts, order_rows_stably_and_carry_their_row_data_and_colours) {
    const sort_case& c = GetParam();
    grid_model g;
    fill(g, c.texts);
    g.set_compare([&g](int r1, int r2) { return reservation_compare(g, r1, r2); });
    for (int r = 1; r < g.rows(); ++r)
        g.set_fore_colour(r, 1, game_rgb(r, 0, 0)); // marks each row by its row data
    g.set_current(g.rows() > 1 ? 1 : 0, 0);
    g.sort(c.order);
    EXPECT_EQ(data_order(g), c.expected) << c.name;
    for (int r = 1; r < g.rows(); ++r) {
        const int32_t d = g.row_data(r);
        EXPECT_EQ(g.text(r, 0), c.texts[d - 1]) << c.name << " row " << r;
        EXPECT_EQ(g.cell(r, 1).fore, game_rgb(d, 0, 0)) << c.name << " row " << r;
    }
    EXPECT_EQ(g.text(0, 0), QStringLiteral("Value"));
}

INSTANTIATE_TEST_SUITE_P(
    table, grid_sorts,
    ::testing::Values(
        sort_case{"money largest first", grid_sort::numeric_descending,
                  {"1,234.56 USD", "99.00 USD", "-5.00 USD", "-", "12,000.00 USD", "99.00 USD"},
                  {5, 1, 2, 6, 4, 3}},
        sort_case{"days smallest first", grid_sort::numeric_ascending,
                  {"12 days", "3 days", "-", "100 days", "3 days", ""}, {3, 6, 2, 5, 1, 4}},
        sort_case{"row numbers as numbers", grid_sort::numeric_ascending, {" 10", " 9", " 1", " 2"}, {3, 4, 2, 1}},
        sort_case{"generic: numbers as numbers", grid_sort::generic_ascending, {" 10", " 9", "3.", " 2"},
                  {4, 3, 2, 1}},
        sort_case{"generic: texts ignoring case", grid_sort::generic_ascending,
                  {"bremen", "Aarhus", "antwerp", "Cadiz", "aarhus"}, {2, 5, 3, 1, 4}},
        sort_case{"names ignoring case", grid_sort::text_ascending_no_case,
                  {"bremen", "Aarhus", "antwerp", "Cadiz", "aarhus"}, {2, 5, 3, 1, 4}},
        sort_case{"names by character codes", grid_sort::text_ascending,
                  {"bremen", "Aarhus", "antwerp", "Cadiz", "aarhus"}, {2, 4, 5, 3, 1}},
        sort_case{"reservations: larger amount first, empty last", grid_sort::custom,
                  {"", "1,500.00", "open", "250.50", "", "open", "2,000.00"}, {7, 2, 4, 3, 6, 5, 1}},
        sort_case{"one data row", grid_sort::numeric_descending, {"5"}, {1}},
        sort_case{"no data rows", grid_sort::generic_ascending, {}, {}}));

TEST(grid, format_text_sets_columns_headings_and_alignment) {
    grid_model g;
    g.set_format_string(QStringLiteral("<Harbour|>Amount|^Kind|Days  |<>Both;row headings"));
    ASSERT_EQ(g.cols(), 5);
    EXPECT_EQ(g.format_string(), QStringLiteral("<Harbour|>Amount|^Kind|Days  |<>Both;row headings"));
    const std::vector<QString> headings{"Harbour", "Amount", "Kind", "Days  ", "Both"};
    const std::vector<cell_alignment> aligned{cell_alignment::left, cell_alignment::right, cell_alignment::centre,
                                              cell_alignment::general, cell_alignment::right};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(g.text(0, c), headings[c]);
        EXPECT_EQ(g.column_alignment(c), aligned[c]);
        EXPECT_EQ(g.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), headings[c]);
    }
    // General alignment: numbers right, texts left; a cell's own alignment wins over its column's.
    g.add_item(QStringLiteral("Aarhus\t12\tbox\t 7\tx"));
    EXPECT_EQ(g.shown_alignment(1, 3), cell_alignment::right);
    g.set_text(1, 3, QStringLiteral("-"));
    EXPECT_EQ(g.shown_alignment(1, 3), cell_alignment::left);
    g.set_alignment(1, 1, cell_alignment::left);
    EXPECT_EQ(g.shown_alignment(1, 1), cell_alignment::left);
    EXPECT_EQ(g.shown_alignment(1, 0), cell_alignment::left);
    // Bold type shows through the font role; other cells leave the view's font alone.
    g.set_bold(1, 2, true);
    EXPECT_TRUE(g.data(g.index(0, 2), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(g.data(g.index(0, 1), Qt::FontRole).isValid());
    g.clear();
    EXPECT_FALSE(g.cell(1, 2).bold);
}

TEST(grid, rows_added_cleared_and_shrunk_keep_the_current_cell_inside) {
    grid_model g;
    g.set_format_string(QStringLiteral("A|B|C"));
    g.add_item(QStringLiteral("-"));
    g.add_item(QStringLiteral("x\ty\tz\textra"));
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.text(1, 0), QStringLiteral("-"));
    EXPECT_EQ(g.text(2, 2), QStringLiteral("z"));
    EXPECT_EQ(g.data(g.index(1, 1), Qt::DisplayRole).toString(), QStringLiteral("y"));

    int moves = 0;
    QObject::connect(&g, &grid_model::row_col_changed, [&] { ++moves; });
    g.set_current(2, 1);
    g.set_current(2, 1);
    EXPECT_EQ(moves, 1); // only a move of the cell counts
    g.set_current_text(QStringLiteral("new"));
    EXPECT_EQ(g.text(2, 1), QStringLiteral("new"));

    g.set_rows(1);
    EXPECT_EQ(g.current_row(), 0);
    EXPECT_EQ(moves, 2);
    g.set_rows(3);
    EXPECT_EQ(g.text(2, 1), QString()); // rows come back empty
    g.set_row_data(2, 77);
    g.set_text(0, 0, QStringLiteral("head"));
    g.clear();
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.row_data(2), 0);
    EXPECT_EQ(g.text(0, 0), QString());
}

TEST(grid, cells_outside_the_grid_raise_errors) {
    grid_model g;
    g.set_format_string(QStringLiteral("A|B"));
    g.add_item(QStringLiteral("x"));
    EXPECT_THROW(g.text(2, 0), std::out_of_range);
    EXPECT_THROW(g.set_text(1, 2, QStringLiteral("x")), std::out_of_range);
    EXPECT_THROW(g.set_current(-1, 0), std::out_of_range);
    EXPECT_THROW(g.row_data(5), std::out_of_range);
    EXPECT_THROW(g.set_rows(0), std::out_of_range);
    EXPECT_THROW(g.sort(grid_sort::generic_ascending, 2), std::out_of_range);
    EXPECT_EQ(g.current_row(), 0);
}

TEST(grid, selection_spans_the_corners_or_whole_rows) {
    grid_model g;
    g.set_format_string(QStringLiteral("A|B|C|D"));
    for (int i = 0; i < 4; ++i)
        g.add_item(QStringLiteral("r"));
    g.select(3, 2, 1, 0);
    EXPECT_EQ(g.current_row(), 3);
    EXPECT_EQ(g.current_col(), 2);
    const cell_range r = g.selection();
    EXPECT_EQ(std::vector<int>({r.first_row, r.first_col, r.last_row, r.last_col}), std::vector<int>({1, 0, 3, 2}));
    EXPECT_TRUE(g.is_selected(2, 1));
    EXPECT_FALSE(g.is_selected(2, 3));
    g.set_select_whole_rows(true);
    g.set_current(2, 1);
    EXPECT_TRUE(g.is_selected(2, 3));
    EXPECT_FALSE(g.is_selected(1, 1));
    g.set_top_row(3);
    EXPECT_EQ(g.top_row(), 3);
    g.set_top_row(99);
    EXPECT_EQ(g.top_row(), 4);
}

TEST(grid, custom_compare_sees_rows_as_they_stood_and_cannot_reshape_the_grid) {
    grid_model g;
    fill(g, {"c", "a", "b"});
    std::vector<QString> seen;
    g.set_compare([&](int r1, int r2) {
        seen.push_back(g.text(r1, 0) + g.text(r2, 0));
        return QString::compare(g.text(r1, 0), g.text(r2, 0));
    });
    g.sort(grid_sort::custom, 0);
    EXPECT_EQ(data_order(g), std::vector<int32_t>({2, 3, 1}));
    EXPECT_FALSE(seen.empty());

    g.set_compare([&](int, int) {
        g.add_item(QStringLiteral("z"));
        return 0;
    });
    EXPECT_THROW(g.sort(grid_sort::custom, 0), std::logic_error);
    EXPECT_EQ(data_order(g), std::vector<int32_t>({2, 3, 1})); // nothing moved
    EXPECT_EQ(g.rows(), 4);
    g.add_item(QStringLiteral("after")); // the grid is usable again
    EXPECT_EQ(g.rows(), 5);
}

TEST(grid, a_compare_that_contradicts_itself_still_places_every_row_once) {
    grid_model g;
    fill(g, {"a", "b", "c", "d", "e", "f", "g"});
    g.set_compare([](int, int) { return 1; });
    g.sort(grid_sort::custom, 0);
    std::vector<int32_t> order = data_order(g);
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, std::vector<int32_t>({1, 2, 3, 4, 5, 6, 7}));
}

TEST(grid, numbers_are_read_from_money_like_texts) {
    struct reading {
        const char* text;
        std::optional<double> leading;
        std::optional<double> whole;
    };
    const std::vector<reading> table{
        {"1,234.56 USD", 1234.56, std::nullopt}, {"-12,000.00 USD", -12000.0, std::nullopt},
        {" 42", 42.0, 42.0},                     {"3.", 3.0, 3.0},
        {".5", 0.5, 0.5},                        {"12 days", 12.0, std::nullopt},
        {"-", std::nullopt, std::nullopt},       {"", std::nullopt, std::nullopt},
        {"1,", 1.0, std::nullopt},               {",5", std::nullopt, std::nullopt},
        {"USD 5", std::nullopt, std::nullopt},   {"+7 ", 7.0, 7.0},
    };
    for (const reading& r : table) {
        const QString t = QString::fromUtf8(r.text);
        const auto leading = leading_number(t);
        ASSERT_EQ(leading.has_value(), r.leading.has_value()) << r.text;
        if (leading) {
            EXPECT_NEAR(*leading, *r.leading, 1e-9) << r.text;
        }
        EXPECT_EQ(whole_number(t).has_value(), r.whole.has_value()) << r.text;
        EXPECT_NEAR(grid_number(t), r.leading.value_or(0.0), 1e-9) << r.text;
    }
}

} // namespace

// A whole cell written over: a view hears only of cells that are not what was written already, and what
// the cell held before (colours, alignment, bold) never lingers.
TEST(grid, a_cell_written_whole_is_announced_only_when_it_changes) {
    grid_model g;
    g.set_format_string(QStringLiteral("A|B"));
    g.add_item(QStringLiteral("x\ty"));
    std::vector<std::pair<int, int>> changed;
    QObject::connect(&g, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex&) { changed.push_back({from.row(), from.column()}); });
    g.set_alignment(1, 1, cell_alignment::right);
    g.set_bold(1, 1, true);
    g.set_back_colour(1, 0, game_rgb(1, 2, 3));
    g.set_cell(1, 0, QStringLiteral("x"));
    changed.clear();

    g.set_cell(1, 0, QStringLiteral("x"));
    g.set_cell(1, 0, QString::fromLatin1("x")); // the same characters from another string
    EXPECT_TRUE(changed.empty());
    EXPECT_FALSE(g.cell(1, 0).back.has_value());

    g.set_cell(1, 1, QStringLiteral("y"), game_rgb(255, 0, 0)); // same text, other looks
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(g.cell(1, 1).fore, game_rgb(255, 0, 0));
    EXPECT_FALSE(g.cell(1, 1).bold);
    EXPECT_FALSE(g.cell(1, 1).alignment.has_value());
    g.set_cell(1, 1, QStringLiteral("y"), game_rgb(255, 0, 0));
    g.set_cell(1, 1, QStringLiteral("z"), game_rgb(255, 0, 0));
    g.set_cell(1, 1, QStringLiteral("z"));
    EXPECT_EQ(changed.size(), 3u);
    EXPECT_EQ(g.text(1, 1), QStringLiteral("z"));
    EXPECT_FALSE(g.cell(1, 1).fore.has_value());
}

// A grid of three data rows whose columns 1 and 2 are written on demand from "values the fill kept": the
// writer logs every row it writes.
struct deferred_grid {
    grid_model g;
    std::vector<QString> kept{QStringLiteral("30"), QStringLiteral("4"), QStringLiteral("100")};
    std::vector<int32_t> written; // keys, in the order their rows were written

    deferred_grid() {
        g.set_format_string(QStringLiteral("Name|Amount|Note"));
        g.defer_cells(1, 2, [this](int32_t key, int row) {
            written.push_back(key);
            g.set_text(row, 1, kept.at(std::size_t(key)));
            g.set_fore_colour(row, 1, game_rgb(255, 0, 0));
            g.set_text(row, 2, QStringLiteral("note %1").arg(key));
        });
        for (int32_t k = 0; k < 3; ++k) {
            g.add_item(QStringLiteral("row %1").arg(k));
            g.set_row_data(k + 1, k);
            g.set_deferred(k + 1, k);
        }
    }
};

// Row data, the other columns and a sort on one of them write nothing; the first read of a deferred cell
// writes its whole row once, with the key that travelled with the row through the sort.
TEST(grid, deferred_cells_are_written_once_when_first_read) {
    deferred_grid d;
    grid_model& g = d.g;
    EXPECT_EQ(data_order(g), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(g.text(2, 0), QStringLiteral("row 1"));
    g.sort(grid_sort::text_ascending, 0);
    g.set_text(3, 0, QStringLiteral("renamed"));
    g.set_current(3, 2);
    EXPECT_TRUE(d.written.empty());

    g.sort(grid_sort::generic_ascending, 0); // "renamed" before "row 0" and "row 1"
    EXPECT_EQ(data_order(g), (std::vector<int32_t>{2, 0, 1}));
    EXPECT_EQ(g.cell(2, 1).text, QStringLiteral("30"));
    EXPECT_EQ(g.cell(2, 1).fore, game_rgb(255, 0, 0));
    EXPECT_EQ(g.text(2, 2), QStringLiteral("note 0"));
    EXPECT_EQ(d.written, (std::vector<int32_t>{0}));

    g.sort(grid_sort::numeric_ascending, 1); // a sort on a deferred column writes every row first
    EXPECT_EQ(data_order(g), (std::vector<int32_t>{1, 0, 2}));
    EXPECT_EQ(d.written, (std::vector<int32_t>{0, 2, 1}));
    d.kept.assign(3, QStringLiteral("changed later"));
    EXPECT_EQ(g.text(3, 1), QStringLiteral("100"));
    EXPECT_EQ(d.written.size(), 3u);
}

// A view reads what the writer writes; a write into a deferred cell lands on the written row, not under it;
// a new column count writes the rows first; clear() forgets the writer.
TEST(grid, deferred_cells_meet_views_writes_and_reshaping) {
    deferred_grid d;
    grid_model& g = d.g;
    std::vector<int> changed_rows;
    QObject::connect(&g, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex&) { changed_rows.push_back(from.row()); });
    EXPECT_EQ(g.data(g.index(0, 2), Qt::DisplayRole).toString(), QStringLiteral("note 0"));
    EXPECT_EQ(g.data(g.index(1, 1), grid_model::FORE_COLOUR_ROLE).value<game_colour>(), game_rgb(255, 0, 0));
    EXPECT_TRUE(changed_rows.empty()); // the writes a read brings are never announced

    g.set_text(3, 2, QStringLiteral("typed"));
    EXPECT_EQ(g.text(3, 2), QStringLiteral("typed"));
    EXPECT_EQ(g.text(3, 1), QStringLiteral("100"));
    EXPECT_EQ(changed_rows, (std::vector<int>{2}));

    g.set_deferred(3, 0); // marked again: a listening view is told, the next read writes it anew
    EXPECT_EQ(changed_rows, (std::vector<int>{2, 2}));
    g.set_cols(2);
    EXPECT_EQ(g.text(3, 1), QStringLiteral("30"));
    EXPECT_EQ(d.written, (std::vector<int32_t>{0, 1, 2, 0}));

    g.set_deferred(1, 2);
    g.clear();
    EXPECT_EQ(g.text(1, 1), QString());
    EXPECT_THROW(g.set_deferred(1, 0), std::logic_error);
    g.defer_cells(1, 1, [](int32_t, int) {});
    EXPECT_THROW(g.set_deferred(0, 0), std::out_of_range);
    EXPECT_THROW(g.defer_cells(1, 2, [](int32_t, int) {}), std::out_of_range); // two columns now
    EXPECT_EQ(d.written.size(), 4u);
}

// A writer that fails leaves the row as far as it got and counts it written; the reader gets the error.
TEST(grid, a_deferred_writer_that_fails_reaches_its_reader_once) {
    grid_model g;
    g.set_format_string(QStringLiteral("A|B"));
    int calls = 0;
    g.defer_cells(1, 1, [&](int32_t, int row) {
        ++calls;
        g.set_text(row, 1, QStringLiteral("half"));
        throw std::runtime_error("broken");
    });
    g.add_item(QStringLiteral("a"));
    g.set_deferred(1, 0);
    EXPECT_THROW(g.text(1, 1), std::runtime_error);
    EXPECT_EQ(g.text(1, 1), QStringLiteral("half"));
    EXPECT_EQ(calls, 1);
    std::vector<int> changed;
    QObject::connect(&g, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex&) { changed.push_back(from.row()); });
    g.set_text(1, 1, QStringLiteral("whole"));
    EXPECT_EQ(changed, (std::vector<int>{0}));
}
