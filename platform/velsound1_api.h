// The program's calls into libvelsound1.so, bound by name; each throws library_error when unbound.
#pragma once

#include "libs/velsound1/velsound1.h"
#include "platform/library_binding.h"

namespace velsound1_api {

int32_t fnVelsoundrev();
int32_t fnVelSoundInit(int32_t window);
int32_t fnVelCleanup();
int32_t fnVelOpenFile(int32_t slot, const char* path);
int32_t fnVelPlay(int32_t slot, const char* path, int32_t loop, int32_t volume);
int32_t fnVelStop(int32_t slot);
int32_t fnVelSetVolume(int32_t slot, int32_t volume);
int32_t fnVelSetFrequency(int32_t slot, int32_t frequency);
int32_t fnVelGetFrequency(int32_t slot, int32_t* frequency);
int32_t fnVelSetCurrentPosition(int32_t slot, int32_t position);

} // namespace velsound1_api
