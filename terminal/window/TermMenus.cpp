// The terminal window's toolbar, menus and popups, which of their items each
// board type offers, and the handlers that open other windows.
#include "terminal/window/Term.h"

#include "platform/settings/Settings.h"
#include "platform/BoxOwner.h"
#include "platform/MenuItems.h"
#include "platform/NamedWindows.h"
#include "platform/Pump.h"
#include "platform/ToolIcons.h"
#include "platform/UiService.h"
#include "terminal/history/Brdeventhistory1.h"
#include "terminal/iowatch/Iowatch1.h"
#include "terminal/clock/Rtc.h"
#include "terminal/tasks/Task_mon1.h"
#include "terminal/TerminalState.h"
#include "terminal/window/WaitPlsForm1.h"

#include <QAction>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// Width and height in pixels that Tool fixes on every toolbar button's widget, so captions of
// different lengths still give buttons of one size.
constexpr int kButtonWidth = 59;
constexpr int kButtonHeight = 52;

// Adds an item named name to menu and connects it to handler on form; the default empty key
// sequence leaves the item with no shortcut.
QAction* Item(QMenu* menu, const char* name, const QString& caption, TTerminal* form, void (TTerminal::*handler)(),
              const QKeySequence& shortcut = {})
{
    return AddMenuItem(menu, name, caption, form, handler, shortcut);
}

} // namespace

// Adds an action to ToolBar1, so BuildToolBar must create ToolBar1 before the first call. The
// action and the button widget Qt makes for it get the same object name. Its triggered signal
// calls handler, and for a checkable action that signal comes after Qt has already flipped the
// checked state.
QAction* TTerminal::Tool(const char* name, const QString& caption, const QString& hint, const char* icon,
                         void (TTerminal::*handler)())
{
    QAction* action = ToolBar1->addAction(ToolIcon(icon), caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    // widgetForAction can return null; an action with no widget keeps its default size.
    if (QWidget* button = ToolBar1->widgetForAction(action)) {
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(kButtonWidth, kButtonHeight);
    }
    connect(action, &QAction::triggered, this, handler);
    return action;
}

// The order of the Tool calls is the left-to-right order of the buttons. Unnamed separators split
// them into groups: program control, applications, clear, debug windows, connect and close.
void TTerminal::BuildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    SetToolBarLook(ToolBar1, QSize(32, 32), Qt::ToolButtonTextUnderIcon);
    // Zero spacing and zero margins let the fixed-size buttons sit edge to edge.
    ToolBar1->layout()->setSpacing(0);
    ToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
    // The captions fit the narrow buttons in a small font.
    QFont font = ToolBar1->font();
    font.setPixelSize(10);
    ToolBar1->setFont(font);
    addToolBar(ToolBar1);

    ToolButton1 = Tool("ToolButton1", QStringLiteral("Break"), QStringLiteral("Break program execution"),
                       "media-playback-pause", &TTerminal::ToolButton1Click);
    ToolButton3 = Tool("ToolButton3", QStringLiteral("Start"), QStringLiteral("Start program execution from the beginning"),
                       "media-playback-start", &TTerminal::ToolButton3Click);
    ToolButton7 = Tool("ToolButton7", QStringLiteral("Step"), QStringLiteral("Execute one program instruction"),
                       "go-next", &TTerminal::ToolButton7Click);
    ToolButton2 = Tool("ToolButton2", QStringLiteral("Continue"), QStringLiteral("Continue program execution"),
                       "media-seek-forward", &TTerminal::ToolButton2Click);
    ToolButton16 = Tool("ToolButton16", QStringLiteral("Reset"), QStringLiteral("Reset Board"), "view-refresh",
                        &TTerminal::ToolButton16Click);
    // This separator is kept as ToolButton4 so that Mostra can hide it together with the carousel
    // and labelling buttons. The other separators are not stored, so they stay visible on every
    // board.
    ToolButton4 = ToolBar1->addSeparator();
    ToolButton4->setObjectName(QStringLiteral("ToolButton4"));
    ButtonCarousel = Tool("ButtonCarousel", QStringLiteral("HVSK"), QStringLiteral("Open the carousel window"),
                          "media-optical", &TTerminal::ButtonCarouselClick);
    ButtonQPTX = Tool("ButtonQPTX", QStringLiteral("QPTX"), QStringLiteral("Open the labelling-machine panel"),
                      "printer", &TTerminal::ButtonQPTXClick);
    ToolBar1->addSeparator();
    ToolButton6 = Tool("ToolButton6", QStringLiteral("Clear"), QStringLiteral("Clear message window"), "edit-clear",
                       &TTerminal::ToolButton6Click);
    ToolBar1->addSeparator();
    ToolButton9 = Tool("ToolButton9", QStringLiteral("Resources"), QStringLiteral("Show Resource List"),
                       "document-properties", &TTerminal::ToolButton9Click);
    Debug_Window = Tool("Debug_Window", QStringLiteral("Debug"), QStringLiteral("Open Debug Window"), "text-x-generic",
                        &TTerminal::Debug_WindowClick);
    ToolButton17 = Tool("ToolButton17", QStringLiteral("I/O Watch"), QStringLiteral("Open/Close IO Watch Window"),
                        "utilities-system-monitor", &TTerminal::ToolButton17Click);
    // Checked while the I/O watch window is open. ToolButton17Click sets it from IOWatch, and
    // ReleaseIOWatchButton clears it when that window closes.
    ToolButton17->setCheckable(true);
    ToolBar1->addSeparator();
    ToolButton12 = Tool("ToolButton12", QStringLiteral("Connect"), QStringLiteral("Connect/Disconnect to the driver"),
                        "network-wired", &TTerminal::ToolButton12Click);
    // The Connect button is checkable, so a click flips its pressed state before ToolButton12Click
    // runs. The handler then sets the state through SetConnectPressed when no loop is running.
    ToolButton12->setCheckable(true);
    ToolBar1->addSeparator();
    ToolButton11 = Tool("ToolButton11", QStringLiteral("Close"), QStringLiteral("Close Terminal Window"),
                        "system-log-out", &TTerminal::ToolButton11Click);
}

