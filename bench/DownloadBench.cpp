// The application download of a 256 KiB image (4096 blocks) to the simulated
// board over a pseudo-terminal with the exchange's pauses, as the program
// runs it: with its progress window ("Application Download", offscreen),
// whose bar moves and whose events are processed after every block. The
// simulated board runs as a process of its own (morvan-sim beside the
// benchmarks' folder), so that the CPU of this process is the program's
// alone. A pseudo-terminal takes no time on the line, so a download there
// makes about four exchanges in the time a real line makes one; the download
// is therefore run on the bare pseudo-terminal and on a second board that
// answers as late as a line at 115200 baud would (morvan-sim --line-time):
// the share of a core that a user's download takes.
// Each download is paired with a floor run right after it, on the same
// board: the same three exchanges per block (a 32-register write, a
// 1-register write and a 1-register read) by bare system calls (discard the
// input, write, one wait and one read for the reply, sleep the pause),
// nothing else. Its CPU is what the waits themselves cost on this machine,
// the least any program can spend on the same traffic, so the share of a
// core is set beside the floor's and the target is the ratio of each pair:
// the floor's share is no target the program could meet. What the user
// waits for is the wall time, set beside the floor's of the same repetition.
// Every figure is the median of the repetitions, with the lowest and highest.
//   download_bench [--runs N] [--sim PATH_TO_morvan-sim] [benchmark options]
#include "platform/settings/Settings.h"
#include "bench/Clocks.h"
#include "bench/SimLink.h"
#include "bench/SimProcess.h"
#include "bench/Spread.h"
#include "compiler/CompileContext.h"
#include "ide/build/BuildReports.h"
#include "ide/download/Download.h"
#include "ide/download/Trasm1.h"
#include "link/Exchange.h"
#include "link/Crc16.h"
#include "link/Serial.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kImageBytes = 256 * 1024;
constexpr double kBlocks = double(kImageBytes / 64);
// The board on the bare pseudo-terminal and TCP, and the one that answers at line speed.
SimProcess* g_board = nullptr;
SimProcess* g_lineBoard = nullptr;
constexpr int kLineComPort = kBenchComPort + 1;
constexpr int kFloorBlocks = 1024;
// The program's share of a core during a serial download, against the
// floor's of the same repetition: the waits themselves cost the floor's share
// on this machine, which no program can go below; the program may spend as
// much again on its own work (the frames, the CRC, the progress window).
constexpr double kCpuOverFloorTarget = 2.0;
// The wall time of a download on a line-speed board, against the floor's.
constexpr double kWallTarget = 1.05;


