/*
 * Maps serial port numbers to Linux devices and probes them. ComPortDevice tries a COM<n> entry in
 * the settings folder, then a fixed numbering. CheckComPort opens the device without blocking and
 * looks for an advisory lock, or a lock file of a living process.
 */
#include "platform/settings/ComPorts.h"

#include "platform/settings/Settings.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

QString OverrideDevice(int n)
{
    const QString entry = JoinPath(SettingsFolder(), QStringLiteral("COM%1").arg(n));
    const QFileInfo info(entry);
    // A link is returned as the entry's own path, so opening it reaches the device it points to.
    if (info.isSymLink())
        return entry;
    if (!info.isFile())
        return {};
    QFile file(entry);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readLine()).trimmed();
}

// A UUCP-style lock file (LCK..ttyS0) naming a living process marks the port as used.
bool HeldByLockFile(const QString& device)
{
    // Links are resolved first so the lock name is the real device's, e.g. LCK..ttyUSB0; a missing
    // device gives an empty name.
    const QString name = QFileInfo(QFileInfo(device).canonicalFilePath()).fileName();
    if (name.isEmpty())
        return false;
    for (const char* dir : {"/var/lock/", "/run/lock/"}) {
        QFile lock(QString::fromLatin1(dir) + QStringLiteral("LCK..") + name);
        if (!lock.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = lock.read(64).trimmed();
        bool ok = false;
        const long pid = text.toLong(&ok);
        if (!ok && text.size() == 4) { // binary pid of old programs
            int binary = 0;
            std::memcpy(&binary, text.constData(), 4);
            // kill with signal 0 only tests the pid; success, or EPERM for another user's process,
            // means the process lives.
            return binary > 0 && (kill(binary, 0) == 0 || errno == EPERM);
        }
        if (ok && pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM))
            return true;
    }
    return false;
}

} // namespace

QString ComPortDevice(int n)
{
    if (n < 1 || n > kComPortCount)
        return {};
    const QString custom = OverrideDevice(n);
    if (!custom.isEmpty())
        return custom;
    // For example, COM5 is /dev/ttyS4, COM40 /dev/ttyUSB7 and COM70 /dev/ttyACM5; COM100 has no
    // device.
    if (n <= 32)
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    if (n <= 64)
        return QStringLiteral("/dev/ttyUSB%1").arg(n - 33);
    if (n <= 96)
        return QStringLiteral("/dev/ttyACM%1").arg(n - 65);
    return {};
}

QString ComPortDeviceByName(const QString& portName)
{
    // "com3" matches whatever its case; "COM0" matches but maps to nothing, so it gives empty.
    static const QRegularExpression com(QStringLiteral("^COM(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(portName);
    if (match.hasMatch())
        return ComPortDevice(match.captured(1).toInt());
    return portName;
}

bool CheckComPort(int n, bool* inUse)
{
    if (inUse)
        *inUse = false;
    const QString device = ComPortDevice(n);
    if (device.isEmpty())
        return false;
    // Non-blocking, so a line without carrier cannot stall the open; no controlling terminal is
    // taken.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // These errors mean the device is there but busy or forbidden; any other, such as a
        // missing device, gives false.
        const bool held = errno == EBUSY || errno == EACCES || errno == EPERM;
        if (held && inUse)
            *inUse = true;
        return held;
    }
    const bool isTerminal = isatty(fd) == 1;
    bool held = false;
    if (isTerminal) {
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
            held = true;
        else
            flock(fd, LOCK_UN);
        held = held || HeldByLockFile(device);
    }
    ::close(fd);
    // A device that is not a terminal counts as no port.
    if (!isTerminal)
        return false;
    if (inUse)
        *inUse = held;
    return true;
}
