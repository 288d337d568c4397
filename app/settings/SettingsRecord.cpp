/*
 * Defines the single global settings record that the setup dialog and benchmarks read and write.
 */
#include "app/settings/SettingsRecord.h"

SettingsRecord Settings;
