/*
 * Holds what the scan and the drive configuration share: the profile lookup, the formatting of
 * list lines and the node range per board. It also holds the drive object's SDO reads and guarded
 * writes, and the messages naming the settings keys that a write or the vendor check needs.
 */
#include "config/canscan/CanScan.h"

#include "platform/settings/ProgramSettings.h"
#include "config/sdo/RemoteSdo.h"

#include <optional>

// FindDeviceProfile stops at the 65535 row, so its null name is never returned.
const DeviceProfile DeviceProfileName[] = {
    {0, "Generic Device"},
    {401, "I//O Module"},
    {402, "Motion Module"},
    {404, "Tranducer Controller"},
    {405, "PLC Controller"},
    {406, "Encoder Device"},
    {408, "Valve Device"},
    {410, "Inclinometer Device"},
    {412, "X Ray Collimator"},
    {413, "Truck Gateway"},
    {414, "Yarn Feeding Unit"},
    {415, "Road Construction Machinery"},
    {416, "Door Control Device"},
    {417, "Lift Control Device"},
    {418, "Battery Module"},
    {419, "Battery Charger"},
    {420, "Extruder Downstream Device"},
    {422, "Municipal Vehicle"},
    {65535, nullptr},
};

int FindDeviceProfile(uint32_t profile)
{
    for (int i = 0; DeviceProfileName[i].profile != 65535; ++i)
        if (DeviceProfileName[i].profile == profile)
            return i;
    // Unknown profiles fall back to row 0.
    return 0;
}

int ScanLastNode(uint32_t targetBoard, bool firstChannelOnly)
{
    // Board 2 gets 7 whatever the channel choice.
    if (targetBoard == 2)
        return 7;
    return firstChannelOnly ? 32 : 64;
}

QString NotFoundLine(int node)
{
    return QString::asprintf("Id %03d: Not Found!", node);
}

QString DeviceLine(int node, uint32_t deviceType, bool makersVendor)
{
    // The low 16 bits of the CANopen device type are the profile: 0x00020192 gives 402, Motion
    // Module, and node 3 prints as Id 003.
    const int profile = int(deviceType & 0xFFFF);
    const char* name = DeviceProfileName[FindDeviceProfile(uint32_t(profile))].name;
    return QString::asprintf(makersVendor ? "Id %03d: Device Type: %03d (ZUNA %s)"
                                          : "Id %03d: Device Type: %03d (Unknown %s)",
                             node, profile, name);
}

namespace {

// Any non-zero upload result becomes -1; the mask keeps a success within 0..65535.
int ReadDriveObject(int node, uint8_t sub)
{
    uint32_t value = 0;
    if (RemoteSdoUpload(uint8_t(node), kDriveObject, sub, 2, value) != 0)
        return -1;
    return int(value & 0xFFFF);
}

int WriteDriveObject(int node, uint8_t sub, int low, std::optional<uint8_t> guard)
{
    if (!guard)
        return kGuardNotConfigured;
    // Guard in the high byte, and only the low byte of the value: guard 0x12 with id 300 sends
    // 0x122C.
    const uint32_t value = uint32_t(*guard) << 8 | uint32_t(low & 0xFF);
    return RemoteSdoDownload(uint8_t(node), kDriveObject, sub, 2, value);
}

} // namespace

int ReadDriveNodeId(int node) { return ReadDriveObject(node, kDriveNodeIdSub); }
int ReadDriveBaudRate(int node) { return ReadDriveObject(node, kDriveBaudSub); }

int WriteDriveNodeId(int node, int id)
{
    return WriteDriveObject(node, kDriveNodeIdSub, id, ProgramSettings::DriveNodeIdGuard());
}

int WriteDriveBaudRate(int node, int code)
{
    return WriteDriveObject(node, kDriveBaudSub, code, ProgramSettings::DriveBaudGuard());
}

QString GuardsNotConfiguredText()
{
    QStringList keys;
    // Only the keys whose guard is missing are named.
    if (!ProgramSettings::DriveNodeIdGuard())
        keys << QStringLiteral("CANopen/DriveNodeIdGuard");
    if (!ProgramSettings::DriveBaudGuard())
        keys << QStringLiteral("CANopen/DriveBaudGuard");
    return ProgramSettings::NeededText(
        QStringLiteral("The drives' guard bytes in the program settings are not valid: nothing was written to the "
                       "device!"), keys);
}

QString VendorIdNotConfiguredText()
{
    return QStringLiteral("CANopen vendor id not configured: set ") +
           ProgramSettings::NeededLine(QStringLiteral("CANopen/VendorId"));
}
