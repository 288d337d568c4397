// The register exchange against the simulated board on both links: data layout,
// limits, broadcast, the link lock, and what each link does with a misbehaving board.
#include "tests/link/LinkFixture.h"

#include "platform/ModbusTcpClient.h"

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using LinkBoth = LinkOnSim;

TEST(Crc16, KnownFrames)
{
    // The read request of registers 0x4000..0x4001 of unit 1 ends in D1 CB.
    const uint8_t read[] = {0x01, 0x03, 0x40, 0x00, 0x00, 0x02};
    // The high byte of the returned value is the first CRC byte on the wire, so this frame's CRC
    // is sent as D1 then CB.
    EXPECT_EQ(Crc16(read, sizeof read), 0xD1CB);
    const uint8_t none[] = {0};
    // With no bytes the result is the initial register 0xFFFF, which reads the same after the byte
    // exchange.
    EXPECT_EQ(Crc16(none, 0), 0xFFFF);
    const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(Crc16(digits, sizeof digits), 0x374B) << "the standard check value 0x4B37, bytes exchanged";
}

// The fixture opens the link with unit 1. Opening again after changing Settings.BoardNodeId shows
// that OpenComm captures the unit into CurrentUnit at open time.
TEST_P(LinkBoth, OpenCapturesUnitAndCloseClears)
{
    EXPECT_EQ(LinkOpen, 1);
    EXPECT_EQ(CurrentUnit, 1u);
    EXPECT_EQ(CloseComm(), 0);
    EXPECT_EQ(LinkOpen, 0);
    Settings.BoardNodeId = 9;
    ASSERT_EQ(OpenComm(), 0);
    EXPECT_EQ(CurrentUnit, 9u);
    EXPECT_EQ(InterByteTimeout, 100u);
}

TEST_P(LinkBoth, TwoRegistersGiveFirstAsHighWord)
{
    m_board.SetRegister(1, 0x4000, 0x0000);
    m_board.SetRegister(1, 0x4001, 0x0400);
    RegValue = 0xDEADBEEF;
    // Two registers fill the shared RegValue with the first register as the high half: 0x0000 and
    // 0x0400 give 0x00000400.
    ASSERT_EQ(ReadRegs(1, 0x4000, 2), 0);
    EXPECT_EQ(RegValue, 0x00000400u);

    m_board.SetRegister(1, 0x1234, 0xBEEF);
    ASSERT_EQ(ReadRegs(1, 0x1234, 1), 0);
    EXPECT_EQ(RegValue, 0x0000BEEFu) << "upper half 0";
    const SimRequest r = LastRequest();
    EXPECT_EQ(r.function, 3);
    EXPECT_EQ(r.first, 0x1234);
    EXPECT_EQ(r.count, 1);
}

TEST_P(LinkBoth, MoreRegistersGoToRegBufferInWireOrder)
{
    // 125 registers is the largest read; 126 is refused below. Each register gets a distinct value
    // so any misplaced byte fails its index.
    for (int i = 0; i < 125; ++i)
        m_board.SetRegister(1, uint16_t(0x100 + i), uint16_t(0xA000 + i * 3));
    RegValue = 77;
    ASSERT_EQ(ReadRegs(1, 0x100, 125), 0);
    EXPECT_EQ(RegValue, 77u) << "unchanged by a read of more than two registers";
    for (int i = 0; i < 125; ++i) {
        // RegBuffer keeps wire order: register i's high byte is at 2i and its low byte at 2i + 1.
        EXPECT_EQ(RegBuffer[2 * i], uint8_t((0xA000 + i * 3) >> 8)) << i;
        EXPECT_EQ(RegBuffer[2 * i + 1], uint8_t(0xA000 + i * 3)) << i;
    }
}

