// The grid the freight, harbour, office and stock lists use: cells, header, row data, current cell, sorts.
#include "platform/grid.h"

#include <QFont>
#include <QMetaMethod>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Holds a table whose row 0 is the header and whose other rows reach Qt views as model rows,
// numbered one lower. Setters change a cell through cell_at() and report it through
// cell_changed(); views read through data() and headerData(), which both end in cell_data(). A row
// marked by set_deferred() holds just a key for its deferred columns, and the writer given to
// defer_cells() fills them when such a cell is first needed. sort() settles the order on row
// indexes first and moves the rows afterwards, and changes of shape are refused while it compares.
cell_alignment alignment_mark(QChar c) {
    return c == QLatin1Char('<') ? cell_alignment::left : c == QLatin1Char('^') ? cell_alignment::centre : cell_alignment::right;
}

bool is_alignment_mark(QChar c) { return c == QLatin1Char('<') || c == QLatin1Char('^') || c == QLatin1Char('>'); }

// QString::compare promises only the sign of its result, so it is brought down to -1, 0 or 1.
int sign_of(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

template <typename T> int order_of(const T& a, const T& b) { return a < b ? -1 : b < a ? 1 : 0; }

// Clears a flag however the sort ends, also when the caller's compare throws.
struct sort_guard {
    bool& flag;
    explicit sort_guard(bool& f) : flag(f) { flag = true; }
    ~sort_guard() { flag = false; }
};

// A text written again is mostly the very same string (a name from the records, a literal): that is
// checked before the characters are.
bool same_text(const QString& x, const QString& y) {
    // Equal lengths come first: they make the byte compare valid and settle most differences
    // cheaply.
    return x.size() == y.size() &&
           (x.constData() == y.constData() ||
            std::memcmp(x.constData(), y.constData(), sizeof(QChar) * std::size_t(x.size())) == 0);
}

} // namespace

// The grid starts as a header row with one column. set_rows() and set_cols() refuse counts below
// 1, so the header and column 0 exist at all times.
grid_model::grid_model(QObject* parent) : QAbstractTableModel(parent), rows_(1), col_alignment_(1) {
    rows_[0].cells.resize(1);
}

void grid_model::check_row(int row) const {
    if (row < 0 || row >= rows())
        throw std::out_of_range("grid row " + std::to_string(row) + " out of range");
}

void grid_model::check_col(int col) const {
    if (col < 0 || col >= cols_)
        throw std::out_of_range("grid column " + std::to_string(col) + " out of range");
}

// A compare callback that reshapes the grid would pull the rows from under the sort.
void grid_model::check_not_sorting(const char* what) const {
    if (sorting_)
        throw std::logic_error(std::string("grid: ") + what + " while sorting");
}

// Pending writes to the row are carried out before the reference is handed out, so the caller sees
// the final text although the method is const.
const grid_cell& grid_model::cell(int row, int col) const {
    check_row(row);
    check_col(col);
    if (is_deferred_col(col))
        write_deferred(row);
    return rows_[row].cells[col];
}

grid_cell& grid_model::cell_at(int row, int col) {
    check_row(row);
    check_col(col);
    if (is_deferred_col(col))
        write_deferred(row);
    return rows_[row].cells[col];
}

void grid_model::write_deferred(int row) const {
    // The grid is never made const; a reader only brings forward writes the fill already decided.
    grid_model& self = const_cast<grid_model&>(*this);
    grid_row& r = self.rows_[std::size_t(row)];
    if (!r.deferred)
        return;
    // Cleared before the writer runs: the writer reaches its cells through cell_at(), which would
    // otherwise come back here without end.
    r.deferred = false;
    const bool was_writing = writing_deferred_;
    // Keeps cell_changed() silent, as this may run inside a view's own read, where a change signal
    // would ask for another repaint. The old value is put back afterwards, also on a throw, so one
    // deferred write may trigger another.
    self.writing_deferred_ = true;
    try {
        writer_(r.deferred_key, row);
    } catch (...) {
        self.writing_deferred_ = was_writing;
        throw;
    }
    self.writing_deferred_ = was_writing;
}

