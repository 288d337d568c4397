#include "compiler/CompileContext.h"

namespace {
const QString kUntitledSource = QStringLiteral("NoName00.MRV");
}

QString CurrentFileName = kUntitledSource;
QString OutputBasePath;
QString ScratchPath;

void ResetCompileContext()
{
    CurrentFileName = kUntitledSource;
    OutputBasePath.clear();
    ScratchPath.clear();
}
