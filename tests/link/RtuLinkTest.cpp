// The serial link against the simulated board on its pseudo-terminal: each kind
// of bad reply gives its code after three attempts, the checks that the service
// interface skips, the half-duplex echo, the broadcast, the wait for a reply.
#include "tests/link/LinkFixture.h"

#include <chrono>
#include <vector>

namespace {

struct FaultCase {
    const char* name;
    SimFault fault;
    bool write;
    bool serviceInterface;
    int code;              // the exchange's result
    LinkFailure cause;
    size_t requests;       // what the board received
};

template <class Case> std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class RtuFaultTable : public RtuOnSim, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(RtuFaultTable, GivesItsCode)
{
    const FaultCase& c = GetParam();
    Settings.ServiceInterface = c.serviceInterface ? 1 : 0;
    ASSERT_EQ(OpenComm(), 0);
    m_board.SetRegister(1, 0x0200, 0x1234);
    m_board.InjectFault({c.fault, SimFaultSpec::kAlways});
    const uint16_t value = 0x5555;
    const int code = c.write ? WriteRegs(1, 0x0200, 1, &value) : ReadRegs(1, 0x0200, 1);
    EXPECT_EQ(code, c.code);
    if (c.code != 0) {
        EXPECT_EQ(LastLinkFailure, c.cause) << LinkFailureText(LastLinkFailure).toStdString();
    }
    ASSERT_TRUE(m_board.WaitForLog(c.requests, 2000));
    EXPECT_EQ(m_board.LogSize(), c.requests);
    if (!c.write && c.code == 0) {
        EXPECT_EQ(RegValue, 0x1234u);
    }
}

const FaultCase kFaultCases[] = {
    {"ReadNoReply", SimFault::NoReply, false, false, 1, LinkFailure::NoReply, 3},
    {"ReadException", SimFault::Exception, false, false, 1, LinkFailure::ExceptionReply, 3},
    {"ReadOtherUnit", SimFault::OtherUnit, false, false, 2, LinkFailure::WrongHeader, 3},
    {"ReadWrongByteCount", SimFault::WrongByteCount, false, false, 3, LinkFailure::WrongCount, 3},
    {"ReadBadCrc", SimFault::BadCrc, false, false, 4, LinkFailure::BadCrc, 3},
    {"WriteException", SimFault::Exception, true, false, 1, LinkFailure::ExceptionReply, 3},
    {"WriteOtherUnit", SimFault::OtherUnit, true, false, 1, LinkFailure::WrongEcho, 3},
    {"WriteWrongCount", SimFault::WrongByteCount, true, false, 1, LinkFailure::WrongEcho, 3},
    // The CRC of a write reply is not looked at.
    {"WriteBadCrcIsAccepted", SimFault::BadCrc, true, false, 0, LinkFailure::None, 1},
    // The service interface takes a reply from any unit, but still checks count and CRC.
    {"ServiceReadOtherUnitAccepted", SimFault::OtherUnit, false, true, 0, LinkFailure::None, 1},
    {"ServiceWriteOtherUnitAccepted", SimFault::OtherUnit, true, true, 0, LinkFailure::None, 1},
    {"ServiceReadWrongByteCount", SimFault::WrongByteCount, false, true, 3, LinkFailure::WrongCount, 3},
    {"ServiceReadBadCrc", SimFault::BadCrc, false, true, 4, LinkFailure::BadCrc, 3},
};

INSTANTIATE_TEST_SUITE_P(Faults, RtuFaultTable, ::testing::ValuesIn(kFaultCases), CaseName<FaultCase>);

using RtuLinkBasics = RtuOnSim;

TEST_F(RtuLinkBasics, FailureOnlyOnceWithCommAbort)
{
    ASSERT_EQ(OpenComm(), 0);
    m_board.InjectFault({SimFault::BadCrc, SimFaultSpec::kAlways});
    CommAbort = 1;
    EXPECT_EQ(ReadRegs(1, 0x10, 2), 1) << "given up: 1, whatever the attempt's code";
    EXPECT_EQ(LastLinkFailure, LinkFailure::BadCrc);
    const uint32_t v = 7;
    EXPECT_EQ(WriteRegs(1, 0x10, 2, &v), 0) << "a write whose CRC is bad still succeeds";
    m_board.ClearFaults();
    m_board.InjectFault({SimFault::Exception, SimFaultSpec::kAlways});
    EXPECT_EQ(WriteRegs(1, 0x10, 2, &v), 1);
    CommAbort = 0;
    EXPECT_EQ(m_board.LogSize(), 3u) << "one request per exchange";
}

TEST_F(RtuLinkBasics, LaterAttemptThatSucceedsEndsTheExchange)
{
    ASSERT_EQ(OpenComm(), 0);
    m_board.SetRegister(1, 0x20, 0x4242);
    m_board.InjectFault({SimFault::BadCrc, 2});
    EXPECT_EQ(ReadRegs(1, 0x20, 1), 0);
    EXPECT_EQ(RegValue, 0x4242u);
    EXPECT_EQ(m_board.LogSize(), 3u);
}

TEST_F(RtuLinkBasics, BroadcastWriteReturnsAtOnce)
{
    ASSERT_EQ(OpenComm(), 0);
    const uint16_t v = 0x0BCD;
    EXPECT_EQ(WriteRegs(0, 0x0300, 1, &v), 0);
    ASSERT_TRUE(m_board.WaitForLog(1, 2000));
    const SimRequest r = m_board.Log().front();
    EXPECT_EQ(r.unit, 0);
    EXPECT_EQ(r.outcome, SimOutcome::Broadcast);
    EXPECT_EQ(m_board.Register(1, 0x0300), 0x0BCD);
    EXPECT_EQ(m_board.LogSize(), 1u) << "sent once, no reply awaited, no repeat";
}

TEST_F(RtuLinkBasics, HalfDuplexEchoIsDropped)
{
    m_board.SetEcho(true);
    m_board.SetRegister(1, 0x4000, 0x0102);
    m_board.SetRegister(1, 0x4001, 0x0304);
    Settings.Rs422HalfDuplex = 1;
    ASSERT_EQ(OpenComm(), 0);
    ASSERT_EQ(ReadRegs(1, 0x4000, 2), 0);
    EXPECT_EQ(RegValue, 0x01020304u);
    const uint32_t v = 0xAABBCCDD;
    EXPECT_EQ(WriteRegs(1, 0x4002, 2, &v), 0);
    EXPECT_EQ(m_board.Register(1, 0x4003), 0xCCDD);
    EXPECT_EQ(m_board.LogSize(), 2u);
}

TEST_F(RtuLinkBasics, HalfDuplexSettingWithoutEchoEatsTheReply)
{
    // No echo on the line: dropping one byte per byte sent swallows the reply.
    Settings.Rs422HalfDuplex = 1;
    ASSERT_EQ(OpenComm(), 0);
    CommAbort = 1; // one attempt is enough to show it
    EXPECT_EQ(ReadRegs(1, 0x4000, 1), 1);
    EXPECT_EQ(LastLinkFailure, LinkFailure::NoReply);
    CommAbort = 0;
    EXPECT_EQ(m_board.LogSize(), 1u);
    EXPECT_EQ(m_board.Log().front().outcome, SimOutcome::Replied) << "the board did answer";
}

TEST_F(RtuLinkBasics, EchoWithoutHalfDuplexSettingIsTakenForTheReply)
{
    // Only the echo comes back: a reply would come after it, and one that came
    // late would be taken by the next attempt, which purged before it came.
    m_board.SetEcho(true);
    m_board.InjectFault({SimFault::NoReply, SimFaultSpec::kAlways});
    ASSERT_EQ(OpenComm(), 0);
    // The echoed request's third byte (register high, 0x40) stands where the byte count should.
    EXPECT_EQ(ReadRegs(1, 0x4000, 1), 3);
    EXPECT_EQ(LastLinkFailure, LinkFailure::WrongCount);
}

TEST_F(RtuLinkBasics, BoardAtLineTimeAnswersNoSoonerThanTheLineCarriesBothFrames)
{
    // The benchmarks' board on a line at 115200 baud: a read of 125 registers
    // is 8 request bytes and 255 reply bytes, 10 bits each.
    m_board.SetLineTime(true);
    m_board.SetRegister(1, 0x0100, 0x1234);
    m_board.SetRegister(1, 0x0100 + 124, 0x5678);
    ASSERT_EQ(OpenComm(), 0);
    const auto start = std::chrono::steady_clock::now();
    uint16_t values[125] = {};
    ASSERT_EQ(ReadRegWords(1, 0x0100, 125, values), 0);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::microseconds((8 + 255) * 10 * 1'000'000LL / 115200));
    EXPECT_EQ(values[0], 0x1234);
    EXPECT_EQ(values[124], 0x5678);
}

