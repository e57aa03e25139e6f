// Passes of the event loop, the polling wait's step and the hourglass pointer.
#include "platform/event_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <set>

namespace {

// Runs Qt's event loop in passes for code that waits in place. Passes made by one_pass and the
// timed wait restart a shared clock, by which do_events_paced decides whether to skip its turn.
// The set of timed windows decides whether wait_moment sleeps or listens for events. This state
// has no lock, so the calls belong on one thread, the GUI's.
bool hourglass_on = false;

QElapsedTimer& since_last_pass() {
    static QElapsedTimer t;
    return t;
}

std::set<const void*>& timed_windows() {
    static std::set<const void*> up;
    return up;
}

constexpr int WAIT_STEP_MS = 100;

bool has_pointer() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

void one_pass() {
    QCoreApplication::processEvents();
    // Started after the pass, so time spent in handlers does not count towards the pace.
    since_last_pass().start();
}

// A count, not a flag, so that an inner scope's end leaves the outer one in force.
int paced_scopes = 0;

} // namespace

void do_events(int times) {
    if (paced_scopes > 0 && times > 0) {
        do_events_paced();
        return;
    }
    for (int i = 0; i < times; ++i)
        one_pass();
}

void do_events_paced() {
    if (since_last_pass().isValid() && since_last_pass().elapsed() < EVENT_PASS_PACE_MS)
        return;
    one_pass();
}

paced_passes::paced_passes() { ++paced_scopes; }

paced_passes::~paced_passes() { --paced_scopes; }

void wait_moment() {
    do_events(6);
    if (timed_window_up())
        wait_for_events(WAIT_STEP_MS);
    else
        QThread::msleep(WAIT_STEP_MS);
    do_events(8);
}

void wait_for_events() { QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents); }

void wait_for_events(int most_ms) {
    // The timer's own timeout is the event that ends the wait when nothing else arrives.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(most_ms);
    wait_for_events();
    since_last_pass().start();
}

void set_timed_window_up(const void* window, bool up) {
    if (up)
        timed_windows().insert(window);
    else
        timed_windows().erase(window);
}

bool timed_window_up() { return !timed_windows().empty(); }

void set_hourglass(bool on) {
    // Qt stacks override cursors; skipping repeats keeps one entry at most, so one restore
    // suffices.
    if (on == hourglass_on || !has_pointer())
        return;
    hourglass_on = on;
    if (on)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

bool hourglass_shown() { return hourglass_on; }

hourglass::hourglass() : was_shown_(hourglass_shown()) { set_hourglass(true); }

hourglass::~hourglass() { set_hourglass(was_shown_); }
