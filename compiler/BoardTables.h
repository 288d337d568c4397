#pragma once

// Copies the language tables of the board family in Settings.TargetBoard into
// the working tables that the compiler, the editor and the terminal read.
void LoadBoardTables();
