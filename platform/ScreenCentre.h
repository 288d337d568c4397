#pragma once

class QWidget;

// Moves a top-level window to the centre of the primary screen's work area
// (as it is sized now).
void CentreOnScreen(QWidget* window);
