#pragma once

class TerminalOutput;

// The program-control commands of the terminal and the listing view, sent
// through ExecTermCommand, which prints to output. Each is refused while the
// board is in boot mode with a "System Error" box; true when the command went
// to ExecTermCommand.

// In boot mode: shows "Cannot execute MORVAN Commands while board is in Boot
// Mode!" and returns true; the board runs no terminal command then.
bool RefusedInBootMode();

bool SendBreakCommand(TerminalOutput& output);    // BREAK
bool SendStartCommand(TerminalOutput& output);    // JMP to code index 0
bool SendStepCommand(TerminalOutput& output);     // JMP -1 with the step flag
bool SendContinueCommand(TerminalOutput& output); // JMP -1
// SYSTEM_RESET; then BreakpointsChanged := 1 and a wait of 2000 ms, so the
// loop sends the breakpoints again once the board is back.
bool SendResetBoardCommand(TerminalOutput& output);

// The board's CAN interface, switched through bit 16 of the host control word.
enum class CanSwitch {
    Kept,     // the user answered No to stopping it
    Failed,   // the write failed: the bit is back as it was
    Switched, // the board has the new state
};
// Stops (stop true, after the user confirmed) or restarts the interface, with
// the messages of each outcome.
CanSwitch SwitchCanInterface(bool stop);
