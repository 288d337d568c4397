// The thread-winding panel's parameter pages as a user drives them against the
// simulated head: show and gather, the board commands, files and the grid menu.
#include "panels/winding/VCustomTarvo1.h"

#include "panels/winding/TwParamTable.h"
#include "panels/winding/TwRegisters.h"
#include "platform/NamedWindows.h"
#include "platform/TextFile.h"
#include "tests/panels/winding/TwFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The panel is built for each test but shown only by Show, so a test can set up the image or the
// board first. m_ui answers the message boxes and file dialogs, and m_dir holds the files a test
// writes.
class TwWindow : public TwBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartTw(GetParam());
        VCustomTarvo = new TVCustomTarvo;
    }
    void TearDown() override
    {
        delete VCustomTarvo;
        VCustomTarvo = nullptr;
        TwBase::TearDown();
    }
    TVCustomTarvo& W() { return *VCustomTarvo; }
    // Shows the panel; the log then starts after the CAN2 box's read.
    void Show()
    {
        W().show();
        m_board.ClearLog();
    }
    QLineEdit* Edit(const char* name) { return W().findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QComboBox* Combo(const char* name) { return W().findChild<QComboBox*>(QString::fromLatin1(name)); }
    // Column 1 holds an element's value and column 0 its number. A cell with no item reads as
    // empty.
    static QString Cell(QTableWidget* grid, int row)
    {
        const QTableWidgetItem* item = grid->item(row, 1);
        return item ? item->text() : QString();
    }
    static void SetCell(QTableWidget* grid, int row, const QString& text) { grid->item(row, 1)->setText(text); }
    static QString Caption(QTableWidget* grid, int column)
    {
        const QTableWidgetItem* item = grid->horizontalHeaderItem(column);
        return item ? item->text() : QString();
    }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // Image values a write may pass (the refusals' parameters not 0).
    void Writable()
    {
        SetTwParamValue(kTwCrossAngleMax, 3500);
        SetTwParamValue(kTwPulleyDiameter, 3200);
    }

    ScriptedUi m_ui;
    QTemporaryDir m_dir;
};

// The grids show their elements' low 16 bits as signed numbers, so closing
// stores those in the two grid slots that held more; every other byte stays.
TEST_P(TwWindow, ShowsTheImageAndGathersItBackOnClose)
{
    SetTwParamValue(0x3300, -17);
    SetTwSlotValue(kTwRatioRow + 4, 40000);
    SetTwSlotValue(kTwTaperRow, -70000);
    SetTwParamValue(0x3586, 0x0226); // B0-B1 = 2, bits 2, 5, 9 set
    SetTwParamValue(0x3710, 3);      // no feeder item for 3
    SetTwParamValue(0x332C, 7);      // shows "0 - Not Specified"
    const std::vector<uint8_t> before = TwParamImage.Bytes();
    Show();
    EXPECT_EQ(Edit("MIN_CURRENT")->text(), QStringLiteral("-17"));
    EXPECT_EQ(Cell(W().StringWRatio, 5), QStringLiteral("-25536"));
    EXPECT_EQ(Cell(W().StringTapering, 1), QStringLiteral("-4464")); // 0xFFFEEE90
    EXPECT_EQ(Combo("M1_CONFIG_B0_B1")->currentIndex(), 2);
    EXPECT_EQ(Combo("FEEDER_CONFIG_B0_B1")->currentIndex(), -1);
    EXPECT_EQ(Combo("MACHINE_TYPE")->currentIndex(), 0);
    EXPECT_FALSE(W().M1_Idle_Roll_E1->isHidden());
    EXPECT_TRUE(W().M1_Idle_Roll->isHidden());
    EXPECT_EQ(W().LAYOUT_CONFIG_TAG->text(),
              QStringLiteral("M1 Motor drive the Idle Roll using E1 encoder,connect the Disk sensor to J31"));
    EXPECT_EQ(W().StringTapering->rowCount(), 21);
    EXPECT_EQ(W().StringWRatio->rowCount(), 201);
    EXPECT_EQ(Caption(W().StringLoadCell, 1), QStringLiteral("Value (0.1%)"));
    EXPECT_EQ(Caption(W().StringWRatio, 0), QStringLiteral("Element P9.x"));
    W().close();
    // Everything as it was but the machine type, which the combo showed as its
    // first item, and the grid cells' numbers.
    EXPECT_EQ(TwParamValue(0x332C), 0);
    // Re-setting the values that closing changed lets the byte compare below prove that nothing
    // else moved.
    EXPECT_EQ(TwSlotValue(kTwRatioRow + 4), -25536);
    EXPECT_EQ(TwSlotValue(kTwTaperRow), -4464);
    SetTwParamValue(0x332C, 7);
    SetTwSlotValue(kTwRatioRow + 4, 40000);
    SetTwSlotValue(kTwTaperRow, -70000);
    EXPECT_EQ(TwParamImage.Bytes(), before);
}

