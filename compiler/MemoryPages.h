#pragma once
#include <cstddef>

// Maps the pages of [begin, begin + bytes) into the process for writing in one
// call, where the system can: memory about to be filled then takes no page
// fault per page. The contents stay as they are; where it cannot, nothing
// happens (only the faults come back).
void MapPagesForWriting(void* begin, size_t bytes);

// The large pages of x86-64 (2 MB), which the system may give a program that
// asks for them (transparent huge pages).
constexpr size_t kLargePageSize = size_t(2) << 20;
// From this many bytes about to be filled on, a large page costs less than
// the small pages it replaces (one fault and 2 MB cleared, against one fault
// for every 4 KB; on a virtual machine a fault costs about as much as
// clearing 256 KB, so the large page pays from 64 KB on).
constexpr size_t kBytesWorthALargePage = kLargePageSize / 32;

// Asks the system to back the large pages that lie wholly inside
// [begin, begin + bytes) with large pages from now on, where it offers them: a
// big table filled in one sweep then takes one page fault per 2 MB instead of
// one per 4 KB page. Pages already in use stay as they are, and so do the
// contents; where the system cannot, nothing happens. The price is memory:
// a large page is taken whole once any byte of it is written.
void AskForLargePages(void* begin, size_t bytes);

// Hands the pages that lie wholly inside [begin, begin + bytes) back to the
// system: memory a finished job no longer needs, which reads as zeros when it
// is next used. Where the system cannot, nothing happens (contents may stay).
void ReleasePages(void* begin, size_t bytes);
