// A scope sample file (".fdbsm"): the records taken are the whole ones after
// the header, each of a series the chart has, and each packs back to its bytes.
#include "fuzz/FuzzInput.h"
#include "panels/scope/FdbFiles.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FdbSampleLoad load = ParseFdbSampleBytes(FuzzBytes(data, size));
    if (load.result == FdbLoadResult::NotRecognized) {
        FUZZ_CHECK(load.records.empty());
        return 0;
    }
    FUZZ_CHECK(size >= size_t(kFdbSampleHeaderBytes));
    const size_t whole = (size - kFdbSampleHeaderBytes) / kFdbRecordBytes;
    FUZZ_CHECK(load.records.size() <= whole);
    FUZZ_CHECK(load.result == FdbLoadResult::BadData || load.records.size() == whole);
    for (size_t i = 0; i < load.records.size(); ++i) {
        FUZZ_CHECK(load.records[i].series < uint32_t(kScopeSeriesCount));
        uint8_t bytes[kFdbRecordBytes];
        PackFdbRecord(load.records[i], bytes);
        FUZZ_CHECK(std::memcmp(bytes, data + kFdbSampleHeaderBytes + i * kFdbRecordBytes, kFdbRecordBytes) == 0);
    }
    return 0;
}
