// What a slow machine does to a double click: the first click's handler, or the drawing of what it showed, runs
// long, and the second press the hand gave meanwhile waits in the window system's queue.
#include "screens/kit/fresh_clicks.h"
#include "tests/support/event_steps.h"
#include "tests/support/input_steps.h"

#include "platform/event_loop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Longer than the moment a new button takes no click.
unsigned long busy_ms() { return static_cast<unsigned long>(game_fresh_click_ms() + 300); }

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
            QThread::msleep(busy_ms());
        }
        QPushButton::paintEvent(event);
    }
};

// A picture the form keeps moving, as the exit screen slides its ship along: each step draws the next frame, which
// keeps a slow machine busy for a while, and lets the event loop run before it shows it.
class moving_picture : public QWidget {
public:
    explicit moving_picture(QWidget* parent) : QWidget(parent) {
        QObject::connect(&tick_, &QTimer::timeout, this, [this] { step(); });
        tick_.start(20);
    }

private:
    void step() {
        QElapsedTimer drawing;
        drawing.start();
        while (drawing.elapsed() < 15) {
        }
        do_events();
        update();
    }

    QTimer tick_;
};

// A screen with its own Escape, as the harbour screens have while the tugs strike.
class screen_with_escape : public QWidget {
public:
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape)
            ++escapes;
        else
            QWidget::keyPressEvent(event);
    }
};

// A picture whose hot spot acts as the press is let go, its click followed as the game's hot spots follow theirs;
// or a list's row that acts so, followed by nothing.
class on_release : public QObject {
public:
    on_release(QWidget* parent, std::function<void()> act, bool hot_spot)
        : QObject(parent), act_(std::move(act)), hot_spot_(hot_spot) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        if (hot_spot_) {
            const fresh_click_place click(static_cast<QWidget*>(watched));
            act_();
        } else {
            act_();
        }
        return false;
    }

private:
    std::function<void()> act_;
    bool hot_spot_;
};

// A game form whose "Take a tug" brings up "Start voyage" in its place when clicked (beside a moving picture if asked),
// shown and drawn, its clicks and keys counting at once until the test sets the game's moment.
struct tug_form {
    QWidget form;
    QPushButton tug{QStringLiteral("Take a tug"), &form};
    QPushButton start{QStringLiteral("Start voyage"), &form};
    int started = 0;
    std::unique_ptr<moving_picture> picture;

    explicit tug_form(bool moving = false) {
        if (moving) {
            picture = std::make_unique<moving_picture>(&form);
            picture->setGeometry(200, 140, 80, 40);
        }
        set_fresh_click_ms(0);
        form.setGeometry(100, 100, 300, 200);
        tug.setGeometry(50, 50, 120, 60);
        start.setGeometry(tug.geometry());
        start.hide();
        QObject::connect(&tug, &QPushButton::clicked, [this] {
            tug.hide();
            start.show();
        });
        QObject::connect(&start, &QPushButton::clicked, [this] { ++started; });
        guard_fresh_clicks(&form);
        form.show();
    }
    bool ready() { return QTest::qWaitForWindowExposed(&form) && wait_until_drawn(&form); }
    QWindow* window() const { return form.windowHandle(); }
    QPoint at() const { return tug.geometry().center(); }
    // Measures from the first drawing of "Start voyage".
    std::unique_ptr<first_drawing> start_drawing() {
        return std::make_unique<first_drawing>([this](const QWidget& w) { return &w == &form && start.isVisible(); });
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
            QThread::msleep(busy_ms());
            if (b == busy::handler_before_change)
                change();
        };
        set_fresh_click_ms(game_fresh_click_ms());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(next.isVisible());
        ASSERT_TRUE(wait_until_drawn(&form));
        EXPECT_EQ(next.on_slow_paint, nullptr) << "the hand clicked while the button was drawn";
        EXPECT_EQ(started, 0) << "the press made while the machine was busy started the voyage";

