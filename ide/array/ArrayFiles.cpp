/*
 * Reads and writes the array data file and imports cam-point files into the global array buffer.
 * ParseArrayFile and ParseCamFile check a list of lines against the buffer size and board capacity
 * and return a status without touching the globals. The load and import functions copy into
 * ArrayBuffer and set ArrayStart and ArrayCount only on Ok. Results are 0 for success and 1 for
 * failure; a parse refusal also shows a message, while a failed read returns 1 with none here.
 */
#include "ide/array/ArrayFiles.h"

#include "ide/array/ArrayData.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"

#include <cmath>
#include <limits>

namespace {

// A number that a line must hold: a decimal integer within [min, max].
bool LineInteger(const QStringList& lines, int index, int64_t min, int64_t max, int64_t& value)
{
    // A missing line fails rather than reading as zero.
    return index < lines.size() && ScanInteger(lines[index], value) && value >= min && value <= max;
}

// Returns 1 so callers can show the message and fail in one statement.
int ShowRefusal(const QString& text)
{
    ShowMessage(text, kCaptionMessage, MsgIcon::Error);
    return 1;
}

} // namespace

// Layout: header, start, count, then count signed 32-bit values, one per line; lines after the
// last value are ignored. Start and count are bounded before they are added, so the sum cannot
// overflow. Past the buffer is Corrupted; past only the capacity is OverCapacity, e.g. start 49000
// and count 200 on capacity 49152.
ArrayFileStatus ParseArrayFile(const QStringList& lines, int capacity, ArrayFileContents& contents)
{
    if (lines.isEmpty() || lines[0] != kArrayFileHeader)
        return ArrayFileStatus::NotRecognized;
    int64_t start = 0;
    int64_t count = 0;
    if (!LineInteger(lines, 1, 0, std::numeric_limits<int32_t>::max(), start)
        || !LineInteger(lines, 2, 0, std::numeric_limits<int32_t>::max(), count) || start + count > kArrayBufferSize)
        return ArrayFileStatus::Corrupted;
    if (start + count > capacity)
        return ArrayFileStatus::OverCapacity;
    std::vector<uint32_t> values;
    // count is at most 65536 here, so the reservation is bounded.
    values.reserve(size_t(count));
    for (int64_t i = 0; i < count; ++i) {
        int64_t v = 0;
        if (!LineInteger(lines, int(3 + i), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), v))
            return ArrayFileStatus::Corrupted;
        // Stored as the two's-complement bit pattern, so -1 becomes 0xFFFFFFFF.
        values.push_back(uint32_t(int32_t(v)));
    }
    contents.start = int(start);
    contents.values = std::move(values);
    return ArrayFileStatus::Ok;
}

// The layout ParseArrayFile reads; each element is written as a signed 32-bit integer, so a Real
// element is saved as its bit pattern.
QStringList ArrayFileLines()
{
    QStringList lines{kArrayFileHeader, QString::number(ArrayStart), QString::number(ArrayCount)};
    for (int i = 0; i < ArrayCount; ++i)
        lines << QString::number(int32_t(ArrayBuffer[size_t(ArrayStart + i)]));
    return lines;
}

