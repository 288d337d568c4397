#pragma once
#include <QString>
#include <cstdint>

// A serial line as the Modbus RTU framing sees it: opened by port name and
// baud rate, bytes written whole, bytes received with a wait on the line.
// The program's port (TSerial) is one; a test or a fuzz target puts another
// in its place.
class SerialLine {
public:
    virtual ~SerialLine() = default;
    virtual bool Open(const QString& portName, uint32_t baud) = 0;
    virtual bool Close() = 0;
    virtual bool IsOpen() const = 0;
    // True only when all n bytes went out.
    virtual bool Write(const uint8_t* buffer, uint32_t n) = 0;
    // Waits up to timeoutMs for the first byte, then takes what has arrived,
    // up to n bytes, without waiting further: the count read, 0 when nothing
    // came in time, -1 when the line fails or is not open.
    virtual int Receive(uint8_t* buffer, uint32_t n, int timeoutMs) = 0;
    // Discards what the input or output queue holds.
    virtual void Purge(bool input, bool output) = 0;
    virtual void DelaymSec(int ms) = 0;
};
