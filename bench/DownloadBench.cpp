// The application download of a 256 KiB image (4096 blocks) to the simulated
// board, over loopback TCP and over a pseudo-terminal, with and without the
// exchange's deliberate pauses, as the program runs it: with its progress
// window ("Application Download", offscreen), whose bar moves and whose events
// are processed after every block. The simulated board runs as a process of
// its own (morvan-sim beside the benchmarks' folder), so that the CPU of this
// process is the program's alone. Per block it reports the wall time, the
// CPU of the whole process and that of the downloading thread, each the
// median of several downloads with their spread, and sets that beside the
// time the same block needs on a real serial line at 115200 baud: its frame
// bytes at 10 bits each plus the pause after each reply.
// A pseudo-terminal takes no time on the line, so a download there makes
// about four exchanges in the time a real line makes one. The serial download
// with the pauses is therefore run twice: on the bare pseudo-terminal, and
// with a second board that answers as late as a line at 115200 baud would
// (morvan-sim --line-time): the share of a core that a user's download takes.
// Each serial download with the pauses is paired with a floor run right after
// it, on the same board: the same three exchanges per block (a 32-register
// write, a 1-register write and a 1-register read) by bare system calls
// (discard the input, write, one wait and one read for the reply, sleep the
// pause), nothing else. Its CPU is what the waits themselves cost on this
// machine, the least any program can spend on the same traffic.
// What the user waits for is the wall time: on the board that answers at line
// speed it is set beside the line's limit (the frame bytes at 10 bits each at
// 115200 baud plus the exchange's pauses) and beside the floor's of the same
// repetition.
//   download_bench [--runs N] [--sim PATH_TO_morvan-sim] [benchmark options]
#include "app/settings/Settings.h"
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
constexpr double kCpuTargetPercent = 1;
// The wall time of a download on a line-speed board, against the floor's.
constexpr double kWallTarget = 1.05;

