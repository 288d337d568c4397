#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>

// Settings that the 3188-byte settings record has no room for: the maker's web
// locations and contacts, the update key, the values that identify the maker
// in public registries, the guard values of protected board commands, the
// service code and the master password. They live in a small INI file of
// their own, "MORVAN_KXR.ini", beside the settings file; a missing key reads as
// its built-in value, and a key without one makes the command that needs it
// say where and how to set it.
namespace ProgramSettings {

QString FilePath();

// One key of the file: its name ("Group/Key"), its built-in value (none: the
// user must set it), for a number its range 0..max, an example value of the
// right form and the form in words.
struct KeyInfo {
    const char* key;
    const char* defaultValue; // nullptr: none built in
    uint32_t max;             // a number key's largest value; 0 for a text key
    const char* example;
    const char* form;
};

// Every key the program reads.
std::span<const KeyInfo> Keys();
// The key's row; nullptr for a key the program does not read.
const KeyInfo* FindKey(const QString& key);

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
// none when a key holds no such number.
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
// XOL00/TestActivationGuard, XOL00/FactoryDefaultsGuard); none when a key
// holds no such number.
std::optional<uint32_t> XolTestActivationGuard();
std::optional<uint32_t> XolFactoryDefaultsGuard();
// The 32-bit guard that the thread-winding head wants with a load-cell
// calibration (key ThreadWinding/LoadCellCalibrationGuard); none when the key
// holds no such number.
std::optional<uint32_t> LoadCellCalibrationGuard();
// The service code that opens the XOL00 test from the thread-winding panel
// (key ThreadWinding/ServiceCode); empty when it is set empty.
QString ThreadWindingServiceCode();
// The carousel's master password as "salt:hash" in hexadecimal (key
// Carousel/MasterPassword); empty until it is set.
QString CamMasterPassword();

// A number key (decimal, or hexadecimal after 0x) within 0..max; none when
// missing or not such a number.
std::optional<uint32_t> NumberValue(const QString& key, uint32_t max);

// Reads one key (with its default), and stores one. A text with commas that
// the file holds without double quotes reads as written.
QString Value(const QString& key, const QString& defaultValue);
void SetValue(const QString& key, const QString& value);
// Reads one key of the table, with its built-in value.
QString Value(const QString& key);

// The line of the file that sets the key to its example value, as
// "CANopen/VendorId = 0x0000029C".
QString ExampleLine(const QString& key);
// The same on one line: "CANopen/VendorId = 0x0000029C (the form) in the path".
QString NeededLine(const QString& key);
// A refusal for want of settings: the sentence, then the file's full path and,
// for each key, the line that sets it, the form of its value and, when the
// file holds the key in another form, what it holds.
QString NeededText(const QString& sentence, const QStringList& keys);

} // namespace ProgramSettings
