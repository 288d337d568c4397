#pragma once

#include <QIcon>
#include <QSize>

class QToolBar;

// A toolbar picture by its freedesktop icon name ("document-open",
// "media-playback-start"): the desktop theme's icon where the theme has one,
// otherwise the program's own copy (platform/icons, one SVG per name).
// The choice is made when the icon is first drawn or asked about.
QIcon ToolIcon(const char* name);

// True when the program carries its own picture of that name.
bool HasOwnToolIcon(const char* name);

// One icon size and one caption position for every button of a toolbar.
void SetToolBarLook(QToolBar* toolBar, QSize iconSize, Qt::ToolButtonStyle captions);
