/*
 * Builds, for each page of the XOL00 direct-commands window, the list of registers it shows in
 * poll order, plus the list items and codes that stand for register values. Small builders
 * (Labels, Row, BitRow, LedRow) fill XolRegRow records, and per-page functions assemble those
 * records. XolPageRows builds every page once into function-local statics, so the references it
 * returns stay valid for the rest of the program. The M3 and M4 Commands pages come from one
 * builder that differs only by register base and name suffix. The remaining functions turn
 * register values into shown text, list indexes and command codes.
 */
#include "panels/xol/XolDirTables.h"

#include <array>

namespace {


// A control name is the base followed by the motor suffix, e.g. "MTSTEPA" with "_A" gives
// "MTSTEPA_A".
QString Name(const char* base, const QString& suffix) { return QString::fromLatin1(base) + suffix; }

// Returns 16 captions indexed by bit number, each "Reserved" unless named; the named bit numbers
// must lie in 0..15, the list's indexes.
QStringList Labels(const std::vector<std::pair<int, const char*>>& named)
{
    QStringList labels;
    for (int bit = 0; bit < 16; ++bit)
        labels << QStringLiteral("Reserved");
    // A bit named twice keeps the later text.
    for (const auto& [bit, text] : named)
        labels[bit] = QString::fromLatin1(text);
    return labels;
}

// The M1 drive register names all 16 bits, so no "Reserved" caption is left.
QStringList M1DriveLabels()
{
    return Labels({{0, "Motor Running"}, {1, "Motor Direction (off=fw,on=bw)"}, {2, "Motor Feedback Error"},
                   {3, "Motor Busy"}, {4, "Motor Impacted"}, {5, "Motor Overrun"},
                   {6, "Motor Limit Switch Not Found"}, {7, "Motor Movement Not Executed"}, {8, "Drive Protection"},
                   {9, "SYNC Armed"}, {10, "Start Trigger Armed"}, {11, "Stop Trigger Armed"},
                   {12, "Target Reached"}, {13, "Motor Stand By"}, {14, "Master Watchdog Timeout"},
                   {15, "Drive Watchdog"}});
}

QStringList StepperDriveLabels()
{
    // Only bits 0, 1, 4, 5, 7 and 8 are named here; bits 2, 3, 6 and 9 to 15 keep "Reserved".
    return Labels({{0, "Motor Running"}, {1, "Motor Direction (off=fw,on=bw)"}, {4, "Motor Stall A"},
                   {5, "Motor Stall B"}, {7, "Motor Movement Not Executed"}, {8, "Drive Protection"}});
}

QStringList M1ErrorLabels()
{
    // Bits 4, 8 to 13 and 15 stay "Reserved".
    return Labels({{0, "Drive Thermal Protection"}, {1, "Drive Voltage Protection"}, {2, "Drive Current Protection"},
                   {3, "Open Phase"}, {5, "Feedback Error"}, {6, "Current Regulation Protection"},
                   {7, "Open Transistor"}, {14, "I2T Protection"}});
}

QStringList StepperErrorLabels()
{
    // Only bits 0 to 3 and 7 are named; all other bits stay "Reserved".
    return Labels({{0, "Drive Thermal Protection"}, {1, "Drive Voltage Protection"}, {2, "Drive Current Protection"},
                   {3, "Open Phase"}, {7, "Open Transistor"}});
}

QStringList FeedbackStatusLabels()
{
    // Written out in full rather than through Labels, so the position in the list is the bit
    // number; bits 7 and 12 are "Reserved".
    return {"Calibration Execution", "Calibration Error", "Encoder Direction", "Encoder not Present",
            "Hall Sensors Fail", "Calibration Aborted", "Torque Limit Speed Reached", "Reserved",
            "Encoder Fault", "Following Error", "Motor Stall Detected", "Gain out of Range",
            "Reserved", "Absolute Encoder Error", "Motor Stall Conflict", "Feedback Enabled"};
}

XolRegRow Row(XolRow kind, uint16_t reg, uint8_t count, const QString& control, const char* label, const char* group)
{
    // Bit 0, no keys and no bit labels by default; BitRow, LedRow and the StepList callers set
    // those fields afterwards.
    XolRegRow row{kind, reg, count, control, QString::fromLatin1(label), QString::fromLatin1(group), 0, nullptr, {}};
    return row;
}

XolRegRow BitRow(uint16_t reg, int bit, const char* control, const char* caption, const char* group)
{
    // A Bit row reads a single register and follows one bit of it.
    XolRegRow row = Row(XolRow::Bit, reg, 1, QString::fromLatin1(control), caption, group);
    row.bit = bit;
    return row;
}

XolRegRow LedRow(uint16_t reg, const QString& pattern, const char* group, QStringList labels)
{
    // An LED row has no label beside it; its control is a name pattern whose %1 takes the bit
    // number.
    XolRegRow row = Row(XolRow::Leds, reg, 1, pattern, "", group);
    row.bitLabels = std::move(labels);
    return row;
}

// M3 (base 0x1000) and M4 (base 0x1300) Commands pages.
std::vector<XolRegRow> StepperCommands(uint16_t base, const QString& s)
{
    const char* speeds = "Profile Speeds (Full Step Hz)";
    const char* ramps = "Profile Ramps (ms)";
    const char* motor = "Motor Parameters";
    // Addresses are offsets from the motor's base, e.g. M4's step angle sits at 0x1300 + 0x26 =
    // 0x1326; the cast keeps the sum 16 bits wide.
    XolRegRow step = Row(XolRow::StepList, uint16_t(base + 0x26), 1, Name("MTSTEPA", s), "Motor_Step_Angle:", motor);
    step.keys = kXolStepperStepKeys;
    // Rows in poll order. Two-register rows span reg and reg+1, e.g. MAXVEL takes base+0x15 and
    // base+0x16, which is why PROFVEL starts at base+0x17.
    return {
        Row(XolRow::OverCurrent, uint16_t(base + 0x11), 1, Name("OVER_CURR", s), "Overcurrent Threshold:", "Torque"),
        Row(XolRow::Edit, uint16_t(base + 0x10), 1, Name("STALL_DETECT", s), "Stall detection Threshold:", "Torque"),
        Row(XolRow::Edit, uint16_t(base + 0x14), 1, Name("MINVEL", s), "Min_Profile_Velocity:", speeds),
        Row(XolRow::Edit, uint16_t(base + 0x15), 2, Name("MAXVEL", s), "Max_Profile_Velocity:", speeds),
        Row(XolRow::Edit, uint16_t(base + 0x17), 2, Name("PROFVEL", s), "Profile_Velocity:", speeds),
        Row(XolRow::Shown, uint16_t(base + 0x09), 2, Name("CURRVEL", s), "Velocity_Actual_Value:", speeds),
        Row(XolRow::Edit, uint16_t(base + 0x19), 1, Name("ACC", s), "Acceleration:", ramps),
        Row(XolRow::Edit, uint16_t(base + 0x1A), 1, Name("DEC", s), "Deceleration:", ramps),
        step,
        Row(XolRow::Edit, base, 2, Name("CURRPOS", s), "Position_Actual_Value:", motor),
    };
}

std::vector<XolRegRow> M1Commands()
{
    // M1 uses fixed addresses and the suffix "_C", the same suffix XolMotorSuffix gives for M1.
    const QString s = QStringLiteral("_C");
    const char* speeds = "Profile Speeds (0.01 RPM)";
    const char* torque = "Torque (mA rms)";
    const char* ramps = "Profile Ramps (ms)";
    const char* motor = "Motor Parameters";
    // M1's step list takes the BLDC key table, which has more entries than the stepper one.
    XolRegRow step = Row(XolRow::StepList, 0x1426, 1, Name("MTSTEPA", s), "Motor_Step_Angle:", motor);
    step.keys = kXolBldcStepKeys;
    // The enable box follows bit 0 of 0x1203, the register XolDriveRegistersOf also returns as
    // M1's control register. The CCW box follows bit 10 of 0x2202.
    return {
        Row(XolRow::Edit, 0x1414, 1, Name("MINVEL", s), "Min_Profile_Velocity:", speeds),
        Row(XolRow::Edit, 0x1415, 2, Name("MAXVEL", s), "Max_Profile_Velocity:", speeds),
        Row(XolRow::Edit, 0x1417, 2, Name("PROFVEL", s), "Profile_Velocity:", speeds),
        Row(XolRow::Shown, 0x1409, 2, Name("CURRVEL", s), "Velocity_Actual_Value:", speeds),
        Row(XolRow::Edit, 0x1419, 1, Name("ACC", s), "Acceleration:", ramps),
        Row(XolRow::Edit, 0x141A, 1, Name("DEC", s), "Deceleration:", ramps),
        step,
        Row(XolRow::Edit, 0x1400, 2, Name("CURRPOS", s), "Position_Actual_Value:", motor),
        Row(XolRow::Edit, 0x1027, 1, Name("MOTPOLES", s), "Motor_Pole_Pairs:", motor),
        Row(XolRow::Edit, 0x1410, 1, Name("MINCUR", s), "Min_Current:", torque),
        Row(XolRow::Edit, 0x1411, 1, Name("MAXCUR", s), "Max_Current:", torque),
        Row(XolRow::Edit, 0x1412, 1, Name("BOOSTCUR", s), "Boost_Current:", torque),
        Row(XolRow::Edit, 0x1413, 1, Name("NOMCUR", s), "Nominal_Current:", torque),
        Row(XolRow::Shown, 0x1408, 1, Name("CURR_ACTUAL", s), "Current_Actual_Value:", torque),
        BitRow(0x1203, 0, "MOT_ENABLE_C", "Motor Enabled", motor),
        BitRow(0x2202, 10, "MOT_CCW_C", "Motor Direction CCW", motor),
    };
}

std::vector<XolRegRow> M1Feedback()
{
    const char* settings = "Settings";
    const char* gains = "Gains";
    // Shortens the Edit rows whose control name is a plain literal.
    const auto edit = [](uint16_t reg, uint8_t count, const char* control, const char* label, const char* group) {
        return Row(XolRow::Edit, reg, count, QString::fromLatin1(control), label, group);
    };
    // The Feedback row reads the settings word at 0x2820 (kXolFeedbackSettingsReg), and the enable
    // box shares 0x2202 with M1's direction bit.
    return {
        BitRow(0x2202, 4, "FDB_ENABLE", "Enable Motor Feedback", settings),
        Row(XolRow::Feedback, 0x2820, 1, QStringLiteral("FDB_CTRL"), "Feedback Type:", settings),
        edit(0x2808, 2, "FDB_POS_ERR_LIMIT", "Position_Error_Limit:", settings),
        edit(0x282E, 2, "FDB_VEL_ERR_LIMIT", "Velocity_Error_Limit:", settings),
        edit(0x2826, 1, "FDB_CALIB_SPEED", "Calibration_Speed:", settings),
        edit(0x282A, 1, "FDB_CALIB_CURRENT", "Calibration_Current:", settings),
        edit(0x2828, 1, "FDB_LIMIT_SPEED", "Limit_Speed:", settings),
        edit(0x2814, 1, "FDB_KI_LIMIT", "Ki_Limit:", settings),
        edit(0x2813, 1, "FDB_IQ_MIN", "Iq_Min:", settings),
        edit(0x2816, 1, "FDB_BOOST_CURRENT", "Boost_Current:", settings),
        edit(0x282C, 1, "FDB_ENCODER_FILTER_TIME", "Encoder_Filter_Time:", settings),
        edit(0x2800, 2, "FDB_KP", "Kp:", gains),
        edit(0x2802, 2, "FDB_KV", "Kv:", gains),
        edit(0x2815, 1, "FDB_KT", "Kt:", gains),
        edit(0x2804, 2, "FDB_KI", "Ki:", gains),
        edit(0x2806, 2, "FDB_KA", "Ka:", gains),
        edit(0x280C, 2, "FDB_KFFW_ACC", "Kffw_Acc:", gains),
        edit(0x280E, 2, "FDB_KFFW_DEC", "Kffw_Dec:", gains),
        edit(0x281C, 2, "FDB_KFBW_ACC", "Kfbw_Acc:", gains),
        edit(0x281E, 2, "FDB_KFBW_DEC", "Kfbw_Dec:", gains),
    };
}

std::vector<XolRegRow> M1MotorSensors()
{
    const char* motor = "Motor";
    const char* hall = "Hall Sensors";
    // The Hall rows are hexadecimal rows. The settings row spans 0x290A to 0x290B, while the
    // detected row starts at 0x290D.
    return {
        BitRow(0x2203, 9, "MOTOR_RL_DET_C", "Motor RL Detection", motor),
        Row(XolRow::Edit, 0x2000, 2, QStringLiteral("MOTOR_R_C"), "Motor_R:", motor),
        Row(XolRow::Edit, 0x2002, 2, QStringLiteral("MOTOR_L_C"), "Motor_L:", motor),
        Row(XolRow::Shown, 0x2004, 2, QStringLiteral("MOTOR_R_DET_C"), "Motor_R_Detected:", motor),
        Row(XolRow::Shown, 0x2006, 2, QStringLiteral("MOTOR_L_DET_C"), "Motor_L_Detected:", motor),
        Row(XolRow::HexEdit, 0x290A, 2, QStringLiteral("HALL_SENSORS_SEQ_SET_C"), "Hall_Sensors_Sequence_Settings:", hall),
        Row(XolRow::HexShown, 0x290D, 2, QStringLiteral("HALL_SENSORS_SEQ_DET_C"), "Hall_Sensors_Sequence_Detected:", hall),
    };
}

std::vector<XolRegRow> M1FeedbackStatus()
{
    const char* values = "Feedback Values";
    // These LED names take no motor suffix: FDB_STS_B0 to FDB_STS_B15.
    return {
        Row(XolRow::Shown, 0x2824, 1, QStringLiteral("FDB_CALIB_PHASE"), "Feedback Calibration Phase:", values),
        Row(XolRow::Shown, 0x281A, 2, QStringLiteral("FDB_ACT_POS_ERR"), "Feedback Actual Position Error:", values),
        Row(XolRow::Shown, 0x2830, 2, QStringLiteral("FDB_ACT_VEL_ERR"), "Feedback Actual Velocity Error:", values),
        LedRow(0x2822, QStringLiteral("FDB_STS_B%1"), "Feedback Status Register", FeedbackStatusLabels()),
    };
}

std::vector<XolRegRow> DriveError(int motorPage)
{
    // The suffix follows the bit number, e.g. M3's drive bit 5 is named "DRV_REG_B5_A". M1 gets
    // the BLDC captions and every other page the stepper ones.
    const XolDriveRegisters regs = XolDriveRegistersOf(motorPage);
    const QString s = XolMotorSuffix(motorPage);
    const bool m1 = motorPage == kXolPageM1;
    return {
        LedRow(regs.drive, QStringLiteral("DRV_REG_B%1") + s, "Drive Register", m1 ? M1DriveLabels() : StepperDriveLabels()),
        LedRow(regs.error, QStringLiteral("ER_B%1") + s, "Error Register", m1 ? M1ErrorLabels() : StepperErrorLabels()),
    };
}

} // namespace

