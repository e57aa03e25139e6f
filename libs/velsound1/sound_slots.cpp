// The eight sound slots on OpenAL Soft: the device with its context, and one buffer and one source a slot.
#include "sound_slots.h"

#include "sound_results.h"
#include "velsound1.h"
#include "wave_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace velsound {

sound_device g_sound_device;
sound_slot g_sound_slots[SLOT_COUNT];

namespace {

// The mixing rate the output is asked for, as the game's own primary format had it.
constexpr ALCint OUTPUT_RATE = 44100;
// The largest sound buffer the callers' sound system could make.
constexpr uint32_t MAX_BUFFER_BYTES = 0x0FFFFFFF;

void release_slot(sound_slot& slot) {
    if (!slot.loaded)
        return;
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, 0);
    alDeleteSources(1, &slot.source);
    alDeleteBuffers(1, &slot.buffer);
    slot = sound_slot{};
}

// OpenAL's layout for PCM of 8 or 16 bits, mono or stereo; 0 for anything else.
ALenum slot_format(const wave_format& format) {
    if (wave_format_tag(format) != WAVE_FORMAT_PCM)
        return 0;
    const int channels = wave_channels(format);
    const int bits = wave_bits_per_sample(format);
    if (channels == 1 && bits == 8)
        return AL_FORMAT_MONO8;
    if (channels == 1 && bits == 16)
        return AL_FORMAT_MONO16;
    if (channels == 2 && bits == 8)
        return AL_FORMAT_STEREO8;
    if (channels == 2 && bits == 16)
        return AL_FORMAT_STEREO16;
    return 0;
}

// The buffer and source of a new sound, with nothing in the buffer yet.
bool create_slot_buffer(sound_slot& slot, const sound_device& device, const wave_format& format,
                        uint32_t size) {
    const ALenum layout = slot_format(format);
    const uint32_t rate = wave_samples_per_sec(format);
    if (!device.context || alcGetCurrentContext() != device.context || layout == 0 ||
        rate < VEL_FREQUENCY_MIN || rate > VEL_FREQUENCY_MAX || size > MAX_BUFFER_BYTES)
        return false;
    alGetError();
    ALuint buffer = 0;
    ALuint source = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return false;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return false;
    }
    // Always centred and never faded by distance: the sounds are the player's own ship.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    slot.loaded = true;
    slot.buffer = buffer;
    slot.source = source;
    slot.format = layout;
    slot.frame_bytes = uint32_t(wave_channels(format)) * wave_bits_per_sample(format) / 8;
    slot.sample_rate = rate;
    slot.frequency = int32_t(rate);
    return true;
}

// Hands the samples to OpenAL. It takes whole sample frames only; a trailing part of a frame
// could never be heard anyway. The count the caller gets is still every byte read.
int32_t fill_slot_buffer(sound_slot& slot, const std::vector<uint8_t>& samples) {
    const auto whole = ALsizei(samples.size() - samples.size() % slot.frame_bytes);
    alGetError();
    alBufferData(slot.buffer, slot.format, samples.data(), whole, ALsizei(slot.sample_rate));
    if (const ALenum error = alGetError(); error != AL_NO_ERROR)
        return sound_result(error);
    alSourcei(slot.source, AL_BUFFER, ALint(slot.buffer));
    return sound_result(alGetError());
}

} // namespace

int32_t clamp_slot(int32_t slot) { return std::clamp(slot, 0, SLOT_COUNT - 1); }

int32_t clamp_volume(int32_t volume) { return std::clamp(volume, VEL_VOLUME_MIN, VEL_VOLUME_MAX); }

int32_t clamp_frequency(int32_t frequency) {
    return std::clamp(frequency, VEL_FREQUENCY_MIN, VEL_FREQUENCY_MAX);
}

float volume_gain(int32_t volume) { return float(std::pow(10.0, volume / 2000.0)); }

int32_t init_sound_device() {
    // Initialising twice starts afresh rather than leaving the first device's sounds behind.
    cleanup_sound_device();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device)
        return VEL_SOUND_NO_DEVICE;
    g_sound_device.device = device;
    const ALCint attributes[] = {ALC_FREQUENCY, OUTPUT_RATE, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context)
        return VEL_SOUND_NO_OUTPUT;
    if (!alcMakeContextCurrent(context)) {
        alcDestroyContext(context);
        return VEL_SOUND_NO_OUTPUT;
    }
    g_sound_device.context = context;
    return VEL_SOUND_READY;
}

int32_t cleanup_sound_device() {
    for (sound_slot& slot : g_sound_slots)
        release_slot(slot);
    if (g_sound_device.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(g_sound_device.context);
    }
    if (g_sound_device.device)
        alcCloseDevice(g_sound_device.device);
    g_sound_device = sound_device{};
    return 0;
}

int32_t load_wave_slot(int32_t slot, const sound_device& device, const char* path) {
    sound_slot& target = g_sound_slots[clamp_slot(slot)];
    std::unique_ptr<riff_file> file;
    wave_format format;
    riff_chunk riff;
    if (open_wave_file(path, file, format, riff) != WAVE_OK)
        return VEL_LOAD_NOT_A_WAVE;
    riff_chunk data;
    if (find_wave_data(*file, riff, data) != WAVE_OK) {
        close_wave_file(file, format);
        return VEL_LOAD_NO_DATA;
    }
    // Only a file that passed both checks replaces the slot's sound: a failed load keeps it playable.
    release_slot(target);
    const uint32_t size = data.size;
    const bool created = create_slot_buffer(target, device, format, size);
    std::vector<uint8_t> samples;
    const int32_t read = created ? read_wave_block(*file, data, size, samples) : WAVE_OK;
    close_wave_file(file, format);
    if (!created)
        return VEL_LOAD_NO_BUFFER;
    // OpenAL takes the samples by copy, so they are read into memory of our own first; running
    // out of it there is the lock failure of a sound system that lends its memory.
    if (read == WAVE_ERR_OUT_OF_MEMORY)
        return lock_failure_code(SOUND_ERR_OUT_OF_MEMORY);
    if (read != WAVE_OK)
        return VEL_LOAD_SHORT_DATA;
    if (const int32_t result = fill_slot_buffer(target, samples); result != SOUND_OK)
        return lock_failure_code(result);
    return int32_t(samples.size());
}

int32_t play_wave_slot(int32_t slot, const char* path, int32_t loop, int32_t volume) {
    sound_slot& target = g_sound_slots[clamp_slot(slot)];
    if (!target.loaded)
        return VEL_PLAY_SLOT_EMPTY;
    // Volume, centre and start position; their outcome does not decide the result.
    alSourcef(target.source, AL_GAIN, volume_gain(clamp_volume(volume)));
    alSource3f(target.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourceRewind(target.source);
    alGetError();
    alSourcei(target.source, AL_LOOPING, loop != 0 ? AL_TRUE : AL_FALSE);
    alSourcePlay(target.source);
    // OpenAL keeps its buffers in memory and never loses one, so the repair that reloaded a
    // lost buffer from path and answered VEL_PLAY_BUFFER_LOST has nothing to do here.
    return sound_result(alGetError());
}

} // namespace velsound
