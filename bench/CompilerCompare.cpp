// Compiler against `luac5.4 -p`, whole processes on the same machine: equal
// programs in both languages (the same statements: assignments, IF/ELSE,
// WHILE, FOR, a call, a bit set and ABS, in the same numbers), from one block
// up to the largest program each mode accepts (at most 32,768 statements).
// The runs are paired: morvan and luac one right after the other, in turn
// first, 41 pairs by default; the pairs' ratios of the wall time and of the
// CPU time, median and spread, beside the target (a size's absolute times
// are not printed: no row's are comparable with another's), and the peak
// memory of the largest full compile beside luac's. A full compile is run
// with the flush of its outputs to the disk, as the program does, and without
// it (luac writes nothing). The 4x step of a check, whose growth a whole
// process hides under its start-up, is timed inside this process instead: the
// two programs compiled one right after the other, in turn first, as many
// rounds as pairs. No pass or fail: it prints the figures beside the targets.
//   compiler_compare [PATH_TO_morvan_compile] [RUNS]
#include "bench/Paired.h"
#include "bench/Spread.h"
#include "compiler/BoardTables.h"
#include "compiler/CompileSource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// One block: 12 statements in either language.
constexpr int kStatementsPerBlock = 12;

std::string MorvanProgram(int blocks)
{
    std::string text = "VAR\n  V0 : DINT;\n  V1 : DINT;\n  V2 : DINT;\n  V3 : INT;\n  V4 : UINT;\n  V5 : DINT;\nEND_VAR\n";
    text += "VAR CONSTANT\n";
    for (int i = 0; i < blocks; ++i)
        text += "  C" + std::to_string(i) + " : INT := " + std::to_string(i % 30000) + ";\n";
    text += "END_VAR\n";
    for (int i = 0; i < blocks; ++i) {
        const std::string c = "C" + std::to_string(i);
        text += "  V0 := V1 + " + c + ";\n";                                    // 1
        text += "  IF (V0, >, " + c + ") THEN\n    V2 := V0 - 1;\n";           // 2, 3
        text += "  ELSE\n    V2 := V0 + 1;\n  END_IF;\n";                       // 4
        text += "  WHILE (V0, <, 10) DO\n    V0 := V0 + 1;\n  END_WHILE;\n";   // 5, 6
        text += "  FOR V3 := 1 TO 10 DO\n    SETBIT(V4, 3);\n  END_FOR;\n";    // 7, 8
        text += "  V5 := ABS(V0);\n";                                           // 9
        text += "  CAL(SUB1);\n";                                               // 10
        text += "  V1 := V5 * 2;\n";                                            // 11
        text += "  V2 := V1 - V0;\n";                                           // 12
    }
    text += "SUB1: V0 := 0;\n  RET;\n";
    return text;
}

std::string LuaProgram(int blocks)
{
    std::string text = "local v0, v1, v2, v3, v4, v5 = 0, 0, 0, 0, 0, 0\nlocal function sub1() v0 = 0 end\n";
    for (int i = 0; i < blocks; ++i)
        text += "C" + std::to_string(i) + " = " + std::to_string(i % 30000) + "\n";
    for (int i = 0; i < blocks; ++i) {
        const std::string c = "C" + std::to_string(i);
        text += "v0 = v1 + " + c + "\n";
        text += "if v0 > " + c + " then\n  v2 = v0 - 1\n";
        text += "else\n  v2 = v0 + 1\nend\n";
        text += "while v0 < 10 do\n  v0 = v0 + 1\nend\n";
        text += "for v3 = 1, 10 do\n  v4 = v4 | 8\nend\n";
        text += "v5 = math.abs(v0)\n";
        text += "sub1()\n";
        text += "v1 = v5 * 2\n";
        text += "v2 = v1 - v0\n";
    }
    return text;
}

struct Run {
    double ms = 0;
    double cpuMs = 0; // user and system time
    long peakKb = 0;
    int status = 0;
};

// peak_launcher beside this program: each run starts from it (see there).
std::string g_launcher = "peak_launcher";

// One run through the launcher: the wall time here, the peak memory and CPU
// time of the run's own process as the launcher reports them.
Run RunOnce(const std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>(g_launcher.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Run run;
    int out[2];
    if (pipe(out) != 0) {
        run.status = -1;
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        run.status = -1;
        return run;
    }
    char report[128] = {};
    size_t got = 0;
    for (ssize_t n; got + 1 < sizeof report && (n = read(out[0], report + got, sizeof report - 1 - got)) > 0;)
        got += size_t(n);
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &end);
    run.ms = double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
    long long cpuUs = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0
        || std::sscanf(report, "%d %ld %lld", &run.status, &run.peakKb, &cpuUs) != 3)
        run.status = -1;
    run.cpuMs = double(cpuUs) / 1e3;
    return run;
}

