#pragma once
#include <QString>
#include <cstdint>

// The double-click edit of a field that shows a board register, without the
// field itself (the widget side, EditRegisterValue, is in RegisterEditWidget.h).

// Scans a typed value as a 32-bit signed number: when its last character is an
// upper-case "H" as hexadecimal (the "H" ends the number), else as signed
// decimal; either stops at the first character that does not belong to the
// number. False when no number can be scanned.
bool ScanRegisterValue(const QString& answer, int32_t& value);

// Asks for a new value ("Update Value" / "Insert Item New Value", the field's
// text as default) and writes it to unit CurrentUnit at reg: count 1 the low
// 16 bits, count 2 the whole value, high word first. Returns the field's new
// text: the value in signed decimal after a good write; the old text when the
// answer is unchanged (or cancelled), scans no number, or the write failed
// (then "Unable to write data!" is shown).
QString EditRegisterText(const QString& text, uint16_t reg, uint16_t count);
