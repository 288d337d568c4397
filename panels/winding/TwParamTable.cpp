#include "panels/winding/TwParamTable.h"

namespace {

constexpr TwParamEntry Param(uint32_t reg, uint8_t grid = 0) { return {0, grid, reg, 2}; }

// Registers of the single parameters of rows 0..50, in row order.
constexpr uint16_t kHeadRegisters[51] = {
    0x3300, 0x3302, 0x3304, 0x3306, 0x330C, 0x3308, 0x330A, 0x330E,  // P1
    0x3310, 0x3312, 0x3314, 0x331A, 0x331E, 0x3320, 0x3318, 0x3316,  // P2
    0x331C, 0x3322,
    0x3330, 0x3332, 0x3334, 0x3336, 0x3338, 0x333A, 0x333E, 0x333C,  // P4, P5.1
    0x3344, 0x3346, 0x3324, 0x3340, 0x3342, 0x3348, 0x334A, 0x334E,  // P5, P3.1
    0x334C, 0x3350, 0x3352, 0x3326, 0x3328, 0x332A, 0x3354, 0x3356,  // P5, P3, P6
    0x332C, 0x3580, 0x3582, 0x3584, 0x3586, 0x358A, 0x3358, 0x335A,  // P3.5, P10, P7
    0x335C,
};

// Rows 292..309.
constexpr uint16_t kTailRegisters[18] = {
    0x3700, 0x3702, 0x3704, 0x370A, 0x3710, 0x3712, 0x3714,          // P31, P32
    0x3788, 0x378A, 0x378C, 0x378E, 0x3790, 0x3794,                  // P22
    0x358E, 0x3590, 0x3592, 0x3594, 0x3596,                          // P10
};

constexpr std::array<TwParamEntry, kTwParamRows + 1> BuildTable()
{
    std::array<TwParamEntry, kTwParamRows + 1> rows{};
    int r = 0;
    for (uint16_t reg : kHeadRegisters)
        rows[r++] = Param(reg);
    for (int k = 0; k < kTwTaperCount; ++k)
        rows[r++] = Param(kTwTaperFirst + 2 * k, 1);
    for (int k = 0; k < kTwRatioCount; ++k)
        rows[r++] = Param(kTwRatioFirst + 2 * k, 1);
    for (int k = 0; k < kTwLoadCellCount; ++k)
        rows[r++] = Param(kTwLoadCellFirst + 2 * k);
    for (uint16_t reg : kTailRegisters)
        rows[r++] = Param(reg);
    rows[r] = {0, 0, kTwEndRegister, 255};
    return rows;
}

constexpr std::array<TwParamEntry, kTwParamRows + 1> kTable = BuildTable();
static_assert(kTable[kTwTaperRow].reg == kTwTaperFirst);
static_assert(kTable[kTwRatioRow + kTwRatioCount - 1].reg == 0x3530);
static_assert(kTable[kTwLoadCellRow].reg == kTwLoadCellFirst);
static_assert(kTable[kTwParamRows - 1].reg == 0x3596);

} // namespace

const std::array<TwParamEntry, kTwParamRows + 1> TwParamTable = kTable;

int FindTwParam(uint32_t reg)
{
    for (int row = 0; TwParamTable[row].reg != kTwEndRegister; ++row)
        if (TwParamTable[row].reg == reg)
            return row;
    return -1;
}
