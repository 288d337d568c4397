/*
 * Defines the global settings record, starting from its member defaults.
 */
#include "platform/settings/SettingsRecord.h"

SettingsRecord Settings;
