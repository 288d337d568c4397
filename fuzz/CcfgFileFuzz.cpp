// A carousel configuration file (".ccfg"), read as the panel reads it: a file
// that is taken lies over the record's leading bytes and leaves the rest as it
// was; an empty one leaves the record untouched. Saved and read again, the
// record gives the same bytes.
#include "carousel/params/CamFiles.h"
#include "fuzz/FuzzInput.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CamParamsRecord record;
    std::memset(record.Data(), 0xA5, kCamParamsSize);
    const QByteArray before = record.ToByteArray();
    const CcfgReadResult result = ReadCcfgBytes(FuzzBytes(data, size), record);
    const QByteArray after = record.ToByteArray();
    FUZZ_CHECK(after.size() == kCamParamsSize);
    if (size == 0) {
        FUZZ_CHECK(result == CcfgReadResult::Empty && after == before);
        return 0;
    }
    FUZZ_CHECK(result == CcfgReadResult::Ok);
    const qsizetype taken = qsizetype(std::min<size_t>(size, kCamParamsSize));
    FUZZ_CHECK(after.left(taken) == FuzzBytes(data, size_t(taken)));
    FUZZ_CHECK(after.mid(taken) == before.mid(taken));
    for (const CamField& field : CamFields())
        for (int i = 0; i < field.words; ++i)
            (void)record.Word(field.offset + 4 * i);
    CamParamsRecord again;
    FUZZ_CHECK(ReadCcfgBytes(after, again) == CcfgReadResult::Ok && again.ToByteArray() == after);
    return 0;
}
