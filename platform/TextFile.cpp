#include "platform/TextFile.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>

namespace {

// Characters of the bytes 0x80..0x9F; the other bytes are their own Latin-1 character.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

const QHash<char16_t, char>& HighControlBytes()
{
    static const QHash<char16_t, char> bytes = [] {
        QHash<char16_t, char> h;
        for (int i = 0; i < 32; ++i)
            h.insert(kHighControls[i], char(0x80 + i));
        return h;
    }();
    return bytes;
}

// The byte of one character, false when Windows-1252 has none.
bool AnsiByte(char16_t c, char& byte)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = char(c);
        return true;
    }
    const auto it = HighControlBytes().constFind(c);
    if (it == HighControlBytes().constEnd())
        return false;
    byte = it.value();
    return true;
}

} // namespace

QString FromAnsi(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = uint8_t(bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t(b));
    }
    return text;
}

qsizetype ToAnsiChecked(const QString& text, QByteArray& out)
{
    out.clear();
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char byte = 0;
        if (!AnsiByte(text[i].unicode(), byte))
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
        char byte = '?';
        AnsiByte(c.unicode(), byte);
        out.append(byte);
    }
    return out;
}

QList<QByteArray> SplitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            lines.append(bytes.mid(start));
            break;
        }
        qsizetype len = end - start;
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

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    if (!ok) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
    }
    return ok;
}

bool ReadTextLines(const QString& path, QStringList& lines)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    lines.clear();
    for (const QByteArray& line : SplitLines(bytes))
        lines << FromAnsi(line);
    return true;
}

bool WriteTextLines(const QString& path, const QStringList& lines)
{
    QList<QByteArray> encoded;
    encoded.reserve(lines.size());
    for (const QString& line : lines)
        encoded << ToAnsi(line);
    return WriteFileAtomically(path, JoinLinesCrLf(encoded));
}
