/*
 * Builds the texts the build commands show after a compile, and the listing and image paths beside
 * a source file. The board's image size comes from the compiler's limit for the target board, and
 * the output paths come from the compiler's path helpers.
 */
#include "ide/build/BuildReports.h"

#include "compiler/CompilerErrors.h"
#include "compiler/ObjectImage.h"
#include "compiler/OutputPaths.h"

#include <QDir>

// The size the reports print and divide by is the board limit plus one.
int32_t BoardImageBytes(uint32_t targetBoard) { return BoardImageLimit(targetBoard) + 1; }

QString CompileErrorReport(int code, int line, int32_t imageLast, uint32_t targetBoard)
{
    if (code == ErrImageTooBig)
        return QString::asprintf("Program max size exceeded: Required: %d bytes, Available: %d bytes", imageLast,
                                 BoardImageBytes(targetBoard));
    const char* text = code > 0 && code < kCompilerErrorCount ? CompilerErrorText[code] : "Unknown error";
    return QString::asprintf("%s\r\nat line: %d", text, line + 1);
}

QString OutputFileErrorReport(int code, const QString& file, const QString& cause)
{
    const char* text = code > 0 && code < kCompilerErrorCount ? CompilerErrorText[code] : "Unknown error";
    return QString::asprintf("%s\r\n", text) + QDir::toNativeSeparators(file) + QStringLiteral("\r\n\r\n") + cause;
}

QString CompileSuccessReport(int32_t imageLast, uint32_t targetBoard)
{
    // The share is taken in double, so an image of 131072 bytes on a 262144-byte board prints
    // 50.00%.
    const double used = double(imageLast) / double(BoardImageBytes(targetBoard)) * 100.0;
    return QString::asprintf("File compiled succesfully\r\nObj Size: %d Bytes (%0.2f%% used)", imageLast, used);
}

QString ListingPathForSource(const QString& sourcePath) { return ListingPathFor(OutputBaseFor(sourcePath)); }

QString ImagePathForSource(const QString& sourcePath) { return ImagePathFor(OutputBaseFor(sourcePath)); }
