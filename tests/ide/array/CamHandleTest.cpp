// The array window as a user drives it: its controls, their clamping, the
// board commands against the simulated board on both links, files, the
// clipboard and every box it shows.
#include "ide/array/ArrayData.h"
#include "ide/array/ArrayGrid.h"
#include "ide/array/Cam_handle1.h"
#include "platform/Pump.h"
#include "platform/TextFile.h"
#include "sim/ArrayMemory.h"
#include "tests/link/LinkFixture.h"
#include "tests/support/ScriptedUi.h"

#include <QApplication>
#include <QClipboard>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

namespace {

// Returns the IEEE 754 bit pattern of a float, which is how ArrayBuffer holds an element entered
// in the REAL view. memcpy copies the four bytes without breaking aliasing rules.
uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Parameterised over the link, so each TEST_P below runs once for every link value it is
// instantiated with. Every case starts with a shown window, a zeroed array and an empty board log.
class ArrayWindow : public SimLinkBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartBoard(GetParam());
        // Unit 1 gets an array memory of 49152 elements, the same capacity that ARRAY_START's
        // maximum shows for the starting board. m_memory is kept so cases can seed and inspect
        // elements.
        m_board.WithUnit(1, [this](SimUnit& unit) { m_memory = AttachArrayMemory(unit, 49152); });
        // Zeroes the shared array data before the window is built, so nothing left by an earlier
        // case shows in its grid.
        ResetArrayData();
        CAM_Handle = new TCAM_Handle;
        CAM_Handle->show();
        // Cleared after the window is shown, so LogSize counts only the commands that the case
        // itself causes.
        m_board.ClearLog();
    }
    void TearDown() override
    {
        // The hook set in TheUserCanAbortARead refers to that case's locals and to the window, so
        // it is removed before the window is deleted.
        SetProcessMessagesHook(nullptr);
        delete CAM_Handle;
        CAM_Handle = nullptr;
        // Zeroes the shared data again, so the next suite also starts from zeros.
        ResetArrayData();
        SimLinkBase::TearDown();
    }
    TCAM_Handle& W() { return *CAM_Handle; }
    // Goes through WithUnit, so the element is set in the unit's context, the same way the
    // window's link reaches it.
    void SetBoardElement(uint32_t k, uint32_t v)
    {
        m_board.WithUnit(1, [&](SimUnit&) { m_memory->SetElement(k, v); });
    }
    uint32_t BoardElement(uint32_t k)
    {
        uint32_t v = 0;
        // The element is read inside the unit's context; v keeps 0 only if the memory holds 0
        // there.
        m_board.WithUnit(1, [&](SimUnit&) { v = m_memory->Element(k); });
        return v;
    }
    // The user types into a spin control.
    static void Type(QSpinBox* spin, int value) { spin->setValue(value); }
    // Sets the value column of a grid row through the model, as typing into the cell would. The
    // text is not yet taken into ArrayBuffer.
    void Edit(int row, const QString& text)
    {
        W().Grid->setData(W().Grid->index(row, ArrayGridModel::kValueColumn), text);
    }
    // The text the grid shows in a row, which may be an edit that has not been taken yet.
    QString Cell(int row) const { return CAM_Handle->Grid->Text(row); }
    QStringList Messages() const { return m_ui.Messages(); }
    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    std::shared_ptr<ArrayMemory> m_memory;
    ScriptedUi m_ui;
    QTemporaryDir m_dir;
};

using ArrayWindowTcp = ArrayWindow;

