#pragma once
#include <QString>

class QWidget;

// Windows found by their form name (the object name every form gets): the way
// a window opens or closes a window of another subsystem (the terminal's menus
// open the configuration tools and the machine panels, whose libraries come
// after the terminal's), without the two libraries depending on each other.
// Within a subsystem windows reach each other through their global form
// variables.

// The window of that name, or null when none exists.
QWidget* FindWindowNamed(const QString& name);
// Shows it (and brings it to the front): false, after a box with
// MissingWindowText, when there is none.
bool ShowWindowNamed(const QString& name);
// Shows it modally (a dialog runs until it closes; a window that is no dialog is
// only shown): false, after the same box, when there is none.
bool ShowWindowNamedModal(const QString& name);
// What the box says when a window to open does not exist.
QString MissingWindowText(const QString& name);
// Closes it when it exists and is visible.
void CloseWindowNamed(const QString& name);
bool WindowNamedVisible(const QString& name);
