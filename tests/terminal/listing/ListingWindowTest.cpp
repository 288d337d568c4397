// The listing view: its debug controls, breakpoints in the gutter, the active
// line, the go-to commands, and a compiled program downloaded to the
// simulated board that stops at a breakpoint set in the view.
#include "terminal/listing/Unit2.h"

#include "compiler/CompilerErrors.h"
#include "compiler/ObjectImage.h"
#include "compiler/Listing.h"
#include "compiler/PassState.h"
#include "compiler/Passes.h"
#include "ide/download/Download.h"
#include "link/BoardRegisters.h"
#include "platform/MemoSource.h"
#include "platform/MemoView.h"
#include "platform/PanelStatusBar.h"
#include "sim/CommandInterpreter.h"
#include "terminal/listing/ListingMap.h"
#include "terminal/command/ProgramControl.h"
#include "tests/compiler/PassFixture.h"
#include "tests/terminal/loop/LoopFixture.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A program that counts for ever: code 0 SET, 1 ADD, 2 ADD, 3 IF, 4 JMP.
const char* const kProgram = "VAR\n"
                             "N : INT;\n"
                             "M : INT;\n"
                             "END_VAR\n"
                             "(* counts *)\n"
                             "N := 0;\n"
                             "LOOP: N := N + 1;\n"
                             "M := M + 2;\n"
                             "IF N < 1000 THEN\n"
                             "END_IF;\n"
                             "JMP LOOP;";

// Compiles the program: its listing's lines, its image in ObjectImage.
QStringList CompileCounter(size_t& imageSize)
{
    // Runs the declarations pass and then the code pass over the same lines; both must return
    // CompileOk. It then builds the image within unit 0's limit and records its size for the
    // download.
    StartCompile(kBoardKxr);
    const SourceLines lines = ProgramLines(kProgram);
    int line = -1;
    EXPECT_EQ(RunDeclarationsPass(lines, line, {}), CompileOk);
    EXPECT_EQ(RunCodePass(lines, line, {}), CompileOk);
    const CompileStamp stamp;
    EXPECT_EQ(BuildObjectImage({"", 0, "COUNTER", stamp}, BoardImageLimit(0), {}), 0);
    imageSize = size_t(ObjectImageSize());
    const QString text = QString::fromLatin1(ListingText(lines, "/tmp/COUNTER.LST", stamp, {}));
    // The listing's rows are split on CRLF.
    QStringList listing = text.split(QStringLiteral("\r\n"));
    return listing;
}

// Each test runs over both TCP and RTU (see the instantiation at the end).
class ListingWindow : public LoopBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override
    {
        StartLoopBoard(GetParam());
        ResetListingMap();
        m_listing = CompileCounter(m_imageSize);
        m_form = std::make_unique<TForm2>();
        // Loads the compiled listing into the form's source view.
        m_form->LstSource->Load(m_listing);
    }
    void TearDown() override
    {
        m_form.reset();
        ResetListingMap();
        ResetSymbolTables();
        ResetPassState();
        LoopBase::TearDown();
    }
    int CodeLine(int codeIndex) const
    {
        int seen = 0;
        // The post-increment compares before counting, so index 0 is the first '*' row. The method
        // returns -1 if there are fewer instruction rows than that.
        for (int line = 0; line < m_listing.size(); ++line)
            if (m_listing[line].startsWith(QLatin1Char('*')) && seen++ == codeIndex)
                return line;
        return -1;
    }
    // The comment is the fifth source line, so its row is numbered 00005.
    int CommentLine() const { return int(m_listing.indexOf(QStringLiteral("+00005 : (* counts *)"))); }
    void ShowInDebugMode()
    {
        // These flags are set before show() so that the window opens with its debug controls on.
        TerminalClosed = 0;
        ListingDebugActive = 1;
        m_form->show();
    }
    // Runs loop passes until the board's reply moved the program counter to
    // codeIndex (or a bound of passes is reached).
    bool RunUntilProgramCounter(uint32_t codeIndex)
    {
        // Each pass moves the clock past the poll period, then runs the poll and what is due after
        // it. The loop stops once the program counter matches and the executing bit is clear. The
        // 400 passes bound the wait.
        for (int pass = 0; pass < 400; ++pass) {
            m_clock.Advance(Loop().PollPeriod() + 1);
            Loop().RunPass(); // the status poll
            Loop().RunPass(); // what is due between polls: breakpoints, a reply
            if (ProgramCounter == codeIndex && !(BoardStatusWord & kStatusExecuting))
                return true;
        }
        return false;
    }

    // Joins the printed lines for the failure message.
    std::string Printed() const
    {
        std::string text;
        for (const auto& line : m_printed.lines)
            text += line.first.toStdString() + "\n";
        return text;
    }

    QStringList m_listing;
    size_t m_imageSize = 0;
    std::unique_ptr<TForm2> m_form;
};

