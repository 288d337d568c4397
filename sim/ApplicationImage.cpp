/*
 * Decodes an application image into one SimTermFrame per code index. DecodeApplicationImage reads
 * the header fields and walks the directory, and DecodeRecord follows each entry to its operand
 * list. Every read goes through Reader, which refuses bytes past the image, so any short image or
 * oversized operand count fails the whole decode.
 */
#include "sim/ApplicationImage.h"

namespace {

constexpr size_t kOperandAreaField = 0x102;
constexpr size_t kLastCodeField = 0x112;
constexpr size_t kDirectory = 0x114;
constexpr size_t kDirectoryEntry = 8;
constexpr uint32_t kMaxOperands = 6;

// The kinds whose value carries a high word after the low one.
bool TwoWords(uint32_t kind) { return kind == 4 || kind == 5 || (kind >= 11 && kind <= 14); }

class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    // Returns false instead of reading beyond the image. U32 combines two little-endian words, the
    // low word first.
    bool U16(size_t at, uint32_t& value) const
    {
        if (at + 2 > m_bytes.size())
            return false;
        value = uint32_t(m_bytes[at]) | uint32_t(m_bytes[at + 1]) << 8;
        return true;
    }
    bool U32(size_t at, uint32_t& value) const
    {
        uint32_t low = 0, high = 0;
        if (!U16(at, low) || !U16(at + 2, high))
            return false;
        value = low | high << 16;
        return true;
    }

private:
    const std::vector<uint8_t>& m_bytes;
};

// One operand's value: one word sign-extended for the small integer kinds, else as stored.
uint32_t OneWordValue(uint32_t kind, uint32_t word)
{
    // Kinds 0 and 2 are sign-extended from 16 bits, so 0xFFFF becomes 0xFFFFFFFF. All other
    // one-word kinds are zero-extended.
    if (kind == 0 || kind == 2)
        return uint32_t(int32_t(int16_t(uint16_t(word))));
    return word;
}

bool DecodeRecord(const Reader& in, size_t operandArea, size_t entry, SimTermFrame& frame)
{
    uint32_t opcode = 0, wordIndex = 0, count = 0;
    if (!in.U16(entry, opcode) || !in.U32(entry + 4, wordIndex))
        return false;
    // The word index counts 16-bit words, so index 5 lies 10 bytes into the operand area.
    size_t at = operandArea + 2 * size_t(wordIndex);
    if (!in.U16(at, count) || count > kMaxOperands)
        return false;
    at += 2;
    // Only the low byte of the opcode is kept.
    frame = {0, uint8_t(opcode), {}};
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t kind = 0, low = 0, high = 0;
        if (!in.U16(at, kind) || !in.U16(at + 2, low))
            return false;
        at += 4;
        if (TwoWords(kind)) {
            if (!in.U16(at, high))
                return false;
            at += 2;
        }
        // For example, a low word of 0x5678 with a high word of 0x1234 gives 0x12345678.
        const uint32_t value = TwoWords(kind) ? (low | high << 16) : OneWordValue(kind, low);
        frame.operands.push_back({uint8_t(kind), value, {}});
    }
    return true;
}

} // namespace

bool DecodeApplicationImage(const std::vector<uint8_t>& image, std::vector<SimTermFrame>& code)
{
    const Reader in(image);
    uint32_t operandArea = 0, lastCode = 0;
    if (!in.U32(kOperandAreaField, operandArea) || !in.U16(kLastCodeField, lastCode))
        return false;
    // lastCode is inclusive, so a value of 0 still decodes one record, the one at 0x114. Decoding
    // into a local vector leaves code untouched when any record fails.
    std::vector<SimTermFrame> decoded(size_t(lastCode) + 1);
    for (uint32_t i = 0; i <= lastCode; ++i) {
        if (!DecodeRecord(in, operandArea, kDirectory + kDirectoryEntry * i, decoded[i]))
            return false;
    }
    code = std::move(decoded);
    return true;
}
