/*
 * Builds and runs the main editor window: a source shared by two editor views in a splitter,
 * symbol pages on the left, a status bar, menus, a toolbar and a popup. Construct loads the
 * settings and sets the title before BuildContents is handed to StartContents, so every part built
 * there sees the board and folder settings. A file named on the command line is only checked when
 * the window is built and read at its first show, after the optional update check. Timer1 and
 * cursor moves refresh the status bar panels; closing goes through Fine, which asks to save and
 * stores the settings.
 */
#include "ide/main/Main.h"

#include "platform/settings/LoadSettings.h"
#include "platform/settings/Settings.h"
#include "ide/IdeGlobals.h"
#include "ide/main/SourceFiles.h"
#include "platform/MemoFindDialog.h"
#include "platform/MemoPrinter.h"
#include "platform/MemoSource.h"
#include "platform/MemoStyler.h"
#include "platform/MemoView.h"
#include "platform/PanelStatusBar.h"
#include "platform/Paths.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"
#include "terminal/TerminalState.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

TForm1* Form1 = nullptr;
QString MainCaption;

namespace {

constexpr int kPagePanelWidth = 230;
constexpr int kSplitterMinimum = 100;
const QString kFilterHint = QStringLiteral("Type a text and press Enter to filter");

QString CaptionPrefix()
{
    // Board 0 and any number other than 1 or 2 get the KXR/ZDT caption.
    switch (Settings.TargetBoard) {
    case 1: return QStringLiteral("MO.R.V.A.N. for QMZ - ");
    case 2: return QStringLiteral("MO.R.V.A.N. for XOL00CT - ");
    default: return QStringLiteral("MO.R.V.A.N. for KXR/ZDT - ");
    }
}

QString BoardApplicationTitle()
{
    switch (Settings.TargetBoard) {
    case 1: return QStringLiteral("Morvan for QMZ");
    case 2: return QStringLiteral("Morvan for XOL00CT");
    default: return QStringLiteral("Morvan for KXR/ZDT");
    }
}

} // namespace

// Drops the program's own path, so only the user's arguments reach AcceptCommandLine.
TForm1::TForm1(QWidget* parent) : TForm1(QCoreApplication::arguments().mid(1), parent) {}

TForm1::TForm1(const QStringList& arguments, QWidget* parent) : ShownWindow(parent)
{
    Construct(arguments);
}

TForm1::~TForm1()
{
    // Clears the shared pointers that refer to this window or its views, and the program-text
    // callbacks that read Source1, so nothing outside calls into a destroyed window.
    if (Form1 == this)
        Form1 = nullptr;
    if (ActiveEditor == Editor1 || ActiveEditor == Editor2)
        ActiveEditor = nullptr;
    SetProgramText({});
}

void TForm1::Construct(const QStringList& arguments)
{
    setObjectName(QStringLiteral("Form1"));
    resize(1000, 700);
    CentreOnScreen(this, ScreenPart::Whole);

    AutoSave = new QTimer(this);
    AutoSave->setObjectName(QStringLiteral("AutoSave"));
    connect(AutoSave, &QTimer::timeout, this, &TForm1::AutoSaveTimer);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Agg_Data);
    TimerTerminal = new QTimer(this);
    TimerTerminal->setObjectName(QStringLiteral("TimerTerminal"));
    TimerTerminal->setInterval(5);
    connect(TimerTerminal, &QTimer::timeout, this, &TForm1::TimerTerminalTimer);

    RegisterAutoSaveTimer(AutoSave);
    // Settings are loaded before the working folder and the board are read below; an empty working
    // folder leaves m_dialogDir as it was.
    LoadSettings();
    const QString workingFolder = PathFieldText(Settings.WorkingFolder);
    if (!workingFolder.isEmpty())
        m_dialogDir = workingFolder;
    SetApplicationTitle(BoardApplicationTitle());
    // The arguments are captured by value, since BuildContents may run after this call returns.
    StartContents([this, arguments] { BuildContents(arguments); });
}

