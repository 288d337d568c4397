/*
 * Converts between MsgText and the .msg file. Writing emits one prefixed line per message and
 * language; reading maps each line back to its cell by its position in the file.
 */
#include "terminal/msgtable/MsgFile.h"

#include "platform/TextFile.h"
#include "terminal/msgtable/MsgTable.h"

#include <QList>

#include <algorithm>

#include <cstdio>
#include <cstring>

QByteArray MsgFileBytes()
{
    QList<QByteArray> lines;
    lines.reserve(kMsgFileLines);
    for (int m = 0; m < kMsgCount; ++m)
        for (int l = 0; l < kMsgLanguages; ++l) {
            char prefix[kMsgLinePrefix + 8];
            // The prefix is exactly 14 characters, for example "Msg 0003: L2: ", which is the
            // width reading skips.
            std::snprintf(prefix, sizeof prefix, "Msg %04d: L%d: ", m, l);
            QByteArray line(prefix);
            line += QByteArray(MsgText[l][m], qsizetype(strnlen(MsgText[l][m], kMsgTextMax)));
            lines << line;
        }
    return JoinLinesCrLf(lines);
}

void TakeMsgFileBytes(const QByteArray& bytes)
{
    const QList<QByteArray> lines = SplitLines(bytes);
    const int n = int(std::min<qsizetype>(lines.size(), kMsgFileLines));
    for (int i = 0; i < n; ++i) {
        const QByteArray text = lines[i].mid(kMsgLinePrefix, kMsgTextMax);
        SetMsgText(i % kMsgLanguages, i / kMsgLanguages, text.constData(), size_t(text.size()));
    }
}

bool SaveMsgFile(const QString& path)
{
    return WriteFileAtomically(path, MsgFileBytes());
}

bool LoadMsgFile(const QString& path)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    TakeMsgFileBytes(bytes);
    return true;
}
