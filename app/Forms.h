#pragma once

// When the about box first shows as the splash screen.
enum class SplashTime {
    // After every window has been made (ShowSplash).
    AfterTheWindows,
    // As soon as the main window has loaded the settings and the about box
    // exists: the start waits until it has been painted (input is held back
    // meanwhile), then builds the main window's controls and makes the other
    // windows while the user already sees the program start.
    First,
};

// Creates every window of the program once, the main window first.
void CreateForms(SplashTime splash = SplashTime::AfterTheWindows);
// What the program does with the settings once the main window has loaded
// them: loads the language tables of the chosen board. CreateForms installs it
// before it makes the main window; a test that makes the main window alone
// installs it first.
void InstallSettingsLoadedHook();
// Shows the about box as a splash screen (modal) until it closes itself,
// 3000 ms after it first showed.
void ShowSplash();
// Shows the splash, then the main window, and runs the message loop until the
// program ends. A program that ended while its main window was first shown
// (the start-up update started its setup) ends at once, without the loop and
// without showing the window again. The loop's exit code.
int RunProgram();
