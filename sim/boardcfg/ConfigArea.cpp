/*
 * Builds the configuration block that a board serves through block transfer area 0x04. The block
 * is a 66-byte record of little-endian words followed by tables of 1024 bytes, each holding 64
 * slots of 16 bytes. SimConfigBlock starts from zeros and fills the board-only tail of every slot.
 * It then lets the family's block function write its record words and slots. SetConfigBlock hands
 * the result to the unit's block transfer behaviour.
 */
#include "sim/boardcfg/ConfigArea.h"

#include "sim/BlockTransferArea.h"
#include "sim/SimUnit.h"

namespace {

constexpr uint8_t kConfigArea = 0x04;
constexpr size_t kRecordBytes = 66;
constexpr size_t kSlotBytes = 16;

size_t Slot(int table, int slot)
{
    // Table 1, slot 2, for example, starts at byte 66 + 1024 + 32 = 1122.
    return kRecordBytes + 1024 * size_t(table) + kSlotBytes * size_t(slot);
}

void PutSlot(std::vector<uint8_t>& b, int table, int slot, uint16_t cobId, uint16_t length, uint16_t enabled,
             uint16_t set, uint16_t type, uint16_t timer)
{
    const size_t at = Slot(table, slot);
    const uint16_t words[] = {cobId, length, enabled, set, type, timer};
    // The six words fill bytes 0..11 of the slot, so bytes 12..15 keep the filler that
    // SimConfigBlock wrote.
    for (size_t i = 0; i < 6; ++i)
        PutConfigWord(b, at + 2 * i, words[i]);
}

// Record words by offset.
struct Word {
    size_t offset;
    uint16_t value;
};

void PutWords(std::vector<uint8_t>& b, std::initializer_list<Word> words)
{
    for (const Word& w : words)
        PutConfigWord(b, w.offset, w.value);
}

void KxrBlock(std::vector<uint8_t>& b)
{
    // Offsets are byte positions in the record, and each value is stored little-endian.
    PutWords(b, {{0x00, 0x1984}, {0x02, 1},    {0x04, 32},   {0x06, 16},  {0x08, 1},   {0x0A, 1},   {0x0C, 1},
                 {0x0E, 2},      {0x10, 0},    {0x12, 0},    {0x14, 2},   {0x16, 1},   {0x18, 1},   {0x1A, 0},
                 {0x1C, 1},      {0x1E, 4},    {0x20, 1},    {0x22, 3},   {0x24, 1},   {0x2A, 1},   {0x2C, 0x0007},
                 {0x2E, 250},    {0x30, 1000}, {0x32, 300},  {0x34, 4},   {0x3A, 12},  {0x3C, 0}});
    // Bytes 0x26, 0x27, 0x36 and 0x37 are set singly, outside the word list.
    b[0x26] = 2; // the CAM set on channel 0
    b[0x27] = 0;
    b[0x36] = 1; // 8E1
    b[0x37] = 3; // 8N2
    // Channel 0: the CAM set (TX 1-9) enabled, the rest of the built-in rows as shipped.
    for (int row = 1; row <= 8; ++row)
        PutSlot(b, 0, row - 1, uint16_t(0x300 + row), 8, 1, 1, 0xFE, 0);
    // Slots 0..7 have just taken COB-IDs 0x301..0x308, enabled, and slot 8 follows with 0x201.
    PutSlot(b, 0, 8, 0x201, 8, 1, 1, 0xFE, 0);
    // Slot 9 is disabled, with length 0.
    PutSlot(b, 0, 9, 0x180, 0, 0, 2, 0xFE, 0);
    // Rows 11..42 land in slots 10..41 with 0x201..0x220, all disabled.
    for (int row = 11; row <= 42; ++row)
        PutSlot(b, 0, row - 1, uint16_t(0x200 + row - 10), 8, 0, 2, 0xFE, 0);
    // Table 1 slots 0..31 get 0x181..0x1A0, all disabled.
    for (int row = 1; row <= 32; ++row)
        PutSlot(b, 1, row - 1, uint16_t(0x180 + row), 8, 0, 2, 0xFE, 0);
    // A user PDO of the customer's: TX 43 on 0x2A0 every 50 ms.
    PutSlot(b, 0, 42, 0x2A0, 4, 1, 0, 1, 50);
}

void QmzBlock(std::vector<uint8_t>& b)
{
    PutWords(b, {{0x00, 0x1989}, {0x0C, 1}, {0x0E, 1}, {0x1C, 1}, {0x1E, 3}, {0x22, 3}, {0x2A, 0}, {0x2C, 0x0005},
                 {0x2E, 20}, {0x30, 750}, {0x32, 200}, {0x34, 3}, {0x3A, 3}});
    const uint16_t tx[] = {0x201, 0x301, 0x401, 0x501};
    const uint16_t rx[] = {0x181, 0x281, 0x381, 0x481};
    // Four enabled pairs are written, with TX in table 0 and RX in table 1, both in slots 0..3.
    for (int row = 0; row < 4; ++row) {
        PutSlot(b, 0, row, tx[row], 8, 1, 0, 0xFE, 0);
        PutSlot(b, 1, row, rx[row], 8, 1, 0, 0xFE, 0);
    }
    // A fifth TX slot is added, with a timer of 100.
    PutSlot(b, 0, 4, 0x202, 2, 1, 0, 0xFF, 100);
}

void XolBlock(std::vector<uint8_t>& b)
{
    PutWords(b, {{0x00, 0x1999}, {0x0C, 1}, {0x0E, 2}, {0x10, 1}, {0x14, 1}, {0x1C, 1}, {0x1E, 4}, {0x20, 1},
                 {0x22, 2}, {0x24, 1}, {0x2A, 0}, {0x2C, 0x0006}, {0x2E, 100}, {0x30, 600}, {0x32, 400},
                 {0x34, 3}, {0x3A, 5}, {0x3C, 1}});
    b[0x37] = 1; // 8E1
    PutSlot(b, 0, 0, 0x190, 8, 1, 0, 0xFE, 0);
    PutSlot(b, 1, 0, 0x210, 8, 1, 0, 0xFE, 0);
    // Only the first slot of tables 0, 1 and 2 is filled.
    PutSlot(b, 2, 0, 0x1A0, 6, 1, 0, 0xFE, 20);
}

} // namespace

