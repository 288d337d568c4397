// The watch list's batch against the simulated board: what a batch reads and
// sends for a mixed list, the lines it writes, and object values coming back
// through the terminal loop.
#include "tests/terminal/loop/LoopFixture.h"
#include "tests/terminal/watch/WatchFixture.h"

#include "link/Exchange.h"
#include "sim/CommandInterpreter.h"
#include "sim/MemoryWindow.h"
#include "sim/VariableRegisters.h"
#include "terminal/reply/TermReply.h"
#include "terminal/watch/WatchBatch.h"

#include <cstring>
#include <string>

namespace {

// Object number under which the simulated interpreter holds TIME's value.
constexpr uint32_t kTime = 109;

// What one request of a batch was, in short: "V0" a variable's read (its
// first register / 2), "M1A0" a memory read, "PRINT" an object request.
std::vector<std::string> Steps(const std::vector<SimRequest>& requests)
{
    std::vector<std::string> steps;
    // address carries over between requests: a three-value write to 0x3093 latches it from its
    // second (high) and third (low) values, and the next read at 0x3096 is named after it, so
    // 0x1A0 gives "M1A0"; requests of any other shape are skipped.
    uint32_t address = 0;
    for (const SimRequest& r : requests) {
        // A two-register read at register 256 gives "V128", the entry GAIN resolves to.
        if (r.function == 3 && r.first < 0x200 && r.count == 2)
            steps.push_back("V" + std::to_string(r.first / 2));
        else if (r.function == 16 && r.first == 0x3093 && r.values.size() == 3)
            address = uint32_t(r.values[1]) << 16 | r.values[2];
        else if (r.function == 3 && r.first == 0x3096) {
            char text[16];
            std::snprintf(text, sizeof text, "M%X", address);
            steps.push_back(text);
        } else if (r.function == 16 && r.first == kRegCommandFrame)
            steps.push_back("PRINT");
    }
    return steps;
}

// The text of the command frame written last.
std::string LastFrame(const std::vector<SimRequest>& requests)
{
    // frame is cleared at each command-frame write, so only the last one survives; each 16-bit
    // value gives two characters, high byte first.
    std::string frame;
    for (const SimRequest& r : requests)
        if (r.function == 16 && r.first == kRegCommandFrame) {
            frame.clear();
            for (uint16_t v : r.values) {
                frame += char(v >> 8);
                frame += char(v & 0xFF);
            }
        }
    // Keeps text up to and including the first 0x03; with none, find gives npos, npos + 1 wraps to
    // 0 and the result is empty.
    return frame.substr(0, frame.find('\x03') + 1);
}

uint32_t Bits(float f)
{
    // memcpy copies the float's bit pattern into the integer without a cast between pointer types.
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

class WatchOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        // Services start before the watch program and flags are set up, and the watch state is
        // cleared before the services stop.
        StartServices(GetParam());
        StartWatchTest();
    }
    void TearDown() override
    {
        EndWatchTest();
        ServicesBase::TearDown();
    }
    // Runs one batch and gives its steps.
    std::vector<std::string> Batch()
    {
        // Clearing the log first leaves only this batch's requests for Steps.
        m_board.ClearLog();
        WatchRefreshDue = 1;
        EXPECT_EQ(RunWatchBatch(m_lists), 0);
        EXPECT_EQ(WatchRefreshDue, 0) << "a batch that ends clears the flag";
        return Steps(Requests());
    }
    FakeWatchLists m_lists;
};

using Steps_ = std::vector<std::string>;

