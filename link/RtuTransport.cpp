#include "link/RtuTransport.h"

#include "platform/settings/Settings.h"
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

// The reply time-out of an ordinary request, the longest that anything still
// owed is waited for after an exchange that failed.
int ReplyTimeoutMs()
{
    return Settings.TargetBoard == 1 ? kFirstByteQmzMs : kFirstByteMs;
}

bool CrcEndsFrame(const uint8_t* frame, size_t length)
{
    const uint16_t crc = Crc16(frame, uint8_t(length - 2));
    return frame[length - 2] == uint8_t(crc >> 8) && frame[length - 1] == uint8_t(crc & 0xFF);
}

// The length of the whole reply that bytes start with, or 0: a read reply (an
// even byte count of at least 2: a request's own bytes, echoed, do not pass for
// one), a write reply or an exception reply, its CRC right.
size_t WholeReplyAt(const uint8_t* bytes, size_t size)
{
    if (size < size_t(kExceptionReplyBytes))
        return 0;
    const uint8_t function = bytes[1];
    size_t length = 0;
    if (function & 0x80)
        length = kExceptionReplyBytes;
    else if (function == kWriteFunction)
        length = 8;
    else if (function == kReadFunction && bytes[2] >= 2 && bytes[2] % 2 == 0 && bytes[2] <= kRegBufferSize)
        length = size_t(bytes[2]) + kReadReplyExtraBytes;
    return length != 0 && length <= size && CrcEndsFrame(bytes, length) ? length : 0;
}

// Takes every whole reply out of what was heard, with what came before it
// (noise, an echo, the rest of a reply cut short): how many of them answer
// the unit and function given.
int TakeWholeReplies(std::vector<uint8_t>& heard, uint8_t unit, uint8_t function)
{
    int found = 0;
    for (size_t at = 0; at < heard.size();) {
        if (const size_t length = WholeReplyAt(heard.data() + at, heard.size() - at)) {
            if (heard[at] == unit && (heard[at + 1] & 0x7F) == function)
                ++found;
            heard.erase(heard.begin(), heard.begin() + ptrdiff_t(at + length));
            at = 0;
        } else {
            ++at;
        }
    }
    if (heard.size() > size_t(kFrameSize))
        heard.erase(heard.begin(), heard.end() - kFrameSize);
    return found;
}

} // namespace

int ReadByteTimeout(int ms)
{
    uint8_t byte = 0;
    return SerialPort && SerialPort->Receive(&byte, 1, ms) == 1 ? byte : -1;
}

RtuTransport::RtuTransport(LineSource line) : m_line(std::move(line)) {}

// Discards what waits in the input queue, writes the frame and drops the local
// echo of a half-duplex line, one byte per byte sent. A request that the board
// answers counts as an attempt of the exchange.
void RtuTransport::SendFrame(int length, bool replyExpected)
{
    SerialLine* line = m_line();
    if (!line)
        return;
    line->Purge(true, false);
    if (replyExpected && m_attempts.sent < kAttempts)
        ++m_attempts.sent;
    line->Write(TxFrame, uint32_t(length));
    if (Settings.Rs422HalfDuplex == 1)
        DropEcho(*line, length);
}

// A whole reply came from the board (taken: as the answer of the exchange).
// The board answers the requests in turn, so it answers the oldest attempt not
// answered yet; when that is an earlier one, which failed, the reply came as
// long after that attempt's request as it had waited and then since it failed.
void RtuTransport::Answered(bool taken)
{
    const int answers = m_attempts.answered++;
    if (!taken || answers >= m_attempts.sent - 1)
        return;
    const uint32_t now = TheClock().TickMs();
    m_attempts.takenMs = now;
    m_attempts.takenLateMs = int(now - m_attempts.failedMs[answers]) + m_attempts.failedWaitMs[answers];
}

