// The code wizard, the resources list and the label list as the user works
// them: what they put into the editor or the terminal's command line, and what
// each board family offers.
#include "app/Forms.h"
#include "platform/settings/Settings.h"
#include "compiler/SymbolTables.h"
#include "ide/pickers/FLabel.h"
#include "ide/wizard/Form_Wizard1.h"
#include "ide/IdeGlobals.h"
#include "ide/main/Main.h"
#include "ide/wizard/MemoryAreas.h"
#include "ide/pickers/Obj_Idx.h"
#include "platform/MemoSource.h"
#include "platform/MemoView.h"
#include "platform/UpDown.h"
#include "terminal/loop/TerminalLoop.h"
#include "terminal/TerminalState.h"
#include "tests/ide/pickers/ProgramTables.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// An editor of its own as the active editor, and the tables of a small program.
class Pickers : public ::testing::Test {
protected:
    // The order matters: DeclareSampleProgram sets Settings.TargetBoard to kBoardKxr and loads
    // that board's tables, so it has to run after DefaultSettings or the defaults would replace
    // that board. The editor is sized and shown so that visual geometry, such as item rectangles
    // and the number of lines in the window, has real values.
    void SetUp() override
    {
        ResetIdeGlobals();
        ResetTerminalState();
        SetCommandLineText({});
        ResetResourceState();
        DefaultSettings();
        DeclareSampleProgram(false);
        source = std::make_unique<MemoSource>();
        // The view keeps a pointer to the source. source is declared before editor, so the view is
        // destroyed first and never outlives its text.
        editor = std::make_unique<MemoView>(source.get());
        editor->resize(500, 300);
        editor->show();
        // The pickers insert into whatever ActiveEditor points at, so every fixture test that
        // inserts text writes into this view's source.
        ActiveEditor = editor.get();
    }
    void TearDown() override
    {
        // Cleared before the unique_ptr members destroy the view, so the global never points at a
        // deleted editor.
        ActiveEditor = nullptr;
        ResetSymbolTables();
        ResetTerminalState();
        ResetIdeGlobals();
    }
    void Load(int lines)
    {
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("line %1").arg(i);
        source->Load(text);
        editor->SetCursor(0, 0);
    }
    // The item is scrolled into view so that its centre lies inside the viewport. The single click
    // makes the row current before the double click. The ASSERT only leaves this helper, so a
    // missing row shows up as a failure and the caller goes on.
    static void DoubleClick(QListWidget* list, int row)
    {
        QListWidgetItem* item = list->item(row);
        ASSERT_NE(item, nullptr);
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Returns the rows' texts in display order, so a test can compare a whole list at once.
    static QStringList Items(const QListWidget* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }

    ScriptedUi ui;
    std::unique_ptr<MemoSource> source;
    std::unique_ptr<MemoView> editor;
};

using Wizard = Pickers;

TEST_F(Wizard, InsertingTheIfRowPutsTheBlockIntoTheEditor)
{
    Load(2);
    editor->SetCursor(0, 1);
    TForm_Wizard wizard;
    wizard.StringGrids[1]->setCurrentCell(0, 0);
    QTest::mouseClick(wizard.InsertButtons[1], Qt::LeftButton);
    EXPECT_EQ(wizard.InsertButtons[1]->objectName(), QStringLiteral("BitBtn3"));
    EXPECT_EQ(source->Lines(),
              (QStringList{"line 0", "IF (<Arg1> [=,<,>,<>,<=,>=] [<Arg2>]) THEN (*Compares two numerical arguments*)",
                           "", "ELSE", "", "END_IF;", "line 1"}));
    // The cursor stays after the inserted text, at the start of the next line.
    EXPECT_EQ(editor->CurY(), 6);
    EXPECT_EQ(editor->CurX(), 0);
}

// Nothing is loaded and the source starts empty. The current cell is row 4 in the description
// column, yet the insert still yields the row's syntax followed by its description as a comment.
// The trailing CR LF in CodeToInsert produces the empty second line.
TEST_F(Wizard, AnOrdinaryRowIsOneLineWithItsComment)
{
    TForm_Wizard wizard;
    wizard.StringGrids[6]->setCurrentCell(4, 1);
    wizard.InsertButtonClick(7);
    EXPECT_EQ(source->Lines(), (QStringList{"<Dest> := SQRT (<Src>); (*Return the square root*)", ""}));
    EXPECT_EQ(CodeToInsert, QStringLiteral("<Dest> := SQRT (<Src>); (*Return the square root*)\r\n"));
}

// The grid is found by its object name rather than through StringGrids, so the name given to the
// widget is checked too. The tab caption is compared exactly as it is spelled.
TEST_F(Wizard, GridsShowTheirTableWithAHeader)
{
    TForm_Wizard wizard;
    QTableWidget* grid = wizard.findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 21);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Syntax"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Description"));
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("<Dest> := ABS (<Src>)"));
    EXPECT_GE(grid->columnWidth(0), 180) << "at least the grid's 180 pixels, wider for a longer statement";
    EXPECT_EQ(wizard.PageControl2->tabText(1), QStringLiteral("Comparisions"));
}

