/*
 * Connects the I/O watch window's columns to the board's registers through one table indexed by
 * IOColumn. RefreshIOWatch reads the registers in a fixed order and hands each value to the view
 * registered with SetIOWatchView. The view either sets a column's boxes or a bank's simulation
 * switch. Clicks go the other way: a column's boxes are packed into one word and written to its
 * register, and an enable box writes 1 or 0.
 */
#include "terminal/iowatch/IOWatch.h"

#include "platform/settings/Settings.h"
#include "compiler/Lookups.h"
#include "compiler/SymbolTables.h"
#include "link/Exchange.h"
#include "platform/TextFile.h"

#include <QByteArray>

// The twelve column registers and then the two simulation enables.
const uint16_t kIOReadOrder[kIOReadCount] = {
    kRegRisingB0, kRegFallingB0, kRegSimMaskB0, kRegSimStateB0, kRegRisingB1,  kRegFallingB1,   kRegSimMaskB1,
    kRegSimStateB1, kRegInputsB0, kRegInputsB1, kRegOutputsB0, kRegOutputsB1, kRegSimEnableB0, kRegSimEnableB1,
};

namespace {

struct ColumnInfo {
    IOColumn column;
    uint16_t reg;
    bool writable;
    int bank;
};

// Indexed by the IOColumn value in Info, so rows must stay in the enum's order.
constexpr ColumnInfo kColumns[kIOColumnCount] = {
    {IOColumn::B0Status, kRegInputsB0, false, 0},    {IOColumn::B0REdge, kRegRisingB0, true, 0},
    {IOColumn::B0FEdge, kRegFallingB0, true, 0},     {IOColumn::B0Simulated, kRegSimMaskB0, true, 0},
    {IOColumn::B0SimStatus, kRegSimStateB0, true, 0}, {IOColumn::B1Status, kRegInputsB1, false, 1},
    {IOColumn::B1REdge, kRegRisingB1, true, 1},      {IOColumn::B1FEdge, kRegFallingB1, true, 1},
    {IOColumn::B1Simulated, kRegSimMaskB1, true, 1}, {IOColumn::B1SimStatus, kRegSimStateB1, true, 1},
    {IOColumn::B0Outputs, kRegOutputsB0, true, 0},   {IOColumn::B1Outputs, kRegOutputsB1, true, 1},
};

IOWatchView* g_view = nullptr;

// The board's unit address, the low eight bits of BoardNodeId.
uint8_t Unit() { return uint8_t(Settings.BoardNodeId); }

const ColumnInfo& Info(IOColumn column) { return kColumns[size_t(column)]; }

// The value read from reg goes to its column, or to a bank's simulation switch.
void ShowRegister(uint16_t reg, uint16_t value)
{
    // The enable registers belong to no column; any nonzero value counts as on.
    if (reg == kRegSimEnableB0 || reg == kRegSimEnableB1) {
        g_view->ShowIOSimulation(reg == kRegSimEnableB0 ? 0 : 1, value != 0);
        return;
    }
    // Every table row with this register gets the value; each register appears in one row here.
    for (const ColumnInfo& info : kColumns)
        if (info.reg == reg)
            g_view->ShowIOColumn(info.column, value);
}

} // namespace

uint16_t IOColumnRegister(IOColumn column) { return Info(column).reg; }
bool IOColumnWritable(IOColumn column) { return Info(column).writable; }
int IOColumnBank(IOColumn column) { return Info(column).bank; }

void SetIOWatchView(IOWatchView* view) { g_view = view; }

QString IOPointText(int bank, bool output, int point)
{
    // Example: bank 1, output, point 15 gives "B1_Digital_Out[15]".
    return QStringLiteral("B%1_Digital_%2[%3]").arg(bank).arg(output ? QStringLiteral("Out") : QStringLiteral("In")).arg(point);
}

QString IOPointName(int bank, bool output, int point)
{
    // The text goes to ANSI bytes to be looked up as a string constant's value. The record's
    // Declared name wins when non-empty, otherwise its Name.
    const int def = FindStringDefByValue(ToAnsi(IOPointText(bank, output, point)).toStdString());
    if (def < 0)
        return {};
    const DefRecord& record = DefTable[size_t(def)];
    return FromAnsi(QByteArray(record.Declared[0] ? record.Declared : record.Name));
}

int RefreshIOWatch()
{
    // With no view, it returns success without reading, so the loop treats the refresh as done.
    if (!g_view)
        return 0;
    g_view->ShowIOWatchOnline();
    for (const uint16_t reg : kIOReadOrder) {
        uint32_t value = 0;
        // Stops at the first failed read: registers already read stay shown, later ones keep their
        // old boxes.
        if (ReadRegValue(Unit(), reg, 1, value) != 0)
            return 1;
        // Only the low sixteen bits reach the view.
        ShowRegister(reg, uint16_t(value));
    }
    return 0;
}

int WriteIOColumn(IOColumn column, uint16_t bits)
{
    // Read-only columns fail at once, without using the link.
    if (!IOColumnWritable(column))
        return 1;
    return WriteRegs(Unit(), IOColumnRegister(column), 1, &bits) == 0 ? 0 : 1;
}

int WriteIOSimulation(int bank, bool on)
{
    const uint16_t value = on ? 1 : 0;
    // Any bank other than 0 writes bank 1's enable.
    return WriteRegs(Unit(), bank == 0 ? kRegSimEnableB0 : kRegSimEnableB1, 1, &value) == 0 ? 0 : 1;
}

uint16_t PackIOBits(const bool (&states)[kIOPoints])
{
    uint16_t bits = 0;
    // Example: states 0 and 3 set give 0x0009.
    for (int i = 0; i < kIOPoints; ++i)
        if (states[i])
            bits |= uint16_t(1u << i);
    return bits;
}
