// The one shared uniform generator of the game.
#include "core/random.h"

#include <deque>
#include <random>
#include <sstream>

namespace {

// Keeps one Mersenne Twister engine and a queue of scripted values behind the game's draws. rnd
// empties the queue before it touches the engine, so scripted values do not advance the seeded
// sequence. Reseeding drops the queue as well.
struct generator_state {
    std::mt19937 engine{DEFAULT_RANDOM_SEED};
    std::deque<float> script;
};

generator_state& state() {
    static generator_state s;
    return s;
}

} // namespace

// An engine word of 2147483648 gives 8388608 / 16777216 = 0.5.
float rnd() {
    generator_state& s = state();
    if (!s.script.empty()) {
        const float v = s.script.front();
        s.script.pop_front();
        return v;
    }
    // 24 random bits: every single-precision step in [0, 1) is equally likely and 1 is never reached.
    return float(s.engine() >> 8) * (1.0f / 16777216.0f);
}

double random_between(double a, double b) { return a + (b - a) * double(rnd()); }

void reseed_random(uint32_t seed) {
    state().engine.seed(seed);
    state().script.clear();
}

std::string random_state() {
    std::ostringstream out;
    out << state().engine << " script " << state().script.size();
    return out.str();
}

void script_random(std::vector<float> values) { state().script.assign(values.begin(), values.end()); }

std::size_t scripted_random_left() { return state().script.size(); }

bool restore_random_state(const std::string& text) {
    std::istringstream in(text);
    std::mt19937 engine;
    in >> engine;
    // The text is parsed into a local engine first, so a failed parse leaves the shared one
    // untouched.
    if (in.fail())
        return false;
    state().engine = engine;
    return true;
}