// The bare floor: one exchange by plain system calls, the reply awaited with
// one poll and taken with one read; false when no whole reply came.
bool FloorExchange(int fd, std::vector<uint8_t> request, size_t replyBytes, bool pause)
{
    const uint16_t crc = Crc16(request.data(), uint8_t(request.size()));
    request.push_back(uint8_t(crc >> 8));
    request.push_back(uint8_t(crc & 0xFF));
    tcflush(fd, TCIFLUSH);
    if (write(fd, request.data(), request.size()) != ssize_t(request.size()))
        return false;
    uint8_t reply[256];
    size_t got = 0;
    while (got < replyBytes) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 1500) <= 0)
            return false;
        const ssize_t n = read(fd, reply + got, replyBytes - got);
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    if (pause) {
        timespec until{};
        clock_gettime(CLOCK_MONOTONIC, &until);
        until.tv_nsec += 1'000'000;
        if (until.tv_nsec >= 1'000'000'000) {
            until.tv_nsec -= 1'000'000'000;
            ++until.tv_sec;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
    return true;
}

struct Floor {
    double cpuUs = 0;  // per block, this process
    double wallUs = 0; // per block
};

// kFloorBlocks blocks of the floor on the board's pseudo-terminal at 115200 baud.
Floor FloorRun(const SimProcess& board)
{
    const int fd = open(board.PtyPath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    cfsetispeed(&t, B115200);
    cfsetospeed(&t, B115200);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
    // Registers 0x0200.. of unit 1: a window of 32, a command after it, and its read.
    std::vector<uint8_t> window{1, 16, 0x02, 0x00, 0, 32, 64};
    for (int i = 0; i < 64; ++i)
        window.push_back(uint8_t(i));
    const std::vector<uint8_t> command{1, 16, 0x02, 0x20, 0, 1, 2, 0x02, 0x02};
    const std::vector<uint8_t> status{1, 3, 0x02, 0x20, 0, 1};
    const double cpu0 = ProcessCpuUs(), wall0 = WallUs();
    int blocks = 0;
    for (; blocks < kFloorBlocks; ++blocks)
        if (!FloorExchange(fd, window, 8, true) || !FloorExchange(fd, command, 8, true) || !FloorExchange(fd, status, 7, true))
            break;
    const Floor floor{(ProcessCpuUs() - cpu0) / std::max(1, blocks), (WallUs() - wall0) / std::max(1, blocks)};
    close(fd);
    return blocks == kFloorBlocks ? floor : Floor{};
}

// The links a download runs on.
enum class Line { Tcp, Pty, PtyLineTime };

void Download(benchmark::State& state, Line line, bool pauses)
{
    const bool tcp = line == Line::Tcp;
    const SimProcess& board = line == Line::PtyLineTime ? *g_lineBoard : *g_board;
    UseSimLink(board, tcp, line == Line::PtyLineTime ? kLineComPort : kBenchComPort);
    LinkPauses = pauses;
    double cpuUs = 0;
    std::vector<double> floorCpu, floorWall;
    for (auto _ : state) {
        const double before = ProcessCpuUs();
        TransmitApplication(ImagePathForSource(CurrentFileName));
        cpuUs += ProcessCpuUs() - before;
        if (!tcp && pauses) {
            state.PauseTiming();
            const Floor floor = FloorRun(board);
            floorCpu.push_back(floor.cpuUs);
            floorWall.push_back(floor.wallUs);
            state.ResumeTiming();
        }
    }
    LinkPauses = true;
    const double runs = double(state.iterations());
    state.counters["cpu_us/block"] = cpuUs / runs / kBlocks;
    state.counters["blocks/s"] = benchmark::Counter(runs * kBlocks, benchmark::Counter::kIsRate);
    if (!floorCpu.empty()) {
        state.counters["floor_cpu_us/block"] = SpreadOf(floorCpu).median;
        state.counters["floor_wall_us/block"] = SpreadOf(floorWall).median;
    }
}

std::string Name(Line line, bool pauses)
{
    const char* link = line == Line::Tcp ? "tcp" : line == Line::Pty ? "pty" : "pty_line_time";
    return std::string(link) + "/download256k/" + (pauses ? "with_pauses" : "without_pauses");
}

// The runs, in the order they run and are shown: a board answering at line
// speed only matters with the pauses.
const std::vector<std::pair<Line, bool>>& Runs()
{
    static const std::vector<std::pair<Line, bool>> runs{{Line::Pty, true}, {Line::PtyLineTime, true}};
    return runs;
}

// Keeps each download's figures, and the floor run right after it, for the
// table at the end; Google Benchmark's own lines are not printed (they are
// no pair).
class BlockReporter : public benchmark::ConsoleReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                const auto floor = run.counters.find("floor_cpu_us/block");
                if (floor == run.counters.end() || floor->second.value <= 0)
                    continue; // no pair: the floor did not run through
                Figures& f = m_figures[run.run_name.function_name];
                f.cpuShare.push_back(Share(run.counters.at("cpu_us/block").value, 1e6 / run.counters.at("blocks/s").value));
                f.floorShare.push_back(Share(floor->second.value, run.counters.at("floor_wall_us/block").value));
                f.cpuOverFloor.push_back(f.cpuShare.back() / std::max(f.floorShare.back(), 1e-6));
                f.wallOverFloor.push_back(1e6 / run.counters.at("blocks/s").value /
                                          std::max(run.counters.at("floor_wall_us/block").value, 1e-6));
            }
    }
    void PrintTable() const
    {
        std::printf("each download of 256 KiB paired with a floor run right after it on the same board: the same\n"
                    "three exchanges a block by bare system calls, which cost the least any program can spend on\n"
                    "that traffic; ratio = the download's figure / the floor's of the same repetition, median\n"
                    "(lowest..highest) of the repetitions.\n");
        std::printf("%-48s %-22s %-22s %-20s %s\n", "figure", "download", "floor (anchor)", "ratio", "target");
        const auto row = [](const char* figure, const std::vector<double>& ours, const std::vector<double>& floor,
                            const std::vector<double>& ratio, double target) {
            const Spread r = SpreadOf(ratio);
            std::printf("%-48s %-22s %-22s %-20s <= %.2f  %s\n", figure, (SpreadText(SpreadOf(ours), 2) + " %").c_str(),
                        (SpreadText(SpreadOf(floor), 2) + " %").c_str(), SpreadText(r, 2).c_str(), target,
                        ratio.empty() ? "no figure" : r.median <= target ? "met" : "missed");
        };
        if (const auto it = m_figures.find(Name(Line::PtyLineTime, true)); it != m_figures.end()) {
            const Figures& f = it->second;
            row("serial link at 115200 baud, CPU % of a core", f.cpuShare, f.floorShare, f.cpuOverFloor,
                kCpuOverFloorTarget);
            const Spread wall = SpreadOf(f.wallOverFloor);
            std::printf("%-48s %-45s %-20s <= %.2f  %s\n", "  the same, the wall time the user waits", "",
                        SpreadText(wall, 2).c_str(), kWallTarget, wall.median <= kWallTarget ? "met" : "missed");
        }
        if (const auto it = m_figures.find(Name(Line::Pty, true)); it != m_figures.end())
            row("bare pty, CPU % of a core", it->second.cpuShare, it->second.floorShare, it->second.cpuOverFloor,
                kCpuOverFloorTarget);
        std::printf("(serial link at 115200 baud: the board answers as late as a line at that speed would,\n"
                    "morvan-sim --line-time; bare pty: no time on the line, about 4x the exchanges a second)\n");
    }

