#pragma once
#include <array>
#include <cstdint>

// The board's configuration block as the board stores it in NVRAM: the 66-byte
// configuration record, then four PDO tables of 64 slots of 16 bytes (channel 0
// TX, channel 0 RX, channel 1 TX, channel 1 RX), all words little-endian. It
// moves to and from the board (unit BoardNodeId) through block-transfer area
// 0x04; the link must be open.
constexpr int kConfigRecordBytes = 66;
constexpr int kPdoSlotBytes = 16;
constexpr int kConfigImageBytes = kConfigRecordBytes + 4 * 64 * kPdoSlotBytes; // 4162

// Shared by every family: each Send packs into it and each Get reads into it.
extern std::array<uint8_t, kConfigImageBytes> BoardConfigImage;

// The image offset of slot i of table t (0..3).
constexpr int PdoSlotOffset(int table, int slot)
{
    return kConfigRecordBytes + 1024 * table + kPdoSlotBytes * slot;
}

// The image to the board: 0 stored; 1 an exchange failed or the board did not
// open the area (then nothing was sent). A failure ends it at once, without
// the end command.
int WriteConfBlock();
// The image from the board: 0 read; 1 an exchange failed.
int ReadConfBlock();

// The signature word at the start of the image.
uint16_t ConfigImageSignature();
