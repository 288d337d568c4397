#include "carousel/editor/CamControlTable.h"

#include <deque>
#include <string>

namespace {

using K = CamCtl;

constexpr const char* kLevel = "0 - Low Level|1 - High Level";
constexpr const char* kEdge = "0 - Falling Edge|1 - Rising Edge";
constexpr const char* kDirection = "0 - CW|1 - CCW";

const CamControlSpec kMachineControls[] = {
    // Machine Layout
    {"layout", K::Plates, "CAM_NUM_PLATES", "Plates #:", "", ""},
    {"layout", K::Combo, "CAM_MACHINE_MASTER", "Machine Master:", "",
     "0 - PLC is the Machine Master|1 - KXR is the Machine Master"},
    {"layout", K::Edit, "CAM_CAROUSEL_CIRCUMF", "Carousel Circumference:", "mm / 10", ""},
    {"layout", K::Combo, "CAM_CAROUSEL_CONTROL", "Carousel Control:", "",
     "0 - Carousel Inverter only using I/O|1 - Carousel Inverter using I/O & Modbus"},
    {"layout", K::Edit, "CAM_CAROUSEL_MAX_SPEED", "Carousel Max Speed:", "Hz / 100", ""},
    {"layout", K::Edit, "CAM_MASTER_ENC_RES", "Master Encoder Resolution x 4:", "pulses", ""},
    {"layout", K::Edit, "CAM_MASTER_ENCODER_OFFSET", "Master Encoder Offset:", "\xC2\xB0 / 100", ""},
    {"layout", K::Edit, "CAM_PLATE_GEAR_RATIO", "Plate Gear Ratio:", "/ 100", ""},
    {"layout", K::Combo, "CAM_BUS_TYPE", "PLC Bus Type:", "", "0 - Modbus RTU|1 - Profibus/ProfiNET|2 - DeviceNET"},
    {"layout", K::Combo, "CAM_NEW_CONF", "Controller:", "", "0 - KXR|1 - ZDT"},
    {"layout", K::Edit, "CAM_PLATE_SHIFT", "Plate Shift Tolerance:", "@", ""},
    {"layout", K::Combo, "CAM_CHECK_CAN_DEVICES", "Check Devices:", "", "0 - Works anyway|1 - All devices must be present"},
    {"layout", K::Combo, "CAM_SIGNAL_CAN_ERRORS", "Signal Fieldbus Errors:", "", "0 - Don't Signal Errors|1 - Signal Errors"},
    {"layout", K::Edit, "CAM_PROD_TARGET_LIMIT", "Product Target Limit Counter:", "", ""},
    {"layout", K::Combo, "CAM_START_AT_SWITCHON", "Start at Switch On:", "",
     "0 - At Switch On Machine in Offline|1 - At Switch On Machine in Online"},
    // Product sensor
    {"prod", K::Check, "CAM_PROD_SENSOR_ENABLE", "Product Sensor Enable", "", ""},
    {"prod", K::Combo, "CAM_PROD_SENSOR_IN_LEVEL", "Product Sensor Input Level:", "", kLevel},
    {"prod", K::Edit, "CAM_PROD_SENSOR_START_ANGLE", "Product Sensor Start Angle:", "@", ""},
    {"prod", K::Edit, "CAM_PROD_SENSOR_END_ANGLE", "Product Sensor End Angle:", "@", ""},
    // Orientation
    {"orient", K::Check, "CAM_ORIENTATION_ENABLE", "Orientation Enable", "", ""},
    {"orient", K::Combo, "CAM_ORIENTATION_TYPE", "Orientation Type:", "",
     "0 - Simple 1 Window 1 DI|1 - Enhanced 1 Window 3 DI|2 - Advanced 3 Windows 3 DI"},
    {"orient", K::Combo, "CAM_ORIENTATION_IN1_LEVEL", "Orientation Input 1 Level:", "", kLevel},
    {"orient", K::EditS16, "CAM_ORIENTATION1", "Orientation 1:", "@", ""},
    {"orient", K::Edit, "CAM_ORIENTATION_START_ANGLE", "Orientation 1 Start Angle:", "@", ""},
    {"orient", K::Edit, "CAM_ORIENTATION_END_ANGLE", "End Angle:", "@", ""},
    {"orient", K::Combo, "CAM_ORIENTATION_IN2_LEVEL", "Orientation Input 2 Level:", "", kLevel},
    {"orient", K::EditS16, "CAM_ORIENTATION2", "Orientation 2:", "@", ""},
    {"orient", K::Edit, "CAM_ORIENTATION2_START_ANGLE", "Orientation 2 Start Angle:", "@", ""},
    {"orient", K::Edit, "CAM_ORIENTATION2_END_ANGLE", "End Angle:", "@", ""},
    {"orient", K::Combo, "CAM_ORIENTATION_IN3_LEVEL", "Orientation Input 3 Level:", "", kLevel},
    {"orient", K::EditS16, "CAM_ORIENTATION3", "Orientation 3:", "@", ""},
    {"orient", K::Edit, "CAM_ORIENTATION3_START_ANGLE", "Orientation 3 Start Angle:", "@", ""},
    {"orient", K::Edit, "CAM_ORIENTATION3_END_ANGLE", "End Angle:", "@", ""},
    // Absolute encoder
    {"absenc", K::Check, "CAM_ABS_ENC_ENABLE", "Absolute Encoder Enable", "", ""},
    {"absenc", K::Combo, "CAM_ABS_ENC_MISSING_ACT", "Absolute Encoder Missing Action:", "",
     "0 - Block Machine|1 - Don't Block Machine"},
    {"absenc", K::Combo, "CAM_ABS_ENC_DIRECTION", "Absolute Encoder Direction:", "", kDirection},
    // Plate power cut
    {"powercut", K::Check, "CAM_PLATE_POWERCUT_ENABLE", "Plate Power Cut", "", ""},
    {"powercut", K::Combo, "CAM_PLATE_POWERCUT_IN_LEVEL", "Power Cut Input Level:", "",
     "0 - Cut Power on Low Level|1 - Cut Power on High Level"},
    // Network addresses of the ZDT variant
    {"ip", K::Check, "CAM_ZDT_CHANGE_IP_ADDR", "Change IP Address", "", ""},
    {"ip", K::Octet, "IP_ADDR_B3", "IP Address:", "", ""},
    {"ip", K::Octet, "IP_ADDR_B2", "", "", ""},
    {"ip", K::Octet, "IP_ADDR_B1", "", "", ""},
    {"ip", K::Octet, "IP_ADDR_B0", "", "", ""},
    {"ip", K::Octet, "IP_GW_B3", "Gateway:", "", ""},
    {"ip", K::Octet, "IP_GW_B2", "", "", ""},
    {"ip", K::Octet, "IP_GW_B1", "", "", ""},
    {"ip", K::Octet, "IP_GW_B0", "", "", ""},
    {"ip", K::Octet, "IP_NETMASK_B3", "NetMask:", "", ""},
    {"ip", K::Octet, "IP_NETMASK_B2", "", "", ""},
    {"ip", K::Octet, "IP_NETMASK_B1", "", "", ""},
    {"ip", K::Octet, "IP_NETMASK_B0", "", "", ""},
    // Homing
    {"homing", K::Check, "CAM_HOMING_ENABLE", "Homing Enable", "", ""},
    {"homing", K::Combo, "CAM_HOMING_OFFSET_TYPE", "Homing Offset Type:", "",
     "0 - Same for each Plate|1 - Different for each Plate"},
    {"homing", K::Combo, "CAM_HOMING_INPUT_TYPE", "Homing Input Type:", "",
     "0 - Internal Input B0_In5 ZE|1 - External Input B0_In1"},
    {"homing", K::Combo, "CAM_HOMING_INPUT_LEVEL", "Homing Input Level:", "", kEdge},
    {"homing", K::Edit, "CAM_HOMING_START_ANGLE", "Homing Start Angle:", "@", ""},
    {"homing", K::Edit, "CAM_HOMING_END_ANGLE", "Homing End Angle:", "@", ""},
    {"homing", K::EditS16, "CAM_HOMING_OFFSET", "Homing Offset:", "@", ""},
    {"homing", K::EditS16, "CAM_HOMING_OFFSET_ADJ", "Homing Offset Adjust:", "@", ""},
    {"homing", K::Edit, "CAM_HOMING_OVERRUN", "Homing Overrun:", "@", ""},
    {"homing", K::Edit, "CAM_HOMING_ACC", "Homing Acceleration:", "ms", ""},
    {"homing", K::Edit, "CAM_HOMING_DEC", "Homing Deceleration:", "ms", ""},
    {"homing", K::Edit, "CAM_HOMING_VELOCITY", "Homing Velocity:", "\xC2\xB0/s", ""},
    // Nick find
    {"nick", K::Check, "CAM_NICK_FIND_ENABLE", "Nick Find Enable", "", ""},
    {"nick", K::Combo, "CAM_NICK_FIND_TYPE", "Nick Find Type:", "", "0 - Type 1|1 - Type 2"},
    {"nick", K::Combo, "CAM_NICK_FIND_INPUT_LEVEL", "Nick Find Input Level:", "", kEdge},
    {"nick", K::Combo, "CAM_NICK_FIND_DIR", "Nick Find & Homing Direction:", "", kDirection},
    {"nick", K::Combo, "CAM_RESTART_NO_NICK", "Restart Plate on No Nick Found:", "",
     "0 - Disable Plate|1 - Keep Plate on CAM"},
    {"nick", K::Edit, "CAM_NICK_FIND_START_ANGLE", "Nick Find Start Angle:", "@", ""},
    {"nick", K::Edit, "CAM_NICK_FIND_END_ANGLE", "Nick Find End Angle:", "@", ""},
    {"nick", K::Check, "CAM_NICK_FIND_ODD_ANGLES", "Odd Plates Different Angles:", "", ""},
    {"nick", K::Edit, "CAM_NICK_FIND_START_ANGLE2", "Odd Plates Nick Find Start Angle:", "@", ""},
    {"nick", K::Edit, "CAM_NICK_FIND_END_ANGLE2", "Odd Plates Nick Find End Angle:", "@", ""},
    {"nick", K::EditS16, "CAM_NICK_FIND_OFFSET", "Nick Find Offset:", "@", ""},
    {"nick", K::Edit, "CAM_NICK_FIND_OVERRUN", "Nick Find Overrun:", "@", ""},
    {"nick", K::Edit, "CAM_NICK_FIND_ACC", "Nick Find Acceleration:", "ms", ""},
    {"nick", K::Edit, "CAM_NICK_FIND_DEC", "Nick Find Deceleration:", "ms", ""},
    {"nick", K::Edit, "CAM_NICK_FIND_VELOCITY", "Nick Find & Orientation Velocity:", "\xC2\xB0/s", ""},
    {"nick", K::Edit, "CAM_LABEL_LENGTH", "Label Length:", "\xC2\xB0 / 100", ""},
    // Vision
    {"vision", K::Check, "CAM_BOS_ENABLE", "Vision Enable", "", ""},
    {"vision", K::Combo, "CAM_BOS_CHECK_TYPE", "Vision Check Type:", "",
     "0 - With CAM|1 - Direct + CAN Trigger|2 - Direct + Input Trigger"},
    {"vision", K::Combo, "CAM_BOS_MANUF", "Vision Manuf.:", "", "0 - Antares BOS|1 - SPA SCOS"},
    {"vision", K::Edit, "CAM_BOS_ADJUST_SPEED", "Adjust Speed:", "\xC2\xB0/s", ""},
    {"vision", K::Edit, "CAM_BOS_START_ADJUST_ROTATION", "Start Adjust Rotation:", "@", ""},
    {"vision", K::Edit, "CAM_BOS_END_ADJUST_ROTATION", "End Adjust Rotation:", "@", ""},
    {"vision", K::Edit, "CAM_BOS_OFFSET_ADJUST_ROTATION", "Offset Adjust Rotation:", "\xC2\xB0 / 10", ""},
    {"vision", K::EditS16, "CAM_BOS_ANGLE_ROTATION", "Angle Rotation:", "\xC2\xB0 / 10", ""},
    {"vision", K::Edit, "CAM_BOS_START_CHECK_ROTATION", "Check Start Rotation (P1):", "\xC2\xB0 / 100", ""},
    {"vision", K::Edit, "CAM_BOS_END_CHECK_ROTATION", "Check End Rotation (P12):", "\xC2\xB0 / 100", ""},
    {"vision", K::Edit, "CAM_BOS_START_PRECHECK_ROTATION", "Check Advance Rotation:", "\xC2\xB0 / 100", ""},
    {"vision", K::Edit, "CAM_BOS_STOP_PRECHECK_ROTATION", "Check Extension Rotation:", "\xC2\xB0 / 100", ""},
    {"vision", K::Edit, "CAM_BOS_PRECHECK_ACCELERATION", "Check Rotation Acceleration:", "ms", ""},
    {"vision", K::Edit, "CAM_BOS_PRECHECK_DECELERATION", "Check Rotation Deceleration:", "ms", ""},
    // Plates
    {"plates", K::Combo, "CAM_PLATE_ZUNA_CODE", "Plate ZUNA Code:", "", ""},
    {"plates", K::Combo, "CAM_PLATE_USE_FDB", "Plate Use Feedback:", "", "0 - Stepper Modality|1 - Servo Modality"},
    {"plates", K::Edit, "CAM_NOMINAL_CURRENT", "Nominal Current:", "mA", ""},
    {"plates", K::Edit, "CAM_MAX_PROFILE_VELOCITY", "Max_Profile Velocity:", "\xC2\xB0/s", ""},
    {"plates", K::Edit, "CAM_PROFILE_ACCELERATION", "Profile Acceleration:", "ms", ""},
    {"plates", K::Edit, "CAM_PROFILE_DECELERATION", "Profile Deceleration:", "ms", ""},
    {"plates", K::Edit, "CAM_MIN_CURRENT_OPEN", "Min Current Open Loop:", "mA", ""},
    {"plates", K::Edit, "CAM_MAX_CURRENT_OPEN", "Max Current Open Loop:", "mA", ""},
    {"plates", K::Edit, "CAM_BOOST_CURRENT_OPEN", "Boost Current Open Loop:", "mA", ""},
    {"plates", K::Edit, "CAM_MIN_CURRENT_FBACK", "Min Current Feedback:", "mA", ""},
    {"plates", K::Edit, "CAM_MAX_CURRENT_FBACK", "Max Current Feedback:", "mA", ""},
    {"plates", K::Edit, "CAM_BOOST_CURRENT_FBACK", "Boost Current Feedback:", "mA", ""},
    {"plates", K::Edit, "CAM_MOTOR_R", "Motor R:", "m\xCE\xA9", ""},
    {"plates", K::Edit, "CAM_MOTOR_L", "Motor L:", "\xC2\xB5H", ""},
    {"plates", K::Edit, "CAM_FEEDBACK_PPR", "Feedback PPR:", "pulses", ""},
    {"advfdb", K::Edit, "CAM_FEEDBACK_MAX_DISPL", "Feedback Max Displacement:", "\xC2\xB0 El.", ""},
    {"advfdb", K::Free, "CAM_FEEDBACK_SS_KP", "Feedback SS Kp:", "", ""},
    {"advfdb", K::Edit, "CAM_FEEDBACK_KP", "Feedback Kp:", "/ 10", ""},
    {"advfdb", K::Edit, "CAM_FEEDBACK_KV", "Feedback Kv:", "/ 10", ""},
    {"advfdb", K::Edit, "CAM_FEEDBACK_KI", "Feedback Ki:", "/ 10", ""},
    {"advfdb", K::Edit, "CAM_FEEDBACK_KI_LIMIT", "Feedback Ki Limit:", "mA", ""},
    {"advfdb", K::Edit, "CAM_FEEDBACK_KFFW", "Feedback Kffw:", "/ 100", ""},
    // CAM
    {"rotations", K::Combo, "CAM_USE_ROTATIONS_TABLE", "Use CAM Rotations or Table:", "",
     "0 - Use Rotations to build CAM Table|1 - Use complete CAM Table"},
    // Dispensers, common part
    {"disp", K::Edit, "CAM_DISP_MOT_PULLEY", "Motor Pulley:", "", ""},
    {"disp", K::Edit, "CAM_DISP_ROLL_PULLEY", "Roll Pulley:", "", ""},
    {"disp", K::Edit, "CAM_DISP_ROLL_DIAMETER", "Roll Diameter:", "mm / 10", ""},
    {"disp", K::Edit, "CAM_DISP_SPEED_MAX", "Speed Max Scale:", "mm/min", ""},
    {"disp", K::Edit, "CAM_DISP_TEST_VEL", "Test Vel:", "mm/min", ""},
    {"disp", K::Edit, "CAM_DISP_MIN_CURRENT", "Min Current:", "mA", ""},
    {"disp", K::Edit, "CAM_DISP_MAX_CURRENT", "Max Current:", "mA", ""},
    {"disp", K::Edit, "CAM_DISP_BOOST_CURRENT", "Boost Current:", "mA", ""},
    {"disp", K::Edit, "CAM_DISP_ACCELERATION", "Acceleration:", "ms", ""},
    {"disp", K::Edit, "CAM_DISP_DECELERATION", "Deceleration:", "ms", ""},
    {"carparam", K::Edit, "CAM_CAROUSEL_SPEED", "Carousel Speed:", "%", ""},
};

struct DispRow {
    CamCtl kind;
    const char* suffix;
    const char* caption;
    const char* unit;
    bool blockB;
};

const DispRow kDispRows[] = {
    {K::Check, "PRESENT", "Dispenser Present", "", false},
    {K::Check, "ENABLE", "Dispenser Enabled", "", false},
    {K::Edit, "START_DELAY", "Start Delay:", "mm / 10", false},
    {K::Edit, "STOP_COURSE", "Stop Course:", "mm / 10", false},
    {K::Edit, "MAX_LAB_LEN", "Max Label Length:", "mm / 10", false},
    {K::EditS16, "GEAR_ADJ", "Gear Ratio Adjust:", "% / 10", false},
    {K::Edit, "PROD_STEP", "Product Step:", "mm / 10", false},
    {K::Edit, "STOP_FILTER", "Stop Filter:", "mm / 10", false},
    {K::Check, "OPTIONS_B0", "Enable Missing Label Check", "", false},
    {K::Check, "OPTIONS_B1", "Enable Product Distance Check", "", false},
    {K::Check, "OPTIONS_B2", "Product Sensor Active on High Level", "", false},
    {K::Check, "OPTIONS_B3", "Label Gap Sensor Active on High Level", "", false},
    {K::Check, "OPTIONS_B6", "Gearing Synchronization", "", false},
    {K::Check, "OPTIONS_B8", "Start Label Without Delay", "", false},
    {K::Check, "OPTIONS_B9", "Break Paper Alarm", "", false},
    {K::Check, "OPTIONS_B10", "Label End Alarm", "", false},
    {K::Check, "OPTIONS_B11", "Lost Start Alarm", "", false},
    {K::Check, "OPTIONS_B12", "CCW", "", false},
    {K::Check, "OPTIONS_B13", "Closed Loop", "", false},
    {K::Check, "OPTIONS_B14", "Quadrature Gear", "", false},
    {K::Edit, "PRINT_DELAY", "Print Delay:", "mm / 10", true},
    {K::Edit, "PRINT_TIME", "Print Time:", "ms", true},
    {K::Edit, "PRINT_MODE", "Print Mode:", "", true},
    {K::Edit, "LAB_GAPBLADE", "# Labels Gap/Blade:", "", true},
    {K::Edit, "LAB_MISSING", "# Missing Labels:", "", true},
    {K::Edit, "RECOVERY_SPEED", "Recovery Speed:", "mm/min", true},
    {K::Edit, "LABELS_ENDROLL", "# Labels End of Roll:", "", true},
};

// Strings that the generated rows point at, alive for the whole run.
const char* Keep(std::string text)
{
    static std::deque<std::string> kept;
    kept.push_back(std::move(text));
    return kept.back().c_str();
}

} // namespace