TEST_P(WatchOnSim, BatchSequenceForAMixedList)
{
    m_lists.Show({QStringLiteral("Speed"), QStringLiteral("TIME"), QStringLiteral("MemWord"), QStringLiteral("Gain"),
                  QStringLiteral("UNKNOWN"), QStringLiteral("ObjAlias")});
    // Trace: batch 1 reads Speed and stops at TIME with the cursor at 1; batch 2 sends TIME's
    // request, then takes MemWord, Gain and UNKNOWN, leaving the cursor at 5 on ObjAlias; batch 3
    // sends ObjAlias's request, wraps to Speed and stops again at TIME.
    EXPECT_EQ(Batch(), (Steps_{"V0"})) << "it ends before the object";
    EXPECT_EQ(WatchCursor, 1);
    EXPECT_EQ(Batch(), (Steps_{"PRINT", "M1A0", "V128"})) << "the object, then up to three more; kind 0 reads nothing";
    EXPECT_EQ(WatchCursor, 5);
    EXPECT_EQ(Batch(), (Steps_{"PRINT", "V0"})) << "round to the start";
    EXPECT_EQ(WatchCursor, 1);
}

TEST_P(WatchOnSim, AtMostFourReadsPerBatch)
{
    m_lists.Show({QStringLiteral("Speed"), QStringLiteral("V1"), QStringLiteral("V2"), QStringLiteral("V3"),
                  QStringLiteral("Gain"), QStringLiteral("MEMBYTE")});
    // Four variables fill the first batch; the second reads Gain and MEMBYTE and wraps to Speed
    // and V1, so wrapping to the start does not end a batch.
    EXPECT_EQ(Batch(), (Steps_{"V0", "V1", "V2", "V3"}));
    EXPECT_EQ(Batch(), (Steps_{"V128", "M10", "V0", "V1"}));
}

TEST_P(WatchOnSim, OnlyObjectsSendOneRequestPerBatch)
{
    m_lists.Show({QStringLiteral("TIME"), QStringLiteral("MORVAN_IPS")});
    // With objects only, each batch sends one request and moves on; after two batches the cursor
    // has wrapped back to 0.
    EXPECT_EQ(Batch(), (Steps_{"PRINT"}));
    EXPECT_EQ(Batch(), (Steps_{"PRINT"}));
    EXPECT_EQ(WatchCursor, 0);
}

TEST_P(WatchOnSim, TheObjectRequestSendsItsSecondOperandCleared)
{
    m_lists.Show({QStringLiteral("TIME")});
    // What an earlier command or reply left in the buffer.
    TermCmdKinds[1] = 6;
    TermCmdInts[1] = 5;
    Batch();
    // The object operand must be followed by a cleared second operand, and the leftover one must
    // not appear in the frame.
    const std::string frame = LastFrame(Requests());
    EXPECT_NE(frame.find("1D 86D 00 "), std::string::npos) << frame;
    EXPECT_EQ(frame.find("65 "), std::string::npos) << frame;
}

TEST_P(WatchOnSim, LinesShowTheValuesRead)
{
    WithUnit([](SimUnit& u) {
        // Each 32-bit value takes two registers, so kIntFirst + 2 holds V1.
        u.SetValue32(SimVariableRegisters::kIntFirst, 255);
        u.SetValue32(SimVariableRegisters::kIntFirst + 2, uint32_t(-2));
        u.SetValue32(SimVariableRegisters::kRealFirst, Bits(2.5f));
        SimMemoryWindow* memory = u.FindBehaviour<SimMemoryWindow>();
        memory->Store(0x1A0, 2, 0x1234);
        // MEMBYTE reads one byte of this four-byte store and shows 0xDD, that is 221.
        memory->Store(0x10, 4, 0xAABBCCDD);
        memory->Store(0x30, 4, Bits(-0.125f));
    });
    m_lists.Show({QStringLiteral("Speed"), QStringLiteral("V1"), QStringLiteral("Gain"), QStringLiteral("MemWord"),
                  QStringLiteral("MEMBYTE"), QStringLiteral("MEMREAL"), QStringLiteral("LIMIT")});
    Batch();
    Batch();
    EXPECT_EQ(m_lists.lines,
              (QStringList{QStringLiteral("Speed := 255 (FFH)"), QStringLiteral("V1 := -2 (FFFFFFFEH)"),
                           QStringLiteral("Gain := 2.5"), QStringLiteral("MemWord := 4660 (1234H)"),
                           QStringLiteral("MEMBYTE := 221 (DDH)"), QStringLiteral("MEMREAL := -0.125"),
                           QStringLiteral("LIMIT := ???")}));
    // The same values again leave the lines alone.
    const int changes = m_lists.changes;
    // Lines are rewritten only when their text differs, so two more batches with the same values
    // leave the change count as it was.
    Batch();
    Batch();
    EXPECT_EQ(m_lists.changes, changes);
}