// The board is set before the wizard is built, so the grid is filled for that board: nine rows,
// and none of them mentions REMOTE_MOTOR.
TEST_F(Wizard, TheQmzCanopenGridHasNoMotorRows)
{
    Settings.TargetBoard = kBoardQmz;
    TForm_Wizard wizard;
    QTableWidget* grid = wizard.StringGrids[7];
    ASSERT_EQ(grid->rowCount(), 9);
    for (int row = 0; row < grid->rowCount(); ++row)
        EXPECT_FALSE(grid->item(row, 0)->text().contains(QLatin1String("REMOTE_MOTOR")));
}

// Each case gives a board value, the caption its first CAN tab must show, which pages and areas
// are visible, and the upper limits of three up-down ranges.
struct VisibilityCase {
    uint32_t board;
    const char* firstCanCaption;
    bool can1Page, profiDnet, etherCat, can1Emcy, fieldbusGrids;
    int arrayMax, nvramMax, can1PdoMax;
};

class CalculatorPages : public Pickers, public ::testing::WithParamInterface<VisibilityCase> {};

// Settings.TargetBoard is set before the wizard is built and shown, so both steps see the case's
// board. Other tabs vary by board, but System, CanCh0 and Modbus stay visible on every board.
TEST_P(CalculatorPages, FollowTheBoard)
{
    const VisibilityCase& c = GetParam();
    Settings.TargetBoard = c.board;
    TForm_Wizard wizard;
    wizard.show();
    const QTabWidget* pages = wizard.PageControl3;
    EXPECT_EQ(pages->tabText(int(CalculatorPage::CanCh0)), QString::fromLatin1(c.firstCanCaption));
    EXPECT_TRUE(pages->isTabVisible(int(CalculatorPage::System)));
    EXPECT_TRUE(pages->isTabVisible(int(CalculatorPage::CanCh0)));
    EXPECT_TRUE(pages->isTabVisible(int(CalculatorPage::Modbus)));
    EXPECT_EQ(pages->isTabVisible(int(CalculatorPage::CanCh1)), c.can1Page);
    EXPECT_EQ(pages->isTabVisible(int(CalculatorPage::Profibus)), c.profiDnet);
    EXPECT_EQ(pages->isTabVisible(int(CalculatorPage::DeviceNet)), c.profiDnet);
    EXPECT_EQ(pages->isTabVisible(int(CalculatorPage::EtherCat)), c.etherCat);
    // Visibility is read from each area's group box. On every board, only CAN1_EMCY varies, while
    // SYS_NVRAM and CAN0_EMCY always show.
    EXPECT_EQ(!wizard.Area("CAN1_EMCY")->Group->isHidden(), c.can1Emcy);
    EXPECT_FALSE(wizard.Area("SYS_NVRAM")->Group->isHidden());
    EXPECT_FALSE(wizard.Area("CAN0_EMCY")->Group->isHidden());
    // Grids are numbered from 1 while tab indices count from 0, so grids 9 to 11 are tabs 8 to 10.
    // Tab 7, grid 8, stays visible on every board.
    for (int grid : {9, 10, 11})
        EXPECT_EQ(wizard.PageControl2->isTabVisible(grid - 1), c.fieldbusGrids) << grid;
    EXPECT_TRUE(wizard.PageControl2->isTabVisible(7));
    // The upper limit of each area's up-down range depends on the board. The transmit and receive
    // PDO ranges of CAN1 always share the same limit.
    EXPECT_EQ(wizard.Area("SYS_ARRAY")->Position->Max(), c.arrayMax);
    EXPECT_EQ(wizard.Area("SYS_NVRAM")->Position->Max(), c.nvramMax);
    EXPECT_EQ(wizard.Area("CAN1_TXPDO")->Position->Max(), c.can1PdoMax);
    EXPECT_EQ(wizard.Area("CAN1_RXPDO")->Position->Max(), c.can1PdoMax);
}

