/*
 * Moves the four breakpoint slots between Breakpoints and the board's breakpoint registers for
 * unit BoardNodeId. The table's bytes are copied unchanged in both directions.
 */
#include "link/Breakpoints.h"

#include "platform/settings/Settings.h"
#include "link/BoardRegisters.h"
#include "link/BoardState.h"
#include "link/Exchange.h"

#include <cstring>

static_assert(sizeof Breakpoints == 2 * kBreakpointCount);

int WriteBreakpoints()
{
    uint8_t image[sizeof Breakpoints];
    std::memcpy(image, Breakpoints, sizeof image);
    return WriteRegs(uint8_t(Settings.BoardNodeId), kRegBreakpoints, kBreakpointCount, image) != 0 ? 1 : 0;
}

int ReadBreakpoints()
{
    uint8_t wire[2 * kBreakpointCount] = {};
    if (ReadRegsTo(uint8_t(Settings.BoardNodeId), kRegBreakpoints, kBreakpointCount, wire) != 0)
        return 1;
    // Breakpoints changes only after a successful read.
    std::memcpy(Breakpoints, wire, sizeof Breakpoints);
    return 0;
}
