// How the C allocator keeps memory the program has freed.
#pragma once

// Large blocks (pictures, bitmaps) are mapped apart and go back to the system as soon as they are freed. By
// default the allocator raises that limit to the largest block freed so far, after which the pictures of every
// screen visited are carved from the shared heap and their holes stay resident: an hour of play held tens of
// megabytes more than the same game freshly loaded. The top of the heap is given back only when asked (the
// screens ask when they change): giving it back after every tick and taking it again cost the map's hours
// their time. Threads share one arena besides the main thread's. Call once, first thing in main, before any
// thread starts.
void keep_large_blocks_apart();

// The size from which a block is mapped apart: above the map's per-hour pictures, below a screen's.
constexpr int LARGE_BLOCK_BYTES = 1024 * 1024;
// The free top of the heap kept without being asked.
constexpr int KEPT_HEAP_TOP_BYTES = 8 * 1024 * 1024;
// The allocator's arenas: the main thread's and one for every other thread.
constexpr int ARENAS = 2;
