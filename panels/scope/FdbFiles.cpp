/*
 * Reads and writes the scope's sample files and chart-configuration files. A sample file is a
 * fixed header followed by records, each a little-endian 32-bit series number and two 64-bit
 * doubles for time and value. FdbSampleWriter collects records in m_pending and writes them when
 * the buffer reaches kMaxPendingBytes, on Flush, on FlushIfDue once kFlushPeriodMs has passed, or
 * on Close. After one failed write it refuses further work until Create is called again. A chart
 * configuration is a header line followed by one text line per series: four integer flags, then
 * minimum and maximum.
 */
#include "panels/scope/FdbFiles.h"

#include "platform/Clock.h"
#include "platform/LittleEndian.h"
#include "platform/TextFile.h"
#include "platform/TypedNumber.h"

#include <QFile>

#include <bit>
#include <cstring>

namespace {

// A double as its eight bytes, the low byte first.
void PutF64(uint8_t* p, double v)
{
    // bit_cast keeps the double's exact bit pattern; no numeric conversion happens.
    le::PutU64(p, std::bit_cast<uint64_t>(v));
}
double GetF64(const uint8_t* p)
{
    return std::bit_cast<double>(le::GetU64(p));
}

// A number of the line, C notation whatever the user's locale.
bool ParseInt(const QByteArray& word, int& value)
{
    // A missing or out-of-range number gives false, with the value set to 0.
    const std::optional<int64_t> number = WholeNumber(QByteArrayView(word), INT_MIN, INT_MAX);
    value = int(number.value_or(0));
    return number.has_value();
}

} // namespace

// Bytes 0..3 hold the series, 4..11 the time and 12..19 the value.
void PackFdbRecord(const FdbFileRecord& r, uint8_t* bytes)
{
    le::PutU32(bytes, r.series);
    PutF64(bytes + 4, r.timeMs);
    PutF64(bytes + 12, r.value);
}

FdbFileRecord UnpackFdbRecord(const uint8_t* bytes)
{
    FdbFileRecord r;
    r.series = le::GetU32(bytes);
    r.timeMs = GetF64(bytes + 4);
    r.value = GetF64(bytes + 12);
    return r;
}

QString FdbCompanionPath(const QString& dataPath)
{
    // For example, "run.fdb" gets "run.fdb.err".
    return dataPath + QStringLiteral(".err");
}

