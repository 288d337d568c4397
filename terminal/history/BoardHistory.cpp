/*
 * Reads and formats the board's error history and the QMZ board's event ring. The Read functions
 * fetch raw bytes from unit Settings.BoardNodeId, choosing the source by board type and by which
 * register read the board answers. They pass the bytes to the line builders, which decode fixed
 * little-endian records and walk each ring backwards from the newest slot through NewestSlot and
 * PreviousSlot. The builders touch no board and take the texts as ErrorTexts, so any byte image
 * can be formatted. Each Read function, and the clear, returns 0 on success and 1 on a failed
 * exchange.
 */
#include "terminal/history/BoardHistory.h"
#include "platform/LittleEndian.h"

#include "platform/settings/Settings.h"
#include "link/BoardMemory.h"
#include "link/Exchange.h"
#include "terminal/history/BoardErrors.h"

#include <cstring>

namespace {

constexpr int kQmzBoard = 1;
// The event walk visits one slot fewer than the ring holds: 319 of 320.
constexpr int kEventsWalked = kEventSlots - 1;
// Offset in the older 68-byte register image of the one-byte newest index + 1; the eight 4-byte
// entries fill bytes 0..31.
constexpr int kOlderNewestByte = 64;

uint8_t Unit()
{
    // The node id is cut to its low 8 bits for every exchange.
    return uint8_t(Settings.BoardNodeId);
}

uint16_t U16(const uint8_t* b)
{
    return le::GetU16(b);
}

uint32_t U32(const uint8_t* b)
{
    return le::GetU32(b);
}

const char* TextOf(uint32_t code, const ErrorTexts& texts)
{
    // A missing table, code 0, or a code at or above count gives null; callers turn that into an
    // empty line and skip it.
    if (!texts.texts || code < 1 || code >= uint32_t(texts.count))
        return nullptr;
    return texts.texts[code];
}

int PreviousSlot(int slot, int slotCount)
{
    // Steps backwards, wrapping slot 0 to the last slot.
    return slot == 0 ? slotCount - 1 : slot - 1;
}

int ReadQmzErrorHistory(const ErrorTexts& texts, QStringList& lines)
{
    uint32_t newest = 0;
    // The 16-bit index is read first and the 16 records second, as 4-byte words; only the low 16
    // bits of newest are used.
    if (ReadBoardMem(Unit(), kQmzErrorNewestAddress, 2, &newest) != 0)
        return 1;
    uint8_t records[kQmzErrorSlots * kBoardErrorRecordSize];
    if (ReadBoardMemBlock(Unit(), kQmzErrorRecordsAddress, 4, records, sizeof records) != 0)
        return 1;
    lines = ErrorHistoryLines(records, kQmzErrorSlots, newest & 0xFFFF, texts);
    return 0;
}

} // namespace

BoardStamp DecodeBoardStamp(const uint8_t* b)
{
    BoardStamp s;
    s.day = b[0];
    s.month = b[1];
    s.year = U16(b + 2);
    s.seconds = b[4];
    s.minutes = b[5];
    s.hours = b[6];
    return s;
}

BoardErrorRecord DecodeBoardErrorRecord(const uint8_t* b)
{
    BoardErrorRecord r;
    r.position = U32(b);
    r.code = U16(b + 4);
    r.kind = U16(b + 6);
    r.stamp = DecodeBoardStamp(b + 8);
    r.reserved = b[15];
    return r;
}

ErrorTexts BoardErrorTexts()
{
    return {BoardErrorText, BoardErrorTextCount()};
}

int NewestSlot(uint32_t newestPlusOne, int slotCount)
{
    // Widened to 64 bits so that 0 becomes -1 instead of wrapping. Example with 16 slots: 5 gives
    // slot 4, while 0 and 17 both give slot 15.
    const int64_t newest = int64_t(newestPlusOne) - 1;
    return newest < 0 || newest >= slotCount ? slotCount - 1 : int(newest);
}

QString ErrorRecordLine(const BoardErrorRecord& r, const ErrorTexts& texts)
{
    const char* text = TextOf(r.code, texts);
    if (!text)
        return {};
    // Kind 0 prints the position as a decimal source line; any other kind prints it as a
    // hexadecimal code address.
    const char* format = r.kind == 0 ? "%s at line %04d on %02d-%02d-%04d at %02d:%02d:%02d"
                                     : "%s at address %06X on %02d-%02d-%04d at %02d:%02d:%02d";
    // A 32-bit position for both %04d and %06X.
    const BoardStamp& s = r.stamp;
    return QString::asprintf(format, text, r.position, int(s.day), int(s.month), int(s.year), int(s.hours),
                             int(s.minutes), int(s.seconds));
}

QString OlderErrorLine(uint32_t entry, const ErrorTexts& texts)
{
    // Example: entry 0x81000120 has bit 31 set, code 1 and position 0x120, giving code 1's text
    // followed by " at address: 000120H".
    const char* text = TextOf((entry >> 24) & 0x7F, texts);
    if (!text)
        return {};
    const uint32_t position = entry & 0xFFFFFF;
    if (entry & 0x80000000u)
        return QString::asprintf("%s at address: %06X", text, position) + QLatin1Char('H');
    return QString::asprintf("%s at line: %u", text, position);
}

