/*
 * Reads the board's display registers in one request and splits the buffer into two text lines,
 * each kDisplayLineLength bytes long, converted from ANSI.
 */
#include "terminal/BoardDisplay.h"

#include "app/settings/Settings.h"
#include "link/BoardIdent.h"
#include "link/Exchange.h"
#include "platform/TextFile.h"

int ReadBoardDisplay(QString& line1, QString& line2)
{
    // On a failed read it returns 1 and leaves both lines unchanged.
    if (ReadRegs(uint8_t(Settings.BoardNodeId), kRegBoardDisplay, kBoardDisplayRegisters) != 0)
        return 1;
    const auto text = [](const uint8_t* wire) {
        return FromAnsi(QByteArray::fromStdString(RegisterText(wire, kDisplayLineLength)));
    };
    line1 = text(RegBuffer);
    line2 = text(RegBuffer + kDisplayLineLength);
    return 0;
}
