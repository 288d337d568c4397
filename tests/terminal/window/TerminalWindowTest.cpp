#include "terminal/window/Term.h"

#include "link/BoardRegisters.h"
#include "link/BoardState.h"
#include "platform/PanelStatusBar.h"
#include "platform/TextFile.h"
#include "terminal/window/BoardDisplay.h"
#include "terminal/iowatch/Iowatch1.h"
#include "terminal/clock/Rtc.h"
#include "terminal/tasks/Task_mon1.h"
#include "terminal/TerminalState.h"
#include "terminal/listing/Unit2.h"
#include "terminal/window/WaitPlsForm1.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/MenuWindows.h"
#include "tests/support/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

// A window of another part, standing in by its form name; it notes when it closes.
class StandIn : public QWidget {
public:
    // Keeps a reference to the caller's list, so that list must outlive the widget; the object
    // name is what by-name lookups match against.
    StandIn(const char* name, QStringList& closed) : m_closed(closed)
    {
        setObjectName(QString::fromLatin1(name));
        resize(100, 100);
    }

protected:
    // Records the name before the base handler runs, so every close request is noted even if the
    // window is already hidden.
    void closeEvent(QCloseEvent* event) override
    {
        m_closed << objectName();
        QWidget::closeEvent(event);
    }

private:
    QStringList& m_closed;
};

// The terminal's own session window of that form name, or null.
QWidget* FindOwn(const char* name)
{
    // Checks the four globals in this order and skips any that are null; the first whose object
    // name matches wins.
    for (QWidget* window : std::initializer_list<QWidget*>{Form2, IOWatch, Task_Mon, RTC_Form})
        if (window && window->objectName() == QLatin1String(name))
            return window;
    return nullptr;
}

// Notes when a window of the terminal's own closes.
class CloseWatch : public QObject {
public:
    CloseWatch(QStringList& events) : m_events(events) {}
    void Watch(QWidget* window) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            m_events << watched->objectName();
        // Returning false lets the close go ahead unchanged; the filter only observes.
        return false;
    }

private:
    QStringList& m_events;
};

// Notes when the terminal window is hidden.
class HideWatch : public QObject {
public:
    HideWatch(QWidget* window, QStringList& events) : m_events(events) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The " hidden" suffix keeps hide events apart from close events that land in the same
        // list.
        if (event->type() == QEvent::Hide)
            m_events << watched->objectName() + QStringLiteral(" hidden");
        return false;
    }

private:
    QStringList& m_events;
};

// A terminal window as the program makes it, the session's flags and line
// numbers as at start: installed as the terminal's view and as Terminal.
std::unique_ptr<TTerminal> InstalledTerminal()
{
    // Both resets come before construction so the new window sees start-of-session values and its
    // log numbering starts at zero.
    ResetTerminalState();
    ResetTerminalLineCounter();
    auto window = std::make_unique<TTerminal>();
    // The caller owns the returned window; the globals only point at it.
    InstallTerminalView(window.get());
    Terminal = window.get();
    return window;
}

class TerminalWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings and board state are reset before the window is built, because the window reads
        // them when it is created and shown.
        Settings = SettingsRecord{};
        ResetBoardState();
        m_window = InstalledTerminal();
    }
    void TearDown() override
    {
        // The window is destroyed before the terminal state is reset, so no state the window still
        // uses is cleared under it.
        m_window.reset();
        ResetTerminalState();
        Settings = SettingsRecord{};
    }

    // Supplies queued answers to file and text dialogs and records each dialog shown, with its
    // parameters, for later inspection through Last() and shown.
    ScriptedUi m_ui;
    std::unique_ptr<TTerminal> m_window;
};

// Menus and toolbar by board type.

struct BoardItems {
    // Used as the instantiation's name suffix, so it must stay a valid test-name identifier.
    const char* name;
    // Copied into Settings.TargetBoard before the window is shown.
    uint32_t board;
    bool display; // the display panel
};

class TerminalVisibility : public TerminalWindow, public ::testing::WithParamInterface<BoardItems> {};