const std::vector<CamControlSpec>& CamControlSpecs()
{
    static const std::vector<CamControlSpec> specs = [] {
        std::vector<CamControlSpec> all(std::begin(kMachineControls), std::end(kMachineControls));
        for (int d = 1; d <= 5; ++d) {
            const std::string n = std::to_string(d);
            for (const DispRow& row : kDispRows)
                all.push_back({Keep((row.blockB ? "disp" + n + "new" : "disp" + n)), row.kind,
                               Keep("CAM_DISP_D" + n + "_" + row.suffix), row.caption, row.unit, ""});
        }
        return all;
    }();
    return specs;
}

const std::vector<CamPlace>& CamPlaces()
{
    static const std::vector<CamPlace> places = [] {
        std::vector<CamPlace> all = {
            {"layout", 0, "", "Machine", ""},
            {"diagram", 0, "Diagram", "", ""},
            {"prod", 0, "Product Sensor", "", ""},
            {"orient", 0, "Orientation", "", ""},
            {"absenc", 0, "Absolute Encoder", "", ""},
            {"powercut", 0, "Plate Power Cut", "", ""},
            {"ip", 0, "IP Address", "", ""},
            {"homing", 1, "Homing", "", ""},
            {"nick", 1, "Nick Find", "", ""},
            {"vision", 1, "Vision", "", ""},
            {"plates", 2, "", "Plate Motor", ""},
            {"advfdb", 2, "", "Feedback Advanced Parameters", "CAM_ADV_FDB"},
            {"rotations", 3, "Rotations", "", ""},
            {"table", 3, "Table", "", ""},
            {"disp", 4, "", "Dispensers Common Parameters", ""},
        };
        for (int d = 1; d <= 5; ++d) {
            const std::string n = std::to_string(d);
            all.push_back({Keep("disp" + n), 4, Keep("Dispenser #" + n), "", ""});
            all.push_back({Keep("disp" + n + "new"), 4, Keep("Dispenser #" + n), "Advanced",
                           Keep("GroupBoxD" + n + "New")});
        }
        all.push_back({"carparam", 4, "Carousel Param", "", ""});
        return all;
    }();
    return places;
}

