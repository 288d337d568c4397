#include "compiler/OutputPaths.h"

namespace {

// Index of the first character of the file-name part.
qsizetype FileNameStart(const QString& path)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        if (c == u'/' || c == u'\\' || c == u':')
            start = i + 1;
    }
    return start;
}

} // namespace

QString OutputBaseFor(const QString& sourcePath)
{
    const qsizetype nameStart = FileNameStart(sourcePath);
    const qsizetype dot = sourcePath.lastIndexOf(u'.');
    if (dot < nameStart)
        return sourcePath;
    return sourcePath.left(dot);
}

QString PathFileName(const QString& path) { return path.mid(FileNameStart(path)); }
