/*
 * Hands URL opening and program starts straight to QDesktopServices and QProcess and returns their
 * success flags.
 */
#include "platform/QtShell.h"

#include <QDesktopServices>
#include <QProcess>

bool QtShell::OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool QtShell::StartProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}
