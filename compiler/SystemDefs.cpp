// Symbolic argument names and interrupt vector names of the three board
// families. The KXR rows are the base; the QMZ and XOL00CT boards add a copy of
// the motion rows for each of their motors, two motor-curve names and the
// edge-input names. The rows are written when the program is built
// (compiler/TableImage.h).
#include "compiler/BuiltinTables.h"

#include <string_view>

namespace {

// The comparison codes of IF, IF_BITSET and IF_BITRESET.
constexpr SystemDefInfo kComparisons[] = {
    {"=", 0}, {"<>", 1}, {"<", 2}, {">", 3}, {"<=", 4}, {">=", 5},
};

// Movement types of MOV and the remote motor commands.
constexpr SystemDefInfo kMotionModes[] = {
    {"FREE_FW", 0}, {"FREE_BW", 1}, {"STEPS_FW", 2}, {"STEPS_BW", 3}, {"QUOTE", 4},
    {"TARGET", 4}, {"STEPS_ABS", 5}, {"AUTO", 6}, {"AUTO1", 7}, {"AUTO2", 8},
    {"SYNC_FREE_FW", 20}, {"SYNC_FREE_BW", 21}, {"SYNC_STEPS_FW", 22}, {"SYNC_STEPS_BW", 23},
    {"SYNC_QUOTE", 24}, {"SYNC_TARGET", 24}, {"SYNC_STEPS_ABS", 25}, {"SYNC_AUTO", 26},
};

// Stop types of STOP and the remote motor commands.
constexpr SystemDefInfo kRampModes[] = {
    {"NO_RAMP", 0}, {"WITH_RAMP", 1}, {"WITH_STEPS", 2},
    {"SYNC_NO_RAMP", 20}, {"SYNC_WITH_RAMP", 21}, {"SYNC_WITH_STEPS", 22},
};

constexpr SystemDefInfo kSwitchesAndDirections[] = {
    {"DISABLE", 0}, {"ENABLE", 1}, {"ENABLE_MATCH", 2}, {"OFF", 0}, {"ON", 1},
    {"NO", 0}, {"YES", 1}, {"FORWARD", 0}, {"BACKWARD", 1},
};

constexpr SystemDefInfo kMotorCurves[] = {
    {"TRADITIONAL", 0}, {"SINUSOIDAL", 1},
};

constexpr SystemDefInfo kStatesAndPriorities[] = {
    {"OPEN", 0}, {"CLOSE", 1}, {"MONODIRECTIONAL", 0}, {"BIDIRECTIONAL", 1}, {"NEXT", 1},
    {"TRUE", 1}, {"FALSE", 0}, {"MIN_PRIORITY", 0}, {"MAX_PRIORITY", 7},
};

constexpr SystemDefInfo kNetworkTypesAndTasks[] = {
    {"OPERATIONAL", 5}, {"PRE_OPERATIONAL", 127}, {"PREPARED", 4}, {"STOPPED", 4},
    {"MONODIRECTIONAL_SPEED", 3}, {"BIDIRECTIONAL_SPEED", 4}, {"MONODIRECTIONAL_1", 10},
    {"BIDIRECTIONAL_1", 11}, {"MONODIRECTIONAL_2", 20}, {"BIDIRECTIONAL_2", 21},
    {"TYPE_BOOL", 0}, {"TYPE_SINT", 1}, {"TYPE_USINT", 2}, {"TYPE_INT", 3}, {"TYPE_UINT", 4},
    {"TYPE_DINT", 5}, {"TYPE_REAL", 6}, {"TASK_TIMEOUT", 0}, {"TASK_INTERVAL", 1}, {"TASK_SIG", 2},
};

// A motor of a board: the suffix of its motion names and the offset of their
// values.
struct MotorSuffix {
    const char* Suffix;
    int32_t Offset;
};

constexpr MotorSuffix kQmzMotionMotors[] = {
    {"_A", 0}, {"_B", 100}, {"_C", 200}, {"_D", 300}, {"_S", 400}, {"_E", 500}, {"_F", 600},
};
constexpr MotorSuffix kXolMotionMotors[] = {
    {"_M3", 0}, {"_M4", 100}, {"_M1", 200},
};

// Appends rows to an image: the built-in rows, and names built from parts.
class RowWriter {
public:
    constexpr explicit RowWriter(ImageWriter& out) : m_out(out) {}