// Board 2 differs most: it names its first CAN tab "CANopen Ch2", shows neither emergency group
// nor fieldbus grids, and has a PDO limit of 4.
INSTANTIATE_TEST_SUITE_P(Calculator, CalculatorPages,
                         ::testing::Values(VisibilityCase{0, "CANopen Ch0", true, true, true, true, true, 65535, 6143, 64},
                                           VisibilityCase{1, "CANopen Ch0", false, false, false, true, false, 65535,
                                                          4095, 64},
                                           VisibilityCase{2, "CANopen Ch2", true, false, false, false, false, 4095,
                                                          8191, 4}));

using Calculator = Pickers;

// Before anything changes, each area shows its first element. PROFI_IN starts at 10, and its
// address ends in 0A, which is 10 in hex. The two CAN0_TXPDO addresses are four apart.
TEST_F(Calculator, StartsWithTheTextsOfTheFirstElements)
{
    TForm_Wizard wizard;
    EXPECT_EQ(wizard.Area("SYS_USER_VARS")->Address->text(), QStringLiteral("%MD00000000"));
    EXPECT_EQ(wizard.Area("SYS_USER_VARS")->Register->objectName(), QStringLiteral("Edit43"));
    EXPECT_EQ(wizard.Area("SYS_NVRAM")->Register->objectName(), QStringLiteral("Edit44"));
    EXPECT_EQ(wizard.Area("SYS_NVRAM")->Register->text(), QStringLiteral("3300H"));
    EXPECT_EQ(wizard.Area("CAN0_TXPDO")->Address->text(), QStringLiteral("%MD01000000"));
    EXPECT_EQ(wizard.Area("CAN0_TXPDO")->SecondAddress->text(), QStringLiteral("%MD01000004"));
    EXPECT_EQ(wizard.Area("PROFI_IN")->Number->text(), QStringLiteral("10"));
    EXPECT_EQ(wizard.Area("PROFI_IN")->Address->text(), QStringLiteral("%MB0200000A"));
    EXPECT_EQ(wizard.Area("MBUS_DWORD")->Register->text(), QStringLiteral("6800H"));
}

