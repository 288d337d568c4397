/*
 * Parses and builds the terminal's text frames. ParseSimTermFrame checks, in order, STX, the
 * length field, the register count, ETX, the checksum and the header syntax, then hands characters
 * 7..L to ParseOperands. BuildSimTermFrame writes the same layout and fills in the length and
 * checksum once the operands are in. Hex digits are read only as 0-9 and uppercase A-F.
 */
#include "sim/TermFrames.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Two hex digits at pos, or -1.
int HexByte(const std::string& s, size_t pos)
{
    // Both digits must lie inside s.
    if (pos + 1 >= s.size())
        return -1;
    const int hi = HexDigit(s[pos]);
    const int lo = HexDigit(s[pos + 1]);
    return hi < 0 || lo < 0 ? -1 : hi << 4 | lo;
}

uint8_t Checksum(const std::string& s, size_t from, size_t to)
{
    uint8_t sum = 0;
    for (size_t i = from; i <= to; ++i)
        sum = uint8_t(sum + uint8_t(s[i]));
    // The characters from..to, inclusive, are summed with 8-bit wrapping, and the sum is then
    // complemented.
    return uint8_t(~sum);
}

std::string Hex(uint32_t value, const char* format)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, format, static_cast<unsigned>(value));
    return digits;
}

// The operands of body (positions 7..L of the frame).
bool ParseOperands(const std::string& body, std::vector<SimTermOperand>& operands)
{
    size_t pos = 0;
    while (pos < body.size()) {
        SimTermOperand op;
        const int kind = HexDigit(body[pos++]);
        if (kind < 0 || pos >= body.size())
            return false;
        op.kind = uint8_t(kind);
        // Kind 9 is a quoted text, and every other kind is read as a hex number.
        if (kind == 9) {
            if (body[pos] != '\'')
                return false;
            size_t close = body.find('\'', pos + 1);
            // Quotes preceded by $ are skipped. The text is kept with $' as written, not
            // unescaped.
            while (close != std::string::npos && body[close - 1] == '$') // $' is an apostrophe of the text
                close = body.find('\'', close + 1);
            if (close == std::string::npos)
                return false;
            op.text = body.substr(pos + 1, close - pos - 1);
            pos = close + 1;
        } else {
            int digits = 0;
            for (; pos < body.size() && HexDigit(body[pos]) >= 0; ++pos, ++digits)
                op.value = op.value << 4 | uint32_t(HexDigit(body[pos]));
            // A number needs 1 to 8 hex digits, so it always fits 32 bits.
            if (digits == 0 || digits > 8)
                return false;
        }
        // Every operand, the last one included, must be followed by a blank.
        if (pos >= body.size() || body[pos] != ' ')
            return false;
        ++pos;
        operands.push_back(op);
    }
    return true;
}

} // namespace

const char* SimFrameCheckName(SimFrameCheck check)
{
    switch (check) {
    case SimFrameCheck::Good: return "good";
    case SimFrameCheck::NoStx: return "no STX";
    case SimFrameCheck::BadLength: return "bad length";
    case SimFrameCheck::NoEtx: return "no ETX";
    case SimFrameCheck::BadChecksum: return "bad checksum";
    case SimFrameCheck::BadSyntax: return "bad operands";
    }
    return "?";
}

SimFrameCheck ParseSimTermFrame(const std::string& bytes, int registers, SimTermFrame& frame)
{
    if (bytes.empty() || bytes[0] != kStx)
        return SimFrameCheck::NoStx;
    const int length = HexByte(bytes, 2);
    // The origin, two length digits, two opcode digits and a blank make L at least 6. The checksum
    // follows at L+1 and L+2 and ETX at L+3, which must lie inside bytes.
    if (length < 6 || size_t(length) + 3 >= bytes.size())
        return SimFrameCheck::BadLength;
    const size_t total = size_t(length) + 4;
    // Each register holds two characters, rounded up. A frame with L = 6 has 10 characters and
    // takes 5 registers, and an odd count is padded by a trailing NUL.
    if (registers > 0 && (total + 1) / 2 != size_t(registers))
        return SimFrameCheck::BadLength;
    if (bytes[size_t(length) + 3] != kEtx)
        return SimFrameCheck::NoEtx;
    const int checksum = HexByte(bytes, size_t(length) + 1);
    if (checksum < 0 || uint8_t(checksum) != Checksum(bytes, 1, size_t(length)))
        return SimFrameCheck::BadChecksum;
    const int origin = HexDigit(bytes[1]);
    const int opcode = HexByte(bytes, 4);
    if (origin < 0 || opcode < 0 || bytes[6] != ' ')
        return SimFrameCheck::BadSyntax;
    // Every earlier failure leaves frame untouched. If the operands fail, frame holds the header
    // and the operands read so far.
    frame = SimTermFrame{};
    frame.origin = uint8_t(origin);
    frame.opcode = uint8_t(opcode);
    if (!ParseOperands(bytes.substr(7, size_t(length) - 6), frame.operands))
        return SimFrameCheck::BadSyntax;
    return SimFrameCheck::Good;
}

std::string BuildSimTermFrame(const SimTermFrame& frame)
{
    std::string text(1, kStx);
    text += Hex(frame.origin & 0x0F, "%X");
    // This is a placeholder length, overwritten once the body is complete.
    text += "00";
    text += Hex(frame.opcode, "%02X");
    text += ' ';
    for (const SimTermOperand& op : frame.operands) {
        text += Hex(op.kind & 0x0F, "%X");
        // Text goes between the quotes as given, so any apostrophes in it must already be written
        // as $'. Numbers are uppercase hex without leading zeros.
        text += op.kind == 9 ? "'" + op.text + "'" : Hex(op.value, "%X");
        text += ' ';
    }
    // L counts the characters after STX up to and including the last blank, and & 0xFF keeps it to
    // two digits.
    const std::string length = Hex(uint32_t(text.size() - 1) & 0xFF, "%02X");
    text[2] = length[0];
    text[3] = length[1];
    text += Hex(Checksum(text, 1, text.size() - 1), "%02X");
    text += kEtx;
    return text;
}

uint32_t SimRealBits(float value)
{
    uint32_t bits = 0;
    // The float's bits are copied unchanged, as a kind 5 operand carries them.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float SimRealFromBits(uint32_t bits)
{
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint8_t SimIntKind(int32_t value)
{
    // The first range that holds the value wins, signed before unsigned: 100 gives 0, 200 gives 1,
    // -200 gives 2, 40000 gives 3, and 70000 or -40000 give 4.
    if (value >= -128 && value <= 127)
        return 0;
    if (value >= 0 && value <= 255)
        return 1;
    if (value >= -32768 && value <= 32767)
        return 2;
    if (value >= 0 && value <= 65535)
        return 3;
    return 4;
}
