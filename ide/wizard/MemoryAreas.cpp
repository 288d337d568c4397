/*
 * Holds the calculator's memory-area table and turns an area plus an element number into operand
 * and register texts. The form finds an area by its up-down control's name and reads its range and
 * start number from the table. It calls MemoryAreaTexts on each change, and CalculatorRulesFor
 * supplies the per-board maxima and page switches that FormShow applies over the table's ranges.
 * All data is constexpr, so the functions share no mutable state.
 */
#include "ide/wizard/MemoryAreas.h"

#include "compiler/BoardTables.h"

#include <algorithm>
#include <cstring>

namespace {

using P = CalculatorPage;

// An 8-byte element (PDO data, emergency telegram) shown as two double words.
constexpr uint32_t kPairScale = 8;

// Fields follow MemoryArea's order. MBUS_WORD and MBUS_DWORD share area 040: 2048 words of 2 bytes
// end at byte offset FFF, so the DWORD elements begin at OffsetBase 1000. CAN1_EMCY counts from
// 33, so element 33 lands at offset 0.
constexpr MemoryArea kAreas[] = {
    {"SYS_USER_VARS", P::System, "Morvan User Variables Address", 'D', 0x000, 0, 255, 0, 0, 4, false, 0, 2, 1},
    {"SYS_ARRAY", P::System, "Morvan Array Address", 'D', 0x001, 0, 32767, 0, 0, 4, false, 0, 0, 0},
    {"SYS_NVRAM", P::System, "NVRAM Address", 'B', 0x002, 0, 6143, 0, 0, 1, false, 0x3300, 1, 2},
    {"CAN0_TXPDO", P::CanCh0, "Transmit PDOs Address", 'D', 0x010, 1, 64, 1, 0, kPairScale, true, 0, 0, 0},
    {"CAN0_RXPDO", P::CanCh0, "Receive PDOs Address", 'D', 0x011, 1, 64, 1, 0, kPairScale, true, 0, 0, 0},
    {"CAN0_EMCY", P::CanCh0, "Emergency Telegrams Address", 'D', 0x014, 1, 32, 1, 0, kPairScale, true, 0, 0, 0},
    {"CAN1_TXPDO", P::CanCh1, "Transmit PDOs Address", 'D', 0x012, 1, 64, 1, 0, kPairScale, true, 0, 0, 0},
    {"CAN1_RXPDO", P::CanCh1, "Receive PDOs Address", 'D', 0x013, 1, 64, 1, 0, kPairScale, true, 0, 0, 0},
    {"CAN1_EMCY", P::CanCh1, "Emergency Telegrams Address", 'D', 0x015, 33, 64, 33, 0, kPairScale, true, 0, 0, 0},
    {"PROFI_IN", P::Profibus, "KXR Profibus Input Area Address", 'B', 0x020, 0, 191, 10, 0, 1, false, 0, 0, 0},
    {"PROFI_OUT", P::Profibus, "KXR Profibus Output Area Address", 'B', 0x021, 0, 191, 10, 0, 1, false, 0, 0, 0},
    {"DNET_IN", P::DeviceNet, "KXR DeviceNET Input Area Address", 'B', 0x030, 0, 127, 0, 0, 1, false, 0, 0, 0},
    {"DNET_OUT", P::DeviceNet, "KXR DeviceNET Output Area Address", 'B', 0x031, 0, 127, 0, 0, 1, false, 0, 0, 0},
    {"MBUS_WORD", P::Modbus, "User Free WORDS Area Address", 'W', 0x040, 0, 2047, 0, 0, 2, false, 0x6000, 1, 1},
    {"MBUS_DWORD", P::Modbus, "User Free DWORDS Area Address", 'D', 0x040, 0, 1023, 0, 0x1000, 4, false, 0x6800, 2,
     1},
    {"ETH_IN", P::EtherCat, "KXR EtherCAT Input Area Address", 'B', 0x050, 0, 255, 0, 0, 1, false, 0, 0, 0},
    {"ETH_OUT", P::EtherCat, "KXR EtherCAT Output Area Address", 'B', 0x051, 0, 255, 0, 0, 1, false, 0, 0, 0},
};

// Indexed by int(CalculatorPage), so the order must follow the enum's.
constexpr const char* kPageCaptions[kCalculatorPageCount] = {
    "System", "CANopen Ch0", "CANopen Ch1", "Profibus", "DeviceNET", "Modbus", "EtherCAT",
};

// Fields in CalculatorBoardRules order: the array, NVRAM, channel 0 PDO, channel 1 PDO and channel
// 0 emergency maxima, the first CAN page's caption, then the page and group switches.
constexpr CalculatorBoardRules kKxrRules{65535, 6143, 64, 64, 32, "CANopen Ch0", true, true, true, true, true};
constexpr CalculatorBoardRules kQmzRules{65535, 4095, 64, 64, 32, "CANopen Ch0", true, false, false, false, false};
constexpr CalculatorBoardRules kXolRules{4095, 8191, 32, 4, 8, "CANopen Ch2", false, true, false, false, false};

// Keeps the offset within its five digits so it never reaches the area digits; any higher bits are
// dropped.
constexpr uint32_t kOffsetMask = 0xFFFFF; // five hexadecimal digits

} // namespace

std::span<const MemoryArea> MemoryAreas() { return kAreas; }

const MemoryArea* FindMemoryArea(const char* upDownName)
{
    for (const MemoryArea& area : kAreas)
        if (std::strcmp(area.UpDownName, upDownName) == 0)
            return &area;
    return nullptr;
}

QString CalculatorPageCaption(CalculatorPage page) { return QString::fromLatin1(kPageCaptions[int(page)]); }

// Only the number is upper-cased; the size letter goes in as given. Size 'D' and address
// 0x01000010 give %MD01000010.
QString MemoryOperand(char size, uint32_t address)
{
    return QStringLiteral("%M") + QLatin1Char(size) + QStringLiteral("%1").arg(address, 8, 16, QLatin1Char('0')).toUpper();
}

// CAN0_TXPDO element 3: offset 8 * (3 - 1) = 0x10, texts %MD01000010 and %MD01000014, no register.
// SYS_NVRAM element 10: %MB0020000A and register 0x3300 + 10 / 2 = 3305H; element 11 gives the
// same register.
AreaTexts MemoryAreaTexts(const MemoryArea& area, int n)
{
    const int number = std::max(n, area.Min);
    const uint32_t offset = area.OffsetBase + area.OffsetScale * uint32_t(number - area.Min);
    const uint32_t address = area.Area << 20 | (offset & kOffsetMask);
    AreaTexts texts;
    texts.Address = MemoryOperand(area.Size, address);
    if (area.Paired)
        texts.SecondAddress = MemoryOperand(area.Size, area.Area << 20 | ((offset + 4) & kOffsetMask));
    if (area.RegisterDivisor != 0) {
        // Multiplication comes before the integer division, so MBUS_DWORD element 5 gives 0x6800 +
        // 2 * 5 = 680AH.
        const uint32_t reg = area.RegisterBase + area.RegisterScale * uint32_t(number) / area.RegisterDivisor;
        texts.Register = QStringLiteral("%1H").arg(reg, 4, 16, QLatin1Char('0')).toUpper();
    }
    return texts;
}

const CalculatorBoardRules& CalculatorRulesFor(uint32_t targetBoard)
{
    switch (targetBoard) {
    case kBoardQmz: return kQmzRules;
    case kBoardXol: return kXolRules;
    default: return kKxrRules;
    }
}
