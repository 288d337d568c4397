// A watch list file (".wtc").
#include "fuzz/FuzzInput.h"
#include "terminal/watch/WatchList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QStringList names;
    // A file that parses must never yield more names than the watch list holds.
    if (ParseWatchFile(FuzzBytes(data, size), names))
        FUZZ_CHECK(names.size() <= kWatchCapacity);
    return 0;
}
