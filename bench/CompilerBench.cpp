// Compile speed inside one process: a generated program of 32768 records with
// 8192 labels and 8192 constants in check-only and listing-only mode, and the
// largest program whose image fits a QMZ board in full mode. The listing and
// image writers are also timed on tables filled directly. Then the growth from
// 8192 to 32768 records, which should be linear (a ratio near 4): the two
// sizes timed one right after the other in each round, in turn first, and the
// ratio of each round taken; the CPU time of the work, and the wall time
// beside it. The listing is timed written without the flush to the disk and,
// as the program writes it, with the flush; the wall time of either holds
// waits for the disk, which are no work of the compile. The comparison with luac5.4 is compiler_compare's,
// between whole processes.
//   bench_compiler [--growth_rounds=N] [benchmark flags]
// (Google Benchmark's flags choose among the timings above; the growth always runs.)
#include "app/settings/Settings.h"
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
#include <map>
#include <string>
#include <vector>

namespace {

// Each block is four statements and four code records, one label and one constant.
constexpr int kRecordsPerBlock = 4;
// Image bytes of a block: ADD 7 words, IF 11, SETBIT 5, JMP 5, and 4 directory entries.
constexpr int kImageBytesPerBlock = 2 * (7 + 11 + 5 + 5) + 4 * 8;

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

void RunCompile(benchmark::State& state, uint32_t board, bool checkOnly, bool listingOnly)
{
    const int blocks = int(state.range(0));
    BenchCompiler compiler({blocks}, board);
    int result = 0;
    for (auto _ : state) {
        result = compiler.Compile(0, checkOnly, listingOnly);
        benchmark::DoNotOptimize(result);
    }
    state.counters["records"] = double(LastCode + 1);
    state.counters["result"] = result;
    state.SetItemsProcessed(state.iterations() * int64_t(blocks) * kRecordsPerBlock);
}

void BM_CompileCheckOnly(benchmark::State& state) { RunCompile(state, kBoardKxr, true, false); }
BENCHMARK(BM_CompileCheckOnly)->Arg(8192 / kRecordsPerBlock)->Arg(32768 / kRecordsPerBlock)->Unit(benchmark::kMillisecond);

void BM_CompileListingOnly(benchmark::State& state) { RunCompile(state, kBoardKxr, false, true); }
BENCHMARK(BM_CompileListingOnly)->Arg(8192 / kRecordsPerBlock)->Arg(32768 / kRecordsPerBlock)->Unit(benchmark::kMillisecond);

void BM_CompileFullLargestQmz(benchmark::State& state) { RunCompile(state, kBoardQmz, false, false); }
BENCHMARK(BM_CompileFullLargestQmz)
    ->Arg((BoardImageLimit(kBoardQmz) + 1 - kImageHeaderSize) / kImageBytesPerBlock)
    ->Unit(benchmark::kMillisecond);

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

void BM_ListingText(benchmark::State& state)
{
    const int records = int(state.range(0));
    FillTables(records);
    const SourceLines lines = NumberedLines(records);
    for (auto _ : state)
        benchmark::DoNotOptimize(ListingText(lines, "/bench/p.LST", {}, {}));
    state.SetItemsProcessed(state.iterations() * records);
    ResetSymbolTables();
}
BENCHMARK(BM_ListingText)->Arg(8192)->Arg(32768)->Unit(benchmark::kMillisecond);

void BM_BuildObjectImage(benchmark::State& state)
{
    const int records = int(state.range(0));
    FillTables(records);
    int result = 0;
    for (auto _ : state) {
        result = BuildObjectImage({}, BoardImageLimit(kBoardQmz), {});
        benchmark::DoNotOptimize(result);
    }
    state.counters["result"] = result;
    state.SetItemsProcessed(state.iterations() * records);
    ResetSymbolTables();
}
BENCHMARK(BM_BuildObjectImage)->Arg(8192)->Arg(32768)->Unit(benchmark::kMillisecond);

// Keeps what each run compiled by name, for the note on placeholder passes.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const auto records = run.counters.find("records");
            if (records != run.counters.end())
                recordsMade[run.benchmark_name()] = records->second;
        }
    }
    std::map<std::string, double> recordsMade;
};

// The growth from the smaller to the larger size of one piece of work.
constexpr int kSmallRecords = 8192;
constexpr int kLargeRecords = 32768;

void PrintGrowth(const char* what, const PairedTimes& g)
{
    std::printf("  %-40s %-20s %-20s %8.2f %8.2f %8.2f %8.2f\n", what, SpreadText(g.cpuRatio, 2).c_str(),
                SpreadText(g.wallRatio, 2).c_str(), g.cpuMs[0].median, g.cpuMs[1].median, g.wallMs[0].median,
                g.wallMs[1].median);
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
    std::printf("\ngrowth %d -> %d records, %d rounds of the two sizes one right after the other, in turn first;\n"
                "ratio = larger / smaller of each round, median (lowest..highest); linear: near 4.\n"
                "CPU = this thread's time on the processor (the work); wall = the time that passed (with any wait).\n",
                kSmallRecords, kLargeRecords, rounds);
    std::printf("  %-40s %-20s %-20s %8s %8s %8s %8s\n", "", "CPU ratio", "wall ratio", "CPU ms", "CPU ms", "wall ms",
                "wall ms");
    std::printf("  %-40s %-20s %-20s %8d %8d %8d %8d\n", "", "", "", kSmallRecords, kLargeRecords, kSmallRecords,
                kLargeRecords);
    PrintGrowth("check-only compile", CompileGrowth(rounds, true, false, false));
    PrintGrowth("listing-only compile, not flushed", CompileGrowth(rounds, false, true, false));
    PrintGrowth("  the same flushed to the disk", CompileGrowth(rounds, false, true, true));
    std::printf("  (the program flushes its listing, as the line above; in both listing lines the wall time holds\n"
                "  waits on the file system and the disk, even unflushed, and on a busy machine: no work of the\n"
                "  compile, whose growth is the CPU ratio)\n");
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

void PrintNotes(const SummaryReporter& r)
{
    for (const auto& [name, made] : r.recordsMade) {
        if (made == 0)
            std::printf("note: %s compiled no records (the passes are placeholders)\n", name.c_str());
    }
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
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintNotes(reporter);
    PrintGrowths(rounds);
    benchmark::Shutdown();
    return 0;
}
