// The time of one register read through the program's exchange against the
// simulated board, beside a plain libmodbus client doing the same reads on
// the same board: on loopback TCP and over a pseudo-terminal, for reads of 1
// and 125 registers, with the exchange's deliberate pauses (1 ms after a TCP
// read, the reply pause of the serial link at 115200 baud) and without them
// (the cost of our own code). With the pauses, the libmodbus client waits the
// same pause after each read, as the exchange does, so both do the same.
// The runs are paired: each round reads with ours and with libmodbus one
// right after the other, in turn first, so that a load on the machine falls
// on both alike; each figure is the median of the rounds with the lowest and
// highest beside it, and every ratio is time ours / time libmodbus of one
// round (below 1: ours is quicker). The simulated board runs as a process of
// its own (morvan-sim beside the benchmarks' folder), so that its work is not
// counted as ours.
//   link_bench [--sim PATH_TO_morvan-sim] [--rounds N] [--reads N]
#include "platform/settings/Settings.h"
#include "bench/Clocks.h"
#include "bench/SimLink.h"
#include "bench/SimProcess.h"
#include "bench/Spread.h"
#include "link/Exchange.h"
#include "link/LinkState.h"
#include "link/Serial.h"

#include <modbus.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

// Time per read within this of libmodbus's, in every row.
constexpr double kRatioTarget = 1.2;
// The serial link's reply pause at 115200 baud (the settings' BaudIndex 4).
constexpr int kBaudIndex = 4;

SimProcess* g_board = nullptr;

// One client's reads of one round, per read.
struct Sample {
    double wallUs = 0;
    double cpuUs = 0;
    bool ok = false;
};

template <typename ReadFn>
Sample TimeReads(int reads, ReadFn read)
{
    Sample s;
    const double wall0 = WallUs(), cpu0 = ProcessCpuUs();
    for (int i = 0; i < reads; ++i)
        if (!read())
            return s;
    s.wallUs = (WallUs() - wall0) / reads;
    s.cpuUs = (ProcessCpuUs() - cpu0) / reads;
    s.ok = true;
    return s;
}

Sample OurReads(bool tcp, int count, bool pauses, int reads)
{
    UseSimLink(*g_board, tcp);
    LinkPauses = pauses;
    Sample s;
    if (OpenComm() == 0) {
        uint16_t words[kMaxReadRegisters] = {};
        ReadRegWords(1, 0x100, uint16_t(count), words); // the connection's first exchange, untimed
        s = TimeReads(reads, [&] { return ReadRegWords(1, 0x100, uint16_t(count), words) == 0; });
    }
    CloseComm();
    LinkPauses = true;
    return s;
}

