#pragma once
#include <QString>

#include <cstdint>

// The QMZ board's display: two lines of 16 characters in the 16 registers
// from 0x0200 (the first character of each register in its high byte).

constexpr uint16_t kRegBoardDisplay = 0x0200;
constexpr int kBoardDisplayRegisters = 16;
constexpr int kDisplayLineLength = 16;
// What the display lines show while nothing was read.
inline const QString kUnreadDisplayLine = QStringLiteral("????????????????");
inline const QString kDisplayReadFailed =
    QStringLiteral("Unable to read Display Data. Board not responding of Firmware older than V1.08r00!");

// Reads both lines from unit BoardNodeId: 0, or 1 when the read failed (the
// lines are then untouched).
int ReadBoardDisplay(QString& line1, QString& line2);
