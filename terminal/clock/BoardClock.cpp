/*
 * Reads and writes the board's real-time clock one register at a time on the unit given by
 * Settings.BoardNodeId. It turns register values into display pieces and typed fields into a
 * checked RtcSetting. ParseRtcFields is meant to run before WriteRtc, which brackets its writes
 * between set mode and run mode on the control register.
 */
#include "terminal/clock/BoardClock.h"

#include "platform/settings/Settings.h"
#include "link/Exchange.h"

namespace {

uint8_t Unit()
{
    return uint8_t(Settings.BoardNodeId);
}

// Any nonzero result of WriteRegs collapses to 1.
int WriteOne(uint16_t reg, uint16_t value)
{
    return WriteRegs(Unit(), reg, 1, &value) == 0 ? 0 : 1;
}

// One field's check: its text, the name used in the error message, an inclusive range, and where
// the parsed value is stored.
struct FieldRule {
    const QString* text;
    const char* what;
    int low;
    int high;
    uint16_t* target;
};

// The text is trimmed and converted in base 10, but the untrimmed text goes into the error. For
// example, " 61" for Minutes parses but then gives "Minutes 61 out of range (0..59)". The target
// is written only after both checks pass.
bool ParseField(const FieldRule& rule, QString& error)
{
    bool ok = false;
    const QString text = rule.text->trimmed();
    const int value = text.toInt(&ok, 10);
    if (!ok) {
        error = QStringLiteral("'%1' is not a valid integer value").arg(*rule.text);
        return false;
    }
    if (value < rule.low || value > rule.high) {
        error = QStringLiteral("%1 %2 out of range (%3..%4)")
                    .arg(QString::fromLatin1(rule.what))
                    .arg(value)
                    .arg(rule.low)
                    .arg(rule.high);
        return false;
    }
    *rule.target = uint16_t(value);
    return true;
}

} // namespace

RtcFlags DecodeRtcFlags(uint16_t flags)
{
    RtcFlags f;
    // A cleared bit 0 or 1 means that part is missing, so those two tests are inverted. For
    // example, flags 0x0013 leaves noNvram and noBattery false and sets batteryLow.
    f.noNvram = (flags & 0x0001) == 0;
    f.noBattery = (flags & 0x0002) == 0;
    f.batteryLow = (flags & 0x0010) != 0;
    return f;
}

int ReadRtc(const std::function<void(uint16_t reg, uint16_t value)>& shown)
{
    for (const uint16_t reg : kRtcReadOrder) {
        uint32_t word = 0;
        if (ReadRegValue(Unit(), reg, 1, word) != 0)
            return 1;
        // Only the low 16 bits of the word read are kept.
        const uint16_t value = uint16_t(word);
        if (shown)
            shown(reg, value);
    }
    return 0;
}

QString RtcFieldText(uint16_t value)
{
    return QString::asprintf("%02d", int(value));
}

int RtcMonthItem(uint16_t month)
{
    // For example, register value 3 gives item 2 (March), while 0 or 13 gives -1.
    return month >= 1 && month <= 12 ? month - 1 : -1;
}

bool ParseRtcFields(const RtcFieldTexts& fields, RtcSetting& setting, QString& error)
{
    // Results are built in a local copy, so setting is left untouched when any field fails.
    RtcSetting s;
    const FieldRule rules[] = {
        {&fields.hours, "Hours", 0, 23, &s.hours},
        {&fields.minutes, "Minutes", 0, 59, &s.minutes},
        {&fields.seconds, "Seconds", 0, 59, &s.seconds},
        {&fields.day, "Day", 1, 31, &s.day},
        {&fields.year, "Year", 1, 9999, &s.year},
    };
    for (const FieldRule& rule : rules)
        if (!ParseField(rule, error))
            return false;
    // The combo index maps back with +1. Any index outside 0..11, such as -1 for no selection,
    // becomes month 1.
    s.month = uint16_t(fields.monthItem >= 0 && fields.monthItem < 12 ? fields.monthItem + 1 : 1);
    setting = s;
    return true;
}

int WriteRtc(const RtcSetting& setting)
{
    const struct {
        uint16_t reg;
        uint16_t value;
    } sequence[] = {
        {kRtcControlRegister, kRtcSetMode},  {kRtcSecondsRegister, setting.seconds},
        {kRtcMinutesRegister, setting.minutes}, {kRtcHoursRegister, setting.hours},
        {kRtcDayRegister, setting.day},      {kRtcMonthRegister, setting.month},
        {kRtcYearRegister, setting.year},    {kRtcControlRegister, kRtcRunMode},
    };
    for (const auto& step : sequence) {
        if (WriteOne(step.reg, step.value) != 0) {
            // The result of this recovery write is ignored: the caller gets 1 either way.
            WriteOne(kRtcControlRegister, kRtcRunMode);
            return 1;
        }
    }
    return 0;
}
