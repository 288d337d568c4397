#pragma once
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

// The history windows' logic (the windows: Lista1.h, TLista_Errori, and
// Brdeventhistory1.h, TBrdEventHistory).
// The board's two logs, without their windows: the error history (the last
// board errors with their program position and time stamp) and, on the QMZ
// board, the event history (alarms, warnings and state changes). Memory is
// read only through the board memory window's block read, so no other
// exchange between two words can move the window under a history.

// The time stamp both logs keep: 7 bytes, day, month, u16 year
// (little-endian), seconds, minutes, hours.
struct BoardStamp {
    uint8_t day = 0;
    uint8_t month = 0;
    uint16_t year = 0;
    uint8_t seconds = 0;
    uint8_t minutes = 0;
    uint8_t hours = 0;
};
BoardStamp DecodeBoardStamp(const uint8_t* bytes);

// One record of the error history: 16 bytes, little-endian.
struct BoardErrorRecord {
    uint32_t position = 0; // source line, or code address
    uint16_t code = 0;     // index into BoardErrorText
    uint16_t kind = 0;     // 0 source line, other values code address
    BoardStamp stamp;      // bytes 8-14
    uint8_t reserved = 0;
};
constexpr int kBoardErrorRecordSize = 16;
BoardErrorRecord DecodeBoardErrorRecord(const uint8_t* bytes);

// The texts the error lines name, by code; codes 1..count-1 are listed (code 0
// and codes beyond the table are not).
struct ErrorTexts {
    const char* const* texts = nullptr;
    int count = 0;
};
// BoardErrorText with its entries counted now.
ErrorTexts BoardErrorTexts();

// Where each board keeps its error history.
constexpr uint32_t kQmzErrorNewestAddress = 0x2104FE;  // u16: newest record index + 1
constexpr uint32_t kQmzErrorRecordsAddress = 0x210500; // 16 records
constexpr int kQmzErrorSlots = 16;
constexpr uint16_t kErrorLogRegister = 0x4020;
constexpr int kErrorLogRegisters = 66;      // u16 newest index + 1, 2 reserved bytes, 8 records
constexpr int kOlderErrorLogRegisters = 34; // 8 packed u32 entries, byte 64 newest index + 1
constexpr int kRegisterErrorSlots = 8;

// The slot to start from: newestPlusOne - 1, or the last slot when that is
// outside 0..slotCount-1.
int NewestSlot(uint32_t newestPlusOne, int slotCount);

// "<text> at line 0012 on 05-03-2024 at 10:04:09" (kind 0) or "<text> at
// address 000120 on ..."; empty for a code that is not listed.
QString ErrorRecordLine(const BoardErrorRecord& record, const ErrorTexts& texts);
// An older firmware's packed entry (bits 0-23 position, 24-30 code, bit 31
// address): "<text> at address: 000120H" or "<text> at line: 18"; empty for a
// code that is not listed.
QString OlderErrorLine(uint32_t entry, const ErrorTexts& texts);

// The lines of a log, newest first, walking every slot once backwards from the
// newest and wrapping below 0 to the last slot.
QStringList ErrorHistoryLines(const uint8_t* records, int slotCount, uint32_t newestPlusOne, const ErrorTexts& texts);
// The same for the 68-byte image of an older firmware's 34 registers.
QStringList OlderErrorHistoryLines(const uint8_t* image, const ErrorTexts& texts);

// Which form the board answered in.
enum class ErrorHistoryForm { QmzMemory, Registers, OlderRegisters };

// Reads the error history of the board type Settings.TargetBoard from unit
// BoardNodeId: the QMZ board's memory, else the 66 registers, falling back to
// the older 34 when that read fails. 0 with the lines, 1 when the read (on the
// other boards: both reads) failed. Processes no messages.
int ReadErrorHistory(const ErrorTexts& texts, QStringList& lines, ErrorHistoryForm* form = nullptr);

// The QMZ event history: 320 records of 8 bytes as a ring.
constexpr uint32_t kEventNewestAddress = 0x2104FC; // u16: newest record index + 1
constexpr uint32_t kEventRingAddress = 0x210600;
constexpr int kEventSlots = 320;
constexpr int kEventRecordSize = 8;
constexpr int kEventRingSize = kEventSlots * kEventRecordSize;
constexpr int kEventRingWords = kEventRingSize / 4;
constexpr uint16_t kEventClearRegister = 0x401F;
constexpr uint16_t kEventClearCommand = 0x8000;

// One record of the event ring: 8 bytes.
struct EventRecord {
    BoardStamp stamp; // bytes 0-6
    uint8_t code = 0; // 0 empty slot, 1..63 alarm, 64..127 warning, 128..255 state
};
EventRecord DecodeEventRecord(const uint8_t* bytes);

// The colour class kept beside each line of the event list.
enum class EventClass : uint8_t { State = 0, Alarm = 1, Warning = 2 };
EventClass EventClassOf(uint8_t code);
// Its font colour (RGB): blue, red, green.
uint32_t EventClassColour(EventClass cls);

struct EventLine {
    QString text;
    EventClass cls = EventClass::State;
};
QString EventLineText(const EventRecord& record);
// Where an event line's second column begins: the index of its "#" (the class
// word before it is padded for a proportional font, so the list draws the two
// parts at fixed places instead); -1 for a line without one.
int EventLineNumberColumn(const QString& text);
// The ring's lines, newest first: 319 records walked backwards from the newest
// (newestPlusOne - 1, or 319 when that is not below 320), wrapping below 0 to
// 319; empty slots are skipped.
std::vector<EventLine> EventHistoryLines(const uint8_t* ring, uint32_t newestPlusOne);

// Reads the newest index and the ring (kEventRingSize bytes) from unit
// BoardNodeId; afterWord runs after each of the ring's 640 words. 0 ok, 1 at
// the first failed exchange.
int ReadEventHistory(uint8_t* ring, uint32_t& newestPlusOne, const std::function<void()>& afterWord = {});
// Writes 0x8000 to 0x401F: the board clears its event ring. 0 ok, 1 failed.
int ClearEventHistory();
