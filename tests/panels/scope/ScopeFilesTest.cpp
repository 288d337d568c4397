// Sample files and chart settings files: round trips, companions, bad files.
#include "panels/scope/FdbFiles.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ScopeFiles : public ::testing::Test {
protected:
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_dir;
};

QByteArray Record(uint32_t series, double t, double v)
{
    uint8_t bytes[kFdbRecordBytes];
    PackFdbRecord({series, t, v}, bytes);
    return QByteArray(reinterpret_cast<const char*>(bytes), kFdbRecordBytes);
}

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
    EXPECT_EQ(load.records[9].series, 9u);
    EXPECT_DOUBLE_EQ(load.records[9].value, 10.5);
}

TEST_F(ScopeFiles, AFileThatCannotBeFinishedIsReported)
{
    const QString path = Path("taken.fdbsm");
    FdbSampleWriter w;
    ASSERT_TRUE(w.Create(path));
    ASSERT_TRUE(w.Write(0, 0, 1));
    // Something else takes the name meanwhile: the run's file cannot replace it.
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(w.Close());
    EXPECT_TRUE(w.Failed());
    EXPECT_FALSE(w.Write(0, 0, 1)) << "a failed file takes no more records";
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(ScopeFiles, CreateFailsWhereNoFileCanBe)
{
    FdbSampleWriter w;
    EXPECT_FALSE(w.Create(Path("no/such/folder/x.fdbsm")));
    EXPECT_FALSE(w.IsOpen());
}

struct LoadCase {
    const char* name;
    QByteArray bytes;
    FdbLoadResult result;
    size_t records;
};

class SampleFileLoads : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SampleFileLoads, AsTheyAre)
{
    const FdbSampleLoad load = ParseFdbSampleBytes(GetParam().bytes);
    EXPECT_EQ(load.result, GetParam().result);
    EXPECT_EQ(load.records.size(), GetParam().records);
}

const QByteArray kHeader("FDB_TUNE V1.0\n");

INSTANTIATE_TEST_SUITE_P(
    Table, SampleFileLoads,
    ::testing::Values(LoadCase{"HeaderOnly", kHeader, FdbLoadResult::Ok, 0},
                      LoadCase{"IncompleteLastRecordIgnored", kHeader + Record(0, 1, 2) + QByteArray(7, 'x'),
                               FdbLoadResult::Ok, 1},
                      LoadCase{"SeriesTenStopsAndKeepsEarlier",
                               kHeader + Record(0, 1, 2) + Record(9, 1, 2) + Record(10, 1, 2) + Record(1, 1, 1),
                               FdbLoadResult::BadData, 2},
                      LoadCase{"OtherHeader", QByteArray("FDB_TUNE V1.1\n") + Record(0, 1, 2),
                               FdbLoadResult::NotRecognized, 0},
                      LoadCase{"HeaderWithZero", QByteArray("FDB_TUNE V1.0", 14), FdbLoadResult::NotRecognized, 0},
                      LoadCase{"Short", QByteArray("FDB_TU"), FdbLoadResult::NotRecognized, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScopeFiles, MissingSampleFileDoesNotOpen)
{
    EXPECT_EQ(ReadFdbSampleFile(Path("none.fdbsm")).result, FdbLoadResult::CannotOpen);
}

FdbChartConfig SomeConfig()
{
    FdbChartConfig c;
    for (int i = 0; i < kScopeSeriesCount; ++i)
        c[size_t(i)] = {i % 2 == 0, i % 3 == 0, i == 4, i == 7, -1500.25 + i, 655360.0 / (i + 1)};
    return c;
}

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
    for (int i = 0; i < kScopeSeriesCount; ++i) {
        EXPECT_EQ(read[size_t(i)].active, written[size_t(i)].active);
        EXPECT_EQ(read[size_t(i)].axisVisible, written[size_t(i)].axisVisible);
        EXPECT_EQ(read[size_t(i)].stairs, written[size_t(i)].stairs);
        EXPECT_EQ(read[size_t(i)].axisAutomatic, written[size_t(i)].axisAutomatic);
        EXPECT_NEAR(read[size_t(i)].minimum, written[size_t(i)].minimum, 1e-6);
        EXPECT_NEAR(read[size_t(i)].maximum, written[size_t(i)].maximum, 1e-6);
    }
}

TEST_F(ScopeFiles, ChartConfigWithLfOnlyReads)
{
    QByteArray bytes = JoinLinesCrLf(FdbChartConfigLines(SomeConfig()));
    bytes.replace("\r\n", "\n");
    const QString path = Path("lf.fdbcfg");
    ASSERT_TRUE(WriteFileAtomically(path, bytes));
    FdbChartConfig read;
    EXPECT_EQ(ReadFdbChartConfig(path, read), FdbConfigResult::Ok);
}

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
        EXPECT_EQ(c[3].minimum, before[3].minimum);
    }
    FdbChartConfig c;
    EXPECT_EQ(ReadFdbChartConfig(Path("none.fdbcfg"), c), FdbConfigResult::CannotOpen);
}

} // namespace
