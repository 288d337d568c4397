#pragma once
#include <QString>

// What other windows do to the editor through the hand-over globals: insert at
// the cursor of ActiveEditor, or bring a line to the top of its view. Without
// an active editor nothing happens.

// The insert routine of the code wizard and the Insert skeletons: CR LF is
// appended to CodeToInsert and the result inserted at the cursor.
void InsertCodeText();
// Inserts text as it stands (no line end added) at the cursor.
void InsertIntoActiveEditor(const QString& text);
// Moves the cursor to column 0 of a line so that the line ends up at the top
// of the view: first one visible page further down, then onto the line.
void ShowLineAtTop(int line);
