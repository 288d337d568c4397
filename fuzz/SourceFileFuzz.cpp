// A program source file: its lines, and the bytes they are saved as.
#include "fuzz/FuzzInput.h"
#include "ide/SourceFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = SourceLinesFromBytes(FuzzBytes(data, size));
    QByteArray saved;
    QString error;
    if (SourceBytesFromLines(lines, saved, error))
        FUZZ_CHECK(SourceLinesFromBytes(saved) == lines);
    return 0;
}
