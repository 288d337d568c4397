// Reading and writing the carousel's parameter set against the simulated
// carousel board, on both links.
#include "carousel/params/CamAngleUnit.h"
#include "carousel/params/CamParams.h"
#include "carousel/params/CamRegisterMap.h"
#include "sim/BoardIdentity.h"
#include "sim/carousel/CarouselMachine.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/ScriptedUi.h"

#include <set>

namespace {

// Each test runs once per link, TCP and RTU, as instantiated at the end of the file. The record is
// reset before the services start, and the angle-unit hook is cleared on teardown so no later test
// is told.
class CamOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        ResetCamParams();
        SetClock(&m_clock);
        StartServices(GetParam(), "carousel");
    }
    void TearDown() override
    {
        SetAngleUnitHook(nullptr);
        ResetCamParams();
        ServicesBase::TearDown();
    }
    // Dereferences the search result unchecked, so the unit must carry a SimCarousel behaviour, as
    // the "carousel" services started in SetUp do.
    SimCarousel& Machine()
    {
        SimCarousel* found = nullptr;
        WithUnit([&](SimUnit& u) { found = u.FindBehaviour<SimCarousel>(); });
        return *found;
    }
    // Every map register a distinct value (never 0, so nothing reads as untouched).
    void FillDistinct()
    {
        WithUnit([](SimUnit& u) {
            // Values rise from 0x1001 in list order, so any word read into the record can be
            // traced back to one register.
            uint16_t v = 0x1001;
            for (uint16_t r : SimCarouselMapRegisters())
                u.Set(r, v++);
        });
    }
    // Expands every function-16 request (Modbus write multiple registers) into the registers it
    // covers, first through first + count - 1. Reads are not counted.
    std::vector<uint16_t> Writes() const
    {
        std::vector<uint16_t> regs;
        for (const SimRequest& r : m_board.Log())
            if (r.function == 16)
                for (uint16_t i = 0; i < r.count; ++i)
                    regs.push_back(uint16_t(r.first + i));
        return regs;
    }
    FakeClock m_clock;
    ScriptedUi m_ui;
};

// Both directions are checked, so a register missing from either side fails, and it is reported in
// hex.
TEST_P(CamOnSim, PlanCoversExactlyTheBoardsMapRegisters)
{
    std::set<uint16_t> planned;
    for (const CamTransfer& t : CamTransferPlan(CamDirection::Read, false))
        for (int i = 0; i < t.count; ++i)
            planned.insert(uint16_t(t.reg + i));
    const auto& list = SimCarouselMapRegisters();
    const std::set<uint16_t> board(list.begin(), list.end());
    for (uint16_t r : planned)
        EXPECT_TRUE(board.count(r)) << "not on the board: " << std::hex << r;
    for (uint16_t r : board)
        EXPECT_TRUE(planned.count(r)) << "not in the plan: " << std::hex << r;
}

TEST_P(CamOnSim, RoundTripWithADistinctValueInEveryRegister)
{
    FillDistinct();
    WithUnit([](SimUnit& u) {
        u.Set(0x676E, 133);   // the ZDT variant
        u.Set(0x60B3, 2);     // nick find with odd-plate angles
    });
    ASSERT_EQ(ReadCamParams(0), 0);
    EXPECT_EQ(CamParams.Word(0), m_board.Register(1, 0x6081));
    EXPECT_EQ(CamParams.Word(1152), 1);
    EXPECT_EQ(CamParams.Word(kCamNickFindOddAnglesOffset), 1);
    // The ZDT variant read from 133 alone does not send the network registers; the change word
    // must be set too.
    CamParams.SetWord(kCamChangeIpOffset, 1); // write the addresses back too
    std::map<uint16_t, uint16_t> before;
    // Every map register is remembered and then zeroed, so after the send each one must hold
    // exactly what the read took from it.
    WithUnit([&](SimUnit& u) {
        for (uint16_t r : SimCarouselMapRegisters()) {
            before[r] = u.Get(r);
            u.Set(r, 0);
        }
    });
    ASSERT_EQ(SendCamParams(0), 0);
    WithUnit([&](SimUnit& u) {
        for (uint16_t r : SimCarouselMapRegisters())
            EXPECT_EQ(u.Get(r), before[r]) << std::hex << r;
    });
}

