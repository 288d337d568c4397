// Sample files and chart settings files: round trips, companions, bad files.
#include "panels/scope/FdbFiles.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

// Each test gets its own temporary directory; Path names a file inside it.
class ScopeFiles : public ::testing::Test {
protected:
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

// Packs one series, time and value into the raw on-disk record form, kFdbRecordBytes long.
QByteArray Record(uint32_t series, double t, double v)
{
    uint8_t bytes[kFdbRecordBytes];
    PackFdbRecord({series, t, v}, bytes);
    return QByteArray(reinterpret_cast<const char*>(bytes), kFdbRecordBytes);
}

// The file is the 14-byte "FDB_TUNE V1.0\n" header followed by 20-byte records. Creating it also
// creates an empty "<name>.err" next to it.
TEST_F(ScopeFiles, SampleFileRoundTripWithItsEmptyCompanion)
{
    const QString path = Path("run.fdbsm");
    FdbSampleWriter w;
    ASSERT_TRUE(w.Create(path));
    for (int k = 0; k < kScopeSeriesCount; ++k)
        ASSERT_TRUE(w.Write(uint32_t(k), 4.0, k * 1.5 - 3));
    ASSERT_TRUE(w.Close());

    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    // 14 + 10 * 20 = 214 bytes: the header and one record per series.
    ASSERT_EQ(bytes.size(), 14 + 10 * 20);
    EXPECT_EQ(bytes.left(14), QByteArray("FDB_TUNE V1.0\n"));
    // Record 1: series 1 at 4 ms, value -1.5, little-endian.
    EXPECT_EQ(bytes.mid(34, 20), QByteArray::fromHex("01000000" "0000000000001040" "000000000000f8bf"));

    QFile companion(path + QStringLiteral(".err"));
    ASSERT_TRUE(companion.exists()) << "T.fdbsm gets T.fdbsm.err";
    EXPECT_EQ(companion.size(), 0);

    const FdbSampleLoad load = ReadFdbSampleFile(path);
    EXPECT_EQ(load.result, FdbLoadResult::Ok);
    ASSERT_EQ(load.records.size(), 10u);
    // The last record is series 9 with value 9 * 1.5 - 3 = 10.5.
    EXPECT_EQ(load.records[9].series, 9u);
    EXPECT_DOUBLE_EQ(load.records[9].value, 10.5);
}

qint64 SizeOnDisk(const QString& path)
{
    return QFileInfo(path).size();
}

// Create truncates an existing file and its companion, then writes the header at once. Records
// stay buffered until FlushIfDue finds kFlushPeriodMs has passed on the clock, or until Close.
TEST_F(ScopeFiles, StartTruncatesAndRecordsReachTheDiskWhileTheRunGoes)
{
    FakeClock clock(0);
    SetClock(&clock);
    const QString path = Path("old.fdbsm");
    ASSERT_TRUE(WriteFileAtomically(path, "old\n"));
    ASSERT_TRUE(WriteFileAtomically(path + QStringLiteral(".err"), "old companion"));
    FdbSampleWriter w;
    ASSERT_TRUE(w.Create(path));
    EXPECT_EQ(SizeOnDisk(path), 14) << "the old content is gone at the start, the header is there";
    EXPECT_EQ(SizeOnDisk(path + QStringLiteral(".err")), 0);
    for (int k = 0; k < kScopeSeriesCount; ++k)
        ASSERT_TRUE(w.Write(uint32_t(k), 0, k));
    // FlushIfDue succeeds without writing when the period has not elapsed yet.
    ASSERT_TRUE(w.FlushIfDue());
    EXPECT_EQ(SizeOnDisk(path), 14) << "not due yet";
    // Advancing by exactly kFlushPeriodMs is enough to make the flush due.
    clock.Advance(FdbSampleWriter::kFlushPeriodMs);
    ASSERT_TRUE(w.FlushIfDue());
    EXPECT_EQ(SizeOnDisk(path), 14 + 10 * 20);
    EXPECT_EQ(ReadFdbSampleFile(path).records.size(), 10u) << "loads while the run goes on";
    ASSERT_TRUE(w.Write(0, 4, 1));
    ASSERT_TRUE(w.Close());
    // Close writes the one buffered record: 14 + 11 * 20 = 234 bytes.
    EXPECT_EQ(SizeOnDisk(path), 14 + 11 * 20);
    SetClock(nullptr);
}

// The run's process is killed three seconds in (no Close): the file holds the
// run up to its last flush.
TEST_F(ScopeFiles, AKilledRunKeepsItsSamplesUpToTheLastFlush)
{
    // 3000 / 4 = 750 samples: three seconds at one sample per 4 ms.
    const QString path = Path("killed.fdbsm");
    constexpr int kSamples = 3000 / 4;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child writes and then dies by SIGKILL. Exit codes 2 and 3 only mark the child's earlier
    // failures, which the parent's WIFSIGNALED check rejects.
    if (child == 0) {
        FakeClock clock(0);
        SetClock(&clock);
        FdbSampleWriter w;
        if (!w.Create(path))
            _exit(2);
        for (int n = 0; n < kSamples; ++n) {
            for (int k = 0; k < kScopeSeriesCount; ++k)
                w.Write(uint32_t(k), n * 4.0, k);
            clock.Advance(4);
            if (n % 4 == 3)
                w.FlushIfDue(); // the window's drain, once per block of four
        }
        // SIGKILL runs no destructors and no Close, so only what FlushIfDue already wrote reaches
        // the file.
        kill(getpid(), SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const FdbSampleLoad load = ReadFdbSampleFile(path);
    ASSERT_EQ(load.result, FdbLoadResult::Ok);
    // Flushes happen only after all ten series of a sample are written, so the file holds whole
    // samples.
    ASSERT_EQ(load.records.size() % 10, 0u);
    const size_t samples = load.records.size() / 10;
    // At most one flush period of samples is lost: kFlushPeriodMs / 4 samples at 4 ms each.
    EXPECT_GE(samples, size_t(kSamples - FdbSampleWriter::kFlushPeriodMs / 4)) << "at most the last flush period lost";
    EXPECT_LE(samples, size_t(kSamples));
    // The samples kept are the first ones in order, so the last is at (samples - 1) * 4 ms.
    EXPECT_EQ(load.records.back().timeMs, (samples - 1) * 4.0);
}

// A disk that fills up during the run: the write that fails is reported and
// nothing more is written.
TEST_F(ScopeFiles, AWriteThatFailsIsReported)
{
    // A file size limit of 100 bytes makes the flush of ten 20-byte records fail. Ignoring SIGXFSZ
    // turns the oversize write into an error return instead of killing the process.
    const QString path = Path("full.fdbsm");
    FdbSampleWriter w;
    ASSERT_TRUE(w.Create(path));
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Writes only fill the buffer, so they still succeed under the limit.
    for (int n = 0; n < 10; ++n)
        ASSERT_TRUE(w.Write(0, n, n));
    const bool flushed = w.Flush();
    const bool closed = w.Close();
    // The limit and the signal handler are restored before any check, so the rest of the run
    // writes files normally.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(flushed);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(w.Failed());
    // Once the writer has failed it refuses every later Write.
    EXPECT_FALSE(w.Write(0, 0, 1)) << "a failed file takes no more records";
}

// Create in a folder that does not exist returns false and leaves the writer not open.
TEST_F(ScopeFiles, CreateFailsWhereNoFileCanBe)
{
    FdbSampleWriter w;
    EXPECT_FALSE(w.Create(Path("no/such/folder/x.fdbsm")));
    EXPECT_FALSE(w.IsOpen());
}

// bytes is the whole file content; result and records are what parsing it must give.
struct LoadCase {
    const char* name;
    QByteArray bytes;
    FdbLoadResult result;
    std::vector<FdbFileRecord> records; // series, time, value of each record taken, in file order
};

class SampleFileLoads : public ::testing::TestWithParam<LoadCase> {};

// ParseFdbSampleBytes works on bytes in memory, so these cases need no file.
TEST_P(SampleFileLoads, AsTheyAre)
{
    const FdbSampleLoad load = ParseFdbSampleBytes(GetParam().bytes);
    EXPECT_EQ(load.result, GetParam().result);
    const std::vector<FdbFileRecord>& expected = GetParam().records;
    ASSERT_EQ(load.records.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(load.records[i].series, expected[i].series);
        EXPECT_EQ(load.records[i].timeMs, expected[i].timeMs);
        EXPECT_EQ(load.records[i].value, expected[i].value);
    }
}

const QByteArray kHeader("FDB_TUNE V1.0\n");

// Trailing bytes shorter than a record are dropped with result Ok. A series of 10 or more gives
// BadData and stops the parse, keeping the records before it. Any header other than the exact 14
// bytes, including one ending in NUL instead of newline, or a file shorter than the header, gives
// NotRecognized with no records.
INSTANTIATE_TEST_SUITE_P(
    Table, SampleFileLoads,
    ::testing::Values(LoadCase{"HeaderOnly", kHeader, FdbLoadResult::Ok, {}},
                      LoadCase{"IncompleteLastRecordIgnored", kHeader + Record(0, 1, 2) + QByteArray(7, 'x'),
                               FdbLoadResult::Ok, {{0, 1, 2}}},
                      LoadCase{"SeriesTenStopsAndKeepsEarlier",
                               kHeader + Record(0, 1, 2) + Record(9, 3.5, -2.25) + Record(10, 1, 2) + Record(1, 1, 1),
                               FdbLoadResult::BadData, {{0, 1, 2}, {9, 3.5, -2.25}}},
                      LoadCase{"OtherHeader", QByteArray("FDB_TUNE V1.1\n") + Record(0, 1, 2),
                               FdbLoadResult::NotRecognized, {}},
                      LoadCase{"HeaderWithZero", QByteArray("FDB_TUNE V1.0", 14), FdbLoadResult::NotRecognized, {}},
                      LoadCase{"Short", QByteArray("FDB_TU"), FdbLoadResult::NotRecognized, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScopeFiles, MissingSampleFileDoesNotOpen)
{
    // A missing file gives CannotOpen, which is separate from NotRecognized.
    EXPECT_EQ(ReadFdbSampleFile(Path("none.fdbsm")).result, FdbLoadResult::CannotOpen);
}

// Flags alternate per series, and the limits differ for each one. Series 0 is active, shows its
// axis, is not stairs, has a manual axis, and runs from -1500.25 to 655360, which gives the line
// checked in the round trip.
FdbChartConfig SomeConfig()
{
    FdbChartConfig c;
    for (int i = 0; i < kScopeSeriesCount; ++i)
        c[size_t(i)] = {i % 2 == 0, i % 3 == 0, i == 4, i == 7, -1500.25 + i, 655360.0 / (i + 1)};
    return c;
}

// Limits are compared to 1e-6 because the file writes them with six decimals.
void ExpectSameConfig(const FdbChartConfig& read, const FdbChartConfig& written)
{
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].active, written[i].active) << i;
        EXPECT_EQ(read[i].axisVisible, written[i].axisVisible) << i;
        EXPECT_EQ(read[i].stairs, written[i].stairs) << i;
        EXPECT_EQ(read[i].axisAutomatic, written[i].axisAutomatic) << i;
        EXPECT_NEAR(read[i].minimum, written[i].minimum, 1e-6) << i;
        EXPECT_NEAR(read[i].maximum, written[i].maximum, 1e-6) << i;
    }
}

// Written with CRLF line ends under the "FDB_TUNE CHART CONFIG V1.0" header, one line per series
// of four 0/1 flags and two numbers.
TEST_F(ScopeFiles, ChartConfigRoundTrip)
{
    const QString path = Path("chart.fdbcfg");
    const FdbChartConfig written = SomeConfig();
    ASSERT_TRUE(WriteFdbChartConfig(path, written));
    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_TRUE(bytes.startsWith("FDB_TUNE CHART CONFIG V1.0\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n1 1 0 0 -1500.250000 655360.000000\r\n")) << bytes.constData();

    FdbChartConfig read;
    ASSERT_EQ(ReadFdbChartConfig(path, read), FdbConfigResult::Ok);
    ExpectSameConfig(read, written);
}

// The reader also takes a file whose lines end in LF only.
TEST_F(ScopeFiles, ChartConfigWithLfOnlyReads)
{
    QByteArray bytes = JoinLinesCrLf(FdbChartConfigLines(SomeConfig()));
    bytes.replace("\r\n", "\n");
    const QString path = Path("lf.fdbcfg");
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
    FdbChartConfig read;
    ASSERT_EQ(ReadFdbChartConfig(path, read), FdbConfigResult::Ok);
    ExpectSameConfig(read, SomeConfig());
}

// A wrong header, too few lines, a non-number or a five-number line each give NotRecognized, and
// the config passed in stays as it was.
TEST_F(ScopeFiles, BadChartConfigsChangeNothing)
{
    const FdbChartConfig before = SomeConfig();
    QList<QByteArray> good = FdbChartConfigLines(SomeConfig());
    QList<QByteArray> otherHeader = good;
    otherHeader[0] = "FDB_TUNE CHART CONFIG V2.0";
    QList<QByteArray> shortFile = good.mid(0, 5);
    QList<QByteArray> badNumber = good;
    badNumber[3] = "1 0 x 0 1.0 2.0";
    QList<QByteArray> fiveNumbers = good;
    fiveNumbers[4] = "1 0 0 0 1.0";
    for (const auto& lines : {otherHeader, shortFile, badNumber, fiveNumbers}) {
        FdbChartConfig c = before;
        EXPECT_EQ(ParseFdbChartConfig(lines, c), FdbConfigResult::NotRecognized);
        // Series 3's minimum stands in for the whole config being untouched.
        EXPECT_EQ(c[3].minimum, before[3].minimum);
    }
    FdbChartConfig c;
    EXPECT_EQ(ReadFdbChartConfig(Path("none.fdbcfg"), c), FdbConfigResult::CannotOpen);
}

} // namespace
