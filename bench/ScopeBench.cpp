// The scope window with ten minutes of samples (150,000 samples, 1.5M
// points): loading the sample file into the window's store, a redraw of a 5 s
// window and of the full view, and the program's CPU during a live run with
// the default 5 s time frame against the simulated drive in a process of its
// own. A "redraw" here is the plot reduced per pixel column and the chart's
// whole repaint grabbed into a pixmap (QWidget::grab), not a frame put on the
// screen. The live run is measured as the user has it: the program's windows
// made as it makes them, the terminal online against the drive (its loop
// running, polling the board status) and the scope window shown on the
// screen: on the X display when DISPLAY is set (run it under xvfb-run -a),
// else offscreen, which the figure then says. Each figure is printed as
// median (lowest..highest) beside its target at the end.
#include "app/Forms.h"
#include "app/settings/Settings.h"
#include "bench/Spread.h"
#include "link/Exchange.h"
#include "panels/scope/FdbFiles.h"
#include "panels/scope/FormMotorFdbStd1.h"
#include "panels/scope/ScopeChartView.h"
#include "panels/scope/ScopePlot.h"
#include "platform/TextFile.h"
#include "terminal/window/Term.h"
#include "terminal/TerminalState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kSamples = 150000; // 10 minutes at 4 ms
constexpr double kFrameBudgetMs = 16;  // one frame of a 60 Hz display
constexpr double kLiveCpuTarget = 5;   // % of a core
constexpr int kLiveSeconds = 10;

Spread g_fullViewMs, g_fiveSecondsMs, g_fullViewCpuMs, g_fiveSecondsCpuMs;
Spread g_liveCpu, g_liveWindowCpu; // of the process; of which the window's own thread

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
void Redraw(benchmark::State& state, double from, double to, Spread& wallMs, Spread& cpuMs)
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
    wallMs = SpreadOf(times);
    cpuMs = SpreadOf(cpu);
    long drawn = 0;
    for (int k = 0; k < kScopeSeriesCount; ++k)
        drawn += form.Plot().PointsDrawn(k);
    state.counters["points_in_store"] = double(kSamples) * kScopeSeriesCount;
    state.counters["points_drawn"] = double(drawn);
    state.counters["median_ms"] = wallMs.median;
    state.counters["cpu_median_ms"] = cpuMs.median;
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

// Runs steps from a timer, one after the other, each until it says it is
// done: the terminal's session runs its own loop meanwhile, so nothing may
// wait in place. A step not done within the limit ends the steps.
class Steps : public QObject {
public:
    using Step = std::function<bool()>;
    explicit Steps(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_next < m_steps.size() && m_steps[m_next]()) {
                ++m_next;
                m_since.restart();
            } else if (m_since.elapsed() > 60000) {
                m_failed = true;
                m_next = m_steps.size();
            }
            if (m_next >= m_steps.size()) {
                m_timer.stop();
                TerminalClosed = 1;
            }
        });
    }
    void Start()
    {
        m_since.start();
        m_timer.start();
    }
    bool Failed() const { return m_failed; }

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_failed = false;
    QTimer m_timer;
    QElapsedTimer m_since;
};