uint16_t ConfigWord(const std::vector<uint8_t>& block, size_t offset)
{
    // Words are read little-endian, and an offset whose two bytes are not both inside the block
    // reads as 0.
    return offset + 1 < block.size() ? uint16_t(block[offset] | block[offset + 1] << 8) : 0;
}

void PutConfigWord(std::vector<uint8_t>& block, size_t offset, uint16_t value)
{
    // A write outside the block is ignored, so nothing past its end is written.
    if (offset + 1 >= block.size())
        return;
    block[offset] = uint8_t(value & 0xFF);
    block[offset + 1] = uint8_t(value >> 8);
}

bool IsConfigBlockFamily(const std::string& family)
{
    return family == "kxr" || family == "qmz" || family == "xol00ct" || family == "empty";
}

std::vector<uint8_t> SimConfigBlock(const std::string& family)
{
    std::vector<uint8_t> b(kSimConfigBlockBytes, 0);
    // An "empty" block stays all zeros, without even the slot filler.
    if (family == "empty")
        return b;
    // The four bytes of each slot that only the board uses.
    for (int t = 0; t < 4; ++t)
        for (int s = 0; s < 64; ++s)
            for (size_t k = 12; k < kSlotBytes; ++k)
                b[Slot(t, s) + k] = uint8_t(0xB0 + t * 4 + (k - 12));
    // The filler is already written: 0xB0..0xB3 in table 0 up to 0xBC..0xBF in table 3, the same
    // in every slot. Any family other than qmz and xol00ct, kxr included, then gets the kxr block.
    if (family == "qmz")
        QmzBlock(b);
    else if (family == "xol00ct")
        XolBlock(b);
    else
        KxrBlock(b);
    return b;
}

void SetConfigBlock(SimUnit& unit, const std::string& family)
{
    // zdt and yzk boards get the kxr block.
    const std::string f = family == "zdt" || family == "yzk" ? "kxr" : family;
    // A unit without a block transfer behaviour gets no configuration block.
    if (SimBlockTransfer* transfer = unit.FindBehaviour<SimBlockTransfer>())
        transfer->SetData(kConfigArea, SimConfigBlock(f));
}
