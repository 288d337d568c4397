#pragma once

#include <initializer_list>

class QString;
class QWidget;

// The width a window needs for the window manager to show its whole title:
// the caption in the title bar's font with some room to spare, and the
// window menu, minimise, maximise and close buttons beside it.
int WholeTitleWidth(const QString& title);

// Keeps the window at least as wide as its present title needs, whatever its
// layout or its width asks. Called once its layout is made.
void KeepTitleWhole(QWidget* window);

// The controls keep their room in their layout while hidden, so the window
// around them keeps one size when they show and hide.
void KeepRoomWhenHidden(std::initializer_list<QWidget*> controls);