        // The player reads the new button; "Start voyage" came up where "Take a tug" was pressed, and waits out a
        // slow hand's double click.
        QTest::qWait(GAME_FRESH_WEIGHTY_CLICK_MS + 100);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(started, 1) << "the button takes a click once the player has seen it";
    }
    set_fresh_click_ms(0);
}

// A screen comes to the front by itself: none of its buttons has the keys, so Space presses none, and the screen's
// own Escape still acts. A button the player reached with Tab or clicked takes the keys; once it goes, they stay
// with the screen rather than pass to the next button; shown again, the screen gives them to no button.
TEST(fresh_clicks, a_button_takes_the_keys_only_when_the_player_chose_it) {
    set_fresh_click_ms(0);
    screen_with_escape form;
    form.resize(300, 200);
    QPushButton manual(QStringLiteral("Steer by hand"), &form);
    QPushButton tug(QStringLiteral("Take a tug"), &form);
    manual.setGeometry(50, 50, 120, 35);
    tug.setGeometry(50, 100, 120, 35);
    int manual_pressed = 0, tug_pressed = 0;
    QObject::connect(&manual, &QPushButton::clicked, [&] { ++manual_pressed; });
    QObject::connect(&tug, &QPushButton::clicked, [&] { ++tug_pressed; });
    guard_fresh_clicks(&form);
    const auto come_to_front = [&] {
        form.show();
        form.raise();
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    };
    const auto key = [&](Qt::Key k) {
        queue_hand_key(form.windowHandle(), k);
        do_events();
    };
    ASSERT_TRUE(come_to_front());
    key(Qt::Key_Space);
    EXPECT_EQ(manual_pressed + tug_pressed, 0) << "Space pressed a button the screen came up with";
    key(Qt::Key_Escape);
    EXPECT_EQ(form.escapes, 1);

    key(Qt::Key_Tab);
    key(Qt::Key_Space);
    EXPECT_EQ(manual_pressed, 1) << "Tab gives the first button the keys";
    QTest::mouseClick(&tug, Qt::LeftButton);
    key(Qt::Key_Space);
    EXPECT_EQ(tug_pressed, 2) << "a click gives the button the keys";

    tug.hide();
    key(Qt::Key_Space);
    EXPECT_EQ(manual_pressed, 1) << "the keys passed on to the next button";
    tug.show();

    QTest::mouseClick(&manual, Qt::LeftButton);
    form.hide();
    ASSERT_TRUE(come_to_front());
    key(Qt::Key_Space);
    EXPECT_EQ(manual_pressed, 2) << "shown again, the screen gave the keys to the button clicked last time";
}

