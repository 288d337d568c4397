// A labelling-machine settings file (".llcfg"), read from disk as the panel
// reads it: its bytes lie over the record's leading bytes and the rest stays.
#include "fuzz/FuzzInput.h"
#include "panels/labelling/QptxSettings.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("machine.llcfg"));
    FUZZ_CHECK(WriteFileAtomically(path, FuzzBytes(data, size)));
    ResetQptxSettings();
    std::memset(QptxSettingsRecord().Data(), 0x3C, kQptxRecordSize);
    const QByteArray before = QptxSettingsRecord().ToByteArray();
    FUZZ_CHECK(LoadQptxFile(path).isEmpty());
    const QByteArray after = QptxSettingsRecord().ToByteArray();
    const qsizetype taken = qsizetype(std::min<size_t>(size, kQptxRecordSize));
    FUZZ_CHECK(after.size() == kQptxRecordSize);
    FUZZ_CHECK(after.left(taken) == FuzzBytes(data, size_t(taken)));
    FUZZ_CHECK(after.mid(taken) == before.mid(taken));
    return 0;
}
