/*
 * Turns the drive's gain registers into display texts, and works out the memory figure for the
 * window caption. ReadFdbGains reads the table's entries in order and stops at the first failed
 * read. MemoryLoadPercent uses an installed source function when one is set, and otherwise parses
 * /proc/meminfo.
 */
#include "panels/scope/FdbGains.h"

#include "link/Exchange.h"
#include "platform/TextFile.h"

#include <QList>

int ReadFdbGains(uint8_t unit, FdbGainTexts& texts)
{
    for (QString& text : texts)
        text = QStringLiteral("????");
    for (size_t i = 0; i < kFdbParamEntries.size(); ++i) {
        const FdbParamEntry& e = kFdbParamEntries[i];
        uint32_t value = 0;
        if (ReadRegValue(unit, e.reg, e.count, value) != 0)
            return 1;
        // Two-register values are shown signed, so 0xFFFFFFFF reads "-1"; one-register values keep
        // their low 16 bits, unsigned.
        texts[i] = e.count == 2 ? QString::number(int32_t(value)) : QString::number(value & 0xFFFF);
    }
    return 0;
}

uint32_t MemoryLoadFromMeminfo(const QByteArray& text)
{
    qint64 total = -1, available = -1;
    for (const QByteArray& line : SplitLines(text)) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 2)
            continue;
        if (words[0] == "MemTotal:")
            total = words[1].toLongLong();
        else if (words[0] == "MemAvailable:")
            available = words[1].toLongLong();
        if (total >= 0 && available >= 0)
            break; // both lead the file: the other fifty lines are not taken apart
    }
    // A missing line leaves -1, and a zero total would divide by zero; both cases give load 0.
    if (total <= 0 || available < 0 || available > total)
        return 0;
    // With total 8000 and available 2000, this gives 100 - 2000*100/8000 = 75.
    return uint32_t(100 - available * 100 / total);
}

namespace {
uint32_t (*g_memoryLoadSource)() = nullptr;
} // namespace

void SetMemoryLoadSource(uint32_t (*source)())
{
    g_memoryLoadSource = source;
}

uint32_t MemoryLoadPercent()
{
    if (g_memoryLoadSource)
        return g_memoryLoadSource();
    QByteArray text;
    if (!ReadFileBytes(QStringLiteral("/proc/meminfo"), text))
        return 0;
    return MemoryLoadFromMeminfo(text);
}

QString FdbCaption(uint32_t memoryLoad)
{
    return QStringLiteral("Motor Feedback Tuning (%1 % free mem)").arg(100u - memoryLoad);
}
