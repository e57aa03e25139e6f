// What a player's hands send, through QTest's mouse and key events.
#include "tests/support/input_steps.h"

#include "platform/event_loop.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QString>
#include <QGuiApplication>
#include <QStyleHints>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace {

QPoint item_centre(QAbstractItemView* view, int row, int col) {
    const QModelIndex index = view->model()->index(row, col);
    view->scrollTo(index);
    return view->visualRect(index).center();
}

// The window system's clock reads far from the stamps QTest makes up (counted from 0 by steps of its own) and from
// Qt's own (the program's time), so that no event of theirs and a hand's count as one double click.
constexpr ulong WINDOW_SYSTEM_CLOCK_START = 50000000;

void queue_mouse(QWindow* window, QPoint at, ulong t, QEvent::Type type) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, t, QPointF(at), window->mapToGlobal(QPointF(at)), held, Qt::LeftButton, type);
}

// A hand's press and release, both given at `t`: a release stamped later than it is queued would tell the game
// of a clock running ahead of its own.
void queue_click(QWindow* window, QPoint at, ulong t) {
    queue_mouse(window, at, t, QEvent::MouseButtonPress);
    queue_mouse(window, at, t, QEvent::MouseButtonRelease);
}

// Sleeps, the event loop standing, until the window system's clock reads `t`.
void sleep_until(ulong t) {
    if (const ulong now = window_system_ms(); now < t)
        QThread::msleep(t - now);
}

} // namespace

ulong window_system_ms() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return WINDOW_SYSTEM_CLOCK_START + ulong(clock.elapsed());
}

void hand_double_click(QWindow* window, QPoint at, int pause_ms) {
    const ulong t0 = window_system_ms();
    queue_click(window, at, t0);
    QTest::qWait(pause_ms);
    queue_click(window, at, t0 + ulong(pause_ms));
    do_events();
}

void queue_hand_double_click(QWindow* window, QPoint at, int pause_ms) {
    const ulong t0 = window_system_ms();
    queue_click(window, at, t0);
    sleep_until(t0 + ulong(pause_ms));
    queue_click(window, at, t0 + ulong(pause_ms));
    do_events();
}

void queue_hand_click(QWindow* window, QPoint at) { queue_click(window, at, window_system_ms()); }

void queue_hand_click(QWindow* window, QPoint at, ulong given) { queue_click(window, at, given); }

stamping_hand::stamping_hand(QWindow* window) : window_(window), t0_(window_system_ms()) {}

qint64 stamping_hand::now() const { return qint64(window_system_ms() - t0_); }

// On a busy machine a move may wait to be handled: the program reads the two clocks by the one handled soonest.
// Each move goes a pixel on, since the platform drops one that leaves the pointer where it was.
void stamping_hand::come_to(QPoint at) {
    constexpr int MOVES = 12;
    for (int i = 0; i < MOVES; ++i) {
        const QPointF to(at + QPoint(MOVES - 1 - i, 0));
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window_, t0_ + ulong(now()), to, window_->mapToGlobal(to), Qt::NoButton, Qt::NoButton,
            QEvent::MouseMove);
        do_events();
        QTest::qWait(5);
    }
}

void stamping_hand::queue_click(QPoint at, qint64 given_ms) {
    const ulong t = t0_ + ulong(given_ms);
    queue_mouse(window_, at, t, QEvent::MouseButtonPress);
    queue_mouse(window_, at, t, QEvent::MouseButtonRelease);
}

void stamping_hand::queue_click(QPoint at) { queue_click(at, now()); }

void stamping_hand::queue_move(QPoint at, qint64 given_ms) {
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window_, t0_ + ulong(given_ms), QPointF(at), window_->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
        QEvent::MouseMove);
}

void stamping_hand::press_while_asleep(QPoint at, qint64 given_ms, int late_ms) {
    if (const qint64 left = given_ms - now(); left > 0)
        QThread::msleep(ulong(left));
    queue_click(at, given_ms);
    QThread::msleep(ulong(late_ms));
    do_events();
}

void queue_hand_move(QWindow* window, QPoint at) {
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, window_system_ms(), QPointF(at), window->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
        QEvent::MouseMove);
}

