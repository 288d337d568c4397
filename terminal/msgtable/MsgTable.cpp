/*
 * Keeps the texts in two forms: MsgText, a fixed array of NUL-padded cells, and MsgImage, the
 * packed board image that PackMsgImage builds from MsgText and UnpackMsgImage reads back. The
 * image holds a signature word at 0, a checksum word at 2, a table of 16-bit offsets at
 * kMsgOffsetsAt and a pool of NUL-terminated texts at kMsgPoolAt.
 */
#include "terminal/msgtable/MsgTable.h"
#include "platform/LittleEndian.h"

#include <algorithm>
#include <cstring>

char MsgText[kMsgLanguages][kMsgCount][kMsgTextMax + 1];
uint8_t MsgImage[kMsgImageBytes];
uint32_t MsgImageSize = 0;

namespace {

uint16_t Word(size_t at)
{
    return le::GetU16(MsgImage + at);
}

void PutWord(size_t at, uint16_t value)
{
    le::PutU16(MsgImage + at, value);
}

size_t OffsetAt(int language, int message)
{
    // Offsets are grouped by language: message 3 of language 1 sits 2 × (kMsgCount + 3) bytes past
    // kMsgOffsetsAt.
    return kMsgOffsetsAt + 2 * size_t(kMsgCount * language + message);
}

size_t RoundUp(size_t n, size_t unit)
{
    return (n + unit - 1) / unit * unit;
}

} // namespace

void SetMsgText(int language, int message, const char* text, size_t length)
{
    char* cell = MsgText[language][message];
    const size_t n = std::min<size_t>(length, kMsgTextMax);
    std::memcpy(cell, text, n);
    // Zero-fills the rest of the cell, the extra byte included, so every cell stays
    // NUL-terminated.
    std::memset(cell + n, 0, kMsgTextMax + 1 - n);
}

void ClearMsgText()
{
    std::memset(MsgText, 0, sizeof MsgText);
}

uint16_t MsgImageChecksum()
{
    uint16_t sum = 0;
    // Wrapping 16-bit sum of every word from the offset table to the end of the image, including
    // the unused 0xFF pool bytes.
    for (size_t at = kMsgOffsetsAt; at < kMsgImageBytes; at += 2)
        sum = uint16_t(sum + Word(at));
    return sum;
}

uint16_t MsgImageSignature() { return Word(0); }
uint16_t MsgImageStoredChecksum() { return Word(2); }

int PackMsgImage()
{
    std::memset(MsgImage, 0xFF, sizeof MsgImage);
    PutWord(0, kMsgSignature);
    size_t p = 0;
    for (int m = 0; m < kMsgCount; ++m)
        for (int l = 0; l < kMsgLanguages; ++l) {
            const char* text = MsgText[l][m];
            const size_t n = strnlen(text, kMsgTextMax);
            // An empty text takes no pool bytes, only the kMsgNoText marker in its offset slot.
            if (n == 0) {
                PutWord(OffsetAt(l, m), kMsgNoText);
                continue;
            }
            // Each text needs its bytes plus a NUL. When the pool would overflow, packing stops
            // with 1, and neither the checksum nor MsgImageSize is set.
            if (p + n + 1 > kMsgPoolMax)
                return 1;
            std::memcpy(MsgImage + kMsgPoolAt + p, text, n);
            MsgImage[kMsgPoolAt + p + n] = 0;
            PutWord(OffsetAt(l, m), uint16_t(p));
            p += n + 1;
        }
    PutWord(2, MsgImageChecksum());
    // The size to send is rounded up: with a unit of 64, 100 bytes become 128.
    MsgImageSize = uint32_t(RoundUp(p + kMsgPoolAt, kMsgSizeUnit));
    return 0;
}

void UnpackMsgImage()
{
    ClearMsgText();
    for (int l = 0; l < kMsgLanguages; ++l)
        for (int m = 0; m < kMsgCount; ++m) {
            const uint16_t offset = Word(OffsetAt(l, m));
            // Offsets past the pool are ignored. room keeps each read inside both the pool and one
            // cell, so a text missing its NUL is cut there.
            if (offset == kMsgNoText || offset >= kMsgPoolMax)
                continue;
            const uint8_t* text = MsgImage + kMsgPoolAt + offset;
            const size_t room = std::min<size_t>(kMsgTextMax, kMsgPoolMax - offset);
            const void* nul = std::memchr(text, 0, room);
            const size_t n = nul ? size_t(static_cast<const uint8_t*>(nul) - text) : room;
            SetMsgText(l, m, reinterpret_cast<const char*>(text), n);
        }
}

void ResetMsgTable()
{
    ClearMsgText();
    std::memset(MsgImage, 0, sizeof MsgImage);
    MsgImageSize = 0;
}
