// The scope window with ten minutes of samples (150,000 samples, 1.5M
// points): a redraw of the full view, paired with a redraw of a 5 s window of
// the same run (its anchor: the chart's repaint with few points), and the
// program's CPU during a live run with the default 5 s time frame against the
// simulated drive in a process of its own, paired with the same session
// while the terminal is online and the scope stands (its anchor: what the
// terminal's polling costs alone). A "redraw" here is the plot reduced per
// pixel column and the chart's whole repaint grabbed into a pixmap
// (QWidget::grab), not a frame put on the screen. The pairs run in turn
// first, so that a load on the machine falls on both alike; each figure is
// the median of the rounds with the lowest and highest, beside its anchor's,
// the ratio or difference of each round and the target. The live run is
// measured as the user has it: the program's windows made as it makes them,
// the terminal online against the drive (its loop running, polling the
// board status) and the scope window shown on the screen: on the X display
// when DISPLAY is set (run it under xvfb-run -a), else offscreen, which the
// figure then says.
//   scope_bench [REDRAW_ROUNDS] [LIVE_ROUNDS]
#include "app/Forms.h"
#include "platform/settings/Settings.h"
#include "bench/Paired.h"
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
constexpr double kFrameBudgetMs = 16; // one frame of a 60 Hz display
// What a live run may add to the share of a core the terminal's polling
// takes alone in the same session.
constexpr double kLiveCpuTarget = 5;
constexpr int kLiveSeconds = 10;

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

// Redraws of the 5 s window (0, the anchor) and of the full view (1) in
// rounds: the plot handed the view, and the chart painted whole.
PairedTimes RedrawPairs(int rounds)
{
    TFormMotorFdbStd& form = Window();
    if (form.Store(0).Size() != size_t(kSamples))
        LoadIntoWindow(form, ParseFdbSampleBytes(TenMinutesFile()));
    const std::pair<double, double> views[2] = {{300000, 305000}, {0, kSamples * 4.0}};
    return PairedRounds(
        rounds, [&](int k) { form.SetBottomRange({views[k].first, views[k].second}); },
        [&](int) {
            form.RedrawNow();
            form.ChartView->grab();
        });
}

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

// The shares of a core of this process (windows, terminal loop, reader
// thread, link) over its wall time, in each round: a live run and the terminal
// online alone, and the difference.
struct LiveShares {
    std::vector<double> live, anchor, added;
    bool failed = false;
};

