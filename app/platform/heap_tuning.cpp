#include "platform/heap_tuning.h"

#include <malloc.h>

void keepFreedHeapForReuse()
{
    // Blocks up to 32 MiB come from the heap, and up to 64 MiB of free heap
    // stays with the process (each thread's arena included).
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
}
