// The 2D simulator's four sounds through the sound library: engine, crash, horn and sea.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// Slots of the sound library.
constexpr int32_t SLOT_ENGINE = 0;
constexpr int32_t SLOT_CRASH = 1;
constexpr int32_t SLOT_HORN = 2;
constexpr int32_t SLOT_SEA = 3;

extern int16_t g_snd_ready;       ///< 1 while the sound library is initialised
extern int16_t g_crash_played;    ///< 1 once this run's crash has been heard
extern int32_t g_crash_volume;    ///< slot 1's volume, hundredths of a decibel
extern int32_t g_horn_volume;     ///< slot 2's volume
extern int32_t g_engine_base_hz;  ///< the engine sound's frequency as loaded

// The calls into the sound library; the game's are velsound1's, a test may give its own that answer as the
// library does. An unbound library answers as one without a device.
struct sim_sound_library {
    std::function<int32_t(int32_t window)> init;
    std::function<int32_t()> cleanup;
    std::function<int32_t(int32_t slot, const QString& path)> open_file;
    std::function<int32_t(int32_t slot, const QString& path, int32_t loop, int32_t volume)> play;
    std::function<int32_t(int32_t slot, int32_t volume)> set_volume;
    std::function<int32_t(int32_t slot, int32_t frequency)> set_frequency;
    std::function<int32_t(int32_t slot, int32_t* frequency)> get_frequency;
};
sim_sound_library& sim_sound_calls();
// Back to velsound1's calls.
void reset_sim_sound_calls();

// Queries

// The four slots' volumes at sound level 0..7: slot 0 by the table, slot 1 a quarter, slot 2 a half, slot 3 a
// half less 400; a level outside 0..6 is the loudest.
std::array<int32_t, 4> sim_volumes(int32_t level);
// The engine's frequency: base + (|command / 5 + speed| - offset) x base / (scale x 32), whole Hz; false when
// the scale is 0 (the engine keeps its last pitch).
bool engine_frequency(double command, double speed, double scale, double offset, int32_t base, int32_t& frequency);
// The file of a simulator sound: harbors\sim2d\sound\<name>.wav below the data folder; empty for a name
// that is not a plain file name.
QString sim_sound_path(const QString& name);

// Operations

// Initialises the library once (window handle `window`); the crash may be heard again.
void init_sim_sound(int32_t window = 0);
// Opens the engine sound `set` and the crash, horn and sea into their slots.
void load_sim_sounds(const QString& set);
// Starts the engine loop at full volume, keeps its frequency, and the sea loop at -400.
void start_engine_sound(const QString& set);
// The four volumes of sound level `level`.
void set_sim_volume(int32_t level);
// The engine's pitch for this tick.
void update_engine_pitch(double command, double speed, double scale, double offset);
// The crash, once per run.
void play_crash_sound();
// The horn of an arrival.
void play_horn_sound();
// Releases the sound library when it was initialised (end of a run, quitting).
void cleanup_sound();

// Tests: a body of their own for the release (unset: the library is released).
struct sim_sound_test_bodies {
    std::function<void()> cleanup_sound;
};
sim_sound_test_bodies& sim_sound_tests();
