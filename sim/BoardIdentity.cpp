#include "sim/BoardIdentity.h"

#include "sim/SimUnit.h"

namespace {

constexpr uint16_t kStatus = 0x4000;
constexpr uint16_t kProgramCounter = 0x3006;
constexpr uint16_t kBreakpoints = 0x300A;
constexpr uint16_t kFirmwareName = 0x4080;
constexpr uint16_t kFirmwareIdent = 0x4088;
constexpr uint16_t kFirmwareChecksum = 0x4098;
constexpr uint16_t kBootIdent = 0x4099;
constexpr uint16_t kBootChecksum = 0x40A1;
constexpr uint16_t kApplicationName = 0x40A4;

// A text of at most n characters, NUL-padded to n.
void SetText(SimUnit& unit, uint16_t reg, const std::string& text, size_t n)
{
    std::vector<uint8_t> bytes(n, 0);
    for (size_t i = 0; i < text.size() && i < n; ++i)
        bytes[i] = uint8_t(text[i]);
    unit.SetBytes(reg, bytes);
}

} // namespace

SimIdentity DefaultIdentity(const std::string& board)
{
    SimIdentity id;
    id.programPresent = true;
    if (board == "kxr") {
        id.firmwareName = "KXR00";
        id.firmwareIdent = "KXR-3000-1.15.03 KXR FIRMWARE";
        id.bootIdent = "KXR BOOT V 2.01";
        id.applicationName = "DEMO";
        id.firmwareChecksum = 0x5A3C;
        id.bootChecksum = 0x1B2E;
    } else if (board == "qmz") {
        id.firmwareName = "QMZ02";
        id.firmwareIdent = "QMZ-1000-1.06.00 QMZ FIRMWARE";
        id.bootIdent = "QMZ02 BOOT 1.00";
        id.applicationName = "DEMO";
        id.firmwareChecksum = 0x7E01;
        id.bootChecksum = 0x0C0D;
    } else if (board == "xol00ct") {
        id.firmwareName = "XOL00_CT";
        id.firmwareIdent = "XOL00CT  1.02.00 XOL FIRMWARE";
        id.bootIdent = "XOL BOOT V 2.00";
        id.applicationName = "DEMO";
        id.firmwareChecksum = 0x3344;
        id.bootChecksum = 0x5566;
    } else {
        id.programPresent = false;
    }
    return id;
}

void SetBoardStatus(SimUnit& unit, bool bootMode, bool programPresent, bool executing)
{
    uint16_t word = 0;
    if (executing)
        word |= 1u << 0;
    if (bootMode)
        word |= 1u << 10;
    if (programPresent)
        word |= 1u << 11;
    unit.Set(kStatus, 0);
    unit.Set(kStatus + 1, word);
}

void ApplyIdentity(SimUnit& unit, const SimIdentity& identity)
{
    SetText(unit, kFirmwareName, identity.firmwareName, 16);
    SetText(unit, kFirmwareIdent, identity.firmwareIdent, 32);
    SetText(unit, kBootIdent, identity.bootIdent, 16);
    SetText(unit, kApplicationName, identity.applicationName, 32);
    unit.Set(kFirmwareChecksum, identity.firmwareChecksum);
    unit.Set(kBootChecksum, identity.bootChecksum);
    SetBoardStatus(unit, identity.bootMode, identity.programPresent, identity.executing);
    unit.Set(kProgramCounter, identity.programCounter);
    for (int i = 0; i < 4; ++i)
        unit.Set(uint16_t(kBreakpoints + i), 0xFFFF);
}
