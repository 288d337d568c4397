// The thread-winding panel's Write Settings against a head that stops answering
// half-way through the parameters, on both links: "Unable to write data!" once
// the link has given up and nothing more is sent, the link the command opened
// closed, the image as it was, and a second Write Settings against the head
// that answers again writes every row.
#include "panels/winding/VCustomTarvo1.h"

#include "link/LinkState.h"
#include "panels/winding/TwParamTable.h"
#include "panels/winding/TwRegisters.h"
#include "tests/link/SilentBoard.h"
#include "tests/panels/winding/TwFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class TwSilent : public TwBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartTw(GetParam());
        CloseComm();
        VCustomTarvo = new TVCustomTarvo;
        VCustomTarvo->show();
    }
    void TearDown() override
    {
        delete VCustomTarvo;
        VCustomTarvo = nullptr;
        TwBase::TearDown();
    }
    TVCustomTarvo& W() { return *VCustomTarvo; }

    ScriptedUi m_ui;
};

TEST_P(TwSilent, WriteSettingsToAHeadSilentHalfWayFailsAndASecondWriteWritesAll)
{
    W().ButtonReadAll->click();
    ASSERT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(u'|').toStdString();
    ASSERT_TRUE(W().ButtonWriteAll->isEnabled());
    m_board.ClearLog();
    W().ButtonWriteAll->click();
    ASSERT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(u'|').toStdString();
    ASSERT_EQ(Firsts(16).size(), size_t(kTwParamRows));
    const size_t silentAt = m_board.Log().size() / 2;

    W().findChild<QLineEdit*>(QStringLiteral("CROSS_ANGLE_MAX"))->setText(QStringLiteral("3600"));
    W().GatherTwParams();
    const RecordImage image = TwParamImage;
    m_board.ClearLog();
    const auto settings = SettingsBytes();
    m_board.FallSilentAfter(int(silentAt));
    const auto took = TimeOf([&] { W().ButtonWriteAll->click(); });
    EXPECT_EQ(m_ui.Messages(), QStringList{"Unable to write data!"});
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    ExpectGaveUp(m_board, GetParam(), silentAt, took);
    EXPECT_EQ(TwParamImage, image);
    EXPECT_EQ(SettingsBytes(), settings) << "the settings record is left as it was";

    m_board.AnswerAgain();
    m_board.ClearLog();
    m_ui.shown.clear();
    W().ButtonWriteAll->click();
    EXPECT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(u'|').toStdString();
    EXPECT_EQ(Firsts(16).size(), size_t(kTwParamRows));
    EXPECT_EQ(Board32(kTwCrossAngleMax), 3600u);
    EXPECT_EQ(TwParamImage, image);
    EXPECT_EQ(LinkOpen.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Links, TwSilent, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
