#pragma once
#include "link/SerialLine.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <termios.h>

class QObject;

// The program's own serial port: one port, raw 8N1, no flow control, reads that
// return what has arrived and give up after 5 ms when nothing comes.
class TSerial : public SerialLine {
public:
    // Read time-outs as applied to the port (the 5 ms constant is what matters).
    struct Timeouts {
        uint32_t readIntervalMs = 0;
        uint32_t readTotalMultiplier = 0;
        uint32_t readTotalConstantMs = 5;
        uint32_t writeTotalMultiplier = 0;
        uint32_t writeTotalConstantMs = 0;
    };
    using Hook = std::function<void(TSerial&)>;

    explicit TSerial(QObject* owner = nullptr);
    ~TSerial() override;
    TSerial(const TSerial&) = delete;
    TSerial& operator=(const TSerial&) = delete;

    // Opens "COM<n>" (mapped to its device) or a device path, at the baud rate.
    bool Open(const QString& portName, uint32_t baud) override;
    bool Close() override;
    // True only when all n bytes went out; a partial write is continued.
    bool Write(const uint8_t* buffer, uint32_t n) override;
    // True only when all n bytes were read.
    bool Read(uint8_t* buffer, uint32_t n);
    // Blocks in poll() on the descriptor for the first byte (no spinning); a
    // line that hangs up or fails is -1 once the time-out has passed.
    int Receive(uint8_t* buffer, uint32_t n, int timeoutMs) override;
    // Waits on the monotonic clock, exactly: sleeps, then spins the last 0.3 ms.
    void DelaymSec(int ms) override;
    void DelayuSec(int us);
    // Records errno under the prefix: prefix + "\n\r" + the system's message.
    void GetError(const QString& prefix);

    // Discards what the input or output queue holds.
    void Purge(bool input, bool output) override;
    // True when the input queue holds bytes.
    bool RXPending();
    bool SetRts(bool on);
    bool SetDtr(bool on);

    bool IsOpen() const override { return m_open != 0; }
    int LastErrorCode() const { return m_lastErrorCode; }
    const QString& LastErrorText() const { return m_lastErrorText; }
    const QString& DevicePath() const { return m_devicePath; }
    uint32_t TurnaroundUs() const { return m_turnaround; }

    Hook OnError;     // called after each recorded failure
    Hook OnShortRead; // a read that got fewer bytes than asked
    Hook OnShortWrite;

private:
    void CloseHandle();

    Timeouts m_timeouts;
    termios m_lineSettings{};
    bool m_haveLineSettings = false;
    int m_handle = -1; // -1: no port (POSIX has no handle 0 for "closed": 0 is stdin)
    uint32_t m_turnaround = 0;
    uint8_t m_open = 0;
    bool m_exclusive = false; // this object put the port in exclusive mode
    int m_lastErrorCode = 0;
    QString m_lastErrorText;
    QString m_devicePath;
};

// The one serial port of the program, created at start-up.
extern TSerial* SerialPort;
