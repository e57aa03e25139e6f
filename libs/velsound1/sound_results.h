// The sound-system results the exports pass back (0 or a negative 32-bit code) and how OpenAL's errors map onto them.
#pragma once

#include <cstdint>

namespace velsound {

// The callers know the sound system's results by these values; OpenAL's errors are mapped onto them.
constexpr int32_t SOUND_OK = 0;
constexpr int32_t SOUND_ERR_BUFFER_LOST = int32_t(0x88780096u);
constexpr int32_t SOUND_ERR_INVALID_CALL = int32_t(0x88780032u);
constexpr int32_t SOUND_ERR_INVALID_PARAM = int32_t(0x80070057u);
constexpr int32_t SOUND_ERR_PRIO_LEVEL_NEEDED = int32_t(0x88780046u);
constexpr int32_t SOUND_ERR_OUT_OF_MEMORY = int32_t(0x8007000Eu);
constexpr int32_t SOUND_ERR_GENERIC = int32_t(0x80004005u);

// An OpenAL error (alGetError) as a sound-system result.
int32_t sound_result(int al_error);

// The load code for a buffer that could not be filled. The table keeps all of the callers'
// codes, but on OpenAL a buffer is never lost and no region is locked or needs a priority
// level: only the hand-over of the samples to OpenAL can fail, with an invalid call (5), an
// invalid parameter (6) or out of memory (0x000E).
int32_t lock_failure_code(int32_t result);

} // namespace velsound
