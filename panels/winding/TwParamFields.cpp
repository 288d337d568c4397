/*
 * Declares the head's parameter table. Each row ties a signed 32-bit field of the parameter image,
 * held in a slot of kTwSlotSize bytes, to a board address within one transfer step, a panel
 * control, a caption and the page that shows it. Rows built with param::Of add further controls
 * over the field declared just before them, and each shows one bit range of that field. TwParams
 * builds the table once, on its first call, and later calls return that same object. TwParamNumber
 * reads the parameter number out of a caption, and TwGridOf finds a page's grid row by its place.
 */
#include "panels/winding/TwParamFields.h"

#include "panels/winding/TwParamImage.h"

#include <QStringList>

#include <cstring>

namespace {

using K = ControlKind;

// Short names for the step constants. Each row's first Board argument names the step whose
// transfer carries the row: head rows, the three tables, then the tail rows.
constexpr int kHead = kTwStepHead;
constexpr int kTaper = kTwStepTaper;
constexpr int kRatio = kTwStepRatio;
constexpr int kLoadCell = kTwStepLoadCell;
constexpr int kTail = kTwStepTail;

// Combo item lists, with items split at '|'. The item at index n, counted from 0, is shown for
// value n, and each item starts with its own index. Two bits hold 0..3, so the four items here
// cover every value of bits 0-1.
constexpr const char* kB0B1 = "0 - M1 Motor drive the Idle Roll using Hall Sensor|1 - M1 Motor drive the package using E1 Encoder|"
                              "2 - M1 Motor drive the Idle Roll using E1 Encoder|3 - M1 Motor drive the package using Hall Sensor";
// B3 and B4 are one bit each, so two items cover both values.
constexpr const char* kB3 = "0 - Motor Rotation Direction CW|1 - Motor Rotation Direction CCW";
constexpr const char* kB4 = "0 - Diameter detected with proxy on Idle Roll (J31)|1 - Diameter detected with angular analog sensor (J18)";
// The Reserved item gives the fourth two-bit value a text, as in kB10B11.
constexpr const char* kB6B7 = "0 - Yarn Sensor NOT PRESENT|1 - Yarn Missing if J15.3 Input OFF|2 - Yarn Missing if J15.3 Input ON|3 - Reserved";
constexpr const char* kB8 = "0 - Max Diameter Check OFF|1 - Max Diameter Check ON, Set P7.1";
constexpr const char* kB10B11 = "0 - Metering Check OFF|1 - Metering Yarn ON. Use IdleRoll J31.4 for measure|"
                                "2 - Metering Yarn ON. Use sens. J13.4 for meas. set P10.10|3 - Reserved";
// Three items, for values 0..2, paired with view::Capped(3): a MACHINE_TYPE of 5 shows the first
// item, Not Specified.
constexpr const char* kMachine = "0 - Not Specified|1 - Zazirivuzo|2 - Vantrel";
// These items show bits 16..31 of MOTORS_CONFIG, while kM4 takes bits 0..15. A field of 0x00020001
// shows item 2 here and item 1 there. Only values 0..2 of these sixteen bits have an item.
constexpr const char* kM3 = "0 - M3 Motor OFF|1 - M3 Motor ON as DISK Brake|2 - M3 Motor ON as DISK Brake + LoadCell";
constexpr const char* kM4 = "0 - M4 Motor OFF|1 - M4 Motor ON as Paraffiner";
// Only bits 0-1 of FEEDER_CONFIG are shown, and the value 3 of those bits has no item.
constexpr const char* kFeeder = "0 - Feeder OFF|1 - M5 works as Overfeeder|2 - M5 works as Feeder with LoadCell";

// The value's byte in the image of a slot.
constexpr int Slot(int slot) { return slot * kTwSlotSize + kTwValueOffset; }
// Builds a single signed 32-bit parameter from its name and the byte Slot gives for its slot. For
// example, slot 3 sits at 3 * kTwSlotSize + kTwValueOffset. The further calls on each row add the
// board address, control, caption, page and view.
ParamRow P(std::string_view name, int slot) { return param::Field(field::S32(name, Slot(slot))); }

// In slot order. The machine type shows its first item for a value past its
// items (and nothing for a negative one).
std::vector<ParamRow> Rows()
{
    // Slots run without gaps: 0..50 hold single parameters, 51..70 the tapering table, 71..271 the
    // ratio table, 272..291 the load cell table and 292..309 the tail. Board addresses do not
    // follow slot order (MOTOR_POLES, slot 4, is at 0x330C; MOTOR_R, slot 5, is at 0x3308), so
    // each address must be checked on its own. Place picks the page whose read and write carry the
    // row, matched as an exact string. LAYOUT_CONFIG and MOTORS_CONFIG have no control; the
    // param::Of rows after them each show one bit range in a combo.
    return {
    P("MIN_CURRENT", 0).Board(kHead, 0x3300, 2).Control(K::Edit, "MIN_CURRENT").Caption("P1.1 Min Current:", "mA").Place(twpage::M2Motor),
    P("MAX_CURRENT", 1).Board(kHead, 0x3302, 2).Control(K::Edit, "MAX_CURRENT").Caption("P1.2 Max Current:", "mA").Place(twpage::M2Motor),
    P("BOOST_CURRENT", 2).Board(kHead, 0x3304, 2).Control(K::Edit, "BOOST_CURRENT").Caption("P1.3 Boost Current:", "mA").Place(twpage::M2Motor),
    P("NOMINAL_CURRENT", 3).Board(kHead, 0x3306, 2).Control(K::Edit, "NOMINAL_CURRENT").Caption("P1.4 Nominal Current:", "mA").Place(twpage::M2Motor),
    P("MOTOR_POLES", 4).Board(kHead, 0x330C, 2).Control(K::Edit, "MOTOR_POLES").Caption("P1.7 Motor Poles:").Place(twpage::M2Motor),
    P("MOTOR_R", 5).Board(kHead, 0x3308, 2).Control(K::Edit, "MOTOR_R").Caption("P1.5 Motor R:", "m\u03A9").Place(twpage::M2Motor),
    P("MOTOR_L", 6).Board(kHead, 0x330A, 2).Control(K::Edit, "MOTOR_L").Caption("P1.6 Motor L:", "\u03BCH").Place(twpage::M2Motor),
    P("MOTOR_MAX_SPEED", 7).Board(kHead, 0x330E, 2).Control(K::Edit, "MOTOR_MAX_SPEED").Caption("P1.8 Motor_Max_Speed:", "RPM").Place(twpage::M2Motor),
    P("FEEDBACK_PPR", 8).Board(kHead, 0x3310, 2).Control(K::Edit, "FEEDBACK_PPR").Caption("P2.1 Feedback PPR:", "pulses").Place(twpage::M2Feedback),
    P("FEEDBACK_KP", 9).Board(kHead, 0x3312, 2).Control(K::Edit, "FEEDBACK_KP").Caption("P2.2 Feedback Kp:").Place(twpage::M2Feedback),
    P("FEEDBACK_KV", 10).Board(kHead, 0x3314, 2).Control(K::Edit, "FEEDBACK_KV").Caption("P2.3 Feedback Kv:").Place(twpage::M2Feedback),
    P("FEEDBACK_IMIN", 11).Board(kHead, 0x331A, 2).Control(K::Edit, "FEEDBACK_IMIN").Caption("P2.6 Feedback_Iq_min:", "mA").Place(twpage::M2Feedback),
    P("FEEDBACK_KFFW", 12).Board(kHead, 0x331E, 2).Control(K::Edit, "FEEDBACK_KFFW").Caption("P2.8 Feedback_Kffw:").Place(twpage::M2Feedback),
    P("FEEDBACK_KFBW", 13).Board(kHead, 0x3320, 2).Control(K::Edit, "FEEDBACK_KFBW").Caption("P2.9 Feedback_Kfbw:").Place(twpage::M2Feedback),
    P("FEEDBACK_KI_LIMIT", 14).Board(kHead, 0x3318, 2).Control(K::Edit, "FEEDBACK_KI_LIMIT").Caption("P2.5 Feedback_Ki_Limit:", "mA").Place(twpage::M2Feedback),
    P("FEEDBACK_KI", 15).Board(kHead, 0x3316, 2).Control(K::Edit, "FEEDBACK_KI").Caption("P2.4 Feedback_Ki:").Place(twpage::M2Feedback),
    P("FEEDBACK_KA", 16).Board(kHead, 0x331C, 2).Control(K::Edit, "FEEDBACK_KA").Caption("P2.7 Feedback_Ka:").Place(twpage::M2Feedback),
    P("FEEDBACK_KALFAS", 17).Board(kHead, 0x3322, 2).Control(K::Edit, "FEEDBACK_KALFAS").Caption("P2.10 Feedback_KAlfas:").Place(twpage::M2Feedback),
    P("MAX_COURSE", 18).Board(kHead, 0x3330, 2).Control(K::Edit, "MAX_COURSE").Caption("P4.1 Max Course:", "0.01 mm").Place(twpage::Mechanical),
    P("RTR_RADIUS", 19).Board(kHead, 0x3332, 2).Control(K::Edit, "RTR_RADIUS").Caption("P4.2 Support Roll Diam. (RTR):", "0.01 mm").Place(twpage::Mechanical),
    P("BOBBIN_TUBE_RADIUS", 20).Board(kHead, 0x3334, 2).Control(K::Edit, "BOBBIN_TUBE_RADIUS").Caption("P4.3 Bobbin Tube Diameter:", "0.01 mm").Place(twpage::Mechanical),
    P("RESET_ADJ", 21).Board(kHead, 0x3336, 2).Control(K::Edit, "RESET_ADJ").Caption("P4.4 Reset Adjust:", "0.01 mm").Place(twpage::Mechanical),
    P("REF_ENC_PPR", 22).Board(kHead, 0x3338, 2).Control(K::Edit, "REF_ENC_PPR").Caption("P4.5 Reference Encoder PPR:").Place(twpage::Mechanical),
    P("MECHANICAL_COURSE", 23).Board(kHead, 0x333A, 2).Control(K::Edit, "MECHANICAL_COURSE").Caption("P4.6 Mechanical Course:", "0.01 mm").Place(twpage::Mechanical),
    P("POS_LEVATA", 24).Board(kHead, 0x333E, 2).Control(K::Edit, "POS_LEVATA").Caption("P5.1 PL Position:", "0.01 mm").Place(twpage::Textile),
    P("TW_PULLEY_DIAM", 25).Board(kHead, 0x333C, 2).Control(K::Edit, "TW_PULLEY_DIAM").Caption("P4.7 Thread Winding Pulley D.:", "0.01 mm").Place(twpage::Mechanical),
    P("CROSS_ANGLE_MIN", 26).Board(kHead, 0x3344, 2).Control(K::Edit, "CROSS_ANGLE_MIN").Caption("P5.4 Cross Angle Min:", "0.01\u00B0").Place(twpage::Textile),
    P("CROSS_ANGLE_MAX", 27).Board(kHead, 0x3346, 2).Control(K::Edit, "CROSS_ANGLE_MAX").Caption("P5.5 Cross Angle Max:", "0.01\u00B0").Place(twpage::Textile),
    P("TRAMPA", 28).Board(kHead, 0x3324, 2).Control(K::Edit, "TRAMPA").Caption("P3.1 Ramp Time:", "0.1 ms").Place(twpage::Textile),
    P("P0_Position", 29).Board(kHead, 0x3340, 2).Control(K::Edit, "P0_Position").Caption("P5.2 P0 Position:", "0.01 mm").Place(twpage::Textile),
    P("P1_Position", 30).Board(kHead, 0x3342, 2).Control(K::Edit, "P1_Position").Caption("P5.3 P1 Position:", "0.01 mm").Place(twpage::Textile),
    P("HIDEBORDERS_N", 31).Board(kHead, 0x3348, 2).Control(K::Edit, "HIDEBORDERS_N").Caption("P5.6 Hide Borders N:").Place(twpage::Textile),
    P("HIDEBORDERS_DA", 32).Board(kHead, 0x334A, 2).Control(K::Edit, "HIDEBORDERS_DA").Caption("P5.7 Hide Borders Offset (DA):", "0.01 mm").Place(twpage::Textile),
    P("HIDEBORDERS_DA2", 33).Board(kHead, 0x334E, 2).Control(K::Edit, "HIDEBORDERS_DA2").Caption("P5.9 Hide Borders Offset (DA 2):", "0.01 mm").Place(twpage::Textile),
    P("HIDEBORDERS_SEL", 34).Board(kHead, 0x334C, 2).Control(K::Edit, "HIDEBORDERS_SEL").Caption("P5.8 Hide Borders Sel %:", "%").Place(twpage::Textile),
    P("HIDEBORDERS_NCR", 35).Board(kHead, 0x3350, 2).Control(K::Edit, "HIDEBORDERS_NCR").Caption("P5.10 Hide Borders NCR:").Place(twpage::Textile),
    P("HIDEBORDERS_NCB", 36).Board(kHead, 0x3352, 2).Control(K::Edit, "HIDEBORDERS_NCB").Caption("P5.11 Hide Borders NCB:").Place(twpage::Textile),
    P("RA_KI", 37).Board(kHead, 0x3326, 2).Control(K::Edit, "RA_KI").Caption("P3.2 RA_KI:", "0.001").Place(twpage::Textile),
    P("RA_KP", 38).Board(kHead, 0x3328, 2).Control(K::Edit, "RA_KP").Caption("P3.3 RA_KP:", "0.001").Place(twpage::Textile),
    P("ROLL_SENS_H", 39).Board(kHead, 0x332A, 2).Control(K::Edit, "ROLL_SENS_H").Caption("P3.4 Roll_Sensor_Hysteresis:", "db").Place(twpage::Textile),
    P("FW_PROF_AMP", 40).Board(kHead, 0x3354, 2).Control(K::Edit, "FW_PROF_AMP").Caption("P6.1 DX Profile Amplitude:", "%").Place(twpage::Textile),
    P("BW_PROF_AMP", 41).Board(kHead, 0x3356, 2).Control(K::Edit, "BW_PROF_AMP").Caption("P6.2 SX Profile Amplitude:", "%").Place(twpage::Textile),
    P("MACHINE_TYPE", 42).Board(kHead, 0x332C, 2).Control(K::Combo, "MACHINE_TYPE", kMachine).Caption("P3.5 Machine_Type:").Place(twpage::Textile).View(view::Capped(3)),
    P("HEAD_THREAD_SPEED", 43).Board(kHead, 0x3580, 2).Control(K::Edit, "HEAD_THREAD_SPEED").Caption("P10.1 Head Thread Speed:", "m/1'").Place(twpage::OtherHead),
    P("M1_G1", 44).Board(kHead, 0x3582, 2).Control(K::Edit, "M1_G1").Caption("P10.2 M1 G1 Motor Pulley:").Place(twpage::OtherHead),
    P("M1_G2", 45).Board(kHead, 0x3584, 2).Control(K::Edit, "M1_G2").Caption("P10.3 M1 G2 Roll Pulley:").Place(twpage::OtherHead),
    P("LAYOUT_CONFIG", 46).Board(kHead, 0x3586, 2),
    param::Of("LAYOUT_CONFIG").Control(K::Combo, "M1_CONFIG_B0_B1", kB0B1).Caption("P10.4 Layout Config B0-B1:").Place(twpage::OtherHead).View(view::Bits(0, 1)),
    param::Of("LAYOUT_CONFIG").Control(K::Combo, "M1_CONFIG_B3", kB3).Caption("P10.4 Layout Config B3:").Place(twpage::OtherHead).View(view::Bits(3, 3)),
    param::Of("LAYOUT_CONFIG").Control(K::Combo, "M1_CONFIG_B4", kB4).Caption("P10.4 Layout Config B4:").Place(twpage::OtherHead).View(view::Bits(4, 4)),
    param::Of("LAYOUT_CONFIG").Control(K::Combo, "M1_CONFIG_B6_B7", kB6B7).Caption("P10.4 Layout Config B6-B7:").Place(twpage::OtherHead).View(view::Bits(6, 7)),
    param::Of("LAYOUT_CONFIG").Control(K::Combo, "M1_CONFIG_B8", kB8).Caption("P10.4 Layout Config B8:").Place(twpage::OtherHead).View(view::Bits(8, 8)),
    param::Of("LAYOUT_CONFIG").Control(K::Combo, "M1_CONFIG_B10_B11", kB10B11).Caption("P10.4 Layout Config B10-B11:").Place(twpage::OtherHead).View(view::Bits(10, 11)),
    P("WRAPPING_RATIO", 47).Board(kHead, 0x358A, 2).Control(K::Edit, "WRAPPING_RATIO").Caption("P10.6 Wrapping Ratio:").Place(twpage::WrappingRatio),
    P("CONE_MAX_DIAMETER", 48).Board(kHead, 0x3358, 2).Control(K::Edit, "CONE_MAX_DIAMETER").Caption("P7.1 Cone Max Diameter:", "0.01 mm").Place(twpage::Tapering),
    P("TAPER_ANGLE_SX", 49).Board(kHead, 0x335A, 2).Control(K::Edit, "TAPER_ANGLE_SX").Caption("P7.2 Taper Angle SX:", "0.01\u00B0").Place(twpage::Tapering),
    P("TAPER_ANGLE_DX", 50).Board(kHead, 0x335C, 2).Control(K::Edit, "TAPER_ANGLE_DX").Caption("P7.3 Taper Angle DX:", "0.01\u00B0").Place(twpage::Tapering),
    // The grids show each element's low 16 bits as a signed number; a typed number is stored whole.
    param::Field(field::S32("TAPERING", Slot(51)).Array(20, kTwSlotSize)).Board(kTaper, 0x3360, 2)
        .Control(K::Grid, "StringTapering").Caption("P8.%1").Place(twpage::Tapering).View(view::Grid(20, 1, 1, ViewKind::Low16Signed)),
    param::Field(field::S32("WRAPPING_RATIO_TABLE", Slot(71)).Array(201, kTwSlotSize)).Board(kRatio, 0x33A0, 2)
        .Control(K::Grid, "StringWRatio").Caption("P9.%1").Place(twpage::WrappingRatio).View(view::Grid(200, 1, 1, ViewKind::Low16Signed)), // the 201st has no grid row
    param::Field(field::S32("LOADCELL_TABLE", Slot(272)).Array(20, kTwSlotSize)).Board(kLoadCell, 0x37B0, 2)
        .Control(K::Grid, "StringLoadCell").Caption("P23.%1").Place(twpage::LoadCell).View(view::Grid(20, 1, 1, ViewKind::Low16Signed)),
    P("MOTORS_CONFIG", 292).Board(kTail, 0x3700, 2),
    param::Of("MOTORS_CONFIG").Control(K::Combo, "M3_CONFIG_B16_B31", kM3).Caption("P31.1 M3 Config (B16-B31):").Place(twpage::Motors34).View(view::Bits(16, 31)),
    param::Of("MOTORS_CONFIG").Control(K::Combo, "M4_CONFIG_B0_B15", kM4).Caption("P31.1 M4 Config (B0-B15):").Place(twpage::Motors34).View(view::Bits(0, 15)),
    P("M3_BRAKE_MAX_COURSE", 293).Board(kTail, 0x3702, 2).Control(K::Edit, "M3_BRAKE_MAX_COURSE").Caption("P31.2 M3 Brake Max Course:", "steps").Place(twpage::Motors34),
    P("M3_BRAKE_COURSE", 294).Board(kTail, 0x3704, 2).Control(K::Edit, "M3_BRAKE_COURSE").Caption("P31.3 M3 Brake Course:", "0.01 %").Place(twpage::Motors34),
    P("M4_SPEED", 295).Board(kTail, 0x370A, 2).Control(K::Edit, "M4_SPEED").Caption("P31.6 M4 Speed:", "RPM").Place(twpage::Motors34),
    P("FEEDER_CONFIG", 296).Board(kTail, 0x3710, 2).Control(K::Combo, "FEEDER_CONFIG_B0_B1", kFeeder).Caption("P32.0 Feeder Config:").Place(twpage::Feeder).View(view::Bits(0, 1)),
    P("OVERFEEDER_SPEED", 297).Board(kTail, 0x3712, 2).Control(K::Edit, "OVERFEEDER_SPEED").Caption("P32.1 Overfeeder Speed:", "0.01 %").Place(twpage::Feeder),
    P("FEEDER_ROLL_DIAMETER", 298).Board(kTail, 0x3714, 2).Control(K::Edit, "FEEDER_ROLL_DIAMETER").Caption("P32.2 Feeder Roll Diameter:", "0.01 mm").Place(twpage::Feeder),
    P("J19_MIN_SCALE_BIT", 299).Board(kTail, 0x3788, 2).Control(K::Edit, "J19_MIN_SCALE_BIT").Caption("P22.0 J19 Min Scale Bit:", "bit").Place(twpage::LoadCell),
    P("J19_MAX_SCALE_BIT", 300).Board(kTail, 0x378A, 2).Control(K::Edit, "J19_MAX_SCALE_BIT").Caption("P22.1 J19 Max Scale Bit:", "bit").Place(twpage::LoadCell),
    P("J19_MIN_SCALE_MV", 301).Board(kTail, 0x378C, 2).Control(K::Edit, "J19_MIN_SCALE_MV").Caption("P22.2 J19 Min Scale mV:", "mV").Place(twpage::LoadCell),
    P("J19_MAX_SCALE_MV", 302).Board(kTail, 0x378E, 2).Control(K::Edit, "J19_MAX_SCALE_MV").Caption("P22.3 J19 Max Scale mV:", "mV").Place(twpage::LoadCell),
    P("LOADCELL_FULL_SCALE", 303).Board(kTail, 0x3790, 2).Control(K::Edit, "LOADCELL_FULL_SCALE").Caption("P22.4 LoadCell Full Scale:", "0.1 g").Place(twpage::LoadCell),
    P("LOADCELL_TARGET", 304).Board(kTail, 0x3794, 2).Control(K::Edit, "LOADCELL_TARGET").Caption("P22.6 LoadCell Target:", "0.1 g").Place(twpage::LoadCell),
    P("IDLE_ROLL_SENS_PULSES", 305).Board(kTail, 0x358E, 2).Control(K::Edit, "IDLE_ROLL_SENS_PULSES").Caption("P10.8 IdleRoll sensor pulses:").Place(twpage::OtherHead),
    P("TARGET_YARN_MEASURE", 306).Board(kTail, 0x3590, 2).Control(K::Edit, "TARGET_YARN_MEASURE").Caption("P10.9 Target Yarn Measure:", "m").Place(twpage::OtherHead),
    P("DIAM_YARN_MEASURE", 307).Board(kTail, 0x3592, 2).Control(K::Edit, "DIAM_YARN_MEASURE").Caption("P10.10 Diameter for Yarn measure:", "0.01 mm").Place(twpage::OtherHead),
    P("M1_MAX_SPEED", 308).Board(kTail, 0x3594, 2).Control(K::Edit, "M1_MAX_SPEED").Caption("P10.11 M1_Max_Speed:", "RPM").Place(twpage::OtherHead),
    P("M1_ACCELERATION", 309).Board(kTail, 0x3596, 2).Control(K::Edit, "M1_ACCELERATION").Caption("P10.12 M1_Acceleration:", "ms").Place(twpage::OtherHead),
    };
}

} // namespace

