#pragma once
// The windows that the items of the main window's and the terminal's menus,
// toolbars and popups open, by the item's component name, per window (the two
// windows' toolbars reuse names). The one list of them: the menu test
// (tests/app/MenuWindowsTest.cpp) clicks every item against it, the desktop
// test (tests/desktop/DesktopWindowsTest.cpp) shows every window it names
// under a window manager. A new item that opens a window gets its row here.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

using ItemWindows = std::map<QString, QString>;

// The compile's progress window is what Compile and Download show first.
inline const ItemWindows kMainWindowItems = {
    {"Configuration1", "Setup"},           {"ToolButton10", "Setup"},
    {"GoToFunction1", "FormLabel"},        {"DownloadByFile1", "FormDownloadFile"},
    {"QMZCANBoardConfig1", "Conf_QMZCAN"}, {"QMZMachineSelection1", "QMZ_Machine"},
    {"ImportCAM1", "CAM_Handle"},          {"ImportCAM2", "CAM_Handle"},
    {"BoardNVRAMUtility1", "NVRAMUtility"}, {"BoardMessageTable1", "MsgEdit"},
    {"UpdateKXRFirmware1", "DOWNLOAD"},    {"ToolButton14", "DOWNLOAD"},
    {"HowtoUseHelp1", "Form_Wizard"},      {"ToolButton18", "Form_Wizard"},
    {"ObjectList1", "Obj_Sel"},            {"ToolButton22", "Obj_Sel"},
    {"Resources1", "Obj_Sel"},             {"CheckUpdates1", "FormCheckUpd"},
    {"RemoteSupport1", "FormRemoteSupport"}, {"About1", "AboutBox"},
    {"Find2", "Find1"},                    {"ToolButton12", "Find1"},
    {"Search1", "Find1"},                  {"Replace2", "Replace1"},
    {"ToolButton13", "Replace1"},          {"Compile1", "Compiler"},
    {"ToolButton9", "Compiler"},           {"Download1", "Compiler"},
    {"ToolButton15", "Compiler"},          {"ShowLSTFile1", "Form2"},
    {"ToolButton16", "Form2"},
};

inline const ItemWindows kTerminalItems = {
    {"Resource1", "Obj_Sel"},              {"ToolButton9", "Obj_Sel"},
    {"ThreadWindingApplication1", "VCustomTarvo"},
    {"CarouselApplication1", "CAM_Editor"}, {"ButtonCarousel", "CAM_Editor"},
    {"LabellingMachine1", "FormQPTX"},     {"ButtonQPTX", "FormQPTX"},
    {"DirectCommands1", "FormXOLDirCMD"},  {"FeedbackTuning1", "FormMotorFdbStd"},
    {"CANopenGateway1", "CANGateway"},     {"CANopenNetworkScan1", "CANScan1"},
    {"ViewIOMonitor1", "IOWatch"},         {"ToolButton17", "IOWatch"},
    {"Task1", "Task_Mon"},                 {"BoardRTC1", "RTC_Form"},
    {"BoardEventHistory1", "BrdEventHistory"}, {"WatchAdd", "Obj_Sel"},
    {"AddItem1", "Obj_Sel"},
};

// Items whose window opens only in some states (the listing once there is a
// compiled program, the errors history once the board's log was read): when
// they open a window, it is this one.
inline const ItemWindows kTerminalItemsWhenTheyOpen = {
    {"Debug_Window", "Form2"}, {"BoardErrorsHistory1", "Lista_Errori"},
};

// The main window's board configuration item opens the configuration of the board type.
inline const char* const kConfigureBoardItems[] = {"ConfigureKXR1", "ConfigureKXR2"};
inline QString BoardConfigurationWindow(uint32_t board)
{
    return board == 2 ? QStringLiteral("Conf_XOL00CT") : QStringLiteral("Conf_KXR");
}

// Every window an item of either window opens on some board type, each once.
inline QStringList MenuWindowNames()
{
    QStringList names;
    for (const ItemWindows* table : {&kMainWindowItems, &kTerminalItems, &kTerminalItemsWhenTheyOpen})
        for (const auto& [item, window] : *table)
            names << window;
    for (const uint32_t board : {0u, 1u, 2u})
        names << BoardConfigurationWindow(board);
    names.removeDuplicates();
    names.sort();
    return names;
}
