#include "panels/winding/TwParamFields.h"

#include <QByteArray>

#include <cstdint>
#include <cstring>
#include <vector>

using P = TwPage;

const TwEditField TwEditFields[kTwEditCount] = {
    {"MIN_CURRENT", 0x3300, "P1.1 Min Current:", "mA", P::M2Motor},
    {"MAX_CURRENT", 0x3302, "P1.2 Max Current:", "mA", P::M2Motor},
    {"BOOST_CURRENT", 0x3304, "P1.3 Boost Current:", "mA", P::M2Motor},
    {"NOMINAL_CURRENT", 0x3306, "P1.4 Nominal Current:", "mA", P::M2Motor},
    {"MOTOR_POLES", 0x330C, "P1.7 Motor Poles:", "", P::M2Motor},
    {"MOTOR_R", 0x3308, "P1.5 Motor R:", "m\u03A9", P::M2Motor},
    {"MOTOR_L", 0x330A, "P1.6 Motor L:", "\u03BCH", P::M2Motor},
    {"MOTOR_MAX_SPEED", 0x330E, "P1.8 Motor_Max_Speed:", "RPM", P::M2Motor},
    {"FEEDBACK_PPR", 0x3310, "P2.1 Feedback PPR:", "pulses", P::M2Feedback},
    {"FEEDBACK_KP", 0x3312, "P2.2 Feedback Kp:", "", P::M2Feedback},
    {"FEEDBACK_KV", 0x3314, "P2.3 Feedback Kv:", "", P::M2Feedback},
    {"FEEDBACK_IMIN", 0x331A, "P2.6 Feedback_Iq_min:", "mA", P::M2Feedback},
    {"FEEDBACK_KFFW", 0x331E, "P2.8 Feedback_Kffw:", "", P::M2Feedback},
    {"FEEDBACK_KFBW", 0x3320, "P2.9 Feedback_Kfbw:", "", P::M2Feedback},
    {"FEEDBACK_KI_LIMIT", 0x3318, "P2.5 Feedback_Ki_Limit:", "mA", P::M2Feedback},
    {"FEEDBACK_KI", 0x3316, "P2.4 Feedback_Ki:", "", P::M2Feedback},
    {"FEEDBACK_KA", 0x331C, "P2.7 Feedback_Ka:", "", P::M2Feedback},
    {"FEEDBACK_KALFAS", 0x3322, "P2.10 Feedback_KAlfas:", "", P::M2Feedback},
    {"MAX_COURSE", 0x3330, "P4.1 Max Course:", "0.01 mm", P::Mechanical},
    {"RTR_RADIUS", 0x3332, "P4.2 Support Roll Diam. (RTR):", "0.01 mm", P::Mechanical},
    {"BOBBIN_TUBE_RADIUS", 0x3334, "P4.3 Bobbin Tube Diameter:", "0.01 mm", P::Mechanical},
    {"RESET_ADJ", 0x3336, "P4.4 Reset Adjust:", "0.01 mm", P::Mechanical},
    {"REF_ENC_PPR", 0x3338, "P4.5 Reference Encoder PPR:", "", P::Mechanical},
    {"MECHANICAL_COURSE", 0x333A, "P4.6 Mechanical Course:", "0.01 mm", P::Mechanical},
    {"POS_LEVATA", 0x333E, "P5.1 PL Position:", "0.01 mm", P::Textile},
    {"TW_PULLEY_DIAM", 0x333C, "P4.7 Thread Winding Pulley D.:", "0.01 mm", P::Mechanical},
    {"CROSS_ANGLE_MIN", 0x3344, "P5.4 Cross Angle Min:", "0.01\u00B0", P::Textile},
    {"CROSS_ANGLE_MAX", 0x3346, "P5.5 Cross Angle Max:", "0.01\u00B0", P::Textile},
    {"TRAMPA", 0x3324, "P3.1 Ramp Time:", "0.1 ms", P::Textile},
    {"P0_Position", 0x3340, "P5.2 P0 Position:", "0.01 mm", P::Textile},
    {"P1_Position", 0x3342, "P5.3 P1 Position:", "0.01 mm", P::Textile},
    {"HIDEBORDERS_N", 0x3348, "P5.6 Hide Borders N:", "", P::Textile},
    {"HIDEBORDERS_DA", 0x334A, "P5.7 Hide Borders Offset (DA):", "0.01 mm", P::Textile},
    {"HIDEBORDERS_DA2", 0x334E, "P5.9 Hide Borders Offset (DA 2):", "0.01 mm", P::Textile},
    {"HIDEBORDERS_SEL", 0x334C, "P5.8 Hide Borders Sel %:", "%", P::Textile},
    {"HIDEBORDERS_NCR", 0x3350, "P5.10 Hide Borders NCR:", "", P::Textile},
    {"HIDEBORDERS_NCB", 0x3352, "P5.11 Hide Borders NCB:", "", P::Textile},
    {"RA_KI", 0x3326, "P3.2 RA_KI:", "0.001", P::Textile},
    {"RA_KP", 0x3328, "P3.3 RA_KP:", "0.001", P::Textile},
    {"ROLL_SENS_H", 0x332A, "P3.4 Roll_Sensor_Hysteresis:", "db", P::Textile},
    {"FW_PROF_AMP", 0x3354, "P6.1 DX Profile Amplitude:", "%", P::Textile},
    {"BW_PROF_AMP", 0x3356, "P6.2 SX Profile Amplitude:", "%", P::Textile},
    {"HEAD_THREAD_SPEED", 0x3580, "P10.1 Head Thread Speed:", "m/1'", P::OtherHead},
    {"M1_G1", 0x3582, "P10.2 M1 G1 Motor Pulley:", "", P::OtherHead},
    {"M1_G2", 0x3584, "P10.3 M1 G2 Roll Pulley:", "", P::OtherHead},
    {"WRAPPING_RATIO", 0x358A, "P10.6 Wrapping Ratio:", "", P::WrappingRatio},
    {"CONE_MAX_DIAMETER", 0x3358, "P7.1 Cone Max Diameter:", "0.01 mm", P::Tapering},
    {"TAPER_ANGLE_SX", 0x335A, "P7.2 Taper Angle SX:", "0.01\u00B0", P::Tapering},
    {"TAPER_ANGLE_DX", 0x335C, "P7.3 Taper Angle DX:", "0.01\u00B0", P::Tapering},
    {"M3_BRAKE_MAX_COURSE", 0x3702, "P31.2 M3 Brake Max Course:", "steps", P::Motors34},
    {"M3_BRAKE_COURSE", 0x3704, "P31.3 M3 Brake Course:", "0.01 %", P::Motors34},
    {"M4_SPEED", 0x370A, "P31.6 M4 Speed:", "RPM", P::Motors34},
    {"OVERFEEDER_SPEED", 0x3712, "P32.1 Overfeeder Speed:", "0.01 %", P::Feeder},
    {"FEEDER_ROLL_DIAMETER", 0x3714, "P32.2 Feeder Roll Diameter:", "0.01 mm", P::Feeder},
    {"J19_MIN_SCALE_BIT", 0x3788, "P22.0 J19 Min Scale Bit:", "bit", P::LoadCell},
    {"J19_MAX_SCALE_BIT", 0x378A, "P22.1 J19 Max Scale Bit:", "bit", P::LoadCell},
    {"J19_MIN_SCALE_MV", 0x378C, "P22.2 J19 Min Scale mV:", "mV", P::LoadCell},
    {"J19_MAX_SCALE_MV", 0x378E, "P22.3 J19 Max Scale mV:", "mV", P::LoadCell},
    {"LOADCELL_FULL_SCALE", 0x3790, "P22.4 LoadCell Full Scale:", "0.1 g", P::LoadCell},
    {"LOADCELL_TARGET", 0x3794, "P22.6 LoadCell Target:", "0.1 g", P::LoadCell},
    {"IDLE_ROLL_SENS_PULSES", 0x358E, "P10.8 IdleRoll sensor pulses:", "", P::OtherHead},
    {"TARGET_YARN_MEASURE", 0x3590, "P10.9 Target Yarn Measure:", "m", P::OtherHead},
    {"DIAM_YARN_MEASURE", 0x3592, "P10.10 Diameter for Yarn measure:", "0.01 mm", P::OtherHead},
    {"M1_MAX_SPEED", 0x3594, "P10.11 M1_Max_Speed:", "RPM", P::OtherHead},
    {"M1_ACCELERATION", 0x3596, "P10.12 M1_Acceleration:", "ms", P::OtherHead},
};

