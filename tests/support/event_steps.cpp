// Steps run from the event loop while the code under test waits in it.
#include "tests/support/event_steps.h"

#include "platform/event_loop.h"
#include "platform/widgets/grid_view.h"
#include "tests/support/input_steps.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {

// The steps the running test left to the event loop hang on it: they go with the test, whether it ended before they
// ran or not, so none runs in the next test on what the last one left on its stack.
QPointer<QObject>& steps_owner() {
    static QPointer<QObject> owner;
    if (!owner)
        owner = new QObject;
    return owner;
}

} // namespace

void later(int ms, std::function<void()> step) { QTimer::singleShot(ms, steps_owner().data(), std::move(step)); }

void when(std::function<bool()> ready, std::function<void()> step) {
    auto* timer = new QTimer(steps_owner().data());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, ready = std::move(ready), step = std::move(step)] {
        if (!ready())
            return;
        const std::function<void()> run = step; // the timer goes while the step may still run
        timer->stop();
        timer->deleteLater();
        run();
    });
    timer->start();
}

void drop_pending_steps() { delete steps_owner().data(); }

bool spin_until(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        do_events();
        QThread::msleep(2);
    }
    return done();
}

namespace {

class paint_seen : public QObject {
public:
    explicit paint_seen(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_)
            seen = true;
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

bool wait_until_drawn(QWidget* w, int ms) {
    QWidget* window = w->window();
    paint_seen paint(window);
    window->update();
    const bool drawn = spin_until([&] { return paint.seen; }, ms);
    do_events(); // the turn that drew it is over
    return drawn;
}

first_drawing::first_drawing(std::function<bool(const QWidget& window)> which) : which_(std::move(which)) {
    qApp->installEventFilter(this);
}

void first_drawing::wait_until(int ms) const {
    const qint64 left = ms - clock_.elapsed();
    if (left > 0)
        QTest::qWait(int(left));
}

// The drawing is on the screen once the turn of the event loop that paints it is over: a call posted at its first
// paint runs then, beside the one the game's guard of fresh clicks posts at that drawing, so that both count from one
// moment.
// The first other event after the paint came too soon: on a loaded machine the rest of that turn (more paints, a
// moving picture's step) went on for up to a fifth of a second before the game took the drawing as done.
bool first_drawing::eventFilter(QObject* watched, QEvent* event) {
    if (painted_ || event->type() != QEvent::Paint || !watched->isWidgetType() ||
        !which_(*static_cast<QWidget*>(watched)->window()))
        return false;
    painted_ = true;
    QTimer::singleShot(0, this, [this] {
        clock_.start();
        stamp_ = window_system_ms();
    });
    return false;
}

void send_mouse(QWidget* to, QEvent::Type type, QPoint at) {
    QMouseEvent event(type, QPointF(at), to->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton), {});
    QApplication::sendEvent(to, &event);
}

void click_cell(grid_view* view, int row, int col) { click_item(view, row - 1, col); }
