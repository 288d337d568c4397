/*
 * Turns raw values of the carousel status registers into display text: fixed-point and hex
 * numbers, the machine status caption and its multi-line hint, state names, the names of set bits
 * in the vision words, the list of flagged plates, a pie wedge angle and a speed magnitude. Every
 * function works only from its arguments and the constant tables here, so any window's timer can
 * call them in any order.
 */
#include "carousel/status/CamStatusText.h"

#include <QStringList>

namespace {

// Line break of the machine status hint, unlike the single line feed that BitNames joins names
// with.
const QString kCrLf = QStringLiteral("\r\n");

// A bit's text of the machine status hint: "before" texts get a line break in
// front, the others end with one.
struct StatusLine {
    int bit;
    // The bit state that shows the text: bit 9 has one entry for each state, so exactly one of its
    // two texts always appears.
    bool whenSet;
    const char* text;
    bool breakBefore;
};

// Bit 1 depends on the machine master and is handled apart.
constexpr StatusLine kStatusLines[] = {
    {2, true, "Missing Parameters", true},
    {3, true, "CAM Update Executed", true},
    {4, true, "Absolute Encoder Calibration Executed", true},
    {5, true, "Change Plate Procedure in Progress", true},
    {6, true, "Errors during Change Plate Procedure", true},
    {7, true, "Node Number Updated", true},
    {8, true, "Alarm Reset Executed", true},
    {9, true, "Plates and Dispensers Ready for Production", true},
    {9, false, "Plates and Dispensers NOT Ready for Production", true},
    {10, true, "Waiting Carousel Stop for Absolute Encoder Calibration", false},
    {11, true, "Waiting Carousel Start for Absolute Encoder Calibration", false},
    {12, true, "Absolute Encoder Not Calibrated!", false},
    {13, true, "Absolute Encoder Not Present or Not Working", false},
    {14, true, "Plate Incremental Encoder Test Executed", false},
    {15, true, "In Alarm", true},
};

// Text is read as Latin-1, so the table texts must stay within that range.
void Append(QString& hint, const char* text, bool breakBefore)
{
    if (breakBefore)
        hint += kCrLf + QString::fromLatin1(text);
    else
        hint += QString::fromLatin1(text) + kCrLf;
}

struct BitName {
    int bit;
    const char* name;
};

QString BitNames(uint16_t word, const BitName* names, int n)
{
    QStringList set;
    // `>>` binds tighter than `&`, so this tests bit names[k].bit of word; bits with no entry are
    // never named, and a word with no named bit set gives an empty string.
    for (int k = 0; k < n; ++k)
        if (word >> names[k].bit & 1u)
            set << QString::fromLatin1(names[k].name);
    return set.join(QLatin1Char('\n'));
}

} // namespace

QString CamHexText(uint32_t value, int digits)
{
    // The field width is a minimum, never a cut: 0x12345 with 2 digits gives "12345H". toUpper
    // turns the hex digits upper case, so 255 with 2 digits goes from "ffH" to "FFH".
    return QStringLiteral("%1H").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

QString CamHundredths(int64_t value)
{
    // Example: 12345 gives "123.45" and -5 gives "-0.05"; going through double keeps the sign and
    // both decimals without integer division.
    return QString::number(double(value) * 0.01, 'f', 2);
}

QString CamTenths(int64_t value)
{
    return QString::number(double(value) * 0.1, 'f', 1);
}

CamMachineStatusText CamMachineStatus(uint16_t word, bool masterIsKxr)
{
    const bool bit1 = word >> 1 & 1u;
    CamMachineStatusText out;
    out.caption = (word & 1u) ? QStringLiteral("Online") : QStringLiteral("Offline");
    // The hint is copied from the caption before ",In Alarm" is added, so it never carries that
    // suffix.
    out.hint = out.caption;
    // masterIsKxr changes what bit 1 means: on a KXR master only a set bit adds a line, otherwise
    // one of two lines is always added.
    if (masterIsKxr) {
        if (bit1)
            Append(out.hint, "Filedbus Error", true);
    } else {
        Append(out.hint, bit1 ? "All Devices Present" : "Not all Devices Present", true);
    }
    // Trace, word 0x8001 with no KXR master: caption "Online,In Alarm"; hint "Online", then "Not
    // all Devices Present", "Plates and Dispensers NOT Ready for Production" and "In Alarm", each
    // after CR LF.
    for (const StatusLine& line : kStatusLines)
        if (bool(word >> line.bit & 1u) == line.whenSet)
            Append(out.hint, line.text, line.breakBefore);
    if (word >> 15 & 1u)
        out.caption += QStringLiteral(",In Alarm");
    return out;
}

QString CamMachineStateText(uint32_t state)
{
    static const char* const kStates[] = {"STOPPED", "STARTING", "RUNNING", "STOPPING", "SYSTEM INIT"};
    // state is unsigned, so this one bound check keeps the index inside the five names.
    return state < 5 ? QString::fromLatin1(kStates[state]) : QStringLiteral("Undefined!");
}

QString CamVisionCommandHint(uint16_t word)
{
    // Bit 6 has no entry, so it never shows.
    static const BitName kNames[] = {{0, "BOS_Present"}, {1, "BOS_Settings"},         {2, "Store_P1"},
                                     {3, "Store_P12"},   {4, "New_Format_ACQ"},       {5, "New_Format_Validation"},
                                     {7, "Next_Step"},   {8, "Speed_B0"},             {9, "Speed_B1"}};
    return BitNames(word, kNames, int(std::size(kNames)));
}

QString CamVisionStatusHint(uint16_t word)
{
    // Bits 6 and 7 have no entry here.
    static const BitName kNames[] = {{0, "BOS_Present"},    {1, "BOS_Settings"},          {2, "P1_Stored"},
                                     {3, "P12_Stored"},     {4, "New_Format_ACQ"},        {5, "New_Format_Validation"},
                                     {8, "Move"},           {9, "Reached_Px"}};
    return BitNames(word, kNames, int(std::size(kNames)));
}

QString CamPlatesText(uint32_t mask)
{
    QString text = QStringLiteral("Plates #: ");
    // Only bits 0..29 are read; bit i stands for plate i + 1. Mask 5 gives "Plates #: 1 3 ", and
    // mask 0 leaves only the prefix.
    for (int i = 0; i < 30; ++i)
        if (mask >> i & 1u)
            text += QString::number(i + 1) + QLatin1Char(' ');
    return text;
}

// Example: 4500 gives 45 + 90 = 135; 35999 gives 359 + 90 = 449, then 89. The division truncates
// to whole degrees before the offset is added.
int CamPieAngle(uint32_t hundredths)
{
    // Whatever the board sends (the register may hold more than 35999), the
    // wedge stays on the circle.
    return int((hundredths / 100 + 90) % 360);
}

uint32_t CamSpeedMagnitude(uint32_t raw)
{
    // The value is read as signed, then widened to 64 bits, so negating the lowest value
    // 0x80000000 gives 2147483648, which still fits the unsigned result.
    const int64_t value = int32_t(raw);
    return uint32_t(value < 0 ? -value : value);
}
