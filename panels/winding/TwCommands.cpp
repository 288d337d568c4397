/*
 * Keeps the head's last command, status and alarm words and the additional drives' registers in
 * shared globals, and turns panel actions into writes through ReadTwRegister and WriteTwRegister.
 * Single-bit changes are read-modify-write: the register is read, one bit is changed with
 * WithCommandBit and the whole word is written back, so a failed read writes nothing.
 * TwHeldDriveBits records each drive bit it sets until a clear of that bit succeeds, so ReleaseAll
 * can undo jogs still pending. The remaining functions format values for display and fetch the
 * service code and calibration guard from ProgramSettings.
 */
#include "panels/winding/TwCommands.h"

#include "platform/settings/ProgramSettings.h"
#include "panels/winding/TwParamTransfer.h"
#include "panels/winding/TwRegisters.h"
#include "platform/Clock.h"

// SendTwCommand assigns this before writing, so it holds the last word built even when that write
// failed.
uint32_t TwCommandWord = 0;
uint32_t TwHeadStatus = 0;
uint32_t TwHeadAlarms = 0;
// Indexed by drive - 5; TwDrivesPage::Poll fills only the slot of the drive whose tab is selected.
uint32_t DrvDriveRegister[kTwDrives] = {};
uint32_t DrvErrorRegister[kTwDrives] = {};

namespace {

// The register's bits are reinterpreted as unsigned; on a failed read value is left as it was and
// 1 is returned.
int ReadU32(uint16_t reg, uint32_t& value)
{
    int32_t v = 0;
    if (ReadTwRegister(reg, v) != 0)
        return 1;
    value = uint32_t(v);
    return 0;
}

// Any read failure becomes 1 before any write; otherwise the write's own result is returned.
int SetBitAt(uint16_t reg, int bit, bool on)
{
    uint32_t value = 0;
    if (ReadU32(reg, value) != 0)
        return 1;
    return WriteTwRegister(reg, int32_t(WithCommandBit(value, bit, on)));
}

} // namespace

void ResetTwCommandState()
{
    TwCommandWord = TwHeadStatus = TwHeadAlarms = 0;
    for (int i = 0; i < kTwDrives; ++i)
        DrvDriveRegister[i] = DrvErrorRegister[i] = 0;
}

uint32_t BuildTwCommandWord(uint32_t base, int rotation, int windingMode, bool ffSx, bool ffDx)
{
    // Each field is masked before shifting, so oversized inputs cannot spill into neighbouring
    // bits, while base bits are ORed in and never cleared. Example: base 4, rotation 1, mode 2,
    // ffSx true, ffDx false gives 4 | 0x4000 | 0x200 | 0x80 = 0x4284.
    return base | uint32_t(rotation & 1) << 14 | uint32_t(windingMode & 7) << 8 | uint32_t(ffSx) << 7
           | uint32_t(ffDx) << 13;
}

int SendTwCommand(uint32_t base, int rotation, int windingMode, bool ffSx, bool ffDx)
{
    TwCommandWord = BuildTwCommandWord(base, rotation, windingMode, ffSx, ffDx);
    return WriteTwRegister(kTwRegCommandWord, int32_t(TwCommandWord));
}

int SendM1Command(uint32_t code)
{
    return WriteTwRegister(kTwRegM1Command, int32_t(code));
}

uint32_t WithCommandBit(uint32_t value, int bit, bool on)
{
    // bit & 31 keeps the shift in 0..31, so bit 33 acts on bit 1 rather than shifting out of
    // range.
    const uint32_t mask = 1u << (bit & 31);
    return on ? value | mask : value & ~mask;
}

int SetHeadCommandBit(int bit, bool on)
{
    return SetBitAt(kTwRegHeadCommand, bit, on);
}

uint16_t TwDriveBase(int drive)
{
    // Drives 5..8 map to blocks kTwDriveStride apart, so drive 7 gets kTwRegDriveFirst + 2 *
    // kTwDriveStride; 0 is the "no registers" answer callers test for.
    return drive >= 5 && drive <= 8 ? uint16_t(kTwRegDriveFirst + kTwDriveStride * (drive - 5)) : 0;
}

int SetDriveCommandBit(int drive, int bit, bool on)
{
    const uint16_t base = TwDriveBase(drive);
    // A drive without registers counts as success and writes nothing.
    return base ? SetBitAt(base, bit, on) : 0;
}

int TwHeldDriveBits::Press(int drive, int bit)
{
    // Returning before the insert keeps drives without registers out of m_held.
    if (TwDriveBase(drive) == 0)
        return 0;
    // Recorded before the write, so a set that failed is still cleared by a later ReleaseAll.
    m_held.insert({drive, bit});
    return SetDriveCommandBit(drive, bit, true);
}

