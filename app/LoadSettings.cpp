/*
 * Applies the loaded settings: it reads the record, sets the registered AutoSave timer from it,
 * then loads the board tables.
 */
#include "app/LoadSettings.h"

#include "app/Settings.h"
#include "compiler/BoardTables.h"

#include <QTimer>

namespace {
QTimer* g_autoSaveTimer = nullptr;
}

void RegisterAutoSaveTimer(QTimer* timer) { g_autoSaveTimer = timer; }

void ApplyAutoSaveTimer()
{
    if (!g_autoSaveTimer)
        return;
    // 10 minutes gives 600000 ms.
    g_autoSaveTimer->setInterval(int(Settings.AutoSaveMinutes) * 60000);
    if (Settings.AutoSaveOn == 1)
        g_autoSaveTimer->start();
    else
        g_autoSaveTimer->stop();
}

void LoadSettings()
{
    ReadSettingsFile();
    ApplyAutoSaveTimer();
    LoadBoardTables();
}