// Each way, including closing by the window's name, hides the panel and stops Timer1. Show runs
// again each time, so every case starts from a visible panel.
TEST_P(TwWindow, EveryWayOfClosingHidesThePanelAndStopsItsPoll)
{
    const struct {
        const char* what;
        std::function<void(TVCustomTarvo&)> close;
    } cases[] = {
        {"Close button", [](TVCustomTarvo& w) { w.ButtonClose->click(); }},
        {"Escape", [](TVCustomTarvo& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](TVCustomTarvo& w) { w.close(); }},
        {"reject", [](TVCustomTarvo& w) { w.reject(); }},
        {"the terminal's close", [](TVCustomTarvo&) { CloseWindowNamed(NamedWindow::VCustomTarvo); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show();
        ASSERT_TRUE(W().isVisible());
        c.close(W());
        EXPECT_FALSE(W().isVisible());
        EXPECT_FALSE(W().Timer1->isActive());
    }
}

// Image values are set after Show, so each check tells gathered text apart from the value the
// image already held. "abc" and "x" leave 123 and 55. " -12abc" gives the -12 it starts with. The
// combos change only their bits: 0x0224 becomes 0x02A4 and 0xFFFFFFFC becomes 0xFFFFFFFD.
TEST_P(TwWindow, GathersEditedControlsKeepingOtherBits)
{
    SetTwParamValue(0x3586, 0x0224);
    SetTwParamValue(0x3710, int32_t(0xFFFFFFFC));
    Show();
    Combo("M1_CONFIG_B6_B7")->setCurrentIndex(2);
    Combo("FEEDER_CONFIG_B0_B1")->setCurrentIndex(1);
    Edit("MAX_CURRENT")->setText(QStringLiteral("40000"));
    Edit("BOOST_CURRENT")->setText(QStringLiteral("abc"));
    SetTwParamValue(0x3304, 123);
    Edit("NOMINAL_CURRENT")->setText(QStringLiteral(" -12abc"));
    SetCell(W().StringWRatio, 1, QStringLiteral("40000"));
    SetCell(W().StringWRatio, 2, QStringLiteral("x"));
    SetTwSlotValue(kTwRatioRow + 1, 55);
    W().GatherTwParams();
    EXPECT_EQ(TwParamValue(0x3586), 0x02A4);
    EXPECT_EQ(TwParamValue(0x3710), int32_t(0xFFFFFFFD));
    EXPECT_EQ(TwParamValue(0x3302), 40000);
    EXPECT_EQ(TwParamValue(0x3304), 123);
    EXPECT_EQ(TwParamValue(0x3306), -12) << "the number the text starts with";
    EXPECT_EQ(TwSlotValue(kTwRatioRow), 40000);
    EXPECT_EQ(TwSlotValue(kTwRatioRow + 1), 55);
}

// The edits keep whole 32-bit values; a grid row sends back the low 16 bits it shows.
TEST_P(TwWindow, ReadSettingsThenWriteSettings)
{
    SetBoard32(0x3300, 70000);
    Show();
    EXPECT_FALSE(W().ButtonWriteAll->isEnabled());
    W().ButtonReadAll->click();
    EXPECT_TRUE(m_ui.Messages().isEmpty()) << m_ui.Messages().join(u'|').toStdString();
    EXPECT_TRUE(W().ButtonWriteAll->isEnabled());
    EXPECT_EQ(Edit("CROSS_ANGLE_MAX")->text(), QStringLiteral("3500"));
    EXPECT_EQ(Edit("MIN_CURRENT")->text(), QStringLiteral("70000"));
    EXPECT_EQ(Cell(W().StringWRatio, 3), QStringLiteral("-25536"));
    EXPECT_EQ(Combo("M1_CONFIG_B0_B1")->currentIndex(), 1);
    EXPECT_FALSE(W().M1_Package->isHidden());
    m_board.ClearLog();
    W().ButtonWriteAll->click();
    EXPECT_EQ(Firsts(16).size(), size_t(kTwParamRows));
    EXPECT_EQ(Board32(0x3300), 70000u);
    EXPECT_EQ(Board32(0x33A4), uint32_t(-25536));
}

// The edited cell's 999 is replaced by the image's 0, since Read fetched only the 89 single rows
// and the grid was redrawn.
TEST_P(TwWindow, ReadNeverTouchesTheTableRows)
{
    Show();
    SetCell(W().StringTapering, 1, QStringLiteral("999"));
    W().ButtonRead->click();
    EXPECT_EQ(Firsts(3).size(), 89u);
    EXPECT_EQ(Cell(W().StringTapering, 1), QStringLiteral("0"));   // redrawn from the image, not read
    EXPECT_EQ(TwSlotValue(kTwTaperRow), 0);
    EXPECT_EQ(Edit("MIN_CURRENT")->text(), QStringLiteral("500"));
}

// The edits are gathered before the check, so typing 10 into CROSS_ANGLE_MAX moves the refusal on
// to the pulley. Write Settings is enabled by hand, and it refuses too, before any write.
TEST_P(TwWindow, WriteRefusesInOrderAndWritesNothing)
{
    Show();
    W().ButtonWrite->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("The Cross Angle Max parameter must be different to 0!")});
    Edit("CROSS_ANGLE_MAX")->setText(QStringLiteral("10"));
    W().ButtonWriteAll->setEnabled(true);
    W().ButtonWriteAll->click();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("The Thread Winding Pulley Diameter parameter must be different to 0!"));
    EXPECT_TRUE(Firsts(16).empty());
    Edit("TW_PULLEY_DIAM")->setText(QStringLiteral("3000"));
    W().ButtonWrite->click();
    EXPECT_EQ(Firsts(16).size(), 89u);
    EXPECT_EQ(Board32(0x333C), 3000u);
}

