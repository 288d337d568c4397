// The message table sent to and fetched from the simulated QMZ board through
// its block-transfer area 0x10, on both links: the sequences, the checks of a
// fetched image and the failures of each step.
#include "terminal/msgtable/MsgTransfer.h"

#include "link/BlockTransfer.h"
#include "tests/terminal/msgtable/MsgFixture.h"
#include "tests/terminal/reply/RecordedOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Register written with the transfer commands; the tests expect 0x1001 to open, 0x1002 for each
// block written, 0x1004 for each block read and 0x1000 to end.
constexpr uint16_t kCommand = 0x4063;

// Refuses the write of one command value to 0x4063.
class RefuseCommand : public RegisterBehaviour {
public:
    explicit RefuseCommand(uint16_t command) : m_command(command) {}
    // Refuses with 4, or passes with 0, only when the write covers kCommand and carries m_command
    // there; for a write at 0x4062 of 3 words, values[1] is the command.
    uint8_t BeforeWrite(SimUnit&, uint16_t first, uint16_t count, const uint16_t* values) override
    {
        return first <= kCommand && first + count > kCommand && values[kCommand - first] == m_command ? 4 : 0;
    }

private:
    uint16_t m_command;
};

class MsgOnSim : public MsgBase {
protected:
    // A table with texts in every language, packed.
    void SampleTable()
    {
        // Every 5th message gets a text in all 8 languages, each ending in a high byte.
        for (int m = 0; m < kMsgCount; m += 5)
            for (int l = 0; l < kMsgLanguages; ++l)
                Put(l, m, "Msg " + std::to_string(m) + " lang " + std::to_string(l) + " \xE8");
        ASSERT_EQ(PackMsgImage(), 0);
    }
    // Copies the data the simulated board holds in its message area.
    std::vector<uint8_t> Area()
    {
        std::vector<uint8_t> data;
        With<SimBlockTransfer>([&](SimBlockTransfer& t) { data = t.Find(kAreaMessages)->data; });
        return data;
    }
    // A 65536-byte image in the board's message area.
    void SetArea(const uint8_t* image)
    {
        std::vector<uint8_t> data(image, image + kMsgImageBytes);
        With<SimBlockTransfer>([&](SimBlockTransfer& t) { t.SetData(kAreaMessages, data); });
    }
    void Refuse(uint16_t command)
    {
        WithUnit([&](SimUnit& u) { u.AddSharedBehaviour(kCommand, kCommand, std::make_shared<RefuseCommand>(command)); });
    }
    // The values written to the command register, in order.
    std::vector<uint16_t> Commands() const
    {
        // Keeps only writes (function 16) that cover kCommand, taking the value at kCommand's
        // position, in the order the board logged them.
        std::vector<uint16_t> commands;
        for (const SimRequest& r : Requests())
            if (r.function == 16 && r.first <= kCommand && r.first + r.count > kCommand)
                commands.push_back(r.values[kCommand - r.first]);
        return commands;
    }
    // Records each block count reported during a transfer.
    MsgBlockProgress Progress()
    {
        return [this](int blocks) { m_blocks.push_back(blocks); };
    }
    std::vector<int> m_blocks;
    RecordedOutput m_printed; // the stop's BREAK
};

// The send writes MsgImageSize bytes in 64-byte blocks and reports up to size / 64. The get always
// reads all 1024 blocks of the 65536-byte image, reporting once per block.
TEST_P(MsgOnSim, SendThenGetGivesTheSameTable)
{
    SampleTable();
    char sent[sizeof MsgText];
    std::memcpy(sent, MsgText, sizeof MsgText);
    const uint32_t size = MsgImageSize;
    ASSERT_EQ(size % 128, 0u);

    ASSERT_EQ(SendMsgImageToBoard(m_printed, Progress()), MsgTransferResult::Done);
    const std::vector<uint8_t> area = Area();
    ASSERT_EQ(area.size(), size);
    EXPECT_TRUE(std::equal(area.begin(), area.end(), MsgImage));
    ASSERT_FALSE(m_blocks.empty());
    EXPECT_EQ(m_blocks.back(), int(size / 64));
    EXPECT_GE(m_pumps, int(size / 64));

    // Clearing the table and zeroing the image means the result can only come from the board's
    // area.
    ClearMsgText();
    std::memset(MsgImage, 0, sizeof MsgImage);
    m_blocks.clear();
    ASSERT_EQ(GetMsgTableFromBoard(Progress()), MsgTransferResult::Done);
    EXPECT_EQ(std::memcmp(sent, MsgText, sizeof MsgText), 0);
    EXPECT_EQ(m_blocks.size(), 1024u);
    EXPECT_EQ(m_blocks.back(), 1024);
}

