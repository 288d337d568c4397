// Compiler against `luac5.4 -p`, whole processes on the same machine: equal
// programs in both languages (the same statements: assignments, IF/ELSE,
// WHILE, FOR, a call, a bit set and ABS, in the same numbers), each compiled
// 11 times; medians of the wall time and of the peak memory, and the ratios
// to luac. No pass or fail: it prints the figures beside the targets.
//   compiler_compare [PATH_TO_morvan_compile] [RUNS]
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

struct Median {
    double ms = 0;
    double cpuMs = 0;
    double peakMb = 0;
    bool ok = true;
};

Median MedianOf(const std::vector<std::string>& args, int runs)
{
    std::vector<double> times, cpu, peaks;
    Median m;
    RunOnce(args); // warm the page cache
    for (int i = 0; i < runs; ++i) {
        const Run r = RunOnce(args);
        m.ok = m.ok && r.status == 0;
        times.push_back(r.ms);
        cpu.push_back(r.cpuMs);
        peaks.push_back(double(r.peakKb) / 1024.0);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    std::sort(peaks.begin(), peaks.end());
    m.ms = times[times.size() / 2];
    m.cpuMs = cpu[cpu.size() / 2];
    m.peakMb = peaks[peaks.size() / 2];
    return m;
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The most blocks, up to wanted, whose program compiles in full on the board:
// the code table and the image limit set the largest program.
int FittingBlocks(const std::string& compiler, const std::string& path, int wanted)
{
    int blocks = wanted;
    while (blocks > 1) {
        Write(path, MorvanProgram(blocks));
        if (RunOnce({compiler, "--board", "1", "--full", path}).status == 0)
            return blocks;
        blocks = blocks * 49 / 50;
    }
    return blocks;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string compiler = argc > 1 ? argv[1] : "./bench/morvan_compile";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    g_launcher = self.substr(0, self.rfind('/') + 1) + "peak_launcher";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
    if (RunOnce({"luac5.4", "-v"}).status != 0) {
        std::fprintf(stderr, "luac5.4 is not installed\n");
        return 1;
    }
    char folder[] = "/tmp/morvan-compare-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string dir = folder;
    std::printf("%-10s %-8s %10s %10s %7s %10s %10s %7s %9s %9s\n", "statements", "mode", "morvan ms", "luac ms",
                "ratio", "morvan cpu", "luac cpu", "ratio", "morvan MB", "luac MB");
    Median check8k, check32k, full32k, luac32k;
    double peak32k = 0;
    for (const int statements : {kStatementsPerBlock, 8192, 32768}) {
        const std::string mrv = dir + "/p" + std::to_string(statements) + ".mrv";
        const std::string lua = dir + "/p" + std::to_string(statements) + ".lua";
        const int blocks = FittingBlocks(compiler, mrv, std::max(1, statements / kStatementsPerBlock));
        Write(mrv, MorvanProgram(blocks));
        Write(lua, LuaProgram(blocks));
        const Median luac = MedianOf({"luac5.4", "-p", lua}, runs);
        for (const char* mode : {"--check", "--listing", "--full"}) {
            const Median ours = MedianOf({compiler, "--board", "1", mode, mrv}, runs);
            std::printf("%-10d %-8s %10.2f %10.2f %7.2f %10.2f %10.2f %7.2f %9.1f %9.1f%s\n",
                        blocks * kStatementsPerBlock, mode + 2, ours.ms, luac.ms, ours.ms / luac.ms, ours.cpuMs,
                        luac.cpuMs, ours.cpuMs / std::max(luac.cpuMs, 0.001), ours.peakMb, luac.peakMb,
                        ours.ok ? "" : "  (compile failed)");
            if (statements == 8192 && mode[2] == 'c')
                check8k = ours;
            if (statements == 32768 && mode[2] == 'c')
                check32k = ours;
            if (statements == 32768 && mode[2] == 'f') {
                full32k = ours;
                peak32k = ours.peakMb;
            }
        }
        if (statements == 32768)
            luac32k = luac;
    }
    std::printf("\ntargets (32k statements, medians of %d runs of wall time; CPU time beside it, steadier on a\n"
                "loaded machine):\n", runs);
    const auto cpuRatio = [](const Median& a, const Median& b) { return a.cpuMs / std::max(b.cpuMs, 0.001); };
    std::printf("  check-only / luac      %.2f, CPU %.2f (target <= 1.0)\n", check32k.ms / luac32k.ms,
                cpuRatio(check32k, luac32k));
    std::printf("  full / luac            %.2f, CPU %.2f (target <= 3.0)\n", full32k.ms / luac32k.ms,
                cpuRatio(full32k, luac32k));
    std::printf("  check 32k / 8k         %.2f, CPU %.2f (target <= 4.4)\n", check32k.ms / check8k.ms,
                cpuRatio(check32k, check8k));
    std::printf("  peak memory, full 32k  %.1f MB (target < 10)\n", peak32k);
    std::filesystem::remove_all(dir);
    return 0;
}
