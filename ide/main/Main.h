#pragma once
#include "platform/ShownWindow.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>

class MemoFindDialog;
class MemoPrinter;
class MemoReplaceDialog;
class MemoSource;
class MemoStyler;
class MemoView;
class PanelStatusBar;
class QAction;
class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
struct ProgramCompile;

// The main window: the program editor with its two views on one text, the
// source-file commands, printing and search, the symbol and bookmark pages,
// the build commands and the menus that open every other window.
//
// The constructor loads the settings; the controls are built at once, or,
// where windows build their contents at their first show, when
// EnsureContents is called: the program does so right after its splash has
// been painted, before it makes its other windows.
class TForm1 : public ShownWindow<QMainWindow> {
    Q_OBJECT
public:
    // The command line is the application's (its first argument names a source file).
    explicit TForm1(QWidget* parent = nullptr);
    TForm1(const QStringList& arguments, QWidget* parent = nullptr);
    ~TForm1() override;

    // Operations that other windows call.
    void SetMainCaption(const QString& fileName);
    void RememberLastFile();
    // Writes the shared text to path through a temporary file. With a backup
    // path, the file at path is first copied there (once the text is known to
    // be storable). False with the reason in error; nothing is reported here.
    // notSynced, when given, takes the cause of a folder that could not be synced
    // after the save (else a box tells it).
    bool SaveSourceFile(const QString& path, QString& error, const QString& backupPath = QString(),
                        QString* notSynced = nullptr);
    void BindFindDialogs();
    void RefreshBookmarkList();
    // Both views' font size at once.
    void SetEditorFontSize(int points);
    // Status-bar panel 6: compile results, symbol hints, link messages.
    void SetStatusMessage(const QString& text);

    // The symbol lists and the styler's word lists (filled from the compiler's tables).
    void RefreshStylerLists();
    void RefreshSymbols();
    void FillResourceLists();
    // The four Refresh buttons and a click on Inc_System_Defs: a refresh that
    // keeps the filters of the Vars, Defs, Tasks and Labels pages.
    void Button1Click();
    // A click on an entry: its hint in the list's tooltip and in panel 6.
    void SymbolListClick(QListWidget* list);
    // A double-click: the name inserted at the cursor, or the cursor to a
    // task's or a label's line.
    void SymbolListDblClick(QListWidget* list);
    // A filter edit: Enter refilters its list; a change refilters when the
    // text is empty or at least three characters long.
    void SymbolFilterEnter(QLineEdit* filter);
    void SymbolFilterChange(QLineEdit* filter);

    // Whether a compile or a download started here is running: the commands
    // that would start another one or change the program are disabled meanwhile.
    bool BuildJobRunning() const { return m_jobRunning; }

    // File menu.
    void New1Click();
    void Open2Click();
    void ToolButton2Click(); // Save
    void SaveAs1Click();
    void Print1Click();
    void PrintSetup1Click();
    void Last1Click();
    void Exit1Click();
    // The program's exit was accepted (Exit, or the window closed): the window
    // is closed for good. The start-up update can end the program so while the
    // window is first shown, before the message loop runs.
    bool HasExited() const { return m_exiting; }
    // Shut-down: asks to save, stores the last file and the working folder,
    // saves the settings, ends a terminal session. False when the user cancelled.
    bool Fine();

    // Edit menu.
    void Undo1Click();
    void Redo1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Find2Click();
    void Search1Click(); // the popup's Search: the find dialog as it points
    void Replace2Click();
    void GoTo1Click();
    void GoToFunction1Click();
    void Configuration1Click();
    void ToolButton10Click();

    // Tools menu: the build commands and the board windows.
    void Compile1Click();
    void ToolButton9Click();
    void ShowLSTFile1Click();
    void ToolButton16Click();
    void Download1Click();
    void ToolButton15Click();
    void DownloadByFile1Click();
    void TerminalWindow1Click();
    void ToolButton21Click();
    void ConfigureKXR1Click();
    void QMZCANBoardConfig1Click();
    void QMZMachineSelection1Click();
    void ImportCAM1Click();
    void BoardNVRAMUtility1Click();
    void BoardMessageTable1Click();
    void UpdateKXRFirmware1Click();

    // Window menu.
    void SingleWinClick();
    void SplitHorizClick();
    void SplitVertClick();
    void Splitter1Moved();

    // Help menu.
    void RemoteSupport1Click();
    void UserManual1Click();
    void ZUNAHomePage1Click();
    void HowtoUseHelp1Click();
    void ToolButton18Click();
    void ObjectList1Click();
    void ToolButton22Click();
    void Resources1Click();
    void CheckUpdates1Click();
    void About1Click();
    // The update check of the first showing (when the settings ask for it).
    void CheckUpdatesAtStartup();

    // The popup's Insert skeletons.
    void IFTHENELSE1Click();
    void IFBITSETTHENELSE1Click();
    void IfBitresetThenElse1Click();
    void WhileDoEndWhile1Click();
    void WhileBitsetDoEndWhile1Click();
    void WhileBitresetDoEndWhile1Click();
    void ForToByEndFor1Click();