// One block on the line: the data window write (73-byte request, 8-byte
// reply), the write command (11 and 8) and the status read (8 and 7), and the
// 1 ms pause after each of the three replies at 115200 baud.
constexpr int kBlockFrameBytes = 73 + 8 + 11 + 8 + 8 + 7;
constexpr double kLineUsPerBlock = kBlockFrameBytes * 10 * 1e6 / 115200.0 + 3 * 1000.0;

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
    double cpuUs = 0, threadUs = 0;
    std::vector<double> floorCpu, floorWall;
    for (auto _ : state) {
        const double before = ProcessCpuUs(), threadBefore = ThreadCpuUs();
        TransmitApplication(ImagePathForSource(CurrentFileName));
        cpuUs += ProcessCpuUs() - before;
        threadUs += ThreadCpuUs() - threadBefore;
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
    state.counters["thread_us/block"] = threadUs / runs / kBlocks;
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
    static const std::vector<std::pair<Line, bool>> runs{{Line::Tcp, true},  {Line::Tcp, false},
                                                         {Line::Pty, true},  {Line::Pty, false},
                                                         {Line::PtyLineTime, true}};
    return runs;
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
                f.threadUs.push_back(run.counters.at("thread_us/block").value);
                f.wallUs.push_back(1e6 / run.counters.at("blocks/s").value);
                if (const auto floor = run.counters.find("floor_cpu_us/block"); floor != run.counters.end()) {
                    f.floorCpuUs.push_back(floor->second.value);
                    f.floorWallUs.push_back(run.counters.at("floor_wall_us/block").value);
                }
            }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintTable() const
    {
        std::printf("\nper 64-byte block, median (lowest..highest) of the downloads; line = %d frame bytes x 10 bits"
                    " / 115200 baud + 3 reply pauses of 1 ms = %.0f us\n",
                    kBlockFrameBytes, kLineUsPerBlock);
        std::printf("%-32s %-24s %-24s %-24s %10s %12s %-20s\n", "run", "wall us", "process cpu us", "its thread cpu us",
                    "line / cpu", "cpu % core", "wall / line");
        for (const auto& [line, pauses] : Runs()) {
            const std::string name = Name(line, pauses);
            const auto it = m_figures.find(name);
            if (it == m_figures.end())
                continue;
            const Spread wall = SpreadOf(it->second.wallUs);
            const Spread cpu = SpreadOf(it->second.cpuUs);
            std::printf("%-32s %-24s %-24s %-24s %10.1f %12.2f %-20s\n", name.c_str(), SpreadText(wall, 1).c_str(),
                        SpreadText(cpu, 1).c_str(), SpreadText(SpreadOf(it->second.threadUs), 1).c_str(),
                        cpu.median > 0 ? kLineUsPerBlock / cpu.median : 0.0, Share(cpu, wall),
                        line == Line::Tcp ? "-" : SpreadText(OverLine(it->second.wallUs), 2).c_str());
            if (!it->second.floorCpuUs.empty()) {
                const Spread floorWall = SpreadOf(it->second.floorWallUs);
                const Spread floorCpu = SpreadOf(it->second.floorCpuUs);
                std::printf("%-32s %-24s %-24s %-24s %10s %12.2f %-20s\n", "  floor (bare calls), paired",
                            SpreadText(floorWall, 1).c_str(), SpreadText(floorCpu, 1).c_str(), "", "",
                            Share(floorCpu, floorWall), SpreadText(OverLine(it->second.floorWallUs), 2).c_str());
            }
        }
        std::printf("without_pauses is the cost of our own code alone; line / cpu > 1: our code keeps up with the line.\n"
                    "pty_line_time: the board answers as late as a line at 115200 baud would (morvan-sim --line-time).\n");
        std::printf("\n%-76s %10s %10s\n", "figure", "measured", "target");
        const auto figure = [this](Line line, const char* text, bool target) {
            const auto it = m_figures.find(Name(line, true));
            if (it == m_figures.end())
                return;
            const double share = Share(SpreadOf(it->second.cpuUs), SpreadOf(it->second.wallUs));
            if (target)
                std::printf("%-76s %8.2f %% %8.2f %%  %s\n", text, share, kCpuTargetPercent,
                            share <= kCpuTargetPercent ? "met" : "missed");
            else
                std::printf("%-76s %8.2f %%\n", text, share);
            if (!it->second.floorCpuUs.empty())
                std::printf("%-76s %8.2f %%\n", "  the same traffic by bare system calls on this machine (floor)",
                            Share(SpreadOf(it->second.floorCpuUs), SpreadOf(it->second.floorWallUs)));
        };
        // The wall time, which the user waits for, on the board that answers at line speed.
        if (const auto it = m_figures.find(Name(Line::PtyLineTime, true)); it != m_figures.end()) {
            std::vector<double> seconds, overFloor;
            for (size_t i = 0; i < it->second.wallUs.size(); ++i) {
                seconds.push_back(it->second.wallUs[i] * kBlocks / 1e6);
                if (i < it->second.floorWallUs.size() && it->second.floorWallUs[i] > 0)
                    overFloor.push_back(it->second.wallUs[i] / it->second.floorWallUs[i]);
            }
            const Spread ratio = SpreadOf(overFloor);
            std::printf("%-76s %s s\n", "download of 256 KiB over the serial link at 115200 baud, wall time",
                        SpreadText(SpreadOf(seconds), 2).c_str());
            std::printf("%-76s %.2f s\n", "  the line's limit: 10 bits a byte at 115200 baud and the reply pauses",
                        kLineUsPerBlock * kBlocks / 1e6);
            std::printf("%-76s %s\n", "  wall time / the line's limit", SpreadText(OverLine(it->second.wallUs), 2).c_str());
            std::printf("%-76s %s\n", "  the floor's wall time / the line's limit (bare calls, paired)",
                        SpreadText(OverLine(it->second.floorWallUs), 2).c_str());
            std::printf("%-76s %-20s target <= %.2f  %s\n", "  wall time / the floor's of the same repetition",
                        SpreadText(ratio, 2).c_str(), kWallTarget,
                        overFloor.empty() ? "no figure" : ratio.median <= kWallTarget ? "met" : "missed");
        }
        figure(Line::PtyLineTime, "download over the serial link at 115200 baud, CPU of the program", true);
        figure(Line::Pty, "the same on a bare pty, no time on the line (4x the exchanges a second)", false);
    }

private:
    struct Figures {
        std::vector<double> cpuUs;
        std::vector<double> threadUs;
        std::vector<double> wallUs;
        std::vector<double> floorCpuUs;
        std::vector<double> floorWallUs;
    };
    // Each wall time per block over the line's limit per block.
    static Spread OverLine(const std::vector<double>& wallUs)
    {
        std::vector<double> ratios;
        for (const double us : wallUs)
            ratios.push_back(us / kLineUsPerBlock);
        return SpreadOf(ratios);
    }
    static double Share(const Spread& cpu, const Spread& wall) { return wall.median > 0 ? 100 * cpu.median / wall.median : 0.0; }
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
