// The scope window with ten minutes of samples (150,000 samples, 1.5M
// points): loading the sample file into the window's store, a redraw of a 5 s
// window and of the full view (the plot reduced per pixel column and the
// chart's whole repaint), and the program's CPU during a live run with the
// default 5 s time frame against the simulated drive in a process of its own.
// Each figure is printed beside its target at the end.
#include "app/settings/Settings.h"
#include "link/Exchange.h"
#include "panels/scope/FdbFiles.h"
#include "panels/scope/FormMotorFdbStd1.h"
#include "panels/scope/ScopeChartView.h"
#include "panels/scope/ScopePlot.h"
#include "platform/TextFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSamples = 150000; // 10 minutes at 4 ms
constexpr double kFrameBudgetMs = 16;  // one frame of a 60 Hz display
constexpr double kLiveCpuTarget = 5;   // % of a core
constexpr int kLiveSeconds = 10;

double g_fullViewMs = -1;
double g_fiveSecondsMs = -1;
double g_fullViewCpuMs = -1;
double g_fiveSecondsCpuMs = -1;
double g_liveCpu = -1;
double g_liveWindowCpu = -1; // of which the window's own thread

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

// The CPU time of this thread (the redraw runs on it alone).
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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

// One redraw: the plot handed the view, and the chart painted whole.
void Redraw(benchmark::State& state, double from, double to, double& median, double& cpuMedian)
{
    TFormMotorFdbStd& form = Window();
    if (form.Store(0).Size() != size_t(kSamples))
        LoadIntoWindow(form, ParseFdbSampleBytes(TenMinutesFile()));
    form.SetBottomRange({from, to});
    std::vector<double> times, cpu;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpu0 = ThreadCpuMs();
        form.RedrawNow();
        form.ChartView->grab();
        cpu.push_back(ThreadCpuMs() - cpu0);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    median = Median(times);
    cpuMedian = Median(cpu);
    long drawn = 0;
    for (int k = 0; k < kScopeSeriesCount; ++k)
        drawn += form.Plot().PointsDrawn(k);
    state.counters["points_in_store"] = double(kSamples) * kScopeSeriesCount;
    state.counters["points_drawn"] = double(drawn);
    state.counters["median_ms"] = median;
    state.counters["cpu_median_ms"] = cpuMedian;
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.counters["rss_MB"] = double(ResidentKb()) / 1024;
}

void BM_RedrawFiveSeconds(benchmark::State& state)
{
    Redraw(state, 300000, 305000, g_fiveSecondsMs, g_fiveSecondsCpuMs);
}
BENCHMARK(BM_RedrawFiveSeconds)->Unit(benchmark::kMillisecond);

void BM_RedrawFullView(benchmark::State& state)
{
    Redraw(state, 0, kSamples * 4.0, g_fullViewMs, g_fullViewCpuMs);
}
BENCHMARK(BM_RedrawFullView)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The simulated drive in its own process, on Modbus TCP: its port, or 0.
int StartSimulatedDrive(QProcess& sim)
{
    sim.start(QStringLiteral(MORVAN_SIM_PATH), {"--board", "drive", "--no-pty"});
    if (!sim.waitForStarted(5000))
        return 0;
    int port = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        if (!sim.canReadLine() && !sim.waitForReadyRead(1000))
            continue;
        const QByteArray line = sim.readLine().trimmed();
        if (line.startsWith("tcp "))
            port = line.mid(line.lastIndexOf(':') + 1).toInt();
        if (line == "ready")
            return port;
    }
    return 0;
}

// The program's own event loop, as it runs while the user watches.
void RunEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A live run with the default 5 s frame, autoscrolled, nothing saved: the
// CPU of this process (window, reader thread, link) over its wall time.
void BM_LiveRunCpu(benchmark::State& state)
{
    QProcess sim;
    const int port = StartSimulatedDrive(sim);
    if (port == 0) {
        state.SkipWithError("the simulated drive did not start");
        return;
    }
    Settings = SettingsRecord{};
    Settings.LinkIsEthernet = 1;
    SetIpAddress(Settings, QStringLiteral("127.0.0.1"));
    Settings.TcpPort = uint32_t(port);
    Settings.BoardNodeId = 1;
    TFormMotorFdbStd& form = Window();
    form.ClearAllSeries();
    form.close();
    form.show(); // the defaults of a show: 5 s frame, autoscroll
    std::vector<double> shares, windowShares;
    for (auto _ : state) {
        form.ClearAllSeries();
        // No UI service is installed: "Save data to file?" is answered No.
        form.Session().Start(1);
        RunEventsFor(1000); // past the start skip and the first frame
        const double cpu0 = ProcessCpuSeconds();
        const double window0 = ThreadCpuMs();
        QElapsedTimer wall;
        wall.start();
        RunEventsFor(kLiveSeconds * 1000);
        const double seconds = double(wall.nsecsElapsed()) * 1e-9;
        shares.push_back((ProcessCpuSeconds() - cpu0) / seconds * 100);
        windowShares.push_back((ThreadCpuMs() - window0) * 1e-3 / seconds * 100);
        form.BitBtnStopClick();
    }
    g_liveCpu = Median(shares);
    g_liveWindowCpu = Median(windowShares);
    state.counters["cpu_percent"] = g_liveCpu;
    state.counters["window_cpu_percent"] = g_liveWindowCpu;
    state.counters["target_percent"] = kLiveCpuTarget;
    state.counters["samples"] = double(form.Store(0).Size());
    form.close();
    CloseComm();
    sim.kill();
    sim.waitForFinished(2000);
}
BENCHMARK(BM_LiveRunCpu)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Wall time counts what other processes took from this one; the CPU
    // time of the redraw's thread is the figure of a quiet machine.
    std::printf("\n%-66s %10s %10s %10s\n", "figure", "wall", "cpu", "target");
    std::printf("%-66s %7.1f ms %7.1f ms %7.1f ms\n", "scope, full view of a 10-minute run (1.5 M points), one redraw",
                g_fullViewMs, g_fullViewCpuMs, kFrameBudgetMs);
    std::printf("%-66s %7.1f ms %7.1f ms %7.1f ms\n", "scope, 5 s view of the same run, one redraw", g_fiveSecondsMs,
                g_fiveSecondsCpuMs, kFrameBudgetMs);
    std::printf("%-66s %10s %8.1f %% %8.1f %%\n", "scope, live run with the default 5 s frame, share of a core", "",
                g_liveCpu, kLiveCpuTarget);
    std::printf("%-66s %10s %8.1f %%\n", "  of which the window's thread (drain, redraw); the rest: the reader", "",
                g_liveWindowCpu);
    return 0;
}
