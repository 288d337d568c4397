#include "carousel/params/CamParams.h"

#include "platform/LittleEndian.h"

#include <algorithm>

CamParamsRecord CamParams;
uint8_t CamUpdating = 0;
uint8_t CamAngleTenths = 1;
uint8_t CamPasswordGiven = 0;

int32_t CamParamsRecord::Word(int offset) const
{
    if (offset < 0 || offset + 4 > kCamParamsSize)
        return 0;
    return le::GetS32(Data() + offset);
}

void CamParamsRecord::SetWord(int offset, int32_t value)
{
    if (offset < 0 || offset + 4 > kCamParamsSize)
        return;
    le::PutS32(Data() + offset, value);
}

void ResetCamParams()
{
    CamParams = CamParamsRecord{};
    CamUpdating = 0;
    CamAngleTenths = 1;
    CamPasswordGiven = 0;
}

namespace {

const char* const kBlockA[7] = {"START_DELAY", "STOP_COURSE", "MAX_LAB_LEN", "GEAR_ADJ",
                                "PROD_STEP", "STOP_FILTER", "OPTIONS"};
const char* const kBlockB[7] = {"PRINT_DELAY", "PRINT_TIME", "PRINT_MODE", "LAB_GAPBLADE",
                                "LAB_MISSING", "RECOVERY_SPEED", "LABELS_ENDROLL"};
constexpr int kBlockBBase[kCamDispensers] = {1156, 1184, 924, 952, 980};

// The parameters that are neither dispenser blocks nor arrays' elements, by offset.
const CamField kPlainFields[] = {
    {"CAM_NUM_PLATES", 0},
    {"CAM_MASTER_ENC_RES", 4},
    {"CAM_MASTER_ENCODER_OFFSET", 8},
    {"CAM_PLATE_GEAR_RATIO", 12},
    {"CAM_PROD_TARGET_LIMIT", 16},
    {"CAM_LABEL_LENGTH", 20},
    {"CAM_HOMING_ENABLE", 24},
    {"CAM_HOMING_INPUT_TYPE", 28},
    {"CAM_HOMING_INPUT_LEVEL", 32},
    {"CAM_HOMING_START_ANGLE", 36},
    {"CAM_HOMING_END_ANGLE", 40},
    {"CAM_HOMING_OFFSET", 44},
    {"CAM_HOMING_OFFSET_ADJ", 48},
    {"CAM_HOMING_OVERRUN", 52},
    {"CAM_HOMING_ACC", 56},
    {"CAM_HOMING_DEC", 60},
    {"CAM_HOMING_VELOCITY", 64},
    {"CAM_NICK_FIND_ENABLE", 68},
    {"CAM_NICK_FIND_TYPE", 72},
    {"CAM_NICK_FIND_INPUT_LEVEL", 76},
    {"CAM_NICK_FIND_DIR", 80},
    {"CAM_NICK_FIND_START_ANGLE", 84},
    {"CAM_NICK_FIND_END_ANGLE", 88},
    {"CAM_NICK_FIND_OFFSET", 92},
    {"CAM_NICK_FIND_OVERRUN", 96},
    {"CAM_NICK_FIND_ACC", 100},
    {"CAM_NICK_FIND_DEC", 104},
    {"CAM_NICK_FIND_VELOCITY", 108},
    {"CAM_RESTART_NO_NICK", 112},
    {"CAM_PROD_SENSOR_ENABLE", 116},
    {"CAM_PROD_SENSOR_IN_LEVEL", 120},
    {"CAM_PROD_SENSOR_START_ANGLE", 124},
    {"CAM_PROD_SENSOR_END_ANGLE", 128},
    {"CAM_ORIENTATION_ENABLE", 132},
    {"CAM_ORIENTATION_TYPE", 136},
    {"CAM_ORIENTATION_IN1_LEVEL", 140},
    {"CAM_ORIENTATION1", 144},
    {"CAM_ORIENTATION2", 148},
    {"CAM_ORIENTATION_IN2_LEVEL", 152},
    {"CAM_ORIENTATION3", 156},
    {"CAM_ORIENTATION_IN3_LEVEL", 160},
    {"CAM_CHECK_CAN_DEVICES", 164},
    {"CAM_SIGNAL_CAN_ERRORS", 168},
    {"CAM_ABS_ENC_ENABLE", 172},
    {"CAM_ABS_ENC_MISSING_ACT", 176},
    {"CAM_ABS_ENC_DIRECTION", 180},
    {"CAM_PLATE_SHIFT", 184},
    {"CAM_BUS_TYPE", 188},
    {"CAM_START_AT_SWITCHON", 192},
    {"CAM_PLATE_POWERCUT_ENABLE", 196},
    {"CAM_PLATE_POWERCUT_IN_LEVEL", 200},
    {"CAM_ORIENTATION_START_ANGLE", 204},
    {"CAM_ORIENTATION_END_ANGLE", 208},
    {"CAM_ORIENTATION2_START_ANGLE", 212},
    {"CAM_ORIENTATION2_END_ANGLE", 216},
    {"CAM_ORIENTATION3_START_ANGLE", 220},
    {"CAM_ORIENTATION3_END_ANGLE", 224},
    {"CAM_MACHINE_MASTER", 228},
    {"CAM_DISP_PRESENT", 868},
    {"CAM_CAROUSEL_CIRCUMF", 872},
    {"CAM_CAROUSEL_CONTROL", 876},
    {"CAM_DISP_MOT_PULLEY", 880},
    {"CAM_DISP_ROLL_PULLEY", 884},
    {"CAM_DISP_ROLL_DIAMETER", 888},
    {"CAM_DISP_SPEED_MAX", 892},
    {"CAM_DISP_TEST_VEL", 896},
    {"CAM_DISP_MIN_CURRENT", 900},
    {"CAM_DISP_MAX_CURRENT", 904},
    {"CAM_DISP_BOOST_CURRENT", 908},
    {"CAM_DISP_ACCELERATION", 912},
    {"CAM_DISP_DECELERATION", 916},
    {"CAM_CAROUSEL_MAX_SPEED", 920},
    {"CAM_CAROUSEL_SPEED", 1148},
    {"CAM_NEW_CONF", 1152},
    {"CAM_PLATE_ZUNA_CODE", 1228},
    {"CAM_MIN_CURRENT_OPEN", 1232},
    {"CAM_MAX_CURRENT_OPEN", 1236},
    {"CAM_BOOST_CURRENT_OPEN", 1240},
    {"CAM_NOMINAL_CURRENT", 1244},
    {"CAM_MOTOR_R", 1248},
    {"CAM_MOTOR_L", 1252},
    {"CAM_PLATE_USE_FDB", 1256},
    {"CAM_MIN_CURRENT_FBACK", 1260},
    {"CAM_MAX_CURRENT_FBACK", 1264},
    {"CAM_BOOST_CURRENT_FBACK", 1268},
    {"CAM_MAX_PROFILE_VELOCITY", 1276},
    {"CAM_PROFILE_ACCELERATION", 1284},
    {"CAM_PROFILE_DECELERATION", 1288},
    {"CAM_FEEDBACK_MAX_DISPL", 1292},
    {"CAM_FEEDBACK_KP", 1300},
    {"CAM_FEEDBACK_KV", 1304},
    {"CAM_FEEDBACK_KI", 1308},
    {"CAM_FEEDBACK_KI_LIMIT", 1312},
    {"CAM_FEEDBACK_KFFW", 1316},
    {"CAM_FEEDBACK_PPR", 1320},
    {"CAM_USE_ROTATIONS_TABLE", 2348},
    {"CAM_ROT_START", 2352, kCamRotationRows},
    {"CAM_ROT_END", 2416, kCamRotationRows},
    {"CAM_ROT_ANGLE", 2480, kCamRotationRows},
    {"CAM_NICK_FIND_ODD_ANGLES", 5012},
    {"CAM_NICK_FIND_START_ANGLE2", 5016},
    {"CAM_NICK_FIND_END_ANGLE2", 5020},
    {"CAM_NICK_FIND_ADJ", 5024, kCamPlates},
    {"CAM_HOMING_OFFSETS", 5152, kCamPlates},
    {"CAM_BOS_ENABLE", 5280},
    {"CAM_BOS_ADJUST_SPEED", 5284},
    {"CAM_BOS_START_ADJUST_ROTATION", 5288},
    {"CAM_BOS_END_ADJUST_ROTATION", 5292},
    {"CAM_BOS_OFFSET_ADJUST_ROTATION", 5296},
    {"CAM_BOS_ANGLE_ROTATION", 5300},
    {"CAM_BOS_START_CHECK_ROTATION", 5304},
    {"CAM_BOS_END_CHECK_ROTATION", 5308},
    {"CAM_BOS_START_PRECHECK_ROTATION", 5312},
    {"CAM_BOS_STOP_PRECHECK_ROTATION", 5316},
    {"CAM_BOS_PRECHECK_ACCELERATION", 5320},
    {"CAM_BOS_PRECHECK_DECELERATION", 5324},
    {"CAM_ZDT_CHANGE_IP_ADDR", 5328},
    {"IP_ADDR", 5332},
    {"IP_GW", 5336},
    {"IP_NETMASK", 5340},
};

// Field names of the dispenser blocks live here for the whole run (CamField holds a char pointer).
const std::vector<std::string>& DispFieldNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (int d = 0; d < kCamDispensers; ++d)
            for (int b = 0; b < 2; ++b)
                for (int k = 0; k < 7; ++k)
                    all.push_back(CamDispFieldName(d, b == 1, k));
        return all;
    }();
    return names;
}

} // namespace