int TwHeldDriveBits::Release(int drive, int bit)
{
    if (SetDriveCommandBit(drive, bit, false) != 0)
        return 1;
    // Forgotten only after the clear succeeded; a failed clear keeps the bit for another try.
    m_held.erase({drive, bit});
    return 0;
}

int TwHeldDriveBits::Pulse(int drive, int bit)
{
    if (Press(drive, bit) != 0)
        return 1;
    // Blocks the calling thread for 100 ms between set and clear.
    TheClock().Sleep(100);
    return Release(drive, bit);
}

int TwHeldDriveBits::ReleaseAll()
{
    int result = 0;
    // Iterates a copy because Release erases from m_held; every bit gets a try even after a
    // failure.
    const std::set<std::pair<int, int>> held = m_held;
    for (const auto& [drive, bit] : held)
        if (Release(drive, bit) != 0)
            result = 1;
    return result;
}

uint32_t WithSimulationFlags(uint32_t value, const bool motors[4], const bool drives[4])
{
    // Bits 1..4 follow motors and 5..8 follow drives; bit 0 and bits 9..31 pass through. Example:
    // 0x201 with only motors[0] set gives 0x203.
    for (int i = 0; i < 4; ++i) {
        value = WithCommandBit(value, 1 + i, motors[i]);
        value = WithCommandBit(value, 5 + i, drives[i]);
    }
    return value;
}

int WriteSimulationFlags(const bool motors[4], const bool drives[4])
{
    uint32_t value = 0;
    if (ReadU32(kTwRegSimulation, value) != 0)
        return 1;
    return WriteTwRegister(kTwRegSimulation, int32_t(WithSimulationFlags(value, motors, drives)));
}

QString TwHexText(uint32_t value, int digits)
{
    // 255 with 4 digits gives "00FFH"; longer text is not cut to digits.
    return QString::number(value, 16).toUpper().rightJustified(digits, u'0') + u'H';
}

QString TwScaledText(int32_t value, int divisor)
{
    // In integers: every figure of a 32-bit value survives, none is added by rounding.
    const int64_t whole = value;
    // Widened to 64 bits so negating the most negative 32-bit value does not overflow.
    const int64_t magnitude = whole < 0 ? -whole : whole;
    QString text = QString::number(magnitude / divisor);
    int64_t fraction = magnitude % divisor;
    if (fraction != 0) {
        int digits = 0;
        // Counts the divisor's zeros: 100 gives 2 places, 1000 gives 3.
        for (int d = divisor; d > 1; d /= 10)
            ++digits;
        // Trailing zeros are dropped: -12340 with divisor 1000 gives whole 12, fraction 340 with 3
        // places, then 34 with 2, so "12.34" and finally "-12.34".
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        text += u'.' + QString::number(fraction).rightJustified(digits, u'0');
    }
    // The sign comes from the original value, so -5 with divisor 1000 gives "-0.005" although its
    // whole part is 0.
    return whole < 0 ? u'-' + text : text;
}

QString TwM1StateText(uint32_t state)
{
    static const char* const kTexts[15] = {
        "0 - Power Off", "1 - Power On Low Torque", "2 - Power On", "3 - Reached Target Speed Fw",
        "4 - Reached Target Speed Bw", "5 - Reserved", "6 - Reserved", "7 - Reserved", "8 - Reserved",
        "9 - Reserved", "10 - Stop", "11 - Quick Stop", "12 - Reserved", "13 - Acceleration Forward",
        "14 - Acceleration Backward",
    };
    return state < 15 ? QString::fromLatin1(kTexts[state]) : QStringLiteral("<< Unknown >>");
}

QString TwServiceCode() { return ProgramSettings::ThreadWindingServiceCode(); }

bool TwServiceCodeMatches(const QString& typed)
{
    const QString code = TwServiceCode();
    // Only the typed text is upper-cased before the comparison; an empty setting never matches.
    return !code.isEmpty() && typed.toUpper() == code;
}

QString TwServiceCodeMissingText()
{
    return ProgramSettings::NeededText(QStringLiteral("The service code is not configured: the XOL board test cannot "
                                                      "be opened."),
                                       {QStringLiteral("ThreadWinding/ServiceCode")});
}

bool TwCalibrationGuard(uint32_t& guard)
{
    const std::optional<uint32_t> value = ProgramSettings::LoadCellCalibrationGuard();
    // On false, guard keeps its previous value.
    if (!value)
        return false;
    guard = *value;
    return true;
}

QString TwCalibrationGuardMissingText()
{
    return ProgramSettings::NeededText(QStringLiteral("The load-cell calibration number in the program settings is "
                                                      "not valid: nothing was sent."),
                                       {QStringLiteral("ThreadWinding/LoadCellCalibrationGuard")});
}

int SendLoadCellCalibration(uint32_t guard)
{
    return WriteTwRegister(kTwRegLoadCellCalibration, int32_t(guard));
}