    constexpr void Add(std::string_view name, int32_t value) { m_out.Add(name, value); }
    constexpr void AddJoined(std::initializer_list<std::string_view> parts, int32_t value) { m_out.Add(parts, value); }
    // NAME[index]
    constexpr void AddIndexed(std::string_view name, std::string_view index, int32_t value)
    {
        AddJoined({name, "[", index, "]"}, value);
    }
    constexpr void AddIndexed(std::string_view name, int index, int32_t value)
    {
        AddIndexed(name, DecimalDigits(index), value);
    }
    constexpr void AddAll(std::span<const SystemDefInfo> rows)
    {
        for (const SystemDefInfo& row : rows)
            Add(row.Name, row.Value);
    }
    // The rows again for every motor, with its suffix and value offset.
    constexpr void AddPerMotor(std::span<const SystemDefInfo> rows, std::span<const MotorSuffix> motors)
    {
        for (const MotorSuffix& motor : motors) {
            for (const SystemDefInfo& row : rows)
                AddJoined({row.Name, motor.Suffix}, row.Value + motor.Offset);
        }
    }

private:
    ImageWriter& m_out;
};

// RISING_EDGE_INPUT[1] 0, FALLING_EDGE_INPUT[1] 1 .. FALLING_EDGE_INPUT[6] 11.
constexpr void AddEdgeInputNames(RowWriter& rows)
{
    for (int input = 1; input <= 6; ++input) {
        rows.AddIndexed("RISING_EDGE_INPUT", input, 2 * (input - 1));
        rows.AddIndexed("FALLING_EDGE_INPUT", input, 2 * (input - 1) + 1);
    }
}

// Vectors every board starts with: the network management and system vectors,
// then the timers under two names each.
constexpr void AddCommonVectors(RowWriter& rows)
{
    rows.Add("VECTOR_NMM_CAN1", 0);
    rows.Add("VECTOR_NMM_CAN2", 1);
    for (int i = 2; i <= 15; ++i)
        rows.AddIndexed("VECTOR_SYSTEM", i, i);
    for (int i = 0; i <= 15; ++i)
        rows.AddIndexed("TIMER", i, 20 + i);
    for (int i = 0; i <= 15; ++i)
        rows.AddIndexed("VECTOR_TIMER", i, 20 + i);
}

// Rising and falling edge vectors of the inputs of banks 0 .. lastBank.
constexpr void AddInputEdgeVectors(RowWriter& rows, int lastBank)
{
    for (int bank = 0; bank <= lastBank; ++bank) {
        const DecimalDigits b(bank);
        for (int i = 0; i <= 15; ++i) {
            const int32_t value = 300 + 32 * bank + 2 * i;
            const DecimalDigits input(i);
            rows.AddJoined({"VECTOR_RISING_EDGE_B", b, "_INPUT[", input, "]"}, value);
            rows.AddJoined({"VECTOR_FALLING_EDGE_B", b, "_INPUT[", input, "]"}, value + 1);
        }
    }
}

// The QMZ keyboard's key edges share the numbers of the bank 2 and 3 inputs.
constexpr void AddKeyEdgeVectors(RowWriter& rows)
{
    for (int j = 0; j <= 31; ++j) {
        rows.AddIndexed("VECTOR_RISING_EDGE_KEY", j, 364 + 2 * j);
        rows.AddIndexed("VECTOR_FALLING_EDGE_KEY", j, 365 + 2 * j);
    }
}

struct MotorVectorBase {
    const char* Motor;
    int32_t Base;
};

constexpr MotorVectorBase kQmzVectorMotors[] = {
    {"A", 500}, {"B", 516}, {"C", 532}, {"D", 548}, {"S", 564}, {"E", 580}, {"F", 680},
};
constexpr MotorVectorBase kXolVectorMotors[] = {
    {"M3", 500}, {"M4", 516}, {"M1", 532},
};

constexpr const char* kMotorEvents[] = {
    "VECTOR_MOTOR_RUNNING", "VECTOR_MOTOR_STOPPED", "VECTOR_MOTOR_BUSY_ON", "VECTOR_MOTOR_BUSY_OFF",
    "VECTOR_MOTOR_STAND_BY", "VECTOR_MOTOR_IMPACT_ERROR", "VECTOR_MOTOR_FEEDBACK_ERROR",
    "VECTOR_MOTOR_SENSOR_ERROR", "VECTOR_MOTOR_FREE_8", "VECTOR_MOTOR_FREE_9", "VECTOR_MOTOR_FREE_10",
    "VECTOR_MOTOR_FREE_11", "VECTOR_MOTOR_FREE_12", "VECTOR_MOTOR_FREE_13", "VECTOR_MOTOR_FREE_14",
    "VECTOR_MOTOR_FREE_15",
};

// Sixteen event vectors per motor, numbered from the motor's base.
constexpr void AddMotorVectors(RowWriter& rows, std::span<const MotorVectorBase> motors)
{
    for (const MotorVectorBase& motor : motors) {
        int32_t value = motor.Base;
        for (const char* event : kMotorEvents)
            rows.AddIndexed(event, motor.Motor, value++);
    }
}

template <uint32_t Board>
constexpr void WriteSystemDefs(ImageWriter& out)
{
    RowWriter rows(out);
    constexpr bool kxr = Board == kBoardKxr;
    const std::span<const MotorSuffix> motors =
        Board == kBoardQmz ? std::span<const MotorSuffix>(kQmzMotionMotors)
                           : std::span<const MotorSuffix>(kXolMotionMotors);
    rows.AddAll(kComparisons);
    rows.AddAll(kMotionModes);
    if (!kxr)
        rows.AddPerMotor(kMotionModes, motors);
    rows.AddAll(kRampModes);
    if (!kxr)
        rows.AddPerMotor(kRampModes, motors);
    rows.AddAll(kSwitchesAndDirections);
    if (!kxr)
        rows.AddAll(kMotorCurves);
    rows.AddAll(kStatesAndPriorities);
    if (!kxr)
        AddEdgeInputNames(rows);
    rows.AddAll(kNetworkTypesAndTasks);
}

template <uint32_t Board>
constexpr void WriteVectors(ImageWriter& out)
{
    RowWriter rows(out);
    AddCommonVectors(rows);
    switch (Board) {
    case kBoardKxr:
        AddInputEdgeVectors(rows, 3);
        break;
    case kBoardQmz:
        AddInputEdgeVectors(rows, 3);
        AddKeyEdgeVectors(rows);
        AddMotorVectors(rows, kQmzVectorMotors);
        break;
    case kBoardXol:
        AddInputEdgeVectors(rows, 0);
        AddMotorVectors(rows, kXolVectorMotors);
        break;
    }
}

constexpr auto kKxrSystemDefs = MakeTableImage<WriteSystemDefs<kBoardKxr>>();
constexpr auto kQmzSystemDefs = MakeTableImage<WriteSystemDefs<kBoardQmz>>();
constexpr auto kXolSystemDefs = MakeTableImage<WriteSystemDefs<kBoardXol>>();
constexpr auto kKxrVectors = MakeTableImage<WriteVectors<kBoardKxr>>();
constexpr auto kQmzVectors = MakeTableImage<WriteVectors<kBoardQmz>>();
constexpr auto kXolVectors = MakeTableImage<WriteVectors<kBoardXol>>();

} // namespace

BoardTableImage SystemDefsImage(uint32_t board)
{
    return BoardImage<2 * kSystemDefTableSize, kKxrSystemDefs, kQmzSystemDefs, kXolSystemDefs>(board);
}

BoardTableImage VectorsImage(uint32_t board)
{
    return BoardImage<2 * kVectorTableSize, kKxrVectors, kQmzVectors, kXolVectors>(board);
}
