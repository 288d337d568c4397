/*
 * Sets up the identity registers a board starts with. DefaultIdentity picks the texts and
 * checksums for a board type from a fixed table. ApplyIdentity writes them into the unit, along
 * with the status bits, the program counter and free breakpoints. SetBoardStatus is also called on
 * its own to change only the status words.
 */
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
    // The buffer is always n bytes: a shorter text is NUL-padded and a longer one is cut. For
    // example, "KXR00" in a 16-character field gives 5 characters and 11 NULs, so no characters of
    // a longer earlier text stay behind.
    std::vector<uint8_t> bytes(n, 0);
    for (size_t i = 0; i < text.size() && i < n; ++i)
        bytes[i] = uint8_t(text[i]);
    unit.SetBytes(reg, bytes);
}

// What each board type says about itself; every one runs its firmware and
// holds a program called DEMO, except the carousel's KXR board, which runs the
// carousel program (its name carries the program's version).
struct TypeIdentity {
    const char* board;
    const char* firmwareName;
    const char* firmwareIdent;
    const char* bootIdent;
    uint16_t firmwareChecksum;
    uint16_t bootChecksum;
};

// Several board types share one row's values. A type that is not in this table gets an empty
// identity with programPresent false.
constexpr TypeIdentity kTypeIdentities[] = {
    {"kxr", "KXR00", "KXR-3000-1.15.03 KXR FIRMWARE", "KXR BOOT V 2.01", 0x5A3C, 0x1B2E},
    {"labelling", "KXR00", "KXR-3000-1.15.03 KXR FIRMWARE", "KXR BOOT V 2.01", 0x5A3C, 0x1B2E},
    {"carousel", "KXR00", "KXR-3000-1.15.03 KXR FIRMWARE", "KXR BOOT V 2.01", 0x5A3C, 0x1B2E},
    {"zdt", "ZDT00", "ZDT-3000-1.12.00 ZDT FIRMWARE", "ZDT BOOT V 2.00", 0x2A17, 0x1C2D},
    {"yzk", "YZK00", "YZK-3000-1.10.02 YZK FIRMWARE", "YZK BOOT V 2.00", 0x6B90, 0x3E4F},
    {"qmz", "QMZ02", "QMZ-1000-1.06.00 QMZ FIRMWARE", "QMZ02 BOOT 1.00", 0x7E01, 0x0C0D},
    {"tarvo", "XOL00_CT", "XOL00CT  1.02.00 XOL FIRMWARE", "XOL BOOT V 2.00", 0x3344, 0x5566},
    {"xol00ct", "XOL00_CT", "XOL00CT  1.02.00 XOL FIRMWARE", "XOL BOOT V 2.00", 0x3344, 0x5566},
    {"drive", "XOL00_CT", "XOL00CT  1.02.00 XOL FIRMWARE", "XOL BOOT V 2.00", 0x3344, 0x5566},
};

} // namespace

SimIdentity DefaultIdentity(const std::string& board)
{
    SimIdentity id;
    // The loop does not stop at a match. The names in the table are distinct, so at most one row
    // fills the identity.
    for (const TypeIdentity& t : kTypeIdentities) {
        if (board != t.board)
            continue;
        id.firmwareName = t.firmwareName;
        id.firmwareIdent = t.firmwareIdent;
        id.bootIdent = t.bootIdent;
        id.applicationName = board == std::string("carousel") ? kCarouselApplicationName : "DEMO";
        id.firmwareChecksum = t.firmwareChecksum;
        id.bootChecksum = t.bootChecksum;
        id.programPresent = true;
    }
    return id;
}

void SetBoardStatus(SimUnit& unit, bool bootMode, bool programPresent, bool executing)
{
    // For example, a present program that is executing gives 0x0801, and boot mode alone gives
    // 0x0400.
    uint16_t word = 0;
    if (executing)
        word |= 1u << 0;
    if (bootMode)
        word |= 1u << 10;
    if (programPresent)
        word |= 1u << 11;
    // 0x4000 is always cleared, so only 0x4001 carries the bits.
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
    // 0xFFFF marks a breakpoint free, and it reads the same after the interpreter swaps its bytes.
    for (int i = 0; i < 4; ++i)
        unit.Set(uint16_t(kBreakpoints + i), 0xFFFF);
}
