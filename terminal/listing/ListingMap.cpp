/*
 * Maps code indexes to listing lines and keeps breakpoints as code indexes. BuildListingLineMap
 * records, in order, the lines that start with '*'; entry n is the line of code item n and 0 marks
 * an empty entry. The breakpoint functions turn a listing line into a code index through this map
 * and then search, fill or free the Breakpoints slots.
 */
#include "terminal/listing/ListingMap.h"

#include "link/BoardState.h"

#include <algorithm>

uint32_t ListingLineOfCode[kListingMapSize];

void BuildListingLineMap(const QStringList& lines)
{
    ResetListingMap();
    int next = 0;
    for (int line = 0; line < lines.size() && next < kListingMapSize; ++line) {
        if (lines[line].startsWith(QLatin1Char('*')) && line > 0)
            ListingLineOfCode[next++] = uint32_t(line);
    }
}

int CodeIndexOfListingLine(int line)
{
    if (line <= 0)
        return -1;
    for (int n = 0; n < kListingMapSize; ++n) {
        const uint32_t entry = ListingLineOfCode[n];
        if (entry == 0 || entry > uint32_t(line))
            return -1;
        if (entry == uint32_t(line))
            return n;
    }
    return -1;
}

int ListingLineOfCodeIndex(int64_t codeIndex)
{
    if (codeIndex < 0 || codeIndex >= kListingMapSize)
        return -1;
    const uint32_t entry = ListingLineOfCode[codeIndex];
    return entry == 0 ? -1 : int(entry);
}

bool AddBreakpointAtLine(int line)
{
    const int code = CodeIndexOfListingLine(line);
    if (code == -1)
        return false;
    // Takes the first free slot; false when the line holds no code or no slot is free.
    for (uint16_t& slot : Breakpoints) {
        if (slot == kFreeBreakpoint) {
            slot = uint16_t(code);
            return true;
        }
    }
    return false;
}

void RemoveBreakpointsAtLine(int line)
{
    const int code = CodeIndexOfListingLine(line);
    if (code == -1)
        return;
    // Frees every slot holding this code index, duplicates included.
    for (uint16_t& slot : Breakpoints) {
        if (slot == uint16_t(code))
            slot = kFreeBreakpoint;
    }
}

bool BreakpointAtLine(int line)
{
    const int code = CodeIndexOfListingLine(line);
    return code != -1 && std::find(std::begin(Breakpoints), std::end(Breakpoints), uint16_t(code)) != std::end(Breakpoints);
}

int FreeBreakpointCount()
{
    return int(std::count(std::begin(Breakpoints), std::end(Breakpoints), kFreeBreakpoint));
}

void ClearAllBreakpointSlots()
{
    std::fill(std::begin(Breakpoints), std::end(Breakpoints), kFreeBreakpoint);
}

QList<int> BreakpointLines()
{
    QList<int> lines;
    for (const uint16_t slot : Breakpoints) {
        if (slot == kFreeBreakpoint)
            continue;
        // Slots whose index has no listing line are left out.
        if (const int line = ListingLineOfCodeIndex(slot); line != -1)
            lines << line;
    }
    return lines;
}

int GoToNumber(const QString& text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    // Text that is not a decimal number gives 0.
    return ok ? n : 0;
}

int ListingLineOfEditorLine(const QStringList& lines, int n)
{
    for (int line = 0; line < lines.size(); ++line) {
        const QString& text = lines[line];
        if (!text.startsWith(QLatin1Char('+')))
            continue;
        bool ok = false;
        // The five characters after '+' are read as a number; the first line whose number is at
        // least n wins. Example: numbers 8 then 12 and n 10 give the line with 12.
        const int number = text.mid(1, 5).toInt(&ok, 10);
        if (ok && number >= n)
            return line;
    }
    return -1;
}

void ResetListingMap()
{
    // All zeros mark every entry empty.
    std::fill(std::begin(ListingLineOfCode), std::end(ListingLineOfCode), 0u);
}
