// The one shared uniform generator of the game: single precision in [0, 1), seedable, scriptable for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The next uniform number r in [0, 1).
float rnd();
// a + (b - a) x r with r from the shared generator; not rounded.
double random_between(double a, double b);

// Starts the sequence again from a seed; the game starts from DEFAULT_RANDOM_SEED.
constexpr uint32_t DEFAULT_RANDOM_SEED = 20210331;
void reseed_random(uint32_t seed);

// The generator's whole state as text (two runs that drew the same numbers in the same order give the same text),
// and the generator set back to such a state (false, and nothing
// changed, for a text that is not one). Save games keep it.
std::string random_state();
bool restore_random_state(const std::string& state);

// Tests: rnd() returns these values in order, then goes back to the seeded sequence.
void script_random(std::vector<float> values);
// How many scripted values are still waiting.
std::size_t scripted_random_left();
