// The manoeuvre simulators' sound through the sound library.
#pragma once

#include <functional>

// Releases the sound library when it was initialised (quitting).
void cleanup_sound();

// Tests: a body of their own for this call until the simulators exist (unset: nothing happens).
struct sim_sound_test_bodies {
    std::function<void()> cleanup_sound;
};
sim_sound_test_bodies& sim_sound_tests();