private:
    struct Figures {
        std::vector<double> cpuShare, floorShare, cpuOverFloor, wallOverFloor;
    };
    static double Share(double cpuUs, double wallUs) { return wallUs > 0 ? 100 * cpuUs / wallUs : 0.0; }
    std::map<std::string, Figures> m_figures;
};

} // namespace

int main(int argc, char** argv)
{
    int runs = 5;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string sim = self.substr(0, self.rfind('/') + 1) + "../sim/morvan-sim";
    for (int i = 1; i + 1 < argc;) {
        if (!std::strcmp(argv[i], "--runs"))
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--sim"))
            sim = argv[i + 1];
        else {
            ++i;
            continue;
        }
        for (int k = i; k + 2 <= argc; ++k)
            argv[k] = argv[k + 2];
        argc -= 2;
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

    SimProcess board, lineBoard;
    if (!board.Start(sim, {"--board", "kxr"}) || !lineBoard.Start(sim, {"--board", "kxr", "--no-tcp", "--line-time"})) {
        std::fprintf(stderr, "simulated board: %s does not start\n", sim.c_str());
        return 1;
    }
    g_board = &board;
    g_lineBoard = &lineBoard;
    LinkBenchComPort(board);
    LinkBenchComPort(lineBoard, kLineComPort);
    TSerial serial;
    SerialPort = &serial;

    for (const auto& [line, pauses] : Runs())
        benchmark::RegisterBenchmark(Name(line, pauses).c_str(), Download, line, pauses)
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
    lineBoard.Stop();
    return 0;
}
