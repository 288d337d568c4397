// The error history and event history windows as the terminal's menu
// commands open them, against the simulated board: what they list, when they are shown,
// the wait window, the clear command and every box.
#include "sim/ErrorLogs.h"
#include "sim/EventRing.h"
#include "terminal/history/BoardHistory.h"
#include "terminal/history/Brdeventhistory1.h"
#include "terminal/history/Lista1.h"
#include "terminal/window/Term.h"
#include "terminal/window/WaitPlsForm1.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedUi.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <functional>

namespace {

// Watches a modal window: counts its showings and ends each one as soon as
// its own loop runs, or, given a wait window, as soon as that one is hidden.
class ModalWatch : public QObject {
public:
    // Filters both windows so that showings of the dialog and hidings of the wait window can be
    // seen.
    explicit ModalWatch(QDialog* dialog, QWidget* wait = nullptr) : m_dialog(dialog), m_wait(wait)
    {
        dialog->installEventFilter(this);
        if (wait)
            wait->installEventFilter(this);
    }
    // Removes the filters; the fixtures reset the watch before they delete the dialog it points
    // to.
    ~ModalWatch() override
    {
        m_dialog->removeEventFilter(this);
        if (m_wait)
            m_wait->removeEventFilter(this);
    }
    int shown = 0;
    std::function<void()> onShow;

protected:
    // Each Show of the dialog counts and runs onShow. With no wait window, an accept is queued at
    // once. With one, it is queued when the wait window hides while the dialog is visible. Returns
    // false, so each event still reaches its window.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_dialog && event->type() == QEvent::Show) {
            ++shown;
            if (onShow)
                onShow();
            if (!m_wait)
                Accept();
        }
        if (watched == m_wait && event->type() == QEvent::Hide && m_dialog->isVisible())
            Accept();
        return false;
    }

private:
    // Queued so that accept runs from the dialog's own modal loop rather than during the Show
    // event, before that loop has started.
    void Accept() { QMetaObject::invokeMethod(m_dialog, "accept", Qt::QueuedConnection); }

    QDialog* m_dialog;
    QWidget* m_wait;
};

QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

class ErrorsWindowOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    void SetUp() override {}
    void Start(const char* board, int targetBoard)
    {
        StartServices(GetParam(), board);
        Settings.TargetBoard = targetBoard;
        // The global list window gets one stale line, so the tests can see whether a read replaced
        // it or left it.
        Lista_Errori = new TLista_Errori;
        Lista_Errori->Lista->addItem(QStringLiteral("from before"));
        m_watch = std::make_unique<ModalWatch>(Lista_Errori);
        m_terminal = std::make_unique<TTerminal>();
        InstallTerminalView(m_terminal.get()); // as the program installs it
    }
    // The terminal goes first and the watch before the list window, so its filters come off a
    // window that still exists.
    void TearDown() override
    {
        m_terminal.reset();
        m_watch.reset();
        delete Lista_Errori;
        Lista_Errori = nullptr;
        ServicesBase::TearDown();
    }
    // Opens the error history as the menu command does.
    void BoardErrorsHistory() { m_terminal->BoardErrorsHistory1->trigger(); }
    std::unique_ptr<TTerminal> m_terminal;
    std::unique_ptr<ModalWatch> m_watch;
    ScriptedUi m_ui;
};

TEST_P(ErrorsWindowOnSim, TheLogReplacesTheListAndIsShownModally)
{
    Start("kxr", 0);
    BoardErrorsHistory();
    EXPECT_EQ(m_watch->shown, 1);
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    EXPECT_FALSE(Items(Lista_Errori->Lista).contains(QStringLiteral("from before")));
    EXPECT_FALSE(Lista_Errori->isVisible());
    // The simulated board's default log, newest first.
    EXPECT_EQ(Items(Lista_Errori->Lista),
              (QStringList{"LOW BATTERY at line 0000 on 07-03-2024 at 07:00:00",
                           "DIVIDE BY 0 at address 000120 on 06-03-2024 at 08:15:30",
                           "TOO MANY RET at line 0012 on 05-03-2024 at 10:04:09"}));
}

TEST_P(ErrorsWindowOnSim, TheQmzLogComesFromItsMemory)
{
    Start("qmz", 1);
    BoardErrorsHistory();
    EXPECT_EQ(m_watch->shown, 1);
    EXPECT_FALSE(Items(Lista_Errori->Lista).contains(QStringLiteral("from before")));
    EXPECT_EQ(Items(Lista_Errori->Lista).size(), 3);
    EXPECT_EQ(Items(Lista_Errori->Lista).last(), QStringLiteral("TOO MANY RET at line 0012 on 05-03-2024 at 10:04:09"));
}