struct Figures {
    Spread ms, cpuMs, peakMb;
    bool ok = true;
};

struct Paired {
    Figures first, second;
    Spread ratio;    // of the wall times of each pair, first / second
    Spread cpuRatio; // of their CPU times
};

// Two commands, runs times each, one right after the other and in turn
// first, so that a load on the machine falls on both alike.
Paired PairedRuns(const std::vector<std::string>& first, const std::vector<std::string>& second, int runs)
{
    RunOnce(first); // warm the page cache
    RunOnce(second);
    std::vector<double> ms[2], cpu[2], peak[2], ratio, cpuRatio;
    Paired p;
    for (int i = 0; i < runs; ++i) {
        Run r[2];
        if (i % 2 == 0) {
            r[0] = RunOnce(first);
            r[1] = RunOnce(second);
        } else {
            r[1] = RunOnce(second);
            r[0] = RunOnce(first);
        }
        p.first.ok = p.first.ok && r[0].status == 0;
        p.second.ok = p.second.ok && r[1].status == 0;
        for (int k = 0; k < 2; ++k) {
            ms[k].push_back(r[k].ms);
            cpu[k].push_back(r[k].cpuMs);
            peak[k].push_back(double(r[k].peakKb) / 1024.0);
        }
        ratio.push_back(r[0].ms / std::max(r[1].ms, 0.001));
        cpuRatio.push_back(r[0].cpuMs / std::max(r[1].cpuMs, 0.001));
    }
    Figures* f[2] = {&p.first, &p.second};
    for (int k = 0; k < 2; ++k) {
        f[k]->ms = SpreadOf(ms[k]);
        f[k]->cpuMs = SpreadOf(cpu[k]);
        f[k]->peakMb = SpreadOf(peak[k]);
    }
    p.ratio = SpreadOf(ratio);
    p.cpuRatio = SpreadOf(cpuRatio);
    return p;
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The most blocks, up to wanted, whose program compiles in that mode: the
// code table sets the largest program, and for a full compile the board's
// image limit too.
int FittingBlocks(const std::string& compiler, const std::string& mode, const std::string& path, int wanted)
{
    int blocks = wanted;
    while (blocks > 1) {
        Write(path, MorvanProgram(blocks));
        if (RunOnce({compiler, "--board", "1", mode, path}).status == 0)
            break;
        const int fewer = blocks * 49 / 50;
        blocks = fewer < blocks ? fewer : blocks - 1;
    }
    // Then one block at a time back up to the largest that still compiles.
    while (blocks < wanted) {
        Write(path, MorvanProgram(blocks + 1));
        if (RunOnce({compiler, "--board", "1", mode, path}).status != 0)
            break;
        ++blocks;
    }
    return blocks;
}

// A way of running the compiler: its name in the table and its switches.
struct Mode {
    const char* name;
    std::vector<std::string> switches;
    bool full; // writes the image: limited by the board's image size
};

const std::vector<Mode>& Modes()
{
    static const std::vector<Mode> modes{{"check", {"--check"}, false},
                                         {"listing", {"--listing"}, false},
                                         {"full", {"--full"}, true},
                                         {"full-nf", {"--full", "--no-flush"}, true}};
    return modes;
}

std::string ProgramPath(const std::string& dir, int blocks) { return dir + "/p" + std::to_string(blocks); }

std::vector<std::string> CompileCommand(const std::string& compiler, const Mode& mode, const std::string& program)
{
    std::vector<std::string> command{compiler, "--board", "1"};
    command.insert(command.end(), mode.switches.begin(), mode.switches.end());
    command.push_back(program + ".mrv");
    return command;
}

struct Row {
    int statements = 0;
    std::string mode;
    Paired figures; // morvan first, luac second
};

Row CompareAt(const std::string& compiler, const std::string& dir, const Mode& mode, int blocks, int runs)
{
    const std::string name = ProgramPath(dir, blocks);
    Write(name + ".mrv", MorvanProgram(blocks));
    Write(name + ".lua", LuaProgram(blocks));
    Row row;
    row.statements = blocks * kStatementsPerBlock;
    row.mode = mode.name;
    row.figures = PairedRuns(CompileCommand(compiler, mode, name), {"luac5.4", "-p", name + ".lua"}, runs);
    return row;
}

const char* Verdict(const Spread& s, double target) { return s.median <= target ? "met" : "missed"; }

// The target of a mode's ratio: a check at most as long as luac's; a full
// compile, which also writes the listing and the image, half as long again.
double RatioTarget(const Row& row) { return row.mode == "check" ? 1.0 : 1.5; }

// A row: the pairs' ratios, of the wall time and of the CPU time, beside the target of the wall time's.
void PrintRow(const Row& row)
{
    const Paired& p = row.figures;
    const double target = RatioTarget(row);
    std::printf("%-10d %-8s %-20s %-20s <= %.1f  %s%s\n", row.statements, row.mode.c_str(), SpreadText(p.ratio, 2).c_str(),
                SpreadText(p.cpuRatio, 2).c_str(), target, Verdict(p.ratio, target),
                p.first.ok ? "" : "  (compile failed)");
}

// The 4x step of a check inside this process, where no start-up is timed:
// the smaller program (0) and the larger (1) compiled in rounds (bench/Paired.h).
struct InProcessStep {
    PairedTimes times;
    bool ok = true;
};

InProcessStep CheckStepInProcess(int smallBlocks, int largeBlocks, int rounds)
{
    const std::string texts[2] = {MorvanProgram(smallBlocks), MorvanProgram(largeBlocks)};
    LoadBoardTables(kBoardQmz, BoardTableParts::WithoutHints); // as morvan_compile --board 1 loads them
    CompileJob job;
    job.Board = kBoardQmz;
    job.CheckOnly = true;
    InProcessStep step;
    step.times = PairedRounds(rounds, [](int) {}, [&](int k) {
        const SourceLines lines = SourceLines::Split(texts[k]);
        step.ok = CompileSource(lines, job).Error == 0 && step.ok;
    });
    return step;
}


} // namespace

