#include "platform/NamedWindows.h"

#include "platform/BoxOwner.h"
#include "platform/UiService.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

void ShowWindow(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void CloseShownWindow(QWidget* window)
{
    if (window && window->isVisible())
        window->close();
}

QString WindowName(NamedWindow window)
{
    switch (window) {
    case NamedWindow::Obj_Sel: return QStringLiteral("Obj_Sel");
    case NamedWindow::Compiler: return QStringLiteral("Compiler");
    case NamedWindow::Setup: return QStringLiteral("Setup");
    case NamedWindow::Terminal: return QStringLiteral("Terminal");
    case NamedWindow::Form2: return QStringLiteral("Form2");
    case NamedWindow::NVRAMUtility: return QStringLiteral("NVRAMUtility");
    case NamedWindow::CANGateway: return QStringLiteral("CANGateway");
    case NamedWindow::CANScan1: return QStringLiteral("CANScan1");
    case NamedWindow::Conf_KXR: return QStringLiteral("Conf_KXR");
    case NamedWindow::Conf_QMZCAN: return QStringLiteral("Conf_QMZCAN");
    case NamedWindow::Conf_XOL00CT: return QStringLiteral("Conf_XOL00CT");
    case NamedWindow::QMZ_Machine: return QStringLiteral("QMZ_Machine");
    case NamedWindow::DOWNLOAD: return QStringLiteral("DOWNLOAD");
    case NamedWindow::CAM_Editor: return QStringLiteral("CAM_Editor");
    case NamedWindow::CAM_PLATE_STATUS: return QStringLiteral("CAM_PLATE_STATUS");
    case NamedWindow::FormKXRIO: return QStringLiteral("FormKXRIO");
    case NamedWindow::VCustomTarvo: return QStringLiteral("VCustomTarvo");
    case NamedWindow::FormQPTX: return QStringLiteral("FormQPTX");
    case NamedWindow::FormXOLDirCMD: return QStringLiteral("FormXOLDirCMD");
    case NamedWindow::FormMotorFdbStd: return QStringLiteral("FormMotorFdbStd");
    }
    return {};
}

QWidget* FindWindowNamed(NamedWindow window)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    const QString name = WindowName(window);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name)
            return widget;
    return nullptr;
}

QString MissingWindowText(const QString& name)
{
    return QStringLiteral("The window \"%1\" is not available in this version of the program.").arg(name);
}

namespace {

// The window, or null after the box that says it is missing.
QWidget* WindowToOpen(NamedWindow name)
{
    QWidget* window = FindWindowNamed(name);
    if (!window)
        ShowMessage(MissingWindowText(WindowName(name)), kCaptionMessage, MsgIcon::Information);
    return window;
}

} // namespace

bool ShowWindowNamed(NamedWindow name)
{
    QWidget* window = WindowToOpen(name);
    ShowWindow(window);
    return window != nullptr;
}

bool ShowWindowNamedModal(NamedWindow name)
{
    QWidget* window = WindowToOpen(name);
    if (!window)
        return false;
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        ExecWindowAbove(dialog);
        return true;
    }
    window->show();
    window->raise();
    return true;
}

void CloseWindowNamed(NamedWindow name)
{
    CloseShownWindow(FindWindowNamed(name));
}

bool WindowNamedVisible(NamedWindow name)
{
    const QWidget* window = FindWindowNamed(name);
    return window && window->isVisible();
}