// A live run with the default 5 s frame, autoscrolled, nothing saved, in the
// program's own scope window while the terminal is online: the CPU of this
// process (windows, terminal loop, reader thread, link) over its wall time.
void BM_LiveRunCpu(benchmark::State& state)
{
    QProcess sim;
    const int port = StartSimulatedDrive(sim);
    if (port == 0) {
        state.SkipWithError("the simulated drive did not start");
        return;
    }
    if (Window().isVisible())
        Window().close(); // the redraws' window
    Settings.LinkIsEthernet = 1;
    SetIpAddress(Settings, QStringLiteral("127.0.0.1"));
    Settings.TcpPort = uint32_t(port);
    Settings.BoardNodeId = 1;
    std::vector<double> shares, windowShares;
    bool failed = false;
    for (auto _ : state) {
        TFormMotorFdbStd& form = *FormMotorFdbStd;
        double cpu0 = 0, window0 = 0;
        QElapsedTimer phase, wall;
        Steps steps({
            [] { return TerminalOnline == 1 && BoardIdentPending == 0; },
            [&] {
                form.show(); // the defaults of a show: 5 s frame, autoscroll
                form.ClearAllSeries();
                // No UI service is installed: "Save data to file?" is answered No.
                form.Session().Start(1);
                phase.start();
                return true;
            },
            [&] { return phase.elapsed() >= 1000; }, // past the start skip and the first frame
            [&] {
                cpu0 = ProcessCpuSeconds();
                window0 = ThreadCpuMs();
                wall.start();
                return true;
            },
            [&] {
                if (wall.elapsed() < kLiveSeconds * 1000)
                    return false;
                const double seconds = double(wall.nsecsElapsed()) * 1e-9;
                shares.push_back((ProcessCpuSeconds() - cpu0) / seconds * 100);
                windowShares.push_back((ThreadCpuMs() - window0) * 1e-3 / seconds * 100);
                form.BitBtnStopClick();
                form.close();
                return true;
            },
        });
        steps.Start();
        TerminalClosed = 1;
        Terminal->RunSession(false); // returns when the steps have closed the terminal
        failed = failed || steps.Failed();
    }
    g_liveCpu = SpreadOf(shares);
    g_liveWindowCpu = SpreadOf(windowShares);
    if (failed)
        state.SkipWithError("the terminal did not come online or the run did not end");
    state.counters["cpu_percent"] = g_liveCpu.median;
    state.counters["window_cpu_percent"] = g_liveWindowCpu.median;
    state.counters["target_percent"] = kLiveCpuTarget;
    CloseComm();
    sim.kill();
    sim.waitForFinished(2000);
}
BENCHMARK(BM_LiveRunCpu)->Unit(benchmark::kSecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    // The real screen where there is one; offscreen, the live run's figure is not the user's.
    const bool onScreen = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? !qEnvironmentVariableIsEmpty("DISPLAY")
                                                                          : qgetenv("QT_QPA_PLATFORM") == "xcb";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", onScreen ? "xcb" : "offscreen");
    // A private settings folder: the windows start as on a new machine.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    // The program's windows, made as the program makes them, for the drive's board.
    CreateForms(SplashTime::AfterTheWindows); // no splash: ShowSplash is not called
    Settings.TargetBoard = 2;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Wall time counts what other processes took from this one; the CPU
    // time of the redraw's thread is the figure of a quiet machine.
    std::printf("\nmedian (lowest..highest) of the runs; a redraw = the plot handed the view and the chart's whole\n"
                "repaint grabbed into a pixmap (QWidget::grab), not a frame put on the screen\n");
    std::printf("%-58s %-24s %-24s %s\n", "figure", "wall", "cpu", "target");
    std::printf("%-58s %-21s ms %-21s ms <= %.1f ms  %s\n", "scope, full view of a 10-minute run (1.5 M points)",
                SpreadText(g_fullViewMs, 1).c_str(), SpreadText(g_fullViewCpuMs, 1).c_str(), kFrameBudgetMs,
                g_fullViewMs.median <= kFrameBudgetMs ? "met" : "missed");
    std::printf("%-58s %-21s ms %-21s ms <= %.1f ms  %s\n", "scope, 5 s view of the same run", SpreadText(g_fiveSecondsMs, 1).c_str(),
                SpreadText(g_fiveSecondsCpuMs, 1).c_str(), kFrameBudgetMs,
                g_fiveSecondsMs.median <= kFrameBudgetMs ? "met" : "missed");
    std::printf("%-58s %-24s %-21s %%  <= %.1f %%  %s\n", "scope, live run, 5 s frame, terminal online, share of a core", "",
                SpreadText(g_liveCpu, 1).c_str(), kLiveCpuTarget, g_liveCpu.median <= kLiveCpuTarget ? "met" : "missed");
    std::printf("%-58s %-24s %-21s %%\n", "  of which the windows' thread (terminal loop, drain, redraw)", "",
                SpreadText(g_liveWindowCpu, 1).c_str());
    std::printf("  (live run %s)\n", onScreen ? "in windows on the X display" : "offscreen: no X display, not the user's figure");
    return 0;
}