// "Hi" packs to 8320 bytes, 130 blocks of 64. The first request reads 0x4064, and the BREAK frame
// written at 0x3010 must come before the open command.
TEST_P(MsgOnSim, SendStopsTheProgramThenClearsAndWritesTheArea)
{
    Put(0, 0, "Hi");
    ASSERT_EQ(PackMsgImage(), 0);
    ASSERT_EQ(MsgImageSize, 8320u);
    ASSERT_EQ(SendMsgImageToBoard(m_printed), MsgTransferResult::Done);

    const std::vector<SimRequest> log = Requests();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().function, 3); // the status probe
    EXPECT_EQ(log.front().first, 0x4064);
    // The BREAK frame went through the mailbox before the open.
    const auto frame = std::find_if(log.begin(), log.end(), [](const SimRequest& r) { return r.function == 16 && r.first == 0x3010; });
    const auto open = std::find_if(log.begin(), log.end(), [](const SimRequest& r) {
        return r.function == 16 && r.first == kCommand && r.values[0] == 0x1001;
    });
    ASSERT_NE(frame, log.end());
    ASSERT_NE(open, log.end());
    EXPECT_LT(frame - log.begin(), open - log.begin());
    With<SimCommandMailbox>([](SimCommandMailbox& m) {
        ASSERT_EQ(m.ReceivedFrames().size(), 1u);
        EXPECT_EQ(m.ReceivedFrames()[0].command.opcode, kBreakOpcode);
    });

    const std::vector<uint16_t> commands = Commands();
    ASSERT_EQ(commands.size(), 1u + 130u + 1u); // open, 8320 / 64 blocks, end
    EXPECT_EQ(commands.front(), 0x1001);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 0x1002), 130);
    EXPECT_EQ(commands.back(), 0x1000);
}

// The log is cleared after the area is set, so only the get's commands are counted: 1024 reads and
// an end, after which no area is left open.
TEST_P(MsgOnSim, GetReadsThe1024BlocksAndEndsTheArea)
{
    SampleTable();
    SetArea(MsgImage);
    m_board.ClearLog();
    ASSERT_EQ(GetMsgTableFromBoard(), MsgTransferResult::Done);
    const std::vector<uint16_t> commands = Commands();
    ASSERT_EQ(commands.size(), 1025u);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 0x1004), 1024);
    EXPECT_EQ(commands.back(), 0x1000);
    With<SimBlockTransfer>([](SimBlockTransfer& t) { EXPECT_EQ(t.OpenArea(), 0); });
}

// One pool byte is flipped with the stored checksum left as it was, so the check fails; "mine"
// staying shows the table is replaced only after the check passes.
TEST_P(MsgOnSim, GetRefusesABadImageWithoutTouchingTheTable)
{
    SampleTable();
    uint8_t image[kMsgImageBytes];
    std::memcpy(image, MsgImage, sizeof image);
    ClearMsgText();
    Put(2, 2, "mine");
    image[kMsgPoolAt + 1] ^= 0x01; // one text byte changed, the stored checksum kept
    SetArea(image);
    EXPECT_EQ(GetMsgTableFromBoard(), MsgTransferResult::Corrupted);
    EXPECT_STREQ(MsgText[2][2], "mine");
}

TEST_P(MsgOnSim, TheLinkIsOpenedOnlyWhenItWasClosed)
{
    SampleTable();
    ASSERT_EQ(SendMsgImageToBoard(m_printed), MsgTransferResult::Done);
    EXPECT_EQ(LinkOpen.load(), 1); // an open link stays open

    CloseComm();
    ASSERT_EQ(GetMsgTableFromBoard(), MsgTransferResult::Done);
    EXPECT_EQ(LinkOpen.load(), 0); // opened for the transfer, closed again

    Settings.LinkIsEthernet = 1;
    Settings.TcpPort = 1; // nobody listens there
    EXPECT_EQ(GetMsgTableFromBoard(), MsgTransferResult::LinkNotOpened);
    EXPECT_EQ(MsgTransferText(MsgTransferResult::LinkNotOpened, false), QStringLiteral("Unable to contact Host!"));
    EXPECT_EQ(LinkOpen.load(), 0);
}

