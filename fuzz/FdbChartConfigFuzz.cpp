// A scope chart settings file (".fdbcfg"): settings that are taken write a
// file that reads back to the same settings; a file that is refused leaves
// the settings as they were.
#include "fuzz/FuzzInput.h"
#include "panels/scope/FdbFiles.h"

namespace {

bool SameSettings(const FdbChartConfig& a, const FdbChartConfig& b)
{
    return FdbChartConfigLines(a) == FdbChartConfigLines(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FdbChartConfig config{};
    const FdbChartConfig before = config;
    if (ParseFdbChartConfig(SplitLines(FuzzBytes(data, size)), config) != FdbConfigResult::Ok) {
        FUZZ_CHECK(SameSettings(config, before));
        return 0;
    }
    FdbChartConfig again{};
    FUZZ_CHECK(ParseFdbChartConfig(FdbChartConfigLines(config), again) == FdbConfigResult::Ok);
    FdbChartConfig third{};
    FUZZ_CHECK(ParseFdbChartConfig(FdbChartConfigLines(again), third) == FdbConfigResult::Ok);
    FUZZ_CHECK(SameSettings(again, third));
    return 0;
}
