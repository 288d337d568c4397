#pragma once
#include <cstdint>
#include <functional>

class QTimer;

// The autosave periods the Setup dialog offers, in minutes.
constexpr uint32_t kAutoSaveMinutesMin = 5;
constexpr uint32_t kAutoSaveMinutesMax = 30;

// Loads the settings record (or its defaults), applies the main window's
// AutoSave timer and runs the loaded-settings hook.
void LoadSettings();
// What LoadSettings does with the record once read: the AutoSave timer, then the hook.
void UseLoadedSettings();
// What the program does with settings once loaded, beyond the timer: the
// composition root (app/Forms.cpp) loads the language tables of the chosen
// board there. Nothing until one is set; nullptr removes it.
void SetSettingsLoadedHook(std::function<void()> hook);

// The main window registers its AutoSave timer before it loads the settings.
void RegisterAutoSaveTimer(QTimer* timer);
// Interval AutoSaveMinutes x 60000 ms, running exactly when AutoSaveOn is 1.
void ApplyAutoSaveTimer();
// The period in use: a period outside 5..30 minutes (a damaged or foreign
// settings file) runs, and is shown, as the record's default period.
uint32_t AutoSaveMinutesInUse(uint32_t minutes);
// AutoSaveMinutesInUse(minutes) x 60000.
int AutoSaveIntervalMs(uint32_t minutes);