// Builds the File, Action and Debug menus, plus View as a submenu of Debug, and stores each item
// in the member that Mostra shows or hides by board. The shortcuts are F2 for Clear, F4 to F7 for
// program control and F9 for the listing. This must run after BuildToolBar because its last line
// reaches ToolButton12.
void TTerminal::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    ConnectDisconnect1 = Item(file, "ConnectDisconnect1", QStringLiteral("Connect/&Disconnect"), this,
                              &TTerminal::ConnectDisconnect1Click);
    file->addSeparator();
    ClearWindow1 = Item(file, "ClearWindow1", QStringLiteral("Clear &Window"), this, &TTerminal::ClearWindow1Click,
                        QKeySequence(Qt::Key_F2));
    Close1 = Item(file, "Close1", QStringLiteral("&Close Window"), this, &TTerminal::Close1Click);

    QMenu* action = menuBar()->addMenu(QStringLiteral("&Action"));
    action->setObjectName(QStringLiteral("Action1"));
    Break1 = Item(action, "Break1", QStringLiteral("&Break"), this, &TTerminal::Break1Click, QKeySequence(Qt::Key_F4));
    Start1 = Item(action, "Start1", QStringLiteral("S&tart"), this, &TTerminal::Start1Click, QKeySequence(Qt::Key_F6));
    Step1 = Item(action, "Step1", QStringLiteral("Ste&p"), this, &TTerminal::Step1Click, QKeySequence(Qt::Key_F7));
    Continue1 = Item(action, "Continue1", QStringLiteral("C&ontinue"), this, &TTerminal::Continue1Click,
                     QKeySequence(Qt::Key_F5));
    Reset1 = Item(action, "Reset1", QStringLiteral("&Reset Board"), this, &TTerminal::Reset1Click);

    QMenu* debug = menuBar()->addMenu(QStringLiteral("&Debug"));
    debug->setObjectName(QStringLiteral("Debug1"));
    Resource1 = Item(debug, "Resource1", QStringLiteral("&Resource List"), this, &TTerminal::Resource1Click);
    ShowLSTFile1 = Item(debug, "ShowLSTFile1", QStringLiteral("&Show .LST File"), this, &TTerminal::ShowLSTFile1Click,
                        QKeySequence(Qt::Key_F9));
    debug->addSeparator();
    ThreadWindingApplication1 = Item(debug, "ThreadWindingApplication1", QStringLiteral("Thread Winding Application"),
                                     this, &TTerminal::ThreadWindingApplication1Click);
    CarouselApplication1 = Item(debug, "CarouselApplication1", QStringLiteral("Carousel Application"), this,
                                &TTerminal::CarouselApplication1Click);
    LabellingMachine1 = Item(debug, "LabellingMachine1", QStringLiteral("Labelling Machine Application"), this,
                             &TTerminal::LabellingMachine1Click);
    DirectCommands1 = Item(debug, "DirectCommands1", QStringLiteral("Direct Commands && Status"), this,
                           &TTerminal::DirectCommands1Click);
    FeedbackTuning1 = Item(debug, "FeedbackTuning1", QStringLiteral("Feedback Tuning"), this,
                           &TTerminal::FeedbackTuning1Click);
    debug->addSeparator();
    CANopenGateway1 = Item(debug, "CANopenGateway1", QStringLiteral("CANopen Gateway"), this,
                           &TTerminal::CANopenGateway1Click);
    CANopenNetworkScan1 = Item(debug, "CANopenNetworkScan1", QStringLiteral("CANopen Network Scan"), this,
                               &TTerminal::CANopenNetworkScan1Click);
    ViewIOMonitor1 = Item(debug, "ViewIOMonitor1", QStringLiteral("I/O Monitor"), this, &TTerminal::ViewIOMonitor1Click);
    Task1 = Item(debug, "Task1", QStringLiteral("Tasks Monitor"), this, &TTerminal::Task1Click);
    StartStopKXRCANopenActivity1 = Item(debug, "StartStopKXRCANopenActivity1", QStringLiteral("Stop KXR CAN Interface"),
                                        this, &TTerminal::StartStopKXRCANopenActivity1Click);
    // The data starts at 0, which under the Tag rule in the header means the CAN interface has not
    // been stopped by the user. The item also starts disabled.
    StartStopKXRCANopenActivity1->setData(0);
    StartStopKXRCANopenActivity1->setEnabled(false);

    // View belongs to the Debug menu, not to the menu bar.
    QMenu* view = debug->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View1"));
    BoardErrorsHistory1 = Item(view, "BoardErrorsHistory1", QStringLiteral("Board Errors History"), this,
                               &TTerminal::BoardErrorsHistory1Click);
    BoardEventHistory1 = Item(view, "BoardEventHistory1", QStringLiteral("Board Events History"), this,
                              &TTerminal::BoardEventHistory1Click);
    BoardRTC1 = Item(view, "BoardRTC1", QStringLiteral("Board RTC"), this, &TTerminal::BoardRTC1Click);
    BoardDisplay1 = Item(view, "BoardDisplay1", QStringLiteral("Board Display"), this, &TTerminal::BoardDisplay1Click);
    debug->addSeparator();
    CustomWindow1 = Item(debug, "CustomWindow1", QStringLiteral("Custom Window"), this, &TTerminal::CustomWindow1Click);

    // Until a session offers it.
    ConnectDisconnect1->setVisible(false);
    // Both this line and ToolButton12 need ToolBar1 to exist already.
    ToolButton12->setEnabled(false);
}

