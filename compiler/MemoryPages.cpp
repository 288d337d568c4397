#include "compiler/MemoryPages.h"

#include <cstdint>
#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if __has_include(<sys/mman.h>)
uintptr_t SystemPageSize()
{
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    return page;
}

// Gives the system advice on the pages of that size that lie wholly inside
// [begin, begin + bytes).
void AdviseWholePages(void* begin, size_t bytes, uintptr_t page, int advice)
{
    const uintptr_t start = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + bytes) & ~(page - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), size_t(end - start), advice);
}
#endif

} // namespace

void MapPagesForWriting(void* begin, size_t bytes)
{
#if defined(MADV_POPULATE_WRITE)
    if (bytes == 0)
        return;
    // The start rounded down to a page of this system: the length covers the rest.
    const uintptr_t start = reinterpret_cast<uintptr_t>(begin) & ~(SystemPageSize() - 1);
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
    AdviseWholePages(begin, bytes, kLargePageSize, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

void ReleasePages(void* begin, size_t bytes)
{
#if defined(MADV_DONTNEED)
    AdviseWholePages(begin, bytes, SystemPageSize(), MADV_DONTNEED);
#else
    (void)begin;
    (void)bytes;
#endif
}
