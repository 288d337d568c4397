#pragma once

// Handles the line typed in the terminal's command line: compiles it into one
// command and sends it through the board's mailbox, or refuses it with a
// message. The terminal loop calls it when CommandLinePending is 1 and clears
// the flag afterwards, whatever the outcome.
void HandleTypedCommandLine();
