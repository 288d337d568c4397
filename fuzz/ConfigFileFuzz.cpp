// A board configuration file (".kxrcfg", ".qmzcfg", ".xolcfg"), read from disk
// as the configuration dialogs read it; the first byte chooses the family.
#include "config/boardcfg/ConfigFiles.h"
#include "config/boardcfg/ConfigRecord.h"
#include "fuzz/FuzzInput.h"

#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static QTemporaryDir dir;
    const auto family = ConfigFamily(data[0] % 3);
    const QByteArray bytes = FuzzBytes(data + 1, size - 1);
    const QString path = dir.filePath(QStringLiteral("board.cfg"));
    FUZZ_CHECK(WriteFileAtomically(path, bytes));
    const RecordImage before = ConfigRecordOf(family);
    const int result = LoadConf(family, path);
    FUZZ_CHECK(result == 0 || result == 1);
    if (result == 0)
        FUZZ_CHECK(bytes.size() == ConfigFileBytes(family));
    else
        FUZZ_CHECK(ConfigRecordOf(family) == before);
    return 0;
}
