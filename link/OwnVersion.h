#pragma once
#include <QString>

// The program's own version without its last field (2.8.4 of 2.8.4.0).
extern QString OwnVersionMajor;

// Sets OwnVersionMajor from the version the program was built with.
void ReadOwnVersion();

// The whole version text (2.8.4.0) and whether this is an experimental build.
QString OwnVersionText();
bool OwnVersionIsExperimental();
