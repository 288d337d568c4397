/*
 * Finds top-level windows by the form name that each NamedWindow stands for, and shows, closes or
 * queries them; two helpers do the same for a window pointer already at hand. The names come from
 * the same X-macro list as the enum and are stringized in order, so an enum value's integer
 * indexes its name. A request to open a window that does not exist shows an information box
 * instead.
 */
#include "platform/NamedWindows.h"

#include "platform/BoxOwner.h"
#include "platform/UiService.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <iterator>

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

namespace {
// The form names, in the order of the list.
#define MORVAN_NAMED_WINDOW_TEXT(name) #name,
// #name turns each entry into its text; the static_assert fails the build if this list and
// kNamedWindows differ in length.
constexpr const char* kWindowNames[] = {MORVAN_NAMED_WINDOWS(MORVAN_NAMED_WINDOW_TEXT)};
#undef MORVAN_NAMED_WINDOW_TEXT
static_assert(std::size(kWindowNames) == std::size(kNamedWindows));
} // namespace

QString WindowName(NamedWindow window)
{
    const auto index = size_t(window);
    // A value outside the list gives an empty name.
    return index < std::size(kWindowNames) ? QString::fromLatin1(kWindowNames[index]) : QString();
}

QWidget* FindWindowNamed(NamedWindow window)
{
    // Only a QApplication has widgets; under any other application object the result is null.
    // Otherwise the first top-level widget whose object name matches is returned.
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
    // A dialog runs through ExecWindowAbove; any other window is only shown and raised, not
    // activated.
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