// Writable sets the image, and ShowTwParams then puts those values into the edits. Without it,
// Write would gather the shown zeros back and be refused rather than fail. Both reads and the
// write fail at 0x3310, and the failed Read Settings leaves Write Settings disabled.
TEST_P(TwWindow, FailedReadAndWriteAreReported)
{
    Show();
    RefuseAt(0x3310);
    W().ButtonRead->click();
    W().ButtonReadAll->click();
    Writable();
    W().ShowTwParams();
    W().ButtonWrite->click();
    EXPECT_EQ(m_ui.Messages(), (QStringList{"Unable to read data!", "Unable to read data!", "Unable to write data!"}));
    EXPECT_FALSE(W().ButtonWriteAll->isEnabled());
}

// The ratio page's read fetches its 200 elements and the WRAPPING_RATIO edit, 201 reads. The
// tapering write sends 23 rows. A cell's 70000 is sent whole, and a non-number sends the image's
// value. The cells leave the image unchanged, while the gathered edit updates it.
TEST_P(TwWindow, TablePagesReadAndWriteTheirOwnRows)
{
    Show();
    W().BitBtn9->click();
    EXPECT_EQ(Firsts(3).size(), 201u);
    EXPECT_EQ(Edit("WRAPPING_RATIO")->text(), QStringLiteral("1250"));
    EXPECT_EQ(Cell(W().StringWRatio, 3), QStringLiteral("-25536"));
    EXPECT_EQ(TwSlotValue(kTwRatioRow + 2), 40000);
    m_board.ClearLog();
    SetCell(W().StringTapering, 2, QStringLiteral("70000"));
    SetCell(W().StringTapering, 3, QStringLiteral("junk"));
    SetTwSlotValue(kTwTaperRow + 2, 33);
    Edit("TAPER_ANGLE_SX")->setText(QStringLiteral("-5"));
    W().BitBtn8->click();
    EXPECT_EQ(Firsts(16).size(), 23u);
    EXPECT_EQ(Board32(0x335A), uint32_t(-5));
    EXPECT_EQ(Board32(0x3362), 70000u);
    EXPECT_EQ(Board32(0x3364), 33u);            // not a number: the image's value
    EXPECT_EQ(TwSlotValue(kTwTaperRow + 1), 0); // the image is not updated for the cells
    EXPECT_EQ(TwParamValue(0x335A), -5);
    RefuseAt(0x3364);
    W().BitBtn7->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to read data!")});
}

