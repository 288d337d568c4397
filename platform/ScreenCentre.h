#pragma once

class QWidget;

// Which part of the screen a window is centred in: the whole screen, as the
// main window, the about box and the update window place themselves (top :=
// (screen height - height) / 2), or the work area the desktop's panels leave
// free, as every other window that is centred on the screen.
enum class ScreenPart { Whole, WorkArea };

// Moves a top-level window to the centre of that part of the primary screen,
// as it is sized now; a window larger than the part keeps to its top-left corner.
void CentreOnScreen(QWidget* window, ScreenPart part = ScreenPart::WorkArea);
