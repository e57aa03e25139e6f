// The grid on screen: a QTableView over a grid_model of its own or of the engine, with the mouse, key and cell events.
#include "platform/widgets/grid_view.h"

#include "platform/twips.h"
#include "platform/widgets/input_codes.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <utility>

namespace {

constexpr int HEADING_PADDING = 8; // pixels beside a heading's text

QColor to_qcolor(const QVariant& v) {
    const auto c = v.value<game_colour>();
    return QColor(colour_red(c), colour_green(c), colour_blue(c));
}

// Paints the model's own colours and selection rather than Qt's selection.
class grid_cell_delegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant fore = index.data(grid_model::FORE_COLOUR_ROLE);
        const QVariant back = index.data(grid_model::BACK_COLOUR_ROLE);
        if (index.data(grid_model::SELECTED_ROLE).toBool()) {
            option->backgroundBrush = option->palette.highlight();
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::HighlightedText));
            return;
        }
        if (fore.isValid())
            option->palette.setColor(QPalette::Text, to_qcolor(fore));
        if (back.isValid())
            option->backgroundBrush = to_qcolor(back);
    }
};

} // namespace

grid_view::grid_view(QWidget* parent) : QTableView(parent), grid_(new grid_model(this)) { show_model(); }

grid_view::grid_view(grid_model& shown, QWidget* parent) : QTableView(parent), grid_(&shown) {
    show_model();
    widths_from_headings();
}

void grid_view::show_model() {
    setModel(grid_);
    setItemDelegate(new grid_cell_delegate(this));
    setEditTriggers(NoEditTriggers);
    setSelectionMode(NoSelection);
    setSortingEnabled(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(grid_, &grid_model::row_col_changed, this, &grid_view::row_col_changed);
    connect(grid_, &grid_model::selection_changed, viewport(), qOverload<>(&QWidget::update));
    connect(grid_, &grid_model::format_changed, this, &grid_view::widths_from_headings);
    connect(grid_, &grid_model::autosize_requested, this, &grid_view::fit_widths);
    connect(grid_, &grid_model::top_row_changed, this, [this](int row) {
        // The bar's range follows a refill only once the view lays itself out again, after the handler: an old,
        // shorter range would clamp a top row near the end, and the rows would move under the pointer.
        updateGeometries();
        verticalScrollBar()->setValue(row - 1);
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { grid_->set_top_row(value + 1); });
}

// The headings' own lengths, trailing blanks included, give the columns their first widths.
void grid_view::widths_from_headings() {
    const QFontMetrics metrics = horizontalHeader()->fontMetrics();
    for (int c = 0; c < grid_->cols(); ++c)
        setColumnWidth(c, metrics.horizontalAdvance(grid_->text(0, c)) + 2 * HEADING_PADDING);
}

void grid_view::fit_widths(int first_col, int last_col, int extra_pixels) {
    for (int c = first_col; c <= last_col; ++c) {
        resizeColumnToContents(c);
        setColumnWidth(c, columnWidth(c) + extra_pixels);
    }
}

void grid_view::note_mouse_cell(const QPoint& at) {
    const QModelIndex index = indexAt(at);
    mouse_row_ = index.isValid() ? index.row() + 1 : -1;
    mouse_col_ = index.isValid() ? index.column() : -1;
}

void grid_view::press(QMouseEvent* event, const QPoint& at) {
    // A box opened by the double click's handler may have taken its release.
    ending_double_click_ = false;
    setFocus(Qt::MouseFocusReason);
    const QPointer<grid_view> alive(this);
    ++handling_; // the new current cell's handler too
    if (mouse_row_ > 0)
        move_current(mouse_row_, mouse_col_);
    emit mouse_down(game_mouse_button(event->button()), game_shift_state(event->modifiers()),
                    float(pixels_to_twips(at.x())), float(pixels_to_twips(at.y())));
    if (alive)
        end_handling();
}

void grid_view::release(QMouseEvent* event, const QPoint& at) {
    const QPointer<grid_view> alive(this);
    ++handling_;
    emit mouse_up(game_mouse_button(event->button()), game_shift_state(event->modifiers()),
                  float(pixels_to_twips(at.x())), float(pixels_to_twips(at.y())));
    if (alive)
        end_handling();
}

// A handler that yields to the window system lets the second press of a double click in while the grid is still
// busy with the first click, and the double click would find it busy and be lost: it waits for the handler.
void grid_view::double_click(QMouseEvent* event, const QPoint& at) {
    if (handling_ == 0) {
        report_double_click(event, at, true);
        return;
    }
    waiting_dbl_.reset(event->clone());
    waiting_at_ = at;
    waiting_row_ = mouse_row_;
    waiting_col_ = mouse_col_;
    ending_double_click_ = true;
}

void grid_view::report_double_click(QMouseEvent* event, const QPoint& at, bool release_to_come) {
    press(event, at);
    ending_double_click_ = release_to_come;
    emit dbl_click();
}

void grid_view::end_handling() {
    if (--handling_ > 0 || !waiting_dbl_)
        return;
    const std::unique_ptr<QMouseEvent> event = std::move(waiting_dbl_);
    mouse_row_ = waiting_row_;
    mouse_col_ = waiting_col_;
    report_double_click(event.get(), waiting_at_, ending_double_click_);
}

// The handlers of the move may let the event loop run, and a key then move the current row on: the view scrolls to
// where the current row is once they are done, not to where this move put it.
void grid_view::move_current(int row, int col) {
    if (grid_->selects_whole_rows())
        grid_->select(row, col, row, grid_->cols() - 1);
    else
        grid_->set_current(row, col);
    scrollTo(grid_->index(grid_->current_row() - 1, grid_->current_col()));
}

void grid_view::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled())
        return;
    note_mouse_cell(event->position().toPoint());
    if (second_press(*event) && pressed_row_ > 0) {
        mouse_row_ = pressed_row_; // the window system may send the double click's second press as a press too
        mouse_col_ = pressed_col_;
    } else {
        pressed_row_ = mouse_row_;
        pressed_col_ = mouse_col_;
    }
    pressed_at_ = event->position().toPoint();
    pressed_time_ = event->timestamp();
    press(event, viewport()->mapTo(this, event->position().toPoint()));
}

