#pragma once
#include <QString>

class QWidget;

// Windows found by their typed name: the way a window opens, closes or looks up
// a window of another subsystem (the terminal's menus open the configuration
// tools and the machine panels, whose libraries come after the terminal's; the
// main window the board configuration windows), without the two libraries
// depending on each other. Within a subsystem windows reach each other through
// their global form variables.
//
// One name per window that another subsystem reaches; each stands for the form
// name (the object name) that window gives itself. A name that is not listed
// here does not build.
enum class NamedWindow {
    // ide
    Obj_Sel,      // the resources list
    // compiler
    Compiler,     // the compile's progress window
    // app
    Setup,
    // terminal
    Terminal,
    Form2,        // the listing window
    NVRAMUtility,
    // config
    CANGateway,
    CANScan1,
    Conf_KXR,
    Conf_QMZCAN,
    Conf_XOL00CT,
    QMZ_Machine,
    DOWNLOAD,
    // carousel
    CAM_Editor,
    CAM_PLATE_STATUS,
    FormKXRIO,
    // panels
    VCustomTarvo,
    FormQPTX,
    FormXOLDirCMD,
    FormMotorFdbStd,
};

// Every name above, in that order.
inline constexpr NamedWindow kNamedWindows[] = {
    NamedWindow::Obj_Sel,       NamedWindow::Compiler,      NamedWindow::Setup,           NamedWindow::Terminal,
    NamedWindow::Form2,         NamedWindow::NVRAMUtility,  NamedWindow::CANGateway,      NamedWindow::CANScan1,
    NamedWindow::Conf_KXR,      NamedWindow::Conf_QMZCAN,   NamedWindow::Conf_XOL00CT,    NamedWindow::QMZ_Machine,
    NamedWindow::DOWNLOAD,      NamedWindow::CAM_Editor,    NamedWindow::CAM_PLATE_STATUS, NamedWindow::FormKXRIO,
    NamedWindow::VCustomTarvo,  NamedWindow::FormQPTX,      NamedWindow::FormXOLDirCMD,   NamedWindow::FormMotorFdbStd,
};

// What the functions below do with a window at hand (a global form variable
// of the caller's own subsystem); nothing when it is null. Shows it and brings
// it to the front:
void ShowWindow(QWidget* window);
// Closes it when it is visible:
void CloseShownWindow(QWidget* window);

// The form name of the window.
QString WindowName(NamedWindow window);
// The window, or null when none exists.
QWidget* FindWindowNamed(NamedWindow window);
// Shows it (and brings it to the front): false, after a box with
// MissingWindowText, when there is none.
bool ShowWindowNamed(NamedWindow window);
// Shows it modally (a dialog runs until it closes; a window that is no dialog is
// only shown): false, after the same box, when there is none.
bool ShowWindowNamedModal(NamedWindow window);
// What the box says when a window to open does not exist.
QString MissingWindowText(const QString& name);
// Closes it when it exists and is visible.
void CloseWindowNamed(NamedWindow window);
bool WindowNamedVisible(NamedWindow window);
