/*
 * Supplies the folders the program reads and writes, taken from Qt's standard locations and the
 * application object, and joins and splits paths as plain text. PathFileName builds on
 * PathFileNameStart, which finds the position just after the last '/', '\\' or ':'.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString LocalAppDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString DocumentsDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString ProgramDir()
{
    // Falls back to the working folder when no application object exists yet.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString JoinPath(const QString& folder, const QString& name)
{
    // An empty folder gives the name alone rather than "/name".
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

qsizetype PathFileNameStart(const QString& path)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        // Example: in "C:\work\prog.mrv" the last separator is the '\' at 7, so the name starts at
        // 8 and is "prog.mrv". A path with no separator gives 0 (the whole path), and a trailing
        // separator gives the size (an empty name).
        if (c == u'/' || c == u'\\' || c == u':')
            start = i + 1;
    }
    return start;
}

QString PathFileName(const QString& path) { return path.mid(PathFileNameStart(path)); }
