// The manoeuvre simulators' sounds through the sound library.
#pragma once

#include <functional>

// Operations

// Releases the sound library when it was initialised (quitting).
void cleanup_sound();
// The crash, once per run. Silent until the simulator's sound slots exist.
void play_crash_sound();

// Tests: a body of their own for the release until the simulators' sound exists (unset: nothing happens).
struct sim_sound_test_bodies {
    std::function<void()> cleanup_sound;
};
sim_sound_test_bodies& sim_sound_tests();
