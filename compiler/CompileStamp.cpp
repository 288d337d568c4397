#include "compiler/CompileStamp.h"

#include <QDateTime>

namespace {
CompileClock g_clock;

CompileStamp LocalNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return {date.day(), date.month(), date.year(), time.hour(), time.minute(), time.second()};
}
} // namespace

void SetCompileClock(CompileClock clock) { g_clock = std::move(clock); }

CompileStamp TakeCompileStamp() { return g_clock ? g_clock() : LocalNow(); }
