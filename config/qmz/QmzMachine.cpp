/*
 * Holds the model table and its name list, maps machine codes to rows, and reads or writes the
 * board's code. Each board call opens its own link and checks the firmware before it touches a
 * register. It returns the first failure as a QmzMachineResult, which QmzMachineResultText turns
 * into the message shown.
 */
#include "config/qmz/QmzMachine.h"

#include "platform/settings/Settings.h"
#include "link/BoardIdent.h"
#include "link/BoardState.h"
#include "link/Exchange.h"
#include "link/LinkForCommand.h"

const QmzMachineDef QmzMachineTable[kQmzMachineTableRows] = {
    {"Merosa 41 LN", 0, 0, 0, 0},
    {"Merosa 41 LN Ceph", 0, 1, 0, 0},
    {"Merosa VR LN", 1, 0, 0, 0},
    {"Merosa VR Mega (Pan Solo)", 1, 0, 1, 0},
    {"Merosa VR LN Ceph", 1, 1, 0, 0},
    {"Merosa VR Mega (Pan Ceph)", 1, 1, 1, 0},
    {"Quilvetra Q7", 1, 0, 0, 1},
    {"", 0, 0, 0, 0},
};

QStringList QmzMachineNames()
{
    QStringList names;
    for (const QmzMachineDef& row : QmzMachineTable) {
        // Stops at the first empty name, so the ending row is never listed and seven names come
        // back here.
        if (row.name[0] == '\0')
            break;
        names << QString::fromLatin1(row.name);
    }
    return names;
}

int QmzMachineRow(uint32_t code, int rows)
{
    // Worked in 64 bits so a code below the base gives a negative row instead of wrapping: 1003
    // gives 3, 999 gives -1, and 1007 gives -1 when there are seven rows.
    const int64_t row = int64_t(code) - int64_t(kQmzMachineCodeBase);
    return row >= 0 && row < rows ? int(row) : -1;
}

namespace {

uint8_t Unit() { return uint8_t(Settings.BoardNodeId); }

// The board must be a QMZ board with the firmware V1.06 or later.
QmzMachineResult CheckQmzFirmware()
{
    // A failed identification read counts as not a QMZ board, and only after it succeeds is
    // FwVersion compared.
    if (ReadFwVersionQmz() != 0)
        return QmzMachineResult::NotQmz;
    return FwVersion < kQmzMachineFirmware ? QmzMachineResult::OldFirmware : QmzMachineResult::Done;
}

} // namespace

QmzMachineResult ReadQmzMachineCode(uint32_t& code)
{
    LinkForCommand link;
    if (!link.Ok())
        return QmzMachineResult::NoLink;
    if (const QmzMachineResult checked = CheckQmzFirmware(); checked != QmzMachineResult::Done)
        return checked;
    if (ReadRegValue(Unit(), kQmzMachineCodeRegister, 2, code) != 0)
        return QmzMachineResult::ReadFailed;
    return QmzMachineResult::Done;
}

QmzMachineResult WriteQmzMachineCode(int row)
{
    LinkForCommand link;
    if (!link.Ok())
        return QmzMachineResult::NoLink;
    if (const QmzMachineResult checked = CheckQmzFirmware(); checked != QmzMachineResult::Done)
        return checked;
    // Row 3 is written as 1003 across the two registers.
    const uint32_t code = kQmzMachineCodeBase + uint32_t(row);
    if (WriteRegs(Unit(), kQmzMachineCodeRegister, 2, &code) != 0)
        return QmzMachineResult::WriteFailed;
    const uint32_t store = kQmzStoreSettings;
    if (WriteRegs(Unit(), kQmzStoreRegister, 2, &store) != 0)
        return QmzMachineResult::WriteFailed;
    return QmzMachineResult::Done;
}

// A successful Get has no text, since the Get path shows the row instead of telling.
QString QmzMachineResultText(QmzMachineResult result, bool set)
{
    switch (result) {
    case QmzMachineResult::Done:
        return set ? QStringLiteral("QMZ configured succesfully") : QString();
    case QmzMachineResult::NoLink:
        return LinkOpenFailureText();
    case QmzMachineResult::NotQmz:
        return QStringLiteral("Unable to read Firmware or not a QMZ Board!");
    case QmzMachineResult::OldFirmware:
        return set ? QStringLiteral("At least QMZ Firmware V1.06 is required! Configuration Aborted!")
                   : QStringLiteral("At least QMZ Firmware V1.06 is required!");
    case QmzMachineResult::ReadFailed:
        return QStringLiteral("Unable to read data from QMZ");
    case QmzMachineResult::WriteFailed:
        return QStringLiteral("Unable to write data to QMZ");
    }
    return QString();
}
