#include "link/RtuTransport.h"

#include "app/settings/Settings.h"
#include "link/Crc16.h"
#include "link/RegisterWords.h"
#include "link/Serial.h"
#include "link/SerialLine.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kReadFunction = 3;
constexpr uint8_t kWriteFunction = 16;
constexpr int kAttempts = 3;
constexpr int kFirstByteLongMs = 15000; // block-transfer command and store command
constexpr int kFirstByteQmzMs = 2000;
constexpr int kFirstByteMs = 1500;
constexpr int kEchoByteMs = 50;
constexpr uint16_t kBlockCommandRegister = 0x4063;
constexpr uint16_t kStoreCommandRegister = 0x2300;
constexpr int kServiceBaudIndex = 4;
constexpr int kReplyHeaderBytes = 3;    // unit, function, byte count (or exception code)
constexpr int kExceptionReplyBytes = 5; // unit, function | 0x80, code, CRC
constexpr int kReadReplyExtraBytes = 5; // a read reply: header and CRC beside the data

int Attempt(int code, LinkFailure cause)
{
    if (code != 0)
        LastLinkFailure = cause;
    return code;
}

uint32_t BaudIndexForPause()
{
    return std::min<uint32_t>(Settings.BaudIndex, 6);
}

void PutCrc(int length)
{
    const uint16_t crc = Crc16(TxFrame, uint8_t(length));
    TxFrame[length] = uint8_t(crc >> 8);
    TxFrame[length + 1] = uint8_t(crc & 0xFF);
}

// unit, function, register high, register low, 0, count.
void PutRequestHeader(uint8_t unit, uint8_t function, uint16_t first, uint16_t count)
{
    TxFrame[0] = unit;
    TxFrame[1] = function;
    TxFrame[2] = uint8_t(first >> 8);
    TxFrame[3] = uint8_t(first & 0xFF);
    TxFrame[4] = 0;
    TxFrame[5] = uint8_t(count);
}

int BuildReadRequest(uint8_t unit, uint16_t first, uint16_t count)
{
    PutRequestHeader(unit, kReadFunction, first, count);
    PutCrc(6);
    return 8;
}

int BuildWriteRequest(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values)
{
    PutRequestHeader(unit, kWriteFunction, first, count);
    TxFrame[6] = uint8_t(2 * count);
    WordsToWireBytes(values, count, TxFrame + 7);
    PutCrc(7 + 2 * count);
    return 9 + 2 * count;
}

// Up to three attempts of the same request; with CommAbort or once the first failure ends it.
template <class OneAttempt> int WithRetries(OneAttempt attempt, bool once = false)
{
    for (int n = 1;; ++n) {
        const int code = attempt();
        if (code == 0 || n == kAttempts)
            return code;
        if (CommAbort == 1 || once)
            return 1;
    }
}

} // namespace

int ReadByteTimeout(int ms)
{
    uint8_t byte = 0;
    return SerialPort && SerialPort->Receive(&byte, 1, ms) == 1 ? byte : -1;
}

RtuTransport::RtuTransport(LineSource line) : m_line(std::move(line)) {}

// Discards what waits in the input queue (after a time-out, once a late reply
// has gone by), writes the frame and drops the local echo of a half-duplex
// line, one byte per byte sent.
void RtuTransport::SendFrame(int length)
{
    SerialLine* line = m_line();
    if (!line)
        return;
    if (m_late.on)
        DropLateReply(*line);
    line->Purge(true, false);
    line->Write(TxFrame, uint32_t(length));
    if (Settings.Rs422HalfDuplex == 1)
        DropEcho(*line, length);
}

// A reply that did not come within its wait may still come, and the board
// answers the requests in turn: its late reply, or the rest of one cut short,
// must not be taken for the answer to the next request (which may ask for
// the same unit, function and count). The next request goes out only once it
// has gone by.
void RtuTransport::WatchForLateReply(int replyWaitMs, bool heard)
{
    m_late = {true, heard, TheClock().TickMs() + uint32_t(replyWaitMs), replyWaitMs};
}

// Until the reply time-out has passed since the time-out, the line is listened
// to and what arrives is dropped; once bytes came, the wait ends when the line
// has been silent for the inter-byte time-out, the gap that ends a frame.
void RtuTransport::DropLateReply(SerialLine& line)
{
    uint8_t late[kFrameSize];
    for (;;) {
        const int left = std::clamp(int(int32_t(m_late.dueMs - TheClock().TickMs())), 0, m_late.waitMs);
        const int wait = m_late.heard ? std::min(left, int(InterByteTimeout)) : left;
        if (wait <= 0 || line.Receive(late, sizeof late, wait) <= 0)
            break;
        m_late.heard = true;
    }
    m_late = {};
}

// Each echoed byte is waited for kEchoByteMs, and those that have arrived are
// taken together (never more than were sent): a byte that does not come costs
// its wait, as it would one at a time.
void RtuTransport::DropEcho(SerialLine& line, int length)
{
    uint8_t echo[kFrameSize];
    for (int left = length; left > 0;) {
        const int got = line.Receive(echo, uint32_t(left), kEchoByteMs);
        left -= got > 0 ? got : 1;
    }
}

