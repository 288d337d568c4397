#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The PDO tables of the board's CANopen master: per CAN channel a transmit
// and a receive table of entries. Each board family has its own built-in
// tables (program-lifetime storage, edited in place): the KXR family four
// tables of 64 entries, the QMZ board the two channel 0 tables of 64, the
// XOL00CT board 32 and 32 on channel 0 and 4 and 4 on channel 1. PdoTables
// points at the tables of the board family chosen in the settings.

// One PDO, byte for byte as the configuration files store it (52 bytes).
constexpr int kPdoDescriptionBytes = 32;
constexpr int kPdoDescriptionMax = kPdoDescriptionBytes - 1;
constexpr int kPdoEntryFileBytes = 52;

struct PdoEntry {
    uint32_t CobId = 0;      // 0 = not assigned
    uint32_t Length = 0;     // data bytes, 0..8
    uint32_t Enabled = 0;    // 1 enabled, 0 disabled
    uint32_t BuiltInSet = 0; // 0 user entry, 1 electronic CAM, 2 drives direct command and info
    uint16_t TransmissionType = 0;
    uint16_t EventTimer = 0; // ms, transmit PDOs only
    std::array<char, kPdoDescriptionBytes> Description{};
};

// Built-in set codes of an entry (the reverse of the record's PDO_SET_CHn codes).
constexpr uint32_t kPdoUserEntry = 0;
constexpr uint32_t kPdoSetCam = 1;
constexpr uint32_t kPdoSetDirectCommand = 2;

// The record's PDO_SET_CHn codes.
constexpr uint8_t kRecordSetNone = 0;
constexpr uint8_t kRecordSetDirectCommand = 1;
constexpr uint8_t kRecordSetCam = 2;

// The board families of the configuration records and files.
enum class ConfigFamily { Kxr = 0, Qmz = 1, Xol = 2 }; // also an index
// The family of a TargetBoard value (0 KXR, 1 QMZ, 2 XOL00CT); none for another value.
std::optional<ConfigFamily> FamilyOfTarget(uint32_t targetBoard);

// Table index: channel 0 TX, channel 0 RX, channel 1 TX, channel 1 RX.
enum PdoTableIndex { kCh0Tx = 0, kCh0Rx = 1, kCh1Tx = 2, kCh1Rx = 3 };
constexpr int kPdoTableSlots = 64;

// One family's four tables: the entries and how many each table has (0: none).
struct PdoTableSet {
    std::array<PdoEntry*, 4> Tables{};
    std::array<int, 4> Counts{};
    PdoEntry* Tx(int channel) const { return Tables[size_t(2 * channel)]; }
    PdoEntry* Rx(int channel) const { return Tables[size_t(2 * channel + 1)]; }
    int TxCount(int channel) const { return Counts[size_t(2 * channel)]; }
    int RxCount(int channel) const { return Counts[size_t(2 * channel + 1)]; }
};

// The built-in tables of a family.
PdoTableSet FamilyPdoTables(ConfigFamily family);
// Puts every family's built-in tables back to their built-in contents (start-up state).
void ResetBuiltInPdoTables();

// The tables in use (selected by LoadBoardTables through SelectDefaultPdoTables)
// with their entry counts; null pointers when no family is selected.
extern std::array<PdoEntry*, 4> PdoTables;
extern std::array<int, 4> PdoTableCounts;
// Points PdoTables at the built-in tables of the family of targetBoard (QMZ: the
// two channel 0 tables only; another value: none).
void SelectDefaultPdoTables(uint32_t targetBoard);

// The channel the PDO window shows, the family whose tables it shows, and the
// COB-ID handed to the edit dialog and back.
extern int PdoChannel;
extern ConfigFamily PdoFamily;
extern uint32_t PdoCobId;

// Description as text: at most its 32 bytes, up to the first NUL.
std::string PdoDescription(const PdoEntry& entry);
// Stores text (at most 31 bytes, NUL-terminated; the bytes after the terminator kept).
void SetPdoDescription(PdoEntry& entry, const std::string& text);
// "Enabled" for a non-zero enabled field: the same test as the COB-ID checks.
bool PdoEnabled(const PdoEntry& entry);
