// The TCP link against the simulated board: a rejected request fails at once, a
// failed connection is reconnected once, and the reply time-out follows the
// register and the board.
#include "tests/link/LinkFixture.h"

#include "platform/ModbusTcpClient.h"

namespace {

// One row of the fault table: the fault injected and how many requests it hits (kAlways for every
// one), whether the request under test is a write, and the result code, failure cause and number
// of requests the board logs that the test expects.
struct TcpFaultCase {
    const char* name;
    SimFault fault;
    int count;
    bool write;
    int code;
    LinkFailure cause;
    size_t requests;
};

// Names each instantiated case by its row's name, so a failure reports the case rather than an
// index.
std::string CaseName(const ::testing::TestParamInfo<TcpFaultCase>& info)
{
    return info.param.name;
}

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const TcpFaultCase& c, std::ostream* os) { *os << c.name; }

class TcpFaultTable : public TcpOnSim, public ::testing::WithParamInterface<TcpFaultCase> {};

TEST_P(TcpFaultTable, GivesItsResult)
{
    const TcpFaultCase& c = GetParam();
    // A fresh connection per case; the register at 0x0600 gets a known value so a read that
    // succeeds after a repeat can be checked.
    ASSERT_EQ(OpenComm(), 0);
    m_board.SetRegister(1, 0x0600, 0x6006);
    // A write first, so that a reply that never comes costs 1.5 s and not 10 s.
    const uint16_t v = 0x0102;
    ASSERT_EQ(WriteRegs(1, 0x0601, 1, &v), 0);
    // Only the exchange under test is counted in the log.
    m_board.ClearLog();
    m_board.InjectFault({c.fault, c.count, 0});
    const int code = c.write ? WriteRegs(1, 0x0600, 1, &v) : ReadRegs(1, 0x0600, 1);
    EXPECT_EQ(code, c.code);
    // On failure the cause must match; on a successful read the value must have come through, even
    // when it took a reconnect and a repeat.
    if (code != 0) {
        EXPECT_EQ(LastLinkFailure, c.cause) << LinkFailureText(LastLinkFailure).toStdString();
    } else if (!c.write) {
        EXPECT_EQ(RegValue, 0x6006u);
    }
    EXPECT_EQ(m_board.LogSize(), c.requests);
    // Holds for every row, the failed ones included: a failure does not leave the link closed.
    EXPECT_EQ(LinkOpen, 1) << "the link is open again after a reconnect";
}

// Requests column: an exception or a bad byte count logs one request, since a rejected reply is
// not repeated; a dropped connection or a missing reply logs the request and its one repeat,
// whether or not the repeat succeeds.
const TcpFaultCase kTcpFaults[] = {
    // A false result of the client: 1 at once, no repeat.
    {"ReadException", SimFault::Exception, SimFaultSpec::kAlways, false, 1, LinkFailure::Rejected, 1},
    {"WriteException", SimFault::Exception, SimFaultSpec::kAlways, true, 1, LinkFailure::Rejected, 1},
    {"ReadWrongByteCount", SimFault::WrongByteCount, SimFaultSpec::kAlways, false, 1, LinkFailure::Rejected, 1},
    // A failed connection: one reconnect and one repeat.
    {"ReadDroppedOnce", SimFault::DropConnection, 1, false, 0, LinkFailure::None, 2},
    {"WriteDroppedOnce", SimFault::DropConnection, 1, true, 0, LinkFailure::None, 2},
    {"ReadDroppedTwice", SimFault::DropConnection, 2, false, 1, LinkFailure::Connection, 2},
    {"ReadTimedOutOnce", SimFault::NoReply, 1, false, 0, LinkFailure::None, 2},
    {"WriteTimedOutTwice", SimFault::NoReply, 2, true, 1, LinkFailure::Connection, 2},
};

INSTANTIATE_TEST_SUITE_P(Faults, TcpFaultTable, ::testing::ValuesIn(kTcpFaults), CaseName);

using TcpLink = TcpOnSim;

