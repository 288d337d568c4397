#pragma once
#include "platform/ShownWindow.h"
#include "terminal/loop/TerminalLoop.h"
#include "terminal/window/TerminalSession.h"

#include <QMainWindow>
#include <QRect>

#include <vector>

class PanelStatusBar;
class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTimer;
class QToolBar;

// "Terminal Window": the command line with its Send button, the numbered and
// coloured message window, the names read from the board, the watch list, the
// QMZ display mirror, the status bar, the toolbar and the menus of a terminal
// session. RunTerminalSession shows it and hides it again when the session
// ends, so "the terminal window is visible" is what the main window tests to
// learn that a session it asked to end has ended.
//
// The window is the terminal's one view (TerminalLoopView: names, status
// panels, Connect button, timers, the printed lines, the watch lists and the
// command line), which app/Forms.cpp installs. Windows of other parts that the
// menus open are found by their names; one that does not exist is not opened.
class TTerminal : public ShownWindow<QMainWindow>, public TerminalLoopView {
    Q_OBJECT
public:
    explicit TTerminal(QWidget* parent = nullptr);
    ~TTerminal() override;

    // Runs one session: returns when it has ended (TerminalClosed set) and the
    // window is hidden, or at once when the link cannot be opened.
    void RunSession(bool debugEnabled);
    // The session's loop while one runs, else null.
    TerminalLoop* Loop() const { return m_loop; }
    // The I/O watch window closed: its button is released.
    void ReleaseIOWatchButton();
    // Where the board names and the status bar (the connection status) are
    // on the screen while the window shows them: what a window on top keeps
    // clear of.
    std::vector<QRect> PanelsOnScreen() const;

    // Menu and toolbar handlers.
    void ConnectDisconnect1Click();
    void ToolButton12Click(); // Connect/Disconnect
    void ClearWindow1Click();
    void ToolButton6Click(); // Clear
    void Close1Click();
    void ToolButton11Click(); // Close
    void Break1Click();
    void Start1Click();
    void Step1Click();
    void Continue1Click();
    void Reset1Click();
    void Resource1Click();
    void ToolButton9Click(); // Resources
    void ShowLSTFile1Click();
    void Debug_WindowClick();
    void ToolButton17Click(); // I/O Watch
    void ThreadWindingApplication1Click();
    void CarouselApplication1Click();
    void ButtonCarouselClick();
    void LabellingMachine1Click();
    void ButtonQPTXClick();
    void DirectCommands1Click();
    void FeedbackTuning1Click();
    void CANopenGateway1Click();
    void CANopenNetworkScan1Click();
    void ViewIOMonitor1Click();
    void Task1Click();
    void BoardErrorsHistory1Click();
    void BoardEventHistory1Click();
    void BoardRTC1Click();
    void BoardDisplay1Click();
    void CustomWindow1Click();
    // Message-window popup.
    void SelectAll1Click();
    void CopyToClipboard1Click();
    void SaveToTextFile1Click();
    // Timers.
    void WTimerTimer();
    void TimerDisplayTimer();
    // Form events.
    void Chiudi(); // OnClose: ends the session; the loop hides the window
    void Mostra(); // OnShow: menus and toolbar by board type
    void FormResize();

    // The typed command and program-control commands (terminal/command/TermCommands.cpp).
    void BitBtn1Click(); // Send
    void ToolButton1Click();  // Break
    void ToolButton3Click();  // Start
    void ToolButton7Click();  // Step
    void ToolButton2Click();  // Continue
    void ToolButton16Click(); // Reset Board
    void StartStopKXRCANopenActivity1Click();

    // The watch list's commands (terminal/watch/TermWatch.cpp).
    void WatchAddClick();
    void WatchDelClick();
    void ClearAll1Click();
    void ListBox1DblClick();
    void WatchOpenClick();
    void WatchSaveClick();

    // The message window's lines, oldest first.
    QStringList MessageLines() const;

    // TerminalLoopView: the printed lines,
    void AppendTerminalLine(const QString& line, TermColour colour) override;
    // the loop's controls,
    void ShowBoardStatusText(const QString& text) override;
    void SetConnectionText(const QString& text) override;
    void ClearBoardStatus() override;
    void ShowBoardNames(const BoardNames& names) override;
    void OfferConnect() override;
    void SetConnectPressed(bool pressed) override;
    void SetDebugWindowEnabled(bool enabled) override;
    void SetCanMenuEnabled(bool enabled) override;
    bool CanInterfaceStopped() const override;
    void SetWatchTimer(bool enabled) override;
    void SetDisplayTimer(bool enabled) override;
    bool MarkIOWatchOffline() override;
    void ShowTerminal() override;
    void CloseSessionWindows() override;
    // the command line Edit1,
    QString CommandLine() override;
    void SetCommandLine(const QString& text) override;
    // the watch lists BufList and ListBox1.
    void ClearWatchLists() override;
    int WatchLineCount() const override;
    QString WatchName(int i) const override;
    QString WatchLine(int i) const override;
    void SetWatchLine(int i, const QString& line) override;

