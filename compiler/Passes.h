#pragma once
#include "compiler/SourceLines.h"

#include <functional>

// Reports how far a pass has come, as a percentage of the whole compile.
using CompileProgressFn = std::function<void(int percent)>;

// The declarations pass: VAR blocks, constants, COMMENT, PWD_FILE and labels
// with their code addresses. 0 or an error code, with the 0-based line in errorLine.
int RunDeclarationsPass(const SourceLines& lines, int& errorLine, const CompileProgressFn& progress);

// The code pass: every statement into CodeTable, strings into StringPool, tasks.
// 0 or an error code, with the 0-based line in errorLine.
int RunCodePass(const SourceLines& lines, int& errorLine, const CompileProgressFn& progress);
