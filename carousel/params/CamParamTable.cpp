/*
 * Builds the one parameter table that describes the carousel record. Each ParamRow binds a 32-bit
 * field at a byte offset to an optional board step and register and to an optional window control.
 * CamParamTable builds it once from the hand-written machine rows. BuildCamParamTable appends one
 * generated set of rows per dispenser from kDispRows, then the grid controls, and last gives each
 * numeric control that has no range one derived from its field's register count. Rows made with
 * param::Of add a further control or view to a field that another row defines.
 */
#include "carousel/params/CamParamTable.h"

#include "carousel/params/CamParams.h"

#include <deque>
#include <string>

namespace {

using K = ControlKind;

// Item lists shared by several combos: each item reads "value - text" and items are separated by
// "|".
constexpr const char* kLevel = "0 - Low Level|1 - High Level";
constexpr const char* kEdge = "0 - Falling Edge|1 - Rising Edge";
constexpr const char* kDirection = "0 - CW|1 - CCW";

// Converts the enum to its uint8_t value for the Coding() calls in the rows.
constexpr uint8_t Coding(CamCoding c) { return uint8_t(c); }

// Shorthand for a row whose field is a signed 32-bit value named name at byte offset offset of the
// record; each F row in the machine list defines its own field.
ParamRow F(std::string_view name, int offset) { return param::Field(field::S32(name, offset)); }

} // namespace

