// The RTU framing on a line in memory: what it waits for, and how long.
#include "platform/settings/Settings.h"
#include "link/LinkState.h"
#include "link/RtuTransport.h"
#include "platform/Clock.h"
#include "tests/link/RtuFrames.h"
#include "tests/support/ScriptedSerialLine.h"

#include <gtest/gtest.h>

namespace {

using Bytes = ScriptedSerialLine::Bytes;

// The board's answer to a read of count registers: register i holds 0x0100 + i.
Bytes ReadReply(const Bytes& request)
{
    const int count = request[5];
    Bytes reply{request[0], request[1], uint8_t(2 * count)};
    for (int i = 0; i < count; ++i) {
        reply.push_back(1);
        reply.push_back(uint8_t(i));
    }
    return WithCrc(reply);
}

class RtuOnScriptedLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLinkState();
        Settings = SettingsRecord{};
        ASSERT_EQ(m_rtu.Open(), 0);
    }
    void TearDown() override
    {
        m_rtu.Close();
        ResetLinkState();
        Settings = SettingsRecord{};
    }
    // Every wait after the first byte's is the inter-byte time-out.
    bool LaterWaitsAreInterByte(size_t from) const
    {
        for (size_t i = from; i < m_line.waits.size(); ++i)
            if (m_line.waits[i] != int(InterByteTimeout))
                return false;
        return true;
    }

    ScriptedSerialLine m_line;
    RtuTransport m_rtu{[this]() -> SerialLine* { return &m_line; }};
    uint16_t m_values[125] = {};
};

TEST_F(RtuOnScriptedLine, OpensTheLineAtTheSettingsBaudRate)
{
    EXPECT_TRUE(m_line.IsOpen());
    EXPECT_EQ(m_line.openedAt, BaudRates[Settings.BaudIndex]);
    EXPECT_EQ(InterByteTimeout, 100u);
}

TEST_F(RtuOnScriptedLine, ReadsAWholeReplyWaitingForItsFirstByteThenBetweenBytes)
{
    for (const uint32_t chunk : {1u, 7u, 0u}) {
        m_line.respond = ReadReply;
        m_line.chunk = chunk;
        m_line.waits.clear();
        ASSERT_EQ(m_rtu.ReadRegisters(1, 0x3000, 125, m_values), 0) << chunk;
        EXPECT_EQ(m_values[0], 0x0100);
        EXPECT_EQ(m_values[124], 0x017C);
        EXPECT_EQ(m_line.waits.front(), 1500) << chunk;
        EXPECT_TRUE(LaterWaitsAreInterByte(1)) << chunk;
        EXPECT_EQ(RxCount, 255u);
    }
    EXPECT_EQ(m_line.pauses.size(), 3u) << "the pause after each good reply";
}

TEST_F(RtuOnScriptedLine, FirstByteWaitsByBoardAndRegister)
{
    Settings.TargetBoard = 1;
    m_line.respond = ReadReply;
    ASSERT_EQ(m_rtu.ReadRegisters(1, 0x3000, 2, m_values), 0);
    EXPECT_EQ(m_line.waits.front(), 2000);

    m_line.respond = [](const Bytes& request) { return WithCrc(Bytes(request.begin(), request.begin() + 6)); };
    const uint16_t value = 1;
    for (const auto& [reg, wait] : {std::pair{0x4063, 15000}, std::pair{0x2300, 15000}, std::pair{0x2301, 2000}}) {
        m_line.waits.clear();
        ASSERT_EQ(m_rtu.WriteRegisters(1, uint16_t(reg), 1, &value), 0);
        EXPECT_EQ(m_line.waits.front(), wait) << reg;
    }
}

struct BadReply {
    const char* name;
    std::function<Bytes(const Bytes&)> respond;
    int code;
    LinkFailure failure;
};

