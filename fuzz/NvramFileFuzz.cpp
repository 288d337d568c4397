// An NVRAM image file, read from disk as the utility reads it.
#include "fuzz/FuzzInput.h"
#include "terminal/Nvram.h"

#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("image.nvr"));
    FUZZ_CHECK(WriteFileAtomically(path, FuzzBytes(data, size)));
    const NvramFileResult result = LoadNvramFile(path);
    FUZZ_CHECK((result == NvramFileResult::Loaded) == (size == kNvramBytes));
    return 0;
}