// The reply time-out is set by each write from its register and the target board, and a later read
// keeps it; for example 0x4062 gives 1500 ms on board 0 but 2000 ms on board 1.
TEST_F(TcpLink, ReplyTimeoutFollowsTheLastWrite)
{
    ASSERT_EQ(OpenComm(), 0);
    EXPECT_EQ(TCPModBus().TimeoutMs(), 10000u) << "until the first write";
    EXPECT_EQ(TCPModBus().ConnectTimeoutMs(), 2000u);
    const uint16_t v = 0;
    struct Step {
        uint16_t reg;
        uint32_t targetBoard;
        uint32_t timeout;
    };
    const Step steps[] = {{0x4063, 0, 15000}, {0x2300, 1, 15000}, {0x4062, 0, 1500}, {0x4062, 1, 2000}, {0x10, 2, 2000}, {0x10, 0, 1500}};
    for (const Step& s : steps) {
        Settings.TargetBoard = s.targetBoard;
        ASSERT_EQ(WriteRegs(1, s.reg, 1, &v), 0);
        EXPECT_EQ(TCPModBus().TimeoutMs(), s.timeout) << std::hex << s.reg << " board " << s.targetBoard;
        ASSERT_EQ(ReadRegs(1, s.reg, 1), 0);
        EXPECT_EQ(TCPModBus().TimeoutMs(), s.timeout) << "a read keeps it";
    }
}

// A second unit, 42, checks that the unit id comes from each request's unit and that the client
// keeps the last one used.
TEST_F(TcpLink, UnitIdOfEachRequest)
{
    ASSERT_TRUE(m_board.AddUnit(42));
    ASSERT_EQ(OpenComm(), 0);
    m_board.SetRegister(42, 0x33, 0x4242);
    ASSERT_EQ(ReadRegs(42, 0x33, 1), 0);
    EXPECT_EQ(RegValue, 0x4242u);
    EXPECT_EQ(LastRequest().unit, 42);
    EXPECT_EQ(TCPModBus().UnitId(), 42);
}

TEST_F(TcpLink, ReconnectEthernetReopens)
{
    ASSERT_EQ(OpenComm(), 0);
    ReconnectEthernet();
    EXPECT_EQ(LinkOpen, 1);
    EXPECT_EQ(ReadRegs(1, 0, 1), 0);
    // With the simulated board stopped, a reconnect has nothing to reach and leaves the link
    // closed.
    m_board.Stop();
    ReconnectEthernet();
    EXPECT_EQ(LinkOpen, 0) << "nobody to connect to";
}

// A stored port no board can listen on opens nothing, where cut to 16 bits
// it named another port: the board's own one, 65536 below it.
TEST_F(TcpLink, PortOutsideTheSixteenBitsOpensNothing)
{
    const uint32_t boardPort = Settings.TcpPort;
    // 99999 and 0 are also refused; each try must fail before any request reaches the board.
    for (const uint32_t port : {boardPort + 65536, uint32_t(99999), uint32_t(0)}) {
        SCOPED_TRACE(port);
        Settings.TcpPort = port;
        EXPECT_EQ(OpenComm(), 1);
        EXPECT_EQ(LinkOpen, 0);
        EXPECT_EQ(ReadRegs(1, 0, 1), 1);
        EXPECT_EQ(m_board.LogSize(), 0u);
    }
    // The board's own port opens again, so the earlier failures came from the port values alone.
    Settings.TcpPort = boardPort;
    EXPECT_EQ(OpenComm(), 0);
    EXPECT_EQ(ReadRegs(1, 0, 1), 0);
}

// A write without waiting ignores a rejected reply but still reports a failed connection.
TEST_F(TcpLink, WriteNoWaitReportsOnlyAFailedConnection)
{
    ASSERT_EQ(OpenComm(), 0);
    const uint16_t v = 0x0099;
    m_board.InjectFault({SimFault::Exception, 1});
    EXPECT_EQ(WriteRegsNoWait(1, 0x4063, 1, &v), 0) << "the client's false result is ignored";
    EXPECT_EQ(WriteRegsNoWait(1, 0x4063, 1, &v), 0);
    // The second write's value reached the board despite the first write's exception reply.
    EXPECT_EQ(m_board.Register(1, 0x4063), 0x0099);
    m_board.InjectFault({SimFault::DropConnection, 1});
    EXPECT_EQ(WriteRegsNoWait(1, 0x4063, 1, &v), 1);
}

} // namespace