// Each key table ends with an empty-text entry, where XolStepItems stops; this one yields 8 items.
const KeyPair kXolStepperStepKeys[] = {{"1/1", 1},   {"1/2", 2},   {"1/4", 4},     {"1/8", 8},
                                       {"1/16", 16}, {"1/32", 32}, {"1/64", 64},   {"1/128", 128},
                                       {"", 0}};
// This table yields 16 items; a list index is the entry's position, e.g. key 5 sits at index 10.
// "1/256" has key 0, like the end entry, whose end is told by its text alone.
const KeyPair kXolBldcStepKeys[] = {{"1/1", 1},     {"1/2", 2},   {"1/4", 4},   {"1/8", 8},
                                    {"1/16", 16},   {"1/32", 32}, {"1/64", 64}, {"1/128", 128},
                                    {"1/256", 0},   {"65535 - 1/65536", 255},   {"5", 5},
                                    {"10", 10},     {"25", 25},   {"50", 50},   {"125", 125},
                                    {"250", 250},   {"", 0}};

QStringList XolMotorPageCaptions()
{
    // The index order matches XolMotorPage: 0 M1, 1 M3, 2 M4.
    return {QStringLiteral("M1: Brushless DC"), QStringLiteral("M3: Stepper #1"), QStringLiteral("M4: Stepper #2")};
}