TEST_F(RtuOnScriptedLine, BadRepliesGiveTheirCodesAfterThreeAttempts)
{
    const BadReply cases[] = {
        {"Silent", [](const Bytes&) { return Bytes{}; }, 1, LinkFailure::NoReply},
        {"StopsHalfWay", [](const Bytes& r) { Bytes b = ReadReply(r); b.resize(b.size() / 2); return b; }, 1,
         LinkFailure::ShortReply},
        {"Exception", [](const Bytes& r) { return WithCrc({r[0], uint8_t(r[1] | 0x80), 2}); }, 1,
         LinkFailure::ExceptionReply},
        {"OtherUnit", [](const Bytes& r) { Bytes q = r; q[0] = 9; return ReadReply(q); }, 2, LinkFailure::WrongHeader},
        {"WrongCount", [](const Bytes& r) { Bytes b = ReadReply(r); b[2] = 2; return b; }, 3, LinkFailure::WrongCount},
        {"BadCrc", [](const Bytes& r) { Bytes b = ReadReply(r); b.back() ^= 1; return b; }, 4, LinkFailure::BadCrc},
    };
    for (const BadReply& c : cases) {
        m_rtu.ForgetLateReply(); // each case on a link as opened, with no late reply to let go by
        m_line.respond = c.respond;
        m_line.written.clear();
        m_line.waits.clear();
        EXPECT_EQ(m_rtu.ReadRegisters(1, 0x3000, 4, m_values), c.code) << c.name;
        EXPECT_EQ(LastLinkFailure, c.failure) << c.name;
        EXPECT_EQ(m_line.written.size(), 3u) << c.name;
        EXPECT_EQ(m_line.waits.front(), 1500) << c.name;
    }
}

TEST_F(RtuOnScriptedLine, AReplyThatHasArrivedWholeIsTakenWithOneWait)
{
    m_line.respond = ReadReply;
    ASSERT_EQ(m_rtu.ReadRegisters(1, 0x3000, 125, m_values), 0);
    EXPECT_EQ(m_line.waits, std::vector<int>{1500});
    EXPECT_EQ(m_values[124], 0x017C);

    m_line.respond = [](const Bytes& request) { return WithCrc(Bytes(request.begin(), request.begin() + 6)); };
    m_line.waits.clear();
    const uint16_t value = 7;
    ASSERT_EQ(m_rtu.WriteRegisters(1, 0x2301, 1, &value), 0);
    EXPECT_EQ(m_line.waits, std::vector<int>{1500});
}

TEST_F(RtuOnScriptedLine, AnExceptionReplyFailsAtItsFifthByteWithoutWaitingForMore)
{
    m_line.respond = [](const Bytes& r) { return WithCrc({r[0], uint8_t(r[1] | 0x80), 2}); };
    for (const uint32_t chunk : {1u, 2u, 0u}) {
        m_line.chunk = chunk;
        m_line.waits.clear();
        CommAbort = 1;
        EXPECT_EQ(m_rtu.ReadRegisters(1, 0x3000, 10, m_values), 1) << chunk;
        CommAbort = 0;
        EXPECT_EQ(LastLinkFailure, LinkFailure::ExceptionReply) << chunk;
        EXPECT_EQ(RxCount, 5u) << chunk;
        EXPECT_EQ(m_line.waits.size(), chunk == 0 ? 1u : (5 + chunk - 1) / chunk) << chunk;
    }
}

// The local echo of a half-duplex line: one byte dropped per byte sent, each
// within 50 ms; the echo that has arrived is dropped together.
struct EchoCase {
    const char* name;
    bool echo;
    uint32_t chunk;
    int code;
    std::vector<int> echoWaits; // the waits before the reply's
};

