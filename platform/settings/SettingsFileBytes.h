#pragma once
#include "platform/settings/SettingsRecord.h"

#include <array>
#include <cstdint>

// The record from a settings file's bytes already read, and the working folder
// it names made current (what ReadSettingsFile does with a file it took).
void TakeSettingsBytes(const std::array<uint8_t, kSettingsFileSize>& bytes);
