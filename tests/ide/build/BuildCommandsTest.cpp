// The main window's build commands and symbol pages as the user drives them:
// the compile reports and the error line, the listing, the download (also
// during a terminal session), the terminal command, the commands disabled
// while a job runs, and the clicks, double-clicks and filters of the pages.
// Stand-in compile passes fill the tables as the real ones would.
#include "app/Forms.h"
#include "platform/settings/LoadSettings.h"
#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "compiler/CompileContext.h"
#include "compiler/CompileProgram.h"
#include "compiler/CompilerErrors.h"
#include "compiler/LanguageTables.h"
#include "compiler/Lookups.h"
#include "compiler/ObjectImage.h"
#include "compiler/SymbolTables.h"
#include "ide/build/BuildReports.h"
#include "ide/IdeGlobals.h"
#include "ide/main/Main.h"
#include "ide/pickers/ResourcePicks.h"
#include "platform/MemoSource.h"
#include "platform/MemoStyler.h"
#include "platform/MemoView.h"
#include "platform/PanelStatusBar.h"
#include "platform/FileReplace.h"
#include "platform/TextFile.h"
#include "terminal/window/Term.h"
#include "terminal/TerminalState.h"
#include "terminal/listing/Unit2.h"
#include "tests/support/ScriptedUi.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// What the stand-in passes put into the tables, and what they saw.
struct StandInProgram {
    int error = CompileOk;
    int errorLine = 0;
    // A label is added under its upper-cased name; a task label is also added as a task.
    struct Label {
        std::string name;
        int line;
        bool task;
    };
    std::vector<Label> labels;
    std::vector<std::string> intVars;
    int codeRecords = 0;
    // Counts the runs of Declarations, which is the number of compiles that started.
    int runs = 0;
    // Seen while the passes ran.
    std::function<void()> during;
};

// Upper-cases byte by byte; the cast to unsigned char keeps toupper defined for bytes above 127.
std::string Upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Starts from the real passes and replaces only Declarations and Code. Both capture program by
// reference, so program must outlive them; TearDown puts the real passes back.
CompilerPasses StandInPasses(StandInProgram& program)
{
    CompilerPasses passes = RealCompilerPasses();
    passes.Declarations = [&program](const SourceLines&, int& line, const CompileProgressFn&) {
        ++program.runs;
        if (program.during)
            program.during();
        for (const std::string& name : program.intVars)
            AddVariable(Upper(name), name, TypeInt);
        // Names go into the tables upper-cased, and the given spelling is kept for display.
        for (const auto& label : program.labels) {
            const StoreResult added = AddLabel(Upper(label.name), label.name, label.line, 0);
            if (label.task)
                AddTask(added.Index);
        }
        // The error line is handed back through line; with no error set it is 0.
        line = program.errorLine;
        return program.error;
    };
    passes.Code = [&program](const SourceLines&, int&, const CompileProgressFn&) {
        for (int i = 0; i < program.codeRecords; ++i)
            AddCodeRecord(i, uint32_t(FindInstruction("RET")));
        return int(CompileOk);
    };
    return passes;
}

class BuildCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ResetIdeGlobals();
        ResetResourceState();
        ResetTerminalState();
        ResetSymbolTables();
        ResetObjectImage();
        DefaultSettings();
        // The working folder is the temporary folder, so saved settings and compile outputs stay
        // there.
        SetPathField(Settings.WorkingFolder, dir.path());
        SetCompilerPasses(StandInPasses(program));
        InstallSettingsLoadedHook();
    }
    void TearDown() override
    {
        delete Form1;
        Form1 = nullptr;
        delete Terminal;
        delete Form2;
        SetCompilerPasses(RealCompilerPasses());
        ResetSymbolTables();
        ResetObjectImage();
        ResetTerminalState();
        // The current directory is moved off the temporary folder before that folder is removed;
        // AnUntitledProgramsListingIsInTheCurrentDirectory sets it there.
        QDir::setCurrent(QDir::homePath());
    }
    TForm1* Start(uint32_t board = kBoardKxr)
    {
        // The board is set and saved with the settings before the main window is built.
        Settings.TargetBoard = board;
        EXPECT_TRUE(SaveSettings());
        Form1 = new TForm1(QStringList{});
        Terminal = new TTerminal(Form1);
        InstallTerminalView(Terminal);
        Form2 = new TForm2(Form1);
        Form1->show();
        // Waits until the window is exposed, so keyboard and mouse events can reach it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Form1));
        return Form1;
    }
    // The link points at a TCP port where nothing listens: a download that is
    // handed the image says so at once.
    static void NoBoardOnTheLink()
    {
        Settings.LinkIsEthernet = 1;
        SetIpAddress(Settings, QStringLiteral("127.0.0.1"));
        Settings.TcpPort = 1;
    }
    static QStringList NoBoardMessage() { return {QStringLiteral("Unable to contact Host!")}; }
    // A program of count lines, as if opened from a file in the test folder.
    void LoadProgram(int count, const QString& name = QStringLiteral("prog.mrv"))
    {
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("X := %1;").arg(i);
        // Loads the text, then sets a file name in the temporary folder and clears Untitled, so
        // outputs such as prog.LST and prog.BOBJ are written beside it.
        Form1->Source1->Load(lines);
        CurrentFileName = dir.filePath(name);
        Untitled = 0;
    }
    // Panel 6 of the status bar holds the compile and symbol messages.
    QString Panel6() const { return Form1->StatusBar1->PanelText(6); }
    QAction* Action(const char* name) const { return Form1->findChild<QAction*>(QString::fromLatin1(name)); }
    static QStringList Entries(const QListWidget* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // Clicks (or double-clicks) an entry as the user would, on its page.
    void ClickEntry(QListWidget* list, const QString& text, bool twice = false)
    {
        // The list's page is made current first, so the item has a visible rectangle to click.
        Form1->PageControl1->setCurrentWidget(list->parentWidget());
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        // The text must match exactly one entry.
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        list->scrollToItem(found.first());
        const QPoint at = list->visualItemRect(found.first()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        // A double-click here is a click followed by a double-click at the same point.
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    QTemporaryDir dir;
    ScriptedUi ui;
    StandInProgram program;
};

TEST_F(BuildCommands, F4OnAProgramWithAnErrorMarksTheLineInBothViews)
{
    Start();
    LoadProgram(300);
    // Splits the editor, so the marked line can be checked in both views.
    Form1->SplitHorizClick();
    program.error = ErrSyntax;
    program.errorLine = 149;
    Form1->activateWindow();
    // Key events need the window to be active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QTest::keyClick(Form1->Editor1, Qt::Key_F4);

    ASSERT_EQ(ui.Messages(), QStringList{"Syntax error\r\nat line: 150"});
    EXPECT_EQ(ui.Last()->caption, QStringLiteral("Error found"));
    EXPECT_EQ(ui.Last()->icon, MsgIcon::Error);
    for (MemoView* view : {Form1->Editor1, Form1->Editor2}) {
        EXPECT_TRUE(view->ActiveLineVisible()) << view->objectName().toStdString();
        EXPECT_EQ(view->ActiveLine(), 149);
    }
    EXPECT_EQ(ActiveEditor->CurY(), 149);
    EXPECT_EQ(ActiveEditor->CurX(), 0);
    EXPECT_EQ(ActiveEditor->firstVisibleLine(), 149); // scrolled to the top of the view
    EXPECT_EQ(Panel6(), QStringLiteral("Syntax error\r\nat line: 150"));
    EXPECT_EQ(Form1->StatusBar1->findChild<QLabel*>(QStringLiteral("Panel6"))->text(),
              QStringLiteral("Syntax error at line: 150")); // one line in the panel
    // The failed compile sets ResourcesChanged and starts Timer1.
    EXPECT_EQ(ResourcesChanged, 1);
    EXPECT_TRUE(Form1->Timer1->isActive());

    // Mended: the next compile clears the mark and reports the size.
    program.error = CompileOk;
    program.codeRecords = 3;
    // With the error gone, the compile reports the image size for the KXR board and clears the
    // mark in both views.
    Form1->Compile1Click();
    EXPECT_EQ(ui.Last()->text, CompileSuccessReport(ObjectImageLast, kBoardKxr));
    EXPECT_EQ(ui.Last()->caption, kCaptionMessage);
    EXPECT_EQ(ui.Last()->icon, MsgIcon::Information);
    EXPECT_EQ(Panel6(), QStringLiteral("File compiled succesfully"));
    EXPECT_FALSE(Form1->Editor1->ActiveLineVisible());
    EXPECT_FALSE(Form1->Editor2->ActiveLineVisible());
    EXPECT_TRUE(QFile::exists(dir.filePath("prog.BOBJ")));
}

TEST_F(BuildCommands, ATooBigProgramReportsTheSizesOfTheBoard)
{
    Start(kBoardQmz);
    LoadProgram(3);
    CompilerPasses passes = StandInPasses(program);
    // Replaces only the Code pass; Declarations still comes from program.
    passes.Code = [](const SourceLines&, int&, const CompileProgressFn&) {
        // About 30 bytes each: more than the QMZ board's 512 KiB.
        for (int i = 0; i < 32000; ++i)
            AddCodeRecord(0, uint32_t(FindInstruction("IF")));
        return int(CompileOk);
    };
    SetCompilerPasses(passes);
    Form1->ToolButton9Click();
    ASSERT_EQ(ui.shown.size(), 1);
    // The report gives the required bytes and the board's 524288.
    EXPECT_GT(ObjectImageLast, BoardImageBytes(kBoardQmz));
    EXPECT_EQ(ui.Last()->text,
              QStringLiteral("Program max size exceeded: Required: %1 bytes, Available: 524288 bytes").arg(ObjectImageLast));
    EXPECT_EQ(ui.Last()->caption, QStringLiteral("Error found"));
    // A size error marks no line.
    EXPECT_EQ(Form1->Editor1->ActiveLine(), 0);
}

// An output the disk refuses is told with the file and the system's cause,
// never with a line of the program, and the editor stays where it was; a
// folder that cannot be synced leaves the compile a success and says so.
TEST_F(BuildCommands, AnOutputTheDiskRefusesNamesTheFileAndTheCauseAndNoLine)
{
    Start();
    LoadProgram(40);
    program.codeRecords = 3;
    ActiveEditor->SetCursor(0, 20);
    // Each output in turn is made to fail with ENOSPC on write, and paths are matched by their
    // ending.
    for (const char* output : {"prog.LST", "prog.BOBJ"}) {
        SCOPED_TRACE(output);
        const std::string tail = std::string("/") + output;
        SetFileStepFault([tail](FileStep step, const std::string& target) {
            return step == FileStep::Write && target.ends_with(tail) ? ENOSPC : 0;
        });
        ui.shown.clear();
        Form1->ToolButton9Click();
        // The fault is removed right after the compile, so later file steps in the case are not
        // affected.
        SetFileStepFault(nullptr);
        // The box gives "Open file error", the full path, a blank line, and the system's text for
        // ENOSPC.
        const QString report = QStringLiteral("Open file error\r\n") + dir.filePath(QString::fromLatin1(output)) +
                               QStringLiteral("\r\n\r\nNo space left on device");
        ASSERT_EQ(ui.Messages(), QStringList{report});
        EXPECT_EQ(ui.Last()->caption, QStringLiteral("Error found"));
        EXPECT_EQ(ui.Last()->icon, MsgIcon::Error);
        EXPECT_EQ(Panel6(), report);
        EXPECT_FALSE(Form1->Editor1->ActiveLineVisible());
        EXPECT_EQ(ActiveEditor->CurY(), 20);
    }

    // A failing folder sync only adds a box before the success report.
    SetFileStepFault([](FileStep step, const std::string&) { return step == FileStep::FolderSync ? EIO : 0; });
    ui.shown.clear();
    Form1->ToolButton9Click();
    SetFileStepFault(nullptr);
    EXPECT_EQ(ui.Messages(), (QStringList{FolderNotSyncedText(dir.filePath(QStringLiteral("prog.BOBJ")),
                                                              QStringLiteral("Input/output error")),
                                          CompileSuccessReport(ObjectImageLast, kBoardKxr)}));
    EXPECT_EQ(Panel6(), QStringLiteral("File compiled succesfully"));
}

TEST_F(BuildCommands, AnEmptyProgramIsReportedAndNotDownloaded)
{
    Start();
    // With zero lines there is nothing to compile, and this is told as information, not as an
    // error.
    LoadProgram(0);
    Form1->ToolButton9Click();
    ASSERT_EQ(ui.Messages(), QStringList{"No Instruction found in source program!"});
    EXPECT_EQ(ui.Last()->caption, kCaptionMessage);
    EXPECT_EQ(ui.Last()->icon, MsgIcon::Information);
    EXPECT_EQ(Panel6(), QStringLiteral("No Instruction found in source program!"));

    Form1->SetStatusMessage(QStringLiteral("before"));
    // The download refuses the empty program with its own text and leaves panel 6 as it was.
    Form1->Download1Click();
    EXPECT_EQ(ui.Last()->text, QStringLiteral("No Instruction found in source program. Download Aborted!"));
    EXPECT_EQ(ui.Last()->icon, MsgIcon::Information);
    EXPECT_EQ(Panel6(), QStringLiteral("before"));
}

TEST_F(BuildCommands, ADownloadThatDoesNotCompileMarksTheLineAndKeepsThePanel)
{
    Start();
    LoadProgram(40);
    program.error = ErrUndefinedName;
    program.errorLine = 9;
    Form1->SetStatusMessage(QStringLiteral("before"));
    // Cleared here, so the check below shows that the failed compile set it.
    ResourcesChanged = 0;
    Form1->ToolButton15Click();
    ASSERT_EQ(ui.Messages(), QStringList{"Not defined variable or object\r\nat line: 10"});
    EXPECT_EQ(ui.Last()->caption, QStringLiteral("Error found"));
    EXPECT_EQ(Form1->Editor1->ActiveLine(), 9);
    EXPECT_TRUE(Form1->Editor1->ActiveLineVisible());
    // Unlike a compile started with F4, a download whose compile fails leaves panel 6 as it was.
    EXPECT_EQ(Panel6(), QStringLiteral("before"));
    EXPECT_EQ(ResourcesChanged, 1);
    EXPECT_TRUE(Form1->Timer1->isActive());
}

// A terminal session as the online loop plays it: its window shown until
// TerminalClosed is set, then hidden.
void PlaySession(const std::function<void()>& during)
{
    Terminal->show();
    TerminalClosed = 0;
    // during is queued, so it runs while qWaitFor pumps events inside the session. The wait gives
    // up after 10 seconds.
    QTimer::singleShot(0, during);
    ASSERT_TRUE(QTest::qWaitFor([] { return TerminalClosed == 1; }, 10000));
    Terminal->hide();
}

TEST_F(BuildCommands, DownloadDuringASessionEndsItThenDownloads)
{
    Start();
    LoadProgram(5);
    program.codeRecords = 2;
    NoBoardOnTheLink();
    bool sessionOverWhenCompiled = false;
    // Records, at compile time, whether the session had already ended and its window was hidden.
    program.during = [&] { sessionOverWhenCompiled = !Terminal->isVisible() && TerminalClosed == 1; };
    PlaySession([] { Form1->Download1Click(); });
    // The download only ends the session; its compile starts afterwards.
    EXPECT_EQ(program.runs, 0); // nothing compiled while the session ran
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.runs == 1; }, 10000));
    EXPECT_TRUE(sessionOverWhenCompiled);
    // The terminal timer is stopped once the session has ended.
    EXPECT_FALSE(Form1->TimerTerminal->isActive());
    EXPECT_EQ(ui.Messages(), NoBoardMessage()); // compiled, handed to the download
    EXPECT_TRUE(QFile::exists(dir.filePath("prog.BOBJ")));
}

