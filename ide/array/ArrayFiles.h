#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The array window's files: the array data file (".kxrdat") and the PELDO-4
// cam point import (".asc"). A file is read whole and checked before anything
// of it is taken: a file that is refused leaves ArrayBuffer, ArrayStart and
// ArrayCount as they were.
//
// Array data file, Windows-1252 text, CR LF (LF read too), one item per line:
//   "KXR ARRAY DATA V1" / start index / element count / the elements from the
//   start index on, each a signed 32-bit decimal number.
// PELDO-4 import file:
//   "Header=PELDO-4 Importfile" / "Version=2.2" / scale (a real) / number of
//   points / any lines up to and including "CamPoints" / one real per point.

inline const QString kArrayFileHeader = QStringLiteral("KXR ARRAY DATA V1");
inline const QString kCamFileHeader = QStringLiteral("Header=PELDO-4 Importfile");
inline const QString kCamFileVersion = QStringLiteral("Version=2.2");
inline const QString kCamPointsLine = QStringLiteral("CamPoints");

enum class ArrayFileStatus {
    Ok,
    NotRecognized, // the first line is not the header
    BadVersion,    // cam file: the second line is not the supported version
    Corrupted,     // a number missing, unreadable or out of range, lines missing
    OverCapacity,  // more elements than the board's array memory holds
};

// The elements of an array data file.
struct ArrayFileContents {
    int start = 0;
    std::vector<uint32_t> values;
};

// Checks the lines of an array data file against the capacity.
ArrayFileStatus ParseArrayFile(const QStringList& lines, int capacity, ArrayFileContents& contents);
// The lines of an array data file holding ArrayCount elements from ArrayStart.
QStringList ArrayFileLines();

// The low halves that a cam file puts into the elements from start on: one per
// point, the scale times the point truncated toward zero, then the last one
// again (so n points give n + 1 elements).
ArrayFileStatus ParseCamFile(const QStringList& lines, int start, int capacity, std::vector<uint16_t>& lowHalves);

// The operations of the window. 0 ok, 1 failed. Each shows its own box for a
// file it refuses (not for one it cannot open or create).
int SaveArrayFile(const QString& path);
// Success: the elements, ArrayStart and ArrayCount from the file.
int LoadArrayFile(const QString& path);
// Success: the low halves of the elements from start on (their upper halves
// kept), ArrayStart := start, ArrayCount := points + 1.
int ImportCamFile(const QString& path, int start);

// The texts of the boxes shown for a refused file.
QString ArrayFileMessage(ArrayFileStatus status, int capacity);
QString CamFileMessage(ArrayFileStatus status, int capacity);
