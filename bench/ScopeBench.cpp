// The scope window with ten minutes of samples (150,000 samples, 1.5M
// points): loading the sample file into the window's store, a redraw of a 5 s
// window and of the full view (what the chart is handed, reduced per pixel
// column, and the chart's own repaint). Counters report the store's and the
// process's memory.
#include "panels/scope/FdbFiles.h"
#include "panels/scope/FormMotorFdbStd1.h"
#include "panels/scope/ScopeChartView.h"
#include "platform/TextFile.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kSamples = 150000; // 10 minutes at 4 ms

QByteArray TenMinutesFile()
{
    QByteArray bytes(kFdbSampleHeader, kFdbSampleHeaderBytes);
    bytes.reserve(kFdbSampleHeaderBytes + qsizetype(kSamples) * kScopeSeriesCount * kFdbRecordBytes);
    uint8_t record[kFdbRecordBytes];
    for (int n = 0; n < kSamples; ++n)
        for (int k = 0; k < kScopeSeriesCount; ++k) {
            PackFdbRecord({uint32_t(k), n * 4.0, 1000 * std::sin(n * 0.001 * (k + 1))}, record);
            bytes.append(reinterpret_cast<const char*>(record), kFdbRecordBytes);
        }
    return bytes;
}

long ResidentKb()
{
    QByteArray status;
    if (!ReadFileBytes(QStringLiteral("/proc/self/status"), status))
        return 0;
    for (const QByteArray& line : SplitLines(status))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

TFormMotorFdbStd& Window()
{
    static TFormMotorFdbStd* form = [] {
        auto* f = new TFormMotorFdbStd;
        f->resize(1600, 900);
        f->show();
        return f;
    }();
    return *form;
}

void LoadIntoWindow(TFormMotorFdbStd& form, const FdbSampleLoad& load)
{
    form.ClearAllSeries();
    for (const FdbFileRecord& r : load.records)
        form.AddPoint(int(r.series), r.timeMs, r.value);
}

void BM_LoadTenMinutes(benchmark::State& state)
{
    const QByteArray bytes = TenMinutesFile();
    TFormMotorFdbStd& form = Window();
    for (auto _ : state) {
        const FdbSampleLoad load = ParseFdbSampleBytes(bytes);
        LoadIntoWindow(form, load);
        benchmark::DoNotOptimize(form.MaxSeriesX());
    }
    size_t store = 0;
    for (int k = 0; k < kScopeSeriesCount; ++k)
        store += form.Store(k).MemoryBytes();
    state.counters["points"] = double(kSamples) * kScopeSeriesCount;
    state.counters["store_MB"] = double(store) / (1024 * 1024);
    state.counters["rss_MB"] = double(ResidentKb()) / 1024;
}
BENCHMARK(BM_LoadTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);

void Redraw(benchmark::State& state, double from, double to)
{
    TFormMotorFdbStd& form = Window();
    if (form.Store(0).Size() != size_t(kSamples))
        LoadIntoWindow(form, ParseFdbSampleBytes(TenMinutesFile()));
    form.SetBottomRange({from, to});
    for (auto _ : state) {
        form.RedrawNow();
        form.ChartView->grab(); // the chart paints what it was handed
    }
    long handed = 0;
    for (int k = 0; k < kScopeSeriesCount; ++k)
        handed += form.Series(k)->count();
    state.counters["points_to_chart"] = double(handed);
    state.counters["rss_MB"] = double(ResidentKb()) / 1024;
}

void BM_RedrawFiveSeconds(benchmark::State& state)
{
    Redraw(state, 300000, 305000);
}
BENCHMARK(BM_RedrawFiveSeconds)->Unit(benchmark::kMillisecond);

void BM_RedrawFullView(benchmark::State& state)
{
    Redraw(state, 0, kSamples * 4.0);
}
BENCHMARK(BM_RedrawFullView)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
