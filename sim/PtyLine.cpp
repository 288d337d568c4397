/*
 * Serves a simulated RTU line on a pseudo-terminal master. Bytes read from it collect in a pending
 * buffer, and each complete request is cut off by its expected length as soon as it is in.
 * Leftovers go out as one incomplete frame after 50 ms of silence. When the other end is closed
 * the line is marked hung up and left out of polling until a short retry delay has passed. The
 * caller polls PollFd, sleeps at most MsUntilDue, then calls OnReadable and OnTimer.
 */
#include "sim/PtyLine.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr int kFrameGapMs = 50;
constexpr int kHangupRetryMs = 10;
constexpr int kSendStallMs = 200;

// Length of the RTU request that starts the buffer: 0 = not known yet, -1 = a
// function whose frames this board does not know.
int RequestLength(const std::vector<uint8_t>& b)
{
    if (b.size() < 2)
        return 0;
    switch (b[1]) {
    case 1: case 2: case 3: case 4: case 5: case 6:
        return 8;
    case 15: case 16:
        // Example: function 16 with byte count 4 in b[6] gives 9 + 4 = 13 bytes (address,
        // function, start, quantity, count, data, CRC).
        return b.size() < 7 ? 0 : 9 + b[6];
    case 23:
        return b.size() < 11 ? 0 : 13 + b[10];
    case 7: case 11: case 12: case 17:
        // Address, function and the two CRC bytes.
        return 4;
    default:
        return -1;
    }
}

int BaudOf(speed_t speed)
{
    switch (speed) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    case B460800: return 460800;
    default: return 0;
    }
}

} // namespace

PtyLine::~PtyLine()
{
    if (m_master >= 0)
        ::close(m_master);
}

bool PtyLine::Create()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        return false;
    // grantpt and unlockpt must succeed before the slave end can be opened, so a failure closes
    // the master and reports it.
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        ::close(m_master);
        m_master = -1;
        return false;
    }
    char name[128] = {};
    ptsname_r(m_master, name, sizeof name);
    m_path = name;
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    termios raw{};
    if (tcgetattr(m_master, &raw) == 0) {
        // Raw mode so the terminal layer neither echoes nor edits the bytes.
        cfmakeraw(&raw);
        tcsetattr(m_master, TCSANOW, &raw);
    }
    return true;
}

int PtyLine::PollFd(Clock::time_point now) const
{
    // While hung up and before the retry time, -1 keeps the master out of poll until then.
    if (m_master < 0 || (m_hungUp && now < m_retryAt))
        return -1;
    return m_master;
}

int PtyLine::MsUntilDue(Clock::time_point now) const
{
    using std::chrono::milliseconds;
    Clock::time_point due = Clock::time_point::max();
    if (!m_pending.empty())
        due = m_lastByte + milliseconds(kFrameGapMs);
    if (m_hungUp && m_retryAt < due)
        due = m_retryAt;
    if (due == Clock::time_point::max())
        return -1;
    if (due <= now)
        return 0;
    // The +1 rounds up so the caller does not wake just before the deadline: 12.4 ms left
    // truncates to 12 and gives 13.
    return int(std::chrono::duration_cast<milliseconds>(due - now).count()) + 1;
}

void PtyLine::OnReadable(short revents, bool echo, const FrameHandler& handle)
{
    if (revents == 0) { // polled, quiet: the other side is there
        m_hungUp = false;
        return;
    }
    uint8_t buffer[4096];
    bool gotData = false;
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            gotData = true;
            m_hungUp = false;
            if (echo)
                Send(std::vector<uint8_t>(buffer, buffer + n));
            m_pending.insert(m_pending.end(), buffer, buffer + n);
            m_lastByte = Clock::now();
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        // EIO: nobody holds the other end now. Wait for it to come back.
        m_hungUp = true;
        m_retryAt = Clock::now() + std::chrono::milliseconds(kHangupRetryMs);
        // Bytes of a frame cut off by the hang-up are dropped.
        m_pending.clear();
        break;
    }
    // POLLHUP without data marks the line hung up; any wake-up without POLLHUP clears the mark.
    if (!gotData && (revents & POLLHUP)) {
        m_hungUp = true;
        m_retryAt = Clock::now() + std::chrono::milliseconds(kHangupRetryMs);
    } else if (!(revents & POLLHUP)) {
        m_hungUp = false;
    }
    if (gotData) {
        // Refreshes the cached baud rate while the other side is open.
        Baud();
        TakeFrames(handle);
    }
}

void PtyLine::TakeFrames(const FrameHandler& handle)
{
    while (!m_pending.empty()) {
        const int length = RequestLength(m_pending);
        // Stops on an unknown function (-1) or too few bytes; those bytes wait for OnTimer to pass
        // them on as incomplete.
        if (length <= 0 || int(m_pending.size()) < length)
            return;
        std::vector<uint8_t> frame(m_pending.begin(), m_pending.begin() + length);
        m_pending.erase(m_pending.begin(), m_pending.begin() + length);
        handle(frame, true);
    }
}

void PtyLine::OnTimer(Clock::time_point now, const FrameHandler& handle)
{
    // Only after 50 ms without a new byte does the rest of the buffer go to the handler, marked
    // incomplete (false).
    if (m_pending.empty() || now - m_lastByte < std::chrono::milliseconds(kFrameGapMs))
        return;
    std::vector<uint8_t> rest;
    rest.swap(m_pending);
    handle(rest, false);
}

void PtyLine::Send(const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        pollfd p{m_master, POLLOUT, 0};
        // When the pty buffer is full it waits up to 200 ms for room before giving up.
        if (n < 0 && errno == EAGAIN && poll(&p, 1, kSendStallMs) > 0)
            continue;
        return; // nobody reads the other end: the bytes are lost, as on a real line
    }
}

bool PtyLine::OtherSideOpen() const
{
    if (m_master < 0)
        return false;
    pollfd p{m_master, POLLIN, 0};
    // POLLHUP on the master means nobody holds the slave end.
    return poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP);
}

int PtyLine::Baud()
{
    if (OtherSideOpen()) {
        termios t{};
        if (tcgetattr(m_master, &t) == 0)
            m_lastBaud = BaudOf(cfgetospeed(&t));
    }
    return m_lastBaud;
}
