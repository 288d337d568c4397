/*
 * Reads and writes single keys of an INI file in the settings folder, opening the file anew for
 * each call, and turns a few keys into checked numbers or a name. Number keys pass through
 * NumberValue, which rejects missing, unparsable or too large values. The narrow variants cap the
 * range at their type's maximum, so the cast back cannot lose bits.
 */
#include "app/ProgramSettings.h"

#include "app/Settings.h"
#include "platform/Paths.h"

#include <QSettings>

#include <limits>

namespace ProgramSettings {

QString FilePath() { return JoinPath(SettingsFolder(), QStringLiteral("MORVAN_KXR.ini")); }

QString Value(const QString& key, const QString& defaultValue)
{
    // A new QSettings per call means each read sees the file as it is now, with no cache between
    // calls.
    QSettings file(FilePath(), QSettings::IniFormat);
    return file.value(key, defaultValue).toString();
}

void SetValue(const QString& key, const QString& value)
{
    QSettings file(FilePath(), QSettings::IniFormat);
    // QSettings writes the change to the file by the time this object is destroyed at the end of
    // the call.
    file.setValue(key, value);
}

QString HomePage() { return Value(QStringLiteral("Web/HomePage"), QStringLiteral("https://www.zuna.example/")); }

QString UpdateLocation()
{
    return Value(QStringLiteral("Web/UpdateLocation"), QStringLiteral("https://www.zuna.example/"));
}

QString SupportEmail()
{
    return Value(QStringLiteral("Support/Email"), QStringLiteral("support@zuna.example"));
}

QString SupportPhone() { return Value(QStringLiteral("Support/Phone"), QStringLiteral("+39 000 000000")); }

QString RemoteSupportProgram()
{
    return Value(QStringLiteral("Support/RemoteSupportProgram"), QStringLiteral("ZUNA_Castovel.exe"));
}

QString UpdatePublicKey() { return Value(QStringLiteral("Update/PublicKey"), QString()); }

} // namespace ProgramSettings

namespace ProgramSettings {

std::optional<uint32_t> NumberValue(const QString& key, uint32_t max)
{
    const QString text = Value(key, QString()).trimmed();
    bool ok = false;
    // Base 0 follows C rules: "0x1F" reads as 31, a leading 0 means octal, anything else is
    // decimal; an empty or missing key fails to parse.
    const qulonglong value = text.toULongLong(&ok, 0);
    // With max 255, "256" gives none and "255" gives 255.
    if (!ok || value > max)
        return std::nullopt;
    return uint32_t(value);
}

std::optional<uint32_t> CanopenVendorId()
{
    return NumberValue(QStringLiteral("CANopen/VendorId"), 0xFFFFFFFFu);
}

namespace {

// A number key that fits T.
template <class T> std::optional<T> NarrowNumberValue(const char* key)
{
    const auto value = NumberValue(QString::fromLatin1(key), std::numeric_limits<T>::max());
    return value ? std::optional<T>(T(*value)) : std::nullopt;
}

} // namespace

std::optional<uint8_t> DriveNodeIdGuard() { return NarrowNumberValue<uint8_t>("CANopen/DriveNodeIdGuard"); }

std::optional<uint8_t> DriveBaudGuard() { return NarrowNumberValue<uint8_t>("CANopen/DriveBaudGuard"); }

std::optional<uint16_t> ProfibusIdentNumber() { return NarrowNumberValue<uint16_t>("Device/ProfibusIdent"); }

std::optional<uint16_t> DeviceNetVendorId() { return NarrowNumberValue<uint16_t>("Device/DeviceNetVendorId"); }

std::optional<QString> DeviceVendorName()
{
    const QString name = Value(QStringLiteral("Device/VendorName"), QString()).trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('"')))
        return std::nullopt;
    return name;
}

std::optional<uint32_t> XolTestActivationGuard()
{
    return NumberValue(QStringLiteral("XOL00/TestActivationGuard"), 0xFFFFFFFFu);
}

std::optional<uint32_t> XolFactoryDefaultsGuard()
{
    return NumberValue(QStringLiteral("XOL00/FactoryDefaultsGuard"), 0xFFFFFFFFu);
}

} // namespace ProgramSettings