void grid_model::write_all_deferred() const {
    if (!writer_)
        return;
    // Starts at 1 because set_deferred() refuses the header row.
    for (int r = 1; r < rows(); ++r)
        write_deferred(r);
}

// Both columns belong to the range. Must come before set_deferred(), and again after clear(),
// which drops the writer.
void grid_model::defer_cells(int first_col, int last_col, cell_writer write) {
    check_col(first_col);
    check_col(last_col);
    writer_ = std::move(write);
    deferred_first_ = first_col;
    deferred_last_ = last_col;
}

void grid_model::set_deferred(int row, int32_t key) {
    check_row(row);
    if (row == 0)
        throw std::out_of_range("grid: the header row is never deferred");
    if (!writer_)
        throw std::logic_error("grid: a deferred row without a cell writer");
    rows_[std::size_t(row)].deferred = true;
    rows_[std::size_t(row)].deferred_key = key;
    // Cells written over in place may have been shown before: a view repaints them, which writes them anew.
    static const QMetaMethod changed = QMetaMethod::fromSignal(&QAbstractItemModel::dataChanged);
    // A fill may mark many rows, so the two indexes are built only when somebody listens. The
    // model row is one less than the grid row: grid row 1 is model row 0.
    if (isSignalConnected(changed))
        emit dataChanged(index(row - 1, deferred_first_), index(row - 1, deferred_last_));
}

int32_t grid_model::row_data(int row) const {
    check_row(row);
    return rows_[row].data;
}

int32_t grid_model::row_tag(int row) const {
    check_row(row);
    return rows_[row].tag;
}

cell_alignment grid_model::column_alignment(int col) const {
    check_col(col);
    return col_alignment_[col];
}

cell_alignment grid_model::shown_alignment(int row, int col) const {
    const grid_cell& c = cell(row, col);
    // The cell's own alignment wins over the column's. If the result is `general`, the text
    // decides: right when whole_number() accepts it, else left.
    const cell_alignment a = c.alignment.value_or(col_alignment_[col]);
    if (a != cell_alignment::general)
        return a;
    return whole_number(c.text) ? cell_alignment::right : cell_alignment::left;
}

cell_range grid_model::selection() const {
    // The two corners may lie in either order: current cell (5, 2) with the other corner at (3, 4)
    // gives rows 3 to 5 and columns 2 to 4.
    cell_range r{std::min(row_, row_sel_), std::min(col_, col_sel_), std::max(row_, row_sel_), std::max(col_, col_sel_)};
    if (whole_rows_) {
        r.first_col = 0;
        r.last_col = cols_ - 1;
    }
    return r;
}

bool grid_model::is_selected(int row, int col) const {
    const cell_range r = selection();
    return row >= r.first_row && row <= r.last_row && col >= r.first_col && col <= r.last_col;
}

void grid_model::cell_changed(int row, int col) {
    if (writing_deferred_)
        return;
    // Qt reports header changes by a signal of their own; the other rows are reported one lower,
    // without the header.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex at = index(row - 1, col);
        emit dataChanged(at, at);
    }
}

// After the grid shrank: the current cell, the selection and the top row stay inside it.
void grid_model::keep_inside() {
    const int old_row = row_, old_col = col_;
    row_ = std::min(row_, rows() - 1);
    row_sel_ = std::min(row_sel_, rows() - 1);
    col_ = std::min(col_, cols_ - 1);
    col_sel_ = std::min(col_sel_, cols_ - 1);
    // The top row is never the header. With only the header left the range is 1 to 1, so it rests
    // at 1 although no such row exists.
    top_row_ = std::clamp(top_row_, 1, std::max(1, rows() - 1));
    // Sent even when nothing moved, so every set_rows() and set_cols() that succeeds announces the
    // selection.
    emit selection_changed();
    if (row_ != old_row || col_ != old_col)
        emit row_col_changed();
}

