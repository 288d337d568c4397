#pragma once
#include <QString>

#include <cstdint>

// What the CANopen network scan and the drive configuration know of the
// network: the CiA device profiles, the node range of each board, the lines of
// the scan's list, the CAN baud register and the drive's node-id and baud objects.

struct DeviceProfile {
    uint16_t profile;
    const char* name;
};
// The profiles, ended by the number 65535.
extern const DeviceProfile DeviceProfileName[];

// The row of the profile; row 0 ("Generic Device") when it is not in the table.
int FindDeviceProfile(uint32_t profile);

// The last node id the scan asks: 7 on the XOL00CT board, else 32 with CAN 1
// only and 64 with both channels.
int ScanLastNode(uint32_t targetBoard, bool firstChannelOnly);

// "Id 005: Not Found!" and "Id 003: Device Type: 402 (ZUNA Motion Module)"
// (Unknown in place of ZUNA when the vendor id is not the maker's).
QString NotFoundLine(int node);
QString DeviceLine(int node, uint32_t deviceType, bool makersVendor);

// The board's CAN baud rate while it scans or configures (firmware V1.15 on):
// 0 125K, 1 250K, 2 500K, 3 1000K.
constexpr uint16_t kCanBaudRegister = 0x30A0;
constexpr int kMaxScanNodes = 64;

// The drive's object 0x4000: sub 7 its node id, sub 8 its baud code (0 1M,
// 1 500K, 2 250K, 3 125K). A change needs the drive's guard byte in the high
// byte of the value.
constexpr uint16_t kDriveObject = 0x4000;
constexpr uint8_t kDriveNodeIdSub = 7;
constexpr uint8_t kDriveBaudSub = 8;
// A write that found no guard byte in the settings: nothing was sent.
constexpr int kGuardNotConfigured = -3;

// The value (0..65535), or -1 on any failure.
int ReadDriveNodeId(int node);
int ReadDriveBaudRate(int node);
// 0 done, -1 exchange failed, -2 refused by the drive, kGuardNotConfigured.
int WriteDriveNodeId(int node, int id);
int WriteDriveBaudRate(int node, int code);

// The message for guard bytes that the settings file holds in another form:
// where the file is, the keys and the form of their values.
QString GuardsNotConfiguredText();
// The scan's status while the maker's vendor id is not set: every node is
// "Unknown". One line: the key, the form of its value and the file.
QString VendorIdNotConfiguredText();
