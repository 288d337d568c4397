/*
 * Keeps the main window's autosave timer (not owned) and the loaded-settings hook, and applies the
 * settings to them after each read: the timer first, then the hook.
 */
#include "platform/settings/LoadSettings.h"

#include "platform/settings/Settings.h"

#include <QTimer>

namespace {
QTimer* g_autoSaveTimer = nullptr;
std::function<void()> g_loaded;
} // namespace

void RegisterAutoSaveTimer(QTimer* timer) { g_autoSaveTimer = timer; }

void SetSettingsLoadedHook(std::function<void()> hook) { g_loaded = std::move(hook); }

uint32_t AutoSaveMinutesInUse(uint32_t minutes)
{
    // A period outside 5..30, such as 45, falls back to a default-built record's AutoSaveMinutes.
    if (minutes < kAutoSaveMinutesMin || minutes > kAutoSaveMinutesMax)
        return SettingsRecord{}.AutoSaveMinutes;
    return minutes;
}

int AutoSaveIntervalMs(uint32_t minutes) { return int(AutoSaveMinutesInUse(minutes)) * 60000; }

void ApplyAutoSaveTimer()
{
    // Nothing happens until RegisterAutoSaveTimer has been called.
    if (!g_autoSaveTimer)
        return;
    g_autoSaveTimer->setInterval(AutoSaveIntervalMs(Settings.AutoSaveMinutes));
    if (Settings.AutoSaveOn == 1)
        g_autoSaveTimer->start();
    else
        g_autoSaveTimer->stop();
}

void LoadSettings()
{
    ReadSettingsFile();
    UseLoadedSettings();
}

void UseLoadedSettings()
{
    ApplyAutoSaveTimer();
    if (g_loaded)
        g_loaded();
}