TEST_P(ArrayWindow, StartsWithItsControlsNamedAndTheIntView)
{
    EXPECT_EQ(W().windowTitle(), QStringLiteral("MORVAN Array Handling"));
    EXPECT_TRUE(W().windowFlags() & Qt::WindowStaysOnTopHint);
    for (const char* name : {"StringGrid1", "ARRAY_START", "ARRAY_NUM", "SINT_DATA", "INT_DATA", "DINT_DATA",
                             "REAL_DATA", "Read_Data", "Write_Data", "Abort_Data", "BitBtn2", "Save_Data",
                             "Load_Data", "ImportCAM", "BitBtn1", "ProgressBar1", "PopupMenu1"})
        EXPECT_NE(W().findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_TRUE(W().INT_DATA->isChecked());
    EXPECT_EQ(W().StringGrid1->toolTip(), QStringLiteral("MORVAN Array data"));
    EXPECT_EQ(W().BitBtn2->text(), QStringLiteral("Store Flash"));
    EXPECT_EQ(W().ARRAY_START->maximum(), 49152);
    EXPECT_EQ(W().Grid->rowCount(), W().ARRAY_NUM->value());
    EXPECT_FALSE(W().Abort_Data->isEnabled());
}

TEST_P(ArrayWindow, CountAndStartClampToTheBoardsCapacity)
{
    Type(W().ARRAY_START, 5000);
    // The count of 60000 is cut to the capacity of 49152, and the start drops from 5000 to 0, so
    // start plus count stays within 49152.
    Type(W().ARRAY_NUM, 60000);
    EXPECT_EQ(W().ARRAY_NUM->value(), 49152);
    EXPECT_EQ(W().ARRAY_START->value(), 0);
    EXPECT_EQ(W().Grid->rowCount(), 49152);
    // A start of 49152 lies past the last element, so it becomes 49151 and the count shrinks to
    // the one element left. The grid then fills from 49151.
    Type(W().ARRAY_START, 49152);
    EXPECT_EQ(W().ARRAY_START->value(), 49151);
    EXPECT_EQ(W().ARRAY_NUM->value(), 1);
    EXPECT_EQ(W().Grid->FilledStart(), 49151);

    // The window is hidden and shown again, so it takes board 1's capacity of 65536 when it shows.
    W().hide();
    Settings.TargetBoard = 1;
    W().show();
    EXPECT_EQ(W().ARRAY_START->maximum(), 65536);
    Type(W().ARRAY_NUM, 65536);
    EXPECT_EQ(W().ARRAY_NUM->value(), 65536);
    EXPECT_EQ(W().ARRAY_START->value(), 0);
}

// Numbers typed beyond a spin's range show as its top at once, and the
// capacity then clamps them as it clamps any count.
TEST_P(ArrayWindow, NumbersTypedBeyondTheRangeClampInsteadOfLosingADigit)
{
    // Each case gives the board, the spin typed into, the keys typed, and the count and start
    // expected after Return.
    const struct {
        uint32_t board;
        const char* spin;
        const char* typed;
        int count;
        int start;
    } cases[] = {
        {1, "ARRAY_NUM", "70000", 65536, 0},   {1, "ARRAY_NUM", "999999", 65536, 0},
        {0, "ARRAY_NUM", "70000", 49152, 0},   {0, "ARRAY_NUM", "60000", 49152, 0},
        {1, "ARRAY_START", "70000", 1, 65535}, {0, "ARRAY_START", "50000", 1, 49151},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.spin) + " " + c.typed + " on board " + std::to_string(c.board));
        W().hide();
        Settings.TargetBoard = c.board;
        W().show();
        // Start 0 and count 1 are set first, so each case begins from the same spins whatever the
        // previous case left.
        Type(W().ARRAY_START, 0);
        Type(W().ARRAY_NUM, 1);
        auto* spin = W().findChild<QSpinBox*>(QString::fromLatin1(c.spin));
        spin->setFocus();
        // Selecting everything first makes the typed keys replace the text instead of adding to
        // it.
        spin->selectAll();
        QTest::keyClicks(spin, QString::fromLatin1(c.typed));
        QTest::keyClick(spin, Qt::Key_Return);
        EXPECT_EQ(W().ARRAY_NUM->value(), c.count);
        EXPECT_EQ(W().ARRAY_START->value(), c.start);
        // For example, 999999 on board 1 shows as 65536, not as a shortened number such as 99999.
        EXPECT_EQ(W().ARRAY_NUM->text(), QString::number(c.count)) << "the count shown is the count";
        EXPECT_EQ(W().ARRAY_START->text(), QString::number(c.start));
        EXPECT_EQ(W().Grid->rowCount(), c.count);
    }
}

TEST_P(ArrayWindow, MovingTheStartTakesTheTextsWhereTheyWereShown)
{
    Type(W().ARRAY_START, 10);
    Type(W().ARRAY_NUM, 3);
    Edit(0, QStringLiteral("99"));
    // Moving the start first takes row 0's "99" into element 10, where it was shown. The grid is
    // then refilled from element 11, which holds 0.
    Type(W().ARRAY_START, 11);
    EXPECT_EQ(ArrayBuffer[10], 99u);
    EXPECT_EQ(ArrayBuffer[11], 0u);
    EXPECT_EQ(Cell(0), QStringLiteral("0"));
}