// Answering No sends nothing. While busy, the hook counts event pumps during which both buttons
// are disabled. Afterwards the defaults restored 0x3300 from 9 to 500, Read Settings showed it,
// and Write Settings was enabled.
TEST_P(TwWindow, FactoryDefaultsAskWaitWithCommandsOffThenReadSettings)
{
    FakeClock clock;
    SetClock(&clock);
    Show();
    m_ui.messageAnswers << MsgResult::No;
    W().ButtonDefaults->click();
    EXPECT_TRUE(Requests().empty());
    int pumpsWhileBusy = 0;
    SetProcessMessagesHook([&] {
        if (W().Busy() && !W().ButtonReadAll->isEnabled() && !W().ButtonDefaults->isEnabled())
            ++pumpsWhileBusy;
    });
    SetBoard32(0x3300, 9);
    m_ui.messageAnswers << MsgResult::Yes;
    W().ButtonDefaults->click();
    EXPECT_GT(pumpsWhileBusy, 0);
    EXPECT_FALSE(W().Busy());
    EXPECT_TRUE(W().ButtonReadAll->isEnabled());
    ASSERT_EQ(m_ui.shown.size(), 2);
    EXPECT_EQ(m_ui.shown[1].text, QStringLiteral("Restore Factory Defaults?"));
    EXPECT_EQ(m_ui.shown[1].caption, QStringLiteral("System Request"));
    EXPECT_EQ(m_ui.shown[1].icon, MsgIcon::Warning);
    EXPECT_EQ(Edit("MIN_CURRENT")->text(), QStringLiteral("500")); // Read Settings ran
    EXPECT_TRUE(W().ButtonWriteAll->isEnabled());
}

// A refused command gives one report, with no sleep and no reads. A restore that times out gives
// the same report, and since Read Settings did not run, Write Settings stays disabled.
TEST_P(TwWindow, FactoryDefaultsFailureIsReportedOnceWithoutWaiting)
{
    FakeClock clock;
    SetClock(&clock);
    Show();
    RefuseAt(kTwRegCommand);
    m_ui.messageAnswers << MsgResult::Yes;
    W().ButtonDefaults->click();
    EXPECT_EQ(m_ui.Messages(), (QStringList{"Restore Factory Defaults?", "Unable restore default!"}));
    EXPECT_EQ(clock.SleptMs(), 0u);
    EXPECT_TRUE(Firsts(3).empty());
    m_board.ClearFaults();
    Head([](SimTwHead& h) { h.SetDefaultsPolls(-1); });
    m_ui.messageAnswers << MsgResult::Yes;
    W().ButtonDefaults->click();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Unable restore default!"));
    EXPECT_FALSE(W().ButtonWriteAll->isEnabled());
}

TEST_P(TwWindow, StoreParameters)
{
    Show();
    W().ButtonPWD->click();
    Head([](SimTwHead& h) { EXPECT_EQ(h.StoreCommands(), 1); });
    RefuseAt(kTwRegCommand);
    W().ButtonPWD->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable store parameters!")});
}