// The attempts of one request: a repeat goes out at once, for the late answer
// to an earlier attempt answers the same question and may be taken. The board
// still owes a reply for every attempt that no whole reply answered: a reply
// that did not come in time, one cut short, one that failed its checks (noise
// taken for a reply, with the real one behind it), or the later attempt's own
// reply when an earlier one's answered the exchange. They must not be taken
// for the answer to the next request (which may ask for the same unit,
// function and count), so the next exchange lets them go by first (see
// OweReplies).
template <class OneAttempt> int RtuTransport::Exchange(OneAttempt attempt, bool once)
{
    LetOwedRepliesGoBy();
    m_attempts = {};
    int code = 0;
    for (int n = 1;; ++n) {
        code = attempt();
        if (code != 0 && m_attempts.sent == n) {
            m_attempts.failedMs[n - 1] = TheClock().TickMs();
            m_attempts.failedWaitMs[n - 1] = m_received == LinkFailure::NoReply ? m_replyWaitMs : 0;
        }
        if (code == 0 || n == kAttempts)
            break;
        if (CommAbort == 1 || once) {
            code = 1;
            break;
        }
    }
    OweReplies(code);
    return code;
}

// How long each reply still owed after the exchange (code: its result) is
// listened for, never longer than a request's own wait. After a failure, every
// attempt not answered is owed for an ordinary reply time-out after it failed,
// never the long one (replies the board sends together with them go by in the
// same way, until the line is quiet). After a success that took a late answer,
// the replies of the later attempts are owed for as long as the answer taken
// was late, or for a reply time-out when that is longer (the board answers in
// turn, and takes about as long for the repeat), at most the request's own
// wait, and a frame gap.
void RtuTransport::OweReplies(int code)
{
    const int owed = m_attempts.sent - m_attempts.answered;
    if (owed <= 0)
        return;
    m_owed.unit = TxFrame[0];
    m_owed.function = TxFrame[1];
    if (code == 0) {
        const int lateMs = std::min(std::max(ReplyTimeoutMs(), m_attempts.takenLateMs), m_replyWaitMs);
        std::fill_n(m_owed.dueMs, owed, m_attempts.takenMs + uint32_t(lateMs) + InterByteTimeout);
        m_owed.count = owed;
    } else {
        for (int i = m_attempts.answered; i < m_attempts.sent; ++i)
            m_owed.dueMs[m_owed.count++] = m_attempts.failedMs[i] + uint32_t(ReplyTimeoutMs());
    }
    if (m_received == LinkFailure::ShortReply)
        m_owed.heard.assign(RxFrame, RxFrame + RxCount);
}

// Listens until the replies waited for have come whole and the line has then been
// silent for the inter-byte time-out, the gap that ends a frame, or until they
// are no longer waited for (a reply that has begun by then is still let go to
// its end); what arrives is dropped. A reply whose wait passed before is no
// longer waited for. Noise, an echo of a request and a frame of another unit or
// function are no reply.
void RtuTransport::LetOwedRepliesGoBy()
{
    OwedReplies owed = std::move(m_owed);
    m_owed = {};
    SerialLine* line = m_line();
    if (owed.count <= 0 || !line)
        return;
    uint32_t now = TheClock().TickMs();
    const uint32_t dueMs = owed.dueMs[owed.count - 1];
    int count = owed.count;
    for (int i = 0; i < owed.count && int32_t(owed.dueMs[i] - now) <= 0; ++i)
        --count;
    const int gap = int(InterByteTimeout);
    uint8_t bytes[kFrameSize];
    bool heard = false;
    int pastDue = 0;
    for (;;) {
        const int left = std::clamp(int(int32_t(dueMs - now)), 0, kAttempts * kFirstByteLongMs);
        const int wait = count > 0 ? std::max(left, heard ? gap : 0) : gap;
        if (wait <= 0)
            break;
        const int got = line->Receive(bytes, sizeof bytes, wait);
        if (got <= 0)
            break;
        heard = true;
        owed.heard.insert(owed.heard.end(), bytes, bytes + got);
        count -= TakeWholeReplies(owed.heard, owed.unit, owed.function);
        if (left == 0 && (pastDue += got) > kFrameSize)
            break;
        now = TheClock().TickMs();
    }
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
    m_replyWaitMs = waitLong ? kFirstByteLongMs : ReplyTimeoutMs();
    int wait = m_replyWaitMs;
    m_received = ReceiveUpTo(kReplyHeaderBytes, expected, wait);
    if (m_received != LinkFailure::None)
        return m_received;
    if (RxFrame[1] & 0x80) {
        m_received = ReceiveUpTo(kExceptionReplyBytes, kExceptionReplyBytes, wait);
        return m_received != LinkFailure::None ? m_received : LinkFailure::ExceptionReply;
    }
    m_received = ReceiveUpTo(expected, expected, wait);
    if (m_received != LinkFailure::None)
        return m_received;
    if (LinkPauses)
        m_line()->DelaymSec(int(ReplyPauseTable[BaudIndexForPause()]));
    return LinkFailure::None;
}

