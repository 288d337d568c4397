#pragma once
#include "carousel/params/CamParams.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// The carousel's settings password: one 32-bit word in board memory, 0 for no
// password, otherwise the bitwise complement of the password number.
constexpr uint32_t kPasswordAddressKxr = 0x201700;
constexpr uint32_t kPasswordAddressZdt = 0x200F10;
inline uint32_t SettingsPasswordAddress(bool zdtVariant)
{
    return zdtVariant ? kPasswordAddressZdt : kPasswordAddressKxr;
}

// A password entry: 1 to 10 digits, at most 4294967295; anything else is none.
std::optional<uint32_t> ParsePasswordEntry(const QString& text);
// True when the entry is the password the stored word holds, or the master password.
bool PasswordAccepted(const QString& entry, uint32_t storedWord);
// The word that stores a new password number: 0 for 0 (no password), else its
// complement; none for a number whose complement would read as no password.
std::optional<uint32_t> PasswordStoredWord(uint32_t number);

// The master password, accepted in place of any board's password, is a setting
// of the program ("Carousel/MasterPassword" in the program settings file),
// kept only as "salt:hash" (hexadecimal salt, SHA-256 of the salt followed by
// the number's decimal text). None is built in: without the setting there is
// no master password.
bool MasterPasswordMatches(uint32_t number);
// The setting's text for a number (with the given salt, or a random one).
QString MasterPasswordSetting(uint32_t number, QByteArray salt = {});

// The plausibility test before Write Settings: 0 go on, 1 stop (after its message).
int CheckCamParams(const CamParamsRecord& record);
