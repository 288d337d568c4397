// The array elements moved to and from the simulated board through its index
// and value registers, on both links; the flash store command; failures.
#include "ide/array/ArrayData.h"
#include "ide/array/ArrayTransfer.h"
#include "platform/Pump.h"
#include "sim/ArrayMemory.h"
#include "tests/link/LinkFixture.h"

#include <memory>
#include <vector>

namespace {

// A board whose value registers fail for one element.
class RefuseValueOf : public RegisterBehaviour {
public:
    // Before a read of the registers it is attached to, returns 4 when the unit's index register
    // holds the chosen element and 0 otherwise, so only that element's read fails.
    explicit RefuseValueOf(uint16_t index) : m_index(index) {}
    uint8_t BeforeRead(SimUnit& unit, uint16_t, uint16_t) override
    {
        return unit.Get(ArrayMemory::kIndexRegister) == m_index ? 4 : 0;
    }

private:
    uint16_t m_index;
};

// Runs on each link. Unit 1 gets array memory of 49152 elements, every message pump is counted,
// and each progress value is recorded. The log is cleared so that it holds only the transfer's own
// requests.
class ArrayOnSim : public LinkOnSim {
protected:
    void SetUp() override
    {
        LinkOnSim::SetUp();
        ResetArrayData();
        m_board.WithUnit(1, [this](SimUnit& unit) { m_memory = AttachArrayMemory(unit, 49152); });
        SetProcessMessagesHook([this] { ++m_pumps; });
        m_hooks.progress = [this](int done) { m_progress.push_back(done); };
        m_board.ClearLog();
    }
    void TearDown() override
    {
        SetProcessMessagesHook(nullptr);
        ResetArrayData();
        LinkOnSim::TearDown();
    }
    // Reads and writes the simulated memory through WithUnit, like the fixture's other unit
    // accesses.
    uint32_t BoardElement(uint32_t k)
    {
        uint32_t v = 0;
        m_board.WithUnit(1, [&](SimUnit&) { v = m_memory->Element(k); });
        return v;
    }
    void SetBoardElement(uint32_t k, uint32_t value)
    {
        m_board.WithUnit(1, [&](SimUnit&) { m_memory->SetElement(k, value); });
    }

    std::shared_ptr<ArrayMemory> m_memory;
    ArrayTransferHooks m_hooks;
    std::vector<int> m_progress;
    int m_pumps = 0;
};

// Each element takes two requests: a function 16 write of its index to 0x3090, then a two-register
// read at 0x3091. Each stored value has a different top nibble and low bits, so both halves are
// checked. Element 106 lies past the count and stays 0.
TEST_P(ArrayOnSim, ReadSelectsEachElementThenReadsItsValue)
{
    for (uint32_t k = 100; k < 106; ++k)
        SetBoardElement(k, 0x10000000u * (k - 99) + k);
    ArrayStart = 100;
    ArrayCount = 6;
    ArrayTransferResult result;
    ASSERT_EQ(ReadArrayFromBoard(m_hooks, result), 0);
    for (uint32_t k = 100; k < 106; ++k)
        EXPECT_EQ(ArrayBuffer[k], 0x10000000u * (k - 99) + k) << k;
    EXPECT_EQ(ArrayBuffer[106], 0u);
    EXPECT_EQ(result.done, 6);

    const auto log = m_board.Log();
    ASSERT_EQ(log.size(), 12u);
    for (size_t i = 0; i < 6; ++i) {
        const SimRequest& index = log[2 * i];
        const SimRequest& value = log[2 * i + 1];
        EXPECT_EQ(index.function, 16);
        EXPECT_EQ(index.first, 0x3090);
        EXPECT_EQ(index.values, (std::vector<uint16_t>{uint16_t(100 + i)}));
        EXPECT_EQ(value.function, 3);
        EXPECT_EQ(value.first, 0x3091);
        EXPECT_EQ(value.count, 2);
    }
    EXPECT_EQ(m_progress, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(m_pumps, 2) << "after elements 0 and 4";
}

// 49150 and 49151 are the last two elements of 49152. A value is written as two registers, high
// half first, so 0x00010002 goes out as {0x0001, 0x0002}.
TEST_P(ArrayOnSim, WriteSelectsEachElementThenWritesItsValueHighHalfFirst)
{
    ArrayStart = 49150;
    ArrayCount = 2;
    ArrayBuffer[49150] = 0x00010002;
    ArrayBuffer[49151] = 0xFFFFFFFF;
    ArrayTransferResult result;
    ASSERT_EQ(WriteArrayToBoard(m_hooks, result), 0);
    EXPECT_EQ(BoardElement(49150), 0x00010002u);
    EXPECT_EQ(BoardElement(49151), 0xFFFFFFFFu);
    const auto log = m_board.Log();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].first, 0x3090);
    EXPECT_EQ(log[0].values, (std::vector<uint16_t>{49150}));
    EXPECT_EQ(log[1].first, 0x3091);
    EXPECT_EQ(log[1].values, (std::vector<uint16_t>{0x0001, 0x0002}));
    EXPECT_EQ(log[2].values, (std::vector<uint16_t>{49151}));
    EXPECT_EQ(log[3].values, (std::vector<uint16_t>{0xFFFF, 0xFFFF}));
}

