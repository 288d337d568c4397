#pragma once
// The benchmarks' link to the simulated board: its TCP port on 127.0.0.1, or
// its pseudo-terminal behind COM9 (or another port) at 115200 baud.
// The board is a SimBoard in this process or a SimProcess of its own: either
// tells its TcpPort() and PtyPath().
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QString>

constexpr int kBenchComPort = 9;

// Settings for the board's TCP port (tcp) or for its pseudo-terminal behind
// comPort.
template <typename Board>
void UseSimLink(const Board& board, bool tcp, int comPort = kBenchComPort)
{
    Settings = SettingsRecord{};
    Settings.LinkIsEthernet = tcp ? 1 : 0;
    SetIpAddress(Settings, QStringLiteral("127.0.0.1"));
    Settings.TcpPort = board.TcpPort();
    Settings.ComPort = uint32_t(comPort);
    Settings.BaudIndex = 4;
}

// Makes the port entry COM<comPort> of the settings folder the board's pseudo-terminal.
template <typename Board>
void LinkBenchComPort(const Board& board, int comPort = kBenchComPort)
{
    QDir().mkpath(SettingsFolder());
    QFile::link(QString::fromStdString(board.PtyPath()), SettingsFolder() + QStringLiteral("/COM%1").arg(comPort));
}