TEST_F(BuildCommands, CompileDuringASessionEndsIt)
{
    Start();
    LoadProgram(5);
    PlaySession([] { Form1->ToolButton9Click(); });
    EXPECT_EQ(program.runs, 1);
    EXPECT_FALSE(Terminal->isVisible());
}

TEST_F(BuildCommands, CommandsThatWouldChangeTheProgramWaitForTheJob)
{
    Start(kBoardQmz); // the Code Wizard item is disabled on this board
    LoadProgram(5);
    program.codeRecords = 1;
    NoBoardOnTheLink();
    struct Seen {
        bool compile = true, download = true, save = true, open = true, setup = true, refresh = true;
        bool readOnly = false;
        int nestedRuns = 0;
    } seen;
    // The checks run only in the first compile, because the nested requests below would otherwise
    // run this hook again.
    program.during = [&] {
        if (program.runs > 1)
            return;
        seen.compile = Action("Compile1")->isEnabled() || Action("ToolButton9")->isEnabled();
        seen.download = Action("Download1")->isEnabled() || Action("ToolButton15")->isEnabled();
        seen.save = Action("Save1")->isEnabled();
        seen.open = Action("Open2")->isEnabled();
        seen.setup = Action("Configuration1")->isEnabled();
        seen.refresh = Form1->Button1->isEnabled();
        seen.readOnly = Form1->Editor1->isReadOnly();
        // Asked for again from inside the job: refused without a word.
        Form1->ToolButton9Click();
        Form1->ToolButton15Click();
        Form1->RefreshSymbols();
        // Any run beyond the first could only have come from the nested requests.
        seen.nestedRuns = program.runs - 1;
    };
    Form1->Download1Click();
    EXPECT_FALSE(seen.compile);
    EXPECT_FALSE(seen.download);
    EXPECT_FALSE(seen.save);
    EXPECT_FALSE(seen.open);
    EXPECT_FALSE(seen.setup);
    EXPECT_FALSE(seen.refresh);
    EXPECT_TRUE(seen.readOnly);
    EXPECT_EQ(seen.nestedRuns, 0);
    EXPECT_EQ(ui.Messages(), NoBoardMessage()); // only the download's own word
    // Afterwards everything is back as it was.
    EXPECT_TRUE(Action("Compile1")->isEnabled());
    EXPECT_TRUE(Action("Save1")->isEnabled());
    EXPECT_TRUE(Form1->Button1->isEnabled());
    EXPECT_FALSE(Form1->Editor1->isReadOnly());
    // An item that was disabled before the job is still disabled after it.
    EXPECT_FALSE(Action("HowtoUseHelp1")->isEnabled());
    EXPECT_FALSE(Form1->BuildJobRunning());
}

