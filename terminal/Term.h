#pragma once
#include "link/BoardStatus.h"
#include "terminal/TermPrint.h"
#include "terminal/TerminalLoop.h"
#include "terminal/WatchList.h"

#include <QMainWindow>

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
// The window is the loop's view (names, status panels, Connect button, timers),
// the printer's output and the board status line's place. Windows of other
// parts that the menus open are found by their names; one that does not exist
// is not opened.
class TTerminal : public QMainWindow, public TerminalOutput, public BoardStatusSink, public TerminalLoopView,
                  public WatchListView {
    Q_OBJECT
public:
    explicit TTerminal(QWidget* parent = nullptr);
    ~TTerminal() override;

    // Runs one session: returns when it has ended (TerminalClosed set) and the
    // window is hidden, or at once when the link cannot be opened.
    void RunSession(bool debugEnabled);
    // The session's loop while one runs, else null.
    TerminalLoop* Loop() const { return m_loop; }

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

    // The typed command and program-control commands (terminal/TermCommands.cpp).
    void BitBtn1Click(); // Send
    void ToolButton1Click();  // Break
    void ToolButton3Click();  // Start
    void ToolButton7Click();  // Step
    void ToolButton2Click();  // Continue
    void ToolButton16Click(); // Reset Board
    void StartStopKXRCANopenActivity1Click();

    // The watch list's commands (terminal/TermWatch.cpp).
    void WatchAddClick();
    void WatchDelClick();
    void ClearAll1Click();
    void ListBox1DblClick();
    void WatchOpenClick();
    void WatchSaveClick();

    // The message window's lines, oldest first.
    QStringList MessageLines() const;

    // TerminalOutput
    void AppendTerminalLine(const QString& line, TermColour colour) override;
    // BoardStatusSink
    void ShowBoardStatusText(const QString& text) override;
    // TerminalLoopView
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
    // WatchListView: BufList and ListBox1.
    int WatchLineCount() const override;
    QString WatchName(int i) const override;
    QString WatchLine(int i) const override;
    void SetWatchLine(int i, const QString& line) override;

    // Toolbar (each button also has a QAction of its name, which its menu
    // item's handler and the visibility by board use).
    QToolBar* ToolBar1;
    QAction* ToolButton1;  // Break
    QAction* ToolButton3;  // Start
    QAction* ToolButton7;  // Step
    QAction* ToolButton2;  // Continue
    QAction* ToolButton16; // Reset
    QAction* ToolButton4;  // separator of the carousel and labelling buttons
    QAction* ButtonCarousel;
    QAction* ButtonQPTX;
    QAction* ToolButton6; // Clear
    QAction* ToolButton9; // Resources
    QAction* Debug_Window;
    QAction* ToolButton17; // I/O Watch (check button)
    QAction* ToolButton12; // Connect (check button)
    QAction* ToolButton11; // Close

    // Left pane.
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPlainTextEdit* TermMsg;
    QMenu* PopupMenu2;
    QWidget* Panel3; // the board names below
    QLabel* BRDNAME;
    QLabel* BOOTNAME;
    QLabel* FWNAME;
    QLabel* APPNAME;
    QSplitter* Splitter1;

    // Right pane: the watch list and the display mirror.
    QToolBar* ToolBar2;
    QAction* WatchAdd;
    QAction* WatchDel;
    QAction* WatchChange;
    QAction* WatchOpen;
    QAction* WatchSave;
    QListWidget* ListBox1;
    QListWidget* BufList; // hidden: the names as the user chose them
    QLabel* WatchStatus;  // which names did not resolve, or why a name was refused
    QMenu* PopupMenu1;
    QWidget* PanelDisplay;
    QLineEdit* Line1;
    QLineEdit* Line2;

    PanelStatusBar* StatusBar1;
    QTimer* WTimer;
    QTimer* TimerDisplay;

    // Main menu.
    QAction* ConnectDisconnect1;
    QAction* ClearWindow1;
    QAction* Close1;
    QAction* Break1;
    QAction* Start1;
    QAction* Step1;
    QAction* Continue1;
    QAction* Reset1;
    QAction* Resource1;
    QAction* ShowLSTFile1;
    QAction* ThreadWindingApplication1;
    QAction* CarouselApplication1;
    QAction* LabellingMachine1;
    QAction* DirectCommands1;
    QAction* FeedbackTuning1;
    QAction* CANopenGateway1;
    QAction* CANopenNetworkScan1;
    QAction* ViewIOMonitor1;
    QAction* Task1;
    // Its Tag is the action's data(): 1 while the user has stopped the board's
    // CAN interface, so the state outlives a session.
    QAction* StartStopKXRCANopenActivity1;
    QAction* BoardErrorsHistory1;
    QAction* BoardEventHistory1;
    QAction* BoardRTC1;
    QAction* BoardDisplay1;
    QAction* CustomWindow1;

protected:
    void closeEvent(QCloseEvent* event) override; // Chiudi
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Both display lines show that nothing was read yet.
    void ShowUnreadDisplay();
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

// Runs a terminal session with the source-level debugger allowed or not and
// returns when it has ended. While one runs it only brings the window to the front.
void RunTerminalSession(bool debugEnabled);
