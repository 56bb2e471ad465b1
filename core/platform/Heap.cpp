#include "core/platform/Heap.h"

#include <malloc.h>

namespace fs {

namespace {

constexpr int ownMemoryFrom = 1 << 20;

} // namespace

void setUpHeap()
{
    // Only tuning: refused, the heap works as it did.
    mallopt(M_MMAP_THRESHOLD, ownMemoryFrom);
    // No "fast bins": small blocks freed are merged with their neighbours
    // as they are freed, not all at once by the next large allocation,
    // which with a million names freed kept the window's thread for a
    // third of a second.
    mallopt(M_MXFAST, 0);
}

void giveBackFreedHeap()
{
    malloc_trim(0);
}

} // namespace fs