QStringList ErrorHistoryLines(const uint8_t* records, int slotCount, uint32_t newestPlusOne, const ErrorTexts& texts)
{
    QStringList lines;
    int slot = NewestSlot(newestPlusOne, slotCount);
    // Each slot is visited exactly once, newest first; records whose code has no text are left
    // out.
    for (int i = 0; i < slotCount; ++i, slot = PreviousSlot(slot, slotCount)) {
        const QString line = ErrorRecordLine(DecodeBoardErrorRecord(records + slot * kBoardErrorRecordSize), texts);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

QStringList OlderErrorHistoryLines(const uint8_t* image, const ErrorTexts& texts)
{
    QStringList lines;
    // Here the newest index is the single byte at kOlderNewestByte, and each entry is a packed u32
    // at 4 * slot.
    int slot = NewestSlot(image[kOlderNewestByte], kRegisterErrorSlots);
    for (int i = 0; i < kRegisterErrorSlots; ++i, slot = PreviousSlot(slot, kRegisterErrorSlots)) {
        const QString line = OlderErrorLine(U32(image + 4 * slot), texts);
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

int ReadErrorHistory(const ErrorTexts& texts, QStringList& lines, ErrorHistoryForm* form)
{
    if (Settings.TargetBoard == kQmzBoard) {
        if (form)
            *form = ErrorHistoryForm::QmzMemory;
        return ReadQmzErrorHistory(texts, lines);
    }
    uint8_t image[2 * kErrorLogRegisters] = {};
    if (ReadRegsTo(Unit(), kErrorLogRegister, kErrorLogRegisters, image) == 0) {
        if (form)
            *form = ErrorHistoryForm::Registers;
        // The image starts with the u16 newest index + 1 and 2 reserved bytes, so the records
        // begin at byte 4: 4 + 8 * 16 = 132 bytes, the 66 registers.
        lines = ErrorHistoryLines(image + 4, kRegisterErrorSlots, U16(image), texts);
        return 0;
    }
    // The form is reported as OlderRegisters before the fallback read, so it stays so even when
    // that read fails as well.
    if (form)
        *form = ErrorHistoryForm::OlderRegisters;
    uint8_t older[2 * kOlderErrorLogRegisters] = {};
    if (ReadRegsTo(Unit(), kErrorLogRegister, kOlderErrorLogRegisters, older) != 0)
        return 1;
    lines = OlderErrorHistoryLines(older, texts);
    return 0;
}

EventRecord DecodeEventRecord(const uint8_t* b)
{
    EventRecord r;
    r.stamp = DecodeBoardStamp(b);
    r.code = b[7];
    return r;
}

EventClass EventClassOf(uint8_t code)
{
    // Code 0 would class as an alarm here; EventHistoryLines skips such slots before classing
    // them.
    if (code < 64)
        return EventClass::Alarm;
    if (code < 128)
        return EventClass::Warning;
    return EventClass::State;
}

uint32_t EventClassColour(EventClass cls)
{
    switch (cls) {
    case EventClass::Alarm: return 0xFF0000;
    case EventClass::Warning: return 0x008000;
    case EventClass::State: break;
    }
    return 0x0000FF;
}

QString EventLineText(const EventRecord& r)
{
    const char* format = nullptr;
    switch (EventClassOf(r.code)) {
    case EventClass::Alarm: format = "Alarm      #%03d on: %02d-%02d-%4d at: %02d:%02d:%02d"; break;
    case EventClass::Warning: format = "Warning #%03d on: %02d-%02d-%4d at: %02d:%02d:%02d"; break;
    case EventClass::State: format = "State      #%03d on: %02d-%02d-%4d at: %02d:%02d:%02d"; break;
    }
    const BoardStamp& s = r.stamp;
    return QString::asprintf(format, int(r.code), int(s.day), int(s.month), int(s.year), int(s.hours),
                             int(s.minutes), int(s.seconds));
}

int EventLineNumberColumn(const QString& text) { return int(text.indexOf(QLatin1Char('#'))); }

std::vector<EventLine> EventHistoryLines(const uint8_t* ring, uint32_t newestPlusOne)
{
    std::vector<EventLine> lines;
    int slot = NewestSlot(newestPlusOne, kEventSlots);
    for (int i = 0; i < kEventsWalked; ++i, slot = PreviousSlot(slot, kEventSlots)) {
        const EventRecord record = DecodeEventRecord(ring + slot * kEventRecordSize);
        // Code 0 marks an empty slot.
        if (record.code == 0)
            continue;
        lines.push_back({EventLineText(record), EventClassOf(record.code)});
    }
    return lines;
}

int ReadEventHistory(uint8_t* ring, uint32_t& newestPlusOne, const std::function<void()>& afterWord)
{
    uint32_t newest = 0;
    if (ReadBoardMem(Unit(), kEventNewestAddress, 2, &newest) != 0)
        return 1;
    if (ReadBoardMemBlock(Unit(), kEventRingAddress, 4, ring, kEventRingSize, afterWord) != 0)
        return 1;
    // newestPlusOne is assigned only after both reads succeed, so a failed read leaves it as the
    // caller passed it.
    newestPlusOne = newest & 0xFFFF;
    return 0;
}

int ClearEventHistory()
{
    const uint16_t command = kEventClearCommand;
    return WriteRegs(Unit(), kEventClearRegister, 1, &command) == 0 ? 0 : 1;
}