TEST_P(ArrayWindow, ReadShowsTheBoardsElementsAndClosesTheLinkItOpened)
{
    // Elements 20 to 29 hold 20000 to 29000, so the DINT view shows them whole.
    for (uint32_t k = 20; k < 30; ++k)
        SetBoardElement(k, k * 1000);
    Type(W().ARRAY_START, 20);
    Type(W().ARRAY_NUM, 10);
    W().DINT_DATA->click();
    W().Read_Data->click();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Data read from KXR succesfully!")});
    EXPECT_EQ(m_ui.Last()->caption, kCaptionMessage);
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Information);
    EXPECT_EQ(Cell(0), QStringLiteral("20000"));
    EXPECT_EQ(Cell(9), QStringLiteral("29000"));
    EXPECT_EQ(W().ProgressBar1->value(), 10);
    EXPECT_EQ(W().ProgressBar1->maximum(), 10);
    EXPECT_EQ(LinkOpen, 0);
    // Each element takes two board commands, so ten elements give 20 log entries.
    EXPECT_EQ(m_board.LogSize(), 20u);
}

TEST_P(ArrayWindow, ReadUsesAnOpenLinkAndLeavesItOpen)
{
    // A link opened beforehand is used as it is, and the read leaves LinkOpen at 1.
    ASSERT_EQ(OpenComm(), 0);
    Type(W().ARRAY_NUM, 2);
    W().Read_Data->click();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Data read from KXR succesfully!")});
    EXPECT_EQ(LinkOpen, 1);
}

TEST_P(ArrayWindow, WriteSendsTheTypedValues)
{
    Type(W().ARRAY_START, 100);
    Type(W().ARRAY_NUM, 3);
    Edit(0, QStringLiteral("70000"));
    Edit(1, QStringLiteral("-2"));
    W().Write_Data->click();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Data sent to KXR succesfully!")});
    EXPECT_EQ(BoardElement(100), 70000u);
    // "-2" is sent as its 32-bit two's complement.
    EXPECT_EQ(BoardElement(101), 0xFFFFFFFEu);
    EXPECT_EQ(BoardElement(102), 0u);
    // The write took the grid into ArrayBuffer. The INT view then shows 70000 (0x11170) by its low
    // 16 bits, 0x1170 = 4464.
    EXPECT_EQ(Cell(0), QStringLiteral("4464"));
}

TEST_P(ArrayWindow, ReadingAndWritingBackKeepsValuesBeyondTheView)
{
    SetBoardElement(0, 0x12345678);
    Type(W().ARRAY_NUM, 1);
    W().Read_Data->click();
    // The INT view shows only the low 16 bits: 0x5678 = 22136.
    EXPECT_EQ(Cell(0), QStringLiteral("22136"));
    SetBoardElement(0, 0);
    // The cell was not edited, so writing back sends the whole 0x12345678 held in ArrayBuffer, not
    // just the 16 bits shown.
    W().Write_Data->click();
    EXPECT_EQ(BoardElement(0), 0x12345678u);
}

TEST_P(ArrayWindow, AFailedReadSaysWhereItStopped)
{
    Type(W().ARRAY_START, 49150);
    Type(W().ARRAY_NUM, 2);
    // With this fault in place the read stops at its first element, 49150, and the message names
    // the value register there.
    m_board.InjectFault({SimFault::Exception, SimFaultSpec::kAlways, 4, 0x3091});
    W().Read_Data->click();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("Error reading data from KXR!\nStopped at element 49150 (value register): ")))
        << Messages()[0].toStdString();
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    // After a failure the progress bar is back at 0, Read is enabled again and the link that the
    // read opened is closed.
    EXPECT_EQ(W().ProgressBar1->value(), 0);
    EXPECT_TRUE(W().Read_Data->isEnabled());
    EXPECT_EQ(LinkOpen, 0);
}

TEST_P(ArrayWindow, AFailedWriteSaysSo)
{
    // With this fault the write stops at its first element, 0, and the message names the index
    // register.
    m_board.InjectFault({SimFault::Exception, SimFaultSpec::kAlways, 4, 0x3090});
    Type(W().ARRAY_NUM, 2);
    W().Write_Data->click();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith(QStringLiteral("Error writing data to KXR!\nStopped at element 0 (index register): ")));
}

