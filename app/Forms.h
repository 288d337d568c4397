#pragma once

// Creates every window of the program once, the main window first.
void CreateForms();
// Shows the about box as a splash screen for 3000 ms.
void ShowSplash();
