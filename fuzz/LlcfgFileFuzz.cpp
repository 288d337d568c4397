// A labelling-machine settings file (".llcfg"), read as the panel reads it:
// its bytes lie over the record's leading bytes and the rest stays. Saved and
// read again, the record gives the same bytes.
#include "fuzz/FuzzInput.h"
#include "panels/labelling/QptxSettings.h"

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResetQptxSettings();
    std::memset(QptxSettingsRecord().Data(), 0x3C, kQptxRecordSize);
    const QByteArray before = QptxSettingsRecord().ToByteArray();
    TakeQptxBytes(FuzzBytes(data, size));
    const QByteArray after = QptxSettingsRecord().ToByteArray();
    const qsizetype taken = qsizetype(std::min<size_t>(size, kQptxRecordSize));
    FUZZ_CHECK(after.size() == kQptxRecordSize);
    FUZZ_CHECK(after.left(taken) == FuzzBytes(data, size_t(taken)));
    FUZZ_CHECK(after.mid(taken) == before.mid(taken));
    ResetQptxSettings();
    TakeQptxBytes(after);
    FUZZ_CHECK(QptxSettingsRecord().ToByteArray() == after);
    return 0;
}
