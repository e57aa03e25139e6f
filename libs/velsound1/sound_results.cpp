// The sound-system results the exports pass back (0 or a negative 32-bit code) and how OpenAL's errors map onto them.
#include "sound_results.h"

#include "velsound1.h"

#include <AL/al.h>

namespace velsound {

int32_t sound_result(int al_error) {
    switch (al_error) {
    case AL_NO_ERROR:
        return SOUND_OK;
    case AL_INVALID_NAME:
    case AL_INVALID_ENUM:
    case AL_INVALID_VALUE:
        return SOUND_ERR_INVALID_PARAM;
    case AL_INVALID_OPERATION:
        return SOUND_ERR_INVALID_CALL;
    case AL_OUT_OF_MEMORY:
        return SOUND_ERR_OUT_OF_MEMORY;
    default:
        return SOUND_ERR_GENERIC;
    }
}

int32_t lock_failure_code(int32_t result) {
    switch (result) {
    case SOUND_ERR_BUFFER_LOST:
        return VEL_LOAD_BUFFER_LOST;
    case SOUND_ERR_INVALID_CALL:
        return VEL_LOAD_INVALID_CALL;
    case SOUND_ERR_INVALID_PARAM:
        return VEL_LOAD_INVALID_PARAM;
    case SOUND_ERR_PRIO_LEVEL_NEEDED:
        return VEL_LOAD_PRIO_LEVEL;
    default:
        return result & 0x7FFF;
    }
}

} // namespace velsound