TEST_P(ArrayWindow, ACellThatCannotBeReadNamesItsRowAndNothingIsSent)
{
    Type(W().ARRAY_START, 5);
    Type(W().ARRAY_NUM, 3);
    Edit(1, QStringLiteral("12x4"));
    Edit(2, QStringLiteral("abc"));
    W().Write_Data->click();
    // The message counts rows from 1 and gives the element as start plus row: grid row 2 at start
    // 5 is "Row 3 (element 7)".
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Row 3 (element 7): \"abc\" is not a number!")});
    // Nothing reaches the board once a cell cannot be read.
    EXPECT_EQ(m_board.LogSize(), 0u);
    EXPECT_EQ(Cell(2), QStringLiteral("abc")) << "the text stays for the user to mend";
    // The grid's current cell moves to the row that could not be read.
    EXPECT_EQ(W().StringGrid1->currentIndex().row(), 2);
}

TEST_P(ArrayWindow, TheUserCanAbortARead)
{
    Type(W().ARRAY_NUM, 40);
    int pumps = 0;
    bool disabledMeanwhile = true;
    // Runs at each message pump during the read. It checks that the commands and the count stay
    // disabled while Abort stays enabled, and it clicks Abort at the third pump.
    SetProcessMessagesHook([&] {
        ++pumps;
        disabledMeanwhile = disabledMeanwhile && !W().Read_Data->isEnabled() && !W().Write_Data->isEnabled()
                            && !W().Load_Data->isEnabled() && !W().BitBtn2->isEnabled() && !W().ARRAY_NUM->isEnabled()
                            && W().Abort_Data->isEnabled();
        if (pumps == 3)
            W().Abort_Data->click();
    });
    W().Read_Data->click();
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Reading from KXR aborted: 9 of 40 elements read.")});
    // Nine elements read at two log entries each give 18.
    EXPECT_EQ(m_board.LogSize(), 18u);
    EXPECT_TRUE(W().Read_Data->isEnabled());
    // After the abort, Read is enabled again and Abort is disabled.
    EXPECT_FALSE(W().Abort_Data->isEnabled());
}

TEST_P(ArrayWindow, StoreFlashSendsOnlyTheCommand)
{
    Edit(0, QStringLiteral("5"));
    W().BitBtn2->click();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("RAM Content stored to internal FLASH memory")});
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Information);
    ASSERT_EQ(m_board.LogSize(), 1u);
    // The one logged command is the store; the grid's edit is not taken into ArrayBuffer.
    EXPECT_EQ(m_board.Log()[0].first, 0x2300);
    EXPECT_EQ(ArrayBuffer[0], 0u) << "the grid is not taken";
    EXPECT_EQ(LinkOpen, 0);

    // The boxes of the first click are cleared, so the next check sees only the failure's box.
    m_ui.shown.clear();
    // With the store command faulted, the box becomes the error text with an error icon.
    m_board.InjectFault({SimFault::Exception, SimFaultSpec::kAlways, 4, 0x2300});
    W().BitBtn2->click();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Unable to store RAM Content to internal FLASH memory!")});
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
}

TEST_P(ArrayWindow, ALinkThatCannotOpenIsToldInABoxAndTheStatusBar)
{
    // Counts StatusMessage signals; each failed open emits one carrying the box's text.
    QSignalSpy status(&W(), &TCAM_Handle::StatusMessage);
    // Where no board can be (a stopped board would free its port for another
    // program's board to take).
    if (GetParam() == Link::Tcp)
        Settings.TcpPort = 1;
    else
        Settings.ComPort = 250;
    const QString text = GetParam() == Link::Tcp ? QStringLiteral("Unable to contact Host!")
                                                 : QStringLiteral("Error Opening Serial Port!");
    // Read and Store Flash both try to open the link, so each gives one box and one status
    // message.
    W().Read_Data->click();
    W().BitBtn2->click();
    EXPECT_EQ(Messages(), (QStringList{text, text}));
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    ASSERT_EQ(status.count(), 2);
    EXPECT_EQ(status[0][0].toString(), text);
}

