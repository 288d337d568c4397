#pragma once
#include <cstdint>
#include <vector>

// The thread-winding head's parameter set: 32-bit parameters of two registers
// each (first register = high half) from register 0x3300 on, listed row by
// row. The row order is also the slot order of the parameter image and of the
// ".twcfg" file. Derived from the parameter table (panels/winding/TwParamFields.h).

struct TwParamEntry {
    uint8_t noWrite;   // 1 = never written by the write commands (0 in every row)
    uint8_t grid;      // 1 = an element of the tapering or wrapping-ratio table
    uint32_t reg;      // first register; kTwEndRegister ends the table
    uint32_t count;    // registers: 2 (the end row holds 255)
};

constexpr uint32_t kTwEndRegister = 65535;
// The rows: the parameter table's slots (310).
extern const int kTwParamRows;

// The rows and the end row.
extern const std::vector<TwParamEntry>& TwParamTable;

// The row of the first entry whose register is reg (searched from row 0 up to
// the end row), or -1.
int FindTwParam(uint32_t reg);

// Rows of the three tables and the registers of their first elements.
constexpr int kTwTaperRow = 51;       // P8, 20 elements
constexpr int kTwTaperCount = 20;
constexpr uint16_t kTwTaperFirst = 0x3360;
constexpr int kTwRatioRow = 71;       // P9, 201 elements (the 201st has no grid row)
constexpr int kTwRatioCount = 201;
constexpr int kTwRatioGridRows = 200;
constexpr uint16_t kTwRatioFirst = 0x33A0;
constexpr int kTwLoadCellRow = 272;   // P23, 20 elements
constexpr int kTwLoadCellCount = 20;
constexpr uint16_t kTwLoadCellFirst = 0x37B0;

// Parameters the commands name.
constexpr uint16_t kTwCrossAngleMax = 0x3346;
constexpr uint16_t kTwPulleyDiameter = 0x333C;
constexpr uint16_t kTwConeMaxDiameter = 0x3358;
constexpr uint16_t kTwTaperAngleSx = 0x335A;
constexpr uint16_t kTwTaperAngleDx = 0x335C;
constexpr uint16_t kTwWrappingRatio = 0x358A;
constexpr uint16_t kTwLayoutConfig = 0x3586;
constexpr uint16_t kTwMachineType = 0x332C;
constexpr uint16_t kTwMotorsConfig = 0x3700;
constexpr uint16_t kTwFeederConfig = 0x3710;
