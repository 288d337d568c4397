// The growth of a compile inside one process, from a generated program of
// 8192 records (2048 labels and constants) to one of 32768 (8192 each), in
// check-only and listing-only mode, and of the listing and image writers on
// tables filled directly: the two sizes timed one right after the other in
// each round, in turn first, and the ratio of each round taken, the smaller
// size the anchor of the larger; linear growth is a ratio of 4. The figure is
// the CPU time of the work; the wall time holds waits for the disk, which are
// no work of the compile, and is not printed. The listing is timed written
// without the flush to the disk and, as the program writes it, with the
// flush. The comparison with luac5.4 is compiler_compare's, between whole
// processes.
//   bench_compiler [--growth_rounds=N]
#include "platform/settings/Settings.h"
#include "bench/Paired.h"
#include "compiler/BoardTables.h"
#include "compiler/CompileContext.h"
#include "compiler/CompileProgram.h"
#include "compiler/Listing.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/ObjectImage.h"
#include "compiler/SymbolTables.h"
#include "platform/FileReplace.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Each block is four statements and four code records, one label and one constant.
constexpr int kRecordsPerBlock = 4;

SourceLines BoardProgram(int blocks)
{
    SourceLines lines = {"VAR", "  V0 : DINT;", "  V1 : DINT;", "  V2 : UINT;", "END_VAR", "VAR CONSTANT"};
    for (int i = 0; i < blocks; ++i)
        lines.push_back("  C" + std::to_string(i) + " : INT := " + std::to_string(i) + ";");
    lines.push_back("END_VAR");
    for (int i = 0; i < blocks; ++i) {
        const std::string n = std::to_string(i);
        lines.push_back("L" + n + ": V0 := V1 + C" + n + ";");
        lines.push_back("  IF (V0, >, C" + n + ") THEN");
        lines.push_back("    SETBIT(V2, 3);");
        lines.push_back("  END_IF;");
        lines.push_back("  JMP(L" + n + ");");
    }
    return lines;
}

// The programs of these sizes, one of them the program source at a time.
struct BenchCompiler {
    QTemporaryDir dir;
    std::vector<SourceLines> sources;
    size_t shown = 0;
    QString startFolder = QDir::currentPath(); // a listing makes its folder current

    BenchCompiler(std::vector<int> blocks, uint32_t board)
    {
        Settings.TargetBoard = board;
        LoadBoardTables(Settings.TargetBoard);
        for (const int b : blocks)
            sources.push_back(BoardProgram(b));
        SetProgramSource([this] { return sources[shown]; });
        CurrentFileName = QDir(dir.path()).filePath(QStringLiteral("bench.mrv"));
    }
    int Compile(size_t program, bool checkOnly, bool listingOnly)
    {
        shown = program;
        return CompileProgram(checkOnly, listingOnly).Error;
    }
    ~BenchCompiler()
    {
        QDir::setCurrent(startFolder);
        SetProgramSource(nullptr);
        ResetCompileContext();
        ResetSymbolTables();
    }
};

// The writers alone, on tables filled as the passes would fill them.
void FillTables(int records)
{
    Settings.TargetBoard = kBoardQmz;
    LoadBoardTables(Settings.TargetBoard);
    ClearCompileTables();
    AddVariable("V0", "V0", TypeDint);
    AddString("message");
    // CAL records (one jump operand): 32768 of them fit a QMZ image.
    const int call = FindInstruction("CAL");
    for (int i = 0; i < records; ++i) {
        const int32_t index = AddCodeRecord(i, uint32_t(call));
        CodeTable[size_t(index)].Kind[0] = Tjump;
        CodeTable[size_t(index)].Value[0] = records - 1 - i;
    }
}

SourceLines NumberedLines(int count)
{
    SourceLines lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("  V0 := V0 + " + std::to_string(i) + ";");
    return lines;
}

// The growth from the smaller to the larger size of one piece of work.
constexpr int kSmallRecords = 8192;
constexpr int kLargeRecords = 32768;

// Linear growth is a ratio of 4; the target leaves a tenth above it.
constexpr double kGrowthTarget = 4.4;

// A row: each size's CPU time of the same rounds, the ratio of each round and its target.
void PrintGrowth(const char* what, const PairedTimes& g)
{
    std::printf("  %-36s %-22s %-22s %-20s <= %.1f  %s\n", what, SpreadText(g.cpuMs[0], 2).c_str(),
                SpreadText(g.cpuMs[1], 2).c_str(), SpreadText(g.cpuRatio, 2).c_str(), kGrowthTarget,
                g.cpuRatio.median <= kGrowthTarget ? "met" : "missed");
}

// A compile of the two sizes in one mode, its outputs flushed to the disk or not.
PairedTimes CompileGrowth(int rounds, bool checkOnly, bool listingOnly, bool flush)
{
    BenchCompiler compiler({kSmallRecords / kRecordsPerBlock, kLargeRecords / kRecordsPerBlock}, kBoardKxr);
    const bool flushed = FileReplaceFlushes;
    FileReplaceFlushes = flush;
    const PairedTimes g = PairedRounds(rounds, [](int) {}, [&](int k) {
        benchmark::DoNotOptimize(compiler.Compile(size_t(k), checkOnly, listingOnly));
    });
    FileReplaceFlushes = flushed;
    return g;
}

void PrintGrowths(int rounds)
{
    std::printf("growth %d -> %d records, %d rounds of the two sizes one right after the other, in turn first;\n"
                "the CPU time of this thread (the work, without any wait), median (lowest..highest) of the rounds;\n"
                "ratio = the larger's time / the smaller's of each round; linear: 4.\n",
                kSmallRecords, kLargeRecords, rounds);
    std::printf("  %-36s %-22s %-22s %-20s %s\n", "", "8192 records CPU ms", "32768 records CPU ms", "ratio",
                "target");
    PrintGrowth("check-only compile", CompileGrowth(rounds, true, false, false));
    PrintGrowth("listing-only compile, not flushed", CompileGrowth(rounds, false, true, false));
    PrintGrowth("  the same flushed to the disk", CompileGrowth(rounds, false, true, true));
    std::printf("  (the program flushes its listing, as the line above; the wall time is not printed: it holds\n"
                "  waits on the file system and the disk, and on a busy machine, no work of the compile)\n");
    const SourceLines lines[2] = {NumberedLines(kSmallRecords), NumberedLines(kLargeRecords)};
    const int records[2] = {kSmallRecords, kLargeRecords};
    PrintGrowth("listing text", PairedRounds(rounds, [&](int k) { FillTables(records[k]); }, [&](int k) {
                    benchmark::DoNotOptimize(ListingText(lines[k], "/bench/p.LST", {}, {}));
                }));
    PrintGrowth("board image", PairedRounds(rounds, [&](int k) { FillTables(records[k]); }, [&](int) {
                    benchmark::DoNotOptimize(BuildObjectImage({}, BoardImageLimit(kBoardQmz), {}));
                }));
    ResetSymbolTables();
}

// Takes --growth_rounds=N out of the arguments (21 without it).
int GrowthRounds(int& argc, char** argv)
{
    constexpr const char* kFlag = "--growth_rounds=";
    int rounds = 21;
    int kept = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], kFlag, std::strlen(kFlag)) == 0)
            rounds = std::max(1, std::atoi(argv[i] + std::strlen(kFlag)));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    return rounds;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = GrowthRounds(argc, argv);
    if (argc > 1) {
        std::fprintf(stderr, "usage: bench_compiler [--growth_rounds=N]\n");
        return 1;
    }
    PrintGrowths(rounds);
    return 0;
}
