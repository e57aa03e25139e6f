// Prepared route searches: the wave spread once from a source over a whole mask and kept, so searches
// from that source to any goal only trace back.
#pragma once

#include "route.h"

#include <cstddef>

namespace velrout2 {

// Most memory the kept waves and their masks' copies take together: every harbour's waves on the three masks
// (about 63 MB) with room for add-on harbours.
constexpr std::size_t PREPARED_MEMORY_LIMIT = std::size_t(96) << 20;

// Masks are known by their pixels; a caller may instead name a mask (`name` not 0) when it gives that name
// to no other pixels, ever, and never changes the named mask's pixels: then the pixels are compared only the
// first time the name is met.

// Finishes the search `s` (prepared from `mask`) from a kept wave, as the plain search would. False when
// the search is not one a kept wave answers (then `s` is untouched): a mask with wave or goal marks of its
// own or padded rows, a goal that is not plain water, a wave too long to keep. With `not_kept`, a wave not
// kept yet is not spread now: false, and *not_kept set.
bool finish_prepared_route(vel_bitmap mask, uint32_t name, const route_setup& s, int32_t* xs, int32_t* ys,
                           int32_t* count, bool* not_kept = nullptr);

// Spreads and keeps the wave a search towards (x, y) on `mask` would start from, unless it is kept; any
// thread may call it while others search. False when such searches are not answered from a kept wave.
bool prepare_route_wave(vel_bitmap mask, uint32_t name, int32_t x, int32_t y);

// Drops every kept wave.
void forget_prepared_routes();
// How much memory the kept waves and mask copies take (for tests).
std::size_t prepared_route_memory();

} // namespace velrout2
