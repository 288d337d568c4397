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

void AskForLargePages(void* begin, size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    // Only whole large pages: the start rounded up, the end rounded down.
    const uintptr_t start = (reinterpret_cast<uintptr_t>(begin) + kLargePageSize - 1) & ~(kLargePageSize - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(kLargePageSize - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), size_t(end - start), MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}
