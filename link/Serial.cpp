#include "link/Serial.h"

#include "platform/settings/ComPorts.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <thread>
#include <time.h>
#include <unistd.h>

TSerial* SerialPort = nullptr;

namespace {

bool SpeedFor(uint32_t baud, speed_t& speed)
{
    switch (baud) {
    case 1200: speed = B1200; return true;
    case 2400: speed = B2400; return true;
    case 4800: speed = B4800; return true;
    case 9600: speed = B9600; return true;
    case 19200: speed = B19200; return true;
    case 38400: speed = B38400; return true;
    case 57600: speed = B57600; return true;
    case 115200: speed = B115200; return true;
    case 230400: speed = B230400; return true;
    case 460800: speed = B460800; return true;
    default: return false;
    }
}

// The monotonic clock that the pauses sleep on.
int64_t NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// How long a write may wait for room in the driver's queue before it fails.
constexpr int kWriteStallMs = 2000;

} // namespace

TSerial::TSerial(QObject*)
{
    // The initial line settings: 19200 baud, 8N1, no flow control of any kind.
    cfmakeraw(&m_lineSettings);
    m_lineSettings.c_cflag |= CLOCAL | CREAD;
    m_lineSettings.c_cflag &= ~(CRTSCTS | PARENB | CSTOPB | CSIZE);
    m_lineSettings.c_cflag |= CS8;
    m_lineSettings.c_iflag &= ~(IXON | IXOFF | IXANY);
    cfsetispeed(&m_lineSettings, B19200);
    cfsetospeed(&m_lineSettings, B19200);
}

TSerial::~TSerial() { Close(); }

void TSerial::CloseHandle()
{
    if (m_handle >= 0) {
        if (m_exclusive)
            ioctl(m_handle, TIOCNXCL);
        ::close(m_handle);
    }
    m_exclusive = false;
    m_handle = -1;
}

