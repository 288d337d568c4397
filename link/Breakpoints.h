#pragma once

// The debugger's four breakpoints in board registers 0x300A-0x300D (unit
// BoardNodeId). The table goes out as the 8 bytes it occupies in memory, so
// each register carries a code index low byte first; the board keeps that
// order, and a read gives the table back unchanged. 0 ok, 1 failed.

// Sends Breakpoints.
int WriteBreakpoints();
// Reads the board's breakpoints into Breakpoints.
int ReadBreakpoints();