TEST_P(WatchOnSim, AFailedReadEndsTheBatchWithTheLinesKept)
{
    m_lists.Show({QStringLiteral("Speed"), QStringLiteral("V1")});
    // Register 2 is V1's first register, so Speed's read succeeds and V1's fails.
    RefuseAt(2);
    m_board.ClearLog();
    // The failed read makes the batch return 1; Speed keeps the value it got and V1 is marked
    // unknown.
    EXPECT_EQ(RunWatchBatch(m_lists), 1);
    EXPECT_EQ(m_lists.lines[1], QStringLiteral("V1 := ???"));
    EXPECT_NE(m_lists.lines[0], QStringLiteral("Speed := ???"));
}

INSTANTIATE_TEST_SUITE_P(Links, WatchOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// Object values through the loop: the request goes out in a batch, the reply
// comes back through the mailbox and rewrites the lines without being printed.
class WatchLoop : public LoopBase {
protected:
    void SetUp() override
    {
        // Runs on TCP only; m_view.lists points the loop's view at these fake lists so object
        // replies reach them.
        StartLoopBoard(Link::Tcp);
        DeclareWatchProgram();
        ResetWatchList();
        m_view.lists = &m_lists;
    }
    void TearDown() override
    {
        ResetWatchList();
        ResetSymbolTables();
        LoopBase::TearDown();
    }
    FakeWatchLists m_lists;
};

TEST_F(WatchLoop, ObjectRepliesRewriteTheirLines)
{
    WithUnit([](SimUnit& u) {
        SimCommandInterpreter* interpreter = u.FindBehaviour<SimCommandInterpreter>();
        ASSERT_NE(interpreter, nullptr);
        SimTermOperand time;
        time.kind = 8;
        time.value = kTime;
        // Stores 42 under the TIME object, operand kind 8 with value kTime, and sets variable 0 to
        // 7.
        interpreter->Program().Store(time, SimValue::Int(42), u);
        u.SetValue32(SimVariableRegisters::kIntFirst, 7);
    });
    m_lists.Show({QStringLiteral("TIME"), QStringLiteral("Speed"), QStringLiteral("OBJALIAS")});
    StartAndIdentify();
    const int printed = int(m_printed.lines.size());
    // Up to 40 passes, stopping as soon as OBJALIAS's line changes; the refresh flag is raised
    // again whenever a batch has cleared it, and an idle pass polls the board so the reply can
    // come back.
    for (int pass = 0; pass < 40 && m_lists.lines[2] == QStringLiteral("OBJALIAS := ???"); ++pass) {
        if (WatchRefreshDue == 0)
            WatchRefreshDue = 1;
        if (Loop().RunPass() == TerminalLoop::Pass::Idle)
            PollNow();
    }
    // TIME and OBJALIAS name the same object, so one reply value fills both lines.
    EXPECT_EQ(m_lists.lines, (QStringList{QStringLiteral("TIME := 42 (2AH)"), QStringLiteral("Speed := 7 (7H)"),
                                          QStringLiteral("OBJALIAS := 42 (2AH)")}));
    EXPECT_EQ(int(m_printed.lines.size()), printed) << "a watch value is not printed";
    EXPECT_EQ(TerminalOnline, 1);
}

TEST_F(WatchLoop, AFailedBatchTakesTheTerminalOffline)
{
    m_lists.Show({QStringLiteral("Speed")});
    StartAndIdentify();
    // Register 0 is Speed's, so the first read of the batch fails.
    RefuseAt(0);
    WatchRefreshDue = 1;
    // One pass is enough: the failed batch takes the terminal offline and still clears the refresh
    // flag.
    Loop().RunPass();
    ExpectOfflineWithItsLine();
    EXPECT_EQ(WatchRefreshDue, 0);
}

} // namespace
