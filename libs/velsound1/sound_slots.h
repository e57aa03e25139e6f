// The eight sound slots on OpenAL Soft: the device with its context, and one buffer and one source a slot.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>

namespace velsound {

constexpr int SLOT_COUNT = 8;

// The one output of the process; none until initialised.
struct sound_device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr; ///< none when the device's output could not be set up
};

struct sound_slot {
    bool loaded = false;      ///< false = empty slot: no buffer, no source
    ALuint buffer = 0;
    ALuint source = 0;
    ALenum format = 0;        ///< OpenAL's name for the file's sample layout
    uint32_t frame_bytes = 0; ///< bytes of one sample for all channels
    uint32_t sample_rate = 0; ///< the file's samples per second, played at pitch 1
    int32_t frequency = 0;    ///< the frequency last set; the file's rate after loading
};

extern sound_device g_sound_device;
extern sound_slot g_sound_slots[SLOT_COUNT];

// Queries
int32_t clamp_slot(int32_t slot);
int32_t clamp_volume(int32_t volume);
int32_t clamp_frequency(int32_t frequency);
float volume_gain(int32_t volume); ///< hundredths of a decibel as OpenAL's linear gain

// Operations
int32_t init_sound_device();
int32_t cleanup_sound_device();
int32_t load_wave_slot(int32_t slot, const sound_device& device, const char* path);
int32_t play_wave_slot(int32_t slot, const char* path, int32_t loop, int32_t volume);

} // namespace velsound