// Layout: header, version, scale, point count, any lines up to the points marker, then one real
// per point. Each value is scale*v truncated toward zero, keeping the low 16 bits; e.g. scale 100
// and 12.345 give 1234 (0x04D2), and -1 gives 0xFFFF.
ArrayFileStatus ParseCamFile(const QStringList& lines, int start, int capacity, std::vector<uint16_t>& lowHalves)
{
    if (lines.isEmpty() || lines[0] != kCamFileHeader)
        return ArrayFileStatus::NotRecognized;
    if (lines.size() < 2 || lines[1] != kCamFileVersion)
        return ArrayFileStatus::BadVersion;
    double scale = 0;
    int64_t points = 0;
    if (lines.size() < 4 || !ScanReal(lines[2], scale) || !std::isfinite(scale) || !ScanInteger(lines[3], points))
        return ArrayFileStatus::Corrupted;
    int next = 4;
    while (next < lines.size() && lines[next] != kCamPointsLine)
        ++next;
    if (next == lines.size())
        return ArrayFileStatus::Corrupted;
    ++next;
    // points comes from the file: bounded before it takes part in a sum.
    if (points < 1 || points >= kArrayBufferSize || start < 0 || start + points + 1 > kArrayBufferSize)
        return ArrayFileStatus::Corrupted;
    // The +1 counts the copy of the last point appended below.
    if (start + points + 1 > capacity)
        return ArrayFileStatus::OverCapacity;
    std::vector<uint16_t> halves;
    halves.reserve(size_t(points) + 1);
    for (int64_t i = 0; i < points; ++i, ++next) {
        double v = 0;
        if (next >= lines.size() || !ScanReal(lines[next], v))
            return ArrayFileStatus::Corrupted;
        const double scaled = std::trunc(scale * v);
        if (!std::isfinite(scaled) || scaled < std::numeric_limits<int32_t>::min()
            || scaled > std::numeric_limits<int32_t>::max())
            return ArrayFileStatus::Corrupted;
        halves.push_back(uint16_t(uint32_t(int32_t(scaled)) & 0xFFFF));
    }
    // halves is not empty here because points is at least 1; the repeated last point makes points
    // + 1 entries.
    halves.push_back(halves.back());
    lowHalves = std::move(halves);
    return ArrayFileStatus::Ok;
}

QString ArrayFileMessage(ArrayFileStatus status, int capacity)
{
    switch (status) {
    case ArrayFileStatus::Ok: return QString();
    case ArrayFileStatus::NotRecognized: return QStringLiteral("Not recognized data file!");
    case ArrayFileStatus::OverCapacity:
        return QStringLiteral("Data file does not fit the board's array memory of %1 elements!").arg(capacity);
    case ArrayFileStatus::BadVersion:
    // ParseArrayFile never returns BadVersion, so sharing the corrupted text costs nothing.
    case ArrayFileStatus::Corrupted: break;
    }
    return QStringLiteral("Data file corrupted!");
}

QString CamFileMessage(ArrayFileStatus status, int capacity)
{
    switch (status) {
    case ArrayFileStatus::Ok: return QString();
    case ArrayFileStatus::NotRecognized: return QStringLiteral("Not recognized PELDO-4 file!");
    case ArrayFileStatus::BadVersion: return QStringLiteral("Not supported PELDO-4 file version!");
    case ArrayFileStatus::OverCapacity:
        return QStringLiteral("PELDO-4 cam points do not fit the board's array memory of %1 elements!").arg(capacity);
    case ArrayFileStatus::Corrupted: break;
    }
    return QStringLiteral("PELDO-4 file corrupted!");
}

int SaveArrayFile(const QString& path)
{
    // No message on a failed write; the caller gets 1.
    return WriteTextLines(path, ArrayFileLines()) ? 0 : 1;
}

int LoadArrayFile(const QString& path)
{
    QStringList lines;
    if (!ReadTextLines(path, lines))
        return 1;
    ArrayFileContents contents;
    const ArrayFileStatus status = ParseArrayFile(lines, ArrayCapacity, contents);
    if (status != ArrayFileStatus::Ok)
        return ShowRefusal(ArrayFileMessage(status, ArrayCapacity));
    // ParseArrayFile checked start + count against both the buffer size and the capacity, so the
    // copy stays within ArrayBuffer.
    std::copy(contents.values.begin(), contents.values.end(), ArrayBuffer.begin() + contents.start);
    ArrayStart = contents.start;
    ArrayCount = int(contents.values.size());
    return 0;
}

int ImportCamFile(const QString& path, int start)
{
    QStringList lines;
    if (!ReadTextLines(path, lines))
        return 1;
    std::vector<uint16_t> lowHalves;
    const ArrayFileStatus status = ParseCamFile(lines, start, ArrayCapacity, lowHalves);
    if (status != ArrayFileStatus::Ok)
        return ShowRefusal(CamFileMessage(status, ArrayCapacity));
    // Only the low 16 bits of each element change; e.g. 0x12340000 with point 0x04D2 becomes
    // 0x123404D2.
    for (size_t i = 0; i < lowHalves.size(); ++i) {
        uint32_t& element = ArrayBuffer[size_t(start) + i];
        element = (element & 0xFFFF0000u) | lowHalves[i];
    }
    ArrayStart = start;
    // The window then covers the points plus the repeated last one.
    ArrayCount = int(lowHalves.size());
    return 0;
}
