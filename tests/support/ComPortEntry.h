#pragma once
#include "platform/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QString>

// Makes "COM<n>" the given device (a pseudo-terminal of a test peer) through an
// entry in the settings folder of the test's private home.
inline bool PointComPortAt(int n, const QString& device)
{
    QDir().mkpath(SettingsFolder());
    QFile entry(SettingsFolder() + QStringLiteral("/COM%1").arg(n));
    if (!entry.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    entry.write(QFile::encodeName(device) + "\n");
    return true;
}
