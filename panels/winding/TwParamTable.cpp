/*
 * Derives the flat row table from the parameter table's read plan. Each transfer goes into the row
 * of the image slot that holds its element, table-page elements get the grid flag, and an end row
 * closes the list. The table is built once, and both kTwParamRows and FindTwParam's scan up to the
 * end row depend on it.
 */
#include "panels/winding/TwParamTable.h"

#include "panels/winding/TwParamFields.h"
#include "panels/winding/TwParamImage.h"

namespace {

// The read plan's transfers, each in the row of its slot (the slots follow
// one another from 0), and the end row.
std::vector<TwParamEntry> Entries()
{
    const std::vector<ParamTransfer> plan = TwParams().Plan(TransferDirection::Read);
    std::vector<TwParamEntry> rows(plan.size() + 1);
    for (const ParamTransfer& t : plan) {
        // Slot row = (offset − 4) / 12, so an element at byte 28 goes to row 2.
        const size_t row = size_t((t.field->ElementOffset(t.index) - kTwValueOffset) / kTwSlotSize);
        Q_ASSERT(row < plan.size() && rows[row].count == 0);
        if (row < plan.size())
            rows[row] = {0, uint8_t(TwTablePageStep(t.step) ? 1 : 0), t.reg, uint32_t(t.count)};
    }
    // The sentinel register that stops FindTwParam's scan.
    rows.back() = {0, 0, kTwEndRegister, 255};
    return rows;
}

const std::vector<TwParamEntry>& Table()
{
    static const std::vector<TwParamEntry> rows = Entries();
    return rows;
}

} // namespace

const std::vector<TwParamEntry>& TwParamTable = Table();
const int kTwParamRows = int(Table().size()) - 1;

int FindTwParam(uint32_t reg)
{
    const auto& table = Table();
    for (size_t row = 0; table[row].reg != kTwEndRegister; ++row)
        if (table[row].reg == reg)
            return int(row);
    return -1;
}
