// Steps run from the event loop while the code under test waits in it (a dialog routine, a wait loop).
#pragma once

#include <functional>

// Runs `step` from the event loop after `ms` milliseconds.
void later(int ms, std::function<void()> step);
// Runs `step` once from the event loop as soon as `ready` holds (asked every 20 ms).
void when(std::function<bool()> ready, std::function<void()> step);
