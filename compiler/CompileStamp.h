#pragma once
#include <functional>

// The local date and time at which a listing starts; the board image header
// carries the same values.
struct CompileStamp {
    int Day = 1;
    int Month = 1;
    int Year = 2000;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

using CompileClock = std::function<CompileStamp()>;
// The clock that compiles read: local time unless a test installed another
// (an empty function restores local time).
void SetCompileClock(CompileClock clock);
CompileStamp TakeCompileStamp();
