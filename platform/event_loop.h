// The one place that lets the event loop run while the game waits, and that shows the hourglass pointer.
#pragma once

// Every wait of the game is a loop around one of these; whatever runs meanwhile (timer ticks, buttons)
// can reach code that is itself waiting, so each handler keeps its busy flag.

// DoEvents: the event loop runs `times` passes, so that changed texts are painted and films play on.
void do_events(int times = 1);
// One pass, unless the last pass ran less than EVENT_PASS_PACE_MS ago: loops over every ship or every route point
// keep the screen alive without paying a pass for each item.
constexpr int EVENT_PASS_PACE_MS = 2;
void do_events_paced();
// The same for loops whose items cost far less than a look at the clock: looks at it only at every `every`th
// call on the loop's own counter.
inline void do_events_paced(int& calls, int every) {
    if (++calls % every == 0)
        do_events_paced();
}
// While one lives, every do_events is one paced pass, however many passes it asks for: work that never waits
// for the player (a computer company's port decision) keeps the screen alive without paying a pass per step.
class paced_passes {
public:
    paced_passes();
    ~paced_passes();
    paced_passes(const paced_passes&) = delete;
    paced_passes& operator=(const paced_passes&) = delete;
};
// One step of every polling wait: six passes of the event loop, 100 ms asleep, eight passes. While a window that
// runs on its own timer is up, the step does not sleep but waits for the next event (100 ms at most): a sleep
// would hold that window to the few frames the passes around it give.
void wait_moment();
// One pass that sleeps until an event arrives: a wait for a timer that drives the rest.
void wait_for_events();
// The same, but back after `most_ms` when nothing arrives.
void wait_for_events(int most_ms);

// Windows that run on their own timer (the simulators) say when they are up; any key that names the window.
void set_timed_window_up(const void* window, bool up);
bool timed_window_up();

// The mouse pointer as the game sets it: the hourglass, or the default; setting one twice changes nothing.
// A program without a screen has no pointer, and nothing changes.
void set_hourglass(bool on);
bool hourglass_shown();

// The hourglass for as long as it lives, then the pointer as it was.
class hourglass {
public:
    hourglass();
    ~hourglass();
    hourglass(const hourglass&) = delete;
    hourglass& operator=(const hourglass&) = delete;

private:
    bool was_shown_;
};