// Builds the two context menus. PopupMenu2 serves the message window and PopupMenu1 serves the
// watch list. Their items are not kept in members because nothing hides or disables them. TermMsg
// and ListBox1 must already be built, since their signals are connected here. Qt emits
// customContextMenuRequested only when a widget's context-menu policy is Qt::CustomContextMenu.
void TTerminal::BuildPopups()
{
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Item(PopupMenu2, "SelectAll1", QStringLiteral("Select All"), this, &TTerminal::SelectAll1Click);
    Item(PopupMenu2, "CopyToClipboard1", QStringLiteral("Copy to Clipboard"), this, &TTerminal::CopyToClipboard1Click);
    PopupMenu2->addSeparator();
    Item(PopupMenu2, "SaveToTextFile1", QStringLiteral("Save to Text File"), this, &TTerminal::SaveToTextFile1Click);
    // For a scroll area the signal gives a position relative to its viewport, so the viewport maps
    // that position to the screen.
    connect(TermMsg, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(TermMsg->viewport()->mapToGlobal(at)); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Item(PopupMenu1, "AddItem1", QStringLiteral("Add Item"), this, &TTerminal::WatchAddClick);
    Item(PopupMenu1, "DeleteItem1", QStringLiteral("Delete Item"), this, &TTerminal::WatchDelClick);
    Item(PopupMenu1, "ClearAll1", QStringLiteral("Delete All"), this, &TTerminal::ClearAll1Click);
    // Change runs the same handler as a double-click on the list.
    Item(PopupMenu1, "Change1", QStringLiteral("Change"), this, &TTerminal::ListBox1DblClick);
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(at)); });
}

