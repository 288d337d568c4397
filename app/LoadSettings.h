#pragma once
class QTimer;

// Loads the settings record (or its defaults), applies the main window's
// AutoSave timer and loads the language tables of the chosen board.
void LoadSettings();

// The main window registers its AutoSave timer before it loads the settings.
void RegisterAutoSaveTimer(QTimer* timer);
// Interval AutoSaveMinutes x 60000 ms, running exactly when AutoSaveOn is 1.
void ApplyAutoSaveTimer();
