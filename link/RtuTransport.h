#pragma once
#include "link/LinkTransport.h"

// Modbus RTU on the serial port SerialPort: frames in TxFrame and RxFrame, the
// first-byte and inter-byte time-outs, three attempts (one with CommAbort), the
// local echo of a half-duplex line and the pause after a good reply.
class RtuTransport : public LinkTransport {
public:
    int Open() override;
    void Close() override;
    int ReadRegisters(uint8_t unit, uint16_t first, uint16_t count, uint16_t* values) override;
    int WriteRegisters(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values) override;
    int WriteRegistersNoWait(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values) override;
};
