// The textured earth globe drawn into a screen's picture buffer (home port, voyage, route and performance views).
#pragma once

#include "platform/picbuf_control.h"

#include <cstdint>

// Renders the globe of g_map_texture on a grey picture of the target's size and copies it into the target:
// the point (longitude, latitude), in tenths of a degree with latitude north positive, in the centre of a
// disc of `radius` pixels. The three values go to fnVelray unchanged. Without the texture the target keeps
// its picture.
void draw_globe(picbuf_control& target, int32_t longitude, int32_t latitude, int32_t radius);