// From start 10, elements 10 to 12 succeed, so done is 3. The value read of 13 fails, so
// indexFailed is false, and no index write for 14 follows.
TEST_P(ArrayOnSim, AFailedValueExchangeStopsTheLoopAndSaysWhere)
{
    ArrayStart = 10;
    ArrayCount = 8;
    for (uint32_t k = 10; k < 18; ++k)
        SetBoardElement(k, k);
    m_board.WithUnit(1, [](SimUnit& unit) { unit.AddSharedBehaviour(0x3091, 0x3092, std::make_shared<RefuseValueOf>(13)); });
    ArrayTransferResult result;
    EXPECT_EQ(ReadArrayFromBoard(m_hooks, result), 1);
    EXPECT_EQ(result.done, 3);
    EXPECT_EQ(result.failedElement, 13);
    EXPECT_FALSE(result.indexFailed);
    EXPECT_EQ(ArrayBuffer[12], 12u) << "what was read before the failure stays read";
    EXPECT_EQ(ArrayBuffer[13], 0u);
    EXPECT_EQ(TransferFailureDetail(result),
              QStringLiteral("Stopped at element 13 (value register): %1.").arg(LinkFailureText(result.cause)));
    for (const SimRequest& r : m_board.Log())
        EXPECT_FALSE(r.first == 0x3090 && r.values == std::vector<uint16_t>{14}) << "nothing after the failure";
}

// 49150 and 49151 are written, then the index write of 49152 is refused by the 49152-element
// memory, so indexFailed is set.
TEST_P(ArrayOnSim, AnIndexBeyondTheBoardsArraysStopsAtTheIndex)
{
    ArrayStart = 49150;
    ArrayCount = 4; // the profile's capacity is for the program; the board refuses 49152
    ArrayTransferResult result;
    EXPECT_EQ(WriteArrayToBoard(m_hooks, result), 1);
    EXPECT_EQ(result.done, 2);
    EXPECT_EQ(result.failedElement, 49152);
    EXPECT_TRUE(result.indexFailed);
    EXPECT_EQ(TransferFailureDetail(result).left(39), QStringLiteral("Stopped at element 49152 (index registe"));
}

// The stop is checked after a pump; the second pump comes after five elements, giving done 5 and
// ten logged requests. failedElement stays -1, since the loop stopped and did not fail.
TEST_P(ArrayOnSim, AStopAskedForEndsTheLoopAfterThePump)
{
    ArrayStart = 0;
    ArrayCount = 10;
    m_hooks.stopRequested = [this] { return m_pumps == 2; };
    ArrayTransferResult result;
    EXPECT_EQ(ReadArrayFromBoard(m_hooks, result), 1);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.done, 5) << "elements 0..4; the second pump comes after element 4";
    EXPECT_EQ(result.failedElement, -1);
    EXPECT_EQ(m_board.LogSize(), 10u);
}