// Stepping PROFI_IN from 10 to 11 moves the end of its address from 0A to 0B, while PROFI_OUT
// keeps 0A. The Modbus page is made current so the field can take focus for typing, and selectAll
// makes the typed text replace the old number.
TEST_F(Calculator, AChangeUpdatesOnlyItsOwnArea)
{
    TForm_Wizard wizard;
    wizard.show();
    const auto* profiIn = wizard.Area("PROFI_IN");
    const auto* profiOut = wizard.Area("PROFI_OUT");
    profiIn->Position->StepUp();
    EXPECT_EQ(profiIn->Number->text(), QStringLiteral("11"));
    EXPECT_EQ(profiIn->Address->text(), QStringLiteral("%MB0200000B"));
    EXPECT_EQ(profiOut->Address->text(), QStringLiteral("%MB0210000A"));

    const auto* word = wizard.Area("MBUS_WORD");
    const auto* dword = wizard.Area("MBUS_DWORD");
    wizard.PageControl3->setCurrentIndex(int(CalculatorPage::Modbus));
    word->Number->setFocus();
    word->Number->selectAll();
    QTest::keyClicks(word->Number, QStringLiteral("3"));
    // With word number 3, the address ends in 6, which is 3 × 2, and the register is 6000H + 3.
    // The double-word area stays at its first element.
    EXPECT_EQ(word->Address->text(), QStringLiteral("%MW04000006"));
    EXPECT_EQ(word->Register->text(), QStringLiteral("6003H"));
    EXPECT_EQ(dword->Address->text(), QStringLiteral("%MD04001000"));
    EXPECT_EQ(dword->Register->text(), QStringLiteral("6800H"));

    // A number beyond the range shows the range's end.
    word->Number->selectAll();
    QTest::keyClicks(word->Number, QStringLiteral("9999"));
    // 9999 is above the word range, so the field shows 2047, and the register is 6000H + 7FFH =
    // 67FFH.
    EXPECT_EQ(word->Number->text(), QStringLiteral("2047"));
    EXPECT_EQ(word->Register->text(), QStringLiteral("67FFH"));
}

// The position is set while the wizard still uses the fixture's board. FormShow is then called
// directly after the switch to kBoardXol, with no show(), to apply that board's narrower range.
// 30000 drops to 4095, and 4095 × 4 = 3FFCH is how the address ends.
TEST_F(Calculator, ANarrowerBoardRangeMovesTheNumberIntoIt)
{
    TForm_Wizard wizard;
    wizard.Area("SYS_ARRAY")->Position->SetPosition(30000);
    Settings.TargetBoard = kBoardXol;
    wizard.FormShow();
    EXPECT_EQ(wizard.Area("SYS_ARRAY")->Number->text(), QStringLiteral("4095"));
    EXPECT_EQ(wizard.Area("SYS_ARRAY")->Address->text(), QStringLiteral("%MD00103FFC"));
}

using ResourcesList = Pickers;

// Switching pages sets the global ResourceKind: 254 on the constants page and 6 on the variables
// page. Only the constants page hides Button2 and Button3, and Button1 stays on both.
TEST_F(ResourcesList, TheSetButtonsAreHiddenOnConstDefs)
{
    TObj_Sel list;
    list.show();
    list.PageControl1->setCurrentWidget(list.ConstDefs);
    EXPECT_EQ(ResourceKind, 254);
    EXPECT_TRUE(list.Button2->isHidden());
    EXPECT_TRUE(list.Button3->isHidden());
    EXPECT_FALSE(list.Button1->isHidden());
    list.PageControl1->setCurrentWidget(list.Vars);
    EXPECT_EQ(ResourceKind, 6);
    EXPECT_FALSE(list.Button2->isHidden());
    EXPECT_FALSE(list.Button3->isHidden());
}