// Every MsgOnSim test runs on both the TCP and the RTU link.
INSTANTIATE_TEST_SUITE_P(Links, MsgOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// One failure each, and the result (and so the message) it gives.
struct FailureCase {
    const char* name;
    bool sending;
    int refuseRegister;    // every request starting there fails (-1: none)
    int refuseCommand;     // this command value fails (-1: none)
    // Passed to SetNotReadyOpens on each case; only SendNotCleared uses 1, which gives NotCleared.
    int notReadyOpens;
    MsgTransferResult expected;
    const char* message;
};

class MsgFailureTable : public ServicesTable<FailureCase> {
protected:
    void SetUp() override
    {
        StartServices(std::get<0>(GetParam()), "qmz");
        Settings.TargetBoard = kBoardQmz;
        LoadBoardTables(Settings.TargetBoard);
        ResetMsgTable();
    }
    void TearDown() override
    {
        ResetMsgTable();
        ServicesTable<FailureCase>::TearDown();
    }
    RecordedOutput m_printed; // the stop's BREAK
};

TEST_P(MsgFailureTable, EachStepHasItsMessage)
{
    const FailureCase& c = C();
    Put(0, 0, "x");
    ASSERT_EQ(PackMsgImage(), 0);
    if (c.refuseRegister >= 0)
        RefuseAt(c.refuseRegister);
    if (c.refuseCommand >= 0)
        WithUnit([&](SimUnit& u) { u.AddSharedBehaviour(kCommand, kCommand, std::make_shared<RefuseCommand>(uint16_t(c.refuseCommand))); });
    // Called for every case, with 0 for all but SendNotCleared.
    With<SimBlockTransfer>([&](SimBlockTransfer& t) { t.SetNotReadyOpens(c.notReadyOpens); });
    const MsgTransferResult result = c.sending ? SendMsgImageToBoard(m_printed) : GetMsgTableFromBoard();
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(MsgTransferText(result, c.sending), QString::fromLatin1(c.message));
}

// Refusals at the probe 0x4064, block length 0x4062, offset 0x4060 or the open command give
// NoCommunication; a refused read or write command gives ReadCommand or WriteCommand; a refused
// window at 0x4040 or a refused end gives ReadData or WriteData, depending on the direction.
INSTANTIATE_TEST_SUITE_P(Steps, MsgFailureTable,
    ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu),
        ::testing::Values(
            FailureCase{"GetProbe", false, 0x4064, -1, 0, MsgTransferResult::NoCommunication, "Unable to communicate with the board!"},
            FailureCase{"GetBlockLength", false, 0x4062, -1, 0, MsgTransferResult::NoCommunication, "Unable to communicate with the board!"},
            FailureCase{"GetOffset", false, 0x4060, -1, 0, MsgTransferResult::NoCommunication, "Unable to communicate with the board!"},
            FailureCase{"GetReadCommand", false, -1, 0x1004, 0, MsgTransferResult::ReadCommand, "Unable to read data the board!"},
            FailureCase{"GetWindowRead", false, 0x4040, -1, 0, MsgTransferResult::ReadData, "Unable to read data from the board!"},
            FailureCase{"GetEnd", false, -1, 0x1000, 0, MsgTransferResult::ReadData, "Unable to read data from the board!"},
            FailureCase{"SendProbe", true, 0x4064, -1, 0, MsgTransferResult::NoCommunication, "Unable to communicate with the board!"},
            FailureCase{"SendOpen", true, -1, 0x1001, 0, MsgTransferResult::NoCommunication, "Unable to communicate with the board!"},
            FailureCase{"SendNotCleared", true, -1, -1, 1, MsgTransferResult::NotCleared, "Unable to clear old messages in the board!"},
            FailureCase{"SendBlockLength", true, 0x4062, -1, 0, MsgTransferResult::NoCommunication, "Unable to communicate with the board!"},
            FailureCase{"SendWindow", true, 0x4040, -1, 0, MsgTransferResult::WriteData, "Unable to write data from the board!"},
            FailureCase{"SendWriteCommand", true, -1, 0x1002, 0, MsgTransferResult::WriteCommand, "Unable to write data the board!"},
            FailureCase{"SendEnd", true, -1, 0x1000, 0, MsgTransferResult::WriteData, "Unable to write data from the board!"})),
    TableCaseName<FailureCase>);

// The Done text depends on the direction; the other two texts are checked for a get.
TEST(MsgTransferTexts, SuccessTexts)
{
    EXPECT_EQ(MsgTransferText(MsgTransferResult::Done, true), QStringLiteral("New Board messages stored succesfully!"));
    EXPECT_EQ(MsgTransferText(MsgTransferResult::Done, false), QStringLiteral("Messages read succesfully!"));
    EXPECT_EQ(MsgTransferText(MsgTransferResult::NotCompatible, false),
              QStringLiteral("Messages stored in the board are not compatible with this release of MORVAN IDE!"));
    EXPECT_EQ(MsgTransferText(MsgTransferResult::Corrupted, false), QStringLiteral("Messages stored in the board are corrupted!"));
}

} // namespace
