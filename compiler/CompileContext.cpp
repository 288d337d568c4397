/*
 * Defines the shared compile paths and resets them to their start-up values.
 */
#include "compiler/CompileContext.h"

QString CurrentFileName = kNoNameFile;
QString OutputBasePath;
QString ScratchPath;

void ResetCompileContext()
{
    CurrentFileName = kNoNameFile;
    OutputBasePath.clear();
    ScratchPath.clear();
}
