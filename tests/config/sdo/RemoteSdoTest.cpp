/*
 * Checks remote SDO transfers against the simulated board, both over TCP and RTU. It checks the
 * five-register request block's byte layout, the register pairs each board uses, and the
 * request/acknowledge handshake a transfer writes. It also checks busy polling, board-reported
 * failures (-2), link failures (-1), and how a result left on the board by a failed transfer is
 * released before the next transfer or by a reset.
 */
#include "tests/config/sdo/SdoFixture.h"

namespace {

class SdoOnSim : public SdoBase, public ::testing::WithParamInterface<Link> {
protected:
    // Every case in this suite runs on the default board, so its block sits at 0x200.
    void SetUp() override { StartSdo(GetParam()); }
};

// The image of the request block: byte 0, the index, subindex, node and value
// fields, headless.
TEST(RemoteSdoBlockTest, FieldsTouchOnlyTheirBitsAndBytes)
{
    EXPECT_TRUE(RemoteSdoBlockLayoutSound());
    RemoteSdoBlock block;
    // Byte 0 packs the handshake in bits 7-6 (new request 0x40, acknowledge 0x80), download in bit
    // 5 and the size in bits 4-3 (1 gives 0, 2 gives 0x08, 4 gives 0x18). So 0x05 | 0x40 | 0x20 |
    // 0x18 gives 0x7D, and 0x05 | 0x80 gives 0x85.
    block.bytes[0] = 0x05; // bits 2-0 are never changed
    block.SetHandshake(sdo::kNewRequest);
    block.SetDownload(true);
    block.SetSize(4);
    EXPECT_EQ(block.bytes[0], 0x7D);
    block.SetSize(1);
    block.SetDownload(false);
    block.SetHandshake(sdo::kAcknowledge);
    EXPECT_EQ(block.bytes[0], 0x85);
    block.SetIndex(0x1018);
    block.SetSubindex(0x01);
    block.SetNode(0x22);
    block.SetData(0x11223344);
    // Byte 1 stays zero; index and data are little-endian, with subindex and node between them.
    const uint8_t expected[10] = {0x85, 0, 0x18, 0x10, 0x01, 0x22, 0x44, 0x33, 0x22, 0x11};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(block.bytes[i], expected[i]) << "byte " << i;
    EXPECT_EQ(block.Index(), 0x1018);
    EXPECT_EQ(block.Data(), 0x11223344u);
    // The response block follows the five request registers, so it is the request address plus 5.
    EXPECT_EQ(SdoRegistersFor(1).request, 0x210);
    EXPECT_EQ(SdoRegistersFor(1).response, 0x215);
    EXPECT_EQ(SdoRegistersFor(0).request, 0x200);
    EXPECT_EQ(SdoRegistersFor(2).response, 0x205);
}

struct RequestCase {
    const char* name;
    std::string board;
    bool download;
    int size;
    uint16_t firstRegister;
    uint8_t byte0;
    uint8_t ackByte0;
};

class SdoRequestTable : public SdoBase, public ::testing::WithParamInterface<std::tuple<Link, RequestCase>> {
protected:
    // The parameter tuple carries the link first and then the table row, whose board picks the
    // register pair.
    void SetUp() override { StartSdo(std::get<0>(GetParam()), std::get<1>(GetParam()).board); }
    const RequestCase& C() const { return std::get<1>(GetParam()); }
};

// Byte 0, the register and the layout of index, subindex, node and value as
// the board receives them, for a request and its acknowledge.
TEST_P(SdoRequestTable, RequestGoesToTheBoardsBlockInItsLayout)
{
    const uint16_t index = 0x2100;
    const uint8_t sub = 0;
    const uint8_t node = 3;
    int result = 0;
    uint32_t value = 0xDEADBEEF;
    if (C().download)
        result = ScanSdoChannel().RemoteSdoDownload(node, index, sub, C().size, 0x11223344);
    else
        result = ScanSdoChannel().RemoteSdoUpload(node, index, sub, C().size, value);
    ASSERT_EQ(result, 0);
    const auto writes = BlockWrites();
    ASSERT_EQ(writes.size(), 2u);
    const SimRequest& request = writes[0];
    EXPECT_EQ(request.first, C().firstRegister);
    // Each register holds two block bytes, the lower-numbered one in its high half, so 0x2100
    // reads back as 0x0021 and the value 0x11223344 as 0x4433, 0x2211.
    EXPECT_EQ(request.values[0] >> 8, C().byte0);
    EXPECT_EQ(request.values[0] & 0xFF, 0);            // byte 1
    EXPECT_EQ(request.values[1], 0x0021);              // index 0x2100 low byte first
    EXPECT_EQ(request.values[2], sub << 8 | node);     // subindex, node
    if (C().download) {
        EXPECT_EQ(request.values[3], 0x4433);
        EXPECT_EQ(request.values[4], 0x2211);
    }
    // The second block write is the acknowledge of the result, sent to the same first register.
    EXPECT_EQ(writes[1].first, C().firstRegister);
    EXPECT_EQ(writes[1].values[0] >> 8, C().ackByte0);
}

// Every row runs on both links; only the qmz rows use 0x210, because that board's block starts
// there.
INSTANTIATE_TEST_SUITE_P(
    Requests, SdoRequestTable,
    ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu),
                       ::testing::Values(RequestCase{"Upload1", "kxr", false, 1, 0x200, 0x40, 0x80},
                                         RequestCase{"Upload2", "kxr", false, 2, 0x200, 0x48, 0x88},
                                         RequestCase{"Upload4", "kxr", false, 4, 0x200, 0x58, 0x98},
                                         RequestCase{"Download1", "kxr", true, 1, 0x200, 0x60, 0xA0},
                                         RequestCase{"Download2", "kxr", true, 2, 0x200, 0x68, 0xA8},
                                         RequestCase{"Download4", "kxr", true, 4, 0x200, 0x78, 0xB8},
                                         RequestCase{"QmzUpload2", "qmz", false, 2, 0x210, 0x48, 0x88},
                                         RequestCase{"QmzDownload4", "qmz", true, 4, 0x210, 0x78, 0xB8},
                                         RequestCase{"XolUpload2", "xol00ct", false, 2, 0x200, 0x48, 0x88})),
    TableCaseName<RequestCase>);

