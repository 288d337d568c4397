/*
 * Reads the program settings INI file through QSettings, afresh on each call. kKeys serves both
 * for built-in defaults and for the texts that tell a user what to set. Text keys come back as
 * held; number keys go through ParseNumber and are narrowed to the width their caller needs,
 * giving nullopt when missing, malformed or too large. NeededLine and NeededText build messages
 * naming the key, an example line, its form and what the file now holds.
 */
#include "platform/settings/ProgramSettings.h"

#include "platform/settings/Settings.h"
#include "platform/Paths.h"

#include <QSettings>

#include <algorithm>
#include <iterator>
#include <limits>

namespace ProgramSettings {

namespace {

// FormText appends this to the form of every number key.
constexpr const char* kNumberForm = "decimal, or hexadecimal after 0x";

// Every key the program reads. The guard values are the ones the boards'
// firmware is built with; the values that identify the maker in public
// registries and the master password have none built in.
constexpr KeyInfo kKeys[] = {
    {"Web/HomePage", "https://www.zuna.example/", 0, "https://www.zuna.example/", "a web address (http or https)"},
    {"Web/UpdateLocation", "https://www.zuna.example/", 0, "https://www.zuna.example/",
     "a web address (http or https) of the folder that holds images/documents/software/"},
    {"Support/Email", "support@zuna.example", 0, "support@zuna.example", "a mail address"},
    {"Support/Phone", "+39 000 000000", 0, "+39 000 000000", "a telephone number as text"},
    {"Support/RemoteSupportProgram", "ZUNA_Castovel.exe", 0, "ZUNA_Castovel.exe",
     "a program's path (a relative path is taken in Morvan's folder)"},
    {"Update/PublicKey", nullptr, 0, "\"-----BEGIN PUBLIC KEY-----\\nMFkw...\\n-----END PUBLIC KEY-----\\n\"",
     "a PEM public key in double quotes, each line end written \\n"},
    {"CANopen/VendorId", nullptr, 0xFFFFFFFFu, "0x0000029C", "the maker's CANopen vendor id"},
    {"CANopen/DriveNodeIdGuard", "0x5A", 0xFFu, "0x5A", "the guard byte of a drive's node-id change"},
    {"CANopen/DriveBaudGuard", "0xA5", 0xFFu, "0xA5", "the guard byte of a drive's baud change"},
    {"Device/ProfibusIdent", nullptr, 0xFFFFu, "0x0B2E", "the maker's Profibus ident number"},
    {"Device/DeviceNetVendorId", nullptr, 0xFFFFu, "1234", "the maker's DeviceNet vendor id"},
    {"Device/VendorName", nullptr, 0, "\"Your Company S.r.l.\"",
     "the maker's name as text in double quotes, without double quotes in it"},
    {"XOL00/TestActivationGuard", "0x54455354", 0xFFFFFFFFu, "0x54455354",
     "the guard value of the XOL00 functional test's activation"},
    {"XOL00/FactoryDefaultsGuard", "0x44454641", 0xFFFFFFFFu, "0x44454641",
     "the guard value of the XOL00 functional test's factory defaults"},
    {"ThreadWinding/LoadCellCalibrationGuard", "0x4C43414C", 0xFFFFFFFFu, "0x4C43414C",
     "the guard value of the thread-winding head's load-cell calibration"},
    {"ThreadWinding/ServiceCode", "VONKEPA", 0, "VONKEPA", "seven characters in upper case"},
    {"Carousel/MasterPassword", nullptr, 0, "00112233445566778899aabbccddeeff:<64 hexadecimal digits>",
     "32 hexadecimal digits of a random salt, a colon and the 64 hexadecimal digits of the SHA-256 of the salt's "
     "16 bytes followed by the password number in decimal"},
};

QString Latin1(const char* text) { return QString::fromLatin1(text); }

// A nonzero max marks a number key and is its upper bound; text keys have 0 there.
// CANopen/DriveBaudGuard has 0xFF, Web/HomePage 0.
bool IsNumberKey(const KeyInfo& info) { return info.max != 0; }

// A number in the file's form: decimal, or hexadecimal after 0x.
std::optional<uint32_t> ParseNumber(const QString& text, uint32_t max)
{
    bool ok = false;
    // Only a 0x or 0X prefix selects base 16. Text that does not parse, such as empty text or a
    // bare "0x", gives nullopt, and so does "0x1FF" against max 0xFF.
    const qulonglong value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toULongLong(&ok, 16)
                                                                                        : text.toULongLong(&ok, 10);
    if (!ok || value > max)
        return std::nullopt;
    // The cast cannot lose bits, since value is at most max, a uint32_t.
    return uint32_t(value);
}

QString FormText(const KeyInfo& info)
{
    if (!IsNumberKey(info))
        return Latin1(info.form);
    // For CANopen/DriveNodeIdGuard this gives "the guard byte of a drive's node-id change: a
    // number 0..0xFF, decimal, or hexadecimal after 0x".
    return QStringLiteral("%1: a number 0..0x%2, %3")
        .arg(Latin1(info.form), QString::number(info.max, 16).toUpper(), Latin1(kNumberForm));
}

// What the file holds for the key, when it holds it. A line "Group/Key =
// value" at the head of the file is read only once the whole file is parsed,
// since a lookup by itself parses only the section [Group].
std::optional<QString> Held(const QString& key)
{
    // A QSettings opened anew on each call sees the file as it is now.
    QSettings file(FilePath(), QSettings::IniFormat);
    file.allKeys();
    if (!file.contains(key))
        return std::nullopt;
    const QVariant value = file.value(key);
    // An unquoted text with commas comes back as a list of its parts.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

} // namespace

QString FilePath() { return JoinPath(SettingsFolder(), QStringLiteral("MORVAN_KXR.ini")); }

// A view of the static table, valid for the whole run.
std::span<const KeyInfo> Keys() { return kKeys; }

const KeyInfo* FindKey(const QString& key)
{
    // An exact, case-sensitive match; the pointer points into the static table and stays valid.
    const auto it = std::find_if(std::begin(kKeys), std::end(kKeys),
                                 [&](const KeyInfo& info) { return key == Latin1(info.key); });
    return it == std::end(kKeys) ? nullptr : &*it;
}

// A key the file holds wins over the default even when it is empty; only a missing key gives
// defaultValue.
QString Value(const QString& key, const QString& defaultValue) { return Held(key).value_or(defaultValue); }

void SetValue(const QString& key, const QString& value)
{
    QSettings file(FilePath(), QSettings::IniFormat);
    // QSettings writes the change when file is destroyed at the end of this call.
    file.setValue(key, value);
}

QString Value(const QString& key)
{
    const KeyInfo* info = FindKey(key);
    // Keys with no built-in default, or not in the table, default to empty text.
    return Value(key, info && info->defaultValue ? Latin1(info->defaultValue) : QString());
}

QString ExampleLine(const QString& key)
{
    const KeyInfo* info = FindKey(key);
    // A key missing from the table gets an empty example after " = ".
    return key + QStringLiteral(" = ") + (info ? Latin1(info->example) : QString());
}

QString NeededLine(const QString& key)
{
    const KeyInfo* info = FindKey(key);
    return ExampleLine(key) + (info ? QStringLiteral(" (") + FormText(*info) + QLatin1Char(')') : QString()) +
           QStringLiteral(" in ") + FilePath();
}

QString NeededText(const QString& sentence, const QStringList& keys)
{
    // Each key is listed with its example line, its form when it is in the table, and its present
    // value when the file holds it.
    QString text = sentence + QStringLiteral("\n\nSet in the program settings file\n") + FilePath() +
                   QStringLiteral("\nat its head, before any [Section] line:");
    for (const QString& key : keys) {
        text += QStringLiteral("\n") + ExampleLine(key);
        if (const KeyInfo* info = FindKey(key))
            text += QStringLiteral("\n    (") + FormText(*info) + QLatin1Char(')');
        if (const std::optional<QString> held = Held(key))
            text += held->isEmpty() ? QStringLiteral("\n    The file holds it empty.")
                                    : QStringLiteral("\n    The file holds: ") + *held;
    }
    return text;
}

QString HomePage() { return Value(QStringLiteral("Web/HomePage")); }

QString UpdateLocation() { return Value(QStringLiteral("Web/UpdateLocation")); }

QString SupportEmail() { return Value(QStringLiteral("Support/Email")); }

QString SupportPhone() { return Value(QStringLiteral("Support/Phone")); }

QString RemoteSupportProgram() { return Value(QStringLiteral("Support/RemoteSupportProgram")); }

QString UpdatePublicKey() { return Value(QStringLiteral("Update/PublicKey")); }

std::optional<uint32_t> NumberValue(const QString& key, uint32_t max)
{
    // Spaces around the value are dropped before parsing.
    return ParseNumber(Value(key).trimmed(), max);
}

namespace {

// A number key of the table, within its range and T's.
template <class T> std::optional<T> NarrowNumberValue(const char* key)
{
    const KeyInfo* info = FindKey(Latin1(key));
    // The bound is the table's max cut to T's range: DriveNodeIdGuard allows 0..0xFF,
    // ProfibusIdent 0..0xFFFF.
    const uint32_t max = std::min<uint32_t>(info ? info->max : 0, std::numeric_limits<T>::max());
    const auto value = NumberValue(Latin1(key), max);
    return value ? std::optional<T>(T(*value)) : std::nullopt;
}

} // namespace

// It has no built-in default, so it is nullopt until the file sets it.
std::optional<uint32_t> CanopenVendorId() { return NarrowNumberValue<uint32_t>("CANopen/VendorId"); }

std::optional<uint8_t> DriveNodeIdGuard() { return NarrowNumberValue<uint8_t>("CANopen/DriveNodeIdGuard"); }

std::optional<uint8_t> DriveBaudGuard() { return NarrowNumberValue<uint8_t>("CANopen/DriveBaudGuard"); }

std::optional<uint16_t> ProfibusIdentNumber() { return NarrowNumberValue<uint16_t>("Device/ProfibusIdent"); }

std::optional<uint16_t> DeviceNetVendorId() { return NarrowNumberValue<uint16_t>("Device/DeviceNetVendorId"); }

std::optional<QString> DeviceVendorName()
{
    const QString name = Value(QStringLiteral("Device/VendorName")).trimmed();
    // An empty name, or one still holding a double quote, counts as not set.
    if (name.isEmpty() || name.contains(QLatin1Char('"')))
        return std::nullopt;
    return name;
}

std::optional<uint32_t> XolTestActivationGuard() { return NarrowNumberValue<uint32_t>("XOL00/TestActivationGuard"); }

std::optional<uint32_t> XolFactoryDefaultsGuard() { return NarrowNumberValue<uint32_t>("XOL00/FactoryDefaultsGuard"); }

std::optional<uint32_t> LoadCellCalibrationGuard()
{
    return NarrowNumberValue<uint32_t>("ThreadWinding/LoadCellCalibrationGuard");
}

// Trimmed, but not checked against the seven-character form.
QString ThreadWindingServiceCode() { return Value(QStringLiteral("ThreadWinding/ServiceCode")).trimmed(); }

// Returned as held, untrimmed and unchecked; empty when not set.
QString CamMasterPassword() { return Value(QStringLiteral("Carousel/MasterPassword")); }

} // namespace ProgramSettings
