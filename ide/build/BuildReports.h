#pragma once
#include <QString>

#include <cstdint>

// The texts with which the build commands report a compile, and the paths and
// limits they need. No windows here: the main window shows what these return.

// The size of the image a board family holds, in bytes: 262144 for the KXR
// and XOL00CT boards, 524288 for the QMZ board. The figure the reports print
// and divide by (the compiler applies the same limit itself).
int32_t BoardImageBytes(uint32_t targetBoard);

// The report of a failed compile (code 1..29; line is the 0-based editor line
// the compiler returned): the size figures for a program too big for the
// board, else the error text and the line counted from 1.
QString CompileErrorReport(int code, int line, int32_t imageLast, uint32_t targetBoard);
// The report of an output file the compile could not write: the error text,
// then the file and the system's cause (no source line: the program is not at fault).
QString OutputFileErrorReport(int code, const QString& file, const QString& cause);

// The report of a successful compile that produced code: the image size and
// the share of the board's image space it takes, with two decimals.
QString CompileSuccessReport(int32_t imageLast, uint32_t targetBoard);

inline const QString kCompiledText = QStringLiteral("File compiled succesfully");
inline const QString kNoInstructionText = QStringLiteral("No Instruction found in source program!");
inline const QString kNoInstructionDownloadText =
    QStringLiteral("No Instruction found in source program. Download Aborted!");
inline const QString kListingErrorsText =
    QStringLiteral("Errors found in source program! Compile for error detail!");
inline const QString kNoListingText = QStringLiteral("Unable to open .LST file!");
inline const QString kTerminalErrorsText =
    QStringLiteral("Errors found in source program! Compile for error detail. High Level Debug disabled!");
inline const QString kErrorFoundCaption = QStringLiteral("Error found");

// The listing of a source file: the file the compiler writes for it (beside
// the source, its extension replaced by ".LST"; a name without a folder stays
// relative to the current directory).
QString ListingPathForSource(const QString& sourcePath);
// The board image of a source file, beside it in the same way (".BOBJ").
QString ImagePathForSource(const QString& sourcePath);
