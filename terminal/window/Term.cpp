// The terminal window: its panes, the message window, the session it runs
// and what the session's loop shows on it.
#include "terminal/window/Term.h"

#include "platform/settings/Settings.h"
#include "link/BoardRegisters.h"
#include "link/BoardState.h"
#include "platform/Clock.h"
#include "platform/Named.h"
#include "platform/NamedWindows.h"
#include "platform/PanelStatusBar.h"
#include "platform/Pump.h"
#include "platform/ScreenCentre.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"
#include "terminal/window/BoardDisplay.h"
#include "terminal/iowatch/Iowatch1.h"
#include "terminal/clock/Rtc.h"
#include "terminal/tasks/Task_mon1.h"
#include "terminal/reply/TermReply.h"
#include "terminal/TerminalState.h"
#include "terminal/listing/Unit2.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

// The one terminal window; the destructor clears this pointer only while it still points at the
// window being destroyed.
TTerminal* Terminal = nullptr;

namespace {

constexpr int kClientWidth = 818;
constexpr int kClientHeight = 631;
constexpr int kSmallestSide = 200;
// WTimer only marks a watch batch as due every 20 ms; TimerDisplay reads the board display every
// 500 ms.
constexpr int kWatchIntervalMs = 20;
constexpr int kDisplayIntervalMs = 500;

const QString kIOWatchOfflineCaption = QStringLiteral("I/O Watch Window (OFFLINE)");

// The windows of other subsystems that live only in a session, closed after
// the terminal window is hidden when it ends.
constexpr NamedWindow kClosedAfterHiding[] = {NamedWindow::CAM_Editor, NamedWindow::CAM_PLATE_STATUS,
                                              NamedWindow::FormKXRIO, NamedWindow::FormQPTX};

QLabel* NameLabel(const char* name, QWidget* parent)
{
    // Name labels show kUnknownName until ShowBoardNames sets them, and can be selected to copy.
    auto* label = Named(new QLabel(kUnknownName, parent), name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLineEdit* DisplayLine(const char* name, QWidget* parent)
{
    auto* line = Named(new QLineEdit(kUnreadDisplayLine, parent), name);
    line->setReadOnly(true);
    // At most kDisplayLineLength characters, the length of one board display line.
    line->setMaxLength(kDisplayLineLength);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setBold(true);
    font.setPointSize(12);
    line->setFont(font);
    line->setFrame(false);
    line->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: #0000A0; }"));
    return line;
}

} // namespace

// A top-level window that stays on top; no minimize button is asked for.
TTerminal::TTerminal(QWidget* parent)
    : ShownWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Terminal"));
    setWindowTitle(QStringLiteral("Terminal Window"));
    setMinimumSize(kSmallestSide, kSmallestSide);

    WTimer = Named(new QTimer(this), "WTimer");
    WTimer->setInterval(kWatchIntervalMs);
    connect(WTimer, &QTimer::timeout, this, &TTerminal::WTimerTimer);
    TimerDisplay = Named(new QTimer(this), "TimerDisplay");
    TimerDisplay->setInterval(kDisplayIntervalMs);
    connect(TimerDisplay, &QTimer::timeout, this, &TTerminal::TimerDisplayTimer);
    // m_wake is connected to nothing: it only delivers a timer event that ends Pump's wait for
    // events.
    m_wake = new QTimer(this);
    m_wake->setSingleShot(true);
    m_wake->setTimerType(Qt::PreciseTimer);
    // Placed when it is made, as the program's other windows stand then (their
    // frames count in the centring), not when its contents are built.
    resize(kClientWidth, kClientHeight);
    CentreOnScreen(this);

    // The widgets are built through StartContents, so methods that touch them call EnsureContents
    // first and ClearWatchLists checks ContentsBuilt.
    StartContents([this] { BuildContents(); });
}

void TTerminal::BuildContents()
{
    BuildToolBar();
    Splitter1 = Named(new QSplitter(Qt::Horizontal, this), "Splitter1");
    auto* left = Named(new QWidget(Splitter1), "Panel1");
    auto* right = Named(new QWidget(Splitter1), "Panel2");
    BuildLeftPane(left);
    BuildRightPane(right);
    Splitter1->addWidget(left);
    Splitter1->addWidget(right);
    // The left pane takes three parts of any extra width to the right pane's one, starting at 560
    // and 250 pixels.
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({560, 250});
    setCentralWidget(Splitter1);

    // Three status panels of 120, 80 and 50 pixels: panel 0 holds the connection text and panel 2
    // the board status.
    StatusBar1 = Named(new PanelStatusBar({120, 80, 50}, 1, this), "StatusBar1");
    StatusBar1->setToolTip(QStringLiteral("Shows the drive  & connection status"));
    setStatusBar(StatusBar1);
    BuildMenus();
    BuildPopups();

    TermMsg->clear();
}

TTerminal::~TTerminal()
{
    RemoveTerminalView(this);
    if (Terminal == this)
        Terminal = nullptr;
}

void TTerminal::BuildLeftPane(QWidget* pane)
{
    Edit1 = Named(new QLineEdit(pane), "Edit1");
    Edit1->setToolTip(QStringLiteral("Type a command to send"));
    QFont bold = Edit1->font();
    bold.setBold(true);
    Edit1->setFont(bold);
    QPalette palette = Edit1->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    Edit1->setPalette(palette);
    BitBtn1 = Named(new QPushButton(QStringLiteral("&Send"), pane), "BitBtn1");
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TTerminal::BitBtn1Click);
    // Enter in the command line sends, as the form's default button does.
    connect(Edit1, &QLineEdit::returnPressed, BitBtn1, &QPushButton::click);