// Takes reply bytes into RxFrame until it holds until of them, as many at a
// time as have arrived but never more than limit in all: the first wait is
// wait, each later one the inter-byte time-out.
LinkFailure RtuTransport::ReceiveUpTo(int until, int limit, int& wait)
{
    SerialLine* line = m_line();
    while (int(RxCount) < until) {
        const int got = line ? line->Receive(RxFrame + RxCount, uint32_t(limit - int(RxCount)), wait) : -1;
        if (got <= 0)
            return RxCount == 0 ? LinkFailure::NoReply : LinkFailure::ShortReply;
        RxCount += uint32_t(got);
        wait = int(InterByteTimeout);
    }
    return LinkFailure::None;
}

// Receives a reply into RxFrame: its header (unit, function, byte count or
// exception code), then the rest of the expected bytes (a read reply whose
// byte count is not the one asked for is still taken whole, so that none of
// it is left to arrive after the next request). What has arrived is taken at
// once up to the expected length, so a reply that is there whole costs one
// read. Fails without a first byte in time, when a later byte does not follow
// within InterByteTimeout, and at the fifth byte of an exception reply.
LinkFailure RtuTransport::ReceiveFrame(int expected, bool waitLong)
{
    RxCount = 0;
    const int replyWait = waitLong ? kFirstByteLongMs : Settings.TargetBoard == 1 ? kFirstByteQmzMs : kFirstByteMs;
    int wait = replyWait;
    const auto timedOut = [&](LinkFailure failure) {
        if (failure == LinkFailure::NoReply || failure == LinkFailure::ShortReply)
            WatchForLateReply(replyWait, RxCount != 0);
        return failure;
    };
    if (const LinkFailure header = ReceiveUpTo(kReplyHeaderBytes, expected, wait); header != LinkFailure::None)
        return timedOut(header);
    if (RxFrame[1] & 0x80) {
        const LinkFailure rest = ReceiveUpTo(kExceptionReplyBytes, kExceptionReplyBytes, wait);
        return rest != LinkFailure::None ? timedOut(rest) : LinkFailure::ExceptionReply;
    }
    if (const LinkFailure rest = ReceiveUpTo(expected, expected, wait); rest != LinkFailure::None)
        return timedOut(rest);
    if (LinkPauses)
        m_line()->DelaymSec(int(ReplyPauseTable[BaudIndexForPause()]));
    return LinkFailure::None;
}

int RtuTransport::ReadAttempt(uint16_t count)
{
    SendFrame(8);
    const int dataBytes = 2 * count;
    const LinkFailure received = ReceiveFrame(dataBytes + kReadReplyExtraBytes, false);
    if (received != LinkFailure::None)
        return Attempt(1, received);
    if (Settings.ServiceInterface != 1 && (RxFrame[0] != TxFrame[0] || RxFrame[1] != TxFrame[1]))
        return Attempt(2, LinkFailure::WrongHeader);
    if (RxFrame[2] != dataBytes)
        return Attempt(3, LinkFailure::WrongCount);
    const uint16_t crc = Crc16(RxFrame, uint8_t(dataBytes + 3));
    if (RxFrame[dataBytes + 3] != uint8_t(crc >> 8) || RxFrame[dataBytes + 4] != uint8_t(crc & 0xFF))
        return Attempt(4, LinkFailure::BadCrc);
    return 0;
}

// The write reply repeats the request's first six bytes; its CRC is not checked.
int RtuTransport::WriteAttempt(int length, bool waitLong)
{
    SendFrame(length);
    const LinkFailure received = ReceiveFrame(8, waitLong);
    if (received != LinkFailure::None)
        return Attempt(1, received);
    if (Settings.ServiceInterface != 1 && std::memcmp(RxFrame, TxFrame, 6) != 0)
        return Attempt(1, LinkFailure::WrongEcho);
    return 0;
}

int RtuTransport::Open()
{
    const uint32_t index = Settings.ServiceInterface == 1 ? kServiceBaudIndex : Settings.BaudIndex;
    if (index >= std::size(BaudRates))
        return 1;
    return OpenAt(BaudRates[index]);
}

int RtuTransport::OpenAt(uint32_t baud)
{
    SerialLine* line = m_line();
    if (!line || !line->Open(QStringLiteral("COM%1").arg(Settings.ComPort), baud))
        return 1;
    line->Purge(true, true);
    InterByteTimeout = 100;
    return 0;
}

void RtuTransport::Close()
{
    if (SerialLine* line = m_line())
        line->Close();
}

int RtuTransport::ReadRegisters(uint8_t unit, uint16_t first, uint16_t count, uint16_t* values)
{
    BuildReadRequest(unit, first, count);
    const int code = WithRetries([&] { return ReadAttempt(count); });
    if (code != 0)
        return code;
    WireBytesToWords(RxFrame + 3, count, values);
    return 0;
}

int RtuTransport::WriteRegisters(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values, bool once)
{
    const int length = BuildWriteRequest(unit, first, count, values);
    const bool waitLong = first == kBlockCommandRegister || first == kStoreCommandRegister;
    return WithRetries([&] {
        if (unit == 0) { // a broadcast: nobody answers
            SendFrame(length);
            return 0;
        }
        return WriteAttempt(length, waitLong);
    }, once);
}

int RtuTransport::WriteRegistersNoWait(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values)
{
    SendFrame(BuildWriteRequest(unit, first, count, values));
    return 0;
}