// Both lists are sorted and use the names as declared, not their upper-case keys. After the show,
// ResourcesChanged is expected to be 0.
TEST_F(ResourcesList, ListsTheTablesOfTheLastCompile)
{
    TObj_Sel list;
    list.show();
    EXPECT_EQ(Items(list.ListResVars), (QStringList{"Gain", "Speed"}));
    EXPECT_EQ(Items(list.ListResStrDefs), QStringList{"Greeting"});
    EXPECT_EQ(ResourcesChanged, 0);
    EXPECT_EQ(list.windowTitle(), QStringLiteral("MORVAN Resources List"));

    // Without a compile in between, the lists stay as they were.
    list.hide();
    // A variable added without raising ResourcesChanged is not picked up on the next show. Once
    // the flag is 1, the next show refills the list in sorted order, with "Later" between "Gain"
    // and "Speed".
    ASSERT_TRUE(AddVariable("LATER", "Later", kIntType).Ok());
    list.show();
    EXPECT_EQ(Items(list.ListResVars), (QStringList{"Gain", "Speed"}));
    list.hide();
    ResourcesChanged = 1;
    list.show();
    EXPECT_EQ(Items(list.ListResVars), (QStringList{"Gain", "Later", "Speed"}));
}

// "Spare" is added so that "SP" matches two names and leaves out "Gain". That way the test can
// tell a two-character filter that has been applied from one that is still waiting.
TEST_F(ResourcesList, TheFilterWaitsForEnterOrAThirdCharacter)
{
    ASSERT_TRUE(AddVariable("SPARE", "Spare", kIntType).Ok());
    TObj_Sel list;
    list.show();
    list.PageControl1->setCurrentWidget(list.Vars);
    list.Src_Vars->setFocus();
    QTest::keyClicks(list.Src_Vars, QStringLiteral("SP"));
    EXPECT_EQ(Items(list.ListResVars), (QStringList{"Gain", "Spare", "Speed"}));
    QTest::keyClick(list.Src_Vars, Qt::Key_Return);
    EXPECT_EQ(Items(list.ListResVars), (QStringList{"Spare", "Speed"}));
    // Typing a third character, making "SPE", filters at once without Enter.
    QTest::keyClicks(list.Src_Vars, QStringLiteral("E"));
    EXPECT_EQ(Items(list.ListResVars), QStringList{"Speed"});
    // Enter filtered and pressed no button.
    EXPECT_EQ(source->LineCount(), 0);
    // Clearing the field brings back every variable.
    list.Src_Vars->clear();
    EXPECT_EQ(Items(list.ListResVars), (QStringList{"Gain", "Spare", "Speed"}));
}

// Rows are sorted, so row 1 is "Speed". The cursor is at column 4 of row 0, so the name lands
// inside the text and gives "lineSpeed 0". ResourceIndex records the row that was picked.
TEST_F(ResourcesList, ADoubleClickInsertsTheNameIntoTheEditor)
{
    Load(1);
    editor->SetCursor(4, 0);
    TObj_Sel list;
    list.show();
    list.PageControl1->setCurrentWidget(list.Vars);
    DoubleClick(list.ListResVars, 1);
    EXPECT_EQ(source->Lines(), QStringList{"lineSpeed 0"});
    EXPECT_EQ(CodeToInsert, QStringLiteral("Speed"));
    EXPECT_EQ(ResourceIndex, 1);
}

// The objects list is used without switching pages. A non-empty index field adds "[3]" to the
// name, both in CodeToInsert and in the editor. The index field accepts at most five characters.
TEST_F(ResourcesList, AnObjectWithAnIndexIsInsertedWithIt)
{
    TObj_Sel list;
    list.show();
    ASSERT_GT(list.ListResObj->count(), 0);
    const QString name = list.ListResObj->item(0)->text();
    list.Edit1->setText(QStringLiteral("3"));
    list.ListResObj->setCurrentRow(0);
    list.Inserisci();
    EXPECT_EQ(CodeToInsert, name + QStringLiteral("[3]"));
    EXPECT_EQ(source->Line(0), name + QStringLiteral("[3]"));
    EXPECT_EQ(list.Edit1->maxLength(), 5);
}

// No row is selected. Insert, Print and SetZero each return without writing to the editor or
// setting CodeToInsert.
TEST_F(ResourcesList, NothingSelectedDoesNothing)
{
    TObj_Sel list;
    list.show();
    list.PageControl1->setCurrentWidget(list.Vars);
    list.Inserisci();
    list.Button1Click();
    list.Button3Click();
    EXPECT_EQ(source->LineCount(), 0);
    EXPECT_TRUE(CodeToInsert.isEmpty());
}

