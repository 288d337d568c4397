// The KXR configuration dialog's Send to Board and Get from Board against a
// board that stops answering in the middle of the block, on both links: the
// failure is told once the link has given up, nothing is told as done, the link
// the command opened is closed, the record and the image stay as they were, and
// a second command against the board that answers again succeeds.
#include "config/boardcfg/ConfigBlock.h"
#include "config/boardcfg/ConfigRecord.h"
#include "config/boardcfg/Conf_KXR1.h"
#include "config/boardcfg/PdoTables.h"
#include "link/BlockTransfer.h"
#include "link/LinkState.h"
#include "sim/boardcfg/ConfigArea.h"
#include "tests/link/ServicesFixture.h"
#include "tests/link/SilentBoard.h"
#include "tests/support/ScriptedUi.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

const QString kGetDone = QStringLiteral("Configuration retrieved succesfully!");
const QString kSendDone =
    QStringLiteral("New configuration stored succesfully!\nReset the board to makes the new configuration active.");

class ConfSilent : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        ResetConfigRecords();
        ResetBuiltInPdoTables();
        StartServices(GetParam(), "kxr");
        CloseComm();
        Conf_KXR = new TConf_KXR;
        Conf_COP = new TConf_COP(Conf_KXR);
        Conf_KXR->show();
    }
    void TearDown() override
    {
        delete Conf_KXR;
        Conf_KXR = nullptr;
        Conf_COP = nullptr;
        ResetConfigRecords();
        ResetBuiltInPdoTables();
        ServicesBase::TearDown();
    }
    // The command, answered Yes at its question; the texts of its outcome (the
    // question and the firmware type's warnings left out).
    QStringList Run(void (TConf_KXR::*command)())
    {
        m_ui.shown.clear();
        m_ui.messageAnswers.enqueue(MsgResult::Yes);
        (Conf_KXR->*command)();
        QStringList texts;
        for (const ScriptedUi::Shown& shown : m_ui.shown.mid(1))
            if (shown.icon != MsgIcon::Warning)
                texts << shown.text;
        return texts;
    }
    std::vector<uint8_t> Area()
    {
        std::vector<uint8_t> data;
        With<SimBlockTransfer>([&](SimBlockTransfer& t) { data = t.Find(kAreaConfig)->data; });
        return data;
    }
    int Ends()
    {
        int n = 0;
        With<SimBlockTransfer>([&](SimBlockTransfer& t) { n = t.Find(kAreaConfig)->ends; });
        return n;
    }
    void SetArea(const std::vector<uint8_t>& block)
    {
        With<SimBlockTransfer>([&](SimBlockTransfer& t) { t.SetData(kAreaConfig, block); });
    }
    void ExpectSilentEnd(size_t silentAt, std::chrono::milliseconds took)
    {
        ExpectGaveUp(m_board, GetParam(), silentAt, took);
        EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    }

    ScriptedUi m_ui;
};

TEST_P(ConfSilent, SendToABoardSilentMidBlockFailsAndASecondSendStores)
{
    ASSERT_EQ(Run(&TConf_KXR::BitBtn1Click), QStringList{kSendDone});
    // The 30th of the 66 windows.
    const size_t silentAt = NthRequest(m_board.Log(), kRegBtWindow, 29, 16);
    ASSERT_LT(silentAt, m_board.Log().size());
    const int ends = Ends();
    Conf_KXR->CFGVERSION->setText(QStringLiteral("321"));
    m_board.ClearLog();
    const auto settings = SettingsBytes();
    m_board.FallSilentAfter(int(silentAt));
    const auto took = TimeOf([&] { EXPECT_EQ(Run(&TConf_KXR::BitBtn1Click), QStringList{"Unable to store new configuration!"}); });
    ExpectSilentEnd(silentAt, took);
    EXPECT_EQ(Ends(), ends) << "the area is not closed as if stored";
    const RecordImage record = KxrConfigRecord;
    const auto image = BoardConfigImage;
    EXPECT_EQ(SettingsBytes(), settings) << "the settings record is left as it was";

    m_board.AnswerAgain();
    m_board.ClearLog();
    ASSERT_EQ(Run(&TConf_KXR::BitBtn1Click), QStringList{kSendDone});
    EXPECT_EQ(KxrConfigRecord, record);
    EXPECT_EQ(BoardConfigImage, image);
    EXPECT_EQ(KxrConfigRecord.Get("CFGVERSION"), 321);
    const std::vector<uint8_t> area = Area();
    ASSERT_EQ(area.size(), BoardConfigImage.size());
    EXPECT_TRUE(std::equal(area.begin(), area.end(), BoardConfigImage.begin()));
    EXPECT_EQ(Ends(), ends + 1);
    EXPECT_EQ(LinkOpen.load(), 0);
}

TEST_P(ConfSilent, GetFromABoardSilentMidBlockChangesNothingAndASecondGetTakesIt)
{
    SetArea(SimConfigBlock("kxr"));
    ASSERT_EQ(Run(&TConf_KXR::BitBtn3Click), QStringList{kGetDone});
    ASSERT_EQ(Conf_KXR->CFGVERSION->text(), QStringLiteral("12"));
    // The block length of the last block, after 65 blocks read.
    const size_t silentAt = NthRequest(m_board.Log(), kRegBtBlockLength, 1, 16);
    ASSERT_LT(silentAt, m_board.Log().size());
    std::vector<uint8_t> changed = SimConfigBlock("kxr");
    changed[0x3A] = 99; // CFGVERSION
    SetArea(changed);
    const RecordImage record = KxrConfigRecord;
    const auto image = BoardConfigImage;
    m_board.ClearLog();
    const auto settings = SettingsBytes();
    m_board.FallSilentAfter(int(silentAt));
    const auto took =
        TimeOf([&] { EXPECT_EQ(Run(&TConf_KXR::BitBtn3Click), QStringList{"Unable to retrieve board configuration!"}); });
    ExpectSilentEnd(silentAt, took);
    EXPECT_EQ(KxrConfigRecord, record);
    EXPECT_EQ(BoardConfigImage, image);
    EXPECT_EQ(Conf_KXR->CFGVERSION->text(), QStringLiteral("12"));
    EXPECT_EQ(SettingsBytes(), settings) << "the settings record is left as it was";

    m_board.AnswerAgain();
    ASSERT_EQ(Run(&TConf_KXR::BitBtn3Click), QStringList{kGetDone});
    EXPECT_EQ(KxrConfigRecord.Get("CFGVERSION"), 99);
    EXPECT_EQ(Conf_KXR->CFGVERSION->text(), QStringLiteral("99"));
    EXPECT_EQ(LinkOpen.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Links, ConfSilent, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