TEST_F(RtuLinkBasics, WriteNoWaitSendsOnceAndExpectsNothing)
{
    ASSERT_EQ(OpenComm(), 0);
    const uint16_t v = 0x0077;
    EXPECT_EQ(WriteRegsNoWait(1, 0x4063, 1, &v), 0);
    ASSERT_TRUE(m_board.WaitForLog(1, 2000));
    EXPECT_EQ(m_board.Register(1, 0x4063), 0x0077);
    // The reply that nobody read is discarded before the next request.
    m_board.SetRegister(1, 0x10, 0x3131);
    EXPECT_EQ(ReadRegs(1, 0x10, 1), 0);
    EXPECT_EQ(RegValue, 0x3131u);
}

struct BaudCase {
    uint32_t baudIndex;
    uint32_t service;
    int expected;
};

TEST_F(RtuLinkBasics, PortOpensAtTheSettingsBaudRate)
{
    const BaudCase cases[] = {{0, 0, 9600}, {3, 0, 57600}, {4, 0, 115200}, {6, 0, 460800}, {0, 1, 115200}};
    for (const BaudCase& c : cases) {
        Settings.BaudIndex = c.baudIndex;
        Settings.ServiceInterface = c.service;
        ASSERT_EQ(OpenComm(), 0);
        EXPECT_EQ(m_board.PtyBaud(), c.expected) << c.baudIndex << " service " << c.service;
        CloseComm();
    }
    Settings.BaudIndex = 7; // a settings file from elsewhere: no such rate
    Settings.ServiceInterface = 0;
    EXPECT_EQ(OpenComm(), 1);
    EXPECT_EQ(LinkOpen, 0);
}