// The file holds the whole 12288-byte image, byte 5000 included, and opening it restores both that
// byte and the edit. Opening sends no requests but enables Write Settings. A missing file is
// reported under "System Error".
TEST_P(TwWindow, SaveAndOpenAFile)
{
    Show();
    Edit("MOTOR_POLES")->setText(QStringLiteral("12"));
    TwParamImage.Data()[5000] = 0xA5; // a byte the program never uses
    m_ui.fileAnswers << Path("set.twcfg");
    W().ButtonSave->click();
    ASSERT_EQ(m_ui.shown.size(), 1);
    EXPECT_EQ(m_ui.shown[0].file.title, QStringLiteral("Save TW Application File"));
    EXPECT_TRUE(m_ui.shown[0].file.confirmOverwrite);
    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(Path("set.twcfg"), bytes));
    EXPECT_EQ(bytes.size(), 12288);
    ResetTwParamImage();
    W().ShowTwParams();
    m_ui.fileAnswers << Path("set.twcfg");
    W().ButtonOpen->click();
    EXPECT_EQ(Edit("MOTOR_POLES")->text(), QStringLiteral("12"));
    EXPECT_EQ(TwParamImage.Data()[5000], 0xA5);
    EXPECT_TRUE(W().ButtonWriteAll->isEnabled());
    EXPECT_TRUE(Requests().empty());
    m_ui.fileAnswers << Path("missing.twcfg");
    W().ButtonOpen->click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to open file")});
    EXPECT_EQ(m_ui.Last()->caption, QStringLiteral("System Error"));
}

// The grid menu acts on the grid set by SetTargetGrid. Pasting three lines at row 19 of a
// 20-element grid fills rows 19 and 20, and the third line has no row. Insert at row 20 leaves it
// empty and row 19 unchanged. Loading 30 lines into 20 elements fills rows 1..20 without a
// message, even from a read-only file. Saving writes one line per ratio element, 200.
TEST_P(TwWindow, GridMenuActsOnTheGridLastPressed)
{
    Show();
    QApplication::clipboard()->setText(QStringLiteral("5\r\n6\r\n7"));
    W().StringTapering->setCurrentCell(19, 1);
    W().SetTargetGrid(W().StringTapering);
    W().Paste1Click();
    EXPECT_EQ(Cell(W().StringTapering, 19), QStringLiteral("5"));
    EXPECT_EQ(Cell(W().StringTapering, 20), QStringLiteral("6"));
    W().Copy1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("5"));
    W().StringTapering->setCurrentCell(20, 1);
    W().Insert1Click();
    EXPECT_EQ(Cell(W().StringTapering, 20), QString());
    EXPECT_EQ(Cell(W().StringTapering, 19), QStringLiteral("5"));

    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines << QString::number(i);
    ASSERT_TRUE(WriteTextLines(Path("cells.txt"), lines));
    QFile::setPermissions(Path("cells.txt"), QFile::ReadOwner);
    W().SetTargetGrid(W().StringLoadCell);
    m_ui.fileAnswers << Path("cells.txt");
    W().LoadTextFile1Click();
    EXPECT_EQ(Cell(W().StringLoadCell, 1), QStringLiteral("1"));
    EXPECT_EQ(Cell(W().StringLoadCell, 20), QStringLiteral("20"));
    EXPECT_TRUE(m_ui.Messages().isEmpty());

    W().SetTargetGrid(W().StringWRatio);
    m_ui.fileAnswers << Path("ratio.txt");
    W().SaveTextFile1Click();
    QStringList saved;
    ASSERT_TRUE(ReadTextLines(Path("ratio.txt"), saved));
    EXPECT_EQ(saved.size(), 200);
    m_ui.fileAnswers << Path("none.txt");
    W().LoadTextFile1Click();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to load text file!")});
}

// Keys as a user types them: each to the widget that has the focus then.
void Type(const QString& keys)
{
    for (const QChar c : keys)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Events are processed after each key so that the focus and any edit it commits are settled
    // before the next key.
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    QApplication::processEvents();
}

// Brings the pages that hold a widget to the front; false when one of them
// has its tab hidden.
bool Reveal(QWidget* widget)
{
    bool reachable = true;
    for (QWidget* page = widget; page->parentWidget(); page = page->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()); tabs && tabs->indexOf(page) >= 0) {
            reachable = reachable && tabs->isTabVisible(tabs->indexOf(page));
            tabs->setCurrentWidget(page);
        }
    QApplication::processEvents();
    return reachable;
}

