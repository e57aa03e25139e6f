// The sound library's C exports: eight sound slots that play wave files with volume, pitch and looping.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VELSOUND1_EXPORT __attribute__((visibility("default")))

#define VELSOUND1_REVISION 105
#define VEL_SOUND_SLOTS 8

// Results of fnVelSoundInit; only VEL_SOUND_READY lets the caller use the slots.
#define VEL_SOUND_READY (-1)
#define VEL_SOUND_NO_OUTPUT (-2) /* the device opened, its output could not be set up */
#define VEL_SOUND_NO_DEVICE 0

// Results of fnVelOpenFile other than a byte count (a count below 9 reads the same).
#define VEL_LOAD_NOT_A_WAVE 1     /* cannot open, not RIFF WAVE, format chunk missing or short */
#define VEL_LOAD_NO_DATA 2        /* no data chunk */
#define VEL_LOAD_NO_BUFFER 3      /* the slot's buffer cannot be made (format, size, no device) */
#define VEL_LOAD_BUFFER_LOST 4    /* lock failures 4 to 7 and "other": see sound_results.h */
#define VEL_LOAD_INVALID_CALL 5
#define VEL_LOAD_INVALID_PARAM 6
#define VEL_LOAD_PRIO_LEVEL 7
#define VEL_LOAD_SHORT_DATA 8     /* the sample bytes cannot be read in full */

// Results of fnVelPlay besides a sound-system error; 0 is playing.
#define VEL_PLAY_SLOT_EMPTY 1
#define VEL_PLAY_BUFFER_LOST 2

// Result of the adjusting functions for a slot that holds no sound.
#define VEL_SLOT_EMPTY (-3)

// Ranges applied by clamping: volume in hundredths of a decibel, frequency in samples a second.
#define VEL_VOLUME_MIN (-10000)
#define VEL_VOLUME_MAX 0
#define VEL_FREQUENCY_MIN 100
#define VEL_FREQUENCY_MAX 100000

// Exported for callers that look for it; nothing reads or writes it.
VELSOUND1_EXPORT extern int32_t nVelsound1;

VELSOUND1_EXPORT int32_t fnVelsoundrev(void);

// The window is taken for the caller's sake and not used.
VELSOUND1_EXPORT int32_t fnVelSoundInit(int32_t window);
VELSOUND1_EXPORT int32_t fnVelCleanup(void);

// Slot indices below 0 act on slot 0, above 7 on slot 7.
VELSOUND1_EXPORT int32_t fnVelOpenFile(int32_t slot, const char* path);
VELSOUND1_EXPORT int32_t fnVelPlay(int32_t slot, const char* path, int32_t loop, int32_t volume);
VELSOUND1_EXPORT int32_t fnVelStop(int32_t slot);
VELSOUND1_EXPORT int32_t fnVelSetVolume(int32_t slot, int32_t volume);
VELSOUND1_EXPORT int32_t fnVelSetFrequency(int32_t slot, int32_t frequency);
VELSOUND1_EXPORT int32_t fnVelGetFrequency(int32_t slot, int32_t* frequency);
VELSOUND1_EXPORT int32_t fnVelSetCurrentPosition(int32_t slot, int32_t position);

#ifdef __cplusplus
}
#endif
