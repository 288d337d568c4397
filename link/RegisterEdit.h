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

// An edit covers one register (count 1) or two (count 2, a 32-bit value).
inline bool IsRegisterEditCount(uint16_t count) { return count == 1 || count == 2; }

// What an edit came to; the window shows it (a failed write as "Unable to
// write data!"), nothing is shown here.
struct RegisterEditOutcome {
    enum class Result { Unchanged, Written, WriteFailed };
    Result result = Result::Unchanged;
    QString text; // the field's text from now on
};

// Writes the answer typed over the field's text to unit CurrentUnit at reg:
// count 1 the low 16 bits, count 2 the whole value, high word first. Written,
// with the value in signed decimal as the text, after a good write;
// Unchanged, with the old text, when the answer is the text (a cancelled box
// gives the text) or scans no number; WriteFailed, with the old text, when
// the write failed.
RegisterEditOutcome WriteRegisterAnswer(const QString& text, const QString& answer, uint16_t reg, uint16_t count);
