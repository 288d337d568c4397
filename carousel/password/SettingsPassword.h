#pragma once
#include "carousel/password/PasswordWord.h"

// The settings password of the carousel window, asked with the shared prompt
// (FormPWD). The password word's address follows the window's variant combo
// as it is shown at the moment.

// 0: go on (no password on the board, the right one given now or earlier in
// this showing); 1: stop (a read failed, the prompt was not confirmed, or the
// password was wrong; each with its own message where it has one).
int CheckSettingsPassword();
// The "Set Password" command.
void SetSettingsPassword();
