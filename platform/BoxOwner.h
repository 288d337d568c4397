#pragma once

class QDialog;
class QWidget;

// Boxes, file dialogs and prompts open over the window whose command raised
// them: on a desktop with a window manager a box that belongs to a window
// below a stay-on-top window would open hidden behind it while it holds the
// keyboard, and the program would look frozen.

// Starts following which of the program's windows the user works in (their
// activation order); the program calls it once at start.
void FollowWindowActivation();

// The program's topmost visible window other than `box`: the one activated
// last that is still shown, else the active window, else a shown window
// that stays on top, else any shown window; null when none is shown. A
// window that shows without activating (Qt::WA_ShowWithoutActivating) is
// never taken.
QWidget* BoxOwner(const QWidget* box = nullptr);

// Whether a shown window of the program (other than `box`) stays on top.
bool AnyWindowStaysOnTop(const QWidget* box = nullptr);

// A window that hides while it holds the keyboard (a progress window shown
// over the main window) hands it back to the window of its parent widget, as
// a window manager does: where none runs the keyboard stayed with the hidden
// window, and the main window's shortcuts did nothing until it was clicked.
// Call it from the window's hideEvent.
void HandBackActivation(QWidget* window);

// Runs `box` modally as a child window of `owner` (null: BoxOwner()), above
// every window of the program that stays on top, raised and with the
// keyboard focus when it shows. A box that had a parent of its own gets it
// back afterwards. The dialog's result.
int ExecBox(QDialog* box, QWidget* owner = nullptr);

// Runs a modal window of its own (one that places itself) above every window
// of the program that stays on top, raised and with the keyboard focus when
// it shows. The dialog's result.
int ExecWindowAbove(QDialog* window);
