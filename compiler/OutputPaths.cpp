#include "compiler/OutputPaths.h"

QString OutputBaseFor(const QString& sourcePath)
{
    const qsizetype nameStart = PathFileNameStart(sourcePath);
    const qsizetype dot = sourcePath.lastIndexOf(u'.');
    if (dot < nameStart)
        return sourcePath;
    return sourcePath.left(dot);
}

