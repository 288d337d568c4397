#pragma once
#include "link/LinkState.h"
#include "link/LinkTransport.h"

#include <functional>

class SerialLine;

// One byte (0..255) from the serial port SerialPort within ms milliseconds of the
// monotonic clock, or -1 (at once when the port is not open).
int ReadByteTimeout(int ms);

// Modbus RTU on a serial line: frames in TxFrame and RxFrame, the first-byte
// and inter-byte time-outs, three attempts (one with CommAbort), the local echo
// of a half-duplex line and the pause after a good reply. After a reply that
// did not come in time, the next request waits until a late reply the board
// may still send has gone by (see DropLateReply). The line is asked for at
// each call (the program's port is created after the exchange).
class RtuTransport : public LinkTransport {
public:
    using LineSource = std::function<SerialLine*()>;
    explicit RtuTransport(LineSource line);

    int Open() override;
    // Opens the port at baud instead of the settings' rate (queues discarded).
    int OpenAt(uint32_t baud);
    void Close() override;
    int ReadRegisters(uint8_t unit, uint16_t first, uint16_t count, uint16_t* values) override;
    int WriteRegisters(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values,
                       bool once = false) override;
    int WriteRegistersNoWait(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values) override;
    // The next request waits for no late reply (a link put back as at start-up).
    // Closing the port does not forget it: a reply may still come after it is opened again.
    void ForgetLateReply() { m_late = {}; }

private:
    void SendFrame(int length);
    void WatchForLateReply(int replyWaitMs, bool heard);
    void DropLateReply(SerialLine& line);
    static void DropEcho(SerialLine& line, int length);
    LinkFailure ReceiveUpTo(int until, int limit, int& wait);
    LinkFailure ReceiveFrame(int expected, bool waitLong);
    int ReadAttempt(uint16_t count);
    int WriteAttempt(int length, bool waitLong);

    LineSource m_line;
    // A reply that timed out, and until when (TheClock) it may still come.
    struct LateReplyWatch {
        bool on = false;
        bool heard = false; // bytes of it came already
        uint32_t dueMs = 0;
        int waitMs = 0;     // the reply time-out it was given
    };
    LateReplyWatch m_late;
};
