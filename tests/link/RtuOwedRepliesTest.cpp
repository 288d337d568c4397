// The RTU framing against a board on a line in virtual time: how long a board
// that stays silent takes to fail, that a repeat goes out at once, and that a
// reply the board still sends after an attempt failed (late, cut short, behind
// noise, behind an echo) is never taken for the answer to the next request.
#include "platform/settings/Settings.h"
#include "link/LinkState.h"
#include "link/RtuTransport.h"
#include "tests/link/RtuFrames.h"
#include "tests/link/VirtualLine.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Bytes = VirtualLine::Bytes;
using Sends = std::vector<VirtualLine::Send>;

uint16_t First(const Bytes& request)
{
    return uint16_t(request[2] << 8 | request[3]);
}

// Register r of the board holds r ^ 0x5A5A, so that a value under another
// register's name shows.
uint16_t ValueOf(uint16_t reg)
{
    return uint16_t(reg ^ 0x5A5A);
}

// The board's whole answer to a request: a read's values, a write's header.
Bytes AnswerTo(const Bytes& request)
{
    if (request[1] == 16)
        return WithCrc(Bytes(request.begin(), request.begin() + 6));
    Bytes reply{request[0], 3, uint8_t(2 * request[5])};
    for (int i = 0; i < request[5]; ++i) {
        const uint16_t v = ValueOf(uint16_t(First(request) + i));
        reply.push_back(uint8_t(v >> 8));
        reply.push_back(uint8_t(v & 0xFF));
    }
    return WithCrc(reply);
}

// A board that answers at once (a broadcast not at all).
Sends AtOnce(const Bytes& request)
{
    if (request[0] == 0)
        return {};
    return {{1, AnswerTo(request)}};
}

class RtuOnVirtualLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLinkState();
        Settings = SettingsRecord{};
        Settings.BaudIndex = 4; // 115200: the pause after a good reply is 1 ms
        SetClock(&m_time);
        m_line.board = [](const Bytes& r, int) { return AtOnce(r); };
        ASSERT_EQ(m_rtu.Open(), 0);
    }
    void TearDown() override
    {
        CommAbort = 0;
        m_rtu.Close();
        SetClock(nullptr);
        ResetLinkState();
        Settings = SettingsRecord{};
    }
    int Read(uint16_t reg, uint16_t count = 1, uint8_t unit = 1)
    {
        m_values.assign(count, 0);
        return m_rtu.ReadRegisters(unit, reg, count, m_values.data());
    }
    int Write(uint16_t reg, uint8_t unit = 1)
    {
        const uint16_t v = 0x0102;
        return m_rtu.WriteRegisters(unit, reg, 1, &v);
    }
    // Milliseconds of virtual time that f took.
    template <class F> double Took(F f)
    {
        const double start = m_time.Ms();
        f();
        return m_time.Ms() - start;
    }
    // The line time of n bytes, in milliseconds.
    double BytesMs(size_t n) const { return double(n * m_line.byteUs) / 1000.0; }

    VirtualTime m_time;
    VirtualLine m_line{m_time};
    RtuTransport m_rtu{[this]() -> SerialLine* { return &m_line; }};
    std::vector<uint16_t> m_values;
};

TEST_F(RtuOnVirtualLine, ASessionThatGetsItsRepliesWaitsForNothingElse)
{
    for (int round = 0; round < 3; ++round) {
        for (const uint16_t reg : {0x3000, 0x0010, 0x3000}) {
            const double took = Took([&] { ASSERT_EQ(Read(reg), 0); });
            EXPECT_EQ(m_values[0], ValueOf(reg));
            // Request, the board's 1 ms, the reply, the 1 ms pause after it.
            EXPECT_NEAR(took, BytesMs(8 + 7) + 2, 0.01) << reg;
        }
        for (const uint16_t reg : {0x4063, 0x2301}) {
            const double took = Took([&] { ASSERT_EQ(Write(reg), 0); });
            EXPECT_NEAR(took, BytesMs(11 + 8) + 2, 0.01) << reg;
        }
    }
    EXPECT_EQ(m_line.written.size(), 15u) << "one request per exchange";
}

// A board that never answers: three waits (one with CommAbort) and the
// requests' own line time; the next request, which the board answers again,
// listens for what may still come for one ordinary reply time-out, never the
// long one.
struct SilentCase {
    const char* name;
    uint32_t targetBoard;
    bool write;
    uint16_t reg;
    uint8_t commAbort;
    int attempts;
    int waitMs;    // each attempt's
    int nextWaitMs; // before the next request
};

