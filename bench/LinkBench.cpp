// Exchanges per second of the register exchange against the simulated board, on
// loopback TCP and over a pseudo-terminal, for reads of 1 and 125 registers:
// with the exchange's deliberate pauses (1 ms after a TCP read, the reply pause
// of the serial link), without them (the cost of our own code), and a plain
// libmodbus client loop against the same server. Prints the ratios at the end.
// The simulated board runs as a process of its own (morvan-sim beside the
// benchmarks' folder), so that its work is not counted as ours.
//   link_bench [--sim PATH_TO_morvan-sim] [benchmark options]
#include "app/settings/Settings.h"
#include "bench/SimLink.h"
#include "bench/SimProcess.h"
#include "link/Exchange.h"
#include "link/Serial.h"

#include <benchmark/benchmark.h>
#include <modbus.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

SimProcess* g_board = nullptr;

enum class Peer { Ours, OursNoPauses, Libmodbus };

void OurReads(benchmark::State& state, bool tcp, int count, bool pauses)
{
    UseSimLink(*g_board, tcp);
    LinkPauses = pauses;
    if (OpenComm() != 0) {
        state.SkipWithError("the link does not open");
        return;
    }
    uint16_t words[kMaxReadRegisters] = {};
    for (auto _ : state)
        if (ReadRegWords(1, 0x100, uint16_t(count), words) != 0) {
            state.SkipWithError("read failed");
            break;
        }
    CloseComm();
    LinkPauses = true;
    state.counters["exchanges/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void LibmodbusReads(benchmark::State& state, bool tcp, int count)
{
    modbus_t* ctx = tcp ? modbus_new_tcp("127.0.0.1", g_board->TcpPort())
                        : modbus_new_rtu(g_board->PtyPath().c_str(), 115200, 'N', 8, 1);
    modbus_set_slave(ctx, 1);
    if (modbus_connect(ctx) != 0) {
        state.SkipWithError("libmodbus does not connect");
        modbus_free(ctx);
        return;
    }
    uint16_t values[125];
    for (auto _ : state)
        if (modbus_read_registers(ctx, 0x100, count, values) != count) {
            state.SkipWithError("read failed");
            break;
        }
    modbus_close(ctx);
    modbus_free(ctx);
    state.counters["exchanges/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

std::string Name(bool tcp, int count, Peer peer)
{
    const char* who = peer == Peer::Ours ? "ours" : peer == Peer::OursNoPauses ? "ours_without_pauses" : "libmodbus";
    return std::string(tcp ? "tcp" : "pty") + "/read" + std::to_string(count) + "/" + who;
}

// Remembers each run's rate for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto it = run.counters.find("exchanges/s");
            if (it != run.counters.end() && !run.error_occurred) {
                m_rates[run.benchmark_name()] = it->second.value;
                if (run.iterations > 0)
                    m_cpu[run.benchmark_name()] = run.cpu_accumulated_time / double(run.iterations);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const
    {
        std::printf("\n%-16s %12s %12s %12s %8s %8s\n", "exchange", "ours/s", "no pauses/s", "libmodbus/s", "ratio", "ratio*");
        for (bool tcp : {true, false})
            for (int count : {1, 125}) {
                const double ours = Rate(Name(tcp, count, Peer::Ours));
                const double bare = Rate(Name(tcp, count, Peer::OursNoPauses));
                const double lib = Rate(Name(tcp, count, Peer::Libmodbus));
                const std::string what = std::string(tcp ? "tcp" : "pty") + " read " + std::to_string(count);
                std::printf("%-16s %12.0f %12.0f %12.0f %8.2f %8.2f\n", what.c_str(), ours, bare, lib, lib > 0 ? ours / lib : 0,
                            lib > 0 ? bare / lib : 0);
            }
        std::printf("ratio = ours / libmodbus with the pauses; ratio* = without them (our own code's cost)\n");
        // The target is on the time of one read: libmodbus's rate over ours.
        const double paused = Rate(Name(false, 125, Peer::Ours));
        const double bare = Rate(Name(false, 125, Peer::OursNoPauses));
        const double lib = Rate(Name(false, 125, Peer::Libmodbus));
        const double pausedCpu = Lookup(m_cpu, Name(false, 125, Peer::Ours));
        const double bareCpu = Lookup(m_cpu, Name(false, 125, Peer::OursNoPauses));
        const double libCpu = Lookup(m_cpu, Name(false, 125, Peer::Libmodbus));
        std::printf("\npty read of 125 registers, time per read ours / libmodbus:\n"
                    "  without the pauses %.2f (target <= 1.2), CPU per read %.0f us / %.0f us = %.2f\n",
                    bare > 0 ? lib / bare : 0, bareCpu * 1e6, libCpu * 1e6, libCpu > 0 ? bareCpu / libCpu : 0);
        std::printf("  with the pauses    %.2f, %.0f us per read (the reply pause of 1 ms at 115200 baud and our\n"
                    "                     own cost; target: the pause sleeps, CPU per read %.0f us, near the %.0f us\n"
                    "                     without it)\n",
                    paused > 0 ? lib / paused : 0, paused > 0 ? 1e6 / paused : 0, pausedCpu * 1e6, bareCpu * 1e6);
    }

private:
    double Rate(const std::string& name) const { return Lookup(m_rates, name); }
    // The figure of the run whose name starts with the given one (the library adds "/real_time").
    static double Lookup(const std::map<std::string, double>& figures, const std::string& name)
    {
        for (const auto& [key, value] : figures)
            if (key.rfind(name, 0) == 0)
                return value;
        return 0;
    }
    std::map<std::string, double> m_rates;
    std::map<std::string, double> m_cpu; // seconds of CPU per exchange
};

} // namespace

int main(int argc, char** argv)
{
    // A private settings folder, so the port entry never touches the user's.
    QTemporaryDir home;
    setenv("XDG_DATA_HOME", QFile::encodeName(home.path()).constData(), 1);

    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string sim = self.substr(0, self.rfind('/') + 1) + "../sim/morvan-sim";
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--sim")) {
            sim = argv[i + 1];
            for (int k = i; k + 2 <= argc; ++k)
                argv[k] = argv[k + 2];
            argc -= 2;
            break;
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

    for (bool tcp : {true, false})
        for (int count : {1, 125}) {
            benchmark::RegisterBenchmark(Name(tcp, count, Peer::Ours).c_str(), OurReads, tcp, count, true)->UseRealTime();
            benchmark::RegisterBenchmark(Name(tcp, count, Peer::OursNoPauses).c_str(), OurReads, tcp, count, false)->UseRealTime();
            benchmark::RegisterBenchmark(Name(tcp, count, Peer::Libmodbus).c_str(), LibmodbusReads, tcp, count)->UseRealTime();
        }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    SerialPort = nullptr;
    board.Stop();
    return 0;
}