    TermMsg = Named(new QPlainTextEdit(pane), "TermMsg");
    TermMsg->setReadOnly(true);
    TermMsg->setLineWrapMode(QPlainTextEdit::NoWrap);
    // No wrapping, so long lines scroll sideways; both scroll bars stay visible.
    TermMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TermMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TermMsg->setFont(bold);
    // With a custom policy the widget signals customContextMenuRequested instead of showing its
    // default menu; ListBox1 is set the same way.
    TermMsg->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* names = Panel3 = Named(new QWidget(pane), "Panel3");
    auto* grid = new QGridLayout(names);
    grid->setContentsMargins(4, 2, 4, 2);
    // Each row: a caption in column 0 and a bold, selectable name label in column 1, which takes
    // the spare width.
    const auto addName = [&](int row, const QString& caption, QLabel*& label, const char* name) {
        grid->addWidget(new QLabel(caption, names), row, 0);
        label = NameLabel(name, names);
        grid->addWidget(label, row, 1);
    };
    addName(0, QStringLiteral("Board:"), BRDNAME, "BRDNAME");
    addName(1, QStringLiteral("Boot:"), BOOTNAME, "BOOTNAME");
    addName(2, QStringLiteral("Firmware:"), FWNAME, "FWNAME");
    addName(3, QStringLiteral("Application:"), APPNAME, "APPNAME");
    grid->setColumnStretch(1, 1);

    auto* line = new QHBoxLayout;
    line->addWidget(Edit1, 1);
    line->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(line);
    layout->addWidget(TermMsg, 1);
    layout->addWidget(names);
}

