#include "compiler/MemoryPages.h"

#include <cstdint>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

void MapPagesForWriting(void* begin, size_t bytes)
{
#if defined(MADV_POPULATE_WRITE)
    if (bytes == 0)
        return;
    const uintptr_t page = 4096; // the start rounded down to a page: the length covers the rest
    const uintptr_t start = reinterpret_cast<uintptr_t>(begin) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(begin) + bytes;
    madvise(reinterpret_cast<void*>(start), size_t(end - start), MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)bytes;
#endif
}
