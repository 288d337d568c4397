#pragma once
#include <QString>

class QWidget;

// Windows found by their form name (the object name every form gets), so a
// window can open or close another one that a part built later provides.

// The window of that name, or null when none exists.
QWidget* FindWindowNamed(const QString& name);
// Shows it (and brings it to the front): false when there is none.
bool ShowWindowNamed(const QString& name);
// Shows it modally (a dialog runs until it closes; a window that is no dialog is
// only shown):
// false when there is none.
bool ShowWindowNamedModal(const QString& name);
// Closes it when it exists and is visible.
void CloseWindowNamed(const QString& name);
bool WindowNamedVisible(const QString& name);
