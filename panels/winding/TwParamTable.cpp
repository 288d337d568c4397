#include "panels/winding/TwParamTable.h"

#include "panels/winding/TwParamFields.h"
#include "panels/winding/TwParamImage.h"

namespace {

// The read plan's transfers, each in the row of its slot.
std::array<TwParamEntry, kTwParamRows + 1> Entries()
{
    std::array<TwParamEntry, kTwParamRows + 1> rows{};
    for (const ParamTransfer& t : TwParams().Plan(TransferDirection::Read)) {
        const int row = (t.field->ElementOffset(t.index) - kTwValueOffset) / kTwSlotSize;
        Q_ASSERT(row >= 0 && row < kTwParamRows && rows[size_t(row)].count == 0);
        rows[size_t(row)] = {0, uint8_t(TwTablePageStep(t.step) ? 1 : 0), t.reg, uint32_t(t.count)};
    }
    rows[kTwParamRows] = {0, 0, kTwEndRegister, 255};
    return rows;
}

const std::array<TwParamEntry, kTwParamRows + 1>& Table()
{
    static const std::array<TwParamEntry, kTwParamRows + 1> rows = Entries();
    return rows;
}

} // namespace

const std::array<TwParamEntry, kTwParamRows + 1>& TwParamTable = Table();

int FindTwParam(uint32_t reg)
{
    const auto& table = Table();
    for (size_t row = 0; table[row].reg != kTwEndRegister; ++row)
        if (table[row].reg == reg)
            return int(row);
    return -1;
}