// The player clicks continue, the page turns and they type for the new page: a blank pressed continue again (it
// kept the keys from its click). A page opened for typing takes the letters typed at once, however new it is.
TEST(fresh_clicks, a_page_turned_keeps_no_keys_on_its_continue_and_a_typing_page_takes_them_at_once) {
    set_fresh_click_ms(0);
    QWidget form;
    form.resize(400, 300);
    QWidget contract(&form), harbour(&form);
    for (QWidget* page : {&contract, &harbour})
        page->setGeometry(20, 20, 360, 200);
    QLineEdit name(&contract);
    name.setGeometry(10, 10, 200, 24);
    QListWidget harbours(&harbour);
    harbours.setGeometry(10, 10, 200, 150);
    QPushButton next(QStringLiteral("continue->"), &form);
    next.setGeometry(260, 250, 120, 30);
    int pressed = 0;
    QObject::connect(&next, &QPushButton::clicked, [&] {
        ++pressed;
        contract.setVisible(!contract.isVisible());
        harbour.setVisible(!contract.isVisible());
    });
    harbour.hide();
    guard_fresh_clicks(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto key = [&](Qt::Key k) {
        queue_hand_key(form.windowHandle(), k);
        do_events();
    };

    QTest::mouseClick(&next, Qt::LeftButton);
    ASSERT_TRUE(harbour.isVisible());
    key(Qt::Key_Space);
    EXPECT_EQ(pressed, 1) << "a blank for the new page pressed the continue clicked on the page before";
    EXPECT_TRUE(harbour.isVisible());

    set_fresh_click_ms(game_fresh_click_ms());
    QTest::mouseClick(&next, Qt::LeftButton);
    ASSERT_TRUE(contract.isVisible());
    give_typing_focus(&name);
    type_into_window(form.windowHandle(), "Nora Newcomer");
    EXPECT_EQ(name.text(), QStringLiteral("Nora Newcomer")) << "the letters typed as the page opened were lost";
    EXPECT_EQ(pressed, 2);
    set_fresh_click_ms(0);
}

// A slow hand's double click, its second press 700 or 900 ms after the first, the pointer resting: where the first
// press brought up a button in place of the pressed one (a panel swapped, a window opened over it, the button's own
// caption changed, a picture's hot spot replaced by a button), the second press presses nothing for a second. Moved
// away and back, the pointer's press acts at once. A button that came up under the pointer otherwise (the press was
// on no button, or the game brought it up by itself) keeps the short guard.
TEST(fresh_clicks, a_button_come_up_where_one_was_pressed_waits_out_a_slow_double_press) {
    enum class how { panel_swapped, window_over_it, caption_changed, hot_spot_picture, after_a_list, by_itself };
    struct press_case {
        const char* name;
        how h;
        bool long_guard;
    };
    const press_case cases[] = {
        {"a panel swapped", how::panel_swapped, true},
        {"a window over it", how::window_over_it, true},
        {"the caption changed", how::caption_changed, true},
        {"a hot spot's picture", how::hot_spot_picture, true},
        {"a list's row pressed", how::after_a_list, false},
        {"brought up by the game", how::by_itself, false},
    };
    for (const press_case& c : cases)
        for (const int pause_ms : {700, 900})
            for (const bool moved : {false, true}) {
                SCOPED_TRACE(testing::Message() << c.name << ", second press " << pause_ms << " ms later"
                                                << (moved ? ", the pointer moved" : ""));
                set_fresh_click_ms(0);
                QWidget form;
                form.setGeometry(100, 100, 300, 200);
                QWidget* first = nullptr;
                if (c.h == how::hot_spot_picture) {
                    first = new QWidget(&form);
                    mark_hot_spot_picture(first);
                } else if (c.h == how::after_a_list) {
                    auto* list = new QListWidget(&form);
                    list->addItems({QStringLiteral("Halifax"), QStringLiteral("Hamburg")});
                    first = list;
                } else {
                    first = new QPushButton(QStringLiteral("Take a tug"), &form);
                }
                first->setGeometry(50, 50, 120, 60);
                auto* next = new QPushButton(QStringLiteral("Start voyage"), &form);
                next->setGeometry(first->geometry());
                next->hide();
                QWidget over;
                over.setGeometry(form.geometry());
                auto* over_next = new QPushButton(QStringLiteral("Start voyage"), &over);
                over_next->setGeometry(next->geometry());
                int started = 0;
                for (QPushButton* b : {next, over_next})
                    QObject::connect(b, &QPushButton::clicked, [&] { ++started; });
                guard_fresh_clicks(&form);
                guard_fresh_clicks(&over);
                form.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
                ASSERT_TRUE(wait_until_drawn(&form));
                const QPoint at = first->geometry().center();
                QWidget* shown = c.h == how::window_over_it ? &over : &form;
                const auto change = [&] {
                    if (c.h == how::window_over_it) {
                        over.show();
                    } else if (c.h == how::caption_changed) {
                        static_cast<QPushButton*>(first)->setText(QStringLiteral("Start voyage"));
                        QObject::connect(static_cast<QPushButton*>(first), &QPushButton::clicked, [&] { ++started; });
                    } else {
                        first->hide();
                        next->show();
                    }
                };
                set_fresh_click_ms(game_fresh_click_ms());
                if (c.h == how::by_itself) {
                    // The player's last press was on no button; the pointer rests where the button comes up.
                    queue_hand_click(form.windowHandle(), QPoint(250, 20));
                    queue_hand_move(form.windowHandle(), at);
                    do_events();
                    change();
                } else {
                    if (auto* b = qobject_cast<QPushButton*>(first))
                        QObject::connect(b, &QPushButton::clicked, change);
                    else if (auto* list = qobject_cast<QListWidget*>(first))
                        list->viewport()->installEventFilter(new on_release(list, change, false));
                    else
                        first->installEventFilter(new on_release(first, change, true));
                    queue_hand_click(form.windowHandle(), at);
                    do_events();
                    QTest::qWait(20);
                }
                ASSERT_TRUE(wait_until_drawn(shown));
                QTest::qWait(pause_ms);
                // Moved a few pixels beside where it was: what the player sees is aimed at.
                const QPoint second = moved ? at + QPoint(30, 0) : at;
                queue_hand_click(shown->windowHandle(), second);
                do_events();
                QTest::qWait(50);
                EXPECT_EQ(started, moved || !c.long_guard ? 1 : 0);
                if (c.long_guard && !moved) {
                    QTest::qWait(GAME_FRESH_WEIGHTY_CLICK_MS - pause_ms + 150);
                    queue_hand_click(shown->windowHandle(), at);
                    do_events();
                    QTest::qWait(50);
                    EXPECT_EQ(started, 1) << "the button takes a press once the second is over";
                }
            }
    set_fresh_click_ms(0);
}

// "Take a tug" pressed, "Start voyage" comes up under the resting pointer: a second press the hand gives 950 or 990 ms
// after "Start voyage" was drawn presses nothing, one given at 1100 ms starts the voyage, however long after the hand
// gave it the game handles it (it sleeps between its passes of the event loop, or works, while the press waits),
// though a moving picture on the form is drawn first when the game wakes, though the first press waited too, and
// though one event before them came stamped minutes ahead of the hand's clock (an odd source of events).
TEST(fresh_clicks, a_slow_double_press_counts_from_when_the_hand_gave_it_however_late_it_is_handled) {
    constexpr qint64 MINUTES_AHEAD_MS = 5 * 60 * 1000;
    const struct {
        int after_ms;
        int handled_late_ms;
        bool moving;
        int first_handled_late_ms;
        bool stamped_ahead;
        bool acts;
    } presses[] = {{950, 0, false, 0, false, false},   {950, 300, false, 0, false, false},
                   {990, 300, false, 0, false, false}, {1100, 0, false, 0, false, true},
                   {1100, 300, false, 0, false, true}, {950, 300, true, 0, false, false},
                   {990, 300, true, 0, false, false},  {1100, 300, true, 0, false, true},
                   {950, 300, false, 300, false, false}, {950, 300, false, 0, true, false},
                   {1100, 300, false, 0, true, true}};
    for (const auto& p : presses) {
        SCOPED_TRACE(testing::Message() << "second press " << p.after_ms << " ms after the drawing, handled "
                                        << p.handled_late_ms << " ms late" << (p.moving ? ", a picture moving" : "")
                                        << ", the first handled " << p.first_handled_late_ms << " ms late"
                                        << (p.stamped_ahead ? ", an event stamped minutes ahead before" : ""));
        tug_form f(p.moving);
        ASSERT_TRUE(f.ready());
        set_fresh_click_ms(game_fresh_click_ms());
        stamping_hand hand(f.window());
        hand.come_to(f.at());
        if (p.stamped_ahead) {
            hand.queue_move(f.at() + QPoint(1, 0), hand.now() + MINUTES_AHEAD_MS);
            do_events();
        }
        const auto drawn = f.start_drawing();
        if (p.first_handled_late_ms > 0)
            hand.press_while_asleep(f.at(), hand.now(), p.first_handled_late_ms);
        else
            hand.queue_click(f.at());
        ASSERT_TRUE(spin_until([&] { return drawn->seen(); }, 5000));
        do_events(); // the turn that drew it is over
        hand.press_while_asleep(f.at(), hand.now() - drawn->elapsed() + p.after_ms, p.handled_late_ms);
        QTest::qWait(50);
        EXPECT_EQ(f.started, p.acts ? 1 : 0);
    }
    set_fresh_click_ms(0);
}

// "Take a tug" pressed; while the machine is busy drawing "Start voyage" in its place, the hand moves on across the
// button and presses. The window system hands the moves and the press over just after the drawing is done: the
// press was given before the player could see the new button and starts nothing, though the pointer moved. The same
// hand's press given after the drawing starts the voyage at once.
TEST(fresh_clicks, a_press_given_with_the_pointer_moving_before_the_new_button_is_drawn_acts_on_nothing) {
    QWidget form;
    form.setGeometry(100, 100, 300, 200);
    QPushButton tug(QStringLiteral("Take a tug"), &form);
    slow_button start(QStringLiteral("Start voyage"), &form);
    tug.setGeometry(50, 50, 120, 60);
    start.setGeometry(tug.geometry());
    start.hide();
    int started = 0;
    QObject::connect(&tug, &QPushButton::clicked, [&] {
        tug.hide();
        start.show();
    });
    QObject::connect(&start, &QPushButton::clicked, [&] { ++started; });
    set_fresh_click_ms(0);
    guard_fresh_clicks(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(wait_until_drawn(&form));
    const QPoint at = tug.geometry().center();
    const QPoint on = at + QPoint(40, 0); // still on the button, farther than a double click's presses lie apart
    set_fresh_click_ms(game_fresh_click_ms());
    stamping_hand hand(form.windowHandle());
    hand.come_to(at);
    start.on_slow_paint = [&] {
        const qint64 given = hand.now();
        QTimer::singleShot(0, &form, [&, given] {
            for (int x = 5; x <= 40; x += 5)
                hand.queue_move(at + QPoint(x, 0), given);
            hand.queue_click(on, given);
        });
    };
    hand.queue_click(at);
    ASSERT_TRUE(spin_until([&] { return start.isVisible() && !start.on_slow_paint; }, 5000));
    ASSERT_TRUE(wait_until_drawn(&form));
    QTest::qWait(50);
    EXPECT_EQ(started, 0) << "a press given before the button was drawn started the voyage";
    hand.queue_click(on);
    do_events();
    QTest::qWait(50);
    EXPECT_EQ(started, 1) << "the press given after the drawing, the pointer moved, acts at once";
    set_fresh_click_ms(0);
}

// "Start voyage" came up under the resting pointer; the player moves the pointer away and back onto it and presses
// 700 ms after it was drawn: the press is aimed at what the player sees and starts the voyage. Left resting, the
// pointer's press then starts nothing.
TEST(fresh_clicks, a_press_after_the_pointer_left_a_fresh_button_and_came_back_acts) {
    for (const bool went_away : {false, true}) {
        SCOPED_TRACE(went_away ? "the pointer went away and came back" : "the pointer rested");
        tug_form f;
        ASSERT_TRUE(f.ready());
        set_fresh_click_ms(game_fresh_click_ms());
        const auto drawn = f.start_drawing();
        queue_hand_click(f.window(), f.at());
        ASSERT_TRUE(spin_until([&] { return drawn->seen(); }, 5000));
        drawn->wait_until(200);
        if (went_away) {
            queue_hand_move(f.window(), QPoint(260, 170));
            do_events();
            QTest::qWait(100);
            queue_hand_move(f.window(), f.at());
            do_events();
        }
        drawn->wait_until(700);
        queue_hand_click(f.window(), f.at());
        do_events();
        QTest::qWait(50);
        EXPECT_EQ(f.started, went_away ? 1 : 0);
    }
    set_fresh_click_ms(0);
}
