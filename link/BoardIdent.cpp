/*
 * Identifies the board from its registers. The boot checks read the two status registers as one
 * value, and the old-boot check also reads the boot text. The version reads fetch the
 * identification text of unit BoardNodeId and pass it to ScanFirmwareIdent, which updates
 * FwVersion and, for ReadFwVersion, FirmwareTypeCode. A failed read leaves both globals as they
 * were.
 */
#include "link/BoardIdent.h"

#include "platform/settings/Settings.h"
#include "link/BoardRegisters.h"
#include "link/BoardState.h"
#include "link/Exchange.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kIdentChars = 2 * kFirmwareIdentRegisters;

// The identification text of unit BoardNodeId into text (NUL-terminated); false when the read failed.
bool ReadIdentText(char (&text)[kIdentChars + 1])
{
    uint8_t wire[2 * kFirmwareIdentRegisters] = {};
    if (ReadRegsTo(uint8_t(Settings.BoardNodeId), kRegFirmwareIdent, kFirmwareIdentRegisters, wire) != 0)
        return false;
    std::memcpy(text, wire, kIdentChars);
    // The register bytes carry no terminator of their own, so one is placed after the copied
    // characters.
    text[kIdentChars] = '\0';
    return true;
}

} // namespace

int GetBootMode(uint8_t unit)
{
    uint32_t status = 0;
    if (ReadRegValue(unit, kRegBoardStatus, 2, status) != 0)
        return 1;
    // Only an exact match counts as boot mode: a status with the boot bit plus any other bit, such
    // as 0x00000401, gives 0.
    return status == kBootModeStatus ? 2 : 0;
}

bool IsOldBoot(uint8_t unit)
{
    uint32_t status = 0;
    if (ReadRegValue(unit, kRegBoardStatus, 2, status) != 0 || status != kBootModeStatus)
        return false;
    uint8_t wire[2 * kBootIdentRegisters] = {};
    if (ReadRegsTo(unit, kRegBootIdent, kBootIdentRegisters, wire) != 0)
        return false;
    const std::string boot(reinterpret_cast<const char*>(wire), sizeof wire);
    // The string holds all 16 wire bytes, so index 11 exists even when an earlier byte is NUL.
    return boot.compare(0, 3, "KXR") == 0 && boot[11] == '1';
}

void ScanFirmwareIdent(const char* text, bool withTypeCode, uint32_t& typeCode, uint32_t& version)
{
    // The zeroed buffer and the copy bounded at kIdentChars keep every scan inside a terminated
    // string.
    char buffer[kIdentChars + 1] = {};
    std::strncpy(buffer, text, kIdentChars);
    int major = int(version >> 16 & 0xFF);
    int minor = int(version >> 8 & 0xFF);
    int patch = int(version & 0xFF);
    unsigned code = 0;
    if (withTypeCode && std::sscanf(buffer + 4, "%5x", &code) == 1)
        typeCode = code;
    int field = 0;
    if (std::sscanf(buffer + 9, "%1d", &field) == 1)
        major = field;
    if (std::sscanf(buffer + 11, "%2d", &field) == 1)
        minor = field;
    if (std::sscanf(buffer + 14, "%2d", &field) == 1)
        patch = field;
    // Example: version 0x010203 where only character 9 scans, as '4', becomes 0x040203.
    version = uint32_t(major & 0xFF) << 16 | uint32_t(minor & 0xFF) << 8 | uint32_t(patch & 0xFF);
}

int ReadFwVersion()
{
    char text[kIdentChars + 1];
    if (!ReadIdentText(text))
        return 1;
    ScanFirmwareIdent(text, true, FirmwareTypeCode, FwVersion);
    return 0;
}

int ReadFwVersionQmz()
{
    char text[kIdentChars + 1];
    if (!ReadIdentText(text))
        return 1;
    if (std::strncmp(text, "QMZ", 3) != 0)
        return 2;
    uint32_t unusedTypeCode = 0;
    ScanFirmwareIdent(text, false, unusedTypeCode, FwVersion);
    return 0;
}

std::string RegisterText(const uint8_t* wire, int n)
{
    const char* chars = reinterpret_cast<const char*>(wire);
    return std::string(chars, strnlen(chars, size_t(n)));
}
