#pragma once
#include <functional>
#include <string>

// The angle unit of the carousel program on the board: tenths of a degree
// from version 3 of its version text on, whole degrees before.

// 1 (tenths) or 0 (degrees) for a version text: the whole number after its
// first "V" (the number it starts with when it has no "V"); 3 or more gives 1.
// No number there counts as 0. The whole number, not its first digit, so that
// a version 10 board is not taken for version 1 and its angles mislabelled.
int AngleResolutionFromVersion(const std::string& text);
// Reads the version text (16 registers from 0x40A4) and tells its unit; a
// failed read shows "Unable to read data from KXR" and gives 1.
int ReadAngleResolution();

// The panel's relabelling when the unit was read from the board (the window
// installs it; nothing is called without one).
void SetAngleUnitHook(std::function<void(int tenths)> hook);
void NotifyAngleUnit(int tenths);

// "0.1°" for tenths, "°" for degrees.
const char* AngleUnitText(int tenths);