TEST_F(BuildCommands, ListingLoadsTheListingTheCompilerWrote)
{
    Start();
    LoadProgram(4, QStringLiteral("prog.source"));
    // What cutting four characters after the dot would have opened.
    ASSERT_TRUE(WriteTextLines(dir.filePath("progrce.LST"), {"stale listing"}));
    Form1->ToolButton16Click();
    // No box is shown: the program compiled and the listing opened.
    EXPECT_TRUE(ui.shown.isEmpty());
    ASSERT_TRUE(Form2->isVisible());
    QStringList written;
    ASSERT_TRUE(ReadTextLines(dir.filePath("prog.LST"), written));
    // The listing view holds exactly the file the compile wrote, with the cursor on its first
    // line.
    EXPECT_EQ(Form2->LstSource->Lines(), written);
    EXPECT_EQ(Form2->LstFile->CurY(), 0);

    // A compile while the listing is shown reloads it.
    Form1->SetStatusMessage(QString());
    // A longer program makes the reloaded listing differ from the first one.
    LoadProgram(6, QStringLiteral("prog.source"));
    Form1->Compile1Click();
    ASSERT_TRUE(ReadTextLines(dir.filePath("prog.LST"), written));
    EXPECT_EQ(Form2->LstSource->Lines(), written);

    program.error = ErrSyntax;
    // With a compile error the listing is not shown, and the box points to compiling for the
    // details.
    Form1->ShowLSTFile1Click();
    EXPECT_EQ(ui.Last()->text, QStringLiteral("Errors found in source program! Compile for error detail!"));
    EXPECT_EQ(ui.Last()->icon, MsgIcon::Error);
}