TEST_P(LinkBoth, WritesTakeTheCallersLayout)
{
    const uint32_t both = 0x00010203;
    // For a count of 2 the data is read as one uint32_t and sent high half first: 0x00010203
    // becomes 0x0001 then 0x0203.
    ASSERT_EQ(WriteRegs(1, 0x4010, 2, &both), 0);
    EXPECT_EQ(m_board.Register(1, 0x4010), 0x0001);
    EXPECT_EQ(m_board.Register(1, 0x4011), 0x0203);
    EXPECT_EQ(LastRequest().values, (std::vector<uint16_t>{0x0001, 0x0203}));

    const uint16_t one = 0xCAFE;
    ASSERT_EQ(WriteRegs(1, 0x4020, 1, &one), 0);
    EXPECT_EQ(m_board.Register(1, 0x4020), 0xCAFE);

    uint8_t image[2 * 123];
    for (int i = 0; i < 2 * 123; ++i)
        image[i] = uint8_t(i);
    // For more than two registers the data is a byte image, high byte first per register. The last
    // register, 122, is built from bytes 244 and 245, giving 0xF4F5. 123 is the largest write; 124
    // is refused.
    ASSERT_EQ(WriteRegs(1, 0x5000, 123, image), 0);
    EXPECT_EQ(m_board.Register(1, 0x5000), 0x0001);
    EXPECT_EQ(m_board.Register(1, 0x5001), 0x0203);
    EXPECT_EQ(m_board.Register(1, 0x5000 + 122), 0xF4F5);
}

struct Refusal {
    const char* name;
    bool write;
    uint16_t count;
};

TEST_P(LinkBoth, CountsOutOfRangeAreRefusedBeforeAnyIo)
{
    // Reads accept 1 to 125 registers and writes 1 to 123. Counts outside those ranges fail with
    // code 1 and LinkFailure::Refused.
    const Refusal cases[] = {
        {"read of 126", false, 126}, {"read of 0", false, 0}, {"read of 65535", false, 65535},
        {"write of 124", true, 124}, {"write of 0", true, 0}, {"write of 300", true, 300},
    };
    uint8_t data[2 * 300] = {};
    for (const Refusal& c : cases) {
        const int code = c.write ? WriteRegs(1, 0, c.count, data) : ReadRegs(1, 0, c.count);
        EXPECT_EQ(code, 1) << c.name;
        EXPECT_EQ(LastLinkFailure, LinkFailure::Refused) << c.name;
    }
    // A null data pointer is refused the same way for the write and both caller-buffer reads.
    // ReadRegWords keeps the 125-register read limit.
    EXPECT_EQ(WriteRegs(1, 0, 1, nullptr), 1);
    EXPECT_EQ(ReadRegsTo(1, 0, 1, nullptr), 1);
    EXPECT_EQ(ReadRegWords(1, 0, 1, nullptr), 1);
    uint16_t words[1] = {};
    EXPECT_EQ(ReadRegWords(1, 0, 126, words), 1);
    EXPECT_EQ(m_board.LogSize(), 0u) << "nothing was sent";
}

// The scope's reader thread exchanges beside the windows: a failure on another
// thread leaves the cause this thread's own failed exchange gave, and a good
// exchange there does not clear it.
TEST_P(LinkBoth, EachThreadKeepsTheCauseOfItsOwnFailure)
{
    ASSERT_EQ(ReadRegs(1, 0, 0), 1);
    ASSERT_EQ(LastLinkFailure, LinkFailure::Refused);
    LinkFailure other = LinkFailure::None;
    std::thread([&other] {
        uint16_t words[1] = {};
        EXPECT_EQ(ReadRegWords(1, 0x4000, 1, words), 0);
        // A good exchange first, then a refused count. The thread's own LastLinkFailure must read
        // Refused right after.
        EXPECT_EQ(ReadRegs(1, 0, kMaxReadRegisters + 1), 1);
        other = LastLinkFailure;
    }).join();
    EXPECT_EQ(other, LinkFailure::Refused);
    CloseComm();
    // With the link closed, the other thread fails with NotOpen. The main thread's earlier Refused
    // must stay as it was.
    std::thread([] { EXPECT_EQ(ReadRegs(1, 0, 1), 1); }).join();
    EXPECT_EQ(LastLinkFailure, LinkFailure::Refused) << "the other thread's NotOpen stays its own";
}