// Tab goes from value cell to value cell, never to an element number, so
// nothing typed after it is lost.
TEST_P(TwWindow, TabInAGridMovesFromValueCellToValueCell)
{
    Show();
    W().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&W()));
    QTableWidget* grid = W().StringWRatio;
    Reveal(grid);
    grid->setFocus();
    grid->setCurrentCell(10, 1);
    Type(QStringLiteral("11"));
    Press(Qt::Key_Tab);
    Type(QStringLiteral("12"));
    Press(Qt::Key_Tab);
    Type(QStringLiteral("13"));
    Press(Qt::Key_Return);
    EXPECT_EQ(Cell(grid, 10), QStringLiteral("11"));
    EXPECT_EQ(Cell(grid, 11), QStringLiteral("12"));
    EXPECT_EQ(Cell(grid, 12), QStringLiteral("13"));
    for (int row : {10, 11, 12})
        EXPECT_EQ(grid->item(row, 0)->text(), QString::number(row));
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentRow(), 11);
    EXPECT_EQ(grid->currentColumn(), 1);
    grid->setCurrentCell(1, 1);
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(grid->currentColumn(), 1) << "nothing before the first value cell but fixed cells";
    Press(Qt::Key_Escape);
    Press(Qt::Key_Left);
    Press(Qt::Key_Up);
    EXPECT_TRUE(W().isVisible());
    EXPECT_EQ(grid->currentRow(), 1) << "the fixed row is no row to go to";
    EXPECT_EQ(grid->currentColumn(), 1);
    W().GatherTwParams();
    EXPECT_EQ(TwSlotValue(kTwRatioRow + 9), 11);
    EXPECT_EQ(TwSlotValue(kTwRatioRow + 11), 13);
}

// Scrolled to its last row, a grid still shows its captions above the
// values, and its rows hold the elements from row 1 as before.
TEST_P(TwWindow, GridCaptionsStayInSightAboveTheElements)
{
    Show();
    const struct {
        QTableWidget* grid;
        const char* element;
        const char* value;
        int rows;
    } cases[] = {
        {W().StringTapering, "Element P8.x", "Value", 20},
        {W().StringWRatio, "Element P9.x", "Value", 200},
        {W().StringLoadCell, "Element P23.x", "Value (0.1%)", 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        ASSERT_EQ(c.grid->rowCount(), c.rows + 1);
        Reveal(c.grid);
        c.grid->scrollToBottom();
        QApplication::processEvents();
        const QHeaderView* header = c.grid->horizontalHeader();
        EXPECT_TRUE(header->isVisible());
        EXPECT_GT(header->height(), 0);
        EXPECT_EQ(Caption(c.grid, 0), QString::fromLatin1(c.element));
        EXPECT_EQ(Caption(c.grid, 1), QString::fromLatin1(c.value));
        EXPECT_TRUE(c.grid->viewport()->rect().contains(c.grid->visualItemRect(c.grid->item(c.rows, 1)).center()))
            << "the last row in sight";
        c.grid->scrollToTop();
        EXPECT_EQ(c.grid->rowAt(0), 1) << "the first row in sight is element 1";
        for (int r = 1; r <= c.rows; ++r)
            EXPECT_EQ(c.grid->item(r, 0)->text(), QString::number(r));
    }
}

// Each label of every page shows its whole text at the size the panel opens with.
TEST_P(TwWindow, EveryLabelShowsWholeAtTheOpeningSize)
{
    Show();
    const QSize opening = W().size();
    QStringList cut;
    for (QLabel* label : W().findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        if (!Reveal(label) || !label->isVisible())
            continue;
        const bool whole = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                             : label->width() >= label->sizeHint().width();
        if (!whole)
            cut << QStringLiteral("%1 (%2 of %3)").arg(label->text()).arg(label->width()).arg(label->sizeHint().width());
    }
    for (QCheckBox* box : W().findChildren<QCheckBox*>())
        if (Reveal(box) && box->isVisible() && box->width() < box->sizeHint().width())
            cut << QStringLiteral("%1 (%2 of %3)").arg(box->text()).arg(box->width()).arg(box->sizeHint().width());
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(W().size(), opening);
}

INSTANTIATE_TEST_SUITE_P(Links, TwWindow, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
