// The Debug page's texts, the alarm list and the registers each poll reads,
// against the simulated labelling board on both links.
#include "panels/labelling/QptxDebug.h"
#include "sim/labelling/LabellingMachine.h"
#include "tests/link/ServicesFixture.h"

namespace {

TEST(QptxTexts, StatesPhasesCodesAndAlarms)
{
    // Machine state 3 is "RUN", the same text the form's status label shows while the board runs.
    EXPECT_EQ(QptxMachineStateText(3), "RUN");
    EXPECT_EQ(QptxMachineStateText(6), "DOORS OPEN");
    // A state past the known ones gets the undefined text rather than an empty string.
    EXPECT_EQ(QptxMachineStateText(9), "<< UNDEFINED >>");
    EXPECT_EQ(QptxPhaseText(2), "2: Ejecting Label");
    // Phases, and alarm codes past 24, fall back to "----".
    EXPECT_EQ(QptxPhaseText(5), "----");
    EXPECT_EQ(QptxAlarmCodeText(0), "0: No Alarm");
    EXPECT_EQ(QptxAlarmCodeText(7), "7: Reserved 7");
    EXPECT_EQ(QptxAlarmCodeText(12), "12: Custom 2: Start Signal lost");
    EXPECT_EQ(QptxAlarmCodeText(19), "19: Custom 9:");
    EXPECT_EQ(QptxAlarmCodeText(25), "----");
    EXPECT_EQ(QptxAlarmText(0), "AL00 - LB1:MIssing_Link");
    EXPECT_EQ(QptxAlarmText(22), "AL22 - Timeout 3Roll");
    EXPECT_EQ(QptxAlarmText(27), "AL27 - ......");
    EXPECT_EQ(QptxAlarmText(31), "AL31 - MORVAN Alarm");
    // Alarm texts are numbered by bit: bit n of the first word is ALn and bit n of the second word
    // is AL(32+n).
    EXPECT_EQ(QptxAlarmText(32), "AL32 - LB1:Drive Alarm");
    EXPECT_EQ(QptxAlarmText(47), "AL47 - LB3:Paper Broken Alarm");
    EXPECT_EQ(QptxAlarmText(61), "AL61 - 3ROLL:Not defined Alarm");
    EXPECT_EQ(QptxAlarmText(63), "AL63 - ---:Not defined Alarm");
    // Words 3 and 1: bits 0 and 1 of the first give AL00 and AL01, and bit 0 of the second gives
    // AL32.
    EXPECT_EQ(QptxAlarmLines(3, 1),
              (QStringList{"AL00 - LB1:MIssing_Link", "AL01 - LB2: Missing Link", "AL32 - LB1:Drive Alarm"}));
    // Only the top bit of each word: AL31 and AL63.
    EXPECT_EQ(QptxAlarmLines(0x80000000u, 0x80000000u), (QStringList{"AL31 - MORVAN Alarm", "AL63 - ---:Not defined Alarm"}));
}

// Calls the poll and the command functions directly, with no form, against the simulated board.
class QptxPollOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartServices(GetParam(), "labelling");
        ResetQptxDebug();
        SetClock(&m_clock);
    }
    void TearDown() override
    {
        ResetQptxDebug();
        ServicesBase::TearDown();
    }
    // The first register of every read request (function 3), in the order the board received them.
    std::vector<uint16_t> ReadRegisters() const
    {
        std::vector<uint16_t> regs;
        for (const SimRequest& r : Requests())
            if (r.function == 3)
                regs.push_back(r.first);
        return regs;
    }
    FakeClock m_clock;
};

// Every poll reads the common set first, then the sub-page's own registers.
TEST_P(QptxPollOnSim, EachSubPageReadsItsOwnSet)
{
    // Registers 8, 4, 12 and 0x3720 are read on every sub-page, in that order.
    const std::vector<uint16_t> common = {8, 4, 12, 0x3720};
    struct Case {
        int page;
        std::vector<uint16_t> more;
    };
    const Case cases[] = {
        {0, {0x6101, 0x6102, 0x6100, 0x6103, 0x6006, 0x6005, 0x6000, 0x6001}},
        {2, {0x610B, 0x610C, 0x610A, 0x610D, 0x6016, 0x6015, 0x6010, 0x6011}},
        {4, {0x6115, 0x6116, 0x6114, 0x6117, 0x6026, 0x6025, 0x6020, 0x6021, 0x6168}},
        {kQptxBoardPage, {0x6138, 0x6139, 0x1100, 0x1101}},
        {kQptxSeparatorPage, {0x6169}},
    };
    for (const Case& c : cases) {
        m_board.ClearLog();
        QptxPoll poll;
        ASSERT_EQ(QptxReadPoll(c.page, poll), 0) << c.page;
        std::vector<uint16_t> expected = common;
        expected.insert(expected.end(), c.more.begin(), c.more.end());
        EXPECT_EQ(ReadRegisters(), expected) << "page " << c.page;
        // Only the unit sub-pages fill the unit data, and only the board page fills the board
        // data.
        EXPECT_EQ(poll.unit.has_value(), c.page < 5);
        EXPECT_EQ(poll.board.has_value(), c.page == kQptxBoardPage);
    }
}