TEST_P(ListingWindow, OutsideASessionEveryDebugControlIsOff)
{
    m_form->show();
    for (QAction* action : {m_form->GotoBreakpoint2, m_form->GotoProgramCounter2, m_form->ClearAllBreakpoints2,
                            m_form->DebugStop, m_form->DebugStart, m_form->DebugStep, m_form->DebugContinue,
                            m_form->GotoBreakpoint1, m_form->GotoProgramCounter1, m_form->ClearAllBreakpoints1})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_TRUE(m_form->GotoProgramLine2->isEnabled());
    EXPECT_TRUE(m_form->Timer1->isActive());
    // Outside a session a gutter double-click sets nothing and shows no message.
    m_form->LstFileGutterDblClick(CodeLine(1));
    EXPECT_TRUE(m_form->MarkedLines().isEmpty());
    EXPECT_EQ(FreeBreakpointCount(), 4);
    EXPECT_TRUE(m_ui.shown.isEmpty());
    m_form->close();
    EXPECT_FALSE(m_form->Timer1->isActive());
}

TEST_P(ListingWindow, GutterSetsAndRemovesBreakpoints)
{
    ShowInDebugMode();
    EXPECT_TRUE(m_form->DebugStart->isEnabled());
    EXPECT_EQ(m_form->StatusBar1->PanelText(2), QStringLiteral("Free Breakpoints: 4"));

    // A row with no instruction is refused with a message, and BreakpointsChanged stays 0.
    m_form->LstFileGutterDblClick(CommentLine());
    ASSERT_EQ(m_ui.Messages(), QStringList({QStringLiteral("Not valid instruction line selected for Breakpoint!")}));
    EXPECT_EQ(m_ui.shown[0].caption, kCaptionMessage);
    EXPECT_EQ(BreakpointsChanged, 0);

    for (int n = 0; n < 4; ++n)
        m_form->LstFileGutterDblClick(CodeLine(n));
    // BreakpointsChanged is a flag, not a count: it is 1 after four breakpoints.
    EXPECT_EQ(BreakpointsChanged, 1);
    EXPECT_EQ(m_form->StatusBar1->PanelText(2), QStringLiteral("Free Breakpoints: 0"));
    m_form->LstFileGutterDblClick(CodeLine(4));
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("No free Breakpoint left!"));

    m_form->LstFileGutterDblClick(CodeLine(1)); // removes it
    m_form->LstFileGutterDblClick(CodeLine(4)); // takes the freed slot
    EXPECT_EQ(Breakpoints[1], 4);
    // The marks come in row order even though the slots hold codes 0, 4, 2, 3.
    EXPECT_EQ(m_form->MarkedLines(), QList<int>({CodeLine(0), CodeLine(2), CodeLine(3), CodeLine(4)}));

    m_form->ClearAllBreakpoints1Click();
    EXPECT_TRUE(m_form->MarkedLines().isEmpty());
    EXPECT_EQ(FreeBreakpointCount(), 4);
    EXPECT_EQ(m_form->StatusBar1->PanelText(2), QStringLiteral("Free Breakpoints: 4"));
}

TEST_P(ListingWindow, BreakpointsReadFromTheBoardAreMarkedAndNotSetTwice)
{
    ShowInDebugMode();
    Breakpoints[0] = 2;     // as the session's identification read them
    Breakpoints[1] = 50000; // outside the table: no mark
    // The timer marks the rows of the slots' code indexes. 50000 has no row.
    m_form->Timer1Timer();
    EXPECT_EQ(m_form->MarkedLines(), QList<int>({CodeLine(2)}));
    // Double-clicking a marked row removes its breakpoint instead of taking a second slot.
    m_form->LstFileGutterDblClick(CodeLine(2));
    EXPECT_EQ(Breakpoints[0], kFreeBreakpoint);
    EXPECT_TRUE(m_form->MarkedLines().isEmpty());
}

TEST_P(ListingWindow, TheActiveLineFollowsAStandingProgram)
{
    ShowInDebugMode();
    ProgramCounter = 3;
    BoardStatusWord = 0;
    // A standing program (status 0) at code 3 shows the active line and moves the cursor to it.
    m_form->Timer1Timer();
    EXPECT_TRUE(m_form->LstFile->ActiveLineVisible());
    EXPECT_EQ(m_form->LstFile->ActiveLine(), CodeLine(3));
    EXPECT_EQ(m_form->LstFile->CurY(), CodeLine(3));

    BoardStatusWord = kStatusExecuting;
    m_form->Timer1Timer();
    EXPECT_FALSE(m_form->LstFile->ActiveLineVisible());

    BoardStatusWord = 0;
    // With no row for the program counter the line stays hidden, yet the timer keeps running.
    ProgramCounter = 40000; // no listing line
    m_form->Timer1Timer();
    EXPECT_FALSE(m_form->LstFile->ActiveLineVisible());
    EXPECT_TRUE(m_form->Timer1->isActive());
}

