// The carousel window's Write Settings against a board that stops answering
// half-way through the parameter set, on both links: "Unable to write data to
// KXR" once the link has given up, no store command and no success, the link
// the command opened closed, the record as it was, and a second Write Settings
// against the board that answers again stores the set.
#include "carousel/editor/CAM_Editor1.h"
#include "carousel/params/CamParams.h"
#include "carousel/password/FormPWD1.h"
#include "carousel/password/PasswordWord.h"
#include "link/LinkState.h"
#include "sim/MemoryWindow.h"
#include "tests/carousel/CamWindowFixture.h"
#include "tests/carousel/password/AnswerPrompt.h"
#include "tests/link/SilentBoard.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

const QString kStored = QStringLiteral("New CAM parameters stored succesfully to KXR.");
constexpr uint16_t kCommitRegister = 0x60D9;

class CamSilent : public CamWindowBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        OpenWindow(GetParam(), true);
        CloseComm();
    }
    bool Committed() const
    {
        for (const SimRequest& r : m_board.Log())
            if (r.function == 16 && r.first == kCommitRegister)
                return true;
        return false;
    }
};

TEST_P(CamSilent, WriteSettingsToABoardSilentHalfWayFailsAndASecondWriteStores)
{
    W().ButtonReadClick();
    ASSERT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(" | ").toStdString();
    With<SimMemoryWindow>([](SimMemoryWindow& m) { m.Store(kPasswordAddressKxr, 4, ~1234u); });
    AnswerPasswordPrompt(QStringLiteral("1234"));
    m_board.ClearLog();
    W().ButtonWriteClick();
    ASSERT_EQ(m_ui.Messages(), QStringList{kStored});
    // Half-way through the parameter writes.
    const std::vector<SimRequest> whole = m_board.Log();
    const size_t silentAt = whole.size() / 2;
    ASSERT_EQ(whole[silentAt].function, 16);
    ASSERT_GE(whole[silentAt].first, 0x6000);
    ASSERT_NE(whole[silentAt].first, kCommitRegister);

    W().Find<QLineEdit>("CAM_CAROUSEL_CIRCUMF")->setText(QStringLiteral("24680"));
    ASSERT_TRUE(W().GetCamParams());
    const CamParamsRecord record = CamParams;
    m_board.ClearLog();
    m_ui.shown.clear();
    const auto settings = SettingsBytes();
    m_board.FallSilentAfter(int(silentAt));
    const auto took = TimeOf([&] { W().ButtonWriteClick(); });
    EXPECT_EQ(m_ui.Messages(), QStringList{"Unable to write data to KXR"});
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    ExpectGaveUp(m_board, GetParam(), silentAt, took);
    EXPECT_FALSE(Committed());
    EXPECT_EQ(CamParams, record);
    EXPECT_EQ(SettingsBytes(), settings) << "the settings record is left as it was";

    m_board.AnswerAgain();
    m_board.ClearLog();
    m_ui.shown.clear();
    W().ButtonWriteClick();
    EXPECT_EQ(m_ui.Messages(), QStringList{kStored});
    EXPECT_TRUE(Committed());
    EXPECT_EQ(m_board.Register(1, 0x6401), 24680);
    EXPECT_EQ(CamParams, record);
    EXPECT_EQ(LinkOpen.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Links, CamSilent, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