// Runs every ArrayWindow case over TCP and over RTU, each named by LinkName.
INSTANTIATE_TEST_SUITE_P(Links, ArrayWindow, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

// What needs no board runs once.
INSTANTIATE_TEST_SUITE_P(Tcp, ArrayWindowTcp, ::testing::Values(Link::Tcp), LinkName);

TEST_P(ArrayWindowTcp, TypingSeventyThousandInTheIntViewAndSaving)
{
    Type(W().ARRAY_NUM, 2);
    Edit(0, QStringLiteral("70000"));
    // The file dialog is answered with a path in the temporary folder.
    m_ui.fileAnswers.enqueue(Path("a.kxrdat"));
    W().Save_Data->click();
    EXPECT_EQ(m_ui.shown[0].kind, QStringLiteral("save"));
    EXPECT_EQ(m_ui.shown[0].file.title, QStringLiteral("Save data to disk"));
    EXPECT_EQ(m_ui.shown[0].file.filter, QStringLiteral("KXR Data Files|*.kxrdat"));
    EXPECT_EQ(m_ui.shown[0].file.defaultExt, QStringLiteral("kxrdat"));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Data file saved succesfully!")});
    // Saving takes the grid first, so the typed 70000 is in ArrayBuffer and is written whole.
    EXPECT_EQ(ArrayBuffer[0], 70000u);
    QStringList lines;
    ASSERT_TRUE(ReadTextLines(Path("a.kxrdat"), lines));
    // The file holds the header, the start, the count and one line per element.
    EXPECT_EQ(lines, (QStringList{"KXR ARRAY DATA V1", "0", "2", "70000", "0"}));
    // After saving, the INT view shows 70000 by its low 16 bits, 4464.
    EXPECT_EQ(Cell(0), QStringLiteral("4464"));
}

TEST_P(ArrayWindowTcp, SaveFailureIsTold)
{
    // The path lies in a folder that does not exist, so the write fails.
    m_ui.fileAnswers.enqueue(Path("no/such/folder.kxrdat"));
    W().Save_Data->click();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Error saving data file!")});
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
}

TEST_P(ArrayWindowTcp, LoadSetsTheSpinsWithoutTakingTheOldTexts)
{
    // The file gives start 3, count 2 and the values 30 and 40.
    ASSERT_TRUE(WriteTextLines(Path("l.kxrdat"), {"KXR ARRAY DATA V1", "3", "2", "30", "40"}));
    Type(W().ARRAY_START, 3);
    Type(W().ARRAY_NUM, 5);
    // The load does not take these edits: element 3 gets the file's 30, and element 7 (row 4 at
    // start 3) stays 0.
    Edit(0, QStringLiteral("777"));
    Edit(4, QStringLiteral("888"));
    m_ui.fileAnswers.enqueue(Path("l.kxrdat"));
    W().Load_Data->click();
    EXPECT_EQ(m_ui.shown[0].file.title, QStringLiteral("Load data from disk"));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Data file loaded succesfully!")});
    EXPECT_EQ(W().ARRAY_START->value(), 3);
    EXPECT_EQ(W().ARRAY_NUM->value(), 2);
    EXPECT_EQ(ArrayBuffer[3], 30u);
    EXPECT_EQ(ArrayBuffer[7], 0u);
    EXPECT_EQ(Cell(0), QStringLiteral("30"));
    EXPECT_EQ(Cell(1), QStringLiteral("40"));
}

TEST_P(ArrayWindowTcp, ARefusedLoadLeavesEverythingAsItWas)
{
    // Start 48000 plus count 2000 ends at 50000, past board 0's 49152 elements, so the load is
    // refused before anything changes.
    ASSERT_TRUE(WriteTextLines(Path("bad.kxrdat"), {"KXR ARRAY DATA V1", "48000", "2000"}));
    Type(W().ARRAY_START, 8);
    Type(W().ARRAY_NUM, 4);
    // Element 8 is set directly and the grid refilled, so at start 8 Cell(0) shows 1.
    ArrayBuffer[8] = 1;
    W().FillArrayGrid();
    m_ui.fileAnswers.enqueue(Path("bad.kxrdat"));
    W().Load_Data->click();
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Data file does not fit the board's array memory of 49152 elements!"),
                                       QStringLiteral("Error loading data file!")}));
    EXPECT_EQ(W().ARRAY_START->value(), 8);
    EXPECT_EQ(W().ARRAY_NUM->value(), 4);
    EXPECT_EQ(Cell(0), QStringLiteral("1"));

    m_ui.shown.clear();
    // A file that does not exist gives only the general error box.
    m_ui.fileAnswers.enqueue(Path("missing.kxrdat"));
    W().Load_Data->click();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Error loading data file!")});
}