int CamDispBlockAOffset(int d, int k)
{
    return 1008 + 28 * d + 4 * k;
}

int CamDispBlockBOffset(int d, int k)
{
    return kBlockBBase[d] + 4 * k;
}

std::string CamDispFieldName(int d, bool blockB, int k)
{
    const std::string n = std::to_string(d + 1);
    if (!blockB && k == 6)
        return "CAM_DISP_D" + n + "_OPTIONS";
    return "CAM_DISP_D" + n + "_" + (blockB ? kBlockB[k] : kBlockA[k]);
}

const std::vector<CamField>& CamFields()
{
    static const std::vector<CamField> fields = [] {
        std::vector<CamField> all(std::begin(kPlainFields), std::end(kPlainFields));
        const auto& names = DispFieldNames();
        size_t i = 0;
        for (int d = 0; d < kCamDispensers; ++d)
            for (int b = 0; b < 2; ++b)
                for (int k = 0; k < 7; ++k)
                    all.push_back({names[i++].c_str(), b ? CamDispBlockBOffset(d, k) : CamDispBlockAOffset(d, k)});
        std::sort(all.begin(), all.end(), [](const CamField& a, const CamField& b) { return a.offset < b.offset; });
        return all;
    }();
    return fields;
}

const CamField* FindCamField(const std::string& name)
{
    for (const CamField& f : CamFields())
        if (name == f.name)
            return &f;
    return nullptr;
}

int CamFieldOffset(const std::string& name, int index)
{
    const CamField* f = FindCamField(name);
    if (!f || index < 0 || index >= f->words)
        return -1;
    return f->offset + 4 * index;
}

const std::vector<CamReservedRange>& CamReservedRanges()
{
    static const std::vector<CamReservedRange> ranges = {
        {232, 867},   {1212, 1227}, {1272, 1275}, {1280, 1283}, {1296, 1299}, {1324, 2347},
        {2392, 2415}, {2456, 2479}, {2520, 2543}, {2544, 5011}, {5144, 5151}, {5272, 5279},
    };
    return ranges;
}

const RecordLayout& CamParamsLayout()
{
    static const RecordLayout layout = [] {
        std::vector<RecordField> rows;
        for (const CamField& f : CamFields()) {
            const RecordField row = field::S32(f.name, f.offset);
            rows.push_back(f.words > 1 ? row.Array(f.words) : row);
        }
        return RecordLayout("CamParams", kCamParamsSize, std::move(rows));
    }();
    return layout;
}
