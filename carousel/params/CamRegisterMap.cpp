#include "carousel/params/CamRegisterMap.h"

#include "app/Settings.h"
#include "carousel/params/CamAngleUnit.h"
#include "link/Exchange.h"
#include "platform/Clock.h"

namespace {

// One row of the map. A row with repeat > 1 is an array: register reg +
// i * regStep, word offset + 4i, i = 0..repeat-1.
struct MapRow {
    int step;
    uint16_t reg;
    int count;
    int offset;
    CamCoding coding;
    const char* field;
    int repeat = 1;
    int regStep = 1;
};

using C = CamCoding;

// The machine part up to the rotation table, in transfer order.
const MapRow kMachineRows[] = {
    {1, 0x6081, 1, 0, C::Plain, "CAM_NUM_PLATES"},
    {2, 0x6402, 1, 228, C::Plain, "CAM_MACHINE_MASTER"},
    {3, 0x6401, 1, 872, C::Plain, "CAM_CAROUSEL_CIRCUMF"},
    {4, 0x6403, 1, 876, C::Plain, "CAM_CAROUSEL_CONTROL"},
    {5, 0x6404, 1, 920, C::Plain, "CAM_CAROUSEL_MAX_SPEED"},
    {6, 0x6082, 1, 4, C::Plain, "CAM_MASTER_ENC_RES"},
    {7, 0x6001, 1, 8, C::Plain, "CAM_MASTER_ENCODER_OFFSET"},
    {8, 0x6083, 1, 12, C::Plain, "CAM_PLATE_GEAR_RATIO"},
    {9, 0x6080, 1, 188, C::Plain, "CAM_BUS_TYPE"},
    {10, 0x676E, 1, 1152, C::Variant, "CAM_NEW_CONF"},
    {11, 0x602C, 1, 184, C::Plain, "CAM_PLATE_SHIFT"},
    {12, 0x60C0, 1, 164, C::Plain, "CAM_CHECK_CAN_DEVICES"},
    {13, 0x60C9, 1, 168, C::Plain, "CAM_SIGNAL_CAN_ERRORS"},
    {14, 0x6804, 2, 16, C::Plain, "CAM_PROD_TARGET_LIMIT"},
    {15, 0x60C8, 1, 192, C::Plain, "CAM_START_AT_SWITCHON"},
    {16, 0x60B8, 1, 116, C::Plain, "CAM_PROD_SENSOR_ENABLE"},
    {17, 0x60B9, 1, 120, C::Plain, "CAM_PROD_SENSOR_IN_LEVEL"},
    {18, 0x608C, 1, 124, C::Plain, "CAM_PROD_SENSOR_START_ANGLE"},
    {19, 0x608D, 1, 128, C::Plain, "CAM_PROD_SENSOR_END_ANGLE"},
    {20, 0x60BA, 1, 132, C::Plain, "CAM_ORIENTATION_ENABLE"},
    {21, 0x60A6, 1, 204, C::Plain, "CAM_ORIENTATION_START_ANGLE"},
    {22, 0x60A9, 1, 212, C::Plain, "CAM_ORIENTATION2_START_ANGLE"},
    {23, 0x60AB, 1, 220, C::Plain, "CAM_ORIENTATION3_START_ANGLE"},
    {24, 0x60A7, 1, 208, C::Plain, "CAM_ORIENTATION_END_ANGLE"},
    {25, 0x60AA, 1, 216, C::Plain, "CAM_ORIENTATION2_END_ANGLE"},
    {26, 0x60AC, 1, 224, C::Plain, "CAM_ORIENTATION3_END_ANGLE"},
    {27, 0x60BB, 1, 136, C::Plain, "CAM_ORIENTATION_TYPE"},
    {28, 0x60BD, 1, 140, C::Plain, "CAM_ORIENTATION_IN1_LEVEL"},
    {29, 0x6029, 1, 144, C::Plain, "CAM_ORIENTATION1"},
    {30, 0x60BE, 1, 152, C::Plain, "CAM_ORIENTATION_IN2_LEVEL"},
    {31, 0x602A, 1, 148, C::Plain, "CAM_ORIENTATION2"},
    {32, 0x60BF, 1, 160, C::Plain, "CAM_ORIENTATION_IN3_LEVEL"},
    {33, 0x602B, 1, 156, C::Plain, "CAM_ORIENTATION3"},
    {34, 0x60C4, 1, 172, C::Plain, "CAM_ABS_ENC_ENABLE"},
    {35, 0x60C2, 1, 176, C::Plain, "CAM_ABS_ENC_MISSING_ACT"},
    {36, 0x60C3, 1, 180, C::Plain, "CAM_ABS_ENC_DIRECTION"},
    {37, 0x60CA, 1, 196, C::Plain, "CAM_PLATE_POWERCUT_ENABLE"},
    {38, 0x60CB, 1, 200, C::Plain, "CAM_PLATE_POWERCUT_IN_LEVEL"},
    {39, 0x6028, 1, 20, C::Plain, "CAM_LABEL_LENGTH"},
    {40, 0x60B0, 1, 24, C::Plain, "CAM_HOMING_ENABLE"},
    {41, 0x60B1, 1, 28, C::Plain, "CAM_HOMING_INPUT_TYPE"},
    {42, 0x60B2, 1, 32, C::Plain, "CAM_HOMING_INPUT_LEVEL"},
    {43, 0x6002, 1, 36, C::Plain, "CAM_HOMING_START_ANGLE"},
    {44, 0x6003, 1, 40, C::Plain, "CAM_HOMING_END_ANGLE"},
    {45, 0x6004, 1, 44, C::Plain, "CAM_HOMING_OFFSET"},
    {46, 0x608E, 1, 48, C::Plain, "CAM_HOMING_OFFSET_ADJ"},
    {47, 0x6005, 1, 52, C::Plain, "CAM_HOMING_OVERRUN"},
    {48, 0x6084, 1, 56, C::Plain, "CAM_HOMING_ACC"},
    {49, 0x6085, 1, 60, C::Plain, "CAM_HOMING_DEC"},
    {50, 0x6800, 2, 64, C::Plain, "CAM_HOMING_VELOCITY"},
    {51, 0x6150, 1, 5152, C::Plain, "CAM_HOMING_OFFSETS", kCamPlates},
    {52, 0x60B3, 1, 68, C::NickFind, "CAM_NICK_FIND_ENABLE"},
    {53, 0x60B4, 1, 72, C::Plain, "CAM_NICK_FIND_TYPE"},
    {54, 0x60B5, 1, 76, C::Plain, "CAM_NICK_FIND_INPUT_LEVEL"},
    {55, 0x60B6, 1, 80, C::Plain, "CAM_NICK_FIND_DIR"},
    {56, 0x60C1, 1, 112, C::Plain, "CAM_RESTART_NO_NICK"},
    {57, 0x6006, 1, 84, C::Plain, "CAM_NICK_FIND_START_ANGLE"},
    {58, 0x602F, 1, 5016, C::Plain, "CAM_NICK_FIND_START_ANGLE2"},
    {59, 0x6007, 1, 88, C::Plain, "CAM_NICK_FIND_END_ANGLE"},
    {60, 0x6030, 1, 5020, C::Plain, "CAM_NICK_FIND_END_ANGLE2"},
    {61, 0x6008, 1, 92, C::Plain, "CAM_NICK_FIND_OFFSET"},
    {62, 0x64B8, 1, 5024, C::Plain, "CAM_NICK_FIND_ADJ", kCamPlates},
    {63, 0x6009, 1, 96, C::Plain, "CAM_NICK_FIND_OVERRUN"},
    {64, 0x6088, 1, 100, C::Plain, "CAM_NICK_FIND_ACC"},
    {65, 0x6089, 1, 104, C::Plain, "CAM_NICK_FIND_DEC"},
    {66, 0x6802, 2, 108, C::Plain, "CAM_NICK_FIND_VELOCITY"},
    {67, 0x60CC, 1, 5280, C::Plain, "CAM_BOS_ENABLE"},
    {68, 0x60CD, 1, 5284, C::Plain, "CAM_BOS_ADJUST_SPEED"},
    {69, 0x6143, 1, 5288, C::Plain, "CAM_BOS_START_ADJUST_ROTATION"},
    {70, 0x6144, 1, 5292, C::Plain, "CAM_BOS_END_ADJUST_ROTATION"},
    {71, 0x6145, 1, 5296, C::Plain, "CAM_BOS_OFFSET_ADJUST_ROTATION"},
    {72, 0x6146, 1, 5300, C::SignExtended, "CAM_BOS_ANGLE_ROTATION"},
    {73, 0x614A, 1, 5304, C::Plain, "CAM_BOS_START_CHECK_ROTATION"},
    {74, 0x614B, 1, 5308, C::Plain, "CAM_BOS_END_CHECK_ROTATION"},
    {75, 0x60D0, 1, 5312, C::Plain, "CAM_BOS_START_PRECHECK_ROTATION"},
    {76, 0x60D1, 1, 5316, C::Plain, "CAM_BOS_STOP_PRECHECK_ROTATION"},
    {77, 0x60CE, 1, 5320, C::Plain, "CAM_BOS_PRECHECK_ACCELERATION"},
    {78, 0x60CF, 1, 5324, C::Plain, "CAM_BOS_PRECHECK_DECELERATION"},
    {79, 0x60A8, 1, 1228, C::Plain, "CAM_PLATE_ZUNA_CODE"},
    {80, 0x60C6, 1, 1256, C::Plain, "CAM_PLATE_USE_FDB"},
    {81, 0x6096, 1, 1244, C::Plain, "CAM_NOMINAL_CURRENT"},
    {82, 0x680A, 2, 1276, C::Plain, "CAM_MAX_PROFILE_VELOCITY"},
    {83, 0x6091, 1, 1284, C::Plain, "CAM_PROFILE_ACCELERATION"},
    {84, 0x6092, 1, 1288, C::Plain, "CAM_PROFILE_DECELERATION"},
    {85, 0x6093, 1, 1232, C::Plain, "CAM_MIN_CURRENT_OPEN"},
    {86, 0x6094, 1, 1236, C::Plain, "CAM_MAX_CURRENT_OPEN"},
    {87, 0x6095, 1, 1240, C::Plain, "CAM_BOOST_CURRENT_OPEN"},
    {88, 0x609B, 1, 1260, C::Plain, "CAM_MIN_CURRENT_FBACK"},
    {89, 0x609C, 1, 1264, C::Plain, "CAM_MAX_CURRENT_FBACK"},
    {90, 0x609D, 1, 1268, C::Plain, "CAM_BOOST_CURRENT_FBACK"},
    {91, 0x6806, 2, 1248, C::Plain, "CAM_MOTOR_R"},
    {92, 0x6808, 2, 1252, C::Plain, "CAM_MOTOR_L"},
    {93, 0x60A5, 1, 1320, C::Plain, "CAM_FEEDBACK_PPR"},
    {94, 0x609E, 1, 1292, C::Plain, "CAM_FEEDBACK_MAX_DISPL"},
    {95, 0x609F, 1, 1300, C::Plain, "CAM_FEEDBACK_KP"},
    {96, 0x60A1, 1, 1304, C::Plain, "CAM_FEEDBACK_KV"},
    {97, 0x60A2, 1, 1308, C::Plain, "CAM_FEEDBACK_KI"},
    {98, 0x60A3, 1, 1312, C::Plain, "CAM_FEEDBACK_KI_LIMIT"},
    {99, 0x60A4, 1, 1316, C::Plain, "CAM_FEEDBACK_KFFW"},
    {100, 0x60C5, 1, 2348, C::Plain, "CAM_USE_ROTATIONS_TABLE"},
};

// Steps 101..103: the rotation rows, each row's start, end and rotation together.
const MapRow kRotationColumns[] = {
    {101, 0x600A, 1, 2352, C::Plain, "CAM_ROT_START", kCamRotationRows, 3},
    {102, 0x600B, 1, 2416, C::Plain, "CAM_ROT_END", kCamRotationRows, 3},
    {103, 0x600C, 1, 2480, C::SignExtended, "CAM_ROT_ANGLE", kCamRotationRows, 3},
};

const MapRow kNetworkRows[] = {
    {104, 0x3A80, 2, 5332, C::Network, "IP_ADDR"},
    {105, 0x3A82, 2, 5336, C::Network, "IP_GW"},
    {106, 0x3A84, 2, 5340, C::Network, "IP_NETMASK"},
};

// The dispenser part before the blocks.
const MapRow kDispenserCommonRows[] = {
    {107, 0x6400, 1, 868, C::Plain, "CAM_DISP_PRESENT"},
    {108, 0x6410, 1, 880, C::Plain, "CAM_DISP_MOT_PULLEY"},
    {109, 0x6411, 1, 884, C::Plain, "CAM_DISP_ROLL_PULLEY"},
    {110, 0x6412, 1, 888, C::Plain, "CAM_DISP_ROLL_DIAMETER"},
    {111, 0x6980, 2, 892, C::Plain, "CAM_DISP_SPEED_MAX"},
    {112, 0x6982, 2, 896, C::Plain, "CAM_DISP_TEST_VEL"},
    {113, 0x6413, 1, 900, C::Plain, "CAM_DISP_MIN_CURRENT"},
    {114, 0x6414, 1, 904, C::Plain, "CAM_DISP_MAX_CURRENT"},
    {115, 0x6415, 1, 908, C::Plain, "CAM_DISP_BOOST_CURRENT"},
    {116, 0x6416, 1, 912, C::Plain, "CAM_DISP_ACCELERATION"},
    {117, 0x6417, 1, 916, C::Plain, "CAM_DISP_DECELERATION"},
};

const MapRow kCarouselSpeedRow = {153, 0x632F, 1, 1148, C::Plain, "CAM_CAROUSEL_SPEED"};

constexpr uint16_t kDispBlockARegister = 0x6302;
constexpr uint16_t kDispBlockBRegister = 0x6330;
constexpr int kDispRegisterStride = 9;
constexpr int kDispBlockWords = 7;
constexpr int kFirstBlockAStep = 118;
constexpr int kFirstBlockBStep = 154;

constexpr int kNickFindAdjustStep = 62;
constexpr int kSentAfterStep = 66;

void AddRow(std::vector<CamTransfer>& plan, const MapRow& row, int i)
{
    std::string name = row.field;
    if (row.repeat > 1)
        name += "[" + std::to_string(i) + "]";
    plan.push_back({row.step, uint16_t(row.reg + i * row.regStep), row.count, row.offset + 4 * i, row.coding,
                    std::move(name), &CamParamsLayout().Field(row.field), i});
}

void AddRows(std::vector<CamTransfer>& plan, const MapRow& row)
{
    for (int i = 0; i < row.repeat; ++i)
        AddRow(plan, row, i);
}

// Field-major: for each word k, dispensers 1..5.
void AddDispenserBlock(std::vector<CamTransfer>& plan, bool blockB)
{
    const uint16_t first = blockB ? kDispBlockBRegister : kDispBlockARegister;
    const int firstStep = blockB ? kFirstBlockBStep : kFirstBlockAStep;
    int step = firstStep;
    for (int k = 0; k < kDispBlockWords; ++k)
        for (int d = 0; d < kCamDispensers; ++d) {
            std::string name = CamDispFieldName(d, blockB, k);
            const RecordField* row = &CamParamsLayout().Field(name);
            plan.push_back({step++, uint16_t(first + kDispRegisterStride * d + k), 1, row->offset, C::Plain,
                            std::move(name), row, 0});
        }
}

void AddMachinePart(std::vector<CamTransfer>& plan, CamDirection direction)
{
    const MapRow* nickAdjust = nullptr;
    for (const MapRow& row : kMachineRows) {
        if (row.step == kNickFindAdjustStep && direction == CamDirection::Send) {
            nickAdjust = &row;
            continue;
        }
        AddRows(plan, row);
        if (row.step == kSentAfterStep && nickAdjust)
            AddRows(plan, *nickAdjust);
    }
    for (int i = 0; i < kCamRotationRows; ++i)
        for (const MapRow& column : kRotationColumns)
            AddRow(plan, column, i);
    for (const MapRow& row : kNetworkRows)
        AddRows(plan, row);
}

void AddDispenserPart(std::vector<CamTransfer>& plan)
{
    for (const MapRow& row : kDispenserCommonRows)
        AddRows(plan, row);
    AddDispenserBlock(plan, false);
    AddRows(plan, kCarouselSpeedRow);
    AddDispenserBlock(plan, true);
}

uint8_t Unit()
{
    return uint8_t(Settings.BoardNodeId);
}

int g_lastFailedStep = 0;

int WriteOne(uint16_t reg, uint16_t value)
{
    return WriteRegs(Unit(), reg, 1, &value);
}

int StoreCommand(uint16_t reg, uint32_t waitMs)
{
    if (WriteOne(reg, 1) != 0)
        return 1;
    TheClock().Sleep(waitMs);
    return 0;
}

} // namespace

