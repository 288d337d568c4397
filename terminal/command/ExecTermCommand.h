#pragma once

class TerminalOutput;

// Sends the command in the terminal command buffer: builds its frame, prints
// its echo to output, hands it to the board's mailbox and prints a red line
// there when that fails. The board's reply comes back through the terminal
// loop. Returns SendTermCommand's result.
int ExecTermCommand(TerminalOutput& output);