// The store is one function 16 write of {0, 3} to 0x2300. The memory counts it and copies element
// 7 to its flash copy.
TEST_P(ArrayOnSim, StoreWritesTheCommandAndNothingElse)
{
    SetBoardElement(7, 77);
    ASSERT_EQ(StoreArraysToFlash(), 0);
    const auto log = m_board.Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].function, 16);
    EXPECT_EQ(log[0].first, 0x2300);
    EXPECT_EQ(log[0].values, (std::vector<uint16_t>{0, 3}));
    m_board.WithUnit(1, [&](SimUnit&) {
        EXPECT_EQ(m_memory->StoreCount(), 1);
        EXPECT_EQ(m_memory->FlashElement(7), 77u);
    });
}

// Every request to 0x2300 is answered with an exception, so the store returns 1 and the memory
// counts no store.
TEST_P(ArrayOnSim, ARefusedStoreFails)
{
    m_board.InjectFault({SimFault::Exception, SimFaultSpec::kAlways, 4, 0x2300});
    EXPECT_EQ(StoreArraysToFlash(), 1);
    m_board.WithUnit(1, [&](SimUnit&) { EXPECT_EQ(m_memory->StoreCount(), 0); });
}

// While the fixture's link is open, LinkForCommand uses it and leaves it open. After CloseComm, it
// opens the link itself and closes it when it goes out of scope.
TEST_P(ArrayOnSim, TheLinkIsOpenedForACommandOnlyWhenItWasClosed)
{
    {
        LinkForCommand link;
        EXPECT_TRUE(link.Ok());
        EXPECT_FALSE(link.OpenedHere());
    }
    EXPECT_EQ(LinkOpen, 1);
    CloseComm();
    {
        LinkForCommand link;
        EXPECT_TRUE(link.Ok());
        EXPECT_TRUE(link.OpenedHere());
        EXPECT_EQ(LinkOpen, 1);
    }
    EXPECT_EQ(LinkOpen, 0);
}

// Unit 1 is re-added as the larger board, where element 65535 survives a write and a read back. On
// the 49152-element board, start 49152 fails.
TEST_P(ArrayOnSim, TheQmzBoardHoldsTheLastElements)
{
    ASSERT_TRUE(m_board.AddUnit(1, "qmz"));
    ArrayStart = 65535;
    ArrayCount = 1;
    ArrayBuffer[65535] = 0xCAFEF00D;
    ArrayTransferResult result;
    ASSERT_EQ(WriteArrayToBoard(m_hooks, result), 0);
    ArrayBuffer[65535] = 0;
    ASSERT_EQ(ReadArrayFromBoard(m_hooks, result), 0);
    EXPECT_EQ(ArrayBuffer[65535], 0xCAFEF00Du);
    ASSERT_TRUE(m_board.AddUnit(1, "kxr"));
    ArrayStart = 49152;
    EXPECT_EQ(ReadArrayFromBoard(m_hooks, result), 1);
}

// Every ArrayOnSim test runs once over TCP and once over RTU.
INSTANTIATE_TEST_SUITE_P(Links, ArrayOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// The message depends only on Settings.LinkIsEthernet: nonzero gives the host text, zero the
// serial port text.
TEST(ArrayLink, TheOpenFailureTextByLink)
{
    Settings.LinkIsEthernet = 1;
    EXPECT_EQ(LinkOpenFailureText(), QStringLiteral("Unable to contact Host!"));
    Settings.LinkIsEthernet = 0;
    EXPECT_EQ(LinkOpenFailureText(), QStringLiteral("Error Opening Serial Port!"));
}

} // namespace
