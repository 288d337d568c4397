#pragma once
// The simulator's end of a pseudo-terminal: the program opens the other end by
// its path as if it were a serial port. Cuts the byte stream into RTU request
// frames by their function code (a partial frame that stops for longer than a
// frame gap is handed on as cut short), echoes every received byte when asked
// (a half-duplex line), survives the other side closing and reopening, and tells
// the baud rate that the other side set.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PtyLine {
public:
    using Clock = std::chrono::steady_clock;
    // A complete frame (complete = false: cut short, or of an unknown function).
    using FrameHandler = std::function<void(const std::vector<uint8_t>& frame, bool complete)>;

    PtyLine() = default;
    ~PtyLine();
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    bool Create();
    const std::string& Path() const { return m_path; }
    // The fd to poll now, or -1 while the other side is closed (poll again later).
    int PollFd(Clock::time_point now) const;
    // Milliseconds until something is due (a frame gap, a retry after a hang-up); -1 = nothing.
    int MsUntilDue(Clock::time_point now) const;
    // After every poll that included PollFd(): reads what came and hands on complete frames.
    void OnReadable(short revents, bool echo, const FrameHandler& handle);
    // Hands on a partial frame whose gap ran out.
    void OnTimer(Clock::time_point now, const FrameHandler& handle);
    void Send(const std::vector<uint8_t>& bytes);
    // The baud rate of the line as the other side set it (the last one seen while
    // it was open). Safe from any thread.
    int Baud();
    bool OtherSideOpen() const;

private:
    void TakeFrames(const FrameHandler& handle);

    int m_master = -1;
    std::string m_path;
    std::vector<uint8_t> m_pending;
    Clock::time_point m_lastByte{};
    bool m_hungUp = false;
    Clock::time_point m_retryAt{};
    std::atomic<int> m_lastBaud{0};
};