TEST_P(ArrayWindowTcp, ImportPutsTheCamPointsAtTheStart)
{
    // An import file of version 2.2 with three cam points.
    ASSERT_TRUE(WriteTextLines(Path("c.asc"), {"Header=PELDO-4 Importfile", "Version=2.2", "10", "3", "CamPoints",
                                                "1.25", "2.5", "-3.99"}));
    Type(W().ARRAY_START, 50);
    m_ui.fileAnswers.enqueue(Path("c.asc"));
    W().ImportCAM->click();
    EXPECT_EQ(m_ui.shown[0].file.title, QStringLiteral("Import PELDO-4 format file"));
    EXPECT_EQ(m_ui.shown[0].file.filter, QStringLiteral("PELDO-4 Files|*.asc"));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("PELDO-4 data file imported succesfully!")});
    // The start is kept, and the points fill from element 50.
    EXPECT_EQ(W().ARRAY_START->value(), 50);
    EXPECT_EQ(W().ARRAY_NUM->value(), 4);
    // Three points give four cells, with the last one repeated. Each point shows as ten times its
    // value, cut toward zero: 1.25 gives 12 and -3.99 gives -39.
    EXPECT_EQ((QStringList{Cell(0), Cell(1), Cell(2), Cell(3)}), (QStringList{"12", "25", "-39", "-39"}));

    m_ui.shown.clear();
    // A version 3.0 file is refused with two boxes, and the count stays at 4.
    ASSERT_TRUE(WriteTextLines(Path("v.asc"), {"Header=PELDO-4 Importfile", "Version=3.0"}));
    m_ui.fileAnswers.enqueue(Path("v.asc"));
    W().ImportCAM->click();
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Not supported PELDO-4 file version!"),
                                       QStringLiteral("Error importing PELDO-4 data file!")}));
    EXPECT_EQ(W().ARRAY_NUM->value(), 4);
}

TEST_P(ArrayWindowTcp, SwitchingFromIntToRealShowsTheSameNumbers)
{
    Type(W().ARRAY_NUM, 2);
    Edit(0, QStringLiteral("1"));
    Edit(1, QStringLiteral("-7"));
    // The INT texts are taken before the switch, so the REAL view shows the same numbers; element
    // 0 now holds the bits of 1.0f.
    W().REAL_DATA->click();
    EXPECT_EQ(Cell(0), QStringLiteral("1"));
    EXPECT_EQ(Cell(1), QStringLiteral("-7"));
    EXPECT_EQ(ArrayBuffer[0], Bits(1.0f));
    // The REAL view accepts a comma as the decimal separator.
    Edit(0, QStringLiteral("0,5"));
    // Switching from REAL to SINT converts each value: 0.5 becomes 0, while -7 stays -7.
    W().SINT_DATA->click();
    EXPECT_EQ(ArrayBuffer[0], 0u) << "0.5 read as an integer";
    EXPECT_EQ(Cell(1), QStringLiteral("-7"));
}

TEST_P(ArrayWindowTcp, CopyAndPasteThroughTheClipboard)
{
    Type(W().ARRAY_NUM, 3);
    // The values are set directly and shown through FillArrayGrid.
    ArrayBuffer[0] = 4;
    ArrayBuffer[1] = 5;
    ArrayBuffer[2] = 6;
    W().FillArrayGrid();
    W().CopytoClipboard1->trigger();
    // Copy ends every value with CR LF, the last one included.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("4\r\n5\r\n6\r\n"));
    QGuiApplication::clipboard()->setText(QStringLiteral("1\r\n2\r\n\r\n3"));
    // Paste skips the empty line, so 1, 2 and 3 fill the first three rows.
    W().PasteFromClipboard1->trigger();
    EXPECT_EQ((QStringList{Cell(0), Cell(1), Cell(2)}), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(ArrayBuffer[0], 4u) << "pasted texts stay text until taken";
}

TEST_P(ArrayWindowTcp, ExitTakesTheGridAndAnUnreadableCellKeepsTheWindowOpen)
{
    Type(W().ARRAY_NUM, 2);
    Edit(0, QStringLiteral("9"));
    Edit(1, QStringLiteral("?"));
    // BitBtn1 takes the grid before it closes the window; the "?" in row 1 stops it, so the window
    // stays open.
    W().BitBtn1->click();
    EXPECT_TRUE(W().isVisible());
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Row 2 (element 1): \"?\" is not a number!")});
    Edit(1, QStringLiteral("8"));
    // With both cells readable, the window closes and the values are in ArrayBuffer.
    W().BitBtn1->click();
    EXPECT_FALSE(W().isVisible());
    EXPECT_EQ(ArrayBuffer[0], 9u);
    EXPECT_EQ(ArrayBuffer[1], 8u);
    // Reopening refills the grid from ArrayBuffer.
    ShowArrayHandling();
    EXPECT_TRUE(W().isVisible());
    EXPECT_EQ(Cell(1), QStringLiteral("8"));
}

} // namespace
