#pragma once
#include <QString>

#include <string_view>

class TerminalOutput;

// The terminal's command line: one statement of the board language becomes
// one command in the terminal command buffer.
//
// Forms of a line:
//   an instruction with its operands      PRINT ('Hi', X)   TRACE (ON)
//   an assignment of one value            X := 5   %MW1A0 := 10H   #P := 2.5
//   an assignment with one operator       X := Y + 1   (+ - * / &)
//   an assignment of an instruction       X := ABS (Y)   X := Y MOD 3
// The statement compiles into a record of the terminal's own: the program's
// tables stay as the last compile left them.

// The opcode whose mnemonic is exactly name (case-sensitive, every row of the
// instruction table from 1 on, hidden rows included), -1 if none.
int FindCommandOpcode(std::string_view name);

// Compiles a typed line into the command buffer: 0, or the compiler's error
// code of the refusal (5 "Syntax error", 11 "Not defined variable or object",
// 14 "Unrecognized command", or what the instruction compiler returned).
// Text that must be a number or a memory address and is not refuses the line.
// A SYSTEM_RESET line sets BreakpointsChanged, so the loop sends the
// breakpoints again after the reset. Nothing is sent.
int CompileTypedLine(std::string_view text);

// Handles the line typed in the terminal's command line: refused in boot mode
// and when it does not compile (a "System Error" box each time), else sent
// with ExecTermCommand, which prints to output. The terminal loop calls it
// with its view's command line when CommandLinePending is 1 and clears the
// flag afterwards, whatever the outcome.
void HandleTypedCommandLine(const QString& line, TerminalOutput& output);