TEST_P(QptxPollOnSim, AlarmsOnlyWhenTheyChangeAndTheVersionHalvesSwapped)
{
    WithUnit([](SimUnit& u) { SimLabellingMachine::SetMachine(u, 9, 3, 1); });
    QptxPoll poll;
    ASSERT_EQ(QptxReadPoll(0, poll), 0);
    EXPECT_EQ(QptxMachineStateText(poll.machineState), "<< UNDEFINED >>");
    EXPECT_TRUE(poll.alarmsChanged);
    EXPECT_EQ(poll.alarmLines.size(), 3);
    ASSERT_TRUE(poll.unit);
    // Registers 0x1234 then 0x5678 give 0x56781234: the first word read is the low half.
    EXPECT_EQ(poll.unit->appVersion, 0x56781234u) << "registers 0x1234 then 0x5678";
    EXPECT_EQ(poll.canNodes, 0x1F);

    // The poll object is reused; the alarm words kept from the last poll decide whether the list
    // changed.
    ASSERT_EQ(QptxReadPoll(0, poll), 0);
    EXPECT_FALSE(poll.alarmsChanged) << "the same words leave the list alone";

    WithUnit([](SimUnit& u) { SimLabellingMachine::SetMachine(u, 2, 3, 0); });
    // The machine changes, but the 0x3720 read is refused, so this poll fails and returns 1.
    RefuseAt(0x3720);
    EXPECT_EQ(QptxReadPoll(0, poll), 1);
    m_board.ClearFaults();
    ASSERT_EQ(QptxReadPoll(0, poll), 0);
    // The failed poll did not store the new words, so the next good poll still reports a change,
    // with 2 lines.
    EXPECT_TRUE(poll.alarmsChanged) << "a failed poll keeps the old words";
    EXPECT_EQ(poll.alarmLines.size(), 2);
}

TEST_P(QptxPollOnSim, CommandsWriteTheirRegisters)
{
    EXPECT_EQ(QptxStartDebug(), 0);
    EXPECT_EQ(QptxSetGate(1), 0);
    EXPECT_EQ(QptxEjectLabel(3), 0);
    EXPECT_EQ(QptxAlarmReset(), 0);
    // The four commands together sleep 500 ms on the fake clock.
    EXPECT_EQ(m_clock.SleptMs(), 500u);
    // The three-roll commands change one bit of what they read: from 0x0003, Start sets bit 2 to
    // give 0x0007, and PistonIn then clears bit 1 of that to give 0x0005.
    WithUnit([](SimUnit& u) { u.Set(0x6168, 0x0003); });
    EXPECT_EQ(Qptx3RollStart(), 0);
    EXPECT_EQ(Qptx3RollPistonIn(), 0);
    EXPECT_EQ(QptxSeparatorOpen(), 0);
    std::vector<std::pair<uint16_t, uint16_t>> writes;
    for (const SimRequest& r : Requests())
        if (r.function == 16)
            writes.emplace_back(r.first, r.values.at(0));
    const std::vector<std::pair<uint16_t, uint16_t>> expected = {
        {0x6128, 1}, {0x3712, 1}, {0x373A, 1}, {0x3730, 0x8000}, {0x6168, 0x0007}, {0x6168, 0x0005}, {0x6169, 0x0002}};
    EXPECT_EQ(writes, expected);
    // Head 5 is out of the accepted range, so the call returns 1.
    EXPECT_EQ(QptxEjectLabel(5), 1) << "heads 1..4 only";

    RefuseAt(0x6168);
    // A refused read gives ReadFailed, kept apart from a failed write.
    EXPECT_EQ(QptxChangeManualBit(0x6168, 4, true), QptxBitResult::ReadFailed);
}

INSTANTIATE_TEST_SUITE_P(Links, QptxPollOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
