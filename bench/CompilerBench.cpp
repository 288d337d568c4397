// Compile speed inside one process: a generated program of 32768 records with
// 8192 labels and 8192 constants in check-only and listing-only mode, and the
// largest program whose image fits a QMZ board in full mode; 8192 against
// 32768 records should grow linearly (a ratio near 4). The listing and image
// writers are also timed on tables filled directly. The comparison with
// luac5.4 is compiler_compare's, between whole processes.
#include "app/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/CompileContext.h"
#include "compiler/CompileProgram.h"
#include "compiler/Listing.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/ObjectImage.h"
#include "compiler/SymbolTables.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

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

struct BenchCompiler {
    QTemporaryDir dir;
    SourceLines source;
    QString startFolder = QDir::currentPath(); // a listing makes its folder current

    BenchCompiler(int blocks, uint32_t board)
    {
        Settings.TargetBoard = board;
        LoadBoardTables(Settings.TargetBoard);
        source = BoardProgram(blocks);
        SetProgramSource([this] { return source; });
        CurrentFileName = QDir(dir.path()).filePath(QStringLiteral("bench.mrv"));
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
    BenchCompiler compiler(blocks, board);
    int result = 0;
    for (auto _ : state) {
        result = CompileProgram(checkOnly, listingOnly).Error;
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

// Keeps each run's time and rate by name for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
            const auto rate = run.counters.find("items_per_second");
            if (rate != run.counters.end())
                itemsPerSecond[run.benchmark_name()] = rate->second;
            const auto records = run.counters.find("records");
            if (records != run.counters.end())
                recordsMade[run.benchmark_name()] = records->second;
        }
    }
    std::map<std::string, double> seconds;
    std::map<std::string, double> itemsPerSecond;
    std::map<std::string, double> recordsMade;
};

void PrintRatio(const SummaryReporter& r, const char* what, const std::string& big, const std::string& small)
{
    if (!r.seconds.count(big) || !r.seconds.count(small) || r.seconds.at(small) <= 0)
        return;
    std::printf("%-34s 32768 / 8192 records: time ratio %.2f (linear: near 4)\n", what,
                r.seconds.at(big) / r.seconds.at(small));
}

void PrintSummary(const SummaryReporter& r)
{
    std::printf("\n");
    for (const auto& [name, made] : r.recordsMade) {
        if (made == 0)
            std::printf("note: %s compiled no records (the passes are placeholders)\n", name.c_str());
    }
    PrintRatio(r, "check-only compile", "BM_CompileCheckOnly/8192", "BM_CompileCheckOnly/2048");
    PrintRatio(r, "listing-only compile", "BM_CompileListingOnly/8192", "BM_CompileListingOnly/2048");
    PrintRatio(r, "listing text", "BM_ListingText/32768", "BM_ListingText/8192");
    PrintRatio(r, "board image", "BM_BuildObjectImage/32768", "BM_BuildObjectImage/8192");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
