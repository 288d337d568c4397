/*
 * Defines the single instances of the link's shared state with their start-up values, the text of
 * each failure cause, and the reset that restores those values. LinkOpen, CommBusy, CommAbort and
 * LinkPauses are atomics, the other values are plain globals, and LastLinkFailure is kept per
 * thread.
 */
#include "link/LinkState.h"

#include <algorithm>
#include <cstring>

namespace {
// One pause per BaudIndex 0..6, in milliseconds, falling from 5 to 1 as the index rises.
constexpr uint32_t kReplyPauseDefaults[7] = {5, 4, 3, 2, 1, 1, 1};
constexpr uint32_t kDefaultInterByteTimeoutMs = 100;
} // namespace

std::atomic<uint8_t> LinkOpen{0};
uint32_t CurrentUnit = 0;
std::atomic<uint8_t> CommBusy{0};
std::atomic<uint8_t> CommAbort{0};
uint32_t InterByteTimeout = kDefaultInterByteTimeoutMs;
uint32_t RegValue = 0;
uint8_t RegBuffer[kRegBufferSize] = {};
uint8_t TxFrame[kFrameSize] = {};
uint8_t RxFrame[kFrameSize] = {};
uint32_t RxCount = 0;
// A writable copy of the defaults, so the table can be changed at run time and ResetLinkState can
// restore it.
uint32_t ReplyPauseTable[7] = {kReplyPauseDefaults[0], kReplyPauseDefaults[1], kReplyPauseDefaults[2], kReplyPauseDefaults[3], kReplyPauseDefaults[4], kReplyPauseDefaults[5], kReplyPauseDefaults[6]};
// Each thread starts at None and sees only the causes of its own exchanges.
thread_local LinkFailure LastLinkFailure = LinkFailure::None;
std::atomic<bool> LinkPauses{true};

QString LinkFailureText(LinkFailure failure)
{
    switch (failure) {
    case LinkFailure::None: return QStringLiteral("no failure");
    case LinkFailure::NotOpen: return QStringLiteral("the link is not open");
    case LinkFailure::Refused: return QStringLiteral("too many or no registers asked for");
    case LinkFailure::NoReply: return QStringLiteral("no reply from the board");
    case LinkFailure::ShortReply: return QStringLiteral("the reply stopped short");
    case LinkFailure::ExceptionReply: return QStringLiteral("the board answered with an exception");
    case LinkFailure::WrongHeader: return QStringLiteral("the reply came from another unit or function");
    case LinkFailure::WrongCount: return QStringLiteral("the reply holds the wrong number of bytes");
    case LinkFailure::BadCrc: return QStringLiteral("CRC error in the reply");
    case LinkFailure::WrongEcho: return QStringLiteral("the write reply does not match the request");
    case LinkFailure::Rejected: return QStringLiteral("the board rejected the request or its reply was malformed");
    case LinkFailure::Connection: return QStringLiteral("the connection to the board failed");
    }
    // Reached only for a value outside the enumerators, such as one cast from an out-of-range
    // number.
    return QStringLiteral("unknown failure");
}

void ResetLinkState()
{
    LinkOpen = 0;
    CurrentUnit = 0;
    CommBusy = 0;
    CommAbort = 0;
    InterByteTimeout = kDefaultInterByteTimeoutMs;
    RegValue = 0;
    std::memset(RegBuffer, 0, sizeof RegBuffer);
    std::memset(TxFrame, 0, sizeof TxFrame);
    std::memset(RxFrame, 0, sizeof RxFrame);
    RxCount = 0;
    std::copy(std::begin(kReplyPauseDefaults), std::end(kReplyPauseDefaults), ReplyPauseTable);
    // Only the calling thread's LastLinkFailure is reset; other threads keep theirs.
    LastLinkFailure = LinkFailure::None;
    LinkPauses = true;
}
