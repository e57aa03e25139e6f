// The 2D simulator's sounds on the sound library's slots 0 to 3.
#include "simulators/sim_sound.h"

#include "core/globals.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "platform/library_binding.h"
#include "platform/velsound1_api.h"

#include <cmath>

// 1 from a successful init_sim_sound until cleanup_sound; loading, playing and pitch changes do
// nothing otherwise.
int16_t g_snd_ready = 0;
// Latch that lets the crash sound once; init_sim_sound, load_sim_sounds and cleanup_sound set it
// back.
int16_t g_crash_played = 0;
int32_t g_crash_volume = 0;
int32_t g_horn_volume = 0;
// The engine slot's frequency as read when its sound started; update_engine_pitch shifts the pitch
// from this value.
int32_t g_engine_base_hz = 0;

namespace {

constexpr int32_t LOOP = 1;
constexpr int32_t ONCE = 0;
constexpr int32_t SEA_VOLUME = -400;
// Indexed by the volume level, from 0 (quietest) to 6 (loudest).
constexpr std::array<int32_t, 7> LEVEL_VOLUMES{-6000, -3000, -2000, -1500, -1000, -500, -300};

// A library that cannot be bound answers as one without a device (init 0) and with empty slots.
template <typename Call> int32_t bound(Call&& call, int32_t unbound) {
    try {
        return call();
    } catch (const library_error&) {
        return unbound;
    }
}

sim_sound_library velsound1_calls() {
    sim_sound_library l;
    l.init = [](int32_t window) { return bound([&] { return velsound1_api::fnVelSoundInit(window); }, VEL_SOUND_NO_DEVICE); };
    l.cleanup = [] { return bound([] { return velsound1_api::fnVelCleanup(); }, 0); };
    l.open_file = [](int32_t slot, const QString& path) {
        // The named byte array must outlive the library call, which gets only a pointer into it.
        const QByteArray ansi = path.toLocal8Bit();
        return bound([&] { return velsound1_api::fnVelOpenFile(slot, ansi.constData()); }, VEL_LOAD_NOT_A_WAVE);
    };
    l.play = [](int32_t slot, const QString& path, int32_t loop, int32_t volume) {
        const QByteArray ansi = path.toLocal8Bit();
        return bound([&] { return velsound1_api::fnVelPlay(slot, ansi.constData(), loop, volume); }, VEL_PLAY_SLOT_EMPTY);
    };
    l.set_volume = [](int32_t slot, int32_t volume) {
        return bound([&] { return velsound1_api::fnVelSetVolume(slot, volume); }, VEL_SLOT_EMPTY);
    };
    l.set_frequency = [](int32_t slot, int32_t frequency) {
        return bound([&] { return velsound1_api::fnVelSetFrequency(slot, frequency); }, VEL_SLOT_EMPTY);
    };
    l.get_frequency = [](int32_t slot, int32_t* frequency) {
        return bound([&] { return velsound1_api::fnVelGetFrequency(slot, frequency); }, VEL_SLOT_EMPTY);
    };
    return l;
}

} // namespace

// The table is built on first use and returned by reference, so its entries can be replaced;
// reset_sim_sound_calls puts the library's own back.
sim_sound_library& sim_sound_calls() {
    static sim_sound_library calls = velsound1_calls();
    return calls;
}

void reset_sim_sound_calls() { sim_sound_calls() = velsound1_calls(); }

sim_sound_test_bodies& sim_sound_tests() {
    static sim_sound_test_bodies bodies;
    return bodies;
}

// The volumes are in slot order. Level 2 gives -2000, -500, -1000 and -1000 - 400 = -1400; a level
// outside 0..6 counts as volume 0 and gives 0, 0, 0 and -400.
std::array<int32_t, 4> sim_volumes(int32_t level) {
    const int32_t v = level >= 0 && level < int32_t(LEVEL_VOLUMES.size()) ? LEVEL_VOLUMES[std::size_t(level)] : 0;
    return {v, v / 4, v / 2, v / 2 + SEA_VOLUME};
}

