#pragma once
#include "platform/ShownWindow.h"

#include <QMainWindow>

#include <array>
#include <cstdint>

class MemoFindDialog;
class MemoSource;
class MemoView;
class PanelStatusBar;
class QAction;
class QMenu;
class QTimer;
class QToolBar;

// "Show Listing File": the read-only view of the compiled program's listing,
// which is the source-level debugger while a terminal session runs. The main
// window's Listing command loads the listing into LstSource and shows the
// window. In debug mode (a session runs and allows the debugger) a double
// click in the gutter sets or removes one of the four breakpoints, Timer1
// follows the board's program counter while the program stands, and the
// debug buttons run the terminal's Break, Start, Step and Continue.
class TForm2 : public ShownWindow<QMainWindow> {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Handlers (a toolbar button and its popup item share one).
    void FormShow();
    void FormClose();
    void FormResize();
    // Moves the window, which stays on top, off the main window's status panel
    // and the terminal's name panel when it would cover one of them.
    void PlaceClearOfPanels();
    void PlaceInBottomQuarter();
    void Timer1Timer();
    void LstFileGutterDblClick(int line);
    void LstFileCursorChange();
    void GotoProgramCounter1Click();
    void GotoProgramLine1Click();
    void GotoEditorLine1Click();
    void GotoBreakpoint1Click();
    void ClearAllBreakpoints1Click();
    void Find1Click();
    void DebugStopClick();
    void DebugStartClick();
    void DebugStepClick();
    void DebugContinueClick();

    // Debug mode: the terminal runs and lets the listing debug.
    static bool DebugMode();
    // The listing lines that carry a breakpoint mark.
    QList<int> MarkedLines() const;

    MemoSource* LstSource = nullptr;
    MemoView* LstFile = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction* GotoProgramCounter2 = nullptr;
    QAction* GotoProgramLine2 = nullptr;
    QAction* GotoEditorLine2 = nullptr;
    QAction* GotoBreakpoint2 = nullptr;
    QAction* ClearAllBreakpoints2 = nullptr;
    QAction* Find2 = nullptr;
    QAction* DebugStop = nullptr;
    QAction* DebugStart = nullptr;
    QAction* DebugStep = nullptr;
    QAction* DebugContinue = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* GotoProgramCounter1 = nullptr;
    QAction* GotoProgramLine1 = nullptr;
    QAction* GotoEditorLine1 = nullptr;
    QAction* GotoBreakpoint1 = nullptr;
    QAction* ClearAllBreakpoints1 = nullptr;
    QAction* Find1 = nullptr;
    QTimer* Timer1;
    MemoFindDialog* LstFind = nullptr;

protected:
    // Placed on its first showing and clear of the panels on each; FormShow
    // runs on every show, a restore from a minimise too.
    void OnShown() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_placedWithFrame = false;
    // The listing's view and source, the status bar, the find dialog, the
    // tool bar and the popup; the window's place.
    void BuildContents();
    void BuildToolBar();
    void BuildPopup();
    void SetDebugControlsEnabled(bool enabled);
    // All marks removed, then one on the line of each used slot the map knows.
    void ShowBreakpoints();
    void RemoveAllMarks();
    void ShowFreeBreakpoints();
    void GoToLine(int line);

    // The table as the gutter shows it: a table read from the board later is
    // shown at the next tick of Timer1.
    std::array<uint16_t, 4> m_shownBreakpoints{};
};

extern TForm2* Form2;

// The main window's Listing command: the listing window (closed first when it
// is open) shows these lines from the top.
void ShowListingWindow(const QStringList& lines);