void TForm1::BuildContents(const QStringList& arguments)
{
    BuildEditor();
    BuildPages();
    ConnectSymbolPages();
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel1"));
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    layout->addWidget(PageControl1);
    layout->addWidget(Splitter1, 1);
    setCentralWidget(central);
    // Seven panel widths, panels 0 to 6; panel 6 is the one SetStatusMessage writes.
    StatusBar1 = new PanelStatusBar({40, 40, 70, 70, 70, 70, 50}, 2, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    BuildMenus();
    BuildToolBar();
    BuildPopup();
    // The same limit that FormResize enforces: with the page panel's width of 230, at least 380 by
    // 250.
    setMinimumSize(PageControl1->width() + 150, 250);

    const QString lastFile = PathFieldText(Settings.LastFile1);
    // A '&' in the file name is doubled so the menu shows it as text rather than as a shortcut
    // marker; the entry is hidden when no last file is stored.
    Last1->setText(QString(PathFileName(lastFile)).replace(QLatin1Char('&'), QStringLiteral("&&")));
    Last1->setVisible(!lastFile.isEmpty());

    Untitled = 1;
    AcceptCommandLine(arguments);
    ApplyBoardVisibility();

    // Set before the find dialogs are bound, so they start on the first view.
    ActiveEditor = Editor1;
    BindFindDialogs();
    SetEditorFontSize(int(Settings.FontSize));
    RefreshStylerLists();
    RefreshBookmarkList();
    // Starts with a single view, Editor2 hidden.
    SingleWinClick();
}

void TForm1::AcceptCommandLine(const QStringList& arguments)
{
    // Only the first argument is used; an empty one counts as none.
    if (arguments.isEmpty() || arguments.first().isEmpty()) {
        SetMainCaption(CurrentFileName);
        return;
    }
    const QString argument = arguments.first();
    // The caption shows the argument even when it cannot be opened.
    SetMainCaption(argument);
    if (IsWritableSourceFile(argument)) {
        // The file is only read at the first show (FormShow); here it is only checked and its
        // folder made current.
        OpenFromCommandLine = 1;
        // Absolute before the current directory changes, so the name stays valid.
        CurrentFileName = QFileInfo(argument).absoluteFilePath();
        QDir::setCurrent(FolderPart(CurrentFileName));
        Untitled = 0;
    } else {
        ShowMessage(QStringLiteral("Unable to open file"), kCaptionError, MsgIcon::Error);
    }
}

void TForm1::ApplyBoardVisibility()
{
    const uint32_t board = Settings.TargetBoard;
    // Board 1 shows only its own configuration entries, while every board other than 1 shows the
    // KXR ones; N11 is hidden only for board 2.
    ConfigureKXR1->setVisible(board != 1);
    ConfigureKXR2->setVisible(board != 1);
    QMZCANBoardConfig1->setVisible(board == 1);
    QMZMachineSelection1->setVisible(board == 1);
    BoardNVRAMUtility1->setVisible(board == 1);
    BoardMessageTable1->setVisible(board == 1);
    N11->setVisible(board != 2);
    ImportCAM1->setVisible(true);
    ImportCAM2->setVisible(true);
    // Help is enabled only for board 0 and board numbers other than 1 and 2.
    HowtoUseHelp1->setEnabled(board != 1 && board != 2);
}

void TForm1::SetMainCaption(const QString& fileName)
{
    MainCaption = CaptionPrefix() + fileName;
    setWindowTitle(MainCaption);
}

void TForm1::BuildEditor()
{
    Source1 = new MemoSource(this);
    Source1->setObjectName(QStringLiteral("Source1"));
    AdvPascalMemoStyler1 = Source1->Styler();
    AdvPascalMemoStyler1->setObjectName(QStringLiteral("AdvPascalMemoStyler1"));
    // The program text is read through these callbacks, so it always reflects the editor's current
    // lines.
    SetProgramText({[this] { return Source1->LineCount(); }, [this](int n) { return Source1->Line(n); }});

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(3);
    Splitter1->setChildrenCollapsible(false);
    // Both views show the one Source1, so an edit in either appears in both.
    Editor1 = new MemoView(Source1, Splitter1);
    Editor1->setObjectName(QStringLiteral("Editor1"));
    Editor2 = new MemoView(Source1, Splitter1);
    Editor2->setObjectName(QStringLiteral("Editor2"));
    Splitter1->addWidget(Editor1);
    Splitter1->addWidget(Editor2);
    connect(Splitter1, &QSplitter::splitterMoved, this, &TForm1::Splitter1Moved);
    ConnectView(Editor1, Editor2);
    ConnectView(Editor2, Editor1);

    Find1 = new MemoFindDialog(this);
    Find1->setObjectName(QStringLiteral("Find1"));
    Replace1 = new MemoReplaceDialog(this);
    Replace1->setObjectName(QStringLiteral("Replace1"));
}

void TForm1::ConnectView(MemoView* view, MemoView* other)
{
    view->OnKeyDown = [this, view](QKeyEvent* e) { return EditorKeyDown(view, e); };
    connect(view, &MemoView::GutterDoubleClicked, this, [this, view](int line) { EditorGutterDblClick(view, line); });
    // A click only moves ActiveEditor; gaining focus also rebinds the find dialogs to that view.
    connect(view, &MemoView::Clicked, this, [view] { ActiveEditor = view; });
    connect(view, &MemoView::Entered, this, [this, view] {
        ActiveEditor = view;
        BindFindDialogs();
    });
    connect(view, &QsciScintilla::cursorPositionChanged, this, &TForm1::Agg_Data);
    // Repaints the other view, which shows the same source, so an edit made in one appears in the
    // other at once.
    connect(view, &QsciScintilla::textChanged, this, [other] {
        if (other->isVisible())
            other->viewport()->update();
    });
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& p) {
        // Set first, so the popup's commands act on the view that was right-clicked.
        ActiveEditor = view;
        PopupMenu1->popup(view->mapToGlobal(p));
    });
}

