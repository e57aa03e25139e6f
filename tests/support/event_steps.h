// Steps run from the event loop while the code under test waits in it (a dialog routine, a wait loop).
#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPoint>

#include <functional>

class QWidget;
class grid_view;

// Runs `step` from the event loop after `ms` milliseconds.
void later(int ms, std::function<void()> step);
// Runs `step` once from the event loop as soon as `ready` holds (asked every 20 ms).
void when(std::function<bool()> ready, std::function<void()> step);
// The steps above not run yet never run: each test's end drops them (the runner's main does).
void drop_pending_steps();
// Runs the event loop until `done` holds or `ms` have passed; whether it holds.
bool spin_until(const std::function<bool()>& done, int ms);
// Runs the event loop until the widget's window has been drawn anew and that turn of the loop is over, or `ms` have
// passed: from then on the player sees what the window shows. Whether it was drawn.
bool wait_until_drawn(QWidget* w, int ms = 5000);
// The first drawing of a window that `which` picks, from the moment it is over on: from then on the player sees it.
// It is over, as the game counts it, once the turn of the event loop that drew it is.
class first_drawing : public QObject {
public:
    explicit first_drawing(std::function<bool(const QWidget& window)> which);
    bool seen() const { return clock_.isValid(); }
    // Milliseconds since that drawing.
    qint64 elapsed() const { return clock_.elapsed(); }
    // The moment of that drawing on the window system's clock (see input_steps.h).
    ulong stamp() const { return stamp_; }
    // Runs the event loop until `ms` milliseconds have passed since that drawing.
    void wait_until(int ms) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(const QWidget&)> which_;
    bool painted_ = false;
    QElapsedTimer clock_;
    ulong stamp_ = 0;
};
// A press or release of the left button at a point of the widget, as the platform delivers it.
void send_mouse(QWidget* to, QEvent::Type type, QPoint at);
// A click on a cell of a grid on screen (1-based row below the heading), as the player makes it.
void click_cell(grid_view* view, int row, int col);
