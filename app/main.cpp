#include "app/ExceptionGuard.h"
#include "app/Forms.h"
#include "ide/main/Main.h"
#include "link/Serial.h"
#include "platform/QtShell.h"
#include "platform/QtUiService.h"
#include "platform/WindowContents.h"

#include <exception>
#include <memory>

int main(int argc, char** argv)
{
    MorvanApplication app(argc, argv);
    QtUiService ui;
    SetUi(&ui);
    QtShell shell;
    SetShell(&shell);
    try {
        SetApplicationTitle(QStringLiteral("Morvan for KXR"));
        // Every window is made here; the costly parts of the big ones wait for
        // their first showing, so that the program starts sooner and a window
        // that is never opened takes no memory. The splash is on the screen
        // while the rest is made.
        SetContentsBuiltAtFirstShow(true);
        CreateForms(SplashTime::First);
        const auto serialPort = std::make_unique<TSerial>(&app);
        SerialPort = serialPort.get();
        // The 1 ms system timer resolution of the original has no counterpart here:
        // Linux timers and sleeps are already that fine.
        RunProgram();
        SerialPort = nullptr;
    } catch (const std::exception& e) {
        ReportEscapedException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ReportEscapedException(QStringLiteral("Unknown exception"));
    }
    return 0;
}