// The binding and the page transfer code take their rows and plans from here.
const ParamTable& TwParams()
{
    // This function-local static is built from Rows() on the first call; C++ runs that
    // initialisation once, even across threads. It is named TwParamImage and sized kTwImageBytes.
    // The reference, and the row pointers TwGridOf returns, stay valid until the program ends.
    static const ParamTable table("TwParamImage", kTwImageBytes, Rows());
    return table;
}

// Returns the two numbers between the caption's leading letter and its first space. For example,
// "P10.4 Layout Config B0-B1:" gives the text "10.4" and so {10, 4}.
std::pair<int, int> TwParamNumber(const char* caption)
{
    const QString text = QString::fromUtf8(caption);
    // With no space, indexOf gives -1, so the length is -2 and mid takes the rest of the text:
    // "P8.%1" gives "8.%1".
    const QStringList parts = text.mid(1, text.indexOf(u' ') - 1).split(u'.');
    // A missing or non-numeric part reads as 0, so "P8.%1" gives {8, 0}.
    return {parts.value(0).toInt(), parts.value(1).toInt()};
}

// Tapering, WrappingRatio and LoadCell each have one grid row; their grids show 20, 200 and 20
// cells. The page transfers skip elements at or past a grid's cells, so the 201-element ratio
// table keeps its last element out of them. Each grid shows an element's low 16 bits as a signed
// number, so 0x00018000 shows as -32768.
const ParamRow* TwGridOf(const char* place)
{
    for (const ParamRow& r : TwParams().Rows())
        if (r.control.kind == ControlKind::Grid && std::strcmp(r.control.place, place) == 0)
            return &r;
    // A page without a grid, such as twpage::M2Motor, gives nullptr, which callers must test for.
    return nullptr;
}