TEST_P(LinkBoth, ClosedLinkSendsNothing)
{
    CloseComm();
    EXPECT_EQ(ReadRegs(1, 0, 1), 1);
    const uint16_t v = 1;
    EXPECT_EQ(WriteRegs(1, 0, 1, &v), 1);
    // A closed link fails every exchange with NotOpen and logs nothing.
    EXPECT_EQ(LastLinkFailure, LinkFailure::NotOpen);
    EXPECT_EQ(m_board.LogSize(), 0u);
}

TEST_P(LinkBoth, ReadIntoCallersBufferLeavesSharedResultAlone)
{
    for (int i = 0; i < 57; ++i)
        m_board.SetRegister(1, uint16_t(0x2440 + i), uint16_t(0x0100 * i + 1));
    RegValue = 5;
    RegBuffer[0] = 0xAA;
    uint8_t image[114] = {};
    // ReadRegsTo writes wire-order bytes into the caller's image. Register i holds 0x0100 * i + 1,
    // so it arrives as bytes i and 0x01. The shared RegValue and RegBuffer are not touched.
    ASSERT_EQ(ReadRegsTo(1, 0x2440, 57, image), 0);
    EXPECT_EQ(image[0], 0x00);
    EXPECT_EQ(image[1], 0x01);
    EXPECT_EQ(image[2 * 56], 56);
    EXPECT_EQ(image[2 * 56 + 1], 0x01);
    EXPECT_EQ(RegValue, 5u);
    EXPECT_EQ(RegBuffer[0], 0xAA);
}

TEST_P(LinkBoth, ReadIntoCallersWordsInEveryCount)
{
    for (int i = 0; i < 4; ++i)
        m_board.SetRegister(1, uint16_t(0x2440 + i), uint16_t(0x1111 * (i + 1)));
    RegValue = 5;
    RegBuffer[0] = 0xAA;
    for (const uint16_t count : {uint16_t(1), uint16_t(2), uint16_t(4)}) {
        uint16_t words[4] = {};
        // ReadRegWords gives host-order words for any count. Words beyond the count keep their
        // zeros.
        ASSERT_EQ(ReadRegWords(1, 0x2440, count, words), 0) << count;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(words[i], i < count ? 0x1111 * (i + 1) : 0) << count << " word " << i;
    }
    EXPECT_EQ(RegValue, 5u);
    EXPECT_EQ(RegBuffer[0], 0xAA);
}

struct ValueRead {
    const char* name;
    uint16_t first;
    uint16_t count;
    int code;
    uint32_t value; // what the caller's value holds afterwards (it starts at 0xDEADBEEF)
};

TEST_P(LinkBoth, ReadOfOneValueGivesTheFirstRegisterAsHighHalf)
{
    m_board.SetRegister(1, 0x4000, 0x0000);
    m_board.SetRegister(1, 0x4001, 0x0400);
    m_board.SetRegister(1, 0x1234, 0xBEEF);
    m_board.SetRegister(1, 0x1235, 0x0102);
    const ValueRead cases[] = {
        {"two registers, first high", 0x4000, 2, 0, 0x00000400u},
        {"two registers, both halves", 0x1234, 2, 0, 0xBEEF0102u},
        {"one register, upper half 0", 0x1234, 1, 0, 0x0000BEEFu},
        {"three registers refused, value untouched", 0x1234, 3, 1, 0xDEADBEEFu},
        {"no register refused, value untouched", 0x1234, 0, 1, 0xDEADBEEFu},
    };
    RegValue = 5;
    for (const ValueRead& c : cases) {
        const size_t before = m_board.LogSize();
        uint32_t value = 0xDEADBEEF;
        // ReadRegValue takes only 1 or 2 registers. A refused count returns 1, sends nothing, and
        // leaves the caller's value as it was.
        EXPECT_EQ(ReadRegValue(1, c.first, c.count, value), c.code) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        if (c.code == 0) {
            EXPECT_EQ(LastRequest().first, c.first) << c.name;
            EXPECT_EQ(LastRequest().count, c.count) << c.name;
        } else {
            EXPECT_EQ(LastLinkFailure, LinkFailure::Refused) << c.name;
            EXPECT_EQ(m_board.LogSize(), before) << c.name << ": nothing was sent";
        }
    }
    EXPECT_EQ(RegValue, 5u) << "the shared result is left alone";
}

