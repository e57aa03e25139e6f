// What a slow machine does to a double click: the first click's handler, or the drawing of what it showed, runs
// long, and the second press the hand gave meanwhile waits in the window system's queue.
#include "screens/kit/fresh_clicks.h"
#include "tests/support/event_steps.h"
#include "tests/support/input_steps.h"

#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Longer than the moment a new button takes no click.
constexpr unsigned long BUSY_MS = GAME_FRESH_CLICK_MS + 300;

// A button whose drawing can be made to take long; while it draws, the hand clicks.
class slow_button : public QPushButton {
public:
    using QPushButton::QPushButton;
    std::function<void()> on_slow_paint;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (on_slow_paint) {
            const std::function<void()> step = std::exchange(on_slow_paint, nullptr);
            step();
            QThread::msleep(BUSY_MS);
        }
        QPushButton::paintEvent(event);
    }
};

} // namespace

// Handed over once the machine is free again, that press must not land on what the first click put under the
// pointer, which the player never saw; the button takes a click a moment after it is drawn.
TEST(fresh_clicks, a_press_made_while_the_machine_was_busy_presses_nothing_the_player_had_not_seen) {
    enum class busy { handler_after_change, handler_before_change, drawing };
    QWidget form;
    form.resize(300, 200);
    QPushButton first(QStringLiteral("Take a tug"), &form);
    slow_button next(QStringLiteral("Start voyage"), &form);
    first.setGeometry(50, 50, 120, 35);
    next.setGeometry(first.geometry());
    guard_fresh_clicks(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QWindow* window = form.windowHandle();
    const QPoint at = first.geometry().center();

    std::function<void()> handler;
    QObject::connect(&first, &QPushButton::clicked, [&] { handler(); });
    int started = 0;
    QObject::connect(&next, &QPushButton::clicked, [&] { ++started; });
    const auto change = [&] {
        first.hide();
        next.show();
    };
    for (const busy b : {busy::handler_after_change, busy::handler_before_change, busy::drawing}) {
        SCOPED_TRACE(int(b));
        set_fresh_click_ms(0);
        next.hide();
        first.show();
        ASSERT_TRUE(wait_until_drawn(&form));
        started = 0;
        handler = [&] {
            if (b != busy::handler_before_change)
                change();
            if (b == busy::drawing) {
                next.on_slow_paint = [&] { queue_hand_click(window, at); };
                return;
            }
            queue_hand_click(window, at);
            QThread::msleep(BUSY_MS);
            if (b == busy::handler_before_change)
                change();
        };
        set_fresh_click_ms(GAME_FRESH_CLICK_MS);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(next.isVisible());
        ASSERT_TRUE(wait_until_drawn(&form));
        EXPECT_EQ(next.on_slow_paint, nullptr) << "the hand clicked while the button was drawn";
        EXPECT_EQ(started, 0) << "the press made while the machine was busy started the voyage";

        QTest::qWait(GAME_FRESH_CLICK_MS + 100); // the player reads the new button
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(started, 1) << "the button takes a click once the player has seen it";
    }
    set_fresh_click_ms(0);
}