TEST_F(RtuOnScriptedLine, TheHalfDuplexEchoIsDroppedByteForByte)
{
    const EchoCase cases[] = {
        {"WholeEcho", true, 0, 0, {50}},
        {"EchoByteByByte", true, 1, 0, std::vector<int>(8, 50)},
        {"EchoInThrees", true, 3, 0, {50, 50, 50}},
        // No echo: the 7 bytes of the reply are dropped in its place, and the
        // eighth byte that never comes costs its 50 ms.
        {"NoEcho", false, 0, 1, {50, 50, 1500}},
    };
    Settings.Rs422HalfDuplex = 1;
    for (const EchoCase& c : cases) {
        m_line.respond = [&](const Bytes& r) {
            Bytes line = c.echo ? r : Bytes{};
            const Bytes reply = ReadReply(r);
            line.insert(line.end(), reply.begin(), reply.end());
            return line;
        };
        m_line.chunk = c.chunk;
        m_line.waits.clear();
        CommAbort = 1;
        EXPECT_EQ(m_rtu.ReadRegisters(1, 0x3000, 1, m_values), c.code) << c.name;
        CommAbort = 0;
        ASSERT_GE(m_line.waits.size(), c.echoWaits.size()) << c.name;
        EXPECT_EQ(std::vector<int>(m_line.waits.begin(), m_line.waits.begin() + ptrdiff_t(c.echoWaits.size())), c.echoWaits)
            << c.name;
        if (c.code == 0)
            EXPECT_EQ(m_values[0], 0x0100) << c.name;
    }
}

// A line on which what the board sends late comes after a wait that found the
// line empty (the reply's time-out), ahead of anything sent after it.
class LateLine : public ScriptedSerialLine {
public:
    Bytes late;
    int Receive(uint8_t* buffer, uint32_t n, int timeoutMs) override
    {
        if (m_missed) {
            input.insert(input.begin(), late.begin(), late.end());
            late.clear();
        }
        m_missed = m_missed || (input.empty() && !late.empty());
        return ScriptedSerialLine::Receive(buffer, n, timeoutMs);
    }

private:
    bool m_missed = false;
};

// After a time-out the next request waits, up to the reply's time-out, for a
// late reply and drops it once the line has been silent for the inter-byte
// time-out; exchanges that get their reply wait for nothing more.
TEST(RtuLateReply, IsDroppedBeforeTheNextRequestGoesOut)
{
    ResetLinkState();
    Settings = SettingsRecord{};
    FakeClock clock(0);
    SetClock(&clock);
    LateLine line;
    RtuTransport rtu{[&]() -> SerialLine* { return &line; }};
    ASSERT_EQ(rtu.Open(), 0);
    line.respond = [&](const Bytes& request) {
        if (line.written.size() > 1)
            return ReadReply(request);
        line.late = WithCrc({request[0], request[1], 2, 0xAA, 0xAA});
        return Bytes{};
    };
    uint16_t value = 0;
    CommAbort = 1;
    EXPECT_EQ(rtu.ReadRegisters(1, 0x3000, 1, &value), 1);
    CommAbort = 0;
    EXPECT_EQ(LastLinkFailure, LinkFailure::NoReply);
    EXPECT_EQ(line.waits, std::vector<int>{1500});
    ASSERT_EQ(line.written.size(), 1u);

    line.waits.clear();
    ASSERT_EQ(rtu.ReadRegisters(1, 0x3100, 1, &value), 0);
    EXPECT_EQ(value, 0x0100) << "the late reply was taken for the answer";
    EXPECT_EQ(line.waits, (std::vector<int>{1500, 100, 1500})) << "the late reply's wait, its end, the reply's";
    EXPECT_EQ(line.written.size(), 2u);

    line.waits.clear();
    ASSERT_EQ(rtu.ReadRegisters(1, 0x3100, 1, &value), 0);
    EXPECT_EQ(line.waits, std::vector<int>{1500}) << "after a good reply nothing more is waited for";
    rtu.Close();
    SetClock(nullptr);
    ResetLinkState();
    Settings = SettingsRecord{};
}

TEST_F(RtuOnScriptedLine, AClosedLineFailsAtOnce)
{
    m_line.Close();
    EXPECT_EQ(m_rtu.ReadRegisters(1, 0x3000, 1, m_values), 1);
    EXPECT_TRUE(m_line.waits.empty());
}

} // namespace
