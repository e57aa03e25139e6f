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
    if (since.elapsed() < EVENT_PASS_PACE_MS)
        EXPECT_EQ(handled, 0);
    QThread::msleep(EVENT_PASS_PACE_MS + 5);
    do_events_paced();
    EXPECT_EQ(handled, 1);
    // A pass of its own restarts the pace, as any pass does.
    QTimer::singleShot(0, [&] { ++handled; });
    do_events();
    EXPECT_EQ(handled, 2);
}
