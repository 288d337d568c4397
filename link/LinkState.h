#pragma once
#include <QString>
#include <atomic>
#include <cstdint>

// The state of the board link, shared by every user of the register exchange.
// One instance of each for the whole run; ResetLinkState() puts them back as
// they are at start-up (for tests).

constexpr int kMaxReadRegisters = 125;  // a read reply is 2n + 5 bytes of a 255-byte frame
constexpr int kMaxWriteRegisters = 123; // a write request is 2n + 9 bytes
constexpr int kFrameSize = 255;
constexpr int kRegBufferSize = 2 * kMaxReadRegisters;

// 1 while the link is open (OpenComm sets it, CloseComm clears it).
extern std::atomic<uint8_t> LinkOpen;
// The unit id captured from BoardNodeId when the link was opened.
extern uint32_t CurrentUnit;
// 1 while an exchange holds the link lock.
extern std::atomic<uint8_t> CommBusy;
// 1: give up after the first failed attempt instead of retrying.
extern std::atomic<uint8_t> CommAbort;
// Milliseconds allowed between two reply bytes on the serial link (OpenComm sets 100).
extern uint32_t InterByteTimeout;
// Result of the last successful read of 1 register (the value) or 2 registers
// (first register << 16 | second register).
extern uint32_t RegValue;
// Result of the last successful read of more than 2 registers: the data bytes in
// wire order (byte 2i is the high byte of register i).
extern uint8_t RegBuffer[kRegBufferSize];
// The serial request being sent and the reply being received, with its byte count.
extern uint8_t TxFrame[kFrameSize];
extern uint8_t RxFrame[kFrameSize];
extern uint32_t RxCount;
// Pause after a good serial reply, in milliseconds, by BaudIndex.
extern uint32_t ReplyPauseTable[7];

// Why the last exchange of the calling thread failed: finer than its result
// code, with a text for messages and logs. Each thread has its own, written by
// its exchanges, so the scope's reader thread, which exchanges beside the
// windows, never puts its cause in place of the one a window reads after its
// own exchange.
enum class LinkFailure : uint8_t {
    None,
    NotOpen,        // the link was not open: nothing was sent
    Refused,        // a count of 0, a read of more than 125 or a write of more than 123 registers, a value
                    // read of other than 1 or 2 registers, no buffer
    NoReply,        // no reply byte came in time
    ShortReply,     // the reply stopped before its end
    ExceptionReply, // the board answered with a Modbus exception
    WrongHeader,    // the reply's unit or function differs from the request
    WrongCount,     // the reply's byte count is not 2 x count
    BadCrc,         // the reply's CRC does not match
    WrongEcho,      // a write reply that does not repeat the request's header
    Rejected,       // TCP: an exception reply or a malformed reply
    Connection,     // TCP: the connection failed twice (time-out, dropped, refused)
};
extern thread_local LinkFailure LastLinkFailure;
QString LinkFailureText(LinkFailure failure);

// Measurement switch: false skips the reply pause of the serial link and the
// 1 ms wait after a TCP read, so a benchmark can tell the cost of the exchange's
// own code from its deliberate pauses. Always true in the program.
extern std::atomic<bool> LinkPauses;

// Start-up values of everything above (the link itself is not touched).
void ResetLinkState();
