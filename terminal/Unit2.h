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

    MemoSource* LstSource;
    MemoView* LstFile;
    PanelStatusBar* StatusBar1;
    QToolBar* ToolBar1;
    QAction* GotoProgramCounter2;
    QAction* GotoProgramLine2;
    QAction* GotoEditorLine2;
    QAction* GotoBreakpoint2;
    QAction* ClearAllBreakpoints2;
    QAction* Find2;
    QAction* DebugStop;
    QAction* DebugStart;
    QAction* DebugStep;
    QAction* DebugContinue;
    QMenu* PopupMenu1;
    QAction* GotoProgramCounter1;
    QAction* GotoProgramLine1;
    QAction* GotoEditorLine1;
    QAction* GotoBreakpoint1;
    QAction* ClearAllBreakpoints1;
    QAction* Find1;
    QTimer* Timer1;
    MemoFindDialog* LstFind;

protected:
    // Placed on its first showing and clear of the panels on each; FormShow
    // runs on every show, a restore from a minimise too.
    void OnShown() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_placedWithFrame = false;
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