QWidget* TForm1::BuildSymbolPage(QListWidget*& list, QLineEdit*& filter, const char* listName,
                                 const char* filterName, QPushButton** refresh, const char* refreshName)
{
    auto* page = new QWidget(PageControl1);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    filter = new QLineEdit(page);
    filter->setObjectName(QString::fromLatin1(filterName));
    filter->setToolTip(kFilterHint);
    filter->setPlaceholderText(QStringLiteral("Filter"));
    filter->setClearButtonEnabled(true);
    layout->addWidget(filter);
    list = new QListWidget(page);
    list->setObjectName(QString::fromLatin1(listName));
    list->setSortingEnabled(true);
    // The page is narrow: a long name is shown whole and the list scrolls sideways.
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    layout->addWidget(list, 1);
    // The Refresh button is optional; a null refresh builds a page with only the filter and the
    // list.
    if (refresh) {
        *refresh = new QPushButton(QStringLiteral("Refresh"), page);
        (*refresh)->setObjectName(QString::fromLatin1(refreshName));
        layout->addWidget(*refresh);
    }
    return page;
}

void TForm1::BuildPages()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFixedWidth(kPagePanelWidth);
    PageControl1->setTabPosition(QTabWidget::West);
    PageControl1->addTab(BuildSymbolPage(InstrList, Src_Instr, "InstrList", "Src_Instr", nullptr, nullptr),
                         QStringLiteral("Instructions"));
    PageControl1->addTab(BuildSymbolPage(ObjList, Src_Obj, "ObjList", "Src_Obj", nullptr, nullptr),
                         QStringLiteral("Objects"));
    PageControl1->addTab(BuildSymbolPage(VarsList, Src_Vars, "VarsList", "Src_Vars", &Button4, "Button4"),
                         QStringLiteral("Vars"));
    QWidget* defs = BuildSymbolPage(DefsList, Src_Defs, "DefsList", "Src_Defs", &Button3, "Button3");
    Inc_System_Defs = new QCheckBox(QStringLiteral("Include System Defs"), defs);
    Inc_System_Defs->setObjectName(QStringLiteral("Inc_System_Defs"));
    // Index 2 puts the check box after the filter (0) and the list (1), above the Refresh button.
    static_cast<QVBoxLayout*>(defs->layout())->insertWidget(2, Inc_System_Defs);
    PageControl1->addTab(defs, QStringLiteral("Defs"));
    PageControl1->addTab(BuildSymbolPage(TasksList, Src_Tasks, "TasksList", "Src_Tasks", &Button1, "Button1"),
                         QStringLiteral("Tasks"));
    PageControl1->addTab(BuildSymbolPage(LabelsList, Src_Labs, "LabelsList", "Src_Labs", &Button2, "Button2"),
                         QStringLiteral("Labels"));
    ListBook = new QListWidget(PageControl1);
    ListBook->setObjectName(QStringLiteral("ListBook"));
    connect(ListBook, &QListWidget::itemDoubleClicked, this, &TForm1::ListBookDblClick);
    PageControl1->addTab(ListBook, QStringLiteral("Bookmarks"));
}

void TForm1::SetEditorFontSize(int points)
{
    Editor1->SetFontSize(points);
    Editor2->SetFontSize(points);
}

void TForm1::SetStatusMessage(const QString& text) { StatusBar1->SetPanelText(6, text); }

void TForm1::showEvent(QShowEvent* event)
{
    ShownWindow::showEvent(event);
    // FormShow runs only at the first show, not when the window is shown again after being hidden.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    if (Settings.CheckUpdatesAtStart)
        CheckUpdatesAtStartup();
    // When the update check has set m_exiting, the command-line file is not read and the timer is
    // not started.
    if (m_exiting) // the update's setup was started
        return;
    if (OpenFromCommandLine) {
        OpenFromCommandLine = 0;
        QStringList lines;
        QString error;
        if (ReadSourceFile(CurrentFileName, lines, error)) {
            LoadDocument(lines);
            FileOpened = 1;
        } else {
            ShowMessage(QStringLiteral("Unable to open file"), kCaptionError, MsgIcon::Error);
            // A file that can no longer be read leaves an untitled document with the default name
            // in the caption.
            CurrentFileName = kNoNameFile;
            Untitled = 1;
            SetMainCaption(CurrentFileName);
        }
    }
    Timer1->start();
    // Cleared before Agg_Data, which does nothing while Loading is set.
    Loading = 0;
    Agg_Data();
    FillResourceLists();
}

