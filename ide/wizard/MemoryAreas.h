#pragma once
#include <QString>

#include <cstdint>
#include <span>

// The memory-area calculator: the element number of a board memory area
// turned into the memory-address operand a program writes ("%M", the size
// letter B, W or D, the three hexadecimal digits of the area and the five of
// the byte offset) and, for some areas, into the MODBUS holding register that
// reaches the element from outside. Texts only; nothing goes to the board.

enum class CalculatorPage { System, CanCh0, CanCh1, Profibus, DeviceNet, Modbus, EtherCat };
constexpr int kCalculatorPageCount = 7;

struct MemoryArea {
    const char* UpDownName; // the up-down control of the element number
    CalculatorPage Page;
    const char* Group;      // caption of the area's group
    char Size;              // 'B', 'W' or 'D'
    uint32_t Area;          // the top three hexadecimal digits of the address
    int Min;                // the number range of the form (FormShow applies
    int Max;                // the board's maxima of CalculatorBoardRules)
    int Start;              // the number shown before any change
    // Byte offset of element n: OffsetBase + OffsetScale * (n - Min).
    uint32_t OffsetBase;
    uint32_t OffsetScale;
    bool Paired;            // a second address 4 bytes on (bytes 4-7 of an 8-byte element)
    // Register of element n: RegisterBase + RegisterScale * n / RegisterDivisor;
    // no register when RegisterDivisor is 0.
    uint32_t RegisterBase;
    uint32_t RegisterScale;
    uint32_t RegisterDivisor;
};

// Every area in the order of the form, page by page.
std::span<const MemoryArea> MemoryAreas();
// The area of an up-down name; null when there is none.
const MemoryArea* FindMemoryArea(const char* upDownName);
// The caption of a calculator page as the form shows it.
QString CalculatorPageCaption(CalculatorPage page);

struct AreaTexts {
    QString Address;       // bytes 0.. of the element
    QString SecondAddress; // bytes 4-7 of a paired area, else empty
    QString Register;      // four hexadecimal digits and "H", else empty
};
// The texts of element n (a number below the area's lowest counts as the
// lowest; the up-down control keeps it within the board's range).
AreaTexts MemoryAreaTexts(const MemoryArea& area, int n);
// "%M" + size + the address in eight upper-case hexadecimal digits.
QString MemoryOperand(char size, uint32_t address);

// What the calculator and the wizard's pages offer on a board family.
struct CalculatorBoardRules {
    int ArrayMax;
    int NvramMax;
    int Can0PdoMax;   // CAN0_TXPDO, CAN0_RXPDO
    int Can1PdoMax;   // CAN1_TXPDO, CAN1_RXPDO
    int Can0EmcyMax;
    const char* FirstCanCaption;
    bool Can1EmcyGroup;
    bool Can1Page;
    bool ProfibusDeviceNetPages;
    bool EtherCatPage;
    bool FieldbusInstructionPages; // the wizard's Profibus, DeviceNET and Modbus grids
};
// The rules of a board family; any other value gets those of the KXR family.
const CalculatorBoardRules& CalculatorRulesFor(uint32_t targetBoard);
