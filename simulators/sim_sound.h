// The 2D simulator's sounds.
#pragma once

// Operations

// The crash, once per run. Silent until the simulator's sound slots exist.
void play_crash_sound();
