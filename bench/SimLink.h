#pragma once
// The benchmarks' link to the simulated board: its TCP port on 127.0.0.1, or
// its pseudo-terminal behind COM9 at 115200 baud.
#include "app/Settings.h"
#include "sim/SimBoard.h"

#include <QDir>
#include <QFile>
#include <QString>

constexpr int kBenchComPort = 9;

// Settings for the board's TCP port (tcp) or for its pseudo-terminal.
inline void UseSimLink(const SimBoard& board, bool tcp)
{
    Settings = SettingsRecord{};
    Settings.LinkIsEthernet = tcp ? 1 : 0;
    SetIpAddress(Settings, QStringLiteral("127.0.0.1"));
    Settings.TcpPort = board.TcpPort();
    Settings.ComPort = kBenchComPort;
    Settings.BaudIndex = 4;
}

// Makes the port entry COM9 of the settings folder the board's pseudo-terminal.
inline void LinkBenchComPort(const SimBoard& board)
{
    QDir().mkpath(SettingsFolder());
    QFile::link(QString::fromStdString(board.PtyPath()), SettingsFolder() + QStringLiteral("/COM%1").arg(kBenchComPort));
}
