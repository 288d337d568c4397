#pragma once
#include "platform/settings/SettingsRecord.h"

#include <QString>
#include <array>
#include <cstdint>

// The file's field table (the names the Setup window binds its controls to).
class RecordLayout;
const RecordLayout& SettingsLayout();
// The record as the 3188 bytes of the file, and back.
std::array<uint8_t, kSettingsFileSize> SettingsToBytes(const SettingsRecord& record);
SettingsRecord SettingsFromBytes(const std::array<uint8_t, kSettingsFileSize>& bytes);

// Text of a path field (up to its NUL) and storing a text into it (cut to 511 units).
QString PathFieldText(const std::array<char16_t, 512>& field);
void SetPathField(std::array<char16_t, 512>& field, const QString& text);
QString IpAddressText(const SettingsRecord& record);
void SetIpAddress(SettingsRecord& record, const QString& text);

// "<local app data>/ZUNA" and the settings file in it.
QString SettingsFolder();
QString SettingsFilePath();
// "<Documents>/ZUNA/Morvan KXR", the default working folder.
QString DefaultWorkingFolder();

// Fills the record with the defaults and creates the working folder.
void DefaultSettings();
// Steps 1-3 of loading: read a 3188-byte file, else the defaults (written back
// when the file was missing or of another size). Makes the working folder current
// after a successful read.
void ReadSettingsFile();
// Writes the record to the settings file, creating its folder: false, with the
// cause in error when one is given, when the file could not be replaced (the
// older file then stays as it was). The caller tells the user.
[[nodiscard]] bool SaveSettings(QString* error = nullptr);
// SaveSettings; on a failure a "System Message" box names the file and the cause.
bool SaveSettingsOrTell();
