// The paced pass of the event loop that loops over every ship or route point yield through.
#include "platform/event_loop.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

// Right after a pass a paced call leaves what is pending for later; once the pace is over it runs a pass,
// and what was posted meanwhile is handled then, not lost.
TEST(event_loop, paced_pass_waits_for_the_pace_and_loses_nothing) {
    int handled = 0;
    do_events();
    QElapsedTimer since;
    since.start();
    QTimer::singleShot(0, [&] { ++handled; });
    do_events_paced();
    if (since.elapsed() < EVENT_PASS_PACE_MS) {
        EXPECT_EQ(handled, 0);
    }
    QThread::msleep(EVENT_PASS_PACE_MS + 5);
    do_events_paced();
    EXPECT_EQ(handled, 1);
    // A pass of its own restarts the pace, as any pass does.
    QTimer::singleShot(0, [&] { ++handled; });
    do_events();
    EXPECT_EQ(handled, 2);
}

// While a window that runs on its own timer is up, a wait step waits for the next event instead of sleeping
// 100 ms, so the window's ticks are not held back; with no event at all the step still ends. Without such a
// window the step sleeps as before.
TEST(event_loop, a_wait_step_leaves_a_timed_window_its_ticks_and_still_ends) {
    int ticks = 0;
    QTimer window_timer;
    window_timer.setInterval(10);
    QObject::connect(&window_timer, &QTimer::timeout, [&] { ++ticks; });
    const int window = 0;
    set_timed_window_up(&window, true);
    window_timer.start();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 10; ++i)
        wait_moment();
    EXPECT_LT(clock.elapsed(), 10 * 100 / 2) << "the steps slept";
    EXPECT_GE(ticks, 5);

    window_timer.stop();
    do_events();
    clock.start();
    wait_moment();
    EXPECT_LT(clock.elapsed(), 5000) << "nothing arrived: the step ends after its 100 ms all the same";

    set_timed_window_up(&window, false);
    EXPECT_FALSE(timed_window_up());
    window_timer.start();
    clock.start();
    wait_moment();
    EXPECT_GE(clock.elapsed(), 100);
    window_timer.stop();
}

// Inside a paced stretch every pass asked for is a paced one: right after a pass nothing more runs, however
// many passes are asked for; after the pace one pass handles what waited. Once the stretch ends, passes run
// at once again.
TEST(event_loop, passes_asked_for_in_a_paced_stretch_are_paced_and_lose_nothing) {
    int handled = 0;
    {
        const paced_passes paced;
        do_events();
        QElapsedTimer since;
        since.start();
        QTimer::singleShot(0, [&] { ++handled; });
        do_events(5);
        if (since.elapsed() < EVENT_PASS_PACE_MS) {
            EXPECT_EQ(handled, 0);
        }
        QThread::msleep(EVENT_PASS_PACE_MS + 5);
        do_events(1);
        EXPECT_EQ(handled, 1);
    }
    QTimer::singleShot(0, [&] { ++handled; });
    do_events();
    EXPECT_EQ(handled, 2);
}
