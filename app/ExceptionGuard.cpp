/*
 * Wraps every event delivery in a try block; an exception that escapes a handler is shown, and the
 * user chooses whether the program quits.
 */
#include "app/ExceptionGuard.h"

#include "platform/UiService.h"

#include <exception>

MorvanApplication::MorvanApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool MorvanApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportEscapedException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ReportEscapedException(QStringLiteral("Unknown exception"));
    }
    // Reached only after a caught exception; the event then counts as not handled.
    return false;
}

bool ReportEscapedException(const QString& text)
{
    Ui().ShowException(text);
    const bool close = AskYesNo(QStringLiteral("Internal Error detected!\r\nClose MORVAN for KXR?"), kCaptionError,
                                MsgIcon::Warning);
    if (close)
        QCoreApplication::exit(0);
    return close;
}