QStringList XolSubPageCaptions(int motorPage)
{
    // M1 has five sub-pages in XolM1SubPage order; any other value gets the two stepper sub-pages.
    if (motorPage == kXolPageM1)
        return {QStringLiteral("Commands"), QStringLiteral("Feedback"), QStringLiteral("Motor / Sensors"),
                QStringLiteral("Feedback Status"), QStringLiteral("Drive / Error Register")};
    return {QStringLiteral("Commands"), QStringLiteral("Drive / Error Register")};
}

QString XolMotorSuffix(int motorPage)
{
    // Any page other than M1 and M3 gets "_B", out-of-range values included.
    return motorPage == kXolPageM1 ? QStringLiteral("_C") : motorPage == kXolPageM3 ? QStringLiteral("_A")
                                                                                    : QStringLiteral("_B");
}

const std::vector<XolRegRow>& XolPageRows(int motorPage, int subPage)
{
    // Built once, on the first call, and kept for the program's life. The sizes 5, 2 and 2 match
    // the sub-page caption counts.
    static const std::array<std::vector<XolRegRow>, 5> m1{M1Commands(), M1Feedback(), M1MotorSensors(),
                                                          M1FeedbackStatus(), DriveError(kXolPageM1)};
    static const std::array<std::vector<XolRegRow>, 2> m3{StepperCommands(0x1000, QStringLiteral("_A")),
                                                          DriveError(kXolPageM3)};
    static const std::array<std::vector<XolRegRow>, 2> m4{StepperCommands(0x1300, QStringLiteral("_B")),
                                                          DriveError(kXolPageM4)};
    static const std::vector<XolRegRow> none;
    // Any unknown page or sub-page gets the shared empty list, so callers can loop over the result
    // without checking.
    if (motorPage == kXolPageM1 && subPage >= 0 && subPage < 5)
        return m1[size_t(subPage)];
    if (motorPage == kXolPageM3 && subPage >= 0 && subPage < 2)
        return m3[size_t(subPage)];
    if (motorPage == kXolPageM4 && subPage >= 0 && subPage < 2)
        return m4[size_t(subPage)];
    return none;
}

