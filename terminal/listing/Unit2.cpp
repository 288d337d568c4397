/*
 * Shows the listing lines read-only and, in debug mode, works as a source-level debugger over the
 * shared board state. ShowListingWindow loads the lines and shows the window. Each show runs
 * FormShow, which rebuilds the code-index map from the loaded lines, so loading must come before
 * showing. A gutter double click edits the breakpoint table and raises BreakpointsChanged so the
 * terminal loop writes the table to the board. Every 500 ms Timer1 moves the red active line to
 * the program counter's listing line while the program stands. The same tick redraws the marks
 * when the table no longer matches the copy last drawn.
 */
#include "terminal/listing/Unit2.h"

#include "link/BoardRegisters.h"
#include "link/BoardState.h"
#include "platform/MemoFindDialog.h"
#include "platform/MemoSource.h"
#include "platform/MemoView.h"
#include "platform/Named.h"
#include "platform/PanelStatusBar.h"
#include "platform/ScreenCentre.h"
#include "platform/ToolIcons.h"
#include "platform/UiService.h"
#include "terminal/listing/ListingMap.h"
#include "terminal/command/ProgramControl.h"
#include "terminal/window/Term.h"
#include "terminal/TerminalState.h"

#include <QMenu>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <vector>

// The one listing window; the destructor nulls it, and ShowListingWindow does nothing while it is
// null.
TForm2* Form2 = nullptr;

namespace {

// The least width and height, used by the minimum size, by FormResize, as the floor of the placed
// height and by BandClearOf.
constexpr int kSmallestSide = 200;
// Period of Timer1, which follows the program counter.
constexpr int kTimerMs = 500;
// The breakpoint marks: a circle in the gutter and the line's background.
constexpr int kBreakpointMarker = 10;
constexpr int kBreakpointLineMarker = 11;
// The gutter margin that shows the circle; its mask gets bit 1 << 10, that is 1024, for marker 10.
constexpr int kGutterMarkerMargin = 1;
// Fuchsia fills and outlines the circle; the line background uses a paler pink.
const QColor kFuchsia(255, 0, 255);

// Text for status panel 2, counted from the breakpoint table.
QString FreeBreakpointsText() { return QStringLiteral("Free Breakpoints: %1").arg(FreeBreakpointCount()); }

void ShowSystemMessage(const QString& text, MsgIcon icon) { ShowMessage(text, kCaptionMessage, icon); }

// An input box of a go-to command: false on Cancel.
bool AskNumber(const QString& caption, const QString& prompt, const char* initial, int& number)
{
    // The box opens with this text, "0" or "1".
    QString text = QString::fromLatin1(initial);
    if (!Ui().InputQuery(caption, prompt, text))
        return false;
    // Text that is no decimal integer becomes 0, so "abc" in Go to Program Line goes to code index
    // 0.
    number = GoToNumber(text);
    return true;
}

} // namespace

// The window stays above others, which is why PlaceClearOfPanels keeps it off the main window's
// and terminal's panels. StartContents defers building; EnsureContents forces it.
TForm2::TForm2(QWidget* parent) : ShownWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Show Listing File"));
    setMinimumSize(kSmallestSide, kSmallestSide);
    // Not started here: FormShow starts it and FormClose stops it.
    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(kTimerMs);
    connect(Timer1, &QTimer::timeout, this, &TForm2::Timer1Timer);
    StartContents([this] { BuildContents(); });
}