bool TSerial::Open(const QString& portName, uint32_t baud)
{
    m_devicePath = ComPortDeviceByName(portName);
    const QString prefix = m_devicePath + QLatin1Char(':');
    if (m_devicePath.isEmpty()) {
        errno = ENOENT;
        GetError(portName + QLatin1Char(':'));
        return false;
    }
    m_handle = ::open(QFile::encodeName(m_devicePath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_handle < 0) {
        GetError(prefix);
        m_handle = -1;
        return false;
    }
    // Not shared: a port another program holds (lock or exclusive mode) is refused,
    // and while we hold it nobody else gets it.
    if (flock(m_handle, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            errno = EBUSY;
        GetError(prefix);
        CloseHandle();
        return false;
    }
    m_exclusive = ioctl(m_handle, TIOCEXCL) == 0;
    // Reads are polled below; the descriptor itself blocks for writes.
    fcntl(m_handle, F_SETFL, fcntl(m_handle, F_GETFL) & ~O_NONBLOCK);

    termios current{};
    if (tcgetattr(m_handle, &current) != 0) {
        GetError(QStringLiteral("GetCommState:"));
        CloseHandle();
        return false;
    }
    termios settings = m_lineSettings;
    speed_t speed = B0;
    if (!SpeedFor(baud, speed)) {
        errno = EINVAL;
        GetError(QStringLiteral("SetCommState:"));
        CloseHandle();
        return false;
    }
    cfsetispeed(&settings, speed);
    cfsetospeed(&settings, speed);
    settings.c_cflag = (settings.c_cflag & ~(CSIZE | PARENB | CSTOPB | CRTSCTS)) | CS8 | CLOCAL | CREAD;
    // A read returns what the queue holds at once; the 5 ms wait is done with poll().
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (tcsetattr(m_handle, TCSANOW, &settings) != 0) {
        GetError(QStringLiteral("SetCommState:"));
        CloseHandle();
        return false;
    }
    m_lineSettings = settings;
    // The driver's queue sizes are fixed on Linux (the 8192-byte request has no call here).
    m_timeouts = Timeouts{0xFFFFFFFFu, 0xFFFFFFFFu, 5, 0, 0};
    m_turnaround = 13000000u / baud;
    m_open = 1;
    return true;
}

bool TSerial::Close()
{
    // Give up exclusive mode first: on a pseudo-terminal it outlives this
    // descriptor, and would keep everyone but root from opening the port again.
    if (m_handle >= 0 && m_exclusive)
        ioctl(m_handle, TIOCNXCL);
    m_exclusive = false;
    if (m_open && m_handle >= 0 && ::close(m_handle) != 0) {
        m_handle = -1;
        m_open = 0;
        GetError(QStringLiteral("CloseFHandle:"));
        return false;
    }
    m_handle = -1;
    m_open = 0;
    return true;
}

bool TSerial::Write(const uint8_t* buffer, uint32_t n)
{
    if (m_handle < 0)
        return false;
    if (n == 0 || buffer == nullptr)
        return true;
    uint32_t done = 0;
    while (done < n) {
        const ssize_t w = ::write(m_handle, buffer + done, n - done);
        if (w > 0) {
            done += uint32_t(w);
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno != EAGAIN) {
            GetError(QStringLiteral("WriteFile:"));
            return false;
        }
        pollfd p{m_handle, POLLOUT, 0};
        if (poll(&p, 1, kWriteStallMs) <= 0) {
            if (OnShortWrite)
                OnShortWrite(*this);
            errno = ETIMEDOUT;
            GetError(QStringLiteral("WriteFile:"));
            return false;
        }
    }
    return true;
}

bool TSerial::Read(uint8_t* buffer, uint32_t n)
{
    if (m_handle < 0)
        return false;
    if (n == 0)
        return true;
    pollfd p{m_handle, POLLIN, 0};
    int ready = 0;
    do {
        ready = poll(&p, 1, int(m_timeouts.readTotalConstantMs));
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        GetError(QStringLiteral("ReadFile:"));
        return false;
    }
    ssize_t got = 0;
    if (ready > 0) {
        got = ::read(m_handle, buffer, n);
        if (got < 0 && errno != EAGAIN && errno != EINTR) {
            GetError(QStringLiteral("ReadFile:"));
            return false;
        }
    }
    if (got < ssize_t(n)) {
        if (OnShortRead)
            OnShortRead(*this);
        return false;
    }
    return true;
}

int TSerial::Receive(uint8_t* buffer, uint32_t n, int timeoutMs)
{
    if (m_handle < 0 || !m_open)
        return -1;
    if (n == 0)
        return 0;
    const int64_t end = NowNs() + int64_t(std::max(timeoutMs, 0)) * 1'000'000;
    for (;;) {
        const int64_t left = end - NowNs();
        pollfd p{m_handle, POLLIN, 0};
        const int ready = poll(&p, 1, left <= 0 ? 0 : int((left + 999'999) / 1'000'000));
        if (ready == 0)
            return 0;
        if (ready < 0 && errno == EINTR)
            continue;
        const ssize_t got = ready > 0 ? ::read(m_handle, buffer, n) : -1;
        if (got > 0)
            return int(got);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // A line that has hung up reads nothing at once, for ever: it is given
        // its whole time-out, as a board that stays silent is.
        if (got < 0)
            GetError(QStringLiteral("ReadFile:"));
        if (const int64_t rest = end - NowNs(); rest > 0)
            std::this_thread::sleep_for(std::chrono::nanoseconds(rest));
        return -1;
    }
}

void TSerial::DelaymSec(int ms)
{
    DelayuSec(ms * 1000);
}

void TSerial::DelayuSec(int us)
{
    if (us <= 0)
        return;
    // The pause sleeps to its end as an absolute time on the same clock, so a
    // wake-up by a signal resumes towards the same end and never shortens it.
    const int64_t end = NowNs() + int64_t(us) * 1000;
    const timespec until{time_t(end / 1'000'000'000), long(end % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void TSerial::GetError(const QString& prefix)
{
    m_lastErrorCode = errno;
    m_lastErrorText = prefix + QStringLiteral("\n\r") + QString::fromLocal8Bit(strerror(m_lastErrorCode));
    if (OnError)
        OnError(*this);
}

void TSerial::Purge(bool input, bool output)
{
    if (m_handle < 0)
        return;
    if (input && output)
        tcflush(m_handle, TCIOFLUSH);
    else if (input)
        tcflush(m_handle, TCIFLUSH);
    else if (output)
        tcflush(m_handle, TCOFLUSH);
}

bool TSerial::RXPending()
{
    int count = 0;
    return m_handle >= 0 && ioctl(m_handle, FIONREAD, &count) == 0 && count > 0;
}

bool TSerial::SetRts(bool on)
{
    int bit = TIOCM_RTS;
    return m_handle >= 0 && ioctl(m_handle, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}

bool TSerial::SetDtr(bool on)
{
    int bit = TIOCM_DTR;
    return m_handle >= 0 && ioctl(m_handle, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}
