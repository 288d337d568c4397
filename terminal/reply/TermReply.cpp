#include "terminal/reply/TermReply.h"

#include "link/BoardState.h"
#include "link/TermCommand.h"
#include "platform/HexDigits.h"

#include <algorithm>
#include <cstring>
#include <string>

char TermReplyFrame[kTermReplyFrameSize] = {};
uint8_t TermReplyOrigin = 0;

namespace {

constexpr uint8_t kKindReal = 5;
constexpr uint8_t kKindString = 9;
constexpr size_t kFirstOperand = 7;
constexpr int kShortestLength = 6; // the origin, L, the opcode and its blank
constexpr int kMaxValueDigits = 8;

// The board writes its digits in upper case.
int FrameDigit(char c) { return HexDigit(c, HexLetters::UpperCase); }

// Two hexadecimal digits at pos of text, -1 when they are none.
int HexByte(const std::string& text, size_t pos)
{
    if (pos + 1 >= text.size())
        return -1;
    const int high = FrameDigit(text[pos]);
    const int low = FrameDigit(text[pos + 1]);
    return high < 0 || low < 0 ? -1 : high << 4 | low;
}

// A reply as decoded, before it goes into the command buffer.
struct DecodedReply {
    uint8_t origin = 0;
    uint32_t opcode = 0;
    int count = 0;
    uint8_t kinds[kTermOperandSlots] = {};
    uint32_t values[kTermOperandSlots] = {};
    std::string text; // the last STRING operand
    bool hasText = false;
};

// The characters after an apostrophe up to the next one that no "$" precedes
// ("$" and that apostrophe are both text), at most 255; pos ends after the
// closing apostrophe.
std::string QuotedText(const std::string& body, size_t& pos)
{
    std::string text;
    char previous = '\'';
    for (; pos < body.size(); ++pos) {
        const char c = body[pos];
        if (c == '\'' && previous != '$') {
            ++pos;
            break;
        }
        if (text.size() < size_t(kTermStringSize - 1))
            text += c;
        previous = c;
    }
    return text;
}

// The operands of body (the frame's positions 7..L); false when one is garbled.
bool DecodeOperands(const std::string& body, DecodedReply& reply)
{
    size_t pos = 0;
    while (pos < body.size() && reply.count < kTermOperandSlots) {
        const int kind = FrameDigit(body[pos++]);
        if (kind < 0)
            return false;
        const int k = reply.count++;
        reply.kinds[k] = uint8_t(kind);
        if (kind == kKindString) {
            if (pos < body.size() && body[pos] == '\'') {
                ++pos;
                reply.text = QuotedText(body, pos);
                reply.hasText = true;
            }
        } else {
            int digits = 0;
            for (; pos < body.size() && FrameDigit(body[pos]) >= 0; ++pos, ++digits)
                reply.values[k] = reply.values[k] << 4 | uint32_t(FrameDigit(body[pos]));
            if (digits > kMaxValueDigits)
                return false;
        }
        pos = body.find(' ', pos);
        if (pos == std::string::npos)
            break;
        ++pos;
    }
    return true;
}

// Checks the frame against the bytes read and decodes it.
bool DecodeFrame(const std::string& frame, DecodedReply& reply)
{
    if (frame.size() < 2 || frame[0] != kStx)
        return false;
    const int origin = FrameDigit(frame[1]);
    const int length = HexByte(frame, 2);
    if (origin < 0 || length < kShortestLength || size_t(length) + 3 >= frame.size())
        return false;
    if (frame[size_t(length) + 3] != kEtx)
        return false;
    const int checksum = HexByte(frame, size_t(length) + 1);
    const std::string covered = frame.substr(1, size_t(length));
    if (checksum < 0 || uint8_t(checksum) != FrameChecksum(covered.c_str()))
        return false;
    const int opcode = HexByte(frame, 4);
    if (opcode < 0)
        return false;
    reply.origin = uint8_t(origin);
    reply.opcode = uint32_t(opcode);
    if (size_t(length) < kFirstOperand)
        return true;
    return DecodeOperands(frame.substr(kFirstOperand, size_t(length) + 1 - kFirstOperand), reply);
}

} // namespace

void StoreTermReply(const void* bytes, size_t n)
{
    const size_t kept = std::min(n, sizeof TermReplyFrame - 1);
    std::memset(TermReplyFrame, 0, sizeof TermReplyFrame);
    if (bytes && kept)
        std::memcpy(TermReplyFrame, bytes, kept);
}

int ParseTermReply()
{
    const std::string frame(TermReplyFrame, strnlen(TermReplyFrame, sizeof TermReplyFrame));
    DecodedReply reply;
    if (!DecodeFrame(frame, reply))
        return 1;

    TermReplyOrigin = reply.origin;
    std::memset(TermCmdString, 0, sizeof TermCmdString);
    std::fill(std::begin(TermCmdKinds), std::end(TermCmdKinds), uint8_t(0));
    std::fill(std::begin(TermCmdInts), std::end(TermCmdInts), 0);
    TermCmdOpcode = reply.opcode;
    for (int k = 0; k < reply.count; ++k) {
        TermCmdKinds[k] = reply.kinds[k];
        if (reply.kinds[k] == kKindReal)
            std::memcpy(&TermCmdReals[k], &reply.values[k], sizeof(float));
        else if (reply.kinds[k] != kKindString)
            TermCmdInts[k] = int32_t(reply.values[k]);
    }
    if (reply.hasText)
        std::memcpy(TermCmdString, reply.text.data(), reply.text.size());
    return 0;
}