void TForm2::BuildContents()
{
    // LstSource holds the lines; LstFile displays them from it.
    LstSource = Named(new MemoSource(this), "LstSource");
    LstFile = Named(new MemoView(LstSource, this), "LstFile");
    LstFile->setReadOnly(true);
    // The active line, red on white, marks the program counter's line.
    LstFile->SetActiveLineColours(Qt::red, Qt::white);
    LstFile->markerDefine(QsciScintilla::Circle, kBreakpointMarker);
    LstFile->setMarkerBackgroundColor(kFuchsia, kBreakpointMarker);
    LstFile->setMarkerForegroundColor(kFuchsia, kBreakpointMarker);
    LstFile->markerDefine(QsciScintilla::Background, kBreakpointLineMarker);
    LstFile->setMarkerBackgroundColor(QColor(255, 160, 255), kBreakpointLineMarker);
    // The circle's bit is ORed into the margin's mask so the margin keeps its other markers.
    // Marker 11 is in no margin mask, so it only paints the line's background.
    LstFile->setMarginMarkerMask(kGutterMarkerMargin,
                                 LstFile->marginMarkerMask(kGutterMarkerMargin) | (1 << kBreakpointMarker));
    // A click in the gutter selects no line, so both clicks of a double
    // click land on the line under the mouse.
    LstFile->setMarginSensitivity(0, true);
    LstFile->setMarginSensitivity(kGutterMarkerMargin, true);
    // A custom policy, so the right click opens PopupMenu1 from BuildPopup.
    LstFile->setContextMenuPolicy(Qt::CustomContextMenu);
    setCentralWidget(LstFile);
    connect(LstFile, &MemoView::GutterDoubleClicked, this, &TForm2::LstFileGutterDblClick);
    connect(LstFile, &QsciScintilla::cursorPositionChanged, this, &TForm2::LstFileCursorChange);

    // Panel 0 shows the column, panel 1 the line and panel 2 the free breakpoints.
    StatusBar1 = Named(new PanelStatusBar({60, 60, 150}, 2, this), "StatusBar1");
    setStatusBar(StatusBar1);
    LstFind = Named(new MemoFindDialog(this), "LstFind");
    LstFind->SetMemo(LstFile);
    LstFind->SetForward(true);

    BuildToolBar();
    BuildPopup();

    // Placed once on building; OnShown places it again once the frame is known.
    PlaceInBottomQuarter();
}

