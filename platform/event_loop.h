// The event loop's pointer: the hourglass while the game works without yielding for long.
#pragma once

// Shows the hourglass pointer (on) or the normal one again (off); calls pair up. A program without a
// screen has no pointer, and nothing happens.
void set_hourglass(bool on);

// The hourglass for as long as the object lives.
class hourglass {
public:
    hourglass() { set_hourglass(true); }
    ~hourglass() { set_hourglass(false); }
    hourglass(const hourglass&) = delete;
    hourglass& operator=(const hourglass&) = delete;
};