// RxFrame holds the board's exception reply to the request in TxFrame.
bool RtuTransport::IsExceptionReply() const
{
    return RxCount == uint32_t(kExceptionReplyBytes) && RxFrame[1] == (TxFrame[1] | 0x80) &&
           (Settings.ServiceInterface == 1 || RxFrame[0] == TxFrame[0]) && CrcEndsFrame(RxFrame, RxCount);
}

int RtuTransport::ReadAttempt(uint16_t count)
{
    SendFrame(8, true);
    const int dataBytes = 2 * count;
    const LinkFailure received = ReceiveFrame(dataBytes + kReadReplyExtraBytes, false);
    if (received == LinkFailure::ExceptionReply && IsExceptionReply())
        Answered(false);
    if (received != LinkFailure::None)
        return Attempt(1, received);
    if (Settings.ServiceInterface != 1 && (RxFrame[0] != TxFrame[0] || RxFrame[1] != TxFrame[1]))
        return Attempt(2, LinkFailure::WrongHeader);
    if (RxFrame[2] != dataBytes)
        return Attempt(3, LinkFailure::WrongCount);
    if (!CrcEndsFrame(RxFrame, size_t(dataBytes + kReadReplyExtraBytes)))
        return Attempt(4, LinkFailure::BadCrc);
    Answered(true);
    return 0;
}

// The write reply repeats the request's first six bytes; its CRC is not checked.
int RtuTransport::WriteAttempt(int length, bool waitLong)
{
    SendFrame(length, true);
    const LinkFailure received = ReceiveFrame(8, waitLong);
    if (received == LinkFailure::ExceptionReply && IsExceptionReply())
        Answered(false);
    if (received != LinkFailure::None)
        return Attempt(1, received);
    if (Settings.ServiceInterface != 1 && std::memcmp(RxFrame, TxFrame, 6) != 0)
        return Attempt(1, LinkFailure::WrongEcho);
    Answered(true);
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
    const int code = Exchange([&] { return ReadAttempt(count); }, false);
    if (code != 0)
        return code;
    WireBytesToWords(RxFrame + 3, count, values);
    return 0;
}

int RtuTransport::WriteRegisters(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values, bool once)
{
    const int length = BuildWriteRequest(unit, first, count, values);
    const bool waitLong = first == kBlockCommandRegister || first == kStoreCommandRegister;
    return Exchange([&] {
        if (unit == 0) { // a broadcast: nobody answers
            SendFrame(length, false);
            return 0;
        }
        return WriteAttempt(length, waitLong);
    }, once);
}

int RtuTransport::WriteRegistersNoWait(uint8_t unit, uint16_t first, uint16_t count, const uint16_t* values)
{
    const int length = BuildWriteRequest(unit, first, count, values);
    LetOwedRepliesGoBy();
    SendFrame(length, false);
    return 0;
}
