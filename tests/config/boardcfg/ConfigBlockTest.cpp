// The configuration block between the program and the simulated board through
// block-transfer area 0x04, on both links: the sequences register by register,
// the last block of one register, a board that does not open the area, and a
// failure half-way.
#include "config/boardcfg/ConfigBlock.h"

#include "link/BlockTransfer.h"
#include "sim/boardcfg/ConfigArea.h"
#include "tests/link/ServicesFixture.h"
#include "tests/link/SilentBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

class ConfigBlockOnSim : public ServicesOnSim {
protected:
    void SetUp() override
    {
        ServicesOnSim::SetUp();
        BoardConfigImage.fill(0);
    }
    std::vector<uint8_t> Area()
    {
        std::vector<uint8_t> data;
        With<SimBlockTransfer>([&](SimBlockTransfer& t) { data = t.Find(kAreaConfig)->data; });
        return data;
    }
    void SetArea(const std::vector<uint8_t>& data)
    {
        With<SimBlockTransfer>([&](SimBlockTransfer& t) { t.SetData(kAreaConfig, data); });
    }
    int Count(int function, uint16_t first, int value = -1) const
    {
        const auto log = Requests();
        return int(std::count_if(log.begin(), log.end(), [&](const SimRequest& r) {
            return r.outcome == SimOutcome::Replied && r.function == function && r.first == first &&
                   (value < 0 || (!r.values.empty() && r.values[0] == value));
        }));
    }
    static void Pattern()
    {
        for (size_t i = 0; i < BoardConfigImage.size(); ++i)
            BoardConfigImage[i] = uint8_t(i * 7 + 3);
    }
};

TEST_P(ConfigBlockOnSim, WriteSendsSixtyFiveFullBlocksAndALastOfOneRegister)
{
    Pattern();
    ASSERT_EQ(WriteConfBlock(), 0);
    const std::vector<uint8_t> area = Area();
    ASSERT_EQ(area.size(), size_t(kConfigImageBytes));
    EXPECT_TRUE(std::equal(area.begin(), area.end(), BoardConfigImage.begin()));

    const std::vector<SimRequest> log = Requests();
    ASSERT_GE(log.size(), 6u);
    // Probe, offset 0, open, status, block length 32, offset 0.
    EXPECT_EQ(log[0].function, 3);
    EXPECT_EQ(log[0].first, 0x4063);
    EXPECT_EQ(log[1].first, 0x4060);
    EXPECT_EQ(log[1].values, (std::vector<uint16_t>{0, 0}));
    EXPECT_EQ(log[2].first, 0x4063);
    EXPECT_EQ(log[2].values[0], 0x0401);
    EXPECT_EQ(log[3].function, 3);
    EXPECT_EQ(log[3].first, 0x4064);
    EXPECT_EQ(log[4].first, 0x4062);
    EXPECT_EQ(log[4].values[0], 32);
    EXPECT_EQ(log[5].first, 0x4060);
    EXPECT_EQ(Count(16, 0x4040), 66);
    EXPECT_EQ(Count(16, 0x4063, 0x0402), 66);
    EXPECT_EQ(Count(16, 0x4062, 1), 1);
    EXPECT_EQ(log.back().first, 0x4063);
    EXPECT_EQ(log.back().values[0], 0x0400);
    // The last window: two image bytes, then zeros (the whole window is written).
    const auto lastWindow = std::find_if(log.rbegin(), log.rend(), [](const SimRequest& r) { return r.first == 0x4040; });
    ASSERT_NE(lastWindow, log.rend());
    ASSERT_EQ(lastWindow->values.size(), 32u);
    EXPECT_EQ(lastWindow->values[0], uint16_t(BoardConfigImage[4160] << 8 | BoardConfigImage[4161]));
    EXPECT_TRUE(std::all_of(lastWindow->values.begin() + 1, lastWindow->values.end(), [](uint16_t v) { return v == 0; }));
}