void TForm1::Agg_Data()
{
    if (Loading)
        return;
    // Falls back to Editor1 while no view is active; columns and lines are shown from 1, not 0.
    const MemoView* view = ActiveEditor ? ActiveEditor : Editor1;
    const QLocale locale = QLocale::system();
    StatusBar1->SetPanelText(0, QString::number(view->CurX() + 1));
    StatusBar1->SetPanelText(1, QString::number(view->CurY() + 1));
    StatusBar1->SetPanelText(2, view->Overwrite() ? QStringLiteral("Overwrite") : QStringLiteral("Insert"));
    StatusBar1->SetPanelText(3, Source1->Modified() ? QStringLiteral("Modified") : QString());
    // The date and the time of one reading of the clock (one look at the time zone, and
    // no date of the day before beside a time after midnight).
    const QDateTime now = QDateTime::currentDateTime();
    StatusBar1->SetPanelText(4, locale.toString(now.date(), QLocale::ShortFormat));
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Drops the time-zone letter from the locale's long format, and trimmed drops the space left
    // beside it, so the panel shows only the clock time.
    timeFormat.remove(QLatin1Char('t'));
    StatusBar1->SetPanelText(5, now.time().toString(timeFormat.trimmed()));
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TForm1::FormResize()
{
    const int minHeight = 250;
    const int minWidth = PageControl1->width() + 150;
    // Only the side that is too small grows; for example 300 by 600 with a page panel of 230
    // becomes 380 by 600.
    if (height() < minHeight || width() < minWidth)
        resize(std::max(width(), minWidth), std::max(height(), minHeight));
}

void TForm1::SingleWinClick()
{
    Editor2->hide();
    ActiveEditor = Editor1;
}

void TForm1::SplitHorizClick()
{
    Splitter1->setOrientation(Qt::Vertical);
    Editor2->show();
    // Half the window's height less 100, but at least 100: a height of 700 gives a top pane of
    // 300, the rest less the handle going to the bottom, at least 1 pixel.
    const int top = std::max(kSplitterMinimum, (height() - 100) / 2);
    Splitter1->setSizes({top, std::max(1, Splitter1->height() - top - Splitter1->handleWidth())});
}

void TForm1::SplitVertClick()
{
    // Makes Editor1 the active view again before the second one is shown.
    SingleWinClick();
    Splitter1->setOrientation(Qt::Horizontal);
    Editor2->show();
    // Half of the width left beside the page panel, at least 100: a width of 1000 and a panel of
    // 230 give 385.
    const int left = std::max(kSplitterMinimum, (width() - PageControl1->width()) / 2);
    Splitter1->setSizes({left, std::max(1, Splitter1->width() - left - Splitter1->handleWidth())});
}

void TForm1::Splitter1Moved()
{
    const QList<int> sizes = Splitter1->sizes();
    // Keeps the first pane at least 100 pixels and gives the rest to the second: sizes 60 and 500
    // become 100 and 460.
    if (sizes.size() == 2 && sizes[0] < kSplitterMinimum)
        Splitter1->setSizes({kSplitterMinimum, std::max(1, sizes[0] + sizes[1] - kSplitterMinimum)});
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // A running job always blocks closing; once m_exiting is set (by Exit1Click or the update
    // check) Fine is not asked a second time.
    if (m_jobRunning || (!m_exiting && !Fine())) {
        event->ignore();
        return;
    }
    m_exiting = true;
    event->accept();
    QCoreApplication::quit();
}

void TForm1::Exit1Click()
{
    // Fine runs here, so closeEvent, seeing m_exiting, does not ask to save again.
    if (m_jobRunning || !Fine())
        return;
    m_exiting = true;
    close();
}

bool TForm1::Fine()
{
    // A refused save question cancels the close and leaves the settings unsaved.
    if (!AskToSave())
        return false;
    if (FileOpened)
        RememberLastFile();
    const QString folder = QDir::currentPath();
    // The current folder is stored only when its length is below the field's size.
    if (folder.size() < int(Settings.WorkingFolder.size()))
        SetPathField(Settings.WorkingFolder, folder);
    SaveSettingsOrTell(); // told before the program ends; the older file stays
    TerminalClosed = 1;
    return true;
}