void queue_hand_key(QWindow* window, Qt::Key key) {
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    const ulong t = window_system_ms();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, t, type, key,
                                                                                            Qt::NoModifier, text);
}

namespace {

// A letter's key pressed and let go, both stamped `t`, queued as the window system queues a hand's.
void queue_letter(QWindow* window, char c, ulong t) {
    const auto key = Qt::Key(QChar::fromLatin1(c).toUpper().unicode());
    const QString text(QChar::fromLatin1(c));
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(window, t, type, key,
                                                                                            Qt::NoModifier, text);
}

} // namespace

void type_at_pace(QWindow* window, const char* text, int gap_ms) {
    const ulong t0 = window_system_ms();
    int given = 0;
    const int letters = int(qstrlen(text));
    // The window system stamps each letter when the hand types it, and hands it over when the program next looks.
    const auto give_due = [&] {
        for (; given < letters && window_system_ms() >= t0 + ulong(given * gap_ms); ++given)
            queue_letter(window, text[given], t0 + ulong(given * gap_ms));
    };
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, give_due);
    give_due();
    look.start();
    while (given < letters)
        QTest::qWait(5);
    look.stop();
    do_events();
}

void send_stamped_letter(QWindow* window, char c, ulong stamp) {
    queue_letter(window, c, stamp);
    QWindowSystemInterface::flushWindowSystemEvents();
}

void queue_hand_typing(QWindow* window, const char* text, int gap_ms) {
    const ulong t0 = window_system_ms();
    for (int i = 0; text[i]; ++i) {
        sleep_until(t0 + ulong(i * gap_ms));
        queue_letter(window, text[i], t0 + ulong(i * gap_ms));
    }
}

void type_into_window(QWindow* window, const char* text) {
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

const char* way_name(double_click_way way) {
    switch (way) {
    case double_click_way::qtest:
        return "QTest's double click";
    case double_click_way::fast_hand:
        return "a hand's, second press after 80 ms";
    case double_click_way::calm_hand:
        return "a hand's, second press after 150 ms";
    case double_click_way::while_busy:
        return "a hand's, second press queued while the first is handled";
    }
    return "";
}

void double_click_as(double_click_way way, QWindow* window, QPoint at) {
    switch (way) {
    case double_click_way::qtest:
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
        break;
    case double_click_way::fast_hand:
        hand_double_click(window, at, 80);
        break;
    case double_click_way::calm_hand:
        hand_double_click(window, at, 150);
        break;
    case double_click_way::while_busy:
        queue_hand_double_click(window, at, 80);
        break;
    }
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
}

void turn_wheel(QWidget* widget, QPoint at, int notches) {
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPoint local = widget->mapTo(top, at);
    QWindowSystemInterface::handleWheelEvent(window, QPointF(local), window->mapToGlobal(QPointF(local)), QPoint(),
                                             QPoint(0, notches * 120));
    do_events();
}

void click_item(QAbstractItemView* view, int row, int col) {
    const QPoint at = item_centre(view, row, col);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void double_click_item(QAbstractItemView* view, int row, int col) {
    const QPoint at = item_centre(view, row, col);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // QTest keeps releases apart as two single clicks: the double click proper is sent as such.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void press_keys(QWidget* to, std::initializer_list<Qt::Key> keys, Qt::KeyboardModifiers modifiers) {
    for (const Qt::Key key : keys)
        QTest::keyClick(to, key, modifiers);
}

void press_keys_to_focus(std::initializer_list<Qt::Key> keys) {
    for (const Qt::Key key : keys)
        if (QWindow* window = QGuiApplication::focusWindow())
            QTest::keyClick(window, key);
}

void send_key(QWidget* to, int qt_key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, qt_key, modifiers, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, qt_key, modifiers, text);
    QApplication::sendEvent(to, &release);
}

void paste_text(QWidget* to, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    send_key(to, Qt::Key_V, Qt::ControlModifier);
}

void type_text(QWidget* to, const char* text) {
    QTest::keyClick(to, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(to, Qt::Key_Delete);
    QTest::keyClicks(to, QString::fromLatin1(text));
}
