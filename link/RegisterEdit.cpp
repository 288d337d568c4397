/*
 * Turns the text typed into a register field into a number, writes it to the current unit, and
 * says what the field should show afterwards.
 */
#include "link/RegisterEdit.h"

#include "link/Exchange.h"

#include <cstdlib>

bool ScanRegisterValue(const QString& answer, int32_t& value)
{
    const QByteArray text = answer.toLatin1();
    const char* start = text.constData();
    char* end = nullptr;
    long long scanned = 0;
    // strtoull stops at the H, so "1AH" scans 0x1A = 26.
    if (text.endsWith('H'))
        scanned = static_cast<long long>(std::strtoull(start, &end, 16));
    else
        scanned = std::strtoll(start, &end, 10);
    if (end == start)
        return false;
    // Only the low 32 bits are kept: "FFFFFFFFH" becomes -1, and 4294967296 becomes 0.
    value = int32_t(uint32_t(uint64_t(scanned)));
    return true;
}

RegisterEditOutcome WriteRegisterAnswer(const QString& text, const QString& answer, uint16_t reg, uint16_t count)
{
    using Result = RegisterEditOutcome::Result;
    int32_t value = 0;
    if (!IsRegisterEditCount(count) || answer == text || !ScanRegisterValue(answer, value))
        return {Result::Unchanged, text};
    const uint8_t unit = uint8_t(CurrentUnit);
    int result = 1;
    if (count == 1) {
        // Only the low half goes out: 70000 (0x11170) writes 0x1170 = 4464.
        const uint16_t low = uint16_t(value);
        result = WriteRegs(unit, reg, 1, &low);
    } else {
        const uint32_t both = uint32_t(value);
        result = WriteRegs(unit, reg, 2, &both);
    }
    if (result != 0)
        return {Result::WriteFailed, text};
    return {Result::Written, QString::number(value)};
}
