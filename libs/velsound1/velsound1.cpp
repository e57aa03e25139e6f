// The sound library's C exports: eight sound slots that play wave files with volume, pitch and looping.
#include "velsound1.h"

#include "sound_results.h"
#include "sound_slots.h"

using namespace velsound;

namespace {

// Runs one adjustment on a loaded slot and reports OpenAL's verdict as a sound-system result.
template <typename Adjust> int32_t adjust_slot(int32_t slot, Adjust adjust) {
    sound_slot& target = g_sound_slots[clamp_slot(slot)];
    if (!target.loaded)
        return VEL_SLOT_EMPTY;
    alGetError();
    adjust(target);
    return sound_result(alGetError());
}

} // namespace

extern "C" {

int32_t nVelsound1 = 0;

int32_t fnVelsoundrev(void) { return VELSOUND1_REVISION; }

int32_t fnVelSoundInit(int32_t window) { return init_sound_device(); }

int32_t fnVelCleanup(void) { return cleanup_sound_device(); }

int32_t fnVelOpenFile(int32_t slot, const char* path) {
    return load_wave_slot(slot, g_sound_device, path);
}

int32_t fnVelPlay(int32_t slot, const char* path, int32_t loop, int32_t volume) {
    return play_wave_slot(slot, path, loop, volume);
}

int32_t fnVelStop(int32_t slot) {
    return adjust_slot(slot, [](sound_slot& s) { alSourceStop(s.source); });
}

int32_t fnVelSetVolume(int32_t slot, int32_t volume) {
    const float gain = volume_gain(clamp_volume(volume));
    return adjust_slot(slot, [gain](sound_slot& s) { alSourcef(s.source, AL_GAIN, gain); });
}

int32_t fnVelSetFrequency(int32_t slot, int32_t frequency) {
    const int32_t clamped = clamp_frequency(frequency);
    const int32_t result = adjust_slot(slot, [clamped](sound_slot& s) {
        alSourcef(s.source, AL_PITCH, float(double(clamped) / s.sample_rate));
    });
    // Kept for fnVelGetFrequency: OpenAL knows only the pitch.
    if (result == SOUND_OK)
        g_sound_slots[clamp_slot(slot)].frequency = clamped;
    return result;
}

int32_t fnVelGetFrequency(int32_t slot, int32_t* frequency) {
    sound_slot& target = g_sound_slots[clamp_slot(slot)];
    if (!target.loaded)
        return VEL_SLOT_EMPTY;
    // A missing out-argument is refused, not written through.
    if (!frequency)
        return SOUND_ERR_INVALID_PARAM;
    *frequency = target.frequency;
    return SOUND_OK;
}

int32_t fnVelSetCurrentPosition(int32_t slot, int32_t position) {
    const int32_t clamped = position < 0 ? 0 : position;
    return adjust_slot(slot, [clamped](sound_slot& s) { alSourcei(s.source, AL_BYTE_OFFSET, clamped); });
}

} // extern "C"