// The machine part and the dispensers' common part, in the order the window
// shows their controls; the words with no control of their own after them.
// The rotation columns travel row by row; a send puts the per-plate nick-find
// adjusts (step 62) after the nick-find velocity (step 66). A control that an
// enable box of its page governs names that box (ShownBy): the window hides it
// while the box is clear.
// (Built on first use: the record CamParams is made from the table while the
// program's statics are being constructed.)
std::vector<ParamRow> CamMachineRows()
{
    // Each F row defines a field and chains Board(step, register, register count), the control
    // with its name and combo items, Caption(text, unit) and the page given to Place. Steps are
    // set per row, not by list order: Orientation Type is step 27, while the start angle three
    // rows below it is step 21. CAM_ZDT_CHANGE_IP_ADDR and CAM_NICK_FIND_ODD_ANGLES have no Board
    // call. param::Of rows put a further control on an existing field, such as one Edit per IP
    // octet, or the homing offset type read from the homing enable word. param::Unbound makes a
    // control with no field.
    return {
    F("CAM_NUM_PLATES", 0).Board(1, 0x6081, 1).Control(K::UpDown, "CAM_NUM_PLATES").Caption("Plates #:").Place("layout").TypedRange(1, kCamPlates),
    F("CAM_MACHINE_MASTER", 228).Board(2, 0x6402, 1).Control(K::Combo, "CAM_MACHINE_MASTER", "0 - PLC is the Machine Master|1 - KXR is the Machine Master").Caption("Machine Master:").Place("layout"),
    F("CAM_CAROUSEL_CIRCUMF", 872).Board(3, 0x6401, 1).Control(K::Edit, "CAM_CAROUSEL_CIRCUMF").Caption("Carousel Circumference:", "mm / 10").Place("layout"),
    F("CAM_CAROUSEL_CONTROL", 876).Board(4, 0x6403, 1).Control(K::Combo, "CAM_CAROUSEL_CONTROL", "0 - Carousel Inverter only using I/O|1 - Carousel Inverter using I/O & Modbus").Caption("Carousel Control:").Place("layout"),
    F("CAM_CAROUSEL_MAX_SPEED", 920).Board(5, 0x6404, 1).Control(K::Edit, "CAM_CAROUSEL_MAX_SPEED").Caption("Carousel Max Speed:", "Hz / 100").Place("layout"),
    F("CAM_MASTER_ENC_RES", 4).Board(6, 0x6082, 1).Control(K::Edit, "CAM_MASTER_ENC_RES").Caption("Master Encoder Resolution x 4:", "pulses").Place("layout"),
    F("CAM_MASTER_ENCODER_OFFSET", 8).Board(7, 0x6001, 1).Control(K::Edit, "CAM_MASTER_ENCODER_OFFSET").Caption("Master Encoder Offset:", "\xC2\xB0 / 100").Place("layout"),
    F("CAM_PLATE_GEAR_RATIO", 12).Board(8, 0x6083, 1).Control(K::Edit, "CAM_PLATE_GEAR_RATIO").Caption("Plate Gear Ratio:", "/ 100").Place("layout"),
    F("CAM_BUS_TYPE", 188).Board(9, 0x6080, 1).Control(K::Combo, "CAM_BUS_TYPE", "0 - Modbus RTU|1 - Profibus/ProfiNET|2 - DeviceNET").Caption("PLC Bus Type:").Place("layout"),
    F("CAM_NEW_CONF", 1152).Board(10, 0x676E, 1).Coding(Coding(CamCoding::Variant)).Control(K::Combo, "CAM_NEW_CONF", "0 - KXR|1 - ZDT").Caption("Controller:").Place("layout"),
    F("CAM_PLATE_SHIFT", 184).Board(11, 0x602C, 1).Control(K::Edit, "CAM_PLATE_SHIFT").Caption("Plate Shift Tolerance:", "@").Place("layout"),
    F("CAM_CHECK_CAN_DEVICES", 164).Board(12, 0x60C0, 1).Control(K::Combo, "CAM_CHECK_CAN_DEVICES", "0 - Works anyway|1 - All devices must be present").Caption("Check Devices:").Place("layout"),
    F("CAM_SIGNAL_CAN_ERRORS", 168).Board(13, 0x60C9, 1).Control(K::Combo, "CAM_SIGNAL_CAN_ERRORS", "0 - Don't Signal Errors|1 - Signal Errors").Caption("Signal Fieldbus Errors:").Place("layout"),
    F("CAM_PROD_TARGET_LIMIT", 16).Board(14, 0x6804, 2).Control(K::Edit, "CAM_PROD_TARGET_LIMIT").Caption("Product Target Limit Counter:").Place("layout"),
    F("CAM_START_AT_SWITCHON", 192).Board(15, 0x60C8, 1).Control(K::Combo, "CAM_START_AT_SWITCHON", "0 - At Switch On Machine in Offline|1 - At Switch On Machine in Online").Caption("Start at Switch On:").Place("layout"),
    F("CAM_PROD_SENSOR_ENABLE", 116).Board(16, 0x60B8, 1).Control(K::Check, "CAM_PROD_SENSOR_ENABLE").Caption("Product Sensor Enable").Place("prod"),
    F("CAM_PROD_SENSOR_IN_LEVEL", 120).Board(17, 0x60B9, 1).Control(K::Combo, "CAM_PROD_SENSOR_IN_LEVEL", kLevel).Caption("Product Sensor Input Level:").Place("prod").ShownBy("CAM_PROD_SENSOR_ENABLE"),
    F("CAM_PROD_SENSOR_START_ANGLE", 124).Board(18, 0x608C, 1).Control(K::Edit, "CAM_PROD_SENSOR_START_ANGLE").Caption("Product Sensor Start Angle:", "@").Place("prod").ShownBy("CAM_PROD_SENSOR_ENABLE"),
    F("CAM_PROD_SENSOR_END_ANGLE", 128).Board(19, 0x608D, 1).Control(K::Edit, "CAM_PROD_SENSOR_END_ANGLE").Caption("Product Sensor End Angle:", "@").Place("prod").ShownBy("CAM_PROD_SENSOR_ENABLE"),
    F("CAM_ORIENTATION_ENABLE", 132).Board(20, 0x60BA, 1).Control(K::Check, "CAM_ORIENTATION_ENABLE").Caption("Orientation Enable").Place("orient"),
    F("CAM_ORIENTATION_TYPE", 136).Board(27, 0x60BB, 1).Control(K::Combo, "CAM_ORIENTATION_TYPE", "0 - Simple 1 Window 1 DI|1 - Enhanced 1 Window 3 DI|2 - Advanced 3 Windows 3 DI").Caption("Orientation Type:").Place("orient").ShownBy("CAM_ORIENTATION_ENABLE"),
    F("CAM_ORIENTATION_IN1_LEVEL", 140).Board(28, 0x60BD, 1).Control(K::Combo, "CAM_ORIENTATION_IN1_LEVEL", kLevel).Caption("Orientation Input 1 Level:").Place("orient").ShownBy("CAM_ORIENTATION_ENABLE"),
    F("CAM_ORIENTATION1", 144).Board(29, 0x6029, 1).Control(K::Edit, "CAM_ORIENTATION1").Caption("Orientation 1:", "@").Place("orient").ShownBy("CAM_ORIENTATION_ENABLE").View(view::Low16Signed()),
    F("CAM_ORIENTATION_START_ANGLE", 204).Board(21, 0x60A6, 1).Control(K::Edit, "CAM_ORIENTATION_START_ANGLE").Caption("Orientation 1 Start Angle:", "@").Place("orient").ShownBy("CAM_ORIENTATION_ENABLE"),
    F("CAM_ORIENTATION_END_ANGLE", 208).Board(24, 0x60A7, 1).Control(K::Edit, "CAM_ORIENTATION_END_ANGLE").Caption("End Angle:", "@").Place("orient").ShownBy("CAM_ORIENTATION_ENABLE"),
    F("CAM_ORIENTATION_IN2_LEVEL", 152).Board(30, 0x60BE, 1).Control(K::Combo, "CAM_ORIENTATION_IN2_LEVEL", kLevel).Caption("Orientation Input 2 Level:").Place("orient").ShownBy("CAM_ORIENTATION_ENABLE"),
    F("CAM_ORIENTATION2", 148).Board(31, 0x602A, 1).Control(K::Edit, "CAM_ORIENTATION2").Caption("Orientation 2:", "@").Place("orient").ShownBy("CAM_ORIENTATION_ENABLE").View(view::Low16Signed()),
    F("CAM_ORIENTATION2_START_ANGLE", 212).Board(22, 0x60A9, 1).Control(K::Edit, "CAM_ORIENTATION2_START_ANGLE").Caption("Orientation 2 Start Angle:", "@").Place("orient").ShownBy("CAM_ORIENTATION_ENABLE"),
    F("CAM_ORIENTATION2_END_ANGLE", 216).Board(25, 0x60AA, 1).Control(K::Edit, "CAM_ORIENTATION2_END_ANGLE").Caption("End Angle:", "@").Place("orient").ShownBy("CAM_ORIENTATION_ENABLE"),
    F("CAM_ORIENTATION_IN3_LEVEL", 160).Board(32, 0x60BF, 1).Control(K::Combo, "CAM_ORIENTATION_IN3_LEVEL", kLevel).Caption("Orientation Input 3 Level:").Place("orient").ShownBy("CAM_ORIENTATION_ENABLE"),
    F("CAM_ORIENTATION3", 156).Board(33, 0x602B, 1).Control(K::Edit, "CAM_ORIENTATION3").Caption("Orientation 3:", "@").Place("orient").ShownBy("CAM_ORIENTATION_ENABLE").View(view::Low16Signed()),
    F("CAM_ORIENTATION3_START_ANGLE", 220).Board(23, 0x60AB, 1).Control(K::Edit, "CAM_ORIENTATION3_START_ANGLE").Caption("Orientation 3 Start Angle:", "@").Place("orient").ShownBy("CAM_ORIENTATION_ENABLE"),
    F("CAM_ORIENTATION3_END_ANGLE", 224).Board(26, 0x60AC, 1).Control(K::Edit, "CAM_ORIENTATION3_END_ANGLE").Caption("End Angle:", "@").Place("orient").ShownBy("CAM_ORIENTATION_ENABLE"),
    F("CAM_ABS_ENC_ENABLE", 172).Board(34, 0x60C4, 1).Control(K::Check, "CAM_ABS_ENC_ENABLE").Caption("Absolute Encoder Enable").Place("absenc"),
    F("CAM_ABS_ENC_MISSING_ACT", 176).Board(35, 0x60C2, 1).Control(K::Combo, "CAM_ABS_ENC_MISSING_ACT", "0 - Block Machine|1 - Don't Block Machine").Caption("Absolute Encoder Missing Action:").Place("absenc").ShownBy("CAM_ABS_ENC_ENABLE"),
    F("CAM_ABS_ENC_DIRECTION", 180).Board(36, 0x60C3, 1).Control(K::Combo, "CAM_ABS_ENC_DIRECTION", kDirection).Caption("Absolute Encoder Direction:").Place("absenc").ShownBy("CAM_ABS_ENC_ENABLE"),
    F("CAM_PLATE_POWERCUT_ENABLE", 196).Board(37, 0x60CA, 1).Control(K::Check, "CAM_PLATE_POWERCUT_ENABLE").Caption("Plate Power Cut").Place("powercut"),
    F("CAM_PLATE_POWERCUT_IN_LEVEL", 200).Board(38, 0x60CB, 1).Control(K::Combo, "CAM_PLATE_POWERCUT_IN_LEVEL", "0 - Cut Power on Low Level|1 - Cut Power on High Level").Caption("Power Cut Input Level:").Place("powercut").ShownBy("CAM_PLATE_POWERCUT_ENABLE"),
    F("CAM_ZDT_CHANGE_IP_ADDR", 5328).Control(K::Check, "CAM_ZDT_CHANGE_IP_ADDR").Caption("Change IP Address").Place("ip"),
    F("IP_ADDR", 5332).Board(104, 0x3A80, 2).Coding(Coding(CamCoding::Network)).Control(K::Edit, "IP_ADDR_B3").Caption("IP Address:").Place("ip").View(view::Octet(3)),
    param::Of("IP_ADDR").Control(K::Edit, "IP_ADDR_B2").Place("ip").View(view::Octet(2)),
    param::Of("IP_ADDR").Control(K::Edit, "IP_ADDR_B1").Place("ip").View(view::Octet(1)),
    param::Of("IP_ADDR").Control(K::Edit, "IP_ADDR_B0").Place("ip").View(view::Octet(0)),
    F("IP_GW", 5336).Board(105, 0x3A82, 2).Coding(Coding(CamCoding::Network)).Control(K::Edit, "IP_GW_B3").Caption("Gateway:").Place("ip").View(view::Octet(3)),
    param::Of("IP_GW").Control(K::Edit, "IP_GW_B2").Place("ip").View(view::Octet(2)),
    param::Of("IP_GW").Control(K::Edit, "IP_GW_B1").Place("ip").View(view::Octet(1)),
    param::Of("IP_GW").Control(K::Edit, "IP_GW_B0").Place("ip").View(view::Octet(0)),
    F("IP_NETMASK", 5340).Board(106, 0x3A84, 2).Coding(Coding(CamCoding::Network)).Control(K::Edit, "IP_NETMASK_B3").Caption("NetMask:").Place("ip").View(view::Octet(3)),
    param::Of("IP_NETMASK").Control(K::Edit, "IP_NETMASK_B2").Place("ip").View(view::Octet(2)),
    param::Of("IP_NETMASK").Control(K::Edit, "IP_NETMASK_B1").Place("ip").View(view::Octet(1)),
    param::Of("IP_NETMASK").Control(K::Edit, "IP_NETMASK_B0").Place("ip").View(view::Octet(0)),
    F("CAM_HOMING_ENABLE", 24).Board(40, 0x60B0, 1).Control(K::Check, "CAM_HOMING_ENABLE").Caption("Homing Enable").Place("homing").View(view::Enable(0, -1)),
    param::Of("CAM_HOMING_ENABLE").Control(K::Combo, "CAM_HOMING_OFFSET_TYPE", "0 - Same for each Plate|1 - Different for each Plate").Caption("Homing Offset Type:").Place("homing").ShownBy("CAM_HOMING_ENABLE").View(view::Biased(1)),
    F("CAM_HOMING_INPUT_TYPE", 28).Board(41, 0x60B1, 1).Control(K::Combo, "CAM_HOMING_INPUT_TYPE", "0 - Internal Input B0_In5 ZE|1 - External Input B0_In1").Caption("Homing Input Type:").Place("homing").ShownBy("CAM_HOMING_ENABLE"),
    F("CAM_HOMING_INPUT_LEVEL", 32).Board(42, 0x60B2, 1).Control(K::Combo, "CAM_HOMING_INPUT_LEVEL", kEdge).Caption("Homing Input Level:").Place("homing").ShownBy("CAM_HOMING_ENABLE"),
    F("CAM_HOMING_START_ANGLE", 36).Board(43, 0x6002, 1).Control(K::Edit, "CAM_HOMING_START_ANGLE").Caption("Homing Start Angle:", "@").Place("homing").ShownBy("CAM_HOMING_ENABLE"),
    F("CAM_HOMING_END_ANGLE", 40).Board(44, 0x6003, 1).Control(K::Edit, "CAM_HOMING_END_ANGLE").Caption("Homing End Angle:", "@").Place("homing").ShownBy("CAM_HOMING_ENABLE"),
    F("CAM_HOMING_OFFSET", 44).Board(45, 0x6004, 1).Control(K::Edit, "CAM_HOMING_OFFSET").Caption("Homing Offset:", "@").Place("homing").ShownBy("CAM_HOMING_ENABLE").View(view::Low16Signed()),
    F("CAM_HOMING_OFFSET_ADJ", 48).Board(46, 0x608E, 1).Control(K::Edit, "CAM_HOMING_OFFSET_ADJ").Caption("Homing Offset Adjust:", "@").Place("homing").ShownBy("CAM_HOMING_ENABLE").View(view::Low16Signed()),
    F("CAM_HOMING_OVERRUN", 52).Board(47, 0x6005, 1).Control(K::Edit, "CAM_HOMING_OVERRUN").Caption("Homing Overrun:", "@").Place("homing").ShownBy("CAM_HOMING_ENABLE"),
    F("CAM_HOMING_ACC", 56).Board(48, 0x6084, 1).Control(K::Edit, "CAM_HOMING_ACC").Caption("Homing Acceleration:", "ms").Place("homing").ShownBy("CAM_HOMING_ENABLE"),
    F("CAM_HOMING_DEC", 60).Board(49, 0x6085, 1).Control(K::Edit, "CAM_HOMING_DEC").Caption("Homing Deceleration:", "ms").Place("homing").ShownBy("CAM_HOMING_ENABLE"),
    F("CAM_HOMING_VELOCITY", 64).Board(50, 0x6800, 2).Control(K::Edit, "CAM_HOMING_VELOCITY").Caption("Homing Velocity:", "\xC2\xB0/s").Place("homing").ShownBy("CAM_HOMING_ENABLE"),
    F("CAM_NICK_FIND_ENABLE", 68).Board(52, 0x60B3, 1).Coding(Coding(CamCoding::NickFind)).Control(K::Check, "CAM_NICK_FIND_ENABLE").Caption("Nick Find Enable").Place("nick"),
    F("CAM_NICK_FIND_TYPE", 72).Board(53, 0x60B4, 1).Control(K::Combo, "CAM_NICK_FIND_TYPE", "0 - Type 1|1 - Type 2").Caption("Nick Find Type:").Place("nick").ShownBy("CAM_NICK_FIND_ENABLE"),
    F("CAM_NICK_FIND_INPUT_LEVEL", 76).Board(54, 0x60B5, 1).Control(K::Combo, "CAM_NICK_FIND_INPUT_LEVEL", kEdge).Caption("Nick Find Input Level:").Place("nick").ShownBy("CAM_NICK_FIND_ENABLE"),
    F("CAM_NICK_FIND_DIR", 80).Board(55, 0x60B6, 1).Control(K::Combo, "CAM_NICK_FIND_DIR", kDirection).Caption("Nick Find & Homing Direction:").Place("nick"),
    F("CAM_RESTART_NO_NICK", 112).Board(56, 0x60C1, 1).Control(K::Combo, "CAM_RESTART_NO_NICK", "0 - Disable Plate|1 - Keep Plate on CAM").Caption("Restart Plate on No Nick Found:").Place("nick").ShownBy("CAM_NICK_FIND_ENABLE"),
    F("CAM_NICK_FIND_START_ANGLE", 84).Board(57, 0x6006, 1).Control(K::Edit, "CAM_NICK_FIND_START_ANGLE").Caption("Nick Find Start Angle:", "@").Place("nick").ShownBy("CAM_NICK_FIND_ENABLE"),
    F("CAM_NICK_FIND_END_ANGLE", 88).Board(59, 0x6007, 1).Control(K::Edit, "CAM_NICK_FIND_END_ANGLE").Caption("Nick Find End Angle:", "@").Place("nick").ShownBy("CAM_NICK_FIND_ENABLE"),
    F("CAM_NICK_FIND_ODD_ANGLES", 5012).Control(K::Check, "CAM_NICK_FIND_ODD_ANGLES").Caption("Odd Plates Different Angles:").Place("nick").ShownBy("CAM_NICK_FIND_ENABLE"),
    F("CAM_NICK_FIND_START_ANGLE2", 5016).Board(58, 0x602F, 1).Control(K::Edit, "CAM_NICK_FIND_START_ANGLE2").Caption("Odd Plates Nick Find Start Angle:", "@").Place("nick").ShownBy("CAM_NICK_FIND_ENABLE"),
    F("CAM_NICK_FIND_END_ANGLE2", 5020).Board(60, 0x6030, 1).Control(K::Edit, "CAM_NICK_FIND_END_ANGLE2").Caption("Odd Plates Nick Find End Angle:", "@").Place("nick").ShownBy("CAM_NICK_FIND_ENABLE"),
    F("CAM_NICK_FIND_OFFSET", 92).Board(61, 0x6008, 1).Control(K::Edit, "CAM_NICK_FIND_OFFSET").Caption("Nick Find Offset:", "@").Place("nick").ShownBy("CAM_NICK_FIND_ENABLE").View(view::Low16Signed()),
    F("CAM_NICK_FIND_OVERRUN", 96).Board(63, 0x6009, 1).Control(K::Edit, "CAM_NICK_FIND_OVERRUN").Caption("Nick Find Overrun:", "@").Place("nick").ShownBy("CAM_NICK_FIND_ENABLE"),
    F("CAM_NICK_FIND_ACC", 100).Board(64, 0x6088, 1).Control(K::Edit, "CAM_NICK_FIND_ACC").Caption("Nick Find Acceleration:", "ms").Place("nick").ShownBy("CAM_NICK_FIND_ENABLE"),
    F("CAM_NICK_FIND_DEC", 104).Board(65, 0x6089, 1).Control(K::Edit, "CAM_NICK_FIND_DEC").Caption("Nick Find Deceleration:", "ms").Place("nick").ShownBy("CAM_NICK_FIND_ENABLE"),
    F("CAM_NICK_FIND_VELOCITY", 108).Board(66, 0x6802, 2).Control(K::Edit, "CAM_NICK_FIND_VELOCITY").Caption("Nick Find & Orientation Velocity:", "\xC2\xB0/s").Place("nick").ShownBy("CAM_NICK_FIND_ENABLE"),
    F("CAM_LABEL_LENGTH", 20).Board(39, 0x6028, 1).Control(K::Edit, "CAM_LABEL_LENGTH").Caption("Label Length:", "\xC2\xB0 / 100").Place("nick").ShownBy("CAM_NICK_FIND_ENABLE"),
    F("CAM_BOS_ENABLE", 5280).Board(67, 0x60CC, 1).Control(K::Check, "CAM_BOS_ENABLE").Caption("Vision Enable").Place("vision").View(view::Enable(0, 7, 0xFFFF)),
    param::Of("CAM_BOS_ENABLE").Control(K::Combo, "CAM_BOS_CHECK_TYPE", "0 - With CAM|1 - Direct + CAN Trigger|2 - Direct + Input Trigger").Caption("Vision Check Type:").Place("vision").ShownBy("CAM_BOS_ENABLE").View(view::Bits(0, 7, 1)),
    param::Of("CAM_BOS_ENABLE").Control(K::Combo, "CAM_BOS_MANUF", "0 - Antares BOS|1 - SPA SCOS").Caption("Vision Manuf.:").Place("vision").ShownBy("CAM_BOS_ENABLE").View(view::Bits(8, 15)),
    F("CAM_BOS_ADJUST_SPEED", 5284).Board(68, 0x60CD, 1).Control(K::Edit, "CAM_BOS_ADJUST_SPEED").Caption("Adjust Speed:", "\xC2\xB0/s").Place("vision").ShownBy("CAM_BOS_ENABLE"),
    F("CAM_BOS_START_ADJUST_ROTATION", 5288).Board(69, 0x6143, 1).Control(K::Edit, "CAM_BOS_START_ADJUST_ROTATION").Caption("Start Adjust Rotation:", "@").Place("vision").ShownBy("CAM_BOS_ENABLE"),
    F("CAM_BOS_END_ADJUST_ROTATION", 5292).Board(70, 0x6144, 1).Control(K::Edit, "CAM_BOS_END_ADJUST_ROTATION").Caption("End Adjust Rotation:", "@").Place("vision").ShownBy("CAM_BOS_ENABLE"),
    F("CAM_BOS_OFFSET_ADJUST_ROTATION", 5296).Board(71, 0x6145, 1).Control(K::Edit, "CAM_BOS_OFFSET_ADJUST_ROTATION").Caption("Offset Adjust Rotation:", "\xC2\xB0 / 10").Place("vision").ShownBy("CAM_BOS_ENABLE"),
    F("CAM_BOS_ANGLE_ROTATION", 5300).Board(72, 0x6146, 1).Coding(Coding(CamCoding::SignExtended)).Control(K::Edit, "CAM_BOS_ANGLE_ROTATION").Caption("Angle Rotation:", "\xC2\xB0 / 10").Place("vision").ShownBy("CAM_BOS_ENABLE").View(view::Low16Signed()),
    F("CAM_BOS_START_CHECK_ROTATION", 5304).Board(73, 0x614A, 1).Control(K::Edit, "CAM_BOS_START_CHECK_ROTATION").Caption("Check Start Rotation (P1):", "\xC2\xB0 / 100").Place("vision").ShownBy("CAM_BOS_ENABLE"),
    F("CAM_BOS_END_CHECK_ROTATION", 5308).Board(74, 0x614B, 1).Control(K::Edit, "CAM_BOS_END_CHECK_ROTATION").Caption("Check End Rotation (P12):", "\xC2\xB0 / 100").Place("vision").ShownBy("CAM_BOS_ENABLE"),
    F("CAM_BOS_START_PRECHECK_ROTATION", 5312).Board(75, 0x60D0, 1).Control(K::Edit, "CAM_BOS_START_PRECHECK_ROTATION").Caption("Check Advance Rotation:", "\xC2\xB0 / 100").Place("vision").ShownBy("CAM_BOS_ENABLE"),
    F("CAM_BOS_STOP_PRECHECK_ROTATION", 5316).Board(76, 0x60D1, 1).Control(K::Edit, "CAM_BOS_STOP_PRECHECK_ROTATION").Caption("Check Extension Rotation:", "\xC2\xB0 / 100").Place("vision").ShownBy("CAM_BOS_ENABLE"),
    F("CAM_BOS_PRECHECK_ACCELERATION", 5320).Board(77, 0x60CE, 1).Control(K::Edit, "CAM_BOS_PRECHECK_ACCELERATION").Caption("Check Rotation Acceleration:", "ms").Place("vision").ShownBy("CAM_BOS_ENABLE"),
    F("CAM_BOS_PRECHECK_DECELERATION", 5324).Board(78, 0x60CF, 1).Control(K::Edit, "CAM_BOS_PRECHECK_DECELERATION").Caption("Check Rotation Deceleration:", "ms").Place("vision").ShownBy("CAM_BOS_ENABLE"),
    F("CAM_PLATE_ZUNA_CODE", 1228).Board(79, 0x60A8, 1).Control(K::Combo, "CAM_PLATE_ZUNA_CODE").Caption("Plate ZUNA Code:").Place("plates"),
    F("CAM_PLATE_USE_FDB", 1256).Board(80, 0x60C6, 1).Control(K::Combo, "CAM_PLATE_USE_FDB", "0 - Stepper Modality|1 - Servo Modality").Caption("Plate Use Feedback:").Place("plates"),
    F("CAM_NOMINAL_CURRENT", 1244).Board(81, 0x6096, 1).Control(K::Edit, "CAM_NOMINAL_CURRENT").Caption("Nominal Current:", "mA").Place("plates"),
    F("CAM_MAX_PROFILE_VELOCITY", 1276).Board(82, 0x680A, 2).Control(K::Edit, "CAM_MAX_PROFILE_VELOCITY").Caption("Max_Profile Velocity:", "\xC2\xB0/s").Place("plates"),
    F("CAM_PROFILE_ACCELERATION", 1284).Board(83, 0x6091, 1).Control(K::Edit, "CAM_PROFILE_ACCELERATION").Caption("Profile Acceleration:", "ms").Place("plates"),
    F("CAM_PROFILE_DECELERATION", 1288).Board(84, 0x6092, 1).Control(K::Edit, "CAM_PROFILE_DECELERATION").Caption("Profile Deceleration:", "ms").Place("plates"),
    F("CAM_MIN_CURRENT_OPEN", 1232).Board(85, 0x6093, 1).Control(K::Edit, "CAM_MIN_CURRENT_OPEN").Caption("Min Current Open Loop:", "mA").Place("plates"),
    F("CAM_MAX_CURRENT_OPEN", 1236).Board(86, 0x6094, 1).Control(K::Edit, "CAM_MAX_CURRENT_OPEN").Caption("Max Current Open Loop:", "mA").Place("plates"),
    F("CAM_BOOST_CURRENT_OPEN", 1240).Board(87, 0x6095, 1).Control(K::Edit, "CAM_BOOST_CURRENT_OPEN").Caption("Boost Current Open Loop:", "mA").Place("plates"),
    F("CAM_MIN_CURRENT_FBACK", 1260).Board(88, 0x609B, 1).Control(K::Edit, "CAM_MIN_CURRENT_FBACK").Caption("Min Current Feedback:", "mA").Place("plates"),
    F("CAM_MAX_CURRENT_FBACK", 1264).Board(89, 0x609C, 1).Control(K::Edit, "CAM_MAX_CURRENT_FBACK").Caption("Max Current Feedback:", "mA").Place("plates"),
    F("CAM_BOOST_CURRENT_FBACK", 1268).Board(90, 0x609D, 1).Control(K::Edit, "CAM_BOOST_CURRENT_FBACK").Caption("Boost Current Feedback:", "mA").Place("plates"),
    F("CAM_MOTOR_R", 1248).Board(91, 0x6806, 2).Control(K::Edit, "CAM_MOTOR_R").Caption("Motor R:", "m\xCE\xA9").Place("plates"),
    F("CAM_MOTOR_L", 1252).Board(92, 0x6808, 2).Control(K::Edit, "CAM_MOTOR_L").Caption("Motor L:", "\xC2\xB5H").Place("plates"),
    F("CAM_FEEDBACK_PPR", 1320).Board(93, 0x60A5, 1).Control(K::Edit, "CAM_FEEDBACK_PPR").Caption("Feedback PPR:", "pulses").Place("plates"),
    F("CAM_FEEDBACK_MAX_DISPL", 1292).Board(94, 0x609E, 1).Control(K::Edit, "CAM_FEEDBACK_MAX_DISPL").Caption("Feedback Max Displacement:", "\xC2\xB0 El.").Place("advfdb"),
    param::Unbound(K::Edit, "CAM_FEEDBACK_SS_KP").Caption("Feedback SS Kp:").Place("advfdb"),
    F("CAM_FEEDBACK_KP", 1300).Board(95, 0x609F, 1).Control(K::Edit, "CAM_FEEDBACK_KP").Caption("Feedback Kp:", "/ 10").Place("advfdb"),
    F("CAM_FEEDBACK_KV", 1304).Board(96, 0x60A1, 1).Control(K::Edit, "CAM_FEEDBACK_KV").Caption("Feedback Kv:", "/ 10").Place("advfdb"),
    F("CAM_FEEDBACK_KI", 1308).Board(97, 0x60A2, 1).Control(K::Edit, "CAM_FEEDBACK_KI").Caption("Feedback Ki:", "/ 10").Place("advfdb"),
    F("CAM_FEEDBACK_KI_LIMIT", 1312).Board(98, 0x60A3, 1).Control(K::Edit, "CAM_FEEDBACK_KI_LIMIT").Caption("Feedback Ki Limit:", "mA").Place("advfdb"),
    F("CAM_FEEDBACK_KFFW", 1316).Board(99, 0x60A4, 1).Control(K::Edit, "CAM_FEEDBACK_KFFW").Caption("Feedback Kffw:", "/ 100").Place("advfdb"),
    F("CAM_USE_ROTATIONS_TABLE", 2348).Board(100, 0x60C5, 1).Control(K::Combo, "CAM_USE_ROTATIONS_TABLE", "0 - Use Rotations to build CAM Table|1 - Use complete CAM Table").Caption("Use CAM Rotations or Table:").Place("rotations"),
    F("CAM_DISP_MOT_PULLEY", 880).Board(108, 0x6410, 1).Control(K::Edit, "CAM_DISP_MOT_PULLEY").Caption("Motor Pulley:").Place("disp"),
    F("CAM_DISP_ROLL_PULLEY", 884).Board(109, 0x6411, 1).Control(K::Edit, "CAM_DISP_ROLL_PULLEY").Caption("Roll Pulley:").Place("disp"),
    F("CAM_DISP_ROLL_DIAMETER", 888).Board(110, 0x6412, 1).Control(K::Edit, "CAM_DISP_ROLL_DIAMETER").Caption("Roll Diameter:", "mm / 10").Place("disp"),
    F("CAM_DISP_SPEED_MAX", 892).Board(111, 0x6980, 2).Control(K::Edit, "CAM_DISP_SPEED_MAX").Caption("Speed Max Scale:", "mm/min").Place("disp"),
    F("CAM_DISP_TEST_VEL", 896).Board(112, 0x6982, 2).Control(K::Edit, "CAM_DISP_TEST_VEL").Caption("Test Vel:", "mm/min").Place("disp"),
    F("CAM_DISP_MIN_CURRENT", 900).Board(113, 0x6413, 1).Control(K::Edit, "CAM_DISP_MIN_CURRENT").Caption("Min Current:", "mA").Place("disp"),
    F("CAM_DISP_MAX_CURRENT", 904).Board(114, 0x6414, 1).Control(K::Edit, "CAM_DISP_MAX_CURRENT").Caption("Max Current:", "mA").Place("disp"),
    F("CAM_DISP_BOOST_CURRENT", 908).Board(115, 0x6415, 1).Control(K::Edit, "CAM_DISP_BOOST_CURRENT").Caption("Boost Current:", "mA").Place("disp"),
    F("CAM_DISP_ACCELERATION", 912).Board(116, 0x6416, 1).Control(K::Edit, "CAM_DISP_ACCELERATION").Caption("Acceleration:", "ms").Place("disp"),
    F("CAM_DISP_DECELERATION", 916).Board(117, 0x6417, 1).Control(K::Edit, "CAM_DISP_DECELERATION").Caption("Deceleration:", "ms").Place("disp"),
    F("CAM_CAROUSEL_SPEED", 1148).Board(153, 0x632F, 1).Control(K::Edit, "CAM_CAROUSEL_SPEED").Caption("Carousel Speed:", "%").Place("carparam"),
    F("CAM_DISP_PRESENT", 868).Board(107, 0x6400, 1),
    param::Field(field::S32("CAM_ROT_START", 2352).Array(kCamRotationRows)).Board(101, 0x600A, 1).RegStride(3).Group(1),
    param::Field(field::S32("CAM_ROT_END", 2416).Array(kCamRotationRows)).Board(102, 0x600B, 1).RegStride(3).Group(1),
    param::Field(field::S32("CAM_ROT_ANGLE", 2480).Array(kCamRotationRows)).Board(103, 0x600C, 1).Coding(Coding(CamCoding::SignExtended)).RegStride(3).Group(1),
    param::Field(field::S32("CAM_NICK_FIND_ADJ", 5024).Array(kCamPlates)).Board(62, 0x64B8, 1).SentAfter(66),
    param::Field(field::S32("CAM_HOMING_OFFSETS", 5152).Array(kCamPlates)).Board(51, 0x6150, 1),
    };
}

