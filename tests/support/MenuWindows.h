#pragma once
// The windows that the items of the main window's and the terminal's menus,
// toolbars and popups open, by the item's component name, per window (the two
// windows' toolbars reuse names), and the board types that offer each item.
// The one list of them: the menu test (tests/app/MenuWindowsTest.cpp) clicks
// every item against it and checks which items each board type shows, the
// windows' own tests check their items against it
// (tests/ide/main/MainWindowTest.cpp, tests/terminal/window/TerminalWindowTest.cpp),
// the desktop test (tests/desktop/DesktopWindowsTest.cpp) shows every window a
// board type offers under a window manager. A new item that opens a window, or
// that only some board types offer, gets its row here.
#include "tests/support/QtPrinters.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QToolBar>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>

// The board types (Settings.TargetBoard) that offer an item, as bits: 0 the
// KXR family, 1 QMZ, 2 XOL00CT; the terminal also tells any other value apart
// (the main window's items are given for the first three only).
enum OfferedOn : unsigned {
    kOnKxr = 1u << 0,
    kOnQmz = 1u << 1,
    kOnXol00ct = 1u << 2,
    kOnOtherBoards = 1u << 3,
    kOnEveryBoard = kOnKxr | kOnQmz | kOnXol00ct | kOnOtherBoards,
};

inline bool Offers(unsigned boards, uint32_t board)
{
    return (boards & (1u << std::min<uint32_t>(board, 3))) != 0;
}

struct ItemRow {
    QString window;                     // the window it opens; empty: none
    unsigned boards;                    // OfferedOn bits: where it is shown
    bool greyedWhereNotOffered = false; // shown on every board type, enabled only where offered
};

using ItemWindows = std::map<QString, ItemRow>;

// The compile's progress window is what Compile and Download show first. The
// board configuration items open the configuration of the board type
// (BoardConfigurationWindow below).
inline const ItemWindows kMainWindowItems = {
    {"Configuration1", {"Setup", kOnEveryBoard}},
    {"ToolButton10", {"Setup", kOnEveryBoard}},
    {"GoToFunction1", {"FormLabel", kOnEveryBoard}},
    {"DownloadByFile1", {"FormDownloadFile", kOnEveryBoard}},
    {"ConfigureKXR1", {"", kOnKxr | kOnXol00ct}},
    {"ConfigureKXR2", {"", kOnKxr | kOnXol00ct}},
    {"QMZCANBoardConfig1", {"Conf_QMZCAN", kOnQmz}},
    {"QMZMachineSelection1", {"QMZ_Machine", kOnQmz}},
    {"ImportCAM1", {"CAM_Handle", kOnEveryBoard}},
    {"ImportCAM2", {"CAM_Handle", kOnEveryBoard}},
    {"BoardNVRAMUtility1", {"NVRAMUtility", kOnQmz}},
    {"BoardMessageTable1", {"MsgEdit", kOnQmz}},
    {"N11", {"", kOnKxr | kOnQmz}}, // the separator before Update Firmware
    {"UpdateKXRFirmware1", {"DOWNLOAD", kOnEveryBoard}},
    {"ToolButton14", {"DOWNLOAD", kOnEveryBoard}},
    {"HowtoUseHelp1", {"Form_Wizard", kOnKxr, true}},
    {"ToolButton18", {"Form_Wizard", kOnEveryBoard}},
    {"ObjectList1", {"Obj_Sel", kOnEveryBoard}},
    {"ToolButton22", {"Obj_Sel", kOnEveryBoard}},
    {"Resources1", {"Obj_Sel", kOnEveryBoard}},
    {"CheckUpdates1", {"FormCheckUpd", kOnEveryBoard}},
    {"RemoteSupport1", {"FormRemoteSupport", kOnEveryBoard}},
    {"About1", {"AboutBox", kOnEveryBoard}},
    {"Find2", {"Find1", kOnEveryBoard}},
    {"ToolButton12", {"Find1", kOnEveryBoard}},
    {"Search1", {"Find1", kOnEveryBoard}},
    {"Replace2", {"Replace1", kOnEveryBoard}},
    {"ToolButton13", {"Replace1", kOnEveryBoard}},
    {"Compile1", {"Compiler", kOnEveryBoard}},
    {"ToolButton9", {"Compiler", kOnEveryBoard}},
    {"Download1", {"Compiler", kOnEveryBoard}},
    {"ToolButton15", {"Compiler", kOnEveryBoard}},
    {"ShowLSTFile1", {"Form2", kOnEveryBoard}},
    {"ToolButton16", {"Form2", kOnEveryBoard}},
};