std::vector<CamTransfer> CamTransferPlan(CamDirection direction, bool dispenserOnly)
{
    std::vector<CamTransfer> plan;
    if (!dispenserOnly)
        AddMachinePart(plan, direction);
    AddDispenserPart(plan);
    return plan;
}

void DecodeCamRegister(const CamTransfer& t, uint32_t value, CamParamsRecord& record)
{
    const auto set = [&](int64_t word) { record.Set(*t.row, word, t.index); };
    switch (t.coding) {
    case C::Variant:
        set(value != 0 ? 1 : 0);
        return;
    case C::NickFind:
        set(value != 0 ? 1 : 0);
        record.Set("CAM_NICK_FIND_ODD_ANGLES", value == 2 ? 1 : 0);
        return;
    case C::SignExtended:
        set(int16_t(uint16_t(value)));
        return;
    case C::Plain:
    case C::Network:
        set(t.count == 1 ? int32_t(value & 0xFFFF) : int32_t(value));
        return;
    }
}

uint32_t EncodeCamRegister(const CamTransfer& t, const CamParamsRecord& record)
{
    const uint32_t word = uint32_t(record.Get(*t.row, t.index));
    switch (t.coding) {
    case C::Variant:
        return word != 0 ? kCamVariantZdtValue : 0;
    case C::NickFind:
        if (word == 0)
            return 0;
        return record.Get("CAM_NICK_FIND_ODD_ANGLES") != 0 ? 2 : 1;
    case C::Plain:
    case C::SignExtended:
    case C::Network:
        break;
    }
    return t.count == 1 ? (word & 0xFFFF) : word;
}