TEST_F(BuildCommands, AnUntitledProgramsListingIsInTheCurrentDirectory)
{
    Start();
    // The current directory is the temporary folder, so NoName00.LST is written there.
    QDir::setCurrent(dir.path());
    Form1->Source1->Load({"X := 1;"});
    ASSERT_EQ(CurrentFileName, kNoNameFile);
    Form1->ToolButton16Click();
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_TRUE(QFile::exists(dir.filePath("NoName00.LST")));
    EXPECT_TRUE(Form2->isVisible());
}

TEST_F(BuildCommands, TerminalCompilesOnlyAModifiedText)
{
    Start();
    LoadProgram(5);
    Form2->show();
    // No board is reachable here: the session ends as soon as it finds its link closed.
    const QString noLink = QStringLiteral("Error Opening Serial Port!");
    // The source is unmodified, so no compile runs and the terminal goes straight to the link,
    // which fails.
    Form1->ToolButton21Click();
    EXPECT_EQ(program.runs, 0);
    EXPECT_EQ(ui.Messages(), QStringList{noLink});
    EXPECT_FALSE(Form2->isVisible()); // the listing window is closed first
    EXPECT_TRUE(Form1->Timer1->isActive());

    // The insert marks the source as modified, so the next terminal command compiles first.
    Form1->Editor1->InsertText(QStringLiteral("(* changed *)"));
    ASSERT_TRUE(Form1->Source1->Modified());
    program.error = ErrSyntax;
    Form1->TerminalWindow1Click();
    EXPECT_EQ(program.runs, 1);
    // The failed compile warns that high level debug is off, and the terminal still tries the
    // link.
    ASSERT_EQ(ui.Messages(),
              (QStringList{noLink, "Errors found in source program! Compile for error detail. High Level Debug disabled!",
                           noLink}));
    EXPECT_EQ(ui.shown[1].icon, MsgIcon::Error);
}