inline const ItemWindows kTerminalItems = {
    {"Resource1", {"Obj_Sel", kOnEveryBoard}},
    {"ToolButton9", {"Obj_Sel", kOnEveryBoard}},
    {"ThreadWindingApplication1", {"VCustomTarvo", kOnXol00ct}},
    {"CarouselApplication1", {"CAM_Editor", kOnKxr}},
    {"ButtonCarousel", {"CAM_Editor", kOnKxr}},
    {"ToolButton4", {"", kOnKxr}}, // the separator before the carousel button
    {"LabellingMachine1", {"FormQPTX", kOnKxr}},
    {"ButtonQPTX", {"FormQPTX", kOnKxr}},
    {"DirectCommands1", {"FormXOLDirCMD", kOnXol00ct}},
    {"FeedbackTuning1", {"FormMotorFdbStd", kOnXol00ct}},
    {"CANopenGateway1", {"CANGateway", kOnEveryBoard}},
    {"CANopenNetworkScan1", {"CANScan1", kOnEveryBoard}},
    {"ViewIOMonitor1", {"IOWatch", kOnEveryBoard}},
    {"ToolButton17", {"IOWatch", kOnEveryBoard}},
    {"Task1", {"Task_Mon", kOnEveryBoard}},
    {"BoardRTC1", {"RTC_Form", kOnKxr | kOnQmz}},
    {"BoardEventHistory1", {"BrdEventHistory", kOnQmz}},
    {"BoardDisplay1", {"", 0}}, // never offered
    {"WatchAdd", {"Obj_Sel", kOnEveryBoard}},
    {"AddItem1", {"Obj_Sel", kOnEveryBoard}},
};

// Items whose window opens only in some states (the listing once there is a
// compiled program, the errors history once the board's log was read): when
// they open a window, it is this one.
inline const ItemWindows kTerminalItemsWhenTheyOpen = {
    {"Debug_Window", {"Form2", kOnEveryBoard}},
    {"BoardErrorsHistory1", {"Lista_Errori", kOnEveryBoard}},
};

// Items shown by the state of the program, not by the board type: the last
// file once one is stored, Connect/Disconnect once a session offers it.
inline const QSet<QString> kItemsShownByState = {QStringLiteral("Last1"), QStringLiteral("ConnectDisconnect1")};

// The main window's board configuration item opens the configuration of the board type.
inline const char* const kConfigureBoardItems[] = {"ConfigureKXR1", "ConfigureKXR2"};
inline QString BoardConfigurationWindow(uint32_t board)
{
    return board == 2 ? QStringLiteral("Conf_XOL00CT") : QStringLiteral("Conf_KXR");
}

inline const ItemWindows* const kMenuTables[] = {&kMainWindowItems, &kTerminalItems, &kTerminalItemsWhenTheyOpen};

// Every window an item of either window opens on the board type, each once.
inline QStringList MenuWindowNamesOn(uint32_t board)
{
    QStringList names;
    for (const ItemWindows* table : kMenuTables)
        for (const auto& [item, row] : *table)
            if (!row.window.isEmpty() && Offers(row.boards, board))
                names << row.window;
    if (Offers(kMainWindowItems.at(QString::fromLatin1(kConfigureBoardItems[0])).boards, board))
        names << BoardConfigurationWindow(board);
    names.removeDuplicates();
    names.sort();
    return names;
}

// Every window an item of either window opens on some board type, each once.
inline QStringList MenuWindowNames()
{
    QStringList names;
    for (const uint32_t board : {0u, 1u, 2u, 3u})
        names << MenuWindowNamesOn(board);
    for (const uint32_t board : {0u, 1u, 2u})
        names << BoardConfigurationWindow(board);
    names.removeDuplicates();
    names.sort();
    return names;
}

// The row of an item in the tables of its window, or null.
inline const ItemRow* RowOf(std::initializer_list<const ItemWindows*> tables, const QString& item)
{
    for (const ItemWindows* table : tables)
        if (const auto it = table->find(item); it != table->end())
            return &it->second;
    return nullptr;
}

// Every named item of a window's menu bar, its own toolbars and its popups,
// hidden ones and named separators among them.
inline void CollectNamedItems(const QList<QAction*>& actions, QList<QAction*>& items)
{
    for (QAction* action : actions) {
        if (QMenu* menu = action->menu())
            CollectNamedItems(menu->actions(), items);
        else if (!action->objectName().isEmpty())
            items << action;
    }
}
inline QList<QAction*> NamedItemsOf(QMainWindow* window)
{
    QList<QAction*> items;
    CollectNamedItems(window->menuBar()->actions(), items);
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (bar->window() == window) // not the toolbars of the windows it owns
            CollectNamedItems(bar->actions(), items);
    for (QMenu* popup : window->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (!window->menuBar()->actions().contains(popup->menuAction()))
            CollectNamedItems(popup->actions(), items);
    return items;
}

// What a window shows on the board type that its tables do not say, one line
// per item: an item shown where its row does not offer it, hidden where it
// does, or enabled where a greyed row does not offer it. An item without a
// row is offered on every board type.
inline QStringList ItemsNotAsTheirRowsSay(QMainWindow* window, std::initializer_list<const ItemWindows*> tables,
                                          uint32_t board)
{
    QStringList wrong;
    for (QAction* action : NamedItemsOf(window)) {
        const QString name = action->objectName();
        if (kItemsShownByState.contains(name))
            continue;
        const ItemRow* row = RowOf(tables, name);
        const bool offered = !row || Offers(row->boards, board);
        const bool greyed = row && row->greyedWhereNotOffered;
        if (action->isVisible() != (offered || greyed))
            wrong << name + (action->isVisible() ? QStringLiteral(" is shown") : QStringLiteral(" is hidden"));
        else if (greyed && action->isEnabled() != offered)
            wrong << name + (action->isEnabled() ? QStringLiteral(" is enabled") : QStringLiteral(" is disabled"));
    }
    wrong.removeDuplicates();
    return wrong;
}
