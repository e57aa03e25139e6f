// The grid the freight, harbour, office and stock lists use: cells, header, row data, current cell, sorts.
#pragma once

#include "platform/colour.h"
#include "platform/grid_sort.h"

#include <QAbstractTableModel>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// How a cell's text sits in it; general puts numbers right and other texts left.
enum class cell_alignment { general, left, centre, right };

struct grid_cell {
    QString text;
    std::optional<game_colour> fore;          ///< unset: the grid's text colour
    std::optional<game_colour> back;          ///< unset: the grid's background
    std::optional<cell_alignment> alignment;  ///< unset: the column's alignment
    bool bold = false;
};

// A block of cells, first to last inclusive.
struct cell_range {
    int first_row = 0, first_col = 0, last_row = 0, last_col = 0;
};

// Rows are numbered as the game numbers them: row 0 is the fixed header row, rows 1 to rows() - 1 hold
// data. Everything a row carries (texts, colours, alignment, row data) moves with it through every sort.
// A row or column outside the grid throws std::out_of_range, as the control raised an error.
// Works without a window (the engine and the computer players fill and read it); grid_view shows it.
// For Qt views, model row r is grid row r + 1 and the header row is the horizontal header.
class grid_model : public QAbstractTableModel {
    Q_OBJECT
public:
    // The custom sort's compare: the rows as they stood before the sort; negative puts row1 first,
    // positive puts it after row2, 0 keeps their order.
    using compare_fn = std::function<int(int row1, int row2)>;

    // Roles a view reads beside the display text: colours as game_colour (invalid when unset), selection.
    static constexpr int FORE_COLOUR_ROLE = Qt::UserRole + 1;
    static constexpr int BACK_COLOUR_ROLE = Qt::UserRole + 2;
    static constexpr int SELECTED_ROLE = Qt::UserRole + 3;

    explicit grid_model(QObject* parent = nullptr);

    // Queries
    int rows() const { return int(rows_.size()); } ///< the header row included
    int cols() const { return cols_; }
    const grid_cell& cell(int row, int col) const;
    QString text(int row, int col) const { return cell(row, col).text; }
    int32_t row_data(int row) const;
    int32_t row_tag(int row) const; ///< a second value that travels with its row, 0 unless set
    const QString& format_string() const { return format_; }
    cell_alignment column_alignment(int col) const;
    cell_alignment shown_alignment(int row, int col) const; ///< the cell's, else its column's, general resolved
    int current_row() const { return row_; }
    int current_col() const { return col_; }
    QString current_text() const { return text(row_, col_); }
    cell_range selection() const;
    bool is_selected(int row, int col) const;
    bool selects_whole_rows() const { return whole_rows_; }
    int top_row() const { return top_row_; }

    // Shape and contents
    void clear();                  ///< empties every cell and row data; keeps the rows and columns
    void set_rows(int count);      ///< at least 1 (the header); new rows are empty
    void set_cols(int count);      ///< at least 1
    // Column headings separated by "|"; a heading may start with "<" (left), "^" (centre) or ">" (right),
    // which aligns its column. Sets the column count; the headings' lengths give the first widths.
    // Row headings after a ";" are not supported and are dropped.
    void set_format_string(const QString& format);
    void add_item(const QString& item); ///< appends a row; tabs in item separate its first cells
    // The whole cell: that text in that colour (unset: the grid's), nothing else set; a view hears of it only
    // when the cell is not that already. A list written again and again in place (the destination list)
    // then costs only what changed.
    void set_cell(int row, int col, const QString& text, std::optional<game_colour> fore = std::nullopt);
    void set_text(int row, int col, const QString& text);
    void set_fore_colour(int row, int col, game_colour colour);
    void set_back_colour(int row, int col, game_colour colour);
    void set_alignment(int row, int col, cell_alignment alignment);
    void set_bold(int row, int col, bool bold);
    void set_row_data(int row, int32_t data);
    void set_row_tag(int row, int32_t tag);

    // The current cell and the selection
    void set_current(int row, int col); ///< collapses the selection to that cell
    void set_current_row(int row) { set_current(row, col_); }
    void set_current_col(int col) { set_current(row_, col); }
    void set_current_text(const QString& text) { set_text(row_, col_, text); }
    void select(int row, int col, int row_sel, int col_sel); ///< current cell (row, col), selection to the other corner
    void set_select_whole_rows(bool whole_rows);
    void set_top_row(int row);           ///< first data row in view; a view scrolls to it
    void autosize(int first_col, int last_col, int extra_pixels = 0); ///< asks a view to fit widths to contents

    // Cells written when first read
    // A fill may leave columns first_col..last_col of the rows it marks with set_deferred to `write`, which
    // writes them with the setters from values the fill kept, given the row's key and where the row now is.
    // It runs when one of those cells is first read (by a view, a handler, a sort on one of them) or written,
    // so a grid whose readers take only row data and the other columns never has them formatted. A listening
    // view hears of the row's deferred cells when it is marked, and nothing when they are written. A new
    // writer takes over the rows still to be written; clear() forgets them and the writer; a new column count
    // first writes every row left.
    using cell_writer = std::function<void(int32_t key, int row)>;
    void defer_cells(int first_col, int last_col, cell_writer write);
    void set_deferred(int row, int32_t key);
    void write_deferred_cells() { write_all_deferred(); } ///< every row left, now

    // Sorting the data rows
    void set_compare(compare_fn compare) { compare_ = std::move(compare); }
    using QAbstractTableModel::sort; // Qt's own overload stays visible beside ours
    void sort(grid_sort order) { sort(order, col_); } ///< by the current column
    void sort(grid_sort order, int col);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void row_col_changed(); ///< the current cell moved, by code or by the player
    void selection_changed();
    void top_row_changed(int row);
    void autosize_requested(int first_col, int last_col, int extra_pixels);
    void format_changed();  ///< a new format string: headings and first widths

private:
    struct grid_row {
        std::vector<grid_cell> cells;
        int32_t data = 0;
        int32_t tag = 0;
        bool deferred = false; ///< the deferred columns are still to be written, from deferred_key
        int32_t deferred_key = 0;
    };

    grid_cell& cell_at(int row, int col);
    void check_row(int row) const;
    void check_col(int col) const;
    void check_not_sorting(const char* what) const;
    void cell_changed(int row, int col);
    void keep_inside();
    QVariant cell_data(int row, int col, int role) const;
    bool is_deferred_col(int col) const { return writer_ && col >= deferred_first_ && col <= deferred_last_; }
    // Writes the row's deferred cells if they are still to be written; readers call it, hence const.
    void write_deferred(int row) const;
    void write_all_deferred() const;
    std::function<int(int, int)> row_compare(grid_sort order, int col) const;

    std::vector<grid_row> rows_;
    int cols_ = 1;
    std::vector<cell_alignment> col_alignment_;
    QString format_;
    int row_ = 0, col_ = 0, row_sel_ = 0, col_sel_ = 0;
    bool whole_rows_ = false;
    int top_row_ = 1;
    compare_fn compare_;
    bool sorting_ = false;
    cell_writer writer_;
    int deferred_first_ = 0, deferred_last_ = -1;
    bool writing_deferred_ = false; ///< the cells written were never shown: no view needs telling
};