// When the qmz memory read fails, the error box is all the user sees and the window is never
// shown.
TEST_P(ErrorsWindowOnSim, AFailedQmzReadSaysSoAndShowsNothing)
{
    Start("qmz", 1);
    RefuseAt(0x3096);
    BoardErrorsHistory();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to read buffer errors!")});
    EXPECT_EQ(m_ui.Last()->caption, kCaptionMessage);
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_EQ(m_watch->shown, 0);
}

// The 66-register read and then the 34-register read both fail. The message appears, yet the
// window is still shown with its old content.
TEST_P(ErrorsWindowOnSim, OtherBoardsShowThePreviousListAfterBothReadsFailed)
{
    Start("xol00ct", 2);
    RefuseAt(0x4020);
    BoardErrorsHistory();
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to read buffer errors!")});
    EXPECT_EQ(m_watch->shown, 1);
    EXPECT_EQ(Items(Lista_Errori->Lista), QStringList{QStringLiteral("from before")});
    int reads = 0;
    for (const SimRequest& r : Requests())
        reads += r.first == 0x4020 ? 1 : 0;
    EXPECT_GE(reads, 2) << "the 34-register read was tried too";
}

// The window does not shrink below 174 by 213. The button stays 90 pixels from the right edge when
// the window grows.
TEST_P(ErrorsWindowOnSim, TheWindowKeepsItsSmallestSize)
{
    Start("kxr", 0);
    Lista_Errori->show();
    Lista_Errori->resize(100, 100);
    EXPECT_GE(Lista_Errori->width(), 174);
    EXPECT_GE(Lista_Errori->height(), 213);
    Lista_Errori->resize(400, 300);
    EXPECT_EQ(Lista_Errori->BitBtn1->x(), Lista_Errori->width() - 90);
    Lista_Errori->hide();
}

INSTANTIATE_TEST_SUITE_P(Links, ErrorsWindowOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

class EventsWindowOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    // The qmz board is used for every events test. The watch is given the wait window, so it
    // accepts the event window only once the wait window hides.
    void SetUp() override
    {
        StartServices(GetParam(), "qmz");
        Settings.TargetBoard = 1;
        BrdEventHistory = new TBrdEventHistory;
        m_wait = std::make_unique<TWaitPlsForm>();
        WaitPlsForm = m_wait.get();
        m_watch = std::make_unique<ModalWatch>(BrdEventHistory, m_wait.get());
        m_terminal = std::make_unique<TTerminal>();
        InstallTerminalView(m_terminal.get()); // as the program installs it
    }
    // Same order as the error fixture: the watch is reset before the event window is deleted, and
    // the wait window last.
    void TearDown() override
    {
        m_terminal.reset();
        m_watch.reset();
        delete BrdEventHistory;
        BrdEventHistory = nullptr;
        m_wait.reset();
        ServicesBase::TearDown();
    }
    TBrdEventHistory& W() { return *BrdEventHistory; }
    void BoardEventHistory() { m_terminal->BoardEventHistory1->trigger(); }
    std::unique_ptr<TTerminal> m_terminal;
    std::unique_ptr<ModalWatch> m_watch;
    std::unique_ptr<TWaitPlsForm> m_wait;
    ScriptedUi m_ui;
};

TEST_P(EventsWindowOnSim, ShowingReadsTheRingBehindTheWaitWindow)
{
    bool waitShownAtStart = false;
    m_watch->onShow = [&] { waitShownAtStart = m_wait->isVisible(); };
    bool commandsOffered = false, closed = false, progressShown = true;
    int pumps = 0;
    // The hook runs at every message pump. Once the event window is visible, it checks that both
    // buttons are disabled and the progress bar shown. It also tries close and reject, to show
    // that the window ignores them while it reads.
    SetProcessMessagesHook([&] {
        if (!W().isVisible())
            return; // the pump before the window
        ++pumps;
        commandsOffered = commandsOffered || W().BitBtn1->isEnabled() || W().BitBtn2->isEnabled();
        progressShown = progressShown && W().ProgressBar1->isVisible();
        W().close();
        W().reject();
        closed = closed || !W().isVisible();
    });
    BoardEventHistory();
    EXPECT_EQ(m_watch->shown, 1);
    EXPECT_TRUE(waitShownAtStart);
    EXPECT_FALSE(m_wait->isVisible()) << "the event window closes the wait window";
    EXPECT_TRUE(m_ui.Messages().isEmpty());
    // At least one pump per word of the 640-word ring.
    EXPECT_GE(pumps, 640) << "messages are processed after every word";
    EXPECT_FALSE(commandsOffered);
    EXPECT_FALSE(closed) << "the window stays open while it reads";
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(W().ProgressBar1->isVisible());
    ASSERT_EQ(W().Lista->count(), 25);
    EXPECT_EQ(W().Lista->item(0)->text(), QStringLiteral("State      #130 on: 08-03-2024 at: 17:30:00"));
    // Class numbers: 0 for a state, 1 for an alarm, 2 for a warning.
    EXPECT_EQ(W().LineClass(0), 0);
    EXPECT_EQ(W().Lista->item(1)->text(), QStringLiteral("Alarm      #008 on: 08-03-2024 at: 11:47:33"));
    EXPECT_EQ(W().LineClass(1), 1);
    EXPECT_EQ(W().Lista->item(2)->text(), QStringLiteral("Warning #072 on: 08-03-2024 at: 10:18:05"));
    EXPECT_EQ(W().LineClass(2), 2);
}

