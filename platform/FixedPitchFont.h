#pragma once

#include <QFont>

// A font whose characters all advance by the same width, so that text laid
// out in columns lines up: the system's fixed-pitch font when its advances
// are equal (some fixed-pitch fonts are not flagged so, Noto Sans Mono among
// them), else the first installed family whose advances are.
QFont FixedPitchFont();

// Whether the font's printable ASCII characters all have the same advance.
bool HasEqualAdvances(const QFont& font);
