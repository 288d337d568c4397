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
// here does not build. The list is said once: the enum, kNamedWindows and
// WindowName all come from it, so a window added here is added everywhere.
#define MORVAN_NAMED_WINDOWS(X)                                                                            \
    /* ide */                                                                                              \
    X(Obj_Sel) /* the resources list */                                                                    \
    /* compiler */                                                                                         \
    X(Compiler) /* the compile's progress window */                                                        \
    /* app */                                                                                              \
    X(Setup)                                                                                               \
    /* terminal */                                                                                         \
    X(Terminal)                                                                                            \
    X(Form2) /* the listing window */                                                                      \
    X(NVRAMUtility)                                                                                        \
    /* config */                                                                                           \
    X(CANGateway)                                                                                          \
    X(CANScan1)                                                                                            \
    X(Conf_KXR)                                                                                            \
    X(Conf_QMZCAN)                                                                                         \
    X(Conf_XOL00CT)                                                                                        \
    X(QMZ_Machine)                                                                                         \
    X(DOWNLOAD)                                                                                            \
    /* carousel */                                                                                         \
    X(CAM_Editor)                                                                                          \
    X(CAM_PLATE_STATUS)                                                                                    \
    X(FormKXRIO)                                                                                           \
    /* panels */                                                                                           \
    X(VCustomTarvo)                                                                                        \
    X(FormQPTX)                                                                                            \
    X(FormXOLDirCMD)                                                                                       \
    X(FormMotorFdbStd)

#define MORVAN_NAMED_WINDOW_ENUM(name) name,
enum class NamedWindow { MORVAN_NAMED_WINDOWS(MORVAN_NAMED_WINDOW_ENUM) };
#undef MORVAN_NAMED_WINDOW_ENUM

// Every name above, in that order.
#define MORVAN_NAMED_WINDOW_VALUE(name) NamedWindow::name,
inline constexpr NamedWindow kNamedWindows[] = {MORVAN_NAMED_WINDOWS(MORVAN_NAMED_WINDOW_VALUE)};
#undef MORVAN_NAMED_WINDOW_VALUE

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
