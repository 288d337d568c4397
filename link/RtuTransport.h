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
// of a half-duplex line and the pause after a good reply. The line is asked
// for at each call (the program's port is created after the exchange).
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

private:
    void SendFrame(int length);
    static void DropEcho(SerialLine& line, int length);
    LinkFailure ReceiveUpTo(int until, int limit, int& wait);
    LinkFailure ReceiveFrame(int expected, bool waitLong);
    int ReadAttempt(uint16_t count);
    int WriteAttempt(int length, bool waitLong);

    LineSource m_line;
};
