#pragma once
#include <cstdint>

// The predefined objects of the maker's drives, offered by the gateway's
// object definition dialog.
struct DriveObjectDef {
    uint16_t index;
    uint8_t subindex;
    uint8_t size;  // bytes: 1, 2 or 4
    uint8_t type;  // as GatewayType
    const char* name;
};

constexpr int kDriveObjectCount = 157;
extern const DriveObjectDef DriveObjectDefs[kDriveObjectCount];
