// The two writers with the maker's values from the settings, and the
// configuration dialog's commands that run them.
#include "config/gsd/DeviceFiles.h"

#include "platform/settings/ProgramSettings.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"

#include <functional>
#include <optional>

namespace {

// One kind of device file and what its command tells.
struct DeviceFileKind {
    QString name;      // "GSD", "EDS"
    QString extension; // "gsd", "eds"
    QString numberName; // the setting besides the vendor name that the file needs
    QString numberKey;
    std::optional<uint16_t> (*number)(); // its setting
};

const DeviceFileKind kGsd{QStringLiteral("GSD"), QStringLiteral("gsd"), QStringLiteral("Profibus ident number"),
                          QStringLiteral("Device/ProfibusIdent"), &ProgramSettings::ProfibusIdentNumber};
const DeviceFileKind kEds{QStringLiteral("EDS"), QStringLiteral("eds"), QStringLiteral("DeviceNet vendor id"),
                          QStringLiteral("Device/DeviceNetVendorId"), &ProgramSettings::DeviceNetVendorId};

struct MakerValues {
    QString vendorName;
    uint16_t number = 0; // the Profibus ident number or the DeviceNet vendor id
};

// The vendor name with the file's number; none when either is not set.
std::optional<MakerValues> Maker(const DeviceFileKind& kind)
{
    const std::optional<QString> vendor = ProgramSettings::DeviceVendorName();
    const std::optional<uint16_t> number = kind.number();
    if (!vendor || !number)
        return std::nullopt;
    return MakerValues{*vendor, *number};
}

std::optional<MakerValues> GsdValues() { return Maker(kGsd); }
std::optional<MakerValues> EdsValues() { return Maker(kEds); }

int WriteLines(const QString& path, const QStringList& lines)
{
    return WriteTextLines(path, lines) ? kDeviceFileWritten : kDeviceFileFailed;
}

// Names the maker's values that the file needs and the settings do not hold.
QString NotConfiguredText(const DeviceFileKind& kind)
{
    const bool nameSet = ProgramSettings::DeviceVendorName().has_value();
    const bool numberSet = kind.number().has_value();
    QStringList keys;
    QStringList names;
    if (!nameSet) {
        keys << QStringLiteral("Device/VendorName");
        names << QStringLiteral("vendor name");
    }
    if (!numberSet) {
        keys << kind.numberKey;
        names << kind.numberName;
    }
    return ProgramSettings::NeededText(QStringLiteral("The %1 %2 not configured: no %3 file was written.")
                                           .arg(names.join(QStringLiteral(" and the ")),
                                                names.size() > 1 ? QStringLiteral("are") : QStringLiteral("is"), kind.name),
                                       keys);
}

// The chooser, the writer and its box. Without the maker's values the command
// says so before anything is asked or written.
void CreateDeviceFile(const DeviceFileKind& kind, bool configured, const std::function<int(const QString&)>& write)
{
    if (!configured) {
        ShowMessage(NotConfiguredText(kind), kCaptionMessage, MsgIcon::Error);
        return;
    }
    QString path;
    if (!AskSaveFile(FileRequest(QStringLiteral("Create %1 File").arg(kind.name),
                                 QStringLiteral("%1 Files|*.%2").arg(kind.name, kind.extension), kind.extension),
                     path))
        return;
    switch (write(path)) {
    case kDeviceFileWritten:
        ShowMessage(kind.name + QStringLiteral(" file created succesfully!"), kCaptionMessage, MsgIcon::Information);
        break;
    case kDeviceFileNotConfigured:
        ShowMessage(NotConfiguredText(kind), kCaptionMessage, MsgIcon::Error);
        break;
    default:
        ShowMessage(QStringLiteral("Error creating ") + kind.name + QStringLiteral(" file!"), kCaptionMessage,
                    MsgIcon::Error);
        break;
    }
}

} // namespace

int WriteProfibusFile(const QString& path, int inputBytes, int outputBytes)
{
    const std::optional<MakerValues> maker = GsdValues();
    if (!maker)
        return kDeviceFileNotConfigured;
    return WriteLines(path, ProfibusFileLines(maker->vendorName, maker->number, inputBytes, outputBytes));
}

int WriteTemplateFile(const QString& path, int variant)
{
    if (EdsVariantBytes(variant) == 0)
        return kDeviceFileFailed;
    const std::optional<MakerValues> maker = EdsValues();
    if (!maker)
        return kDeviceFileNotConfigured;
    return WriteLines(path, DeviceNetFileLines(maker->vendorName, maker->number, variant));
}

void CreateGsdFileCommand(int inputBytes, int outputBytes)
{
    CreateDeviceFile(kGsd, GsdValues().has_value(),
                     [&](const QString& path) { return WriteProfibusFile(path, inputBytes, outputBytes); });
}

void CreateEdsFileCommand(int variant)
{
    CreateDeviceFile(kEds, EdsValues().has_value(),
                     [&](const QString& path) { return WriteTemplateFile(path, variant); });
}
