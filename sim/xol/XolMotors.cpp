/*
 * Simulates the three motors' drive and error registers. A write that touches the go register
 * 0x4105 applies one command to all three drive words and logs it. A write to a control register
 * with bit 2 set clears that motor's error word. LoadDefaults writes a fixed table of start
 * values, including the drive and error words. AttachXolMotors loads that table first and then
 * hooks one shared behaviour on the command block and on each control register, so the command log
 * and the alarm-reset count cover all of them.
 */
#include "sim/xol/XolMotors.h"

namespace {

struct Motor {
    uint16_t drive;
    uint16_t error;
    uint16_t control;
};
// The entries are in the order M1, M3, M4. M1's error register sits below its drive register,
// while the steppers' error registers sit above theirs.
constexpr Motor kMotors[] = {{0x1202, 0x1201, 0x1203}, {0x1402, 0x1403, 0x1404}, {0x1302, 0x1303, 0x1304}};

constexpr uint16_t kRunning = 0x0001;
constexpr uint16_t kBackward = 0x0002;
constexpr uint16_t kTargetReached = 0x1000;
constexpr uint16_t kAlarmReset = 0x0004;

// {register, count, value}
struct Start {
    uint16_t reg;
    int count;
    uint32_t value;
};
// Entries with count 2 go through SetValue32 into two registers; the rest are truncated to 16 bits
// and go into a single register.
constexpr Start kStarts[] = {
    // M3 and M4
    {0x1011, 1, 5}, {0x1010, 1, 40}, {0x1014, 1, 100}, {0x1015, 2, 4000}, {0x1017, 2, 2500},
    {0x1009, 2, 0}, {0x1019, 1, 200}, {0x101A, 1, 250}, {0x1026, 1, 16}, {0x1000, 2, 0xFFFFFC18},
    {0x1311, 1, 7}, {0x1310, 1, 35}, {0x1314, 1, 120}, {0x1315, 2, 3800}, {0x1317, 2, 2000},
    {0x1309, 2, 0}, {0x1319, 1, 180}, {0x131A, 1, 180}, {0x1326, 1, 8}, {0x1300, 2, 12800},
    // M1
    {0x1414, 1, 10}, {0x1415, 2, 300000}, {0x1417, 2, 150000}, {0x1409, 2, 0}, {0x1419, 1, 500},
    {0x141A, 1, 500}, {0x1426, 1, 0}, {0x1400, 2, 36000}, {0x1027, 1, 4}, {0x1410, 1, 500},
    {0x1411, 1, 4000}, {0x1412, 1, 6000}, {0x1413, 1, 3500}, {0x1408, 1, 820},
    {0x1203, 1, 0x0001}, {0x2202, 1, 0x0010}, {0x2203, 1, 0x0000},
    {0x1202, 1, 0x2000}, {0x1201, 1, 0x0020}, {0x1402, 1, 0}, {0x1403, 1, 0}, {0x1302, 1, 0}, {0x1303, 1, 0x0008},
    // M1 feedback settings, limits and status
    {0x2820, 1, 0x0202}, {0x2808, 2, 20000}, {0x282E, 2, 5000}, {0x2826, 1, 300}, {0x282A, 1, 1500},
    {0x2828, 1, 3000}, {0x2814, 1, 800}, {0x2813, 1, 50}, {0x2816, 1, 5000}, {0x282C, 1, 2},
    {0x2806, 2, 0}, {0x2824, 1, 0}, {0x281A, 2, 0xFFFFFFF6}, {0x2830, 2, 14}, {0x2822, 1, 0x8004},
    // M1 motor and sensors
    {0x2000, 2, 1250}, {0x2002, 2, 3400}, {0x2004, 2, 1262}, {0x2006, 2, 3391},
    {0x290A, 2, 0x00462315}, {0x290D, 2, 0x00462315},
};

} // namespace

void SimXolMotors::LoadDefaults(SimUnit& unit)
{
    for (const Start& s : kStarts) {
        if (s.count == 2)
            unit.SetValue32(s.reg, s.value);
        else
            unit.Set(s.reg, uint16_t(s.value));
    }
}

void SimXolMotors::AfterWrite(SimUnit& unit, uint16_t first, uint16_t count)
{
    // True when the written block includes reg.
    const auto touches = [&](uint16_t reg) { return first <= reg && uint32_t(first) + count > reg; };
    if (touches(0x4105)) {
        // Code, steps and go are read from the unit after the write, so a write of go alone reuses
        // the code and steps left by earlier writes.
        const Command c{unit.Get(0x4101), unit.Value32(0x4102), unit.Get(0x4105)};
        m_commands.push_back(c);
        for (const Motor& m : kMotors) {
            uint16_t drive = unit.Get(m.drive);
            // Example: with go 1 and code 3, a drive word of 0x1000 becomes 0x0003, with running
            // and backward set and target reached cleared.
            if (c.go == 1) {
                drive = uint16_t((drive | kRunning) & ~kTargetReached);
                drive = (c.code == 1 || c.code == 3) ? uint16_t(drive | kBackward) : uint16_t(drive & ~kBackward);
            } else {
                // Any go other than 1 stops the motor: 0x0003 becomes 0x1002, and the backward bit
                // is kept.
                drive = uint16_t((drive & ~kRunning) | kTargetReached);
            }
            unit.Set(m.drive, drive);
        }
    }
    for (const Motor& m : kMotors)
        if (touches(m.control) && (unit.Get(m.control) & kAlarmReset)) {
            unit.Set(m.error, 0);
            ++m_alarmResets;
        }
}

void AttachXolMotors(SimUnit& unit)
{
    SimXolMotors::LoadDefaults(unit);
    // One instance serves every hooked range, so Commands and AlarmResets gather the writes from
    // all of them.
    auto motors = std::make_shared<SimXolMotors>();
    unit.AddBehaviour(SimXolMotors::kCommandFirst, SimXolMotors::kCommandLast, motors);
    for (const Motor& m : kMotors)
        unit.AddBehaviour(m.control, m.control, motors);
}