namespace {

// The rows of one dispenser's page: its bit of the present word, its two
// blocks of words (block A: 7 words from 1008 + 28d; block B: 7 words from a
// base that puts dispensers 3..5 before 1 and 2) and the boxes of the option
// word's bits. Block word k of dispenser d travels at step first + 5k + d, in
// register first + 9d + k.
struct DispRow {
    // None keeps the word in the record and on the board but gives it no control; OPTIONS is the
    // one such row, and its bits have their own boxes.
    K kind;
    // Once prefixed it forms the dispenser's unique name: dispenser index 1 and MAX_LAB_LEN give
    // "CAM_DISP_D2_MAX_LAB_LEN".
    const char* suffix; // the field's (or the box's) name after "CAM_DISP_Dn_"
    const char* caption;
    const char* unit;
    // Chooses the offset helper, the first step and the register base used for the row.
    int block;   // 0: a part of another word, 1: block A, 2: block B
    // For block 0, -1 means bit d of CAM_DISP_PRESENT, the dispenser's own bit; any other value is
    // that bit of the dispenser's OPTIONS word.
    int word;    // block word, or the bit shown
    // GEAR_ADJ is the only entry that sets it, and AddDispenser applies it only when its kind is
    // not Whole.
    FieldView view = {};
};

// Rows are appended for each dispenser in this order. Words 0..6 of block A and of block B each
// appear once, so every dispenser gets fourteen board rows. Of the OPTIONS bits, bit 4 is the
// Enable box, and bits 5, 7 and 15 have no box.
const DispRow kDispRows[] = {
    {K::Check, "PRESENT", "Dispenser Present", "", 0, -1},
    {K::Check, "ENABLE", "Dispenser Enabled", "", 0, 4},
    {K::Edit, "START_DELAY", "Start Delay:", "mm / 10", 1, 0},
    {K::Edit, "STOP_COURSE", "Stop Course:", "mm / 10", 1, 1},
    {K::Edit, "MAX_LAB_LEN", "Max Label Length:", "mm / 10", 1, 2},
    {K::Edit, "GEAR_ADJ", "Gear Ratio Adjust:", "% / 10", 1, 3, view::Low16Signed()},
    {K::Edit, "PROD_STEP", "Product Step:", "mm / 10", 1, 4},
    {K::Edit, "STOP_FILTER", "Stop Filter:", "mm / 10", 1, 5},
    {K::None, "OPTIONS", "", "", 1, 6},
    {K::Check, "OPTIONS_B0", "Enable Missing Label Check", "", 0, 0},
    {K::Check, "OPTIONS_B1", "Enable Product Distance Check", "", 0, 1},
    {K::Check, "OPTIONS_B2", "Product Sensor Active on High Level", "", 0, 2},
    {K::Check, "OPTIONS_B3", "Label Gap Sensor Active on High Level", "", 0, 3},
    {K::Check, "OPTIONS_B6", "Gearing Synchronization", "", 0, 6},
    {K::Check, "OPTIONS_B8", "Start Label Without Delay", "", 0, 8},
    {K::Check, "OPTIONS_B9", "Break Paper Alarm", "", 0, 9},
    {K::Check, "OPTIONS_B10", "Label End Alarm", "", 0, 10},
    {K::Check, "OPTIONS_B11", "Lost Start Alarm", "", 0, 11},
    {K::Check, "OPTIONS_B12", "CCW", "", 0, 12},
    {K::Check, "OPTIONS_B13", "Closed Loop", "", 0, 13},
    {K::Check, "OPTIONS_B14", "Quadrature Gear", "", 0, 14},
    {K::Edit, "PRINT_DELAY", "Print Delay:", "mm / 10", 2, 0},
    {K::Edit, "PRINT_TIME", "Print Time:", "ms", 2, 1},
    {K::Edit, "PRINT_MODE", "Print Mode:", "", 2, 2},
    {K::Edit, "LAB_GAPBLADE", "# Labels Gap/Blade:", "", 2, 3},
    {K::Edit, "LAB_MISSING", "# Missing Labels:", "", 2, 4},
    {K::Edit, "RECOVERY_SPEED", "Recovery Speed:", "mm/min", 2, 5},
    {K::Edit, "LABELS_ENDROLL", "# Labels End of Roll:", "", 2, 6},
};

// Register base of blocks A and B. Entry 0 is never read, because block-0 rows take the bit branch
// in AddDispenser. Dispenser 4, word 6 of block A sits at 0x6302 + 36 + 6 = 0x632C.
constexpr uint16_t kBlockRegister[3] = {0, 0x6302, 0x6330};
// First step of each block. By the step rule above, block A runs 118..152 (118 + 30 + 4), just
// after the machine rows' step 117. Step 153 is CAM_CAROUSEL_SPEED, and block B fills 154..188.
constexpr int kBlockFirstStep[3] = {0, 118, 154};
// Nine register numbers per dispenser for seven words, so the two numbers after each dispenser's
// block are not assigned by these rows.
constexpr int kDispRegisterStride = 9;

// The per-plate grids and the rotation table (validated after every other control).
std::vector<ParamRow> GridRows()
{
    // Each grid shows one array field and is hidden while the named enable box is clear. The three
    // rotation arrays all feed the one control CAM_POSITIONS and differ in the view's second
    // argument (1, 2, 3), which matches the column in the caption. The angle column is shown as
    // signed low 16 bits.
    return {
    param::Of("CAM_HOMING_OFFSETS").Control(K::Grid, "CAM_HOMING_OFFSETS").Caption("Homing Offsets: plate %1").ShownBy("CAM_HOMING_ENABLE")
        .View(view::Grid(kCamPlates, 1)),
    param::Of("CAM_NICK_FIND_ADJ").Control(K::Grid, "CAM_NICK_FIND_ADJ").Caption("Nick Find Adjust: plate %1").ShownBy("CAM_NICK_FIND_ENABLE")
        .View(view::Grid(kCamPlates, 1)),
    param::Of("CAM_ROT_START").Control(K::Grid, "CAM_POSITIONS").Caption("CAM Rotations: position %1, column %2")
        .View(view::Grid(kCamRotationRows, 1)),
    param::Of("CAM_ROT_END").Control(K::Grid, "CAM_POSITIONS").Caption("CAM Rotations: position %1, column %2")
        .View(view::Grid(kCamRotationRows, 2)),
    param::Of("CAM_ROT_ANGLE").Control(K::Grid, "CAM_POSITIONS").Caption("CAM Rotations: position %1, column %2")
        .View(view::Grid(kCamRotationRows, 3, 1, ViewKind::Low16Signed)),
    };
}

// Names and panel keys built for the dispensers live here for the whole run.
const char* Keep(std::string text)
{
    // A deque rather than a vector: push_back on a deque keeps references to the strings already
    // held, so each pointer returned earlier stays valid. A growing vector would move the strings
    // and could change their c_str.
    static std::deque<std::string> kept;
    kept.push_back(std::move(text));
    // Points into the stored copy; text itself has been moved from.
    return kept.back().c_str();
}

void AddDispenser(std::vector<ParamRow>& rows, int d)
{
    // Dispensers are numbered from 1 in names and pages: d = 0 gives "CAM_DISP_D1_" and the page
    // "disp1".
    const std::string n = std::to_string(d + 1);
    const std::string prefix = "CAM_DISP_D" + n + "_";
    // The OPTIONS word's name, which the bit rows bind to; the OPTIONS entry of kDispRows builds
    // the same text as its field name.
    const char* options = Keep(prefix + "OPTIONS");
    for (const DispRow& r : kDispRows) {
        // The built text must outlive this call, so Keep stores it for the whole run.
        const char* name = Keep(prefix + r.suffix);
        ParamRow row;
        // Board words get their own field, offset, step and register. For d = 1 and MAX_LAB_LEN
        // (block A word 2), the step is 118 + 5·2 + 1 = 129 with five dispensers, and the register
        // is 0x6302 + 9 + 2 = 0x630D.
        if (r.block != 0) {
            const int offset = r.block == 1 ? CamDispBlockAOffset(d, r.word) : CamDispBlockBOffset(d, r.word);
            row = F(name, offset).Board(kBlockFirstStep[r.block] + kCamDispensers * r.word + d,
                                        uint16_t(kBlockRegister[r.block] + kDispRegisterStride * d + r.word), 1);
        } else {
            // Bit rows add a view to an existing word and use the same bit for both ends of Bits.
            // PRESENT shows bit d of CAM_DISP_PRESENT (dispenser 3 gives bit 2); every other entry
            // shows bit word of this dispenser's OPTIONS word.
            row = param::Of(r.word < 0 ? "CAM_DISP_PRESENT" : options).View(view::Bits(r.word < 0 ? d : r.word, r.word < 0 ? d : r.word));
        }
        // OPTIONS (kind None) gets no control, caption or page. Block B rows go to page
        // "disp<n>new", and all others, bit boxes included, go to "disp<n>".
        if (r.kind != K::None)
            row = row.Control(r.kind, name).Caption(r.caption, r.unit).Place(Keep(r.block == 2 ? "disp" + n + "new" : "disp" + n));
        // Keeps the Bits view set above unless the entry brings its own view.
        if (r.view.kind != ViewKind::Whole)
            row = row.View(r.view);
        // Rows land dispenser after dispenser, each in kDispRows order.
        rows.push_back(row);
    }
}

// A typed value must fit its register: one register takes -32768..65535 (as
// typed or as read back), two registers the 32-bit range.
void AddRegisterRanges(std::vector<ParamRow>& rows)
{
    // Needs the finished list, so that dispenser and grid controls are covered and every field's
    // board row can be found.
    for (ParamRow& r : rows) {
        // Only typed numbers get a range here; check boxes and combos are left alone.
        const bool number = r.control.kind == K::Edit || r.control.kind == K::Grid;
        // Skips a range the row already has (CAM_NUM_PLATES keeps 1..kCamPlates), a bit view, and
        // a control with no field name.
        if (!number || r.control.hasRange || r.view.kind == ViewKind::Bits || r.field.name.empty())
            continue;
        // A field with no board row keeps count 1 and so gets the 16-bit range.
        int count = 1;
        // Scans every row for the one that defines the field and sits on the board; if several
        // match, the last one wins.
        for (const ParamRow& def : rows)
            if (def.DefinesField() && def.field.name == r.field.name && def.OnBoard())
                count = def.board.count;
        // CAM_PROD_TARGET_LIMIT uses two registers and gets INT32_MIN..INT32_MAX.
        // CAM_CAROUSEL_CIRCUMF uses one and gets -32768..65535, as do the per-plate grids.
        r = count == 2 ? r.TypedRange(INT32_MIN, INT32_MAX) : r.TypedRange(INT16_MIN, UINT16_MAX);
    }
}

} // namespace

ParamTable BuildCamParamTable(std::vector<ParamRow> machineRows)
{
    // The final order is the given machine rows, then the rows of each dispenser in turn, then the
    // grids.
    std::vector<ParamRow> rows = std::move(machineRows);
    for (int d = 0; d < kCamDispensers; ++d)
        AddDispenser(rows, d);
    // The grid rows bind to array fields that the machine rows define.
    for (const ParamRow& r : GridRows())
        rows.push_back(r);
    // Must follow every append: the ranges depend on each field's board row and must reach the
    // dispenser and grid controls too.
    AddRegisterRanges(rows);
    // The table spans kCamParamsSize bytes, the same size the ccfg reader copies into a record.
    return ParamTable("CamParams", kCamParamsSize, std::move(rows));
}

const ParamTable& CamParamTable()
{
    // A function-local static is built on the first call, and C++ runs that build only once even
    // with concurrent callers. Each later call returns the same table, and the Keep strings it
    // points to live on beside it.
    static const ParamTable table = BuildCamParamTable(CamMachineRows());
    return table;
}
