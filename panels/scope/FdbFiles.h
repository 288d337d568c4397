#pragma once
// The scope's files: sample files ".fdbsm" (a 14-byte header and 20-byte
// records) with their empty ".err" companion, and chart settings files
// ".fdbcfg" (text).
#include "panels/scope/FdbSample.h"

#include <QByteArray>
#include <QList>
#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// "FDB_TUNE V1.0" and a line feed, no terminating zero.
inline constexpr char kFdbSampleHeader[] = "FDB_TUNE V1.0\n";
constexpr int kFdbSampleHeaderBytes = 14;
constexpr int kFdbRecordBytes = 20;
inline constexpr char kFdbChartConfigHeader[] = "FDB_TUNE CHART CONFIG V1.0";

// One point of a sample file: series 0..9, time in ms since the run's first
// sample, value as plotted.
struct FdbFileRecord {
    uint32_t series = 0;
    double timeMs = 0;
    double value = 0;
};

void PackFdbRecord(const FdbFileRecord& record, uint8_t* bytes);
FdbFileRecord UnpackFdbRecord(const uint8_t* bytes);

// The companion's name: the full name with ".err" appended.
QString FdbCompanionPath(const QString& dataPath);

// A run's data file. The file is created (an existing one truncated) at the
// start of the run and holds every record written so far, on disk at most
// FlushPeriodMs after it was written, so that a crash or a kill keeps the run
// up to its last second. The companion is created empty beside it.
class FdbSampleWriter {
public:
    // Records are handed to the system at least this often.
    static constexpr uint32_t kFlushPeriodMs = 500;
    static constexpr qsizetype kMaxPendingBytes = 64 * 1024;

    // Creates the data file (header written) and the companion; false when
    // either cannot be created.
    bool Create(const QString& path);
    // One record; false once a write has failed (nothing more is written).
    bool Write(uint32_t series, double timeMs, double value);
    // Hands what was written to the system; false once a write has failed.
    bool Flush();
    // Flush when the last one is FlushPeriodMs old.
    bool FlushIfDue();
    // Ends the file; false when it could not be written whole.
    bool Close();
    bool IsOpen() const { return m_file != nullptr; }
    bool Failed() const { return m_failed; }

private:
    std::unique_ptr<QFile> m_file;
    QByteArray m_pending;
    uint32_t m_lastFlush = 0;
    bool m_failed = false;
};

enum class FdbLoadResult { Ok, CannotOpen, NotRecognized, BadData };

struct FdbSampleLoad {
    FdbLoadResult result = FdbLoadResult::Ok;
    std::vector<FdbFileRecord> records; // with BadData: those before the bad one
};

// A sample file's bytes: header, then whole records (an incomplete last one
// is ignored); a series index of 10 or more stops with BadData.
FdbSampleLoad ParseFdbSampleBytes(const QByteArray& bytes);
// Opens the file read-only and parses it.
FdbSampleLoad ReadFdbSampleFile(const QString& path);

// One series line of a chart settings file.
struct FdbSeriesConfig {
    bool active = true;
    bool axisVisible = true;
    bool stairs = false;
    bool axisAutomatic = false;
    double minimum = 0;
    double maximum = 0;
};
using FdbChartConfig = std::array<FdbSeriesConfig, kScopeSeriesCount>;

// The file's lines: the header, then "%d %d %d %d %f %f" per series.
QList<QByteArray> FdbChartConfigLines(const FdbChartConfig& config);
bool WriteFdbChartConfig(const QString& path, const FdbChartConfig& config);

enum class FdbConfigResult { Ok, CannotOpen, NotRecognized };
// The lines of a file (CR LF or LF): NotRecognized unless the header and ten
// series lines of six numbers are there (config is then unchanged).
FdbConfigResult ParseFdbChartConfig(const QList<QByteArray>& lines, FdbChartConfig& config);
FdbConfigResult ReadFdbChartConfig(const QString& path, FdbChartConfig& config);
