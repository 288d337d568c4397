#pragma once

// Sends the command in the terminal command buffer: builds its frame, prints
// its echo, hands it to the board's mailbox and prints a red line when that
// fails. The board's reply comes back through the terminal loop.
// Returns SendTermCommand's result.
int ExecTermCommand();