TEST_P(EventsWindowOnSim, LinesAreDrawnInTheirClassColour)
{
    SetProcessMessagesHook(nullptr);
    W().show();
    QCoreApplication::sendPostedEvents(&W()); // the read
    W().resize(460, 420);
    ASSERT_GE(W().Lista->count(), 3);
    // The list lays its lines out from the event loop; no loop has run here.
    W().Lista->doItemsLayout();
    // Grabs the list's viewport and looks for an exact pixel colour inside each row's rectangle.
    const QImage image = W().Lista->viewport()->grab().toImage();
    const auto hasColour = [&](int row, QRgb colour) {
        const QRect rect = W().Lista->visualItemRect(W().Lista->item(row));
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if (image.pixel(x, y) == colour)
                    return true;
        return false;
    };
    EXPECT_EQ(W().Lista->visualItemRect(W().Lista->item(0)).height(), 15);
    EXPECT_TRUE(hasColour(0, qRgb(0, 0, 255))) << "a state in blue";
    EXPECT_TRUE(hasColour(1, qRgb(255, 0, 0))) << "an alarm in red";
    EXPECT_TRUE(hasColour(2, qRgb(0, 128, 0))) << "a warning in green";
    EXPECT_FALSE(hasColour(1, qRgb(0, 0, 255)));
    W().close();
}

TEST_P(EventsWindowOnSim, AFailedReadSaysSoAndShowsAnEmptyList)
{
    BoardEventHistory();
    // A first read fills the list, so that an empty list after the failed read proves it was
    // cleared.
    ASSERT_GT(W().Lista->count(), 0);
    SimFaultSpec fault{SimFault::Exception, SimFaultSpec::kAlways};
    fault.onlyRegister = 0x3096;
    m_board.InjectFault(fault);
    BoardEventHistory();
    // The failed read still shows the window, a second time, with an empty list and the wait
    // window gone.
    EXPECT_EQ(m_ui.Messages(), QStringList{QStringLiteral("Unable to read NVRAM Content!")});
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_EQ(m_watch->shown, 2);
    EXPECT_EQ(W().Lista->count(), 0);
    EXPECT_FALSE(m_wait->isVisible());
}

TEST_P(EventsWindowOnSim, ClearHistoryAsksFirst)
{
    BoardEventHistory();
    const int lines = W().Lista->count();
    m_board.ClearLog();
    // Answering No sends nothing and leaves the list as it was. Yes sends one write of 0x8000 to
    // 0x401F, empties the list and reports success.
    m_ui.messageAnswers.enqueue(MsgResult::No);
    W().BitBtn1->click();
    ASSERT_EQ(m_ui.Messages(),
              QStringList{QStringLiteral("Are you sure to clear Events History? (operation cannot be undone)")});
    EXPECT_EQ(m_ui.Last()->caption, kCaptionRequest);
    EXPECT_EQ(m_ui.Last()->buttons, MsgButtons::YesNo);
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Warning);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(W().Lista->count(), lines);

    m_ui.messageAnswers.enqueue(MsgResult::Yes);
    W().BitBtn1->click();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Events History cleared!"));
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Information);
    EXPECT_EQ(W().Lista->count(), 0);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].first, 0x401F);
    EXPECT_EQ(Requests()[0].values, std::vector<uint16_t>{0x8000});

    BoardEventHistory();
    EXPECT_EQ(W().Lista->count(), 0) << "the board's ring is empty now";
}

TEST_P(EventsWindowOnSim, ClearingWithTheLinkDownKeepsTheList)
{
    BoardEventHistory();
    const int lines = W().Lista->count();
    // The link points where no board can be: a stopped board would free its
    // pseudo-terminal or TCP port for another program's board to take.
    CloseComm();
    // Port 1 and serial port 250 stand where no board answers, so the clear fails and the list
    // keeps its lines.
    if (GetParam() == Link::Tcp)
        Settings.TcpPort = 1;
    else
        Settings.ComPort = 250;
    m_ui.messageAnswers.enqueue(MsgResult::Yes);
    W().BitBtn1->click();
    EXPECT_EQ(m_ui.Messages().last(), QStringLiteral("Unable to clear Events History!"));
    EXPECT_EQ(m_ui.Last()->icon, MsgIcon::Error);
    EXPECT_EQ(W().Lista->count(), lines);
}

// Both event-window tests and error-window tests run over each link.
INSTANTIATE_TEST_SUITE_P(Links, EventsWindowOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
