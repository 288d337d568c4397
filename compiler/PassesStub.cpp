#include "compiler/Passes.h"

// Placeholders until the two passes are written: they accept every program.
int RunDeclarationsPass(const SourceLines&, int& errorLine, const CompileProgressFn&)
{
    errorLine = 0;
    return 0;
}

int RunCodePass(const SourceLines&, int& errorLine, const CompileProgressFn&)
{
    errorLine = 0;
    return 0;
}
