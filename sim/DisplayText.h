#pragma once
// The QMZ board's two-line display as the board mirrors it in registers
// 0x0200-0x020F: two lines of 16 characters, each first character in a
// register's high byte, NUL-padded.
#include <string>

class SimUnit;

// Writes both lines (each cut to 16 characters).
void SetDisplayText(SimUnit& unit, const std::string& line1, const std::string& line2);
