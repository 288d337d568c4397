// Name lookups on full per-compile tables: the cost of one lookup must not
// grow with the number of labels and constants (a compile looks up every
// token, so a growing cost would make large programs compile in quadratic
// time). Each round fills the tables with 1024, 2048, 4096 and 8192 labels and
// as many constants, in turn from the smallest and from the largest, and times
// a run of lookups on each; every figure is the time of one lookup, the median
// of the rounds with the lowest and highest beside it, and each size is set
// beside the 1024-record tables of the same round.
//   bench_lookups [ROUNDS]
#include "platform/settings/Settings.h"
#include "bench/Spread.h"
#include "compiler/BoardTables.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/SymbolTables.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kSizes[] = {1024, 2048, 4096, 8192};
constexpr int kPasses = 20000;       // runs over the probes in one timing
constexpr double kGrowthTarget = 1.2; // per lookup, any size against 1024 records
constexpr double kLookupTargetNs = 100; // per lookup, FindAnyNameOrDef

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

// Nanoseconds of one lookup over kPasses runs of the calls.
template <typename Fn>
double NsPerCall(int calls, Fn fn)
{
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < kPasses; ++pass)
        fn();
    const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    return ns / (double(kPasses) * calls);
}

struct Figures {
    std::vector<double> anyName, labelAddress, anyGrowth, labelGrowth;
};

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    constexpr int kSizeCount = int(std::size(kSizes));
    Figures figures[kSizeCount];
    for (int round = 0; round < rounds; ++round) {
        double anyName[kSizeCount], labelAddress[kSizeCount];
        for (int n = 0; n < kSizeCount; ++n) {
            const int k = round % 2 == 0 ? n : kSizeCount - 1 - n; // in turn from either end
            const int records = kSizes[k];
            FillTables(records);
            const std::vector<std::string> probes = Probes(records);
            anyName[k] = NsPerCall(int(probes.size()), [&] {
                for (const std::string& name : probes)
                    benchmark::DoNotOptimize(FindAnyNameOrDef(name));
            });
            const std::string last = probes.front();
            labelAddress[k] = NsPerCall(1, [&] { benchmark::DoNotOptimize(FindLabelAddress(last)); });
        }
        for (int k = 0; k < kSizeCount; ++k) {
            figures[k].anyName.push_back(anyName[k]);
            figures[k].labelAddress.push_back(labelAddress[k]);
            figures[k].anyGrowth.push_back(anyName[k] / std::max(anyName[0], 1e-3));
            figures[k].labelGrowth.push_back(labelAddress[k] / std::max(labelAddress[0], 1e-3));
        }
    }
    ResetSymbolTables();

    std::printf("time of one lookup, ns: %d rounds, median (lowest..highest); growth = this size / 1024 records\n"
                "of the same round. FindAnyNameOrDef over 7 names (the last label and constant, a variable, a\n"
                "system object, an instruction, a keyword, a name that is nowhere), each counted as one lookup;\n"
                "FindLabelAddress of the last label.\n\n",
                rounds);
    std::printf("%-8s %-22s %-20s %-22s %-20s\n", "records", "FindAnyNameOrDef ns", "growth", "FindLabelAddress ns",
                "growth");
    for (int k = 0; k < kSizeCount; ++k)
        std::printf("%-8d %-22s %-20s %-22s %-20s\n", kSizes[k], SpreadText(SpreadOf(figures[k].anyName), 1).c_str(),
                    SpreadText(SpreadOf(figures[k].anyGrowth), 2).c_str(),
                    SpreadText(SpreadOf(figures[k].labelAddress), 1).c_str(),
                    SpreadText(SpreadOf(figures[k].labelGrowth), 2).c_str());
    const Figures& largest = figures[kSizeCount - 1];
    const auto verdict = [](double figure, double target) { return figure <= target ? "met" : "missed"; };
    const Spread any = SpreadOf(largest.anyName);
    const Spread anyGrowth = SpreadOf(largest.anyGrowth);
    const Spread labelGrowth = SpreadOf(largest.labelGrowth);
    std::printf("\ntargets at 8192 records:\n");
    std::printf("  FindAnyNameOrDef, one lookup        %-22s ns   target <= %.0f ns  %s\n", SpreadText(any, 1).c_str(),
                kLookupTargetNs, verdict(any.median, kLookupTargetNs));
    std::printf("  FindAnyNameOrDef, against 1024      %-22s      target <= %.1f    %s\n",
                SpreadText(anyGrowth, 2).c_str(), kGrowthTarget, verdict(anyGrowth.median, kGrowthTarget));
    std::printf("  FindLabelAddress, against 1024      %-22s      target <= %.1f    %s\n",
                SpreadText(labelGrowth, 2).c_str(), kGrowthTarget, verdict(labelGrowth.median, kGrowthTarget));
    return 0;
}
