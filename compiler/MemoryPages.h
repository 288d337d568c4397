#pragma once
#include <cstddef>

// Maps the pages of [begin, begin + bytes) into the process for writing in one
// call, where the system can: memory about to be filled then takes no page
// fault per page. The contents stay as they are; where it cannot, nothing
// happens (only the faults come back).
void MapPagesForWriting(void* begin, size_t bytes);
