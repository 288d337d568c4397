/*
 * Reads the board's two display lines as one register block and converts each 16-byte half into
 * text; after a failed read the output strings stay untouched.
 */
#include "terminal/window/BoardDisplay.h"

#include "platform/settings/Settings.h"
#include "link/BoardIdent.h"
#include "link/Exchange.h"
#include "platform/TextFile.h"

int ReadBoardDisplay(QString& line1, QString& line2)
{
    uint8_t wire[2 * kBoardDisplayRegisters] = {};
    if (ReadRegsTo(uint8_t(Settings.BoardNodeId), kRegBoardDisplay, kBoardDisplayRegisters, wire) != 0)
        return 1;
    const auto text = [](const uint8_t* wire) {
        return FromAnsi(QByteArray::fromStdString(RegisterText(wire, kDisplayLineLength)));
    };
    line1 = text(wire);
    line2 = text(wire + kDisplayLineLength);
    return 0;
}