namespace {

constexpr const char* kB0B1[] = {"0 - M1 Motor drive the Idle Roll using Hall Sensor",
                                 "1 - M1 Motor drive the package using E1 Encoder",
                                 "2 - M1 Motor drive the Idle Roll using E1 Encoder",
                                 "3 - M1 Motor drive the package using Hall Sensor"};
constexpr const char* kB3[] = {"0 - Motor Rotation Direction CW", "1 - Motor Rotation Direction CCW"};
constexpr const char* kB4[] = {"0 - Diameter detected with proxy on Idle Roll (J31)",
                               "1 - Diameter detected with angular analog sensor (J18)"};
constexpr const char* kB6B7[] = {"0 - Yarn Sensor NOT PRESENT", "1 - Yarn Missing if J15.3 Input OFF",
                                 "2 - Yarn Missing if J15.3 Input ON", "3 - Reserved"};
constexpr const char* kB8[] = {"0 - Max Diameter Check OFF", "1 - Max Diameter Check ON, Set P7.1"};
constexpr const char* kB10B11[] = {"0 - Metering Check OFF", "1 - Metering Yarn ON. Use IdleRoll J31.4 for measure",
                                   "2 - Metering Yarn ON. Use sens. J13.4 for meas. set P10.10", "3 - Reserved"};
constexpr const char* kMachine[] = {"0 - Not Specified", "1 - Zazirivuzo", "2 - Vantrel"};
constexpr const char* kM3[] = {"0 - M3 Motor OFF", "1 - M3 Motor ON as DISK Brake",
                               "2 - M3 Motor ON as DISK Brake + LoadCell"};
constexpr const char* kM4[] = {"0 - M4 Motor OFF", "1 - M4 Motor ON as Paraffiner"};
constexpr const char* kFeeder[] = {"0 - Feeder OFF", "1 - M5 works as Overfeeder",
                                   "2 - M5 works as Feeder with LoadCell"};

template <size_t N> constexpr int Count(const char* const (&)[N]) { return int(N); }

} // namespace