// The clicks run Print, then SetZero, then Set. Print and SetZero each end their line, so the next
// statement starts on a new row. Set leaves its line open after ":=" so a value can be typed.
TEST_F(ResourcesList, PrintAndSetZeroEndTheirLineInTheEditor)
{
    TObj_Sel list;
    list.show();
    list.PageControl1->setCurrentWidget(list.Vars);
    list.ListResVars->setCurrentRow(1);
    QTest::mouseClick(list.Button1, Qt::LeftButton);
    QTest::mouseClick(list.Button3, Qt::LeftButton);
    QTest::mouseClick(list.Button2, Qt::LeftButton);
    EXPECT_EQ(source->Lines(), (QStringList{"PRINT (Speed);", "Speed := 0;", "Speed := "}));
}

// TerminalClosed = 0 means the terminal is open. Print then replaces the command line "RUN"
// completely, a plain pick adds "Gain" to the end, and the editor gets nothing.
TEST_F(ResourcesList, WithTheTerminalOpenPrintReplacesTheCommandLine)
{
    TerminalClosed = 0;
    SetCommandLineText(QStringLiteral("RUN"));
    TObj_Sel list;
    list.show();
    list.PageControl1->setCurrentWidget(list.Vars);
    list.ListResVars->setCurrentRow(1);
    list.Button1Click();
    EXPECT_EQ(CommandLineText(), QStringLiteral("PRINT (Speed);"));
    list.ListResVars->setCurrentRow(0);
    list.Inserisci();
    EXPECT_EQ(CommandLineText(), QStringLiteral("PRINT (Speed);Gain"));
    EXPECT_EQ(source->LineCount(), 0);
}

// WatchAddActive is set before BeginWatchAdd. That call hides the list, switches ResourceKind to 8
// and hides the constants tab. While the session lasts, Panel2 is hidden. A pick closes the dialog
// as accepted, leaves the name in CodeToInsert and does not touch the command line. The flag is
// cleared before EndWatchAdd, which restores the panel and the tab.
TEST_F(ResourcesList, AWatchListPickClosesTheListWithOk)
{
    TerminalClosed = 0;
    TObj_Sel list;
    list.show();
    list.PageControl1->setCurrentWidget(list.ConstDefs);
    WatchAddActive = 1;
    list.BeginWatchAdd();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(ResourceKind, 8);
    EXPECT_FALSE(list.PageControl1->isTabVisible(list.PageControl1->indexOf(list.ConstDefs)));
    list.show();
    EXPECT_TRUE(list.Panel2->isHidden());
    list.PageControl1->setCurrentWidget(list.Vars);
    list.ListResVars->setCurrentRow(1);
    list.Inserisci();
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(CodeToInsert, QStringLiteral("Speed"));
    EXPECT_TRUE(CommandLineText().isEmpty());
    WatchAddActive = 0;
    list.EndWatchAdd();
    EXPECT_FALSE(list.Panel2->isHidden());
    EXPECT_TRUE(list.PageControl1->isTabVisible(list.PageControl1->indexOf(list.ConstDefs)));
}

using LabelList = Pickers;

// The sample program declares no task, so the tasks choice cannot be selected. The routines choice
// is checked, and all three labels are listed in sorted order.
TEST_F(LabelList, WithoutTasksTheTasksChoiceIsDisabledAndEveryLabelListed)
{
    TFormLabel labels;
    labels.show();
    EXPECT_FALSE(labels.T_TASKS->isEnabled());
    EXPECT_TRUE(labels.T_ROUTS->isChecked());
    EXPECT_EQ(Items(labels.ListBox1), (QStringList{"Loop", "Start", "Worker"}));
}