void TTerminal::BuildRightPane(QWidget* pane)
{
    ToolBar2 = Named(new QToolBar(pane), "ToolBar2");
    // Each watch tool is a named toolbar action whose triggered signal calls the given member.
    const auto watchTool = [&](const char* name, const QString& caption, const QString& hint, void (TTerminal::*handler)()) {
        QAction* action = Named(ToolBar2->addAction(caption), name);
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    WatchAdd = watchTool("WatchAdd", QStringLiteral("Add"), QStringLiteral("Add Item"), &TTerminal::WatchAddClick);
    WatchDel = watchTool("WatchDel", QStringLiteral("Del"), QStringLiteral("Delete selected item"), &TTerminal::WatchDelClick);
    // Change and a double click in ListBox1 both run ListBox1DblClick.
    WatchChange = watchTool("WatchChange", QStringLiteral("Change"), QStringLiteral("Change Selected Item Value"),
                            &TTerminal::ListBox1DblClick);
    WatchOpen = watchTool("WatchOpen", QStringLiteral("Open"), QStringLiteral("Open Item Watched List"),
                          &TTerminal::WatchOpenClick);
    WatchSave = watchTool("WatchSave", QStringLiteral("Save"), QStringLiteral("Save Item Watched List"),
                          &TTerminal::WatchSaveClick);
    // Save starts disabled; WatchListChanged enables it once the list has items.
    WatchSave->setEnabled(false);

    ListBox1 = Named(new QListWidget(pane), "ListBox1");
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TTerminal::ListBox1DblClick);
    BufList = Named(new QListWidget(pane), "BufList");
    // BufList is never shown: it holds the chosen names, row for row with ListBox1.
    BufList->hide();
    WatchStatus = Named(new QLabel(pane), "WatchStatus");
    WatchStatus->setWordWrap(true);
    // Hidden until ShowWatchStatus gets a non-empty text.
    WatchStatus->hide();

    PanelDisplay = Named(new QWidget(pane), "PanelDisplay");
    PanelDisplay->setAutoFillBackground(true);
    QPalette blue = PanelDisplay->palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 160));
    PanelDisplay->setPalette(blue);
    Line1 = DisplayLine("Line1", PanelDisplay);
    Line2 = DisplayLine("Line2", PanelDisplay);
    auto* display = new QVBoxLayout(PanelDisplay);
    display->setContentsMargins(8, 8, 8, 8);
    display->addWidget(Line1);
    display->addWidget(Line2);

    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(ToolBar2);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(BufList);
    layout->addWidget(WatchStatus);
    layout->addWidget(PanelDisplay);
}

// The session.

void TTerminal::RunSession(bool debugEnabled)
{
    // A new session starts from an empty log and a display that shows nothing
    // read yet, so no text of the last session stays under the new one.
    EnsureContents();
    ToolButton6Click();
    ShowUnreadDisplay();
    // The loop is local to this call, so m_loop points at it only while the session runs and is
    // reset to null afterwards.
    TerminalLoop loop(*this, TheClock(), [this](int waitMs) { Pump(waitMs); });
    m_loop = &loop;
    // When Start fails no pass runs and Finish is not called; otherwise passes run until Chiudi
    // sets TerminalClosed.
    if (loop.Start(debugEnabled)) {
        while (TerminalClosed == 0)
            loop.RunPass();
        loop.Finish();
    }
    m_loop = nullptr;
}

