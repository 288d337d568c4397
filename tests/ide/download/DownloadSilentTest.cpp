// The application download against a board that stops answering in the middle
// of the image, on both links: "ERROR: System not ready!" once the link has
// given up and nothing more is sent, no end command and no success, the
// progress window and the link closed, the source and image files as they were,
// and a second download against the board that answers again stores the image.
#include "tests/ide/download/DownloadFixture.h"
#include "tests/link/SilentBoard.h"

#include "link/BlockTransfer.h"
#include "link/Exchange.h"

#include <gtest/gtest.h>

namespace {

const QString kDone = QStringLiteral("File downloaded succesfully");
const QString kNotReady = QStringLiteral("ERROR: System not ready!");

class OpenFlagView : public TransmitView {
public:
    void ShowLink(const QString&, const QString&, const QString&) override {}
    void ShowFileName(const QString&) override {}
    void ShowState(const QString&) override {}
    void SetProgressMaximum(int) override {}
    void SetProgress(int) override {}
    void Open() override { open = true; }
    void Close() override { open = false; }
    bool open = false;
};

class DownloadSilent : public DownloadBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartDownload(GetParam());
        SetTransmitView(&m_view);
    }
    void TearDown() override
    {
        SetTransmitView(nullptr);
        DownloadBase::TearDown();
    }
    OpenFlagView m_view;
};

TEST_P(DownloadSilent, ABoardSilentMidImageIsNotReadyAndASecondDownloadStoresIt)
{
    const std::vector<uint8_t> image = TestImage(64 * 40);
    WriteImage(image);
    const std::vector<uint8_t> source = ReadFile(CurrentFileName);
    TransmitApplication(ImagePath());
    ASSERT_EQ(m_ui.Messages(), QStringList{kDone});
    const size_t silentAt = NthRequest(m_board.Log(), kRegBtWindow, 19, 16);
    ASSERT_LT(silentAt, m_board.Log().size());
    const int ends = Area().ends;

    m_board.ClearLog();
    m_ui.shown.clear();
    m_panel.clear();
    const auto settings = SettingsBytes();
    m_board.FallSilentAfter(int(silentAt));
    const auto took = TimeOf([this] { TransmitApplication(ImagePath()); });
    ASSERT_EQ(m_ui.Messages().size(), 1);
    EXPECT_EQ(LastBoxFirstLine(), kNotReady);
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_EQ(m_panel, QStringList{kNotReady});
    ExpectGaveUp(m_board, GetParam(), silentAt, took);
    EXPECT_FALSE(Sent("W4063=0200")) << "no end command";
    EXPECT_EQ(Area().ends, ends);
    EXPECT_FALSE(m_view.open);
    EXPECT_EQ(ReadFile(ImagePath()), image);
    EXPECT_EQ(ReadFile(CurrentFileName), source);
    EXPECT_EQ(SettingsBytes(), settings) << "the settings record is left as it was";

    m_board.AnswerAgain();
    m_ui.shown.clear();
    m_panel.clear();
    TransmitApplication(ImagePath());
    EXPECT_EQ(m_ui.Messages(), QStringList{kDone});
    EXPECT_EQ(m_panel, QStringList{kDone});
    EXPECT_EQ(Area().data, image);
    EXPECT_EQ(Area().ends, ends + 1);
    EXPECT_FALSE(m_view.open);
    EXPECT_EQ(LinkOpen.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Links, DownloadSilent, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