// Which items each board type offers.
void TTerminal::Mostra()
{
    // Builds the panes, toolbar and menus first, so none of the item pointers used below is still
    // null.
    EnsureContents();
    const uint32_t board = Settings.TargetBoard;
    // Any TargetBoard value other than 0, 1 or 2 leaves all three flags false and hides every item
    // that belongs to one board type. For example, with board 1 (qmz) the carousel and labelling
    // items, their separator and the XOL-only items are hidden, while RTC, the display mirror and
    // the event history are shown.
    const bool kxr = board == 0, qmz = board == 1, xol = board == 2;
    for (QAction* item : {CarouselApplication1, ButtonCarousel, ToolButton4, LabellingMachine1, ButtonQPTX})
        item->setVisible(kxr);
    for (QAction* item : {FeedbackTuning1, DirectCommands1, ThreadWindingApplication1})
        item->setVisible(xol);
    // The CANopen gateway and the CAN-interface item are shown whatever the board type.
    CANopenGateway1->setVisible(true);
    StartStopKXRCANopenActivity1->setVisible(true);
    BoardRTC1->setVisible(kxr || qmz);
    PanelDisplay->setVisible(qmz);
    BoardEventHistory1->setVisible(qmz);
    // BoardDisplay1 is hidden on every board type.
    BoardDisplay1->setVisible(false);
    WatchRefreshDue = 0;
}

// Session commands.

void TTerminal::ToolButton12Click()
{
    // Without a loop there is no session to connect. The else branch only releases the button that
    // the click pressed. After ToggleConnection, a TerminalOnline value of 1 means this click
    // connected. A click that disconnects leaves the last display lines as they were.
    if (m_loop) {
        m_loop->ToggleConnection();
        // A connect shows nothing of the last connection's display until the board's is read.
        if (TerminalOnline == 1)
            ShowUnreadDisplay();
    } else
        SetConnectPressed(false);
}

// The menu item takes the same path as the button, including the release when no session runs.
void TTerminal::ConnectDisconnect1Click() { ToolButton12Click(); }

// This only sets the flag. The running session sees it and ends, and the window is hidden before
// RunSession returns. Close1Click does the same.
void TTerminal::ToolButton11Click() { TerminalClosed = 1; }

void TTerminal::Close1Click() { TerminalClosed = 1; }