// With command 50, speed 6, scale 1, offset 0 and base 22050, e is 16 and the frequency 22050 + 16
// * 22050 / 32 = 33075. The absolute value makes -50 and -6 sound the same. On false the frequency
// is left untouched.
bool engine_frequency(double command, double speed, double scale, double offset, int32_t base, int32_t& frequency) {
    if (scale == 0)
        return false;
    const double e = std::fabs(command / 5 + speed);
    const double f = base + (e - offset) * base / (scale * 32);
    // The bound keeps the value within 32 bits for the conversion below.
    if (!std::isfinite(f) || std::fabs(f) > 1e9)
        return false;
    frequency = to_long(f);
    return true;
}

// Any other name gives an empty path.
QString sim_sound_path(const QString& name) {
    // The engine's name comes from the catalogue: only a plain file name inside the sound folder is opened.
    if (!is_plain_file_name(name))
        return {};
    return game_path(QStringLiteral("harbors\\sim2d\\sound\\") + name + QStringLiteral(".wav"));
}

void init_sim_sound(int32_t window) {
    if (g_snd_ready == 1)
        return;
    const int32_t result = sim_sound_calls().init(window);
    // The latch is cleared even if the library is not ready; g_snd_ready then stays as it was, and
    // a later call tries again.
    g_crash_played = 0;
    if (result == VEL_SOUND_READY)
        g_snd_ready = 1;
}

void load_sim_sounds(const QString& set) {
    if (g_snd_ready != 1)
        return;
    sim_sound_library& l = sim_sound_calls();
    l.open_file(SLOT_ENGINE, sim_sound_path(set));
    l.open_file(SLOT_CRASH, sim_sound_path(QStringLiteral("crash")));
    l.open_file(SLOT_HORN, sim_sound_path(QStringLiteral("horn")));
    l.open_file(SLOT_SEA, sim_sound_path(QStringLiteral("ocean")));
    g_crash_played = 0;
}

void start_engine_sound(const QString& set) {
    if (g_snd_ready != 1)
        return;
    sim_sound_library& l = sim_sound_calls();
    // The base frequency is replaced only if both the start and the query answer 0; otherwise the
    // former one stays.
    if (l.play(SLOT_ENGINE, sim_sound_path(set), LOOP, 0) == 0) {
        int32_t hz = 0;
        if (l.get_frequency(SLOT_ENGINE, &hz) == 0)
            g_engine_base_hz = hz;
        l.set_volume(SLOT_ENGINE, 0);
    }
    // The sea starts whether or not the engine sound did.
    l.play(SLOT_SEA, sim_sound_path(QStringLiteral("ocean")), LOOP, SEA_VOLUME);
}

// There is no test of g_snd_ready here, so the crash and horn volumes are stored even without a
// ready library. They are kept because these two sounds start later and take their volume at that
// moment.
void set_sim_volume(int32_t level) {
    const std::array<int32_t, 4> v = sim_volumes(level);
    for (int32_t slot = SLOT_ENGINE; slot <= SLOT_SEA; ++slot)
        sim_sound_calls().set_volume(slot, v[std::size_t(slot)]);
    g_crash_volume = v[SLOT_CRASH];
    g_horn_volume = v[SLOT_HORN];
}

void update_engine_pitch(double command, double speed, double scale, double offset) {
    if (g_snd_ready != 1)
        return;
    int32_t frequency = 0;
    if (engine_frequency(command, speed, scale, offset, g_engine_base_hz, frequency))
        sim_sound_calls().set_frequency(SLOT_ENGINE, frequency);
}

void play_crash_sound() {
    if (g_snd_ready != 1 || g_crash_played != 0)
        return;
    sim_sound_calls().play(SLOT_CRASH, sim_sound_path(QStringLiteral("crash")), ONCE, g_crash_volume);
    // Set whatever play answered, so a collision that is reported again and again tries the sound
    // only once.
    g_crash_played = 1;
}

// Unlike the crash, the horn has no latch: every call starts it while the library is ready.
void play_horn_sound() {
    if (g_snd_ready != 1)
        return;
    sim_sound_calls().play(SLOT_HORN, sim_sound_path(QStringLiteral("horn")), ONCE, g_horn_volume);
}

void cleanup_sound() {
    // A test body replaces the whole clean-up, so the flags below keep their values.
    if (sim_sound_tests().cleanup_sound) {
        sim_sound_tests().cleanup_sound();
        return;
    }
    if (g_snd_ready != 1)
        return;
    sim_sound_calls().cleanup();
    // With the flag at 0, init_sim_sound can open the library again for the next run.
    g_snd_ready = 0;
    g_crash_played = 0;
}