bool grid_view::second_press(const QMouseEvent& event) const {
    const int distance = QApplication::startDragDistance();
    return pressed_time_ != 0 && event.timestamp() >= pressed_time_ &&
           event.timestamp() - pressed_time_ <= ulong(QApplication::doubleClickInterval()) &&
           (event.position().toPoint() - pressed_at_).manhattanLength() <= distance;
}

void grid_view::mouseReleaseEvent(QMouseEvent* event) {
    if (std::exchange(ending_double_click_, false))
        return;
    note_mouse_cell(event->position().toPoint());
    release(event, viewport()->mapTo(this, event->position().toPoint()));
}

// The second press of a double click is still a press for the game's handlers, on the cell of the first: a
// partly shown row scrolled into view by the first press has moved another row under the pointer.
void grid_view::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!isEnabled())
        return;
    const int row = pressed_row_, col = pressed_col_;
    note_mouse_cell(event->position().toPoint());
    if (row > 0) {
        mouse_row_ = row;
        mouse_col_ = col;
    }
    pressed_time_ = 0; // a third press starts anew
    double_click(event, viewport()->mapTo(this, event->position().toPoint()));
}

// Presses on the header row: mouse row 0 and the heading's column; the header itself sorts nothing.
bool grid_view::eventFilter(QObject* watched, QEvent* event) {
    if (watched != horizontalHeader()->viewport())
        return QTableView::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return QTableView::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = horizontalHeader()->viewport()->mapTo(this, mouse->position().toPoint());
    mouse_row_ = 0;
    mouse_col_ = horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
    if (type == QEvent::MouseButtonRelease) {
        if (!std::exchange(ending_double_click_, false))
            release(mouse, at);
    } else if (type == QEvent::MouseButtonDblClick) {
        double_click(mouse, at);
    } else {
        press(mouse, at);
    }
    return true;
}

void grid_view::keyPressEvent(QKeyEvent* event) {
    typing_.handling_starts();
    const auto ends = qScopeGuard([this] { typing_.handling_ends(); });
    if (const int code = game_key_code(event->key()))
        emit key_down(code, game_shift_state(event->modifiers()));
    if (const int typed = game_key_char(*event))
        emit key_press(typed);
    if (!keys_move_ || typed_ahead(*event))
        return;
    const int last_row = grid_->rows() - 1;
    if (last_row < 1)
        return;
    const int row = std::max(grid_->current_row(), 1), col = grid_->current_col();
    switch (event->key()) {
    case Qt::Key_Up: move_current(std::max(row - 1, 1), col); break;
    case Qt::Key_Down: move_current(std::min(row + 1, last_row), col); break;
    case Qt::Key_Home: move_current(1, col); break;
    case Qt::Key_End: move_current(last_row, col); break;
    case Qt::Key_Left: move_current(row, std::max(col - 1, 0)); break;
    case Qt::Key_Right: move_current(row, std::min(col + 1, grid_->cols() - 1)); break;
    default: break;
    }
}

// The lists' type-ahead, searched from the model's current row in the first column.
bool grid_view::typed_ahead(const QKeyEvent& event) {
    const QString typed = event.text();
    if (!type_ahead_ || typed.isEmpty() || !typed.at(0).isPrint() ||
        (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const int row = grid_->current_row();
    const QModelIndex found =
        typing_.pick(*grid_, row >= 1 ? grid_->index(row - 1, 0) : QModelIndex(), typed, event.timestamp());
    if (found.isValid() && found.row() + 1 != row)
        move_current(found.row() + 1, grid_->current_col());
    return true;
}