TEST_F(RtuLinkBasics, ReopenedPortFindsTheBoardAgain)
{
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(OpenComm(), 0) << round;
        m_board.SetRegister(1, 0x50, uint16_t(round + 1));
        ASSERT_EQ(ReadRegs(1, 0x50, 1), 0) << round;
        EXPECT_EQ(RegValue, uint32_t(round + 1));
        ASSERT_EQ(CloseComm(), 0);
    }
}

// How long the exchange waits for the first reply byte, seen from a board that
// answers 1.7 s late: within a long (15 s) or QMZ (2 s) wait one request is
// enough; with the normal 1.5 s the exchange gives up and asks again at once,
// and takes the late answer to the first request.
struct WaitCase {
    const char* name;
    bool write;
    uint16_t reg;
    uint32_t targetBoard;
    size_t requests;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RtuWaitTable : public RtuOnSim, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RtuWaitTable, FirstByteWaitDependsOnRegisterAndBoard)
{
    const WaitCase& c = GetParam();
    Settings.TargetBoard = c.targetBoard;
    ASSERT_EQ(OpenComm(), 0);
    m_board.InjectFault({SimFault::Delay, 1, 1700});
    const uint16_t v = 1;
    EXPECT_EQ(c.write ? WriteRegs(1, c.reg, 1, &v) : ReadRegs(1, c.reg, 1), 0);
    m_board.WaitForLog(c.requests + 1, 300); // a repeat that should not be there has time to show
    EXPECT_EQ(m_board.LogSize(), c.requests);
}