    // Timers.
    void Agg_Data();      // status bar refresh
    void AutoSaveTimer(); // the "AutoSave_of_" copy
    void TimerTerminalTimer(); // a Download that waits for the terminal session to end

    // Views and pages.
    void ListBookDblClick();
    // Alt+1..9 (set a bookmark) and Alt+J (go to one); true when handled.
    bool EditorKeyDown(MemoView* view, QKeyEvent* event);
    void EditorGutterDblClick(MemoView* view, int line);

    // The shared text, its two views and its styler.
    MemoSource* Source1 = nullptr;
    MemoView* Editor1 = nullptr;
    MemoView* Editor2 = nullptr;
    MemoStyler* AdvPascalMemoStyler1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    MemoFindDialog* Find1 = nullptr;
    MemoReplaceDialog* Replace1 = nullptr;
    PanelStatusBar* StatusBar1 = nullptr;

    QTimer* Timer1 = nullptr;
    QTimer* AutoSave = nullptr;
    QTimer* TimerTerminal = nullptr;

    // The left-hand pages: symbol lists (with their filters and refresh
    // buttons) and the bookmarks.
    QTabWidget* PageControl1 = nullptr;
    QListWidget* InstrList = nullptr;
    QListWidget* ObjList = nullptr;
    QListWidget* VarsList = nullptr;
    QListWidget* DefsList = nullptr;
    QListWidget* TasksList = nullptr;
    QListWidget* LabelsList = nullptr;
    QListWidget* ListBook = nullptr;
    QLineEdit* Src_Instr = nullptr;
    QLineEdit* Src_Obj = nullptr;
    QLineEdit* Src_Vars = nullptr;
    QLineEdit* Src_Defs = nullptr;
    QLineEdit* Src_Tasks = nullptr;
    QLineEdit* Src_Labs = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QCheckBox* Inc_System_Defs = nullptr;

    QToolBar* ToolBar1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Last1 = nullptr;
    QAction* HowtoUseHelp1 = nullptr;
    QAction* ConfigureKXR1 = nullptr;
    QAction* ConfigureKXR2 = nullptr;
    QAction* QMZCANBoardConfig1 = nullptr;
    QAction* QMZMachineSelection1 = nullptr;
    QAction* BoardNVRAMUtility1 = nullptr;
    QAction* BoardMessageTable1 = nullptr;
    QAction* N10 = nullptr;
    QAction* N11 = nullptr;
    QAction* ImportCAM1 = nullptr;
    QAction* ImportCAM2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Construct(const QStringList& arguments);
    void BuildContents(const QStringList& arguments);
    void BuildEditor();
    void BuildPages();
    QWidget* BuildSymbolPage(QListWidget*& list, QLineEdit*& filter, const char* listName,
                             const char* filterName, QPushButton** refresh, const char* refreshName);
    void BuildMenus();
    void BuildToolBar();
    void BuildPopup();
    QAction* AddItem(QMenu* menu, const char* name, const QString& caption, void (TForm1::*handler)(),
                     const QKeySequence& shortcut = {});
    QAction* AddTool(const char* name, const QString& caption, const char* icon, void (TForm1::*handler)());
    void ApplyBoardVisibility();
    void AcceptCommandLine(const QStringList& arguments);
    void FormShow();
    void FormResize();
    void ConnectView(MemoView* view, MemoView* other);

    bool AskToSave();
    bool SaveDocument();
    bool SaveAsDocument();
    void OpenChosenFile(const QString& path);
    void LoadDocument(const QStringList& lines);
    void SwitchDocument(bool activeLineOff);
    void CursorsHome();
    void RearmAutoSave();
    void ReportSaveFailure(const QString& path, const QString& error);
    void RunSetup();
    void RepaintViews();
    void GoToBookmark(MemoView* view);

    // Build commands.
    class BuildJob;
    void SetBuildCommandsEnabled(bool enabled);
    void PauseForBuild();
    void ResumeAfterBuild(bool refreshLists);
    ProgramCompile CompileWithProgress();
    void ShowCompileError(const ProgramCompile& compile, bool toStatusPanel);
    void SetErrorHighlight(bool on, int line = -1);
    void MoveLineToTop(MemoView* view, int line);
    void RunListing();
    void RunDownload();

    // Symbol pages.
    void ConnectSymbolPages();
    QStringList PageNames(const QListWidget* list) const;
    QLineEdit* PageFilter(const QListWidget* list) const;
    QListWidget* FilterPage(const QLineEdit* filter) const;
    void FillList(QListWidget* list, const QStringList& names);
    void FilterList(QListWidget* list);

    QString m_dialogDir;
    // Made at the first print or print setup, which keeps its choices for the
    // next: the printing system is not loaded at start-up.
    MemoPrinter& Printer();
    std::unique_ptr<MemoPrinter> m_printer;
    bool m_shownOnce = false;
    bool m_exiting = false;
    bool m_jobRunning = false;
    QList<QPointer<QAction>> m_jobDisabled; // what a running job disabled
};

extern TForm1* Form1;
// The main window's caption text, set through SetMainCaption.
extern QString MainCaption;
