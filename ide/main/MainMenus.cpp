// The main window's menus, toolbar and editor popup, and which of their items
// each board family offers.
#include "ide/main/Main.h"

#include "platform/MenuItems.h"
#include "platform/ToolIcons.h"

#include <QAction>
#include <QMenuBar>
#include <QToolBar>


// Builds the main window's menu bar, its toolbar and the editor's right-click menu, and connects
// each item to a TForm1 handler given as a member-function pointer. AddItem passes this window as
// the receiver to AddMenuItem. AddTool adds an icon action to ToolBar1, so BuildToolBar must
// create ToolBar1 before it calls AddTool. Most actions are reached only through their object
// names. A few, such as Last1, the board items of Tools and the separators around them, are also
// stored in fields for later use. Many toolbar buttons share a handler with a menu item, so the
// two run the same code.
QAction* TForm1::AddItem(QMenu* menu, const char* name, const QString& caption, void (TForm1::*handler)(),
                         const QKeySequence& shortcut)
{
    return AddMenuItem(menu, name, caption, this, handler, shortcut);
}

// Adds the File, Edit, Tools, Window and Help menus in that order. Each menu gets an object name
// so it can be found later by name.
void TForm1::BuildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    AddItem(file, "New1", QStringLiteral("&New"), &TForm1::New1Click, QKeySequence(Qt::CTRL | Qt::Key_N));
    AddItem(file, "Open2", QStringLiteral("&Open"), &TForm1::Open2Click, QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addSeparator();
    // Save uses the same handler as the toolbar's Save button, ToolButton2Click, not a handler of
    // its own.
    AddItem(file, "Save1", QStringLiteral("&Save"), &TForm1::ToolButton2Click, QKeySequence(Qt::CTRL | Qt::Key_S));
    AddItem(file, "SaveAs1", QStringLiteral("Save &As..."), &TForm1::SaveAs1Click);
    file->addSeparator();
    AddItem(file, "Print1", QStringLiteral("&Print"), &TForm1::Print1Click, QKeySequence(Qt::CTRL | Qt::Key_P));
    AddItem(file, "PrintSetup1", QStringLiteral("Prin&t Setup..."), &TForm1::PrintSetup1Click);
    file->addSeparator();
    // Created with no caption. The action is kept in Last1 so that its text can be filled in after
    // the menus are built.
    Last1 = AddItem(file, "Last1", QString(), &TForm1::Last1Click);
    file->addSeparator();
    AddItem(file, "Exit1", QStringLiteral("E&xit"), &TForm1::Exit1Click);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit3"));
    AddItem(edit, "Undo1", QStringLiteral("&Undo"), &TForm1::Undo1Click);
    AddItem(edit, "Redo1", QStringLiteral("&Redo"), &TForm1::Redo1Click);
    edit->addSeparator();
    // Cut, Copy and Paste use the Shift+Del, Ctrl+Ins and Shift+Ins keys, not Ctrl+X, Ctrl+C and
    // Ctrl+V.
    AddItem(edit, "Cut1", QStringLiteral("Cu&t"), &TForm1::Cut1Click, QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    AddItem(edit, "Copy1", QStringLiteral("&Copy"), &TForm1::Copy1Click, QKeySequence(Qt::CTRL | Qt::Key_Insert));
    AddItem(edit, "Paste1", QStringLiteral("&Paste"), &TForm1::Paste1Click, QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    edit->addSeparator();
    AddItem(edit, "Find2", QStringLiteral("&Find..."), &TForm1::Find2Click);
    AddItem(edit, "Replace2", QStringLiteral("R&eplace..."), &TForm1::Replace2Click);
    AddItem(edit, "GoTo1", QStringLiteral("&Go To..."), &TForm1::GoTo1Click);
    AddItem(edit, "GoToFunction1", QStringLiteral("Go To &Label/Task..."), &TForm1::GoToFunction1Click);
    edit->addSeparator();
    AddItem(edit, "Configuration1", QStringLiteral("Co&nfiguration"), &TForm1::Configuration1Click,
            QKeySequence(Qt::Key_F10));

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("Tools1"));
    // The function keys of this menu are F4 Compile, F6 Download, F9 listing and F5 terminal.
    // Configuration in Edit uses F10.
    AddItem(tools, "Compile1", QStringLiteral("&Compile"), &TForm1::Compile1Click, QKeySequence(Qt::Key_F4));
    AddItem(tools, "Download1", QStringLiteral("&Download"), &TForm1::Download1Click, QKeySequence(Qt::Key_F6));
    AddItem(tools, "DownloadByFile1", QStringLiteral("Download By File"), &TForm1::DownloadByFile1Click);
    AddItem(tools, "ShowLSTFile1", QStringLiteral("&Show .LST File"), &TForm1::ShowLSTFile1Click,
            QKeySequence(Qt::Key_F9));
    tools->addSeparator();
    AddItem(tools, "TerminalWindow1", QStringLiteral("&Terminal Window"), &TForm1::TerminalWindow1Click,
            QKeySequence(Qt::Key_F5));
    // N10 and N11 surround the board configuration items. Both separators and the items between
    // them are stored in fields, unlike the rest of this menu.
    N10 = tools->addSeparator();
    N10->setObjectName(QStringLiteral("N10"));
    ConfigureKXR1 = AddItem(tools, "ConfigureKXR1", QStringLiteral("&Board Config"), &TForm1::ConfigureKXR1Click);
    QMZCANBoardConfig1 = AddItem(tools, "QMZCANBoardConfig1", QStringLiteral("QMZ Board CAN Config"),
                                 &TForm1::QMZCANBoardConfig1Click);
    QMZMachineSelection1 = AddItem(tools, "QMZMachineSelection1", QStringLiteral("QMZ Machine Selection"),
                                   &TForm1::QMZMachineSelection1Click);
    ImportCAM1 = AddItem(tools, "ImportCAM1", QStringLiteral("Board &Array Handling"), &TForm1::ImportCAM1Click);
    BoardNVRAMUtility1 = AddItem(tools, "BoardNVRAMUtility1", QStringLiteral("Board NVRAM Utility"),
                                 &TForm1::BoardNVRAMUtility1Click);
    BoardMessageTable1 = AddItem(tools, "BoardMessageTable1", QStringLiteral("Board Messages Table"),
                                 &TForm1::BoardMessageTable1Click);
    N11 = tools->addSeparator();
    N11->setObjectName(QStringLiteral("N11"));
    AddItem(tools, "UpdateKXRFirmware1", QStringLiteral("Update &Firmware"), &TForm1::UpdateKXRFirmware1Click);

    QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
    window->setObjectName(QStringLiteral("Window1"));
    AddItem(window, "SingleWin", QStringLiteral("Single"), &TForm1::SingleWinClick);
    AddItem(window, "SplitHoriz", QStringLiteral("Split Horizontally"), &TForm1::SplitHorizClick);
    AddItem(window, "SplitVert", QStringLiteral("Split Vertically"), &TForm1::SplitVertClick);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    AddItem(help, "RemoteSupport1", QStringLiteral("Remote Support"), &TForm1::RemoteSupport1Click);
    AddItem(help, "UserManual1", QStringLiteral("User &Manual"), &TForm1::UserManual1Click);
    AddItem(help, "ZUNAHomePage1", QStringLiteral("&ZUNA Home Page"), &TForm1::ZUNAHomePage1Click);
    help->addSeparator();
    // Kept in HowtoUseHelp1 even though its caption reads Code Wizard.
    HowtoUseHelp1 = AddItem(help, "HowtoUseHelp1", QStringLiteral("Code &Wizard"), &TForm1::HowtoUseHelp1Click);
    AddItem(help, "ObjectList1", QStringLiteral("&Resources List"), &TForm1::ObjectList1Click);
    help->addSeparator();
    AddItem(help, "CheckUpdates1", QStringLiteral("Check Updates"), &TForm1::CheckUpdates1Click);
    help->addSeparator();
    AddItem(help, "About1", QStringLiteral("&About..."), &TForm1::About1Click);
}

// Uses ToolBar1, so it may run only after BuildToolBar has created the toolbar. The tooltip
// repeats the caption because the toolbar shows icons only, so the caption is never visible on the
// button itself.
QAction* TForm1::AddTool(const char* name, const QString& caption, const char* icon, void (TForm1::*handler)())
{
    QAction* action = ToolBar1->addAction(ToolIcon(icon), caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(caption);
    connect(action, &QAction::triggered, this, handler);
    return action;
}

void TForm1::BuildToolBar()
{
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // The toolbar is fixed in place, with 24 by 24 icons and no text beside them.
    ToolBar1->setMovable(false);
    SetToolBarLook(ToolBar1, QSize(24, 24), Qt::ToolButtonIconOnly);
    AddTool("ToolButton1", QStringLiteral("New"), "document-new", &TForm1::New1Click);
    AddTool("ToolButton3", QStringLiteral("Open"), "document-open", &TForm1::Open2Click);
    AddTool("ToolButton2", QStringLiteral("Save"), "document-save", &TForm1::ToolButton2Click);
    AddTool("ToolButton4", QStringLiteral("Print"), "document-print", &TForm1::Print1Click);
    ToolBar1->addSeparator();
    AddTool("ToolButton5", QStringLiteral("Undo"), "edit-undo", &TForm1::Undo1Click);
    AddTool("ToolButton6", QStringLiteral("Redo"), "edit-redo", &TForm1::Redo1Click);
    AddTool("ToolButton7", QStringLiteral("Cut"), "edit-cut", &TForm1::Cut1Click);
    AddTool("ToolButton8", QStringLiteral("Copy"), "edit-copy", &TForm1::Copy1Click);
    AddTool("ToolButton11", QStringLiteral("Paste"), "edit-paste", &TForm1::Paste1Click);
    AddTool("ToolButton12", QStringLiteral("Search"), "edit-find", &TForm1::Find2Click);
    AddTool("ToolButton13", QStringLiteral("Replace"), "edit-find-replace", &TForm1::Replace2Click);
    // Setup has its own handler, ToolButton10Click, rather than the Configuration menu's handler.
    AddTool("ToolButton10", QStringLiteral("Setup"), "preferences-system", &TForm1::ToolButton10Click);
    ToolBar1->addSeparator();
    // Compile, Download, Listing and Terminal each have a ToolButton handler of their own,
    // separate from Compile1Click and the other Tools menu handlers.
    AddTool("ToolButton9", QStringLiteral("Compile"), "system-run", &TForm1::ToolButton9Click);
    AddTool("ToolButton15", QStringLiteral("Download"), "go-down", &TForm1::ToolButton15Click);
    AddTool("ToolButton16", QStringLiteral("Listing"), "text-x-generic", &TForm1::ToolButton16Click);
    AddTool("ToolButton21", QStringLiteral("Terminal"), "utilities-terminal", &TForm1::ToolButton21Click);
    ToolBar1->addSeparator();
    // These two actions are stored, as their menu twins are. They share the ConfigureKXR1Click and
    // ImportCAM1Click handlers with those menu items.
    ConfigureKXR2 = AddTool("ConfigureKXR2", QStringLiteral("Board Cfg"), "applications-system", &TForm1::ConfigureKXR1Click);
    ImportCAM2 = AddTool("ImportCAM2", QStringLiteral("Array"), "x-office-spreadsheet", &TForm1::ImportCAM1Click);
    AddTool("ToolButton14", QStringLiteral("Fw Update"), "system-software-update", &TForm1::UpdateKXRFirmware1Click);
    ToolBar1->addSeparator();
    AddTool("ToolButton17", QStringLiteral("One View"), "view-split-none", &TForm1::SingleWinClick);
    AddTool("ToolButton19", QStringLiteral("Split H"), "view-split-top-bottom", &TForm1::SplitHorizClick);
    AddTool("ToolButton20", QStringLiteral("Split V"), "view-split-left-right", &TForm1::SplitVertClick);
    ToolBar1->addSeparator();
    AddTool("ToolButton18", QStringLiteral("Wizard"), "accessories-text-editor", &TForm1::ToolButton18Click);
    AddTool("ToolButton22", QStringLiteral("Resources"), "document-properties", &TForm1::ToolButton22Click);
    // The Help button opens the user manual through the same handler as the Help menu item.
    AddTool("ToolButton23", QStringLiteral("Help"), "help-browser", &TForm1::UserManual1Click);
    AddTool("ToolButton24", QStringLiteral("Web"), "internet-web-browser", &TForm1::ZUNAHomePage1Click);
}

void TForm1::BuildPopup()
{
    // The popup's parent is this window, so Qt deletes it together with the window. It is only
    // built here; it is not shown.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddItem(PopupMenu1, "Cut2", QStringLiteral("Cut"), &TForm1::Cut1Click);
    AddItem(PopupMenu1, "Copy2", QStringLiteral("Copy"), &TForm1::Copy1Click);
    AddItem(PopupMenu1, "Paste2", QStringLiteral("Paste"), &TForm1::Paste1Click);
    PopupMenu1->addSeparator();
    AddItem(PopupMenu1, "Search1", QStringLiteral("Search"), &TForm1::Search1Click);
    // A submenu of code templates for inserting program structures.
    QMenu* insert = PopupMenu1->addMenu(QStringLiteral("Insert"));
    insert->setObjectName(QStringLiteral("Insert1"));
    AddItem(insert, "IFTHENELSE1", QStringLiteral("If...Then...Else"), &TForm1::IFTHENELSE1Click);
    AddItem(insert, "IFBITSETTHENELSE1", QStringLiteral("If_Bitset...Then...Else"), &TForm1::IFBITSETTHENELSE1Click);
    AddItem(insert, "IfBitresetThenElse1", QStringLiteral("If_Bitreset...Then...Else"),
            &TForm1::IfBitresetThenElse1Click);
    AddItem(insert, "WhileDoEndWhile1", QStringLiteral("While...Do...End_While"), &TForm1::WhileDoEndWhile1Click);
    AddItem(insert, "WhileBitsetDoEndWhile1", QStringLiteral("While_Bitset...Do...End_While"),
            &TForm1::WhileBitsetDoEndWhile1Click);
    AddItem(insert, "WhileBitresetDoEndWhile1", QStringLiteral("While_Bitreset...Do...End_While"),
            &TForm1::WhileBitresetDoEndWhile1Click);
    AddItem(insert, "ForToByEndFor1", QStringLiteral("For...To...By...End_For"), &TForm1::ForToByEndFor1Click);
    // Resources goes at the end of the popup, after the Insert submenu, not inside it.
    AddItem(PopupMenu1, "Resources1", QStringLiteral("Resources"), &TForm1::Resources1Click);
}
