// The application download of a 256 KiB image (4096 blocks) to the simulated
// board, over loopback TCP and over a pseudo-terminal, with and without the
// exchange's deliberate pauses, as the program runs it: with its progress
// window ("Application Download", offscreen), whose bar moves and whose events
// are processed after every block. Per block it reports the wall time and the
// processor time of the downloading thread (our own code: the download, the
// progress window, the block transfer, the exchange and its framing; the
// simulated board runs on threads of its own), each the median of several
// downloads with their spread, and at the end sets that beside the time the
// same block needs on a real serial line at 115200 baud: its frame bytes at 10
// bits each plus the pause after each reply.
//   download_bench [--runs N] [benchmark options]
#include "app/settings/Settings.h"
#include "bench/SimLink.h"
#include "bench/Spread.h"
#include "compiler/CompileContext.h"
#include "ide/Download.h"
#include "ide/Trasm1.h"
#include "link/Exchange.h"
#include "link/Serial.h"
#include "sim/SimBoard.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr size_t kImageBytes = 256 * 1024;
constexpr double kBlocks = double(kImageBytes / 64);
SimBoard* g_board = nullptr;

// One block on the line: the data window write (73-byte request, 8-byte
// reply), the write command (11 and 8) and the status read (8 and 7), and the
// 1 ms pause after each of the three replies at 115200 baud.
constexpr int kBlockFrameBytes = 73 + 8 + 11 + 8 + 8 + 7;
constexpr double kLineUsPerBlock = kBlockFrameBytes * 10 * 1e6 / 115200.0 + 3 * 1000.0;

double ThreadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

void Download(benchmark::State& state, bool tcp, bool pauses)
{
    UseSimLink(*g_board, tcp);
    LinkPauses = pauses;
    double cpuUs = 0;
    for (auto _ : state) {
        const double before = ThreadCpuUs();
        TransmitApplication();
        cpuUs += ThreadCpuUs() - before;
    }
    LinkPauses = true;
    const double runs = double(state.iterations());
    state.counters["cpu_us/block"] = cpuUs / runs / kBlocks;
    state.counters["blocks/s"] = benchmark::Counter(runs * kBlocks, benchmark::Counter::kIsRate);
}

std::string Name(bool tcp, bool pauses)
{
    return std::string(tcp ? "tcp" : "pty") + "/download256k/" + (pauses ? "with_pauses" : "without_pauses");
}

// Keeps each download's figures for the table at the end.
class BlockReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                Figures& f = m_figures[run.run_name.function_name];
                f.cpuUs.push_back(run.counters.at("cpu_us/block").value);
                f.wallUs.push_back(1e6 / run.counters.at("blocks/s").value);
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintTable() const
    {
        std::printf("\nper 64-byte block, median (lowest..highest) of the downloads; line = %d frame bytes x 10 bits"
                    " / 115200 baud + 3 reply pauses of 1 ms = %.0f us\n",
                    kBlockFrameBytes, kLineUsPerBlock);
        std::printf("%-30s %-24s %-24s %10s %12s\n", "run", "wall us", "our cpu us", "line / cpu", "cpu % core");
        for (bool tcp : {true, false})
            for (bool pauses : {true, false}) {
                const std::string name = Name(tcp, pauses);
                const auto it = m_figures.find(name);
                if (it == m_figures.end())
                    continue;
                const Spread wall = SpreadOf(it->second.wallUs);
                const Spread cpu = SpreadOf(it->second.cpuUs);
                std::printf("%-30s %-24s %-24s %10.1f %12.2f\n", name.c_str(), SpreadText(wall, 1).c_str(), SpreadText(cpu, 1).c_str(),
                            cpu.median > 0 ? kLineUsPerBlock / cpu.median : 0.0,
                            wall.median > 0 ? 100 * cpu.median / wall.median : 0.0);
            }
        std::printf("without_pauses is the cost of our own code alone; line / cpu > 1: our code keeps up with the line.\n");
        const auto it = m_figures.find(Name(false, true));
        if (it != m_figures.end()) {
            const Spread wall = SpreadOf(it->second.wallUs);
            const Spread cpu = SpreadOf(it->second.cpuUs);
            std::printf("\ntarget: a download over the serial link (pty, with the pauses) takes %.2f %% of a core "
                        "(target ~1 %%: the pauses sleep)\n",
                        wall.median > 0 ? 100 * cpu.median / wall.median : 0.0);
        }
    }

private:
    struct Figures {
        std::vector<double> cpuUs;
        std::vector<double> wallUs;
    };
    std::map<std::string, Figures> m_figures;
};

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--runs")) {
            runs = std::max(1, std::atoi(argv[i + 1]));
            for (int k = i; k + 2 <= argc; ++k)
                argv[k] = argv[k + 2];
            argc -= 2;
            break;
        }
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    TTrasm progress;
    SetTransmitView(&progress);
    // A private settings folder and a source with its image.
    QTemporaryDir home;
    setenv("XDG_DATA_HOME", QFile::encodeName(home.path()).constData(), 1);
    CurrentFileName = home.filePath(QStringLiteral("bench.mrv"));
    QFile image(home.filePath(QStringLiteral("bench.BOBJ")));
    if (!image.open(QIODevice::WriteOnly))
        return 1;
    std::vector<char> bytes(kImageBytes);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 31 + (i >> 8));
    image.write(bytes.data(), qint64(bytes.size()));
    image.close();

    SimBoard board("kxr");
    if (!board.Start()) {
        std::fprintf(stderr, "simulated board: %s\n", board.Error().c_str());
        return 1;
    }
    g_board = &board;
    LinkBenchComPort(board);
    TSerial serial;
    SerialPort = &serial;

    for (bool tcp : {true, false})
        for (bool pauses : {true, false})
            benchmark::RegisterBenchmark(Name(tcp, pauses).c_str(), Download, tcp, pauses)
                ->UseRealTime()
                ->Iterations(1)
                ->Repetitions(runs)
                ->ReportAggregatesOnly(false)
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    BlockReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    SetTransmitView(nullptr);
    SerialPort = nullptr;
    board.Stop();
    return 0;
}
