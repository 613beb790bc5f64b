#include "platform/process_memory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rf {

void shareOneHeap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
    // Blocks up to a few MB (textures, the driver's buffers) come from the heap rather than
    // mappings of their own, which would be fresh pages every time, and freed memory stays in
    // the heap until returnFreeMemory instead of going back at once.
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
#endif
}

void prefaultHeap(size_t bytes) {
#if defined(__GLIBC__)
    // Blocks well under the mmap threshold, so they are carved from the heap; one byte a page
    // is enough to fault each page in.
    constexpr size_t kBlock = 256 << 10;
    std::vector<char*> blocks;
    blocks.reserve(bytes / kBlock + 1);
    for (size_t done = 0; done < bytes; done += kBlock) {
        auto* b = static_cast<volatile char*>(std::malloc(kBlock));
        if (!b) break;
        for (size_t at = 0; at < kBlock; at += 4096)
            b[at] = 0;
        blocks.push_back(const_cast<char*>(b));
    }
    for (char* b : blocks)
        std::free(b);
#else
    (void)bytes;
#endif
}

void returnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace rf