TEST_F(BuildCommands, TerminalDuringASessionOnlyBringsItsWindowForward)
{
    Start();
    LoadProgram(5);
    Form1->Editor1->InsertText(QStringLiteral("X"));
    // The terminal command inside a session compiles nothing, even with modified text; setting
    // TerminalClosed then ends the session.
    PlaySession([] {
        Form1->ToolButton21Click();
        TerminalClosed = 1;
    });
    EXPECT_EQ(program.runs, 0);
}

TEST_F(BuildCommands, ADoubleClickOnALabelJumpsToIt)
{
    Start();
    LoadProgram(300);
    // Worker is a task label, so it appears only in TasksList; LabelsList lists the other labels
    // in name order.
    program.labels = {{"Main", 5, false}, {"Worker", 120, true}, {"Far_Away", 200, false}};
    Form1->Button2->click(); // Refresh
    EXPECT_EQ(Entries(Form1->LabelsList), (QStringList{"Far_Away", "Main"}));
    EXPECT_EQ(Entries(Form1->TasksList), QStringList{"Worker"});

    ClickEntry(Form1->LabelsList, QStringLiteral("Far_Away"), true);
    // A double-click moves the cursor to the label's line and scrolls that line to the top.
    EXPECT_EQ(ActiveEditor->CurY(), 200);
    EXPECT_EQ(ActiveEditor->firstVisibleLine(), 200);
    ClickEntry(Form1->TasksList, QStringLiteral("Worker"), true);
    EXPECT_EQ(ActiveEditor->CurY(), 120);
    EXPECT_EQ(ActiveEditor->firstVisibleLine(), 120);
    EXPECT_EQ(Form1->Source1->LineCount(), 300); // nothing inserted
}

TEST_F(BuildCommands, ADoubleClickOnAnInstructionInsertsIt)
{
    Start();
    LoadProgram(2);
    Form1->Editor1->SetCursor(0, 1);
    ClickEntry(Form1->InstrList, QStringLiteral("CAL"), true);
    EXPECT_EQ(Form1->Source1->Line(1), QStringLiteral("CALX := 1;"));
    EXPECT_EQ(Panel6(), QStringLiteral("Call a subroutine"));
    EXPECT_EQ(Form1->InstrList->toolTip(), QStringLiteral("Call a subroutine"));
}

TEST_F(BuildCommands, AClickOnASystemDefShowsItsValue)
{
    Start();
    LoadProgram(2);
    // System definitions are listed only once Inc_System_Defs is checked.
    EXPECT_TRUE(Form1->findChild<QListWidget*>("DefsList")->findItems("TRUE", Qt::MatchExactly).isEmpty());
    Form1->PageControl1->setCurrentWidget(Form1->DefsList->parentWidget());
    QTest::mouseClick(Form1->Inc_System_Defs, Qt::LeftButton);
    ASSERT_TRUE(Form1->Inc_System_Defs->isChecked());
    ClickEntry(Form1->DefsList, QStringLiteral("TRUE"));
    // The panel shows the name and its value; the tooltip shows the value alone.
    EXPECT_EQ(Panel6(), QStringLiteral("TRUE := 1"));
    EXPECT_EQ(Form1->DefsList->toolTip(), QStringLiteral("1"));
}

TEST_F(BuildCommands, AVariableClickShowsItsNumber)
{
    Start();
    LoadProgram(2);
    program.intVars = {"Count", "Speed"};
    // Button4 refreshes the variables page.
    Form1->Button4->click();
    EXPECT_EQ(Entries(Form1->VarsList), (QStringList{"Count", "Speed"}));
    ClickEntry(Form1->VarsList, QStringLiteral("Speed"));
    // The number is the variable's 0-based index: Speed was added second.
    EXPECT_EQ(Panel6(), QStringLiteral("# 1"));
}