// With Worker as the entry of task 1, it moves from the label list to the tasks choice, and the
// tasks choice becomes enabled.
TEST_F(LabelList, TasksAreChosenApart)
{
    DeclareSampleProgram(true);
    TFormLabel labels;
    labels.show();
    EXPECT_TRUE(labels.T_TASKS->isEnabled());
    EXPECT_EQ(Items(labels.ListBox1), (QStringList{"Loop", "Start"}));
    QTest::mouseClick(labels.T_TASKS, Qt::LeftButton);
    EXPECT_EQ(Items(labels.ListBox1), QStringList{"Worker"});
    // Shown again, it starts with the labels.
    labels.hide();
    labels.show();
    EXPECT_TRUE(labels.T_ROUTS->isChecked());
    EXPECT_EQ(Items(labels.ListBox1), (QStringList{"Loop", "Start"}));
}

TEST_F(LabelList, ADoubleClickBringsTheLabelToTheTopOfTheView)
{
    Load(80);
    ASSERT_GT(editor->LinesInWindow(), 3);
    TFormLabel labels;
    labels.show();
    DoubleClick(labels.ListBox1, 0); // Loop, line 9
    EXPECT_EQ(editor->CurY(), 9);
    EXPECT_EQ(editor->CurX(), 0);
    EXPECT_EQ(editor->firstVisibleLine(), 9);
}

