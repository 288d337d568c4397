#include "platform/NamedWindows.h"

#include "platform/UiService.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

QWidget* FindWindowNamed(const QString& name)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == name)
            return window;
    return nullptr;
}

QString MissingWindowText(const QString& name)
{
    return QStringLiteral("The window \"%1\" is not available in this version of the program.").arg(name);
}

namespace {

// The window, or null after the box that says it is missing.
QWidget* WindowToOpen(const QString& name)
{
    QWidget* window = FindWindowNamed(name);
    if (!window)
        ShowMessage(MissingWindowText(name), kCaptionMessage, MsgIcon::Information);
    return window;
}

} // namespace

bool ShowWindowNamed(const QString& name)
{
    QWidget* window = WindowToOpen(name);
    if (!window)
        return false;
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

bool ShowWindowNamedModal(const QString& name)
{
    QWidget* window = WindowToOpen(name);
    if (!window)
        return false;
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->exec();
        return true;
    }
    window->show();
    window->raise();
    return true;
}

void CloseWindowNamed(const QString& name)
{
    if (QWidget* window = FindWindowNamed(name); window && window->isVisible())
        window->close();
}

bool WindowNamedVisible(const QString& name)
{
    const QWidget* window = FindWindowNamed(name);
    return window && window->isVisible();
}
