// Name lookups on full per-compile tables: the cost of one lookup must not
// grow with the number of labels and constants (a compile looks up every
// token, so a growing cost would make large programs compile in quadratic time).
#include "app/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/SymbolTables.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// records labels and as many constants, and all 256 variables.
void FillTables(int records)
{
    Settings.TargetBoard = kBoardKxr;
    LoadBoardTables(Settings.TargetBoard);
    ClearCompileTables();
    for (int i = 0; i < records; ++i) {
        AddLabel("LABEL_" + std::to_string(i), "", i, i);
        AddDef("CONST_" + std::to_string(i), "", TypeInt);
    }
    for (int i = 0; i < kVarsPerKind; ++i) {
        AddVariable("IVAR_" + std::to_string(i), "", TypeDint);
        AddVariable("RVAR_" + std::to_string(i), "", TypeReal);
    }
}

// The names a program's tokens look like: the last records (the worst case of
// a scan), names of every table, and names that are nowhere.
std::vector<std::string> Probes(int records)
{
    return {"LABEL_" + std::to_string(records - 1), "CONST_" + std::to_string(records - 1),
            "RVAR_127", "B0_DIGITAL_IN[3]", "SET_PTR_REAL", "UNKNOWN_NAME", "END_FOR"};
}

void BM_FindAnyName(benchmark::State& state)
{
    const int records = int(state.range(0));
    FillTables(records);
    const std::vector<std::string> probes = Probes(records);
    for (auto _ : state) {
        for (const std::string& name : probes)
            benchmark::DoNotOptimize(FindAnyNameOrDef(name));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(probes.size()));
    ResetSymbolTables();
}
BENCHMARK(BM_FindAnyName)->RangeMultiplier(2)->Range(1024, 8192);

void BM_FindLabelAddress(benchmark::State& state)
{
    const int records = int(state.range(0));
    FillTables(records);
    const std::string last = "LABEL_" + std::to_string(records - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(FindLabelAddress(last));
    state.SetItemsProcessed(state.iterations());
    ResetSymbolTables();
}
BENCHMARK(BM_FindLabelAddress)->RangeMultiplier(2)->Range(1024, 8192);

} // namespace

BENCHMARK_MAIN();