    // Toolbar (each button also has a QAction of its name, which its menu
    // item's handler and the visibility by board use).
    QToolBar* ToolBar1 = nullptr;
    QAction* ToolButton1 = nullptr;  // Break
    QAction* ToolButton3 = nullptr;  // Start
    QAction* ToolButton7 = nullptr;  // Step
    QAction* ToolButton2 = nullptr;  // Continue
    QAction* ToolButton16 = nullptr; // Reset
    QAction* ToolButton4 = nullptr;  // separator of the carousel and labelling buttons
    QAction* ButtonCarousel = nullptr;
    QAction* ButtonQPTX = nullptr;
    QAction* ToolButton6 = nullptr; // Clear
    QAction* ToolButton9 = nullptr; // Resources
    QAction* Debug_Window = nullptr;
    QAction* ToolButton17 = nullptr; // I/O Watch (check button)
    QAction* ToolButton12 = nullptr; // Connect (check button)
    QAction* ToolButton11 = nullptr; // Close

    // Left pane.
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPlainTextEdit* TermMsg = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QWidget* Panel3 = nullptr; // the board names below
    QLabel* BRDNAME = nullptr;
    QLabel* BOOTNAME = nullptr;
    QLabel* FWNAME = nullptr;
    QLabel* APPNAME = nullptr;
    QSplitter* Splitter1 = nullptr;

    // Right pane: the watch list and the display mirror.
    QToolBar* ToolBar2 = nullptr;
    QAction* WatchAdd = nullptr;
    QAction* WatchDel = nullptr;
    QAction* WatchChange = nullptr;
    QAction* WatchOpen = nullptr;
    QAction* WatchSave = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* BufList = nullptr; // hidden: the names as the user chose them
    QLabel* WatchStatus = nullptr;  // which names did not resolve, or why a name was refused
    QMenu* PopupMenu1 = nullptr;
    QWidget* PanelDisplay = nullptr;
    QLineEdit* Line1 = nullptr;
    QLineEdit* Line2 = nullptr;

    PanelStatusBar* StatusBar1 = nullptr;
    QTimer* WTimer;
    QTimer* TimerDisplay;

    // Main menu.
    QAction* ConnectDisconnect1 = nullptr;
    QAction* ClearWindow1 = nullptr;
    QAction* Close1 = nullptr;
    QAction* Break1 = nullptr;
    QAction* Start1 = nullptr;
    QAction* Step1 = nullptr;
    QAction* Continue1 = nullptr;
    QAction* Reset1 = nullptr;
    QAction* Resource1 = nullptr;
    QAction* ShowLSTFile1 = nullptr;
    QAction* ThreadWindingApplication1 = nullptr;
    QAction* CarouselApplication1 = nullptr;
    QAction* LabellingMachine1 = nullptr;
    QAction* DirectCommands1 = nullptr;
    QAction* FeedbackTuning1 = nullptr;
    QAction* CANopenGateway1 = nullptr;
    QAction* CANopenNetworkScan1 = nullptr;
    QAction* ViewIOMonitor1 = nullptr;
    QAction* Task1 = nullptr;
    // Its Tag is the action's data(): 1 while the user has stopped the board's
    // CAN interface, so the state outlives a session.
    QAction* StartStopKXRCANopenActivity1 = nullptr;
    QAction* BoardErrorsHistory1 = nullptr;
    QAction* BoardEventHistory1 = nullptr;
    QAction* BoardRTC1 = nullptr;
    QAction* BoardDisplay1 = nullptr;
    QAction* CustomWindow1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override; // Chiudi
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Both display lines show that nothing was read yet.
    void ShowUnreadDisplay();
    // The panes, the toolbars, the menus and the status bar: built before the
    // first show, or when other code first reaches them.
    void BuildContents();
    void BuildToolBar();
    void BuildLeftPane(QWidget* pane);
    void BuildRightPane(QWidget* pane);
    void BuildMenus();
    void BuildPopups();
    QAction* Tool(const char* name, const QString& caption, const QString& hint, const char* icon, void (TTerminal::*handler)());
    void Pump(int waitMs);
    void AddWatchItem(const QString& name); // to both lists, " := ???"
    void WatchListChanged();                // rebuilds the table, Save by the count
    void ShowWatchStatus(const QString& text); // the status line under the list, hidden when empty

    TerminalLoop* m_loop = nullptr;
    QTimer* m_wake; // ends an idle wait of the session's pump when the next poll is due
};

extern TTerminal* Terminal;
