// A thread-winding parameter file (".twcfg"), read as the panel reads it: its
// bytes lie over the image's leading bytes, the rest stays, and every row's
// value can be read. Saved and read again, the image gives the same bytes.
#include "fuzz/FuzzInput.h"
#include "panels/winding/TwParamImage.h"
#include "panels/winding/TwParamTable.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResetTwParamImage();
    std::memset(TwParamImage.Data(), 0x5A, kTwImageBytes);
    const QByteArray before = TwParamImage.ToByteArray();
    TakeTwParamBytes(FuzzBytes(data, size));
    const QByteArray after = TwParamImage.ToByteArray();
    const qsizetype taken = qsizetype(std::min<size_t>(size, kTwImageBytes));
    FUZZ_CHECK(after.size() == kTwImageBytes);
    FUZZ_CHECK(after.left(taken) == FuzzBytes(data, size_t(taken)));
    FUZZ_CHECK(after.mid(taken) == before.mid(taken));
    for (int row = 0; row < kTwParamRows; ++row)
        (void)TwSlotValue(row);
    ResetTwParamImage();
    TakeTwParamBytes(after);
    FUZZ_CHECK(TwParamImage.ToByteArray() == after);
    return 0;
}