TEST_F(BuildCommands, TypingIntoAFilterRefiltersFromTheThirdCharacter)
{
    Start();
    const int all = Form1->InstrList->count();
    ASSERT_GT(all, 20);
    Form1->PageControl1->setCurrentWidget(Form1->InstrList->parentWidget());
    // Two characters do not filter.
    QTest::keyClicks(Form1->Src_Instr, QStringLiteral("ca"));
    EXPECT_EQ(Form1->InstrList->count(), all);
    // The third character filters, ignoring case, to names that contain "cal".
    QTest::keyClicks(Form1->Src_Instr, QStringLiteral("l"));
    const QStringList filtered = Entries(Form1->InstrList);
    EXPECT_TRUE(filtered.contains(QStringLiteral("CAL")));
    EXPECT_LT(filtered.size(), all);
    for (const QString& name : filtered)
        EXPECT_TRUE(name.contains(QStringLiteral("CAL"), Qt::CaseInsensitive)) << name.toStdString();
    Form1->Src_Instr->clear();
    EXPECT_EQ(Form1->InstrList->count(), all);

    // Enter filters with fewer characters too.
    QTest::keyClicks(Form1->Src_Instr, QStringLiteral("ca"));
    // Return filters with only two characters.
    QTest::keyClick(Form1->Src_Instr, Qt::Key_Return);
    EXPECT_LT(Form1->InstrList->count(), all);
}

TEST_F(BuildCommands, RefreshKeepsTheFiltersOfTheProgramPages)
{
    Start();
    LoadProgram(2);
    program.labels = {{"Alpha", 0, false}, {"Beta", 1, false}};
    Form1->Src_Labs->setText(QStringLiteral("alp"));
    // Button1 refreshes and applies the page's filter "alp".
    Form1->Button1->click();
    EXPECT_EQ(Entries(Form1->LabelsList), QStringList{"Alpha"});
    Form1->RefreshSymbols(); // a refresh of its own lists everything
    EXPECT_EQ(Entries(Form1->LabelsList), (QStringList{"Alpha", "Beta"}));
}

TEST_F(BuildCommands, StylerFollowsTheSettingAndTheBoard)
{
    // Entry 5 colours the board's interrupt vectors: the KXR's 11 (two CAN
    // nodes, the timer, the rising and falling edges of inputs B0..B3), and on
    // a motor board such as the XOL 8 motor vectors after them.
    constexpr int kVectorEntry = 5;
    constexpr qsizetype kKxrVectors = 11;
    constexpr qsizetype kMotorVectors = 8;
    // With SyntaxHighlight at 0 highlighting is off, while the word lists are still loaded.
    Settings.SyntaxHighlight = 0;
    Start(kBoardXol);
    EXPECT_FALSE(Form1->AdvPascalMemoStyler1->Highlight());
    const QStringList xol = Form1->AdvPascalMemoStyler1->Words(kVectorEntry);
    // The XOL list is the 11 KXR vectors followed by the 8 motor vectors.
    EXPECT_EQ(xol.size(), kKxrVectors + kMotorVectors);
    EXPECT_EQ(xol.value(kKxrVectors), QStringLiteral("Vector_Motor_Running"));
    EXPECT_EQ(xol.value(kKxrVectors + kMotorVectors - 1), QStringLiteral("Vector_Motor_Sensor_Error"));
    Settings.SyntaxHighlight = 1;
    Settings.TargetBoard = kBoardKxr;
    // The board tables are reloaded before the styler lists are rebuilt, because the lists follow
    // the board.
    LoadBoardTables(Settings.TargetBoard);
    Form1->RefreshStylerLists();
    EXPECT_TRUE(Form1->AdvPascalMemoStyler1->Highlight());
    const QStringList kxr = Form1->AdvPascalMemoStyler1->Words(kVectorEntry);
    EXPECT_EQ(kxr.size(), kKxrVectors);
    EXPECT_EQ(kxr.value(0), QStringLiteral("Vector_NMM_CAN1"));
    EXPECT_EQ(kxr.value(kKxrVectors - 1), QStringLiteral("Vector_Falling_Edge_B3_Input"));
    // A hint is found whatever the case of the typed word.
    EXPECT_EQ(Form1->AdvPascalMemoStyler1->HintFor(QStringLiteral("cal")), QStringLiteral("CAL(<Label>)"));
}

TEST_F(BuildCommands, UpdateFirmwareEndsASession)
{
    Start();
    // The firmware update, like compile and download, ends a running session.
    PlaySession([] { Form1->UpdateKXRFirmware1Click(); });
    EXPECT_FALSE(Terminal->isVisible());
}

} // namespace