TEST_P(LinkBoth, BoardThatDoesNotExistFails)
{
    // Unit 5 is not on the line: the board ignores it.
    const int code = Serial() ? ReadRegs(5, 0, 1) : (TCPModBus().SetTimeoutMs(300), ReadRegs(5, 0, 1));
    EXPECT_EQ(code, 1);
    for (const SimRequest& r : m_board.Log())
        EXPECT_EQ(r.outcome, SimOutcome::NotForUs);
    // Every logged request was ignored by the simulated board because it was addressed to unit 5.
    EXPECT_EQ(m_board.LogSize(), Serial() ? 3u : 2u) << "three attempts; on TCP one repeat after a reconnect";
}

// Two threads exchanging at once: every exchange is whole, every thread gets its own data.
TEST_P(LinkBoth, ConcurrentExchangesNeverInterleave)
{
    constexpr int kRounds = 60;
    for (int i = 0; i < 100; ++i) {
        m_board.SetRegister(1, uint16_t(0x1000 + i), uint16_t(0x1000 + i));
        m_board.SetRegister(1, uint16_t(0x2000 + i), uint16_t(0x2000 + i));
    }
    std::atomic<int> failures{0};
    std::atomic<int> wrongData{0};
    std::atomic<int> busySeenFree{0};
    // The scope's way: its own buffer, filled under the lock.
    std::thread reader([&] {
        uint8_t image[200];
        for (int n = 0; n < kRounds; ++n) {
            if (ReadRegsTo(1, 0x2000, 100, image) != 0) {
                ++failures;
                continue;
            }
            for (int i = 0; i < 100; ++i)
                if ((image[2 * i] << 8 | image[2 * i + 1]) != 0x2000 + i)
                    ++wrongData;
        }
    });
    for (int n = 0; n < kRounds; ++n) {
        uint8_t image[8];
        for (int i = 0; i < 4; ++i) {
            image[2 * i] = uint8_t(n);
            image[2 * i + 1] = uint8_t(i);
        }
        if (WriteRegs(1, 0x3000, 4, image) != 0)
            ++failures;
        if (ReadRegs(1, 0x1000, 100) != 0) {
            ++failures;
            continue;
        }
        for (int i = 0; i < 100; ++i)
            if ((RegBuffer[2 * i] << 8 | RegBuffer[2 * i + 1]) != 0x1000 + i)
                ++wrongData;
        // CommBusy may be held by the reader at this moment, so the count is only collected and
        // not checked.
        if (CommBusy != 0)
            ++busySeenFree; // the other thread may hold it now: only counted
    }
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(wrongData, 0);
    const auto log = m_board.Log();
    // Each round makes exactly three requests: the main thread's write and read plus the reader's
    // read. Any retry or split frame would change the total.
    ASSERT_EQ(log.size(), size_t(3 * kRounds));
    int reads1 = 0, reads2 = 0, writes = 0;
    for (const SimRequest& r : log) {
        EXPECT_EQ(r.outcome, SimOutcome::Replied) << DescribeRequest(r);
        if (r.function == 16 && r.first == 0x3000 && r.count == 4)
            ++writes;
        else if (r.function == 3 && r.first == 0x1000 && r.count == 100)
            ++reads1;
        else if (r.function == 3 && r.first == 0x2000 && r.count == 100)
            ++reads2;
    }
    EXPECT_EQ(writes, kRounds);
    EXPECT_EQ(reads1, kRounds);
    EXPECT_EQ(reads2, kRounds);
    // Once both threads finish, the link lock must be released.
    EXPECT_EQ(CommBusy, 0);
}

TEST_P(LinkBoth, OpenCommFailsAndLeavesLinkClosed)
{
    CloseComm();
    if (Serial())
        Settings.ComPort = 250; // no device
    else
        Settings.TcpPort = 1;   // nobody listens there
    // Port 250 has no device and nobody listens on TCP port 1, so OpenComm returns 1 and LinkOpen
    // stays 0.
    EXPECT_EQ(OpenComm(), 1);
    EXPECT_EQ(LinkOpen, 0);
}

// Each LinkBoth test runs once on TCP and once on RTU, named by LinkName.
INSTANTIATE_TEST_SUITE_P(Links, LinkBoth, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