// Board type and the pending watch refresh are set before show, because showing the window applies
// the board's items and clears WatchRefreshDue from 1 to 0.
TEST_P(TerminalVisibility, ItemsFollowTheBoardType)
{
    const BoardItems& c = GetParam();
    Settings.TargetBoard = c.board;
    WatchRefreshDue = 1;
    m_window->show();
    TTerminal& t = *m_window;
    // Which items the board type offers: the rows of the menus' table.
    EXPECT_EQ(ItemsNotAsTheirRowsSay(&t, {&kTerminalItems, &kTerminalItemsWhenTheyOpen}, c.board), QStringList());
    // Of the four board values, only board 1 shows the display panel.
    EXPECT_EQ(t.PanelDisplay->isVisible(), c.display);
    EXPECT_EQ(WatchRefreshDue, 0);
    m_window->hide();
}

// Four board values, 0 to 3; 3 stands for any board type not named by its own entry.
INSTANTIATE_TEST_SUITE_P(Boards, TerminalVisibility,
                         ::testing::Values(BoardItems{"Kxr", 0, false}, BoardItems{"Qmz", 1, true},
                                           BoardItems{"Xol00ct", 2, false}, BoardItems{"Other", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the form as constructed and never shown: both timers keep their intervals (20 ms and 500
// ms) but stay stopped until a session starts them.
TEST_F(TerminalWindow, FormHasItsCaptionNamesAndKeys)
{
    TTerminal& t = *m_window;
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Terminal Window"));
    EXPECT_TRUE(t.windowFlags() & Qt::WindowStaysOnTopHint);
    for (const char* name : {"BRDNAME", "BOOTNAME", "FWNAME", "APPNAME"})
        EXPECT_EQ(t.findChild<QLabel*>(QString::fromLatin1(name))->text(), kUnknownName) << name;
    EXPECT_EQ(t.Line1->text(), kUnreadDisplayLine);
    EXPECT_EQ(t.Line2->text(), kUnreadDisplayLine);
    EXPECT_TRUE(t.MessageLines().isEmpty());
    EXPECT_EQ(t.StatusBar1->PanelCount(), 3);
    EXPECT_EQ(t.WTimer->interval(), 20);
    EXPECT_EQ(t.TimerDisplay->interval(), 500);
    EXPECT_FALSE(t.WTimer->isActive());
    EXPECT_FALSE(t.TimerDisplay->isActive());
    EXPECT_FALSE(t.StartStopKXRCANopenActivity1->isEnabled());
    EXPECT_EQ(t.StartStopKXRCANopenActivity1->text(), QStringLiteral("Stop KXR CAN Interface"));
    EXPECT_FALSE(t.ConnectDisconnect1->isVisible());
    EXPECT_TRUE(t.ToolButton12->isCheckable());
    EXPECT_TRUE(t.ToolButton17->isCheckable());
    EXPECT_EQ(t.ClearWindow1->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(t.Break1->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(t.Start1->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(t.Step1->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(t.Continue1->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(t.ShowLSTFile1->shortcut(), QKeySequence(Qt::Key_F9));
    for (const char* name : {"ToolButton1", "ToolButton3", "ToolButton7", "ToolButton2", "ToolButton16", "ButtonCarousel",
                             "ButtonQPTX", "ToolButton6", "ToolButton9", "Debug_Window", "ToolButton17", "ToolButton12",
                             "ToolButton11"}) {
        QWidget* button = t.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // Every listed toolbar button must exist and have the same 59 by 52 size.
        EXPECT_EQ(button->size(), QSize(59, 52)) << name;
    }
}

TEST_F(TerminalWindow, ResizingBelowTheSmallestSizeSnapsBack)
{
    m_window->show();
    // A size of 150 by 120 is under the minimum; processEvents lets the resize and the window's
    // correction take effect before the size is read.
    m_window->resize(150, 120);
    QApplication::processEvents();
    EXPECT_GE(m_window->width(), 200);
    EXPECT_GE(m_window->height(), 200);
    m_window->hide();
}

// The message window.

TEST_F(TerminalWindow, PrintedLinesAreNumberedAndColoured)
{
    // Each printed line gets a four-digit, zero-padded counter from 0000, then " : ", and is drawn
    // in the colour passed.
    PrintTerminalLine(*m_window, QStringLiteral(">> 0 BREAK "), TermColour::Black);
    PrintTerminalLine(*m_window, QStringLiteral("<< SYSTEM READY"), TermColour::Green);
    PrintTerminalLine(*m_window, QStringLiteral("<< SYSTEM NOT RESPONDING. DISCONNECTED"), TermColour::Red);
    EXPECT_EQ(m_window->MessageLines(),
              QStringList({QStringLiteral("0000 : >> 0 BREAK "), QStringLiteral("0001 : << SYSTEM READY"),
                           QStringLiteral("0002 : << SYSTEM NOT RESPONDING. DISCONNECTED")}));
    const QTextBlock second = m_window->TermMsg->document()->findBlockByNumber(1);
    // Green is drawn as (0, 128, 0) and red as (255, 0, 0).
    EXPECT_EQ(second.begin().fragment().charFormat().foreground().color(), QColor(0, 128, 0));
    const QTextBlock third = m_window->TermMsg->document()->findBlockByNumber(2);
    EXPECT_EQ(third.begin().fragment().charFormat().foreground().color(), QColor(255, 0, 0));

    // Clearing empties the log and also restarts the counter, so the next line is numbered 0000
    // again.
    m_window->ToolButton6Click();
    EXPECT_TRUE(m_window->MessageLines().isEmpty());
    PrintTerminalLine(*m_window, QStringLiteral("again"), TermColour::Blue);
    EXPECT_EQ(m_window->MessageLines(), QStringList({QStringLiteral("0000 : again")}));
}

TEST_F(TerminalWindow, SaveToTextFileWritesTheLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("session.txt"));
    PrintTerminalLine(*m_window, QStringLiteral("<< SYSTEM READY"), TermColour::Green);
    PrintTerminalLine(*m_window, QStringLiteral("<< 0 PRINT V005 := 12 (CH)"), TermColour::Blue);
    // The queued path becomes the answer to the next file dialog, so the save runs without a real
    // dialog.
    m_ui.fileAnswers.enqueue(path);
    m_window->SaveToTextFile1Click();
    ASSERT_NE(m_ui.Last(), nullptr);
    EXPECT_EQ(m_ui.Last()->file.title, QStringLiteral("Save to Text File"));
    EXPECT_EQ(m_ui.Last()->file.filter, QStringLiteral("Text Files|*.txt"));
    EXPECT_EQ(m_ui.Last()->file.defaultExt, QStringLiteral("txt"));
    EXPECT_TRUE(m_ui.Last()->file.confirmOverwrite);
    QByteArray bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    // Each line is written with its number and a CRLF ending, the last line included.
    EXPECT_EQ(bytes, QByteArray("0000 : << SYSTEM READY\r\n0001 : << 0 PRINT V005 := 12 (CH)\r\n"));

    // Cancel writes nothing.
    m_window->SaveToTextFile1Click();
    // No answer is queued for the second call, so that dialog is cancelled; the count of two shows
    // that it was still shown.
    EXPECT_EQ(m_ui.shown.size(), 2);
}

TEST_F(TerminalWindow, CommandLineAndSendButton)
{
    // The helper writes into Edit1, and the append adds to the end of its current text.
    SetCommandLineText(QStringLiteral("V001 := 5"));
    EXPECT_EQ(m_window->Edit1->text(), QStringLiteral("V001 := 5"));
    AppendToCommandLine(QStringLiteral("0"));
    EXPECT_EQ(CommandLineText(), QStringLiteral("V001 := 50"));
    // The send button only raises CommandLinePending to 1; nothing is sent here.
    m_window->BitBtn1->click();
    EXPECT_EQ(CommandLinePending, 1);
}

TEST_F(TerminalWindow, BoardStatusLineGoesToPanelTwo)
{
    // Panel 2 is the third of the three status panels; clearing leaves it empty.
    m_window->ShowBoardStatusText(QStringLiteral("PRG: 1 EXE: 0 CAN: 1"));
    EXPECT_EQ(m_window->StatusBar1->PanelText(2), QStringLiteral("PRG: 1 EXE: 0 CAN: 1"));
    m_window->ClearBoardStatus();
    EXPECT_EQ(m_window->StatusBar1->PanelText(2), QString());
}

TEST_F(TerminalWindow, DebugCommandsRunTheMainWindowsListing)
{
    int listings = 0;
    // Only the first hook slot, the listing, is set, and both debug actions call it. The hooks are
    // reset at the end so later runs never call the lambda that captured the local counter.
    SetMainWindowHooks({[&] { ++listings; }, nullptr, nullptr});
    m_window->Debug_Window->trigger();
    m_window->ShowLSTFile1->trigger();
    EXPECT_EQ(listings, 2);
    SetMainWindowHooks({});
}

TEST_F(TerminalWindow, WindowsOfOtherPartsOpenByName)
{
    QStringList closed;
    // Absent windows: nothing opens and the I/O watch button stays released.
    m_window->ToolButton17->trigger();
    EXPECT_FALSE(m_window->ToolButton17->isChecked());
    m_window->CarouselApplication1->trigger();
    m_window->BoardEventHistory1->trigger();
    // No window of the carousel or event-history names exists, so the wait form must not appear
    // either.
    EXPECT_FALSE(WaitPlsForm && WaitPlsForm->isVisible());

    // The terminal's own windows by their globals, another part's by its name.
    TIOWatch io;
    TRTC_Form rtc;
    IOWatch = &io;
    SetIOWatchView(&io);
    RTC_Form = &rtc;
    StandIn cam("CAM_Editor", closed);
    m_window->ViewIOMonitor1->trigger();
    EXPECT_TRUE(io.isVisible());
    EXPECT_TRUE(m_window->ToolButton17->isChecked());
    m_window->ButtonCarousel->trigger();
    EXPECT_TRUE(cam.isVisible());
    m_window->BoardRTC1->trigger();
    EXPECT_TRUE(rtc.isVisible());
    // The windows are hidden, and the globals cleared, before the locals are destroyed, so later
    // runs never reach these stack objects.
    for (QWidget* w : std::initializer_list<QWidget*>{&io, &cam, &rtc})
        w->hide();
    IOWatch = nullptr;
    RTC_Form = nullptr;
}

TEST_F(TerminalWindow, CustomWindowAsksForACode)
{
    // The queued text becomes the answer to the code prompt; the caption and prompt it was asked
    // with are then recorded.
    m_ui.textAnswers.enqueue(QStringLiteral("1234"));
    m_window->CustomWindow1->trigger();
    ASSERT_NE(m_ui.Last(), nullptr);
    EXPECT_EQ(m_ui.Last()->caption, QStringLiteral("Enter Custom Code"));
    EXPECT_EQ(m_ui.Last()->text, QStringLiteral("Code"));
}

TEST_F(TerminalWindow, ClosingTheWindowEndsTheSessionAndClosesTheXolWindows)
{
    QStringList closed;
    StandIn xol("FormXOLDirCMD", closed), tarvo("VCustomTarvo", closed), other("Task_Mon", closed);
    xol.show();
    tarvo.show();
    other.show();
    // The flag starts at 0 so that the change to 1 made by closing can be seen.
    TerminalClosed = 0;
    m_window->WTimer->start();
    m_window->TimerDisplay->start();
    m_window->show();
    // Closing raises TerminalClosed, stops both timers and closes FormXOLDirCMD then VCustomTarvo,
    // but leaves the window visible.
    m_window->close();
    EXPECT_EQ(TerminalClosed, 1);
    EXPECT_TRUE(m_window->isVisible()); // the session's loop hides it
    EXPECT_FALSE(m_window->WTimer->isActive());
    EXPECT_FALSE(m_window->TimerDisplay->isActive());
    EXPECT_EQ(closed, QStringList({QStringLiteral("FormXOLDirCMD"), QStringLiteral("VCustomTarvo")}));
    EXPECT_TRUE(other.isVisible());
    other.hide();
    m_window->hide();
}

// Sessions against the simulated board.

class TerminalSession : public ServicesBase {
protected:
    // The simulated board is started for the given board, then CloseComm leaves the link closed
    // before the session starts. A null hook makes the real event loop run the timers. Any board
    // other than "qmz" maps to target 0.
    void StartSession(const std::string& board = "kxr")
    {
        StartServices(Link::Tcp, board);
        CloseComm();
        SetProcessMessagesHook(nullptr); // the real message loop
        Settings.TargetBoard = board == "qmz" ? 1 : 0;
        m_window = InstalledTerminal();
    }
    void TearDown() override
    {
        m_window.reset();
        ResetTerminalState();
        ServicesBase::TearDown();
    }
    // Runs a session; act runs once the board is identified (or after 10 s).
    void RunUntilIdentified(const std::function<void()>& act)
    {
        // Polls every 10 ms. ticks grows only while identification is still pending, so 1000 ticks
        // at 10 ms each gives the 10 s limit. Stopping before act makes act run once, and nothing
        // runs once the session has closed.
        QTimer watch;
        int ticks = 0;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (TerminalClosed == 0 && (BoardIdentPending == 0 || ++ticks > 1000)) {
                watch.stop();
                act();
            }
        });
        watch.start(10);
        // Blocks until the session ends; the watch timer fires inside the session's own loop.
        RunTerminalSession(true);
    }

    ScriptedUi m_ui;
    std::unique_ptr<TTerminal> m_window;
};

TEST_F(TerminalSession, SessionShowsTheBoardAndEndsWhenClosed)
{
    StartSession();
    QString names;
    RunUntilIdentified([&] {
        // The names are read inside the session, while the window still shows the identified
        // board.
        names = m_window->BRDNAME->text() + QLatin1Char('|') + m_window->FWNAME->text();
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_EQ(m_window->StatusBar1->PanelText(0), kSystemConnected);
        EXPECT_TRUE(m_window->ToolButton12->isChecked());
        EXPECT_TRUE(m_window->WTimer->isActive());
        EXPECT_TRUE(m_window->StartStopKXRCANopenActivity1->isEnabled());
        EXPECT_TRUE(m_window->ConnectDisconnect1->isVisible());
        EXPECT_FALSE(m_window->StatusBar1->PanelText(2).isEmpty()); // the board status line
        // This button ends the session. The window is then hidden, the link is closed (LinkOpen
        // 0), TerminalClosed is 1 and WTimer is stopped.
        m_window->ToolButton11->trigger();
    });
    EXPECT_EQ(names, QStringLiteral("KXR00|KXR-3000-1.15.03 KXR FIRMWARE 5A3CH"));
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(LinkOpen, 0);
    EXPECT_EQ(TerminalClosed, 1);
    EXPECT_FALSE(m_window->WTimer->isActive());
}

TEST_F(TerminalSession, EndOfTheSessionClosesTheListedWindowsInOrder)
{
    StartSession();
    QStringList events;
    // The terminal's own session windows, found through their globals.
    TForm2 listing;
    TIOWatch io;
    TTask_Mon tasks;
    TRTC_Form rtc;
    Form2 = &listing;
    IOWatch = &io;
    Task_Mon = &tasks;
    RTC_Form = &rtc;
    CloseWatch closes(events);
    // Windows of other parts, found by their names.
    std::vector<std::unique_ptr<StandIn>> windows;
    for (const char* name : {"FormQPTX", "Form2", "CAM_PLATE_STATUS", "IOWatch", "FormKXRIO", "CANGateway", "Task_Mon",
                             "CAM_Editor", "RTC_Form", "Obj_Sel"}) {
        if (QWidget* own = FindOwn(name)) {
            closes.Watch(own);
            own->show();
            continue;
        }
        windows.push_back(std::make_unique<StandIn>(name, events));
        windows.back()->show();
    }
    HideWatch hide(m_window.get(), events);
    RunUntilIdentified([&] {
        // Offline first: the run still ends at the next pass.
        m_window->ToolButton12->trigger();
        EXPECT_EQ(TerminalOnline, 0);
        m_window->close();
    });
    // IOWatch, RTC_Form, Task_Mon, CANGateway and Form2 close before the terminal is hidden, and
    // the rest close after. This order differs from the order of creation, so it comes from the
    // session itself.
    EXPECT_EQ(events, QStringList({"IOWatch", "RTC_Form", "Task_Mon", "CANGateway", "Form2", "Terminal hidden",
                                   "CAM_Editor", "CAM_PLATE_STATUS", "FormKXRIO", "FormQPTX"}));
    EXPECT_TRUE(windows.back()->isVisible()); // the resources list is not a session window
    EXPECT_EQ(LinkOpen, 0);
    // The globals are cleared so later runs never reach these stack windows.
    Form2 = nullptr;
    IOWatch = nullptr;
    Task_Mon = nullptr;
    RTC_Form = nullptr;
}

TEST_F(TerminalSession, SecondTerminalCommandOnlyRaisesTheWindow)
{
    StartSession();
    int nested = 0;
    RunUntilIdentified([&] {
        // While a session is running, a second call returns at once instead of nesting a second
        // loop, so act still runs only once.
        RunTerminalSession(true); // returns at once
        ++nested;
        m_window->Close1->trigger();
    });
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(TerminalClosed, 1);
}

TEST_F(TerminalSession, QmzDisplayMirror)
{
    StartSession("qmz");
    RunUntilIdentified([&] {
        EXPECT_TRUE(m_window->TimerDisplay->isActive());
        // Calling the tick directly reads the board's display registers into the two lines without
        // waiting for the timer.
        m_window->TimerDisplayTimer();
        EXPECT_EQ(m_window->Line1->text(), QStringLiteral("QMZ02  READY"));
        EXPECT_EQ(m_window->Line2->text(), QStringLiteral("AUTO    0 PCS"));

        // Paused while the watch list's add dialog is open.
        WithUnit([](SimUnit& u) { u.Set(kRegBoardDisplay, 0x4142); });
        // While WatchAddActive is set, the tick leaves the lines unchanged; after it is cleared,
        // the newly set register value shows on the next tick.
        WatchAddActive = 1;
        m_window->TimerDisplayTimer();
        EXPECT_EQ(m_window->Line1->text(), QStringLiteral("QMZ02  READY"));
        WatchAddActive = 0;
        m_window->TimerDisplayTimer();
        EXPECT_TRUE(m_window->Line1->text().startsWith(QStringLiteral("AB")));

        // A failed read stops the timer until the next connect.
        RefuseAt(kRegBoardDisplay);
        m_window->TimerDisplayTimer();
        EXPECT_FALSE(m_window->TimerDisplay->isActive());
        ASSERT_NE(m_ui.Last(), nullptr);
        EXPECT_EQ(m_ui.Last()->text, kDisplayReadFailed);
        EXPECT_EQ(m_window->Line1->text(), kUnreadDisplayLine);
        EXPECT_EQ(m_window->Line2->text(), kUnreadDisplayLine);
        m_board.ClearFaults();
        // After the fault is cleared, going offline and back online restarts the display timer.
        m_window->ToolButton12Click();
        m_window->ToolButton12Click();
        EXPECT_TRUE(m_window->TimerDisplay->isActive());
        m_window->Close1->trigger();
    });
    EXPECT_FALSE(m_window->TimerDisplay->isActive());
}

TEST_F(TerminalSession, NewSessionStartsFromAnEmptyLogAndAnUnreadDisplay)
{
    // Two sessions run on the same window. The first leaves a red line in the log and its own
    // display text, and the second must show neither.
    StartSession("qmz");
    const QString lost = QStringLiteral("<< SYSTEM NOT RESPONDING. DISCONNECTED");
    RunUntilIdentified([&] {
        m_window->AppendTerminalLine(lost, TermColour::Red);
        m_window->Line1->setText(QStringLiteral("LAST SESSION"));
        m_window->Close1->trigger();
    });
    ASSERT_TRUE(m_window->MessageLines().contains(lost));
    QStringList lines;
    QString display;
    RunUntilIdentified([&] {
        lines = m_window->MessageLines();
        display = m_window->Line1->text();
        // A display the board left without text shows that nothing was read.
        WithUnit([](SimUnit& u) {
            // Every display register is zeroed, and the board then reads as blank; the tick must
            // show the unread text for a blank display, not empty lines.
            for (uint16_t r = 0; r < kBoardDisplayRegisters; ++r)
                u.Set(uint16_t(kRegBoardDisplay + r), 0);
        });
        m_window->TimerDisplayTimer();
        EXPECT_EQ(m_window->Line1->text(), kUnreadDisplayLine);
        EXPECT_EQ(m_window->Line2->text(), kUnreadDisplayLine);
        m_window->Close1->trigger();
    });
    // Both values were captured at the start of the second session, before its own activity.
    EXPECT_FALSE(lines.contains(lost)) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(display, QStringLiteral("LAST SESSION"));
}

} // namespace
