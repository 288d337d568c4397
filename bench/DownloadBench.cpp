// The application download of a 256 KiB image (4096 blocks) to the simulated
// board, over loopback TCP and over a pseudo-terminal, with and without the
// exchange's deliberate pauses. Per block it reports the wall time and the
// processor time of the downloading thread (our own code: the download, the
// block transfer, the exchange and its framing; the simulated board runs on
// threads of its own), and at the end sets that beside the time the same
// block needs on a real serial line at 115200 baud: its frame bytes at 10 bits
// each plus the pause after each reply.
#include "app/Settings.h"
#include "bench/SimLink.h"
#include "compiler/CompileContext.h"
#include "ide/Download.h"
#include "link/Exchange.h"
#include "link/Serial.h"
#include "sim/SimBoard.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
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

// Keeps each run's figures for the table at the end.
class BlockReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred) {
                Figures& f = m_figures[run.benchmark_name()];
                f.cpuUs = run.counters.at("cpu_us/block").value;
                f.wallUs = 1e6 / run.counters.at("blocks/s").value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintTable() const
    {
        std::printf("\nper 64-byte block; line = %d frame bytes x 10 bits / 115200 baud + 3 reply pauses of 1 ms = %.0f us\n",
                    kBlockFrameBytes, kLineUsPerBlock);
        std::printf("%-32s %12s %12s %14s\n", "run", "wall us", "our cpu us", "line / cpu");
        for (bool tcp : {true, false})
            for (bool pauses : {true, false}) {
                const std::string name = Name(tcp, pauses);
                const Figures f = Find(name);
                std::printf("%-32s %12.1f %12.1f %14.1f\n", name.c_str(), f.wallUs, f.cpuUs,
                            f.cpuUs > 0 ? kLineUsPerBlock / f.cpuUs : 0.0);
            }
        std::printf("with_pauses: the serial reply pause spins its last 0.3 ms, which counts as our cpu there;\n"
                    "without_pauses is the cost of our own code alone. line / cpu > 1: our code keeps up with the line.\n");
    }

private:
    struct Figures {
        double cpuUs = 0;
        double wallUs = 0;
    };
    Figures Find(const std::string& name) const
    {
        for (const auto& [key, value] : m_figures)
            if (key.rfind(name, 0) == 0)
                return value;
        return {};
    }
    std::map<std::string, Figures> m_figures;
};

} // namespace

int main(int argc, char** argv)
{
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
                ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    BlockReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintTable();
    SerialPort = nullptr;
    board.Stop();
    return 0;
}
