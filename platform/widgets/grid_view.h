// The grid on screen: a QTableView over a grid_model of its own or of the engine, with the mouse, key and cell events.
#pragma once

#include "platform/grid.h"
#include "platform/widgets/type_ahead.h"

#include <QMouseEvent>
#include <QTableView>

#include <memory>

// The header row is the table's horizontal header. A press on a cell first makes it the current cell
// (row_col_changed), then reports mouse_down; mouse_row()/mouse_col() tell the cell under the last
// press or release (row 0 for the header, -1 outside any cell). Positions are in twips, buttons and shift
// state in the game's numbers (input_codes.h). The selection is the model's and is drawn from it. A double click
// is reported once, after its second press; the release that ends it is not reported, so a handler that
// refilled the grid is not followed by a pick of whatever row now lies under the pointer. A double click acts
// on the cell of its first press, even when that press scrolled another row under the pointer. A double click
// whose second press comes while a handler of its first click is still running (it yielded to the window
// system) is reported once that handler has returned.
class grid_view : public QTableView {
    Q_OBJECT
public:
    explicit grid_view(QWidget* parent = nullptr);
    // Shows a model that lives elsewhere (the engine's grids, filled with or without a window); the model
    // must outlive the view.
    explicit grid_view(grid_model& shown, QWidget* parent = nullptr);

    grid_model& grid() { return *grid_; }
    const grid_model& grid() const { return *grid_; }
    int mouse_row() const { return mouse_row_; }
    // Typing picks the row whose first column begins with the letters typed within the desktop's type-ahead
    // moment, as in Qt's lists (a letter typed again alone goes on to the next row with it); the current row moves
    // as by the arrow keys. Off: keys move the current cell by the arrow, Home and End keys only.
    void set_type_ahead(bool on) { type_ahead_ = on; }
    // Off: no key moves the current cell (a grid whose pick is the mouse's alone).
    void set_keys_move_current(bool on) { keys_move_ = on; }
    int mouse_col() const { return mouse_col_; }

signals:
    void mouse_down(int button, int shift, float x, float y);
    void mouse_up(int button, int shift, float x, float y);
    void dbl_click();
    void key_down(int key_code, int shift);
    void key_press(int key_char);
    void row_col_changed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void note_mouse_cell(const QPoint& at);
    void press(QMouseEvent* event, const QPoint& at);
    void release(QMouseEvent* event, const QPoint& at);
    void double_click(QMouseEvent* event, const QPoint& at);
    void report_double_click(QMouseEvent* event, const QPoint& at, bool release_to_come);
    void end_handling();
    void widths_from_headings();
    void fit_widths(int first_col, int last_col, int extra_pixels);
    void move_current(int row, int col);

    void show_model();

    bool typed_ahead(const QKeyEvent& event);

    grid_model* grid_;
    bool type_ahead_ = false;
    type_ahead typing_;
    bool keys_move_ = true;
    int mouse_row_ = -1;
    int mouse_col_ = -1;
    bool ending_double_click_ = false; ///< the next release ends a double click
    int pressed_row_ = -1;             ///< the cell of the last press on a cell, for the double click after it
    int pressed_col_ = -1;
    QPoint pressed_at_;                ///< where and when that press came
    ulong pressed_time_ = 0;
    int handling_ = 0;                           ///< depth of the press and release handlers running
    std::unique_ptr<QMouseEvent> waiting_dbl_;   ///< a double click that came during them
    QPoint waiting_at_;
    int waiting_row_ = -1;
    int waiting_col_ = -1;
    // Whether the press is the second of a double click: soon after the last, near it.
    bool second_press(const QMouseEvent& event) const;
};
