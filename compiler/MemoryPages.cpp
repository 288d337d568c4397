#include "compiler/MemoryPages.h"

#include <cstdint>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#include <unistd.h>
#endif

void MapPagesForWriting(void* begin, size_t bytes)
{
#if defined(MADV_POPULATE_WRITE)
    if (bytes == 0)
        return;
    // The start rounded down to a page of this system: the length covers the rest.
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(begin) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(begin) + bytes;
    madvise(reinterpret_cast<void*>(start), size_t(end - start), MADV_POPULATE_WRITE);
#else
    (void)begin;
    (void)bytes;
#endif
}
