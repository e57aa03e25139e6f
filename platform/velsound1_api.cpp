// The program's calls into libvelsound1.so, bound by name at the first call.
#include "platform/velsound1_api.h"

// Takes the type from the global declaration in velsound1.h and the lookup string from the same
// name, so a wrapper whose arguments do not fit that declaration fails to compile. Without :: the
// name would mean the wrapper itself.
#define VELSOUND1_CALL(name, ...) velsound1_library().bind<decltype(::name)>(#name)(__VA_ARGS__)

namespace velsound1_api {

int32_t fnVelsoundrev() { return VELSOUND1_CALL(fnVelsoundrev); }

int32_t fnVelSoundInit(int32_t window) { return VELSOUND1_CALL(fnVelSoundInit, window); }

int32_t fnVelCleanup() { return VELSOUND1_CALL(fnVelCleanup); }

int32_t fnVelOpenFile(int32_t slot, const char* path) {
    return VELSOUND1_CALL(fnVelOpenFile, slot, path);
}

int32_t fnVelPlay(int32_t slot, const char* path, int32_t loop, int32_t volume) {
    return VELSOUND1_CALL(fnVelPlay, slot, path, loop, volume);
}

int32_t fnVelStop(int32_t slot) { return VELSOUND1_CALL(fnVelStop, slot); }

int32_t fnVelSetVolume(int32_t slot, int32_t volume) {
    return VELSOUND1_CALL(fnVelSetVolume, slot, volume);
}

int32_t fnVelSetFrequency(int32_t slot, int32_t frequency) {
    return VELSOUND1_CALL(fnVelSetFrequency, slot, frequency);
}

// Takes a pointer where fnVelSetFrequency takes a value, so the caller provides the int32_t and
// keeps it alive for the call.
int32_t fnVelGetFrequency(int32_t slot, int32_t* frequency) {
    return VELSOUND1_CALL(fnVelGetFrequency, slot, frequency);
}

int32_t fnVelSetCurrentPosition(int32_t slot, int32_t position) {
    return VELSOUND1_CALL(fnVelSetCurrentPosition, slot, position);
}

} // namespace velsound1_api
