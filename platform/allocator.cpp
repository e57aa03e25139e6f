#include "platform/allocator.h"

#include <malloc.h>

void keep_large_blocks_apart() {
    // Setting either limit at all stops the allocator moving both with the blocks it frees.
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
    mallopt(M_TRIM_THRESHOLD, KEPT_HEAP_TOP_BYTES);
}
