/*
 * Defines the shared board state with its start-up values. ResetBoardState writes each of them
 * back to those same values, and it resets the identified names through their setter.
 */
#include "link/BoardState.h"

#include "link/BoardNames.h"

#include <algorithm>
#include <cstring>

uint32_t FwVersion = 0;
uint32_t FirmwareTypeCode = 0;
// Every slot starts as kFreeBreakpoint (0xFFFF), so a fresh table has no breakpoint set, and a
// zero-filled one would not read as free.
uint16_t Breakpoints[kBreakpointCount] = {kFreeBreakpoint, kFreeBreakpoint, kFreeBreakpoint, kFreeBreakpoint};
uint16_t BoardStatusWord = 0;
uint32_t BoardMailboxStatus = 0;
uint32_t ProgramCounter = 0;
uint8_t TaskStatusBlock[kTaskStatusBlockSize] = {};
uint8_t TaskPerfBlock[kTaskPerfBlockSize] = {};
std::atomic<uint8_t> FlashAbort{0};
uint32_t TermCmdOpcode = 0;
uint8_t TermCmdKinds[kTermOperandSlots] = {};
int32_t TermCmdInts[kTermOperandSlots] = {};
float TermCmdReals[kTermOperandSlots] = {};
char TermCmdString[kTermStringSize] = {};
char TermCmdFrame[kTermFrameCapacity] = {};
uint32_t HostControlWord = 0;

void ResetBoardState()
{
    FwVersion = 0;
    FirmwareTypeCode = 0;
    std::fill(std::begin(Breakpoints), std::end(Breakpoints), kFreeBreakpoint);
    BoardStatusWord = 0;
    BoardMailboxStatus = 0;
    ProgramCounter = 0;
    std::memset(TaskStatusBlock, 0, sizeof TaskStatusBlock);
    std::memset(TaskPerfBlock, 0, sizeof TaskPerfBlock);
    FlashAbort = 0;
    TermCmdOpcode = 0;
    std::memset(TermCmdKinds, 0, sizeof TermCmdKinds);
    std::memset(TermCmdInts, 0, sizeof TermCmdInts);
    // The float operands and the breakpoint slots get their values through std::fill, while the
    // byte and integer arrays are zeroed with memset.
    std::fill(std::begin(TermCmdReals), std::end(TermCmdReals), 0.0f);
    std::memset(TermCmdString, 0, sizeof TermCmdString);
    std::memset(TermCmdFrame, 0, sizeof TermCmdFrame);
    HostControlWord = 0;
    SetIdentifiedBoardNames({kUnknownName, kUnknownName, kUnknownName, kUnknownName});
}