const WaitCase kWaitCases[] = {
    {"BlockCommand", true, 0x4063, 0, 1},
    {"StoreCommand", true, 0x2300, 0, 1},
    {"RegisterBeside", true, 0x4062, 0, 2},
    {"RegisterBesideOnQmz", true, 0x4062, 1, 1},
    {"RegisterBesideOnXol", true, 0x4062, 2, 2},
    {"ReadOnQmz", false, 0x4062, 1, 1},
    {"ReadOfBlockCommand", false, 0x4063, 0, 2},
};

INSTANTIATE_TEST_SUITE_P(Waits, RtuWaitTable, ::testing::ValuesIn(kWaitCases), CaseName<WaitCase>);

// A board that answers reads of one register 1.7 s late, after the reply
// time-out: its late reply is never taken for the answer to a later request
// of the same unit, function and count, which would show the value of one
// register under another's name. The board answers in turn, so a request sent
// while it still works on a late one gets its answer after the late reply.
struct LateCase {
    const char* name;
    uint8_t commAbort;  // one attempt only
    int lateReplies;    // the requests for the register that are answered late: the first one 1.7 s late,
    int repeatsLateMs;  // the others this long after the board has sent the reply before
    int readCode;       // the result of the read that met the late board
};

void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

class RtuLateReplies : public RtuOnSim, public ::testing::WithParamInterface<LateCase> {};

TEST_P(RtuLateReplies, AreNeverTakenForTheNextRequest)
{
    const LateCase& c = GetParam();
    constexpr uint16_t kLate = 0x0300;
    constexpr uint16_t kNext = 0x0310;
    m_board.SetLineTime(true);
    m_board.SetRegister(1, kLate, 0x1111);
    m_board.SetRegister(1, kNext, 0x2222);
    ASSERT_EQ(OpenComm(), 0);
    SimFaultSpec late{SimFault::Delay, 1, 1700};
    late.onlyRegister = kLate;
    m_board.InjectFault(late);
    if (c.lateReplies > 1) {
        SimFaultSpec repeats{SimFault::Delay, c.lateReplies - 1, c.repeatsLateMs};
        repeats.onlyRegister = kLate;
        m_board.InjectFault(repeats);
    }
    CommAbort = c.commAbort;
    uint32_t value = 0;
    EXPECT_EQ(ReadRegValue(1, kLate, 1, value), c.readCode);
    if (c.readCode == 0) {
        EXPECT_EQ(value, 0x1111u);
    }
    CommAbort = 0;
    ASSERT_EQ(ReadRegValue(1, kNext, 1, value), 0);
    EXPECT_EQ(value, 0x2222u) << "the late reply was taken for the next read";
    ASSERT_EQ(ReadRegValue(1, kLate, 1, value), 0);
    EXPECT_EQ(value, 0x1111u);
}

const LateCase kLateCases[] = {
    // The next read goes out while the board still works on the late one.
    {"OneAttempt", 1, 1, 0, 1},
    // The board answers in turn, each repeat within a read's own wait after
    // the reply before: the repeat takes the first attempt's late answer, and
    // its own reply goes by before the next read.
    {"EveryAttemptLate", 0, 3, 1200, 0},
    // The second attempt is answered in time: the first one's late reply is not taken for it.
    {"FirstAttemptLate", 0, 1, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtuLateReplies, ::testing::ValuesIn(kLateCases), CaseName<LateCase>);

} // namespace