// The exchange's pause after a good reply, as the exchange takes it: a 1 ms
// sleep on TCP, the serial reply pause busy-waited.
void AnchorPause(bool tcp, TSerial& serial)
{
    if (tcp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    else
        serial.DelaymSec(int(ReplyPauseTable[kBaudIndex]));
}

Sample LibmodbusReads(bool tcp, int count, bool pauses, int reads, TSerial& serial)
{
    modbus_t* ctx = tcp ? modbus_new_tcp("127.0.0.1", g_board->TcpPort())
                        : modbus_new_rtu(g_board->PtyPath().c_str(), 115200, 'N', 8, 1);
    Sample s;
    if (!ctx)
        return s;
    modbus_set_slave(ctx, 1);
    if (modbus_connect(ctx) == 0) {
        uint16_t values[125];
        modbus_read_registers(ctx, 0x100, count, values); // untimed, as ours
        s = TimeReads(reads, [&] {
            if (modbus_read_registers(ctx, 0x100, count, values) != count)
                return false;
            if (pauses)
                AnchorPause(tcp, serial);
            return true;
        });
        modbus_close(ctx);
    }
    modbus_free(ctx);
    return s;
}

struct Row {
    std::string what;
    bool pauses = false;
    std::vector<double> ours, anchor, ratio, ourCpu, anchorCpu, cpuRatio;
    bool ok = true;
};

Row PairedRounds(bool tcp, int count, bool pauses, int rounds, int reads, TSerial& serial)
{
    Row row;
    row.what = std::string(tcp ? "tcp" : "pty") + " read " + std::to_string(count);
    row.pauses = pauses;
    for (int i = 0; i < rounds; ++i) {
        Sample ours, lib;
        if (i % 2 == 0) {
            ours = OurReads(tcp, count, pauses, reads);
            lib = LibmodbusReads(tcp, count, pauses, reads, serial);
        } else {
            lib = LibmodbusReads(tcp, count, pauses, reads, serial);
            ours = OurReads(tcp, count, pauses, reads);
        }
        if (!ours.ok || !lib.ok) {
            row.ok = false;
            continue;
        }
        row.ours.push_back(ours.wallUs);
        row.anchor.push_back(lib.wallUs);
        row.ratio.push_back(ours.wallUs / std::max(lib.wallUs, 1e-3));
        row.ourCpu.push_back(ours.cpuUs);
        row.anchorCpu.push_back(lib.cpuUs);
        row.cpuRatio.push_back(ours.cpuUs / std::max(lib.cpuUs, 1e-3));
    }
    return row;
}

void PrintRow(const Row& row)
{
    const Spread ratio = SpreadOf(row.ratio);
    std::printf("%-13s %-8s %-24s %-24s %-20s %-20s <= %.1f  %s%s\n", row.what.c_str(), row.pauses ? "with" : "without",
                SpreadText(SpreadOf(row.ours), 1).c_str(), SpreadText(SpreadOf(row.anchor), 1).c_str(),
                SpreadText(ratio, 2).c_str(), SpreadText(SpreadOf(row.cpuRatio), 2).c_str(), kRatioTarget,
                row.ratio.empty() ? "no figure" : ratio.median <= kRatioTarget ? "met" : "missed",
                row.ok ? "" : "  (some reads failed)");
}

} // namespace

int main(int argc, char** argv)
{
    // A private settings folder, so the port entry never touches the user's.
    QTemporaryDir home;
    setenv("XDG_DATA_HOME", QFile::encodeName(home.path()).constData(), 1);

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string sim = self.substr(0, self.rfind('/') + 1) + "../sim/morvan-sim";
    int rounds = 21;
    int reads = 100;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--sim"))
            sim = argv[i + 1];
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--reads"))
            reads = std::max(1, std::atoi(argv[i + 1]));
        else {
            std::fprintf(stderr, "usage: link_bench [--sim PATH_TO_morvan-sim] [--rounds N] [--reads N]\n");
            return 2;
        }
    }
    std::vector<std::string> args;
    for (int i = 0; i < 125; ++i)
        args.insert(args.end(), {"--set", "1:" + std::to_string(0x100 + i) + "=" + std::to_string(i)});
    SimProcess board;
    if (!board.Start(sim, args)) {
        std::fprintf(stderr, "simulated board: %s does not start\n", sim.c_str());
        return 1;
    }
    g_board = &board;
    LinkBenchComPort(board);
    TSerial serial;
    SerialPort = &serial;

    std::printf("time of one read, us: %d paired rounds of %d reads each (ours and libmodbus one right after the\n"
                "other, in turn first); median (lowest..highest) of the rounds; ratio = time ours / time libmodbus of\n"
                "each round (below 1: ours is quicker); cpu ratio = the same of this process's CPU time.\n"
                "pauses: with = the exchange's pauses (1 ms after a TCP read, the %u ms reply pause at 115200 baud),\n"
                "which the libmodbus client then waits too; without = the cost of the code alone.\n\n",
                rounds, reads, ReplyPauseTable[kBaudIndex]);
    std::printf("%-13s %-8s %-24s %-24s %-20s %-20s %s\n", "exchange", "pauses", "ours us/read", "libmodbus us/read",
                "ratio", "cpu ratio", "target");
    for (bool tcp : {true, false})
        for (int count : {1, 125})
            for (bool pauses : {true, false}) {
                PrintRow(PairedRounds(tcp, count, pauses, rounds, reads, serial));
                std::fflush(stdout);
            }
    SerialPort = nullptr;
    board.Stop();
    return 0;
}