bool CamTransferIsSent(const CamTransfer& t, const CamParamsRecord& record)
{
    if (t.coding != C::Network)
        return true;
    return record.Get("CAM_NEW_CONF") != 0 && record.Get("CAM_ZDT_CHANGE_IP_ADDR") != 0;
}

int ReadCamParams(int dispenserOnly)
{
    g_lastFailedStep = 0;
    CamParamsRecord copy = CamParams;
    int tenths = CamAngleTenths;
    const auto read = [&](const std::vector<CamTransfer>& plan) {
        for (const CamTransfer& t : plan) {
            if (ReadRegs(Unit(), t.reg, uint16_t(t.count)) != 0) {
                g_lastFailedStep = t.step;
                return false;
            }
            DecodeCamRegister(t, RegValue, copy);
        }
        return true;
    };
    if (!dispenserOnly) {
        std::vector<CamTransfer> machine;
        AddMachinePart(machine, CamDirection::Read);
        if (!read(machine))
            return 1;
        tenths = ReadAngleResolution();
    }
    std::vector<CamTransfer> dispensers;
    AddDispenserPart(dispensers);
    if (!read(dispensers))
        return 1;
    CamParams = copy;
    if (!dispenserOnly) {
        CamAngleTenths = uint8_t(tenths);
        NotifyAngleUnit(CamAngleTenths);
    }
    return 0;
}

int SendCamParams(int dispenserOnly)
{
    g_lastFailedStep = 0;
    for (const CamTransfer& t : CamTransferPlan(CamDirection::Send, dispenserOnly != 0)) {
        if (!CamTransferIsSent(t, CamParams))
            continue;
        const uint32_t value = EncodeCamRegister(t, CamParams);
        int result;
        if (t.count == 1) {
            const uint16_t one = uint16_t(value);
            result = WriteRegs(Unit(), t.reg, 1, &one);
        } else {
            result = WriteRegs(Unit(), t.reg, 2, &value);
        }
        if (result != 0) {
            g_lastFailedStep = t.step;
            return 1;
        }
    }
    return 0;
}

int CamLastFailedStep()
{
    return g_lastFailedStep;
}

int CommitCamParams()
{
    return StoreCommand(kCamCommitRegister, 3000);
}

int StoreDispParams()
{
    return StoreCommand(kCamStoreDispRegister, 1000);
}

int RestoreFactoryDefaults()
{
    return StoreCommand(kCamFactoryRegister, 3000);
}