TEST_P(SdoOnSim, BusyThenDoneGivesTheValueRead)
{
    // The simulated network answers the first four response reads as busy.
    Network([](SimUnit&, SimCanNetwork& n) { n.SetBusyReads(4); });
    uint32_t value = 0;
    EXPECT_EQ(RemoteSdoUpload(3, 0x4000, 7, 2, value), 0);
    EXPECT_EQ(value, 3u);
    // Busy four times, then done: five reads, 100 ms apart; the acknowledge then 50 ms.
    EXPECT_EQ(ResponseReads(), 5);
    // Each poll waits 100 ms before it reads, so five reads cost 500 ms; the acknowledge adds one
    // 50 ms wait.
    EXPECT_EQ(m_clock.SleptMs(), 5 * 100u + 50u);
    // The 4-byte value of a download reaches the node.
    EXPECT_EQ(RemoteSdoDownload(3, 0x2105, 0, 4, 0xFFFFFFFE), 0);
    EXPECT_EQ(RemoteSdoUpload(3, 0x2105, 0, 4, value), 0);
    EXPECT_EQ(value, 0xFFFFFFFEu);
}

TEST_P(SdoOnSim, FailureReportedByTheBoardIsMinusTwoAndAcknowledged)
{
    uint32_t value = 7;
    EXPECT_EQ(RemoteSdoUpload(9, 0x1000, 0, 4, value), -2); // no node 9
    // A failed upload leaves zero in the output, not its earlier 7.
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(RemoteSdoDownload(3, 0x1000, 0, 4, 1), -2); // read-only object
    const auto writes = BlockWrites();
    // There are two writes per transfer, request and acknowledge; the failed download's
    // acknowledge is the fourth.
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_EQ(writes[3].values[0] >> 14, sdo::kAcknowledge);
    // The channel is free again: the next request is taken.
    EXPECT_EQ(RemoteSdoUpload(3, 0x1000, 0, 4, value), 0);
    EXPECT_EQ(value, 0x00020192u);
}