QString XolValueText(const XolRegRow& row, uint32_t value)
{
    // One-register rows drop the high half, e.g. 0x0001FFFF shows as 65535.
    if (row.count == 1)
        value &= 0xFFFFu;
    if (row.kind == XolRow::HexEdit || row.kind == XolRow::HexShown)
        return QString::number(value, 16).toUpper().rightJustified(4, u'0') + u'H';
    if (row.count == 2)
        return QString::number(int32_t(value));
    return QString::number(value);
}

QStringList XolOverCurrentItems()
{
    QStringList items;
    // Item i holds i × 375 mA: index 0 is "375 mA" and index 15 is "6000 mA".
    for (int i = 1; i <= 16; ++i)
        items << QStringLiteral("%1 mA").arg(i * 375);
    return items;
}

int XolOverCurrentIndex(uint32_t value)
{
    // The register value is the item index itself, e.g. 3 selects "1500 mA"; 16 or more selects
    // nothing.
    return value < 16 ? int(value) : -1;
}

QStringList XolStepItems(const KeyPair* keys)
{
    QStringList items;
    // Stops at a null or empty text; the keys are not consulted.
    for (int i = 0; keys[i].text && keys[i].text[0] != '\0'; ++i)
        items << QString::fromLatin1(keys[i].text);
    return items;
}