TEST_P(CamOnSim, WholeReadTakesTheAngleUnitFromTheVersionText)
{
    int told = -1;
    SetAngleUnitHook([&](int tenths) { told = tenths; });
    Identity([](SimIdentity& id) { id.applicationName = "CAROUSEL V2.10"; });
    ASSERT_EQ(ReadCamParams(0), 0);
    EXPECT_EQ(CamAngleTenths, 0);
    EXPECT_EQ(told, 0);
    Identity([](SimIdentity& id) { id.applicationName = "CAROUSEL V3.05"; });
    told = -1;
    // A dispenser-only read (1) neither changes CamAngleTenths nor calls the hook; only the whole
    // read that follows picks up V3.05 as tenths.
    ASSERT_EQ(ReadCamParams(1), 0); // the dispenser part leaves the unit alone
    EXPECT_EQ(CamAngleTenths, 0);
    EXPECT_EQ(told, -1);
    ASSERT_EQ(ReadCamParams(0), 0);
    EXPECT_EQ(CamAngleTenths, 1);
}

TEST_P(CamOnSim, UnreadableVersionTextIsReportedAndCountsAsTenths)
{
    CamAngleTenths = 0;
    RefuseAt(0x40A4);
    // With the version text refused, the read still returns 0. It shows the message and sets the
    // unit to tenths, even though it was preset to 0.
    ASSERT_EQ(ReadCamParams(0), 0);
    EXPECT_EQ(CamAngleTenths, 1);
    EXPECT_EQ(m_ui.Messages(), QStringList{"Unable to read data from KXR"});
}

TEST_P(CamOnSim, FailedReadLeavesTheRecordAsItWas)
{
    FillDistinct();
    CamParams.SetWord(0, 7);
    CamAngleTenths = 0;
    const CamParamsRecord before = CamParams;
    RefuseAt(0x6150 + 3); // the fourth per-plate homing offset
    int failedStep = 0;
    // Step 51 is the homing-offset step. Nothing read before the failure reaches CamParams, and
    // the angle unit stays as it was.
    EXPECT_EQ(ReadCamParams(0, &failedStep), 1);
    EXPECT_EQ(failedStep, 51);
    EXPECT_EQ(CamParams, before);
    EXPECT_EQ(CamAngleTenths, 0);
}

TEST_P(CamOnSim, FailedWriteAtAStepLeavesEarlierRegistersWrittenLaterUntouched)
{
    // Homing offset i goes to register 0x6150 + i with value 100 + i.
    for (int i = 0; i < 30; ++i)
        CamParams.SetWord(5152 + 4 * i, 100 + i);
    CamParams.SetWord(72, 9); // nick-find type, step 53, after the failure
    RefuseAt(0x6150 + 5);
    int failedStep = 0;
    EXPECT_EQ(SendCamParams(0, &failedStep), 1);
    EXPECT_EQ(failedStep, 51);
    // Register 0x6150 + 4 was written before the refusal at + 5 (value 104), while + 6 and the
    // step-53 register 0x60B4 were never written.
    EXPECT_EQ(m_board.Register(1, 0x6150 + 4), 104);
    EXPECT_EQ(m_board.Register(1, 0x6150 + 6), 0);
    EXPECT_EQ(m_board.Register(1, 0x60B4), 0);
}

