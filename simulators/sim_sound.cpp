// The manoeuvre simulators' sounds: silent until the simulators' sound slots exist.
#include "simulators/sim_sound.h"

sim_sound_test_bodies& sim_sound_tests() {
    static sim_sound_test_bodies bodies;
    return bodies;
}

void cleanup_sound() {
    if (sim_sound_tests().cleanup_sound)
        sim_sound_tests().cleanup_sound();
}

void play_crash_sound() {}
