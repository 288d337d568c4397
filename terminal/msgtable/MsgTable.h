#pragma once
#include <cstddef>
#include <cstdint>

// The message-table editor's logic (the window: Editmsg1.h, TMsgEdit), with
// MsgFile.h, MsgGrid.h and MsgTransfer.h.
// The QMZ board's operator message table: up to 512 messages in 8 languages,
// each text at most 32 characters (Windows-1252 bytes, NUL-terminated; an empty
// text is no message).
//
// On the board the table is one 65536-byte image, little-endian:
//   0     u16  signature 1912
//   2     u16  checksum: 16-bit sum (carry dropped) of the 32766 words from 4 on
//   4     u16  offset[8][512], language-major (language l, message m at
//              4 + 2 * (512 * l + m)): the text's position in the pool, 0xFFFF = none
//   8196       the string pool: NUL-terminated texts, message 0 languages 0..7,
//              message 1 languages 0..7, ...; the rest of the image is 0xFF
// The part that is sent is the used part rounded up to a multiple of 128 bytes.

constexpr int kMsgLanguages = 8;
constexpr int kMsgCount = 512;
constexpr int kMsgTextMax = 32;
constexpr size_t kMsgImageBytes = 65536;
constexpr uint16_t kMsgSignature = 1912;
constexpr size_t kMsgOffsetsAt = 4;
constexpr size_t kMsgPoolAt = 8196;
constexpr size_t kMsgPoolMax = kMsgImageBytes - kMsgPoolAt; // 57340
constexpr uint16_t kMsgNoText = 0xFFFF;
constexpr size_t kMsgSizeUnit = 128;

// The texts by language and message number; lives for the whole run.
extern char MsgText[kMsgLanguages][kMsgCount][kMsgTextMax + 1];
// The board image last packed or fetched, and the number of its bytes to send.
extern uint8_t MsgImage[kMsgImageBytes];
extern uint32_t MsgImageSize;

// MsgText -> MsgImage with its checksum and MsgImageSize: 0, or 1 when the
// texts need more than 57340 pool bytes (the image is then incomplete).
int PackMsgImage();
// MsgImage -> MsgText: each text cut to 32 characters and to the image's end.
void UnpackMsgImage();
// The checksum rule over the current image.
uint16_t MsgImageChecksum();
// The words the image holds at 0 and 2.
uint16_t MsgImageSignature();
uint16_t MsgImageStoredChecksum();

// Sets one text (cut to 32 bytes); the text of a language and message.
void SetMsgText(int language, int message, const char* text, size_t length);
// Empties every text.
void ClearMsgText();

// Empties the table, the image and its size (start-up state, for tests).
void ResetMsgTable();
