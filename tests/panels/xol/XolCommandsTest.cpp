// The XOL00 panels' board commands against the simulated board, on both links.
#include "panels/xol/XolDirCommands.h"
#include "panels/xol/XolTest.h"
#include "tests/panels/xol/XolFixture.h"

namespace {

using WriteList = std::vector<std::pair<uint16_t, std::vector<uint16_t>>>;

// A move writes the code at 0x4101, then the steps as two words high word first at 0x4102, so 1000
// becomes {0, 1000} and -2 becomes {0xFFFF, 0xFFFE}. Last comes the third argument at 0x4105. The
// board's status words at 0x1202 and 0x1402 then show bits 0 and 12 in opposite states.
TEST_P(XolOnSim, MoveWritesCodeStepsThenGo)
{
    ASSERT_EQ(SendXolMotorCommand(4, 1000, 1), 0);
    EXPECT_EQ(Writes(), (WriteList{{0x4101, {4}}, {0x4102, {0, 1000}}, {0x4105, {1}}}));
    EXPECT_EQ(Board(0x1202) & 0x1001, 0x0001);
    m_board.ClearLog();
    ASSERT_EQ(SendXolMotorCommand(1, -2, 0), 0);
    EXPECT_EQ(Writes(), (WriteList{{0x4101, {1}}, {0x4102, {0xFFFF, 0xFFFE}}, {0x4105, {0}}}));
    EXPECT_EQ(Board(0x1402) & 0x1001, 0x1000);
    With<SimXolMotors>([](SimXolMotors& m) { ASSERT_EQ(m.Commands().size(), 2u); });
}

TEST_P(XolOnSim, FirstFailedCommandWriteEndsTheCommand)
{
    // When the board refuses 0x4102 the command fails, and only the code write is answered; 0x4105
    // is never written.
    RefuseAt(0x4102);
    EXPECT_NE(SendXolMotorCommand(2, 10, 1), 0);
    EXPECT_EQ(Writes(), (WriteList{{0x4101, {2}}}));
}

TEST_P(XolOnSim, AlarmResetPulsesBitTwoAndKeepsTheOthers)
{
    // The reset writes 0x1203 with bit 2 added (0x0005) and then puts back the word it read
    // (0x0001). The simulator clears 0x1201 on that pulse.
    SetBoard(0x1203, 0x0001);
    SetBoard(0x1201, 0x0020);
    ASSERT_EQ(ResetXolAlarms(0x1203), 0);
    EXPECT_EQ(Writes(), (WriteList{{0x1203, {0x0005}}, {0x1203, {0x0001}}}));
    EXPECT_EQ(Board(0x1201), 0);
    RefuseAt(0x1304);
    EXPECT_NE(ResetXolAlarms(0x1304), 0);
}

TEST_P(XolOnSim, BitChangeTellsWhichStepFailed)
{
    // Clearing bit 4 of 0x0410 leaves 0x0400, and setting bit 9 of a zero word gives 0x0200. A
    // refused register fails at the read, and once the faults are cleared the board still holds
    // 0x0400.
    SetBoard(0x2202, 0x0410);
    EXPECT_EQ(ChangeXolBit(0x2202, 4, false), XolBitResult::Ok);
    EXPECT_EQ(Board(0x2202), 0x0400);
    EXPECT_EQ(ChangeXolBit(0x2203, 9, true), XolBitResult::Ok);
    EXPECT_EQ(Board(0x2203), 0x0200);
    RefuseAt(0x2202);
    EXPECT_EQ(ChangeXolBit(0x2202, 10, false), XolBitResult::ReadFailed);
    m_board.ClearFaults();
    EXPECT_EQ(Board(0x2202), 0x0400);
}

TEST_P(XolOnSim, FeedbackSettingsReplaceTheWord)
{
    // The whole word 0xC075 is replaced: position with error 1 and sensor 2 writes 0x0202, the
    // same as the table test's PositionKeepSensor2 case.
    SetBoard(0x2820, 0xC075);
    XolFeedbackChoice choice;
    choice.type = kXolFdbPosition;
    choice.error = 1;
    choice.sensor = 2;
    EXPECT_EQ(WriteXolFeedbackSettings(choice), XolBitResult::Ok);
    EXPECT_EQ(Board(0x2820), 0x0202);
    RefuseAt(0x2820);
    EXPECT_EQ(WriteXolFeedbackSettings(choice), XolBitResult::ReadFailed);
}

TEST_P(XolOnSim, FunctionalTestCommands)
{
    // Repeat is refused until the test mode is activated with the simulator's guard, and a wrong
    // guard is refused too. Only the three answered writes are logged: activation at 0x3800, then
    // the repeat and the defaults restore at 0x3804.
    EXPECT_NE(RepeatXolTest(), 0); // the test mode is off
    EXPECT_NE(ActivateXolTest(0x12345678), 0);
    ASSERT_EQ(ActivateXolTest(SimXolFunctionalTest::kActivationGuard), 0);
    With<SimXolFunctionalTest>([](SimXolFunctionalTest& t) { EXPECT_TRUE(t.Active()); });
    ASSERT_EQ(RepeatXolTest(), 0);
    SetBoard(0x1011, 12);
    ASSERT_EQ(RestoreXolDefaults(SimXolFunctionalTest::kDefaultsGuard), 0);
    EXPECT_EQ(Board(0x1011), 5);
    With<SimXolFunctionalTest>([](SimXolFunctionalTest& t) {
        EXPECT_EQ(t.Repeats(), 1);
        EXPECT_EQ(t.DefaultsRestored(), 1);
    });
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0], (std::pair<uint16_t, std::vector<uint16_t>>{0x3800, {0x5445, 0x5354}}));
    EXPECT_EQ(writes[1], (std::pair<uint16_t, std::vector<uint16_t>>{0x3804, {0, 1}}));
    EXPECT_EQ(writes[2], (std::pair<uint16_t, std::vector<uint16_t>>{0x3804, {0x4445, 0x4641}}));
}

INSTANTIATE_TEST_SUITE_P(Links, XolOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