void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }

class RtuSilentBoard : public RtuOnVirtualLine, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(RtuSilentBoard, FailsWithinTheThreeWaitsAndTheNextRequestWaitsOneReplyTimeOutAtMost)
{
    const SilentCase& c = GetParam();
    Settings.TargetBoard = c.targetBoard;
    CommAbort = c.commAbort;
    m_line.board = [](const Bytes&, int) { return Sends{}; };
    int code = 0;
    const double took = Took([&] { code = c.write ? Write(c.reg) : Read(c.reg); });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(LastLinkFailure, LinkFailure::NoReply);
    EXPECT_EQ(m_line.written.size(), size_t(c.attempts));
    const double frames = c.attempts * BytesMs(c.write ? 11 : 8);
    EXPECT_GE(took, c.attempts * c.waitMs);
    EXPECT_LE(took, c.attempts * c.waitMs + frames + 0.01);

    CommAbort = 0;
    m_line.board = [](const Bytes& r, int) { return AtOnce(r); };
    const double next = Took([&] { ASSERT_EQ(Read(0x0010), 0); });
    EXPECT_EQ(m_values[0], ValueOf(0x0010));
    EXPECT_NEAR(next, c.nextWaitMs + BytesMs(8 + 7) + 2, 0.01);
}

const SilentCase kSilentCases[] = {
    {"Read", 0, false, 0x3000, 0, 3, 1500, 1500},
    {"ReadOnQmz", 1, false, 0x3000, 0, 3, 2000, 2000},
    {"ReadOnXol", 2, false, 0x3000, 0, 3, 1500, 1500},
    {"Write", 0, true, 0x4062, 0, 3, 1500, 1500},
    {"BlockCommand", 0, true, 0x4063, 0, 3, 15000, 1500},
    {"StoreCommand", 0, true, 0x2300, 0, 3, 15000, 1500},
    {"BlockCommandOnQmz", 1, true, 0x4063, 0, 3, 15000, 2000},
    {"ReadWithCommAbort", 0, false, 0x3000, 1, 1, 1500, 1500},
    {"BlockCommandWithCommAbort", 0, true, 0x4063, 1, 1, 15000, 1500},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtuSilentBoard, ::testing::ValuesIn(kSilentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A read whose exchange fails on a board that answers one of its requests
// 1.7 s late: the next request goes out once the late reply has come whole
// and the line has been quiet for the gap that ends a frame.
struct LateCase {
    const char* name;
    uint8_t commAbort;
    int lateRequest; // the attempt answered late (0-based)
};

void PrintTo(const LateCase& c, std::ostream* os) { *os << c.name; }

class RtuLateAfterFailure : public RtuOnVirtualLine, public ::testing::WithParamInterface<LateCase> {};

TEST_P(RtuLateAfterFailure, TheNextRequestGoesOutOnceTheLateReplyHasComeWholeAndTheLineIsQuiet)
{
    const LateCase& c = GetParam();
    m_line.board = [&](const Bytes& r, int index) {
        if (index == c.lateRequest)
            return Sends{{1700, AnswerTo(r)}};
        return index < c.lateRequest + 1 ? Sends{} : AtOnce(r);
    };
    CommAbort = c.commAbort;
    EXPECT_EQ(Read(0x3000), 1);
    CommAbort = 0;
    const size_t attempts = m_line.written.size();
    ASSERT_EQ(Read(0x0010), 0);
    EXPECT_EQ(m_values[0], ValueOf(0x0010));
    ASSERT_EQ(m_line.written.size(), attempts + 1);
    const double lateEnd = m_line.written[size_t(c.lateRequest)].atMs + BytesMs(8) + 1700 + BytesMs(7);
    EXPECT_NEAR(m_line.written.back().atMs, lateEnd + 100, 0.01) << "the late reply, then the gap that ends a frame";
}

const LateCase kLateCases[] = {
    {"OneAttempt", 1, 0},
    // The first two requests are lost; the third one's answer comes 200 ms after the exchange gave up.
    {"ThirdAttemptAnsweredLate", 0, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtuLateAfterFailure, ::testing::ValuesIn(kLateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A repeat goes out at once after the time-out, and may take the earlier
// attempt's late answer (the same question); the repeat's own reply goes by
// before the next request.
struct RepeatCase {
    const char* name;
    int lateRequests;  // the first requests for 0x3000 that are answered late: the first one 1.7 s late,
    int repeatsLateMs; // the others this long after the board has sent the reply before
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class RtuRepeat : public RtuOnVirtualLine, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RtuRepeat, GoesOutAtOnceAndItsOwnReplyGoesByBeforeTheNextRequest)
{
    const RepeatCase& c = GetParam();
    int lateLeft = c.lateRequests;
    m_line.board = [&](const Bytes& r, int) {
        if (First(r) == 0x3000 && lateLeft > 0) {
            const bool first = lateLeft-- == c.lateRequests;
            return Sends{{first ? 1700 : c.repeatsLateMs, AnswerTo(r)}};
        }
        return AtOnce(r);
    };
    const double took = Took([&] { ASSERT_EQ(Read(0x3000), 0); });
    EXPECT_EQ(m_values[0], ValueOf(0x3000));
    ASSERT_GE(m_line.written.size(), 2u);
    EXPECT_NEAR(m_line.written[1].atMs - m_line.written[0].atMs, 1500, 0.01) << "no wait before the repeat";
    EXPECT_NEAR(took, BytesMs(8) + 1700 + BytesMs(7) + 1, 0.01) << "the first attempt's late answer is taken";
    EXPECT_EQ(m_line.written.size(), 2u);

    for (const uint16_t reg : {0x0010, 0x3000, 0x0020}) {
        ASSERT_EQ(Read(reg), 0) << reg;
        EXPECT_EQ(m_values[0], ValueOf(reg)) << "a reply was taken for another request's";
    }
}

const RepeatCase kRepeatCases[] = {
    {"FirstAttemptLate", 1, 0},
    // The board answers in turn, the repeats each within a read's own wait
    // after the reply before: the repeat's own reply comes 1.4 s after the
    // first one's.
    {"EveryAttemptLate", 3, 1400},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtuRepeat, ::testing::ValuesIn(kRepeatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An attempt that fails on what came, while the board's real reply comes
// after it: the next request, of another register, gets its own value, with
// one attempt and with three.
struct ContentCase {
    const char* name;
    std::function<Sends(const Bytes& request)> first; // the board's sends for the first request
    LinkFailure cause;
};

void PrintTo(const ContentCase& c, std::ostream* os) { *os << c.name; }

Sends BehindNoise(const Bytes& noise, const Bytes& request)
{
    return {{1, noise}, {300, AnswerTo(request)}};
}

const ContentCase kContentCases[] = {
    {"WrongHeader", [](const Bytes& r) { return BehindNoise({0x55, 0x13, 0x02, 0x12, 0x34, 0x00, 0xFF}, r); },
     LinkFailure::WrongHeader},
    {"WrongCount", [](const Bytes& r) { return BehindNoise({0x01, 0x03, 0x04, 0x12, 0x34, 0x00, 0xFF}, r); },
     LinkFailure::WrongCount},
    {"BadCrc",
     [](const Bytes& r) {
         Bytes bad = AnswerTo(r);
         bad.back() ^= 0x40;
         return BehindNoise(bad, r);
     },
     LinkFailure::BadCrc},
    {"ExceptionWithBadCrc", [](const Bytes& r) { return BehindNoise({0x01, 0x83, 0x04, 0x00, 0x00}, r); },
     LinkFailure::ExceptionReply},
    {"CutShort",
     [](const Bytes& r) {
         const Bytes whole = AnswerTo(r);
         return Sends{{1, Bytes(whole.begin(), whole.begin() + 4)}, {300, Bytes(whole.begin() + 4, whole.end())}};
     },
     LinkFailure::ShortReply},
    {"TimedOut", [](const Bytes& r) { return Sends{{1700, AnswerTo(r)}}; }, LinkFailure::NoReply},
};

class RtuContentFailure : public RtuOnVirtualLine,
                          public ::testing::WithParamInterface<std::tuple<ContentCase, uint8_t>> {};

TEST_P(RtuContentFailure, TheRealReplyBehindItIsNotTakenForTheNextRequest)
{
    const ContentCase& c = std::get<0>(GetParam());
    CommAbort = std::get<1>(GetParam());
    m_line.board = [&](const Bytes& r, int index) { return index == 0 ? c.first(r) : AtOnce(r); };
    const int code = Read(0x3000);
    if (CommAbort == 1) {
        EXPECT_NE(code, 0);
        EXPECT_EQ(LastLinkFailure, c.cause);
    } else if (code == 0) {
        EXPECT_EQ(m_values[0], ValueOf(0x3000)) << "a repeat takes the earlier attempt's answer";
    }
    CommAbort = 0;
    for (const uint16_t reg : {0x0010, 0x0011}) {
        ASSERT_EQ(Read(reg), 0) << reg;
        EXPECT_EQ(m_values[0], ValueOf(reg)) << "0x3000's reply was taken for " << reg;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RtuContentFailure,
                         ::testing::Combine(::testing::ValuesIn(kContentCases), ::testing::Values(uint8_t(1), uint8_t(0))),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == 1 ? "OneAttempt" : "ThreeAttempts");
                         });

TEST_F(RtuOnVirtualLine, AnExceptionReplyLeavesNothingToWaitFor)
{
    m_line.board = [](const Bytes& r, int index) {
        return index < 3 ? Sends{{1, WithCrc({r[0], uint8_t(r[1] | 0x80), 2})}} : AtOnce(r);
    };
    EXPECT_EQ(Read(0x3000), 1);
    EXPECT_EQ(LastLinkFailure, LinkFailure::ExceptionReply);
    const double took = Took([&] { ASSERT_EQ(Read(0x0010), 0); });
    EXPECT_NEAR(took, BytesMs(8 + 7) + 2, 0.01) << "the board answered every attempt: the next request goes at once";
}

// On a line that echoes what is sent while the half-duplex setting is off, and
// with the service interface, which takes a reply from any unit and function:
// the echo is no reply, so the wait for the late one is not ended by it.
TEST_F(RtuOnVirtualLine, AnEchoIsNoLateReplyWithTheServiceInterface)
{
    Settings.ServiceInterface = 1;
    Settings.Rs422HalfDuplex = 0;
    m_line.echo = true;
    m_line.board = [](const Bytes& r, int index) { return index == 0 ? Sends{{300, AnswerTo(r)}} : AtOnce(r); };
    CommAbort = 1;
    EXPECT_EQ(Read(0x3000, 3), 1);
    EXPECT_EQ(LastLinkFailure, LinkFailure::ShortReply) << "the echo, then nothing within the inter-byte time-out";
    CommAbort = 0;
    const int code = Read(0x0010, 3);
    if (code == 0) {
        EXPECT_EQ(m_values[0], ValueOf(0x0010)) << "0x3000's late reply was taken";
    }
    ASSERT_GE(m_line.written.size(), 2u);
    const double lateEnd = m_line.written[0].atMs + BytesMs(8) + 300 + BytesMs(11);
    EXPECT_NEAR(m_line.written[1].atMs, lateEnd + 100, 0.01) << "the next request waited for the late reply";
}

// A read that fails while the board still sends a reply for each of its three
// attempts (behind noise, late, in pieces too far apart to make a frame): the
// next request goes out only once every one of them has come whole, so the
// next read, of another register, gets its own value.
struct OwedAfterFailureCase {
    const char* name;
    Sends (*board)(const Bytes& request, int index);
    LinkFailure cause;
};

void PrintTo(const OwedAfterFailureCase& c, std::ostream* os) { *os << c.name; }

class RtuOwedAfterFailure : public RtuOnVirtualLine, public ::testing::WithParamInterface<OwedAfterFailureCase> {};

TEST_P(RtuOwedAfterFailure, EveryReplyStillOwedGoesByBeforeTheNextRequest)
{
    const OwedAfterFailureCase& c = GetParam();
    m_line.board = c.board;
    EXPECT_NE(Read(0x3000), 0);
    EXPECT_EQ(LastLinkFailure, c.cause);
    EXPECT_EQ(m_line.written.size(), 3u);
    for (const uint16_t reg : {0x3010, 0x304F, 0x0010}) {
        ASSERT_EQ(Read(reg), 0) << reg;
        EXPECT_EQ(m_values[0], ValueOf(reg)) << "a reply still owed for 0x3000 was taken for " << reg;
    }
}

const Bytes kNoise{0x00, 0x13, 0xFF, 0x55, 0xAA, 0x01, 0x7E};

const OwedAfterFailureCase kOwedAfterFailureCases[] = {
    {"NoiseAheadOfEachOfThreeLateReplies",
     [](const Bytes& r, int index) {
         const int lateMs[] = {100, 300, 490};
         return index < 3 ? Sends{{1, kNoise, true}, {lateMs[index], AnswerTo(r)}} : AtOnce(r);
     },
     LinkFailure::WrongHeader},
    // The board starts on the first request 2 s late, then answers in turn.
    {"TwoSecondsLateInPiecesThreeHundredMsApart",
     [](const Bytes& r, int index) {
         const Bytes whole = AnswerTo(r);
         auto piece = [&](int from, int to) { return Bytes(whole.begin() + from, whole.begin() + to); };
         return index < 3 ? Sends{{index == 0 ? 2000 : 1, piece(0, 3)}, {300, piece(3, 5)}, {300, piece(5, 7)}}
                          : AtOnce(r);
     },
     LinkFailure::ShortReply},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtuOwedAfterFailure, ::testing::ValuesIn(kOwedAfterFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After a success that took the late answer to the first attempt, the replies
// still owed for the repeats are waited for at most the request's own wait:
// the next exchange, which the board answers at once or not at all, ends
// within that wait of the late answer, a frame gap and its own time.
struct OwedAfterLateAnswerCase {
    const char* name;
    bool write;    // the first exchange: a block command, else a read of 0x3000
    int lateMs;    // how late its first attempt is answered
    int attempts;  // the requests it takes
    int ownWaitMs; // its own wait
    bool silentAfter;
};

void PrintTo(const OwedAfterLateAnswerCase& c, std::ostream* os) { *os << c.name; }

class RtuOwedAfterLateAnswer : public RtuOnVirtualLine, public ::testing::WithParamInterface<OwedAfterLateAnswerCase> {};

TEST_P(RtuOwedAfterLateAnswer, TheNextExchangeWaitsAtMostTheRequestsOwnWait)
{
    const OwedAfterLateAnswerCase& c = GetParam();
    m_line.board = [&](const Bytes& r, int index) {
        if (index == 0)
            return Sends{{c.lateMs, AnswerTo(r)}};
        if (index < c.attempts || c.silentAfter)
            return Sends{};
        return Sends{{5, AnswerTo(r)}};
    };
    ASSERT_EQ(c.write ? Write(0x4063) : Read(0x3000), 0);
    ASSERT_EQ(m_line.written.size(), size_t(c.attempts));
    const double answered = m_line.written[0].atMs + BytesMs(c.write ? 11 : 8) + c.lateMs + BytesMs(c.write ? 8 : 7);
    const double owedEnd = answered + c.ownWaitMs + 100;
    const int code = Read(0x0010);
    if (c.silentAfter) {
        EXPECT_EQ(code, 1);
        EXPECT_LE(m_time.Ms(), owedEnd + 3 * (1500 + BytesMs(8)) + 1) << "reported after the board's last answer";
    } else {
        ASSERT_EQ(code, 0);
        EXPECT_EQ(m_values[0], ValueOf(0x0010));
        EXPECT_LE(m_line.written.back().atMs, owedEnd + 1);
    }
}

const OwedAfterLateAnswerCase kOwedAfterLateAnswerCases[] = {
    {"BlockCommandAnsweredOnItsThirdAttemptThenAReadAnsweredAtOnce", true, 33000, 3, 15000, false},
    {"ReadAnsweredTwoSecondsLateThenASilentBoard", false, 2000, 2, 1500, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, RtuOwedAfterLateAnswer, ::testing::ValuesIn(kOwedAfterLateAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A line that echoes while the half-duplex setting is off, with the service
// interface: a block command takes its echo for its reply, and its real reply
// comes while a read's three attempts, each failed on its own echo, are still
// owed. That reply answers another unit and function and does not end the wait
// for theirs: once the echo is dropped again, a read of another register gets
// its own value.
TEST_F(RtuOnVirtualLine, AnEchoedWritesRealReplyIsNoReplyOwedToARead)
{
    Settings.ServiceInterface = 1;
    Settings.Rs422HalfDuplex = 0;
    m_line.echo = true;
    m_line.board = [](const Bytes& r, int) { return Sends{{r[1] == 16 ? 300 : 150, AnswerTo(r)}}; };
    ASSERT_EQ(Write(0x4063), 0) << "the echo passes for the reply";
    EXPECT_NE(Read(0x2300, 1, 255), 0);
    Settings.Rs422HalfDuplex = 1;
    for (const uint16_t reg : {0x2310, 0x0010}) {
        ASSERT_EQ(Read(reg, 1, 255), 0) << reg;
        EXPECT_EQ(m_values[0], ValueOf(reg)) << "a reply owed for 0x2300 was taken for " << reg;
    }
}

} // namespace