bool FdbSampleWriter::Create(const QString& path)
{
    // Clearing the failure flag and the buffer lets one writer be reused for a new file.
    m_failed = false;
    m_pending.clear();
    auto file = std::make_unique<QFile>(path);
    // Unbuffered means QFile holds nothing back, so m_pending is the only buffer.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    // The companion file is created or emptied and closed at once. If that fails, Create fails,
    // and the data file has already been truncated by then.
    QFile companion(FdbCompanionPath(path));
    if (!companion.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    companion.close();
    if (file->write(kFdbSampleHeader, kFdbSampleHeaderBytes) != kFdbSampleHeaderBytes)
        return false;
    // m_file is set only after the header is written, so after any failed Create, Write and Flush
    // return false.
    m_file = std::move(file);
    m_lastFlush = TheClock().TickMs();
    return true;
}

bool FdbSampleWriter::Write(uint32_t series, double timeMs, double value)
{
    if (!m_file || m_failed)
        return false;
    uint8_t bytes[kFdbRecordBytes];
    PackFdbRecord({series, timeMs, value}, bytes);
    m_pending.append(reinterpret_cast<const char*>(bytes), kFdbRecordBytes);
    if (m_pending.size() >= kMaxPendingBytes)
        return Flush();
    return true;
}

bool FdbSampleWriter::Flush()
{
    if (!m_file || m_failed)
        return false;
    // The timestamp moves even when nothing is pending, so FlushIfDue waits a full period again.
    m_lastFlush = TheClock().TickMs();
    if (m_pending.isEmpty())
        return true;
    // A short write marks the writer failed, and the buffer is discarded either way.
    if (m_file->write(m_pending) != m_pending.size())
        m_failed = true;
    m_pending.clear();
    return !m_failed;
}

bool FdbSampleWriter::FlushIfDue()
{
    // With no open file this returns true unless a write has failed.
    if (!m_file || m_failed)
        return !m_failed;
    if (TheClock().TickMs() - m_lastFlush < kFlushPeriodMs)
        return true;
    return Flush();
}

bool FdbSampleWriter::Close()
{
    if (!m_file)
        return !m_failed;
    // Flush's result needs no check here, because a failure is recorded in m_failed, which Close
    // returns.
    Flush();
    m_file->close();
    m_file.reset();
    return !m_failed;
}

FdbSampleLoad ParseFdbSampleBytes(const QByteArray& bytes)
{
    FdbSampleLoad load;
    if (bytes.size() < kFdbSampleHeaderBytes || std::memcmp(bytes.constData(), kFdbSampleHeader, kFdbSampleHeaderBytes) != 0) {
        load.result = FdbLoadResult::NotRecognized;
        return load;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    // A trailing partial record is ignored.
    const qsizetype records = (bytes.size() - kFdbSampleHeaderBytes) / kFdbRecordBytes;
    load.records.reserve(size_t(records));
    for (qsizetype i = 0; i < records; ++i) {
        const FdbFileRecord r = UnpackFdbRecord(p + kFdbSampleHeaderBytes + i * kFdbRecordBytes);
        // A series number at or above kScopeSeriesCount stops the parse with BadData; the records
        // accepted before it stay in the result.
        if (r.series >= uint32_t(kScopeSeriesCount)) {
            load.result = FdbLoadResult::BadData;
            return load;
        }
        load.records.push_back(r);
    }
    return load;
}

FdbSampleLoad ReadFdbSampleFile(const QString& path)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes))
        return {FdbLoadResult::CannotOpen, {}};
    return ParseFdbSampleBytes(bytes);
}

QList<QByteArray> FdbChartConfigLines(const FdbChartConfig& config)
{
    // Each series line looks like "1 0 1 1 0.000000 100.000000", with the flags as 0 or 1.
    QList<QByteArray> lines{QByteArray(kFdbChartConfigHeader)};
    for (const FdbSeriesConfig& s : config)
        lines.append(QString::asprintf("%d %d %d %d %f %f", int(s.active), int(s.axisVisible), int(s.stairs),
                                       int(s.axisAutomatic), s.minimum, s.maximum)
                         .toLatin1());
    return lines;
}

bool WriteFdbChartConfig(const QString& path, const FdbChartConfig& config)
{
    return WriteFileAtomically(path, JoinLinesCrLf(FdbChartConfigLines(config)));
}

FdbConfigResult ParseFdbChartConfig(const QList<QByteArray>& lines, FdbChartConfig& config)
{
    // The header and one line per series must be present; any further lines are ignored.
    if (lines.size() < 1 + kScopeSeriesCount || lines[0] != kFdbChartConfigHeader)
        return FdbConfigResult::NotRecognized;
    // Parsing into a copy leaves config unchanged when any line fails.
    FdbChartConfig read = config;
    for (int i = 0; i < kScopeSeriesCount; ++i) {
        // simplified collapses runs of spaces and tabs, so the words split on single spaces.
        const QList<QByteArray> words = lines[1 + i].simplified().split(' ');
        if (words.size() != 6)
            return FdbConfigResult::NotRecognized;
        int flags[4];
        for (int k = 0; k < 4; ++k)
            if (!ParseInt(words[k], flags[k]))
                return FdbConfigResult::NotRecognized;
        bool okMin = false, okMax = false;
        const double minimum = words[4].toDouble(&okMin);
        const double maximum = words[5].toDouble(&okMax);
        if (!okMin || !okMax)
            return FdbConfigResult::NotRecognized;
        read[size_t(i)] = {flags[0] != 0, flags[1] != 0, flags[2] != 0, flags[3] != 0, minimum, maximum};
    }
    config = read;
    return FdbConfigResult::Ok;
}

FdbConfigResult ReadFdbChartConfig(const QString& path, FdbChartConfig& config)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes))
        return FdbConfigResult::CannotOpen;
    return ParseFdbChartConfig(SplitLines(bytes), config);
}
