/*
 * Drives GatewayRefresh tick by tick against the simulated SDO fixture, once for each link kind,
 * with a table of three objects on node 3. Each Tick returns a Step that names an outcome and an
 * object. Reads cycle through the table one object at a time, a requested write is served between
 * reads, and failures are reported in the step or marked on the object. The tests call Start
 * before ticking and check what Start resets.
 */
#include "config/gateway/GatewayRefresh.h"
#include "tests/config/sdo/SdoFixture.h"

#include <cstring>

namespace {

class RefreshOnSim : public SdoBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartSdo(GetParam());
        // Added in this order, these are objects 0, 1 and 2, the indexes that Step::object and
        // m_sent report.
        Add(3, 0x6063, 0, 4, kTypeDint);   // position, moves at every read
        Add(3, 0x2009, 0, 2, kTypeUint);   // voltage 240
        Add(3, 0x2021, 1, 4, kTypeReal);   // gear ratio 1.5
    }
    void Add(uint32_t node, uint32_t index, uint32_t sub, uint32_t length, uint32_t type)
    {
        m_table.Append(MakeGatewayObject(node, index, sub, length, type));
    }
    // Ticks until a transfer ends (or something else than waiting and sending happens).
    GatewayRefresh::Step UntilEnd()
    {
        // A transfer spans several ticks: one that sends, then waiting ticks until an end. Twenty
        // ticks bound the loop, and a default Step is returned if no end comes.
        for (int i = 0; i < 20; ++i) {
            const GatewayRefresh::Step step = m_refresh.Tick();
            if (step.outcome == GatewayRefresh::Outcome::Sent)
                m_sent.push_back(step.object);
            else if (step.outcome != GatewayRefresh::Outcome::Waiting)
                return step;
        }
        return {};
    }

    GatewayObjectTable m_table;
    // Declared after m_table, so the table already exists when the refresh is built from it.
    GatewayRefresh m_refresh{m_table};
    std::vector<int> m_sent;
};

TEST_P(RefreshOnSim, ReadsGoRoundAndAPendingWriteGoesFirst)
{
    ASSERT_EQ(m_refresh.Start(), 0);
    // Four completed reads wrap from object 2 back to object 0.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(UntilEnd().outcome, GatewayRefresh::Outcome::Updated);
    EXPECT_EQ(m_sent, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_EQ(m_table.objects[1].value, 240u);
    EXPECT_EQ(m_table.objects[1].valid, 1u);
    // 0x3FC00000 is the float bit pattern of 1.5, so the Real value is stored raw.
    EXPECT_EQ(m_table.objects[2].value, 0x3FC00000u);
    EXPECT_EQ(m_table.objects[0].value, 1000u + 125u); // the second read

    // A value for object 2 asked for while the read of object 1 is in flight.
    m_sent.clear();
    // This Sent starts the read of object 1, so the write request below arrives while a transfer
    // is running.
    ASSERT_EQ(m_refresh.Tick().outcome, GatewayRefresh::Outcome::Sent);
    EXPECT_TRUE(m_refresh.RequestWrite(2, 0x40000000));
    EXPECT_FALSE(m_refresh.RequestWrite(0, 1)); // one at a time
    // The read already in flight finishes before the write.
    EXPECT_EQ(UntilEnd().object, 1);
    const GatewayRefresh::Step write = UntilEnd();
    EXPECT_EQ(write.outcome, GatewayRefresh::Outcome::Updated);
    EXPECT_EQ(write.object, 2);
    EXPECT_FALSE(m_refresh.WritePending());
    EXPECT_EQ(m_table.objects[2].value, 0x40000000u);
    // After the write the reads resume at object 2, so object 2 is sent twice in all: once to
    // write and once to read.
    EXPECT_EQ(UntilEnd().object, 2); // the reads go on where they were
    EXPECT_EQ(m_sent, (std::vector<int>{2, 2}));
    EXPECT_EQ(m_table.objects[2].value, 0x40000000u); // read back from the drive
    // A table update alone would not show that the drive got the value, so the simulator's
    // recorded block writes are searched as well.
    const auto writes = BlockWrites();
    bool downloaded = false;
    for (const SimRequest& r : writes)
        downloaded = downloaded || (r.values[0] >> 8) == 0x78;
    EXPECT_TRUE(downloaded);
}

TEST_P(RefreshOnSim, FailedReadMarksOnlyThatObject)
{
    // Object 3 is on a node the simulator lacks. Its read still ends as Updated, and the failure
    // is kept on the object.
    Add(9, 0x1000, 0, 4, kTypeDint); // no node 9
    ASSERT_EQ(m_refresh.Start(), 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(UntilEnd().outcome, GatewayRefresh::Outcome::Updated);
    EXPECT_EQ(m_sent, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(m_table.objects[3].error, 1u);
    EXPECT_EQ(m_table.objects[3].valid, 0u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m_table.objects[i].error, 0u);
        EXPECT_EQ(m_table.objects[i].valid, 1u);
    }
    EXPECT_EQ(FormatGatewayValue(m_table.objects[3]), QStringLiteral("Error!!!"));
}

TEST_P(RefreshOnSim, RefusedWriteIsToldAndMarksTheObject)
{
    Add(3, 0x1000, 0, 4, kTypeDint); // device type: read-only
    ASSERT_EQ(m_refresh.Start(), 0);
    // The write is requested before any read is sent, so it goes first and the next end is its
    // refusal.
    ASSERT_TRUE(m_refresh.RequestWrite(3, 5));
    const GatewayRefresh::Step step = UntilEnd();
    EXPECT_EQ(step.outcome, GatewayRefresh::Outcome::WriteRefused);
    EXPECT_EQ(step.object, 3);
    EXPECT_EQ(m_table.objects[3].error, 1u);
    EXPECT_FALSE(m_refresh.WritePending());
    EXPECT_EQ(m_refresh.Phase(), 0); // acknowledged
}

TEST_P(RefreshOnSim, LinkFailuresEndTheStep)
{
    ASSERT_EQ(m_refresh.Start(), 0);
    // A refused handshake on a new request ends that tick as WriteFailed; then a fault at 0x205
    // ends the next tick as ReadFailed.
    m_refuse->refuseHandshake = sdo::kNewRequest;
    EXPECT_EQ(m_refresh.Tick().outcome, GatewayRefresh::Outcome::WriteFailed);
    m_refuse->refuseHandshake = -1;
    RefuseAt(0x205);
    EXPECT_EQ(m_refresh.Tick().outcome, GatewayRefresh::Outcome::ReadFailed);
    // After these failures Start no longer returns 0.
    EXPECT_EQ(m_refresh.Start(), 1);
}

TEST_P(RefreshOnSim, StartReleasesALeftoverResultAndDropsAPendingWrite)
{
    // The simulator holds a finished result from earlier, and a write is requested before Start.
    // Start must clear both, so the first transfer is the read of object 0.
    SimSdoFaults leftover;
    leftover.leftoverDone = true;
    Network([&](SimUnit& u, SimCanNetwork& n) { n.SetFaults(u, leftover); });
    ASSERT_TRUE(m_refresh.RequestWrite(1, 7));
    ASSERT_EQ(m_refresh.Start(), 0);
    EXPECT_FALSE(m_refresh.WritePending());
    EXPECT_EQ(UntilEnd().object, 0);
    EXPECT_EQ(m_sent, (std::vector<int>{0}));
}

// Every test runs once over TCP and once over RTU.
INSTANTIATE_TEST_SUITE_P(Links, RefreshOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