TEST_P(SdoOnSim, LinkFailureAtEachStepIsMinusOne)
{
    uint32_t value = 0;
    // Refusing the new request fails the transfer before any response is polled.
    m_refuse->refuseHandshake = sdo::kNewRequest;
    EXPECT_EQ(RemoteSdoUpload(3, 0x1000, 0, 4, value), -1);
    EXPECT_EQ(ResponseReads(), 0);

    m_refuse->refuseHandshake = sdo::kAcknowledge;
    EXPECT_EQ(RemoteSdoUpload(3, 0x1000, 0, 4, value), -1);
    EXPECT_EQ(RemoteSdoDownload(3, 0x2100, 0, 4, 5), -1);

    m_refuse->refuseHandshake = -1;
    // With handshakes allowed again, reads of the response register (0x205) are refused instead.
    // The reset then reports 1 until the board's faults are cleared.
    RefuseAt(0x205);
    EXPECT_EQ(RemoteSdoUpload(3, 0x1000, 0, 4, value), -1);
    EXPECT_EQ(ResetSdoChannel(), 1);
    m_board.ClearFaults();
    // The unacknowledged result of before is released by the next reset.
    EXPECT_EQ(ResetSdoChannel(), 0);
    EXPECT_EQ(RemoteSdoUpload(3, 0x4000, 8, 2, value), 0);
    EXPECT_EQ(value, 1u);
}

// A transfer after one that failed on the link releases the result left on
// the board first, so that it does not take that result for its own.
TEST_P(SdoOnSim, TransferAfterALinkFailureReleasesTheChannelFirst)
{
    uint32_t value = 0;
    m_refuse->refuseHandshake = sdo::kAcknowledge;
    EXPECT_EQ(RemoteSdoUpload(3, 0x1000, 0, 4, value), -1);
    m_refuse->refuseHandshake = -1;
    m_board.ClearLog();
    EXPECT_EQ(RemoteSdoUpload(3, 0x4000, 8, 2, value), 0);
    EXPECT_EQ(value, 1u);
    const auto writes = BlockWrites();
    // The leftover result's acknowledge comes first, then this transfer's request and acknowledge.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].values[0] >> 14, sdo::kAcknowledge);
    EXPECT_EQ(writes[1].values[0] >> 14, sdo::kNewRequest);
    // A transfer after one that ended well sends its request at once.
    m_board.ClearLog();
    EXPECT_EQ(RemoteSdoUpload(3, 0x4000, 7, 2, value), 0);
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(BlockWrites().size(), 2u);
}

TEST_P(SdoOnSim, ResponseThatNeverEndsIsBounded)
{
    Network([](SimUnit& u, SimCanNetwork& n) { n.SetFaults(u, SimSdoFaults{true}); });
    uint32_t value = 0;
    EXPECT_EQ(RemoteSdoUpload(3, 0x1000, 0, 4, value), -1);
    // The wait is checked against the response limit within a poll below and two polls above.
    EXPECT_GE(m_clock.SleptMs(), sdo::kResponseLimitMs - sdo::kPollMs);
    EXPECT_LE(m_clock.SleptMs(), sdo::kResponseLimitMs + 2 * sdo::kPollMs);
    EXPECT_EQ(value, 0u);
}

TEST_P(SdoOnSim, ResetReleasesALeftoverResult)
{
    SimSdoFaults leftover;
    leftover.leftoverDone = true;
    Network([&](SimUnit& u, SimCanNetwork& n) { n.SetFaults(u, leftover); });
    EXPECT_EQ(ResetSdoChannel(), 0);
    // A leftover that is already done costs one 100 ms poll before it is acknowledged.
    EXPECT_EQ(m_clock.SleptMs(), 100u);
    const auto writes = BlockWrites();
    ASSERT_EQ(writes.size(), 1u);
    // 0x80 is an acknowledge handshake with no download flag and the size bits zero.
    EXPECT_EQ(writes[0].values[0] >> 8, 0x80);
    uint32_t value = 0;
    EXPECT_EQ(RemoteSdoUpload(3, 0x4000, 7, 2, value), 0);
    EXPECT_EQ(value, 3u);
}

INSTANTIATE_TEST_SUITE_P(Links, SdoOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
