// A program source file: its lines, and the bytes they are saved as read back
// as the same document.
#include "fuzz/FuzzInput.h"
#include "ide/main/SourceFiles.h"

namespace {

// The editor holds one empty line and no line alike: the empty document.
QStringList Document(const QStringList& lines)
{
    return lines == QStringList{QString()} ? QStringList{} : lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = SourceLinesFromBytes(FuzzBytes(data, size));
    QByteArray saved;
    QString error;
    if (SourceBytesFromLines(lines, saved, error))
        FUZZ_CHECK(Document(SourceLinesFromBytes(saved)) == Document(lines));
    return 0;
}