// Rounds of one terminal session each: a live run with the default 5 s frame,
// autoscrolled, nothing saved, in the program's own scope window, and the
// same session with the scope stopped, in turn first.
LiveShares LiveRuns(int rounds)
{
    LiveShares shares;
    QProcess sim;
    const int port = StartSimulatedDrive(sim);
    if (port == 0) {
        shares.failed = true;
        return shares;
    }
    if (Window().isVisible())
        Window().close(); // the redraws' window
    Settings.LinkIsEthernet = 1;
    SetIpAddress(Settings, QStringLiteral("127.0.0.1"));
    Settings.TcpPort = uint32_t(port);
    Settings.BoardNodeId = 1;
    for (int i = 0; i < rounds; ++i) {
        TFormMotorFdbStd& form = *FormMotorFdbStd;
        double live = -1, anchor = -1, cpu0 = 0;
        QElapsedTimer phase, wall;
        // A second past the start of what runs, then kLiveSeconds measured into share.
        const auto measured = [&](double* share) {
            return std::vector<Steps::Step>{
                [&] {
                    phase.start();
                    return true;
                },
                [&] { return phase.elapsed() >= 1000; }, // past the start skip and the first frame
                [&] {
                    cpu0 = ProcessCpuSeconds();
                    wall.start();
                    return true;
                },
                [&, share] {
                    if (wall.elapsed() < kLiveSeconds * 1000)
                        return false;
                    *share = (ProcessCpuSeconds() - cpu0) / (double(wall.nsecsElapsed()) * 1e-9) * 100;
                    return true;
                },
            };
        };
        std::vector<Steps::Step> liveRun{[&] {
            form.show(); // the defaults of a show: 5 s frame, autoscroll
            form.ClearAllSeries();
            // No UI service is installed: "Save data to file?" is answered No.
            form.Session().Start(1);
            return true;
        }};
        for (Steps::Step& step : measured(&live))
            liveRun.push_back(std::move(step));
        liveRun.push_back([&] {
            form.BitBtnStopClick();
            form.close();
            return true;
        });
        const std::vector<Steps::Step> alone = measured(&anchor);
        std::vector<Steps::Step> steps{[] { return TerminalOnline == 1 && BoardIdentPending == 0; }};
        using Part = const std::vector<Steps::Step>*;
        for (Part part : i % 2 == 0 ? std::vector<Part>{&alone, &liveRun} : std::vector<Part>{&liveRun, &alone})
            steps.insert(steps.end(), part->begin(), part->end());
        Steps run(std::move(steps));
        run.Start();
        TerminalClosed = 1;
        Terminal->RunSession(false); // returns when the steps have closed the terminal
        shares.failed = shares.failed || run.Failed();
        if (live >= 0 && anchor >= 0) {
            shares.live.push_back(live);
            shares.anchor.push_back(anchor);
            shares.added.push_back(live - anchor);
        }
    }
    CloseComm();
    sim.kill();
    sim.waitForFinished(2000);
    return shares;
}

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
    const int redrawRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const int liveRounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const PairedTimes redraws = RedrawPairs(redrawRounds);
    const LiveShares live = LiveRuns(liveRounds);
    // Wall time counts what other processes took from this one; the CPU
    // time of the redraw's thread is the figure of a quiet machine.
    std::printf("median (lowest..highest) of the rounds, each paired with its anchor in turn first; a redraw = the\n"
                "plot handed the view and the chart's whole repaint grabbed into a pixmap (QWidget::grab), not a\n"
                "frame put on the screen; its time is the CPU time of the window's thread\n");
    std::printf("%-52s %-22s %-22s %-22s %s\n", "figure", "", "anchor", "ratio / difference", "target");
    const auto with = [](const Spread& s, const char* unit) { return SpreadText(s, 1) + unit; };
    const Spread& full = redraws.cpuMs[1];
    const Spread& fiveSeconds = redraws.cpuMs[0];
    std::printf("%-52s %-22s %-22s %-22s <= %.1f ms  %s\n", "redraw, full view of a 10-minute run (1.5 M points)",
                with(full, " ms").c_str(), with(fiveSeconds, " ms").c_str(), SpreadText(redraws.cpuRatio, 2).c_str(),
                kFrameBudgetMs, full.median <= kFrameBudgetMs ? "met" : "missed");
    std::printf("  (%d rounds; anchor: a redraw of a 5 s window of the same run%s)\n", redrawRounds,
                fiveSeconds.median > kFrameBudgetMs ? "; it misses the frame itself on this machine" : "");
    if (live.live.empty()) {
        std::printf("%-52s no figure: %s\n", "live run", "the drive did not start or the terminal did not come online");
    } else {
        const Spread added = SpreadOf(live.added);
        std::printf("%-52s %-22s %-22s %-22s <= %.1f %%  %s\n", "live run, 5 s frame, share of a core",
                    with(SpreadOf(live.live), " %").c_str(), with(SpreadOf(live.anchor), " %").c_str(),
                    with(added, " %").c_str(), kLiveCpuTarget, added.median <= kLiveCpuTarget ? "met" : "missed");
        std::printf("  (%d rounds; anchor: the terminal online in the same session, the scope stopped; the target is\n"
                    "  the difference, what the live run adds; %s%s)\n",
                    int(live.live.size()), onScreen ? "in windows on the X display" : "offscreen: no X display, not the user's figure",
                    live.failed ? "; a round did not end" : "");
    }
    return 0;
}