TEST_P(CamOnSim, DispenserPartTouchesNoMachineRegister)
{
    const auto& dispensers = SimCarouselDispenserRegisters();
    const std::set<uint16_t> allowed(dispensers.begin(), dispensers.end());
    ASSERT_EQ(SendCamParams(1), 0);
    for (uint16_t r : Writes())
        EXPECT_TRUE(allowed.count(r)) << std::hex << r;
    // Besides every written register being a dispenser register, the count of registers written
    // must equal the dispenser list's length. The read check looks only at each request's first
    // register.
    EXPECT_EQ(Writes().size(), allowed.size());
    m_board.ClearLog();
    ASSERT_EQ(ReadCamParams(1), 0);
    for (const SimRequest& r : m_board.Log())
        EXPECT_TRUE(allowed.count(r.first)) << std::hex << r.first;
}

TEST_P(CamOnSim, NetworkRegistersAreSkippedUnlessAsked)
{
    CamParams.SetWord(5332, int32_t(0xC0A8010A));
    // The variant word is still 0 here, so a change request alone leaves 0x3A80..0x3A85 unwritten.
    CamParams.SetWord(kCamChangeIpOffset, 1); // KXR variant: still skipped
    ASSERT_EQ(SendCamParams(0), 0);
    for (uint16_t r : Writes())
        EXPECT_FALSE(r >= 0x3A80 && r <= 0x3A85) << std::hex << r;
    CamParams.SetWord(kCamNewConfOffset, 1);
    m_board.ClearLog();
    ASSERT_EQ(SendCamParams(0), 0);
    // 0xC0A8010A is sent high half first: 0xC0A8 to 0x3A80 and 0x010A to 0x3A81. The variant word
    // 1 goes out as 133.
    EXPECT_EQ(m_board.Register(1, 0x3A80), 0xC0A8);
    EXPECT_EQ(m_board.Register(1, 0x3A81), 0x010A);
    EXPECT_EQ(m_board.Register(1, 0x676E), 133);
}

TEST_P(CamOnSim, BoardWithoutNetworkRegistersFailsTheWholeRead)
{
    Machine().SetNetworkRegisters(false);
    int failedStep = 0;
    EXPECT_EQ(ReadCamParams(0, &failedStep), 1);
    // Step 104 is the IP_ADDR step. The dispenser-only read does not touch those registers and
    // resets failedStep to 0. The send skips them because the variant word is 0.
    EXPECT_EQ(failedStep, 104);
    EXPECT_EQ(ReadCamParams(1, &failedStep), 0);
    EXPECT_EQ(failedStep, 0);
    EXPECT_EQ(SendCamParams(0), 0); // skipped, so no failure
}

TEST_P(CamOnSim, StoreCommandsWriteOneAndWaitOnlyWhenWritten)
{
    const struct {
        int (*command)();
        uint16_t reg;
        uint64_t waitMs;
    } cases[] = {
        {CommitCamParams, 0x60D9, 3000},
        {StoreDispParams, 0x648A, 1000},
        {RestoreFactoryDefaults, 0x60DA, 3000},
    };
    // Each command writes 1 to its one register and then waits on the fake clock. A refused write
    // returns 1 without waiting, and ClearFaults lifts the refusal before the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reg);
        m_board.ClearLog();
        const uint64_t before = m_clock.SleptMs();
        EXPECT_EQ(c.command(), 0);
        EXPECT_EQ(m_clock.SleptMs() - before, c.waitMs);
        ASSERT_EQ(m_board.Log().size(), 1u);
        EXPECT_EQ(m_board.Log()[0].first, c.reg);
        EXPECT_EQ(m_board.Log()[0].values, std::vector<uint16_t>{1});

        RefuseAt(c.reg);
        const uint64_t failedAt = m_clock.SleptMs();
        EXPECT_EQ(c.command(), 1);
        EXPECT_EQ(m_clock.SleptMs(), failedAt);
        m_board.ClearFaults();
    }
    // Only the accepted write of each command is counted by the machine, so each count is 1.
    EXPECT_EQ(Machine().Commits(), 1);
    EXPECT_EQ(Machine().DispenserStores(), 1);
    EXPECT_EQ(Machine().FactoryRestores(), 1);
}

// LinkName gives each instance its name in the test output.
INSTANTIATE_TEST_SUITE_P(Links, CamOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