TForm2::~TForm2()
{
    // Only clears the global when it points at this window.
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::BuildToolBar()
{
    ToolBar1 = Named(new QToolBar(this), "ToolBar1");
    ToolBar1->setMovable(false);
    addToolBar(ToolBar1);
    SetToolBarLook(ToolBar1, QSize(24, 24), Qt::ToolButtonIconOnly);
    // Each toolbar button gets an icon, a tooltip and the same handler as its popup item.
    const auto tool = [&](const char* name, const QString& hint, const char* icon, void (TForm2::*handler)()) {
        QAction* action = Named(ToolBar1->addAction(ToolIcon(icon), hint), name);
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    GotoProgramCounter2 = tool("GotoProgramCounter2", QStringLiteral("Go to Program Counter"), "go-jump",
                               &TForm2::GotoProgramCounter1Click);
    GotoProgramLine2 = tool("GotoProgramLine2", QStringLiteral("Go to Program Line"), "text-x-generic",
                            &TForm2::GotoProgramLine1Click);
    GotoEditorLine2 = tool("GotoEditorLine2", QStringLiteral("Go to Editor Line"), "accessories-text-editor",
                           &TForm2::GotoEditorLine1Click);
    GotoBreakpoint2 = tool("GotoBreakpoint2", QStringLiteral("Go To Breakpoint"), "media-record",
                           &TForm2::GotoBreakpoint1Click);
    ClearAllBreakpoints2 = tool("ClearAllBreakpoints2", QStringLiteral("Clear All Breakpoints"), "edit-clear",
                                &TForm2::ClearAllBreakpoints1Click);
    Find2 = tool("Find2", QStringLiteral("Find"), "edit-find", &TForm2::Find1Click);
    ToolBar1->addSeparator();
    DebugStop = tool("DebugStop", QStringLiteral("Break program execution"), "media-playback-pause",
                     &TForm2::DebugStopClick);
    DebugStart = tool("DebugStart", QStringLiteral("Start program execution from the beginning"),
                      "media-playback-start", &TForm2::DebugStartClick);
    DebugStep = tool("DebugStep", QStringLiteral("Execute one program instruction"), "go-next",
                     &TForm2::DebugStepClick);
    DebugContinue = tool("DebugContinue", QStringLiteral("Continue program execution"), "media-seek-forward",
                         &TForm2::DebugContinueClick);
}

void TForm2::BuildPopup()
{
    PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
    // Popup items share their handlers with the toolbar buttons, so both behave alike.
    const auto item = [&](const char* name, const QString& caption, void (TForm2::*handler)()) {
        QAction* action = Named(PopupMenu1->addAction(caption), name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    GotoProgramCounter1 = item("GotoProgramCounter1", QStringLiteral("Go to Program Counter"),
                               &TForm2::GotoProgramCounter1Click);
    GotoProgramLine1 = item("GotoProgramLine1", QStringLiteral("Go to Program Line"), &TForm2::GotoProgramLine1Click);
    GotoEditorLine1 = item("GotoEditorLine1", QStringLiteral("Go to Editor Line"), &TForm2::GotoEditorLine1Click);
    PopupMenu1->addSeparator();
    GotoBreakpoint1 = item("GotoBreakpoint1", QStringLiteral("Go to Breakpoint"), &TForm2::GotoBreakpoint1Click);
    ClearAllBreakpoints1 = item("ClearAllBreakpoints1", QStringLiteral("Clear All Breakpoints"),
                                &TForm2::ClearAllBreakpoints1Click);
    PopupMenu1->addSeparator();
    Find1 = item("Find1", QStringLiteral("Find"), &TForm2::Find1Click);
    // The request gives a point in the view's coordinates; the menu needs global ones.
    connect(LstFile, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(LstFile->mapToGlobal(at)); });
}

// Static: reads only the globals, so the terminal loop's Start and Identify switch it through
// ListingDebugActive.
bool TForm2::DebugMode() { return TerminalClosed == 0 && ListingDebugActive == 1; }

void TForm2::SetDebugControlsEnabled(bool enabled)
{
    // Go to Program Line, Go to Editor Line and Find stay enabled outside debug mode; the ten
    // listed actions do not.
    for (QAction* action : {GotoBreakpoint2, GotoBreakpoint1, GotoProgramCounter2, GotoProgramCounter1,
                            ClearAllBreakpoints2, ClearAllBreakpoints1, DebugStop, DebugStart, DebugStep, DebugContinue})
        action->setEnabled(enabled);
}

void TForm2::RemoveAllMarks()
{
    // Both markers go from every line, so a table redraw starts empty.
    LstFile->markerDeleteAll(kBreakpointMarker);
    LstFile->markerDeleteAll(kBreakpointLineMarker);
}

void TForm2::ShowBreakpoints()
{
    RemoveAllMarks();
    // BreakpointLines gives only lines the map knows; a line past the loaded text is skipped.
    for (const int line : BreakpointLines()) {
        if (line >= LstFile->lines())
            continue;
        LstFile->markerAdd(line, kBreakpointMarker);
        LstFile->markerAdd(line, kBreakpointLineMarker);
    }
    // The copy Timer1 compares with the table to notice changes made elsewhere.
    std::copy(std::begin(Breakpoints), std::end(Breakpoints), m_shownBreakpoints.begin());
}

QList<int> TForm2::MarkedLines() const
{
    QList<int> lines;
    // markerFindNext returns -1 when no later line has the circle; searching from line + 1 keeps
    // it from finding the same line again.
    for (int line = LstFile->markerFindNext(0, 1 << kBreakpointMarker); line != -1;
         line = LstFile->markerFindNext(line + 1, 1 << kBreakpointMarker))
        lines << line;
    return lines;
}

void TForm2::ShowFreeBreakpoints() { StatusBar1->SetPanelText(2, FreeBreakpointsText()); }

void TForm2::FormShow()
{
    // The show may come before the contents were built.
    EnsureContents();
    Timer1->start();
    // The active line stays hidden until Timer1 finds the program standing on a known line.
    LstFile->SetActiveLine(0);
    LstFile->SetActiveLineVisible(false);
    // Rebuilt from the lines loaded now, so the map always matches the shown listing.
    BuildListingLineMap(LstSource->Lines());
    StatusBar1->SetPanelText(2, QString());
    // Disabled first; only debug mode enables them again.
    SetDebugControlsEnabled(false);
    if (DebugMode()) {
        ShowBreakpoints();
        ShowFreeBreakpoints();
        SetDebugControlsEnabled(true);
    } else {
        // Outside debug mode no marks are kept, including ones left by an earlier session.
        RemoveAllMarks();
    }
    // Fills the column and line panels for the current cursor.
    LstFileCursorChange();
}

void TForm2::FormClose() { Timer1->stop(); }

void TForm2::FormResize()
{
    // Grows only the short sides: 150 by 300 becomes 200 by 300.
    if (width() < kSmallestSide || height() < kSmallestSide)
        resize(std::max(width(), kSmallestSide), std::max(height(), kSmallestSide));
}

void TForm2::Timer1Timer()
{
    // Stopped for the tick and started at its end, so the next tick comes 500 ms after this one
    // finishes.
    Timer1->stop();
    const int line = ListingLineOfCodeIndex(ProgramCounter);
    // The program stands when debug mode is on and the status word has neither the boot-mode nor
    // the executing bit.
    const bool stands = DebugMode() && !(BoardStatusWord & (kStatusBootMode | kStatusExecuting));
    // A redraw only when the table differs from the copy last drawn.
    if (DebugMode() && !std::equal(m_shownBreakpoints.begin(), m_shownBreakpoints.end(), std::begin(Breakpoints))) {
        // The table was read from the board or changed elsewhere.
        ShowBreakpoints();
        ShowFreeBreakpoints();
    }
    // Only a change touches the view: placing the line repaints its colours.
    const bool show = stands && line != -1;
    if (LstFile->ActiveLineVisible() != show)
        LstFile->SetActiveLineVisible(show);
    if (show) {
        if (LstFile->ActiveLine() != line) {
            LstFile->SetActiveLine(line);
            // Past the line, then back before it: the line ends in the middle of the view.
            const int visible = LstFile->LinesInWindow();
            LstFile->SetCursor(0, line + visible);
            LstFile->SetCursor(0, line - visible / 2);
            LstFile->SetCursor(0, line);
        }
    }
    Timer1->start();
}

void TForm2::LstFileGutterDblClick(int line)
{
    // Outside debug mode a double click only removes the line's marks and never adds any; the
    // table is untouched.
    if (!DebugMode()) {
        LstFile->markerDelete(line, kBreakpointMarker);
        LstFile->markerDelete(line, kBreakpointLineMarker);
        return;
    }
    // Only lines the map gives a code index may carry a breakpoint.
    if (CodeIndexOfListingLine(line) == -1) {
        ShowSystemMessage(QStringLiteral("Not valid instruction line selected for Breakpoint!"), MsgIcon::Error);
        return;
    }
    // The table decides, so a breakpoint is never set twice.
    if (BreakpointAtLine(line)) {
        RemoveBreakpointsAtLine(line);
        // The terminal loop's ServiceBetweenPolls writes the table to the board when it sees this
        // flag.
        BreakpointsChanged = 1;
    } else if (AddBreakpointAtLine(line)) {
        BreakpointsChanged = 1;
    } else {
        ShowSystemMessage(QStringLiteral("No free Breakpoint left!"), MsgIcon::Error);
    }
    // Redrawing also updates the copy, so Timer1 does not redraw again.
    ShowBreakpoints();
    ShowFreeBreakpoints();
}

void TForm2::LstFileCursorChange()
{
    // CurX and CurY count from 0; the panels show them from 1.
    StatusBar1->SetPanelText(0, QString::number(LstFile->CurX() + 1));
    StatusBar1->SetPanelText(1, QString::number(LstFile->CurY() + 1));
}

void TForm2::GoToLine(int line)
{
    // -1, the lookups' answer for nothing found, leaves the cursor where it is.
    if (line < 0)
        return;
    LstFile->SetCursor(0, line);
    LstFileCursorChange();
}

// A program counter outside the map leaves the cursor as it is.
void TForm2::GotoProgramCounter1Click() { GoToLine(ListingLineOfCodeIndex(ProgramCounter)); }

void TForm2::GotoProgramLine1Click()
{
    int n = 0;
    if (!AskNumber(QStringLiteral("Program Line #"), QStringLiteral("Insert Program Line number"), "0", n))
        return;
    // The map has kListingMapSize entries, so 40000, for one, is ignored.
    if (n >= 0 && n < kListingMapSize)
        GoToLine(ListingLineOfCodeIndex(n));
}

void TForm2::GotoEditorLine1Click()
{
    int n = 0;
    // Editor lines count from 1; 0, negative numbers and non-numeric text do nothing.
    if (!AskNumber(QStringLiteral("Editor Line #"), QStringLiteral("Insert Editor Line number"), "1", n) || n < 1)
        return;
    GoToLine(ListingLineOfEditorLine(LstSource->Lines(), n));
}

void TForm2::GotoBreakpoint1Click()
{
    int n = 0;
    if (!AskNumber(QStringLiteral("Select Breakpoint"), QStringLiteral("Insert the Breakpoint number"), "0", n))
        return;
    // Numbers outside the slot table are ignored without a message.
    if (n < 0 || n >= kBreakpointCount)
        return;
    // A free slot has no code index to look up.
    if (Breakpoints[n] == kFreeBreakpoint) {
        ShowSystemMessage(QStringLiteral("Breakpoint not set!"), MsgIcon::Information);
        return;
    }
    GoToLine(ListingLineOfCodeIndex(Breakpoints[n]));
}

void TForm2::ClearAllBreakpoints1Click()
{
    // Marks are removed, and the copy updated, so Timer1 does not redraw; the flag makes the
    // terminal loop write the emptied table.
    ClearAllBreakpointSlots();
    RemoveAllMarks();
    std::copy(std::begin(Breakpoints), std::end(Breakpoints), m_shownBreakpoints.begin());
    BreakpointsChanged = 1;
    ShowFreeBreakpoints();
}

void TForm2::Find1Click() { LstFind->Execute(); }

// The commands print where the terminal's do.
void TForm2::DebugStopClick() { SendBreakCommand(TerminalPrinter()); }
void TForm2::DebugStartClick() { SendStartCommand(TerminalPrinter()); }
void TForm2::DebugStepClick() { SendStepCommand(TerminalPrinter()); }
void TForm2::DebugContinueClick() { SendContinueCommand(TerminalPrinter()); }

// The bottom quarter of the work area, frame counted, as wide as the area.
void TForm2::PlaceInBottomQuarter()
{
    // No work area, no move.
    if (const QRect area = WorkArea(); !area.isEmpty()) {
        // A quarter of the area's height, at least 200. An area 1040 high at y 0 gives height 260
        // and top 780. One 600 high gives height 200 and top 450, so the window reaches past the
        // area's bottom.
        const int height = std::max(kSmallestSide, area.height() / 4);
        // Frame geometry counts the window frame, which is known only after framing.
        SetFrameGeometry(this, QRect(area.x(), area.y() + area.height() / 4 * 3, area.width(), height));
    }
}

void TForm2::OnShown()
{
    // Its first showing; placed again once the window manager has framed
    // it, since only then is the frame's size known.
    if (!m_placedWithFrame) {
        // Set first, so later shows skip the first placing and only keep clear of the panels.
        m_placedWithFrame = true;
        PlaceInBottomQuarter();
        // Placed again after the window manager framed it, then moved off the panels with the
        // final size.
        WhenFramed(this, [this] {
            PlaceInBottomQuarter();
            PlaceClearOfPanels();
        });
    }
    // Every show, because panels may have moved since the last.
    PlaceClearOfPanels();
}

void TForm2::showEvent(QShowEvent* event)
{
    ShownWindow::showEvent(event);
    // FormShow runs on every show, including a restore from a minimise.
    FormShow();
}

void ShowListingWindow(const QStringList& lines)
{
    if (!Form2)
        return;
    // Closing stops Timer1; the show that follows runs FormShow, which rebuilds the map for the
    // new lines.
    if (Form2->isVisible())
        Form2->close();
    Form2->EnsureContents();
    // The cursor goes to the top before the old lines are cleared, so the view opens at the first
    // line.
    Form2->LstFile->SetCursor(0, 0);
    Form2->LstSource->Clear();
    Form2->LstSource->Load(lines);
    // Repaints the view for the newly loaded lines.
    Form2->LstFile->viewport()->update();
    Form2->show();
}

void TForm2::PlaceClearOfPanels()
{
    std::vector<QRect> panels;
    const auto keepClear = [&](const QWidget* panel) {
        // Only visible panels of visible windows count, as rectangles in global coordinates.
        if (panel && panel->window()->isVisible() && panel->isVisible())
            panels.emplace_back(panel->mapToGlobal(QPoint(0, 0)), panel->size());
    };
    keepClear(MainStatusBar());
    // Terminal may be null; then only the main status bar is kept clear.
    if (Terminal)
        for (const QRect& panel : Terminal->PanelsOnScreen())
            panels.push_back(panel);
    const QRect area = WorkArea();
    // With no area or nothing to avoid the window keeps its place.
    if (area.isEmpty() || panels.empty())
        return;
    // Moved only when BandClearOf returns a geometry other than the current one.
    const QRect band = BandClearOf(area, FrameGeometry(this), panels, kSmallestSide);
    if (band != FrameGeometry(this))
        SetFrameGeometry(this, band);
}

void TForm2::closeEvent(QCloseEvent* event)
{
    // The timer stops before the base class closes the window.
    FormClose();
    QMainWindow::closeEvent(event);
}

void TForm2::resizeEvent(QResizeEvent* event)
{
    // The base class handles the resize first; then the minimum is enforced.
    QMainWindow::resizeEvent(event);
    FormResize();
}