// Empties the cells, header texts included, but keeps the row and column counts, the column
// alignments and the format string.
void grid_model::clear() {
    check_not_sorting("clear");
    beginResetModel();
    for (grid_row& r : rows_) {
        r.cells.assign(cols_, grid_cell{});
        r.data = 0;
        r.tag = 0;
        // Rows still pending must not be filled later with the old content.
        r.deferred = false;
    }
    writer_ = nullptr;
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
}

void grid_model::set_rows(int count) {
    check_not_sorting("changing the row count");
    if (count < 1)
        throw std::out_of_range("grid row count " + std::to_string(count) + " below 1");
    if (count > rows()) {
        // Growing from 5 to 8 grid rows adds model rows 4 to 6; shrinking from 8 to 5 removes the
        // same ones. Views need the range announced before the rows change.
        beginInsertRows({}, rows() - 1, count - 2);
        rows_.resize(count, grid_row{std::vector<grid_cell>(cols_), 0, 0});
        endInsertRows();
    } else if (count < rows()) {
        beginRemoveRows({}, count - 1, rows() - 2);
        rows_.resize(count);
        endRemoveRows();
    }
    keep_inside();
}

void grid_model::set_cols(int count) {
    check_not_sorting("changing the column count");
    if (count < 1)
        throw std::out_of_range("grid column count " + std::to_string(count) + " below 1");
    if (count != cols_)
        write_all_deferred();
    beginResetModel();
    cols_ = count;
    for (grid_row& r : rows_)
        r.cells.resize(count);
    col_alignment_.resize(count, cell_alignment::general);
    endResetModel();
    keep_inside();
}

void grid_model::set_format_string(const QString& format) {
    check_not_sorting("a new format string");
    // Only the part before the first semicolon counts, one column per heading. `<Name|>Price|^Day`
    // gives three columns, left, right and centred. An empty format still splits into one empty
    // heading, so the column count is at least 1.
    const QStringList headings = format.section(QLatin1Char(';'), 0, 0).split(QLatin1Char('|'));
    set_cols(int(headings.size()));
    format_ = format;
    for (int c = 0; c < cols_; ++c) {
        QString heading = headings[c];
        cell_alignment a = cell_alignment::general;
        // Marks are stripped until none leads, and the last one decides: `<>Sum` becomes "Sum",
        // aligned right.
        while (!heading.isEmpty() && is_alignment_mark(heading.front())) {
            a = alignment_mark(heading.front());
            heading.remove(0, 1);
        }
        col_alignment_[c] = a;
        rows_[0].cells[c].text = heading;
    }
    emit headerDataChanged(Qt::Horizontal, 0, cols_ - 1);
    // The column alignments also govern how the cells below the header are shown, so the whole
    // body is repainted.
    if (rows() > 1)
        emit dataChanged(index(0, 0), index(rows() - 2, cols_ - 1));
    emit format_changed();
}

void grid_model::add_item(const QString& item) {
    check_not_sorting("adding a row");
    grid_row r{std::vector<grid_cell>(cols_), 0, 0};
    // Most rows are added as a single cell's text and filled cell by cell after.
    if (!item.contains(QLatin1Char('\t'))) {
        r.cells[0].text = item;
    } else {
        const QStringList parts = item.split(QLatin1Char('\t'));
        // Surplus parts are dropped and missing ones leave empty cells: "a", tab, "b" in a grid of
        // three columns leaves the third empty.
        for (int c = 0; c < cols_ && c < parts.size(); ++c)
            r.cells[c].text = parts[c];
    }
    // The new row has grid index rows(), which is model row rows() - 1.
    beginInsertRows({}, rows() - 1, rows() - 1);
    rows_.push_back(std::move(r));
    endInsertRows();
}

