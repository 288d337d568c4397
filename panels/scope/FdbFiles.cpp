#include "panels/scope/FdbFiles.h"

#include "platform/TextFile.h"

#include <QFile>

#include <bit>
#include <cstring>

namespace {

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
void Put64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
uint32_t Get32(const uint8_t* p)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}
uint64_t Get64(const uint8_t* p)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

// A number of the line, C notation whatever the user's locale.
bool ParseInt(const QByteArray& word, int& value)
{
    bool ok = false;
    value = word.toInt(&ok);
    return ok;
}

} // namespace

void PackFdbRecord(const FdbFileRecord& r, uint8_t* bytes)
{
    Put32(bytes, r.series);
    Put64(bytes + 4, std::bit_cast<uint64_t>(r.timeMs));
    Put64(bytes + 12, std::bit_cast<uint64_t>(r.value));
}

FdbFileRecord UnpackFdbRecord(const uint8_t* bytes)
{
    FdbFileRecord r;
    r.series = Get32(bytes);
    r.timeMs = std::bit_cast<double>(Get64(bytes + 4));
    r.value = std::bit_cast<double>(Get64(bytes + 12));
    return r;
}

QString FdbCompanionPath(const QString& dataPath)
{
    return dataPath + QStringLiteral(".err");
}

bool FdbSampleWriter::Create(const QString& path)
{
    m_failed = false;
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        return false;
    QFile companion(FdbCompanionPath(path));
    if (!companion.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        file->cancelWriting();
        return false;
    }
    companion.close();
    if (file->write(kFdbSampleHeader, kFdbSampleHeaderBytes) != kFdbSampleHeaderBytes) {
        file->cancelWriting();
        return false;
    }
    m_file = std::move(file);
    return true;
}

bool FdbSampleWriter::Write(uint32_t series, double timeMs, double value)
{
    if (!m_file || m_failed)
        return false;
    uint8_t bytes[kFdbRecordBytes];
    PackFdbRecord({series, timeMs, value}, bytes);
    if (m_file->write(reinterpret_cast<const char*>(bytes), kFdbRecordBytes) != kFdbRecordBytes)
        m_failed = true;
    return !m_failed;
}

bool FdbSampleWriter::Close()
{
    if (!m_file)
        return !m_failed;
    bool ok = !m_failed;
    if (ok)
        ok = m_file->commit();
    else
        m_file->cancelWriting();
    m_file.reset();
    if (!ok)
        m_failed = true;
    return ok;
}

FdbSampleLoad ParseFdbSampleBytes(const QByteArray& bytes)
{
    FdbSampleLoad load;
    if (bytes.size() < kFdbSampleHeaderBytes || std::memcmp(bytes.constData(), kFdbSampleHeader, kFdbSampleHeaderBytes) != 0) {
        load.result = FdbLoadResult::NotRecognized;
        return load;
    }
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype records = (bytes.size() - kFdbSampleHeaderBytes) / kFdbRecordBytes;
    load.records.reserve(size_t(records));
    for (qsizetype i = 0; i < records; ++i) {
        const FdbFileRecord r = UnpackFdbRecord(p + kFdbSampleHeaderBytes + i * kFdbRecordBytes);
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
    if (lines.size() < 1 + kScopeSeriesCount || lines[0] != kFdbChartConfigHeader)
        return FdbConfigResult::NotRecognized;
    FdbChartConfig read = config;
    for (int i = 0; i < kScopeSeriesCount; ++i) {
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