// With the symbol tables cleared, the list is empty. The cursor is at column 2 of row 5. Neither a
// mouse double click nor a direct call to the handler moves it.
TEST_F(LabelList, ADoubleClickInAnEmptyListDoesNothing)
{
    ResetSymbolTables();
    Load(20);
    editor->SetCursor(2, 5);
    TFormLabel labels;
    labels.show();
    ASSERT_EQ(labels.ListBox1->count(), 0);
    QTest::mouseDClick(labels.ListBox1->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    labels.ListBox1DblClick();
    EXPECT_EQ(editor->CurY(), 5);
    EXPECT_EQ(editor->CurX(), 2);
}

// The main window's items that open these windows or use the insert routine.
class MainWindowItems : public Pickers {
protected:
    // Pickers::SetUp runs first so the main window is built on the fixture's settings and tables.
    // The three picker windows get Form1 as their parent and are stored in the globals that the
    // main window's actions use.
    void SetUp() override
    {
        Pickers::SetUp();
        EXPECT_TRUE(SaveSettings());
        InstallSettingsLoadedHook();
        Form1 = new TForm1(QStringList{});
        Form1->show();
        Form_Wizard = new TForm_Wizard(Form1);
        Obj_Sel = new TObj_Sel(Form1);
        FormLabel = new TFormLabel(Form1);
    }
    // Deleting Form1 also deletes its child windows, so the globals are set to null rather than
    // deleted a second time. Pickers::TearDown runs last.
    void TearDown() override
    {
        delete Form1; // with its windows
        Form1 = nullptr;
        Form_Wizard = nullptr;
        Obj_Sel = nullptr;
        FormLabel = nullptr;
        Pickers::TearDown();
    }
    // Looks up an action under Form1 by object name and triggers it, as a menu or toolbar click
    // would. A missing name fails the test and skips the trigger.
    void Trigger(const char* name)
    {
        QAction* action = Form1->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
};

struct SkeletonItemCase {
    const char* item;
    QStringList lines;
};

class InsertItems : public MainWindowItems, public ::testing::WithParamInterface<SkeletonItemCase> {};

// Building Form1 makes its own Editor1 the active editor in place of the fixture's view. The
// skeleton's last line ends with a line break, so the source gains an empty final line, which is
// appended to the expected lines.
TEST_P(InsertItems, PutTheirSkeletonAtTheCursor)
{
    ASSERT_EQ(ActiveEditor, Form1->Editor1);
    Trigger(GetParam().item);
    QStringList lines = GetParam().lines;
    lines << QString();
    EXPECT_EQ(Form1->Source1->Lines(), lines);
}

// Action names are matched exactly, with their mixed case as it stands. The three IF items insert
// five lines each, and the WHILE and FOR items three.
INSTANTIATE_TEST_SUITE_P(
    Main, InsertItems,
    ::testing::Values(
        SkeletonItemCase{"IFTHENELSE1",
                         {"IF (<Arg1> [=,<,>,<>,<=,>=] [<Arg2>]) THEN (*Compares two numerical arguments*)", "",
                          "ELSE", "", "END_IF;"}},
        SkeletonItemCase{"IFBITSETTHENELSE1",
                         {"IF_BITSET (<Arg>,<Bit#>) THEN (*Test if a bit of an argument is set*)", "", "ELSE", "",
                          "END_IF;"}},
        SkeletonItemCase{"IfBitresetThenElse1",
                         {"IF_BITRESET (<Arg>,<Bit#>) THEN (*Test if a bit of an argument is clear*)", "", "ELSE", "",
                          "END_IF;"}},
        SkeletonItemCase{"WhileDoEndWhile1",
                         {"WHILE (<Arg1> [=,<,>,<>] [<Arg2>]) DO (*Conditionally iterate statements until the "
                          "comparision is true*)",
                          "", "END_WHILE;"}},
        SkeletonItemCase{"WhileBitsetDoEndWhile1",
                         {"WHILE_BITSET (<Arg>,<Bit#>) DO (*Conditionally iterate statements until the bit is set*)",
                          "", "END_WHILE;"}},
        SkeletonItemCase{"WhileBitresetDoEndWhile1",
                         {"WHILE_BITRESET (<Arg>,<Bit#>) DO (*Conditionally iterate statements until the bit is "
                          "clear*)",
                          "", "END_WHILE;"}},
        SkeletonItemCase{"ForToByEndFor1",
                         {"FOR <Arg1> := <Start> TO <End> BY <Incr> DO (*Iterative loop*)", "", "END_FOR;"}}));

// Several actions open the same window. The window is hidden between triggers, so each one is
// checked on its own and not left visible by the one before.
TEST_F(MainWindowItems, OpenTheirWindows)
{
    Trigger("HowtoUseHelp1");
    EXPECT_TRUE(Form_Wizard->isVisible());
    Form_Wizard->hide();
    Trigger("ToolButton18");
    EXPECT_TRUE(Form_Wizard->isVisible());
    Trigger("ObjectList1");
    EXPECT_TRUE(Obj_Sel->isVisible());
    Obj_Sel->hide();
    Trigger("Resources1");
    EXPECT_TRUE(Obj_Sel->isVisible());
    Obj_Sel->hide();
    Trigger("ToolButton22");
    EXPECT_TRUE(Obj_Sel->isVisible());
    Trigger("GoToFunction1");
    EXPECT_TRUE(FormLabel->isVisible());
}

// SplitHorizClick adds Editor2 as a second view of Source1, and its Clicked signal makes it the
// active editor. The wizard's insert at row 1 of Editor2 therefore lands in the shared source,
// between "a" and "b".
TEST_F(MainWindowItems, TheWizardInsertsIntoTheViewLastActive)
{
    Form1->SplitHorizClick();
    Form1->Source1->Load({QStringLiteral("a"), QStringLiteral("b")});
    emit Form1->Editor2->Clicked();
    ASSERT_EQ(ActiveEditor, Form1->Editor2);
    Form1->Editor2->SetCursor(0, 1);
    Trigger("HowtoUseHelp1");
    Form_Wizard->StringGrids[1]->setCurrentCell(7, 0);
    QTest::mouseClick(Form_Wizard->InsertButtons[1], Qt::LeftButton);
    EXPECT_EQ(Form1->Source1->Lines(), (QStringList{"a", "EXIT;; (*Exit from FORs or WHILEs constructs*)", "b"}));
}

} // namespace
