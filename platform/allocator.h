// How the C allocator keeps memory the program has freed.
#pragma once

// Large blocks (pictures, bitmaps, grids' storage) are mapped apart and go back to the system as soon as they
// are freed. By default the allocator raises that limit to the largest block freed so far, after which the
// pictures of every screen visited are carved from the shared heap and their holes stay resident: an hour of
// play held tens of megabytes more than the same game freshly loaded. Call once, first thing in main.
void keep_large_blocks_apart();

// The size from which a block is mapped apart.
constexpr int LARGE_BLOCK_BYTES = 128 * 1024;