const std::vector<const char*>& CamAngleEdits()
{
    static const std::vector<const char*> names = {
        "CAM_PLATE_SHIFT", "CAM_PROD_SENSOR_START_ANGLE", "CAM_PROD_SENSOR_END_ANGLE",
        "CAM_ORIENTATION_START_ANGLE", "CAM_ORIENTATION_END_ANGLE", "CAM_ORIENTATION1",
        "CAM_ORIENTATION2_START_ANGLE", "CAM_ORIENTATION2_END_ANGLE", "CAM_ORIENTATION2",
        "CAM_ORIENTATION3_START_ANGLE", "CAM_ORIENTATION3_END_ANGLE", "CAM_ORIENTATION3",
        "CAM_HOMING_START_ANGLE", "CAM_HOMING_END_ANGLE", "CAM_HOMING_OFFSET", "CAM_HOMING_OFFSET_ADJ",
        "CAM_HOMING_OVERRUN", "CAM_NICK_FIND_START_ANGLE", "CAM_NICK_FIND_END_ANGLE",
        "CAM_NICK_FIND_START_ANGLE2", "CAM_NICK_FIND_END_ANGLE2", "CAM_NICK_FIND_OFFSET",
        "CAM_NICK_FIND_OVERRUN", "CAM_BOS_START_ADJUST_ROTATION", "CAM_BOS_END_ADJUST_ROTATION",
    };
    return names;
}
