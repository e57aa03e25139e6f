#include "platform/allocator.h"

#include <malloc.h>

void keep_large_blocks_apart() {
    // Setting either limit at all stops the allocator moving both with the blocks it frees.
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
    mallopt(M_TRIM_THRESHOLD, KEPT_HEAP_TOP_BYTES);
    // Every film starts decoder threads, and each new thread may take an arena of its own that keeps its free
    // top for good (a trim gives back only what lies between used blocks there): an hour of films held a
    // dozen arenas of about 3 MB each. The game's other threads share one.
    mallopt(M_ARENA_MAX, ARENAS);
}