XolDriveRegisters XolDriveRegistersOf(int motorPage)
{
    // Any page other than M3 and M4 gets M1's registers. For M1 the error register (0x1201) lies
    // below the drive register (0x1202).
    if (motorPage == kXolPageM3)
        return {0x1402, 0x1403, 0x1404};
    if (motorPage == kXolPageM4)
        return {0x1302, 0x1303, 0x1304};
    return {0x1202, 0x1201, 0x1203};
}

const std::vector<XolCodeItem>& XolMoveTypes()
{
    // Each move code equals the type's position in this list.
    static const std::vector<XolCodeItem> types{{"Free Forward", 0}, {"Free Backward", 1}, {"Steps Forward", 2},
                                               {"Steps Backward", 3}, {"Target", 4},      {"Steps Absolute", 5}};
    return types;
}

const std::vector<XolCodeItem>& XolStopTypes(int motorPage)
{
    // The stepper codes skip 2, so from the third item on the list index and the code differ
    // (index 2 sends code 3); callers take the code from this table.
    static const std::vector<XolCodeItem> stepper{{"No Ramp", 0}, {"With Ramp", 1}, {"No Ramp High Imp.", 3},
                                                 {"With Ramp High Imp.", 4}};
    static const std::vector<XolCodeItem> bldc{{"No Ramp", 0}, {"With Ramp", 1}, {"With Steps", 2}};
    // Any page other than M1 gets the stepper stop types.
    return motorPage == kXolPageM1 ? bldc : stepper;
}

QStringList XolStopItems(int motorPage)
{
    QStringList items;
    for (const XolCodeItem& item : XolStopTypes(motorPage))
        items << QString::fromLatin1(item.text);
    // The blank item has no entry in XolStopTypes: its index, 3, equals the size of the BLDC
    // table.
    if (motorPage == kXolPageM1)
        items << QString();
    return items;
}
