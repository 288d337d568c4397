/*
 * Refreshes the watch list a few items per call from the terminal loop, resuming at WatchCursor,
 * which RebuildWatchTable resets. Variables are read as register pairs and memory items from board
 * memory, their values written straight into the shown lines; a system object instead gets a PRINT
 * request whose reply UpdateWatchFromReply handles. An object request is only ever the first item
 * of a batch.
 */
#include "terminal/watch/WatchBatch.h"

#include "platform/settings/Settings.h"
#include "compiler/SymbolTables.h"
#include "link/BoardMemory.h"
#include "link/Exchange.h"
#include "terminal/TerminalState.h"
#include "terminal/watch/WatchList.h"

namespace {

// Items refreshed in one batch, the object request included.
constexpr int kItemsPerBatch = 4;

uint8_t Unit() { return uint8_t(Settings.BoardNodeId); }

uint16_t MemoryWidth(uint16_t kind)
{
    switch (kind) {
    case kWatchMemByte: return 1;
    case kWatchMemWord: return 2;
    default: return 4;
    }
}

// Reads item i and shows its value in lists: 0, or 1 when an exchange failed.
int RefreshItem(WatchListView& lists, int i)
{
    const WatchItem item = WatchTable[i];
    uint32_t value = 0;
    bool real = false;
    switch (item.kind) {
    case kWatchVariable:
        // Variable n is the pair of registers from 2n, the first one high.
        if (ReadRegValue(Unit(), uint16_t(2 * item.value), 2, value) != 0)
            return 1;
        // REAL variables are those numbered from kFirstRealVar up; their register bits are shown
        // as a float.
        real = item.value >= uint32_t(kFirstRealVar);
        break;
    case kWatchMemByte:
    case kWatchMemWord:
    case kWatchMemDouble:
    case kWatchMemReal:
        if (ReadBoardMem(Unit(), item.value, MemoryWidth(item.kind), &value) != 0)
            return 1;
        real = item.kind == kWatchMemReal;
        break;
    default: return 0; // nothing to read
    }
    // A list shorter than the table still counts the item as read.
    if (i >= lists.WatchLineCount())
        return 0;
    SetWatchLineIfChanged(lists, i, WatchLineText(lists, i, WatchValueText(value, real)));
    return 0;
}

bool IsObjectAt(int i) { return WatchTable[i].kind == kWatchObject; }

} // namespace

int RunWatchBatch(WatchListView& lists)
{
    if (WatchCount <= 0) {
        WatchRefreshDue = 0;
        return 0;
    }
    if (WatchCursor < 0 || WatchCursor >= WatchCount)
        WatchCursor = 0;
    int refreshed = 0;
    bool readNext = true;
    if (IsObjectAt(WatchCursor)) {
        SendWatchObjectRequest(WatchTable[WatchCursor].value);
        readNext = false;
    }
    for (;;) {
        if (readNext && RefreshItem(lists, WatchCursor) != 0)
            return 1;
        readNext = true;
        WatchCursor = (WatchCursor + 1) % WatchCount;
        // Example: six plain items, cursor 0: items 0 to 3 are read and the cursor stops at 4.
        // With an object at 2 first: its request, then 3, 4 and 5 are read, and the cursor stops
        // at 0.
        if (IsObjectAt(WatchCursor) || ++refreshed >= kItemsPerBatch) {
            WatchRefreshDue = 0;
            return 0;
        }
    }
}