// Replaces the whole cell: back colour, alignment and bold are dropped, unlike in set_text(),
// which keeps them.
void grid_model::set_cell(int row, int col, const QString& text, std::optional<game_colour> fore) {
    grid_cell& c = cell_at(row, col);
    // Skips the write and the repaint when the cell already is exactly what would be written,
    // formatting included.
    if (same_text(c.text, text) && c.fore == fore && !c.back && !c.alignment && !c.bold)
        return;
    c = grid_cell{};
    c.text = text;
    c.fore = fore;
    cell_changed(row, col);
}

void grid_model::set_text(int row, int col, const QString& text) {
    cell_at(row, col).text = text;
    cell_changed(row, col);
}

void grid_model::set_fore_colour(int row, int col, game_colour colour) {
    cell_at(row, col).fore = colour;
    cell_changed(row, col);
}

void grid_model::set_back_colour(int row, int col, game_colour colour) {
    cell_at(row, col).back = colour;
    cell_changed(row, col);
}

void grid_model::set_alignment(int row, int col, cell_alignment alignment) {
    cell_at(row, col).alignment = alignment;
    cell_changed(row, col);
}

void grid_model::set_bold(int row, int col, bool bold) {
    cell_at(row, col).bold = bold;
    cell_changed(row, col);
}

// Sends no signal, since cell_data() gives views neither the data nor the tag.
void grid_model::set_row_data(int row, int32_t data) {
    check_row(row);
    rows_[row].data = data;
}

void grid_model::set_row_tag(int row, int32_t tag) {
    check_row(row);
    rows_[row].tag = tag;
}

void grid_model::set_current(int row, int col) { select(row, col, row, col); }

void grid_model::select(int row, int col, int row_sel, int col_sel) {
    // All four indexes are checked before any is stored, so a throw leaves the old selection
    // whole.
    check_row(row);
    check_col(col);
    check_row(row_sel);
    check_col(col_sel);
    const bool moved = row != row_ || col != col_;
    row_ = row;
    col_ = col;
    row_sel_ = row_sel;
    col_sel_ = col_sel;
    emit selection_changed();
    if (moved)
        emit row_col_changed();
}

void grid_model::set_select_whole_rows(bool whole_rows) {
    whole_rows_ = whole_rows;
    emit selection_changed();
}

void grid_model::set_top_row(int row) {
    const int top = std::clamp(row, 1, std::max(1, rows() - 1));
    // An unchanged row sends nothing, so a view that answers the signal by setting the same row
    // does not start a loop.
    if (top == top_row_)
        return;
    top_row_ = top;
    emit top_row_changed(top);
}

// The model holds no widths; it checks the columns and passes the request on to whoever shows the
// grid.
void grid_model::autosize(int first_col, int last_col, int extra_pixels) {
    check_col(first_col);
    check_col(last_col);
    emit autosize_requested(first_col, last_col, extra_pixels);
}

