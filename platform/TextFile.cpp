/*
 * Converts between Windows-1252 bytes and text, splits and joins lines, and reads or replaces
 * whole files. ReadTextLines goes bytes, then SplitLines, then FromAnsi for each line.
 * WriteTextLines goes ToAnsi for each line, then JoinLinesCrLf, then WriteFileAtomically, which
 * reports a failed save through error and an unsynced folder through notSynced or a warning box.
 */
#include "platform/TextFile.h"

#include "platform/Windows1252.h"

#include "platform/FileReplace.h"
#include "platform/UiService.h"

#include <QDir>
#include <QFile>

QString FromAnsi(const QByteArray& bytes)
{
    // One byte gives one character, so the string is sized to the byte count and each position is
    // filled in turn.
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = uint8_t(bytes[i]);
        text[i] = QChar(Windows1252Character(b));
    }
    return text;
}

qsizetype ToAnsiChecked(const QString& text, QByteArray& out)
{
    out.clear();
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char byte = 0;
        // Returns at the first character with no byte; out then holds only the bytes of the
        // characters before index i.
        if (!Windows1252Byte(text[i].unicode(), byte))
            return i;
        out.append(byte);
    }
    return -1;
}

QByteArray ToAnsi(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The byte starts as '?', the one written for a character Windows-1252 cannot hold; the
        // call's result is not checked.
        char byte = '?';
        Windows1252Byte(c.unicode(), byte);
        out.append(byte);
    }
    return out;
}

QList<QByteArray> SplitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    // The loop stops once start reaches the end, so bytes ending in a line end give no empty last
    // line, and empty bytes give no lines.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            lines.append(bytes.mid(start));
            break;
        }
        qsizetype len = end - start;
        // Only a CR right before the LF is dropped: "a\r\nb" gives "a" and "b", while a lone CR
        // elsewhere stays in its line.
        if (len > 0 && bytes[end - 1] == '\r')
            --len;
        lines.append(bytes.mid(start, len));
        start = end + 1;
    }
    return lines;
}

QByteArray JoinLinesCrLf(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& line : lines) {
        out += line;
        // Every line, the last too, gets CR LF, so the lines of a CR LF file that ended in a line
        // end join back to the same bytes.
        out += "\r\n";
    }
    return out;
}

bool ReadFileBytes(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error, QString* notSynced)
{
    std::string cause;
    std::string syncCause;
    // The path goes in the file system's encoding and the bytes as a view; both causes come back
    // as std::string and become text in the local 8-bit encoding.
    if (!ReplaceFile(QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), size_t(bytes.size())),
                     &cause, &syncCause)) {
        if (error)
            *error = QString::fromLocal8Bit(cause.data(), qsizetype(cause.size()));
        return false;
    }
    const QString syncText = QString::fromLocal8Bit(syncCause.data(), qsizetype(syncCause.size()));
    // TellFolderNotSynced shows a box only for a non-empty cause, so a fully synced save stays
    // silent.
    if (notSynced)
        *notSynced = syncText;
    else
        TellFolderNotSynced(path, syncText);
    return true;
}

QString FileNotSavedText(const QString& path, const QString& cause)
{
    // Lines break with CR LF, and the path is shown with the platform's separators.
    return QStringLiteral("Unable to save the file\r\n%1\r\n\r\n%2").arg(QDir::toNativeSeparators(path), cause);
}

QString FolderNotSyncedText(const QString& path, const QString& cause)
{
    return QStringLiteral("The file\r\n%1\r\nis saved, but its folder could not be synced to the disk: the file "
                          "may not survive a power loss.\r\n\r\n%2")
        .arg(QDir::toNativeSeparators(path), cause);
}

void TellFolderNotSynced(const QString& path, const QString& cause)
{
    if (!cause.isEmpty())
        ShowMessage(FolderNotSyncedText(path, cause), kCaptionMessage, MsgIcon::Warning);
}

bool ReadTextLines(const QString& path, QStringList& lines)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    // lines is cleared only once the file opened, so a failed read leaves the caller's lines as
    // they were.
    lines.clear();
    for (const QByteArray& line : SplitLines(bytes))
        lines << FromAnsi(line);
    return true;
}

bool WriteTextLines(const QString& path, const QStringList& lines, QString* error)
{
    QList<QByteArray> encoded;
    encoded.reserve(lines.size());
    for (const QString& line : lines)
        encoded << ToAnsi(line);
    // No notSynced is passed, so a folder that could not be synced is told in a box.
    return WriteFileAtomically(path, JoinLinesCrLf(encoded), error);
}
