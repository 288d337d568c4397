// The head's command word, command bits, simulation flags, state texts and
// the service code; the commands against the simulated head on both links.
#include "platform/settings/ProgramSettings.h"
#include "panels/winding/TwCommands.h"
#include "panels/winding/TwParamTransfer.h"
#include "panels/winding/TwRegisters.h"
#include "tests/panels/winding/TwFixture.h"

#include <QSettings>

// Each word is the base plus the control bits: 0x6384 = Run 0x04 + mode 3 (0x300) + left 0x80 +
// rotation and right 0x6000, and 0x0704 = Run + mode 7 (0x700).
TEST(TwCommandWord, CombinesBaseAndControls)
{
    struct Case { uint32_t base; int rotation, mode; bool sx, dx; uint32_t word; } const cases[] = {
        {kTwIdle, 0, 0, false, false, 0x0000},
        {kTwRun, 1, 3, true, true, 0x6384},
        {kTwRun, 0, 7, false, false, 0x0704},
        {kTwAlarmReset, 0, 0, true, false, 0x8080},
        {kTwIdle, 1, 0, false, true, 0x6000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildTwCommandWord(c.base, c.rotation, c.mode, c.sx, c.dx), c.word) << std::hex << c.word;
}

// Only the named bit changes. Clearing bit 31 of all ones gives 0x7FFFFFFF, and setting an already
// clear bit leaves the others as they were.
TEST(TwCommandBits, ClearingTouchesOnlyThatBit)
{
    struct Case { uint32_t value; int bit; bool on; uint32_t result; } const cases[] = {
        {0x00018003, 0, false, 0x00018002}, {0x00018003, 16, false, 0x00008003}, {0x00000000, 15, true, 0x8000},
        {0xFFFFFFFF, 31, false, 0x7FFFFFFF}, {0x00010000, 1, true, 0x00010002},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithCommandBit(c.value, c.bit, c.on), c.result) << std::hex << c.value << " bit " << c.bit;
}

// Motor i maps to bit i+1 and drive i to bit i+5. Bits 1 to 8 are rewritten while bit 0 and bits 9
// and up are kept: 0x1FE with drives 0 and 3 set gives 0x120 (bits 5 and 8).
TEST(TwSimulationFlags, SetOnlyTheirBits)
{
    const bool m2[4] = {false, true, false, false};
    const bool none[4] = {};
    const bool d[4] = {true, false, false, true};
    EXPECT_EQ(WithSimulationFlags(0xFFFFFE01u, m2, none), 0xFFFFFE05u);
    EXPECT_EQ(WithSimulationFlags(0x1FEu, none, d), 0x120u);
}

// The result is value/divisor in its shortest form. Trailing zeros are dropped (1230/1000 is
// "1.23") and a whole result has no point. The int32 limits print every digit, so no precision is
// lost.
TEST(TwScaledValue, ShortestGeneralForm)
{
    struct Case { int32_t value; int divisor; const char* text; } const cases[] = {
        {12345, 100, "123.45"}, {12345678, 100, "123456.78"}, {100000000, 100, "1000000"}, {1234567, 1000, "1234.567"},
        {1230, 1000, "1.23"}, {-5, 1000, "-0.005"}, {-150, 100, "-1.5"}, {0, 1000, "0"}, {7, 100, "0.07"},
        {2147483647, 100, "21474836.47"}, {-2147483647 - 1, 1000, "-2147483.648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TwScaledText(c.value, c.divisor), QString::fromLatin1(c.text)) << c.value << " / " << c.divisor;
}

// State 7 is a named reserved slot. 15 and any larger value give the unknown text.
TEST(TwM1State, Texts)
{
    EXPECT_EQ(TwM1StateText(0), QStringLiteral("0 - Power Off"));
    EXPECT_EQ(TwM1StateText(7), QStringLiteral("7 - Reserved"));
    EXPECT_EQ(TwM1StateText(14), QStringLiteral("14 - Acceleration Backward"));
    EXPECT_EQ(TwM1StateText(15), QStringLiteral("<< Unknown >>"));
    EXPECT_EQ(TwM1StateText(0xFFFFFFFF), QStringLiteral("<< Unknown >>"));
}

// The typed text is compared after upper-casing it. A prefix, an extension or empty text does not
// match.
TEST(TwServiceCode, DefaultComparedUpperCase)
{
    struct Case { const char* typed; bool opens; } const cases[] = {
        {"VONKEPA", true}, {"vonkepa", true}, {"VonKepa", true}, {"VONKEP", false}, {"", false}, {"VONKEPAX", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TwServiceCodeMatches(QString::fromLatin1(c.typed)), c.opens) << c.typed;
}

// With no setting, the built-in guard is returned. A setting is parsed with its 0x prefix, and a
// setting that is not a number, including an empty one, makes the call return false.
TEST(TwCalibrationGuard, BuiltInUnlessSet)
{
    uint32_t guard = 0;
    EXPECT_TRUE(TwCalibrationGuard(guard));
    EXPECT_EQ(guard, 0x4C43414Cu);
    ProgramSettings::SetValue(QStringLiteral("ThreadWinding/LoadCellCalibrationGuard"), QStringLiteral("0xA5A5F00D"));
    EXPECT_TRUE(TwCalibrationGuard(guard));
    EXPECT_EQ(guard, 0xA5A5F00Du);
    ProgramSettings::SetValue(QStringLiteral("ThreadWinding/LoadCellCalibrationGuard"), QStringLiteral("x"));
    EXPECT_FALSE(TwCalibrationGuard(guard));
    // Set empty it is no number either.
    ProgramSettings::SetValue(QStringLiteral("ThreadWinding/LoadCellCalibrationGuard"), QString());
    EXPECT_FALSE(TwCalibrationGuard(guard));
    QSettings(ProgramSettings::FilePath(), QSettings::IniFormat).remove(QStringLiteral("ThreadWinding"));
    // Once the group is removed, the built-in guard is used again.
    EXPECT_TRUE(TwCalibrationGuard(guard));
}

// An empty configured code matches no input, not even empty input, and it turns off the built-in
// default as well.
TEST(TwServiceCode, SetEmptyMatchesNothing)
{
    ProgramSettings::SetValue(QStringLiteral("ThreadWinding/ServiceCode"), QString());
    EXPECT_EQ(TwServiceCode(), QString());
    EXPECT_FALSE(TwServiceCodeMatches(QString()));
    EXPECT_FALSE(TwServiceCodeMatches(QStringLiteral("VONKEPA")));
    ProgramSettings::SetValue(QStringLiteral("ThreadWinding/ServiceCode"), QStringLiteral("ABCDEFG"));
    EXPECT_TRUE(TwServiceCodeMatches(QStringLiteral("abcdefg")));
    EXPECT_FALSE(TwServiceCodeMatches(QStringLiteral("VONKEPA")));
    // Removing the group brings the built-in code back.
    QSettings(ProgramSettings::FilePath(), QSettings::IniFormat).remove(QStringLiteral("ThreadWinding"));
    EXPECT_TRUE(TwServiceCodeMatches(QStringLiteral("VONKEPA")));
}

// A 32-bit head value spans two 16-bit registers with the high word first. Bits 0 and 15 both lie
// in register 65, so register 64 keeps its 1.
TEST_P(TwOnSim, HeadBitClearLeavesTheOtherRegister)
{
    m_board.SetRegister(1, 64, 1);
    m_board.SetRegister(1, 65, 0x8003);
    ASSERT_EQ(SetHeadCommandBit(0, false), 0);
    EXPECT_EQ(m_board.Register(1, 64), 1);
    EXPECT_EQ(m_board.Register(1, 65), 0x8002);
    ASSERT_EQ(SetHeadCommandBit(15, true), 0);
    EXPECT_EQ(Board32(64), 0x00018002u);
}

// Drive 6's command register is at 120. The bit is read, merged and written back, so 0x10 becomes
// 0x14.
TEST_P(TwOnSim, DriveBitsAndSimulationFlagsReadModifyWrite)
{
    SetBoard32(120, 0x10);
    ASSERT_EQ(SetDriveCommandBit(6, 2, true), 0);
    EXPECT_EQ(Board32(120), 0x14u);
    m_board.ClearLog();
    // Drive 9 reports success without sending any request.
    EXPECT_EQ(SetDriveCommandBit(9, 2, true), 0);
    EXPECT_TRUE(Requests().empty());
    // Bits 0 and 9 stay set, and only the second motor's bit 2 is added.
    SetBoard32(74, 0xFFFF0201u);
    const bool m[4] = {false, true, false, false};
    const bool d[4] = {};
    ASSERT_EQ(WriteSimulationFlags(m, d), 0);
    EXPECT_EQ(Board32(74), 0xFFFF0205u);
}

TEST_P(TwOnSim, CommandWordAndM1CommandsReachTheirRegisters)
{
    // The sent word is also kept in TwCommandWord. A refused write makes SendTwCommand return 1.
    ASSERT_EQ(SendTwCommand(kTwRun, 1, 3, true, true), 0);
    EXPECT_EQ(Board32(76), 0x6384u);
    EXPECT_EQ(TwCommandWord, 0x6384u);
    ASSERT_EQ(SendM1Command(11), 0);
    EXPECT_EQ(Board32(78), 11u);
    RefuseAt(76);
    EXPECT_EQ(SendTwCommand(kTwIdle, 0, 0, false, false), 1);
}

// The simulator echoes head command bits 0 and 1 into status register 66, and bit 15 clears the
// alarms in register 68.
TEST_P(TwOnSim, TheSimulatedHeadAnswersItsCommands)
{
    SetBoard32(68, 0x00010001);
    ASSERT_EQ(SetHeadCommandBit(0, true), 0);
    ASSERT_EQ(SetHeadCommandBit(1, true), 0);
    EXPECT_EQ(Board32(66) & 3u, 3u);
    ASSERT_EQ(SetHeadCommandBit(15, true), 0);
    EXPECT_EQ(Board32(68), 0u);
    ASSERT_EQ(SendTwCommand(kTwRun, 0, 2, false, false), 0);
    // Register 4 echoes the received word 0x0204 (Run with mode 2).
    EXPECT_EQ(Board32(4), 0x0204u);
    EXPECT_EQ(Board32(14) & 0xEu, 0xAu);  // Init, Run
    ASSERT_EQ(SendM1Command(3), 0);
    // M1 command 3 becomes state 3 in register 80.
    EXPECT_EQ(Board32(80), 3u);
    ASSERT_EQ(SendM1Command(7), 0);  // no such command: the state stays
    EXPECT_EQ(Board32(80), 3u);
    // A simulated drive answers its simulation speed and position.
    EXPECT_EQ(Board32(82), 0x1E4u);
    // Bit 6 of register 74 simulates drive 6, whose block starts at 120. The simulator copies
    // base+2 and base+4 into base+14 and base+16.
    SetBoard32(74, 1u << 6);
    SetBoard32(122, 777);
    SetBoard32(124, uint32_t(-5));
    int32_t v = 0;
    ASSERT_EQ(ReadTwRegister(134, v), 0);
    EXPECT_EQ(v, 777);
    ASSERT_EQ(ReadTwRegister(136, v), 0);
    EXPECT_EQ(v, -5);
}

// Each simulator test runs over both links.
INSTANTIATE_TEST_SUITE_P(Links, TwOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);