TEST_P(ListingWindow, GoToCommands)
{
    ShowInDebugMode();
    m_form->LstFile->SetCursor(0, 1);
    m_ui.textAnswers.enqueue(QStringLiteral("40000"));
    // 40000 has no row, so the cursor stays on row 1.
    m_form->GotoProgramLine1Click();
    EXPECT_EQ(m_form->LstFile->CurY(), 1);
    m_ui.textAnswers.enqueue(QStringLiteral("4"));
    m_form->GotoProgramLine1Click();
    EXPECT_EQ(m_form->LstFile->CurY(), CodeLine(4));
    EXPECT_EQ(m_ui.shown.last().caption, QStringLiteral("Program Line #"));

    m_ui.textAnswers.enqueue(QStringLiteral("7"));
    m_form->GotoEditorLine1Click();
    EXPECT_TRUE(m_form->LstSource->Line(m_form->LstFile->CurY()).startsWith(QStringLiteral("+00007")));

    // Slot 0 is still free, so asking for breakpoint 0 gives a message. Once it holds code 1, the
    // same answer jumps there.
    m_ui.textAnswers.enqueue(QStringLiteral("0"));
    m_form->GotoBreakpoint1Click();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Breakpoint not set!"));
    Breakpoints[0] = 1;
    m_ui.textAnswers.enqueue(QStringLiteral("0"));
    m_form->GotoBreakpoint1Click();
    EXPECT_EQ(m_form->LstFile->CurY(), CodeLine(1));

    ProgramCounter = 2;
    m_form->GotoProgramCounter1Click();
    EXPECT_EQ(m_form->LstFile->CurY(), CodeLine(2));
    // Panel 1 shows the cursor's row counted from 1.
    EXPECT_EQ(m_form->StatusBar1->PanelText(1), QString::number(CodeLine(2) + 1));
}

TEST_P(ListingWindow, DebugButtonsAreRefusedInBootMode)
{
    ShowInDebugMode();
    BoardStatusWord = kStatusBootMode;
    // In boot mode the start command is refused with a message.
    m_form->DebugStartClick();
    EXPECT_EQ(m_ui.Messages(), QStringList({QStringLiteral("Cannot execute MORVAN Commands while board is in Boot Mode!")}));
}

TEST_P(ListingWindow, ADownloadedProgramStopsAtABreakpointSetInTheView)
{
    ASSERT_EQ(OpenComm(), 0);
    // Downloads the image to unit 1 over a link opened for it, then closes the link so that the
    // loop can open it.
    ASSERT_EQ(ProgramApplication(1, ObjectImage.data(), m_imageSize, {}), kProgramDone);
    CloseComm();
    StartAndIdentify();
    ShowInDebugMode();
    // Code 3 is the IF, and it takes slot 0.
    m_form->LstFileGutterDblClick(CodeLine(3));
    ASSERT_EQ(Breakpoints[0], 3);

    m_form->DebugStartClick();
    ASSERT_TRUE(RunUntilProgramCounter(3)) << "program counter " << ProgramCounter << "\n" << Printed();
    // The loop sent the breakpoints and cleared the flag.
    EXPECT_EQ(BreakpointsChanged, 0); // the loop sent them
    m_form->Timer1Timer();
    EXPECT_TRUE(m_form->LstFile->ActiveLineVisible());
    EXPECT_EQ(m_form->LstFile->ActiveLine(), CodeLine(3));

    // A step runs one instruction, from the IF (3) to the JMP (4).
    m_form->DebugStepClick();
    ASSERT_TRUE(RunUntilProgramCounter(4));
    m_form->Timer1Timer();
    EXPECT_EQ(m_form->LstFile->ActiveLine(), CodeLine(4));

    // The board ran the downloaded program: N counted once, M went up by 2.
    uint32_t n = 0, m = 0;
    // Stopping at the first IF means codes 0 to 2 ran once each: N became 1 and M went from 0 to
    // 2. These registers are read as the variables' storage.
    ASSERT_EQ(ReadRegValue(1, 0x3100, 2, n), 0);
    EXPECT_EQ(n, 1u);
    ASSERT_EQ(ReadRegValue(1, 0x3102, 2, m), 0);
    EXPECT_EQ(m, 2u);
    // Ends the loop's run before the fixture tears down.
    Loop().Finish();
}

// LinkName names each instance after its link.
INSTANTIATE_TEST_SUITE_P(Links, ListingWindow, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