// Program control: the Action menu runs the toolbar's commands.
void TTerminal::Break1Click() { ToolButton1Click(); }
// These handlers run the toolbar handlers defined with the typed command, so the menu and the
// buttons share one implementation.
void TTerminal::Start1Click() { ToolButton3Click(); }
void TTerminal::Step1Click() { ToolButton7Click(); }
void TTerminal::Continue1Click() { ToolButton2Click(); }
void TTerminal::Reset1Click() { ToolButton16Click(); }

// Windows of the terminal and of the other parts.

void TTerminal::Resource1Click() { ShowWindowNamed(NamedWindow::Obj_Sel); }
// The Resources button and the Resource List menu item open the same named window.
void TTerminal::ToolButton9Click() { Resource1Click(); }
// The .LST menu item and the Debug button run the same listing command.
void TTerminal::ShowLSTFile1Click() { RunListingCommand(); }
void TTerminal::Debug_WindowClick() { RunListingCommand(); }

// The button ends up checked exactly when IOWatch is not null. So a click on the pressed button
// checks it again while the window still exists. That means this button cannot close the window;
// the window's own close releases it. If no I/O watch window exists, the toggle Qt made is undone.
void TTerminal::ToolButton17Click()
{
    // The I/O watch window releases the button when it closes.
    EnsureContents();
    ShowWindow(IOWatch);
    ToolButton17->setChecked(IOWatch != nullptr);
}

// ToolButton17 stays null until the contents are built, so the I/O watch window may close before
// the terminal has ever been shown without reaching a null pointer.
void TTerminal::ReleaseIOWatchButton()
{
    // A button not built yet is not pressed.
    if (ContentsBuilt())
        ToolButton17->setChecked(false);
}

// The I/O Monitor menu item behaves exactly like the I/O Watch button, including the checked
// state.
void TTerminal::ViewIOMonitor1Click() { ToolButton17Click(); }

// These items open windows of other parts by their names. A name with no window behind it opens
// nothing.
void TTerminal::ThreadWindingApplication1Click() { ShowWindowNamed(NamedWindow::VCustomTarvo); }
void TTerminal::CarouselApplication1Click() { ShowWindowNamed(NamedWindow::CAM_Editor); }
void TTerminal::ButtonCarouselClick() { CarouselApplication1Click(); }
void TTerminal::LabellingMachine1Click() { ShowWindowNamed(NamedWindow::FormQPTX); }
void TTerminal::ButtonQPTXClick() { LabellingMachine1Click(); }
void TTerminal::DirectCommands1Click() { ShowWindowNamed(NamedWindow::FormXOLDirCMD); }
void TTerminal::FeedbackTuning1Click() { ShowWindowNamed(NamedWindow::FormMotorFdbStd); }
void TTerminal::CANopenGateway1Click() { ShowWindowNamed(NamedWindow::CANGateway); }
// The network scan is the one named window opened through the modal variant.
void TTerminal::CANopenNetworkScan1Click() { ShowWindowNamedModal(NamedWindow::CANScan1); }
// The task monitor and the RTC window are reached through their own pointers rather than by name.
void TTerminal::Task1Click() { ShowWindow(Task_Mon); }
void TTerminal::BoardRTC1Click() { ShowWindow(RTC_Form); }
void TTerminal::BoardDisplay1Click() {}

// If there is no event-history window, nothing happens and no wait window is shown.
// ProcessMessages lets the wait window be drawn before ExecWindowAbove hands control to the
// history window.
void TTerminal::BoardEventHistory1Click()
{
    if (!BrdEventHistory)
        return;
    if (WaitPlsForm)
        WaitPlsForm->show();
    ProcessMessages();
    // The history window closes the wait window once it has read the board.
    ExecWindowAbove(BrdEventHistory);
}

void TTerminal::CustomWindow1Click()
{
    // The code is asked for and not used.
    Ui().InputBox(QStringLiteral("Enter Custom Code"), QStringLiteral("Code"), QString());
}
