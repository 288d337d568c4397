#pragma once
#include <cstdint>

class QTimer;

// The autosave periods the Setup dialog offers, in minutes.
constexpr uint32_t kAutoSaveMinutesMin = 5;
constexpr uint32_t kAutoSaveMinutesMax = 30;

// Loads the settings record (or its defaults), applies the main window's
// AutoSave timer and loads the language tables of the chosen board.
void LoadSettings();

// The main window registers its AutoSave timer before it loads the settings.
void RegisterAutoSaveTimer(QTimer* timer);
// Interval AutoSaveMinutes x 60000 ms, running exactly when AutoSaveOn is 1.
void ApplyAutoSaveTimer();
// minutes x 60000; a period outside 5..30 minutes (a damaged or foreign
// settings file) runs at the record's default period instead.
int AutoSaveIntervalMs(uint32_t minutes);