#define TW_ITEMS(list) list, Count(list)
const TwComboField TwComboFields[kTwComboCount] = {
    {"MACHINE_TYPE", 0x332C, 0, 0, false, "P3.5 Machine_Type:", P::Textile, TW_ITEMS(kMachine)},
    {"M1_CONFIG_B0_B1", 0x3586, 0, 2, false, "P10.4 Layout Config B0-B1:", P::OtherHead, TW_ITEMS(kB0B1)},
    {"M1_CONFIG_B3", 0x3586, 3, 1, false, "P10.4 Layout Config B3:", P::OtherHead, TW_ITEMS(kB3)},
    {"M1_CONFIG_B4", 0x3586, 4, 1, false, "P10.4 Layout Config B4:", P::OtherHead, TW_ITEMS(kB4)},
    {"M1_CONFIG_B6_B7", 0x3586, 6, 2, false, "P10.4 Layout Config B6-B7:", P::OtherHead, TW_ITEMS(kB6B7)},
    {"M1_CONFIG_B8", 0x3586, 8, 1, false, "P10.4 Layout Config B8:", P::OtherHead, TW_ITEMS(kB8)},
    {"M1_CONFIG_B10_B11", 0x3586, 10, 2, false, "P10.4 Layout Config B10-B11:", P::OtherHead, TW_ITEMS(kB10B11)},
    {"M3_CONFIG_B16_B31", 0x3700, 16, 16, true, "P31.1 M3 Config (B16-B31):", P::Motors34, TW_ITEMS(kM3)},
    {"M4_CONFIG_B0_B15", 0x3700, 0, 16, false, "P31.1 M4 Config (B0-B15):", P::Motors34, TW_ITEMS(kM4)},
    {"FEEDER_CONFIG_B0_B1", 0x3710, 0, 2, false, "P32.0 Feeder Config:", P::Feeder, TW_ITEMS(kFeeder)},
};
#undef TW_ITEMS

const TwComboField* FindTwCombo(const char* control)
{
    for (const TwComboField& f : TwComboFields)
        if (std::strcmp(f.control, control) == 0)
            return &f;
    return nullptr;
}

const RecordLayout& TwComboViewLayout()
{
    static const RecordLayout layout = [] {
        std::vector<RecordField> fields;
        for (int i = 0; i < kTwComboCount; ++i)
            fields.push_back(field::S32(TwComboFields[i].control, 4 * i));
        return RecordLayout("TwComboView", 4 * kTwComboCount, fields);
    }();
    return layout;
}

namespace {

uint32_t FieldMask(const TwComboField& f)
{
    return f.bits >= 32 ? 0xFFFFFFFFu : ((1u << f.bits) - 1u) << f.lowBit;
}

} // namespace

int TwComboIndex(const TwComboField& f, int32_t value)
{
    if (f.bits == 0) {
        // The whole value; one that is not below the item count shows the first item.
        if (value < 0)
            return -1;
        return value < f.itemCount ? int(value) : 0;
    }
    const int32_t field = f.signedHigh ? (value >> f.lowBit)
                                       : int32_t((uint32_t(value) & FieldMask(f)) >> f.lowBit);
    return field >= 0 && field < f.itemCount ? int(field) : -1;
}

int32_t TwComboGather(const TwComboField& f, int32_t value, int index)
{
    if (index < 0)
        return value;
    if (f.bits == 0)
        return index;
    const uint32_t mask = FieldMask(f);
    return int32_t((uint32_t(value) & ~mask) | ((uint32_t(index) << f.lowBit) & mask));
}

bool ParseTwValue(const QString& text, int32_t& value)
{
    const QByteArray latin = text.trimmed().toLatin1();
    const char* p = latin.constData();
    const char* end = p + latin.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p == end || *p < '0' || *p > '9')
        return false;
    int64_t magnitude = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > int64_t(INT32_MAX) + 1)
            return false;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT32_MAX)
        return false;
    value = int32_t(signedValue);
    return true;
}
