/*
 * Gives each compile its stamp from the clock a test installed through SetCompileClock or, with
 * none installed, from local time, with months counted from 1 and full years.
 */
#include "compiler/CompileStamp.h"

#include <ctime>

namespace {
CompileClock g_clock;

CompileStamp LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return {local.tm_mday, local.tm_mon + 1, local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec};
}
} // namespace

void SetCompileClock(CompileClock clock) { g_clock = std::move(clock); }

CompileStamp TakeCompileStamp() { return g_clock ? g_clock() : LocalNow(); }