// Pumps the message queue once; when nothing is due, it first waits for an
// event, at most until the next status poll is due, so an idle terminal
// sleeps instead of spinning.
void TTerminal::Pump(int waitMs)
{
    // waitMs 0 only handles pending events; a positive wait arms m_wake so the wait ends by then,
    // for example after 15 ms at the latest for 15; a negative wait blocks until some event comes.
    if (waitMs == 0) {
        ProcessMessages();
        return;
    }
    if (waitMs > 0)
        m_wake->start(waitMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Stopped after every wait, so a timer armed for an earlier wait never fires into a later one.
    m_wake->stop();
}

void RunTerminalSession(bool debugEnabled)
{
    // Without a window nothing runs; while a session is still open the window is only brought
    // forward, so no second loop nests inside the first.
    if (!Terminal)
        return;
    if (TerminalClosed == 0) {
        Terminal->raise();
        Terminal->activateWindow();
        return;
    }
    Terminal->RunSession(debugEnabled);
}

// The message window.

void TTerminal::AppendTerminalLine(const QString& line, TermColour colour)
{
    EnsureContents();
    QTextCursor cursor(TermMsg->document());
    cursor.movePosition(QTextCursor::End);
    // A new block is added only when there is text already, so the first line does not follow an
    // empty one.
    if (!TermMsg->document()->isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    // The colour's value is taken as a QRgb.
    format.setForeground(QColor(QRgb(uint32_t(colour))));
    cursor.insertText(line, format);
    // The view's cursor moves to the end so the newest line scrolls into sight.
    TermMsg->moveCursor(QTextCursor::End);
    TermMsg->ensureCursorVisible();
}

QStringList TTerminal::MessageLines() const
{
    EnsureContents();
    QStringList lines;
    // A QTextDocument always holds one block, so an empty log is returned as no lines rather than
    // one empty line.
    if (TermMsg->document()->isEmpty())
        return lines;
    for (QTextBlock block = TermMsg->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

void TTerminal::ToolButton6Click()
{
    EnsureContents();
    TermMsg->clear();
    // Clearing the log also restarts the terminal's line counter.
    ResetTerminalLineCounter();
}

void TTerminal::ClearWindow1Click() { ToolButton6Click(); }

void TTerminal::SelectAll1Click()
{
    EnsureContents();
    TermMsg->selectAll();
}

void TTerminal::CopyToClipboard1Click()
{
    EnsureContents();
    TermMsg->copy();
}

void TTerminal::SaveToTextFile1Click()
{
    QString path;
    if (!AskSaveFile(FileRequest(QStringLiteral("Save to Text File"), QStringLiteral("Text Files|*.txt"), QStringLiteral("txt")), path))
        return;
    // Writes the log's lines as they appear, one per text block.
    if (!WriteTextLines(path, MessageLines()))
        ShowMessage(QStringLiteral("Error Saving File!"), kCaptionMessage, MsgIcon::Error);
}

// Timers.

void TTerminal::WTimerTimer()
{
    // The timer only raises the flag and the session's loop runs the batch; with no items the flag
    // is left as it is.
    if (WatchCount != 0)
        WatchRefreshDue = 1;
}

void TTerminal::TimerDisplayTimer()
{
    // No display read while names are being picked, while the board is in boot mode or while the
    // terminal is offline.
    if (WatchAddActive == 1 || (BoardStatusWord & kStatusBootMode) || TerminalOnline != 1)
        return;
    QString first, second;
    if (ReadBoardDisplay(first, second) == 0) {
        EnsureContents();
        // A line the board left without text shows that nothing was read.
        Line1->setText(first.isEmpty() ? kUnreadDisplayLine : first);
        Line2->setText(second.isEmpty() ? kUnreadDisplayLine : second);
        return;
    }
    // On a failed read the timer stops, so the error shows once, and both lines go back to the
    // unread text.
    TimerDisplay->stop();
    ShowMessage(kDisplayReadFailed, kCaptionMessage, MsgIcon::Error);
    ShowUnreadDisplay();
}

void TTerminal::ShowUnreadDisplay()
{
    EnsureContents();
    Line1->setText(kUnreadDisplayLine);
    Line2->setText(kUnreadDisplayLine);
}

// Form events.

void TTerminal::Chiudi()
{
    // TerminalClosed 1 ends the passes in RunSession; both timers stop and the watch timer is
    // marked inactive, so UpdateWatchFromReply no longer takes replies.
    TerminalClosed = 1;
    WTimer->stop();
    WatchTimerActive = 0;
    TimerDisplay->stop();
    CloseWindowNamed(NamedWindow::FormXOLDirCMD);
    CloseWindowNamed(NamedWindow::VCustomTarvo);
}

void TTerminal::closeEvent(QCloseEvent* event)
{
    // The session's loop hides the window when it ends.
    event->ignore();
    Chiudi();
}

void TTerminal::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    Mostra();
}

void TTerminal::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TTerminal::FormResize()
{
    // Beside setMinimumSize, each side below kSmallestSide pixels is grown back to it.
    if (width() < kSmallestSide)
        resize(kSmallestSide, height());
    if (height() < kSmallestSide)
        resize(width(), kSmallestSide);
}

// What the session's loop shows.

void TTerminal::ShowBoardStatusText(const QString& text)
{
    EnsureContents();
    StatusBar1->SetPanelText(2, text);
}

void TTerminal::SetConnectionText(const QString& text)
{
    EnsureContents();
    StatusBar1->SetPanelText(0, text);
}

QString TTerminal::CommandLine()
{
    EnsureContents();
    return Edit1->text();
}

void TTerminal::SetCommandLine(const QString& text)
{
    EnsureContents();
    Edit1->setText(text);
}

void TTerminal::ClearWatchLists()
{
    // Lists not built yet are empty.
    if (!ContentsBuilt())
        return;
    ListBox1->clear();
    BufList->clear();
}

void TTerminal::ClearBoardStatus()
{
    EnsureContents();
    StatusBar1->SetPanelText(2, QString());
}

void TTerminal::ShowBoardNames(const BoardNames& names)
{
    EnsureContents();
    BRDNAME->setText(names.board);
    BOOTNAME->setText(names.boot);
    FWNAME->setText(names.firmware);
    APPNAME->setText(names.application);
}

void TTerminal::OfferConnect()
{
    EnsureContents();
    ConnectDisconnect1->setVisible(true);
    ToolButton12->setEnabled(true);
}

void TTerminal::SetConnectPressed(bool pressed)
{
    EnsureContents();
    ToolButton12->setChecked(pressed);
}

void TTerminal::SetDebugWindowEnabled(bool enabled)
{
    EnsureContents();
    Debug_Window->setEnabled(enabled);
}

void TTerminal::SetCanMenuEnabled(bool enabled)
{
    EnsureContents();
    StartStopKXRCANopenActivity1->setEnabled(enabled);
}

bool TTerminal::CanInterfaceStopped() const
{
    EnsureContents();
    // Bit 0 of the menu action's data is the answer.
    return StartStopKXRCANopenActivity1->data().toInt() & 1;
}

void TTerminal::SetWatchTimer(bool enabled)
{
    if (enabled)
        WTimer->start();
    else
        WTimer->stop();
}

void TTerminal::SetDisplayTimer(bool enabled)
{
    if (enabled)
        TimerDisplay->start();
    else
        TimerDisplay->stop();
}

bool TTerminal::MarkIOWatchOffline()
{
    // Only a visible I/O watch window is retitled as offline; the result tells whether it was.
    if (!IOWatch || !IOWatch->isVisible())
        return false;
    IOWatch->setWindowTitle(kIOWatchOfflineCaption);
    return true;
}

void TTerminal::ShowTerminal()
{
    show();
    raise();
    activateWindow();
}

void TTerminal::CloseSessionWindows()
{
    // The windows that live only in a session: these before the terminal
    // window is hidden, the others after it.
    for (QWidget* window : std::initializer_list<QWidget*>{IOWatch, RTC_Form, Task_Mon})
        CloseShownWindow(window);
    CloseWindowNamed(NamedWindow::CANGateway);
    CloseShownWindow(Form2);
    hide();
    for (const NamedWindow name : kClosedAfterHiding)
        CloseWindowNamed(name);
}

std::vector<QRect> TTerminal::PanelsOnScreen() const
{
    std::vector<QRect> panels;
    if (!isVisible())
        return panels;
    // The screen rectangles of the name panel and the status bar, each only while it is shown; a
    // hidden terminal gives none.
    for (const QWidget* panel : {static_cast<const QWidget*>(Panel3), static_cast<const QWidget*>(StatusBar1)})
        if (panel && panel->isVisible())
            panels.emplace_back(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    return panels;
}