int main(int argc, char** argv)
{
    const std::string compiler = argc > 1 ? argv[1] : "./bench/morvan_compile";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    g_launcher = self.substr(0, self.rfind('/') + 1) + "peak_launcher";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 41;
    if (RunOnce({"luac5.4", "-v"}).status != 0) {
        std::fprintf(stderr, "luac5.4 is not installed\n");
        return 1;
    }
    char folder[] = "/tmp/morvan-compare-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string dir = folder;
    // The largest programs that a check and a full compile accept, up to 32,768 statements.
    const int wanted = 32768 / kStatementsPerBlock;
    const int checkBlocks = FittingBlocks(compiler, "--check", dir + "/fit.mrv", wanted);
    const int fullBlocks = FittingBlocks(compiler, "--full", dir + "/fit.mrv", wanted);
    std::printf("%d paired runs each (morvan and luac one right after the other, in turn first); median (lowest..highest)\n"
                "of the pairs' ratios: ratio = time morvan / time luac of each pair (below 1: morvan is quicker);\n"
                "cpu ratio = the same of their user and system time, steadier on a loaded machine. The target is\n"
                "the wall time ratio's. statements = the program's statements.\n"
                "full = the listing and the image written and flushed to the disk, as the program does;\n"
                "full-nf = the same without the wait for the disk (--no-flush); luac -p writes nothing.\n\n",
                runs);
    std::printf("%-10s %-8s %-20s %-20s %s\n", "statements", "mode", "ratio", "cpu ratio", "target");
    Spread fullPeak, luacPeak;
    // About 16, 512, 2,048 and 8,192 statements, the largest full compile and the largest check.
    std::vector<int> sizes{1, 43, 171, 683, fullBlocks, checkBlocks};
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    for (const int blocks : sizes) {
        for (const Mode& mode : Modes()) {
            if (blocks > (mode.full ? fullBlocks : checkBlocks))
                continue;
            const Row row = CompareAt(compiler, dir, mode, blocks, runs);
            PrintRow(row);
            std::fflush(stdout);
            if (row.mode == "full" && blocks == fullBlocks) {
                fullPeak = row.figures.first.peakMb;
                luacPeak = row.figures.second.peakMb;
            }
        }
    }
    // The 4x step: the largest check beside the one of a quarter its size, in this process.
    const int quarterBlocks = std::max(1, checkBlocks / 4);
    const InProcessStep step = CheckStepInProcess(quarterBlocks, checkBlocks, runs);

    std::printf("\n%-52s %-20s %-20s %s\n", "", "ratio", "cpu ratio", "target");
    char what[96];
    std::snprintf(what, sizeof what, "check, %d -> %d statements (4x), in one process", quarterBlocks * kStatementsPerBlock,
                  checkBlocks * kStatementsPerBlock);
    std::printf("%-52s %-20s %-20s <= 4.4  %s\n", what, SpreadText(step.times.wallRatio, 2).c_str(),
                SpreadText(step.times.cpuRatio, 2).c_str(), Verdict(step.times.wallRatio, 4.4));
    std::printf("  (%d rounds, the larger against the smaller compiled right before or after it, in turn first, no\n"
                "  start-up timed; linear: 4%s)\n",
                runs, step.ok ? "" : "; a compile failed");
    std::printf("%-52s %-20s MB, luac's of the same pairs %s MB; target < 10 MB  %s\n",
                "peak memory, largest full compile", SpreadText(fullPeak, 1).c_str(), SpreadText(luacPeak, 1).c_str(),
                fullPeak.median < 10 ? "met" : "missed");
    std::filesystem::remove_all(dir);
    return 0;
}
