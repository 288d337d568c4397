#pragma once
#include <QString>

#include <cstdint>
#include <optional>

// Settings that the 3188-byte settings record has no room for: the maker's web
// locations and contacts and the update key. They live in a small INI file of
// their own, "MORVAN_KXR.ini", beside the settings file; a missing key reads as
// its default.
namespace ProgramSettings {

QString FilePath();

// The maker's home page (http or https).
QString HomePage();
// Web folder under which the version text and the setup program lie.
QString UpdateLocation();
QString SupportEmail();
QString SupportPhone();
// The remote-support program; a relative path is taken in the program's folder.
QString RemoteSupportProgram();
// PEM public key that a downloaded setup program's detached signature must verify with.
QString UpdatePublicKey();

// The maker's CANopen vendor id (object 0x1018 sub 1 of its devices), key
// CANopen/VendorId; none until it is set.
std::optional<uint32_t> CanopenVendorId();
// The guard bytes that the maker's drives want with a node-id change and with
// a baud change (keys CANopen/DriveNodeIdGuard, CANopen/DriveBaudGuard, 0..255);
// none until they are set.
std::optional<uint8_t> DriveNodeIdGuard();
std::optional<uint8_t> DriveBaudGuard();
// The values of the maker in the GSD and EDS files: the Profibus ident number
// (key Device/ProfibusIdent, 0..0xFFFF), the DeviceNet vendor id (key
// Device/DeviceNetVendorId, 0..0xFFFF) and the vendor name (key
// Device/VendorName, a text without double quotes); none until they are set.
std::optional<uint16_t> ProfibusIdentNumber();
std::optional<uint16_t> DeviceNetVendorId();
std::optional<QString> DeviceVendorName();
// The 32-bit guard values that the XOL00 board's functional test wants with
// its activation and with a factory-defaults command (keys
// XOL00/TestActivationGuard, XOL00/FactoryDefaultsGuard); none until they are set.
std::optional<uint32_t> XolTestActivationGuard();
std::optional<uint32_t> XolFactoryDefaultsGuard();
// A number key (decimal or 0x-hexadecimal) within 0..max; none when missing or not such a number.
std::optional<uint32_t> NumberValue(const QString& key, uint32_t max);

// Reads one key (with its default), and stores one.
QString Value(const QString& key, const QString& defaultValue);
void SetValue(const QString& key, const QString& value);

} // namespace ProgramSettings
