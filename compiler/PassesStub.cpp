#include "compiler/Passes.h"

// Placeholder until the code pass is written: it accepts every program.
int RunCodePass(const SourceLines&, int& errorLine, const CompileProgressFn&)
{
    errorLine = 0;
    return 0;
}
