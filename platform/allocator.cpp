#include "platform/allocator.h"

#include <malloc.h>

void keep_large_blocks_apart() {
    // Setting the limit at all stops the allocator moving it (and the trim limit) with the blocks it frees.
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
}
