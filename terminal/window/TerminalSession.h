#pragma once

// Runs a terminal session with the source-level debugger allowed or not and
// returns when it has ended. While one runs it only brings the window to the
// front. (The windows of other subsystems start a session through this alone;
// the terminal window itself they reach by its name.)
void RunTerminalSession(bool debugEnabled);