// Compares data rows by index from 0 (grid row index + 1), on keys read once before the sort.
std::function<int(int, int)> grid_model::row_compare(grid_sort order, int col) const {
    const int n = rows() - 1;
    std::vector<QString> texts(n);
    // The texts below are read straight from `rows_`, past cell(), so pending writes must be done
    // first.
    if (is_deferred_col(col))
        write_all_deferred();
    for (int i = 0; i < n; ++i)
        texts[i] = rows_[i + 1].cells[col].text;
    switch (order) {
    case grid_sort::numeric_ascending:
    case grid_sort::numeric_descending: {
        std::vector<double> keys(n);
        for (int i = 0; i < n; ++i)
            keys[i] = grid_number(texts[i]);
        const int direction = order == grid_sort::numeric_ascending ? 1 : -1;
        // Turning the sign leaves 0 as it is, so equal keys are equal in both directions: 3
        // against 7 gives -1 ascending and 1 descending.
        return [keys, direction](int a, int b) { return direction * order_of(keys[a], keys[b]); };
    }
    case grid_sort::text_ascending_no_case:
    case grid_sort::text_ascending: {
        const Qt::CaseSensitivity cs = order == grid_sort::text_ascending ? Qt::CaseSensitive : Qt::CaseInsensitive;
        return [texts, cs](int a, int b) { return sign_of(QString::compare(texts[a], texts[b], cs)); };
    }
    case grid_sort::generic_ascending: {
        std::vector<std::optional<double>> numbers(n);
        for (int i = 0; i < n; ++i)
            numbers[i] = whole_number(texts[i]);
        return [texts, numbers](int a, int b) {
            // Two whole numbers compare by value, so 9 comes before 10, where as text "10" would
            // come first. If either is something else, both compare as text without regard to
            // case.
            if (numbers[a] && numbers[b])
                return order_of(*numbers[a], *numbers[b]);
            return sign_of(QString::compare(texts[a], texts[b], Qt::CaseInsensitive));
        };
    }
    case grid_sort::custom:
        break;
    }
    // Without a callback all rows count as equal.
    if (!compare_)
        return [](int, int) { return 0; };
    // The callback expects grid rows, so index 0 is passed as row 1. It works on a copy, which
    // stays the same if `compare_` is replaced during the sort.
    return [compare = compare_](int a, int b) { return compare(a + 1, b + 1); };
}

void grid_model::sort(grid_sort order, int col) {
    check_col(col);
    check_not_sorting("sorting");
    // The header and a single row leave nothing to sort.
    if (rows() < 3)
        return;
    std::vector<int> order_found;
    {
        sort_guard guard(sorting_);
        // Only indexes are ordered here. The rows stay in place, so a callback can read cells by
        // row, and if it throws the grid keeps its old order.
        order_found = stable_order(rows() - 1, row_compare(order, col));
    }
    emit layoutAboutToBeChanged();
    std::vector<grid_row> sorted;
    sorted.reserve(rows_.size());
    sorted.push_back(std::move(rows_[0]));
    // An order of 2, 0, 1 puts the old grid rows 3, 1 and 2 under the header. Data, tag and any
    // pending write travel with the row, while the current cell and selection keep their row
    // numbers.
    for (int i : order_found)
        sorted.push_back(std::move(rows_[i + 1]));
    rows_.swap(sorted);
    emit layoutChanged();
}

// A table has no children, so a valid parent has no rows. The header is left out of the count and
// reaches views through headerData().
int grid_model::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows() - 1; }

int grid_model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant grid_model::cell_data(int row, int col, int role) const {
    const grid_cell& c = cell(row, col);
    switch (role) {
    case Qt::DisplayRole:
        return c.text;
    case Qt::TextAlignmentRole: {
        const cell_alignment a = shown_alignment(row, col);
        // `general` does not arrive here, because shown_alignment() has already turned it into
        // left or right.
        const Qt::Alignment h = a == cell_alignment::right    ? Qt::AlignRight
                                : a == cell_alignment::centre ? Qt::AlignHCenter
                                                              : Qt::AlignLeft;
        return QVariant::fromValue(h | Qt::AlignVCenter);
    }
    case Qt::FontRole: {
        if (!c.bold)
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case FORE_COLOUR_ROLE:
        return c.fore ? QVariant::fromValue(*c.fore) : QVariant();
    case BACK_COLOUR_ROLE:
        return c.back ? QVariant::fromValue(*c.back) : QVariant();
    case SELECTED_ROLE:
        // The header is never reported as selected, even when the selection includes row 0.
        return row > 0 && is_selected(row, col);
    default:
        return {};
    }
}

QVariant grid_model::data(const QModelIndex& index, int role) const {
    // An index from outside the present size gets an empty answer; without this test cell() would
    // throw into the view that asked.
    if (!index.isValid() || index.row() + 1 >= rows() || index.column() >= cols_)
        return {};
    return cell_data(index.row() + 1, index.column(), role);
}

QVariant grid_model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= cols_)
        return {};
    return cell_data(0, section, role);
}
