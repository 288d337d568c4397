/*
 * Handles the source files on disk: turns their bytes into editor lines and back, reads and writes
 * whole files, and builds the paths of their backup and autosave copies. Reading splits the bytes
 * with SplitLines and decodes each line with FromAnsi. Writing encodes each line with
 * ToAnsiChecked and stops at the first character that cannot be encoded. Both the backup copy and
 * the saved file are written with WriteFileAtomically.
 */
#include "ide/main/SourceFiles.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// absolutePath resolves a relative or bare name against the current directory.
QString FolderPart(const QString& path) { return QFileInfo(path).absolutePath(); }

QString BackupPathFor(const QString& path)
{
    return QDir(FolderPart(path)).filePath(QStringLiteral("Backup_of_") + PathFileName(path));
}

QString AutoSavePathFor(const QString& currentFileName)
{
    return QDir(FolderPart(currentFileName)).filePath(QStringLiteral("AutoSave_of_") + PathFileName(currentFileName));
}

bool BackUpFile(const QString& path, const QString& backupPath, QString* error, QString* notSynced)
{
    // A missing path, or one that is not a regular file, counts as success because there is
    // nothing to back up.
    if (!QFileInfo(path).isFile())
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // A read can fail partway through, so the error is checked after readAll. This keeps a partial
    // backup from being written.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return WriteFileAtomically(backupPath, bytes, error, notSynced);
}

bool IsWritableSourceFile(const QString& path)
{
    const QFileInfo info(path);
    // Only the owner's write permission is checked.
    return info.isFile() && (info.permissions() & QFileDevice::WriteOwner);
}

QString NotSyncedStatusText(const QString& path, const QString& cause)
{
    return QStringLiteral("%1 saved, but its folder could not be synced to the disk: %2").arg(PathFileName(path), cause);
}

QStringList SourceLinesFromBytes(const QByteArray& bytes)
{
    QStringList lines;
    for (const QByteArray& line : SplitLines(bytes))
        lines << FromAnsi(line);
    return lines;
}

bool SourceBytesFromLines(const QStringList& lines, QByteArray& bytes, QString& error)
{
    bytes.clear();
    // A single empty line, which is what an empty editor holds, gives zero bytes instead of one CR
    // LF. For example, {""} gives an empty file, while {"a",""} gives "a\r\n\r\n".
    if (lines.size() == 1 && lines.first().isEmpty())
        return true;
    QByteArray encoded;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // A negative result means the whole line was encoded. Otherwise the result is the 0-based
        // column of the first character that could not be encoded.
        const qsizetype bad = ToAnsiChecked(lines[n], encoded);
        if (bad >= 0) {
            const QChar c = lines[n][bad];
            error = QStringLiteral("Line %1, column %2 holds the character \"%3\" (U+%4), which a "
                                   "Windows-1252 source file cannot store.")
                        .arg(n + 1)
                        .arg(bad + 1)
                        .arg(c)
                        .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
            return false;
        }
        bytes += encoded;
        // Every line, including the last one, ends with CR LF, so {"a","b"} becomes "a\r\nb\r\n".
        bytes += "\r\n";
    }
    return true;
}

bool ReadSourceFile(const QString& path, QStringList& lines, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    lines = SourceLinesFromBytes(bytes);
    return true;
}

bool WriteSourceFile(const QString& path, const QStringList& lines, QString& error)
{
    QByteArray bytes;
    if (!SourceBytesFromLines(lines, bytes, error))
        return false;
    // Unlike BackUpFile, this passes no notSynced output to WriteFileAtomically.
    return WriteFileAtomically(path, bytes, &error);
}

int ReadDecimal(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    // The text is trimmed before it is parsed, so " 42 " gives 42. Text that is empty or not a
    // number, such as "12abc", gives 0.
    return ok ? value : 0;
}

QString BookmarkEntryText(int number, int line)
{
    if (line < 0)
        return QStringLiteral("%1: Unassigned").arg(number);
    return QStringLiteral("%1: Line %2").arg(number).arg(line + 1);
}
