#pragma once
// Pictures of windows polling a morvan-sim that runs apart, on
// 127.0.0.1:MORVAN_SIM_TCP_PORT, written to MORVAN_SHOTS_DIR. A picture
// writer stops at once unless both are set.
#include "platform/settings/Settings.h"
#include "tests/shots/ShotsDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QString>

#include <cstdint>

// The folder the pictures go to, with the settings reset to the Modbus TCP
// link of that board; empty (and the settings untouched) when either
// variable is missing.
inline QString ShotsAgainstSimApart()
{
    const QString dir = ShotsDir();
    const int port = qEnvironmentVariableIntValue("MORVAN_SIM_TCP_PORT");
    if (dir.isEmpty() || port <= 0 || port > 65535)
        return {};
    Settings = SettingsRecord{};
    Settings.LinkIsEthernet = 1;
    SetIpAddress(Settings, QStringLiteral("127.0.0.1"));
    Settings.TcpPort = uint16_t(port);
    return dir;
}

inline constexpr const char* kShotsSkipText = "MORVAN_SHOTS_DIR or MORVAN_SIM_TCP_PORT not set";

// Lets the windows' timers and polls run for a while.
inline void RunEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}