TEST_P(ConfigBlockOnSim, ReadFetchesTheBoardBlockWithoutAnOpen)
{
    const std::vector<uint8_t> block = SimConfigBlock("kxr");
    SetArea(block);
    ASSERT_EQ(ReadConfBlock(), 0);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), BoardConfigImage.begin()));
    EXPECT_EQ(ConfigImageSignature(), 0x1984);
    EXPECT_EQ(Count(16, 0x4063, 0x0401), 0);
    EXPECT_EQ(Count(3, 0x4064), 0);
    EXPECT_EQ(Count(16, 0x4063, 0x0404), 66);
    EXPECT_EQ(Count(3, 0x4040), 66);
    EXPECT_EQ(Count(16, 0x4062, 1), 1);
    const std::vector<SimRequest> log = Requests();
    EXPECT_EQ(log.front().first, 0x4063);
    EXPECT_EQ(log.back().values[0], 0x0400);
}

TEST_P(ConfigBlockOnSim, AnAreaNotOpenedFailsBeforeAnyData)
{
    With<SimBlockTransfer>([](SimBlockTransfer& t) { t.SetNotReadyOpens(1); });
    Pattern();
    EXPECT_EQ(WriteConfBlock(), 1);
    EXPECT_EQ(Count(16, 0x4040), 0);
    EXPECT_EQ(Count(16, 0x4063, 0x0401), 1); // no second open
    EXPECT_EQ(Count(16, 0x4063, 0x0400), 0);
}

TEST_P(ConfigBlockOnSim, AFailureHalfWayEndsWithoutTheEndCommand)
{
    With<SimBlockTransfer>([](SimBlockTransfer& t) { t.FailAfterBlocks(10); });
    Pattern();
    EXPECT_EQ(WriteConfBlock(), 1);
    EXPECT_EQ(Count(16, 0x4063, 0x0400), 0);
    EXPECT_EQ(Count(16, 0x4063, 0x0402), 10); // the eleventh was refused

    // A read that fails half-way leaves the image as it was.
    m_board.ClearLog();
    const auto before = BoardConfigImage;
    SetArea(SimConfigBlock("qmz"));
    With<SimBlockTransfer>([](SimBlockTransfer& t) { t.FailAfterBlocks(5); });
    EXPECT_EQ(ReadConfBlock(), 1);
    EXPECT_EQ(BoardConfigImage, before);
    EXPECT_EQ(Count(16, 0x4063, 0x0400), 0);
}

TEST_P(ConfigBlockOnSim, NoReplyIsALinkFailure)
{
    // The board stops answering at the eleventh window: probe, offset, open,
    // status, block length and offset, then ten blocks of window and command.
    Pattern();
    m_board.FallSilentAfter(6 + 2 * 10);
    EXPECT_EQ(WriteConfBlock(), 1);
    EXPECT_EQ(Count(16, 0x4040), 10);
    EXPECT_EQ(Count(16, 0x4063, 0x0400), 0);
    EXPECT_EQ(Unanswered(m_board.Log()), SilentAttempts(GetParam())) << "one exchange's attempts, then nothing";

    // A read that meets silence at its last block leaves the image as it was.
    m_board.AnswerAgain();
    m_board.ClearLog();
    const auto before = BoardConfigImage;
    SetArea(SimConfigBlock("qmz"));
    m_board.FallSilentAfter(3 + 2 * 65); // probe, block length, offset, 65 blocks: the last block's length
    EXPECT_EQ(ReadConfBlock(), 1);
    EXPECT_EQ(BoardConfigImage, before);
    EXPECT_EQ(Count(3, 0x4040), 65);
    EXPECT_EQ(Count(16, 0x4063, 0x0400), 0);
    EXPECT_EQ(Unanswered(m_board.Log()), SilentAttempts(GetParam()));
    EXPECT_EQ(m_board.Log().back().first, 0x4062);

    m_board.AnswerAgain();
    EXPECT_EQ(ReadConfBlock(), 0);
    EXPECT_EQ(ConfigImageSignature(), 0x1989);
}

TEST_P(ConfigBlockOnSim, ExceptionReplyIsALinkFailure)
{
    RefuseAt(0x4063);
    EXPECT_EQ(WriteConfBlock(), 1);
    EXPECT_EQ(ReadConfBlock(), 1);
    EXPECT_EQ(Count(16, 0x4040), 0);
}

INSTANTIATE_TEST_SUITE_P(Links, ConfigBlockOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
