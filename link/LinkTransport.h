#pragma once
#include <cstdint>

// One way of carrying register reads and writes to the board: how a request is
// framed, sent, received and checked, and how often a failed one is repeated.
// The register exchange holds the link lock around every call and hands over
// register values; the byte order of the caller's data is its business, not the
// transport's. Results are the exchange's codes (0 = ok); the cause of a failure
// goes to LastLinkFailure.
class LinkTransport {
public:
    virtual ~LinkTransport() = default;
    // Opens the link with the link settings: 0, or 1 when it cannot be opened.
    virtual int Open() = 0;
    virtual void Close() = 0;
    // count (1..125) registers from first into values.
    virtual int ReadRegisters(uint8_t unit, uint16_t first, uint16_t count, uint16_t* values) = 0;
    // count (1..123) registers from values; once: one attempt, no repeat of any kind.
    virtual int WriteRegisters(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values,
                               bool once = false) = 0;
    // Sends one write request and waits for no reply where the link allows it.
    virtual int WriteRegistersNoWait(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values) = 0;
};
