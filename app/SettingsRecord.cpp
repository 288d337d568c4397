/*
 * Defines the global settings record Settings, default-constructed at program start.
 */
#include "app/SettingsRecord.h"

SettingsRecord Settings;
