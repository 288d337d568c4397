/*
 * Owns each board family's built-in PDO tables in static arrays and fills them before main through
 * a static object. It hands out pointers into them, so edits made through a returned PdoTableSet
 * stay in this storage until ResetBuiltInPdoTables refills it. SelectDefaultPdoTables copies one
 * family's pointers and counts into the PdoTables globals. The other globals carry the PDO
 * window's channel and family and the COB-ID passed between it and the edit dialog. The
 * description helpers convert between the fixed 32-byte field and std::string.
 */
#include "config/boardcfg/PdoTables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

std::array<PdoEntry*, 4> PdoTables{};
std::array<int, 4> PdoTableCounts{};
int PdoChannel = 0;
ConfigFamily PdoFamily = ConfigFamily::Kxr;
uint32_t PdoCobId = 0;

namespace {

constexpr uint16_t kBuiltInTransmissionType = 0xFE;
constexpr size_t kBuiltInDescriptionWidth = 28;

// Four KXR tables indexed like PdoTableIndex: channel 0 TX, channel 0 RX, channel 1 TX, channel 1
// RX.
std::array<std::array<PdoEntry, kPdoTableSlots>, 4> s_kxr;
std::array<std::array<PdoEntry, kPdoTableSlots>, 2> s_qmz;
std::array<PdoEntry, 32> s_xolCh0Tx, s_xolCh0Rx;
std::array<PdoEntry, 4> s_xolCh1Tx, s_xolCh1Rx;

// Each built-in row gets transmission type 0xFE, no event timer, and a description space-padded to
// 28 characters. Rows start disabled unless enabled is given.
PdoEntry Row(uint32_t cobId, uint32_t length, uint32_t set, const std::string& text, uint32_t enabled = 0)
{
    PdoEntry e;
    e.CobId = cobId;
    e.Length = length;
    e.Enabled = enabled;
    e.BuiltInSet = set;
    e.TransmissionType = kBuiltInTransmissionType;
    e.EventTimer = 0;
    std::string padded = text;
    // Padding only lengthens short text; longer text is cut to 31 bytes by SetPdoDescription.
    if (padded.size() < kBuiltInDescriptionWidth)
        padded.resize(kBuiltInDescriptionWidth, ' ');
    SetPdoDescription(e, padded);
    return e;
}

std::string Format(const char* format, int a, int b = 0)
{
    char text[64];
    // The second argument is only read by formats with two %d; text is cut to 63 characters.
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// A KXR channel: channel 1 carries drives 33-64 with the same layout.
void FillKxrChannel(int channel)
{
    PdoEntry* tx = s_kxr[size_t(2 * channel)].data();
    PdoEntry* rx = s_kxr[size_t(2 * channel + 1)].data();
    const int drives = 32 * channel; // drive numbers of the channel start after these
    for (int row = 1; row <= 8; ++row)
        tx[row - 1] = Row(uint32_t(0x300 + 8 * channel + row), 8, kPdoSetCam,
                          Format("CAM PDO Drives %d-%d", drives + 4 * row - 3, drives + 4 * row));
    // The CAM service row shares 0x201 with direct command drive 1 on channel 0 (row 11). They
    // belong to different sets, and ApplyBuiltInSet enables only one set at a time.
    tx[8] = Row(0x201, 8, kPdoSetCam, Format("CAM PDO Service Drives %d-%d", drives + 1, drives + 32));
    tx[9] = Row(0x180, 0, kPdoSetDirectCommand, "ZUNA Motor Sync PDO");
    for (int row = 11; row <= 42; ++row) {
        const int drive = drives + row - 10;
        // Channel 0 row 11 is drive 1 with 0x201; channel 1 row 11 is drive 33 with 0x221.
        tx[row - 1] = Row(uint32_t(0x200 + drive), 8, kPdoSetDirectCommand, Format("ZUNA Direct Cmd PDO Drive %d", drive));
    }
    for (int row = 43; row <= 64; ++row)
        tx[row - 1] = Row(0, 8, kPdoUserEntry, Format("User Free Ch%d TX PDO %d", channel, row));
    for (int row = 1; row <= 32; ++row)
        rx[row - 1] = Row(uint32_t(0x180 + row), 8, kPdoSetDirectCommand,
                          Format("ZUNA Drive Info PDO Drive %d", drives + row));
    for (int row = 33; row <= 64; ++row)
        rx[row - 1] = Row(0, 8, kPdoUserEntry, Format("User Free Ch%d RX PDO %d", channel, row));
}

void FillQmz()
{
    constexpr uint32_t kTxIds[] = {0x201, 0x301, 0x401, 0x501};
    constexpr uint32_t kRxIds[] = {0x181, 0x281, 0x381, 0x481};
    for (int row = 1; row <= kPdoTableSlots; ++row) {
        // The first four QMZ rows come enabled with fixed COB-IDs; the rest are free user rows
        // with COB-ID 0. All QMZ rows are user entries, so built-in sets never touch them.
        const bool preset = row <= 4;
        s_qmz[0][size_t(row - 1)] = Row(preset ? kTxIds[row - 1] : 0, 8, kPdoUserEntry,
                                        Format("User Free Ch0 TX PDO %d", row), preset ? 1 : 0);
        s_qmz[1][size_t(row - 1)] = Row(preset ? kRxIds[row - 1] : 0, 8, kPdoUserEntry,
                                        Format("User Free Ch0 RX PDO %d", row), preset ? 1 : 0);
    }
}

template <size_t N> void FillXol(std::array<PdoEntry, N>& table, const char* format)
{
    for (size_t row = 1; row <= N; ++row)
        table[row - 1] = Row(0, 8, kPdoUserEntry, Format(format, int(row)));
}

struct BuiltIns {
    BuiltIns() { ResetBuiltInPdoTables(); }
};
// Built during static initialization, after the arrays above in this file, so the tables are
// filled before main runs.
const BuiltIns s_builtIns;

} // namespace

std::optional<ConfigFamily> FamilyOfTarget(uint32_t targetBoard)
{
    switch (targetBoard) {
    case 0: return ConfigFamily::Kxr;
    case 1: return ConfigFamily::Qmz;
    case 2: return ConfigFamily::Xol;
    default: return std::nullopt;
    }
}

void ResetBuiltInPdoTables()
{
    FillKxrChannel(0);
    FillKxrChannel(1);
    FillQmz();
    FillXol(s_xolCh0Tx, "User Free Can2 TX PDO %d");
    FillXol(s_xolCh0Rx, "User Free Can2 RX PDO %d");
    FillXol(s_xolCh1Tx, "User Free Can1 TX PDO %d");
    FillXol(s_xolCh1Rx, "User Free Can1 RX PDO %d");
}

PdoTableSet FamilyPdoTables(ConfigFamily family)
{
    PdoTableSet set;
    switch (family) {
    case ConfigFamily::Kxr:
        for (size_t t = 0; t < 4; ++t) {
            set.Tables[t] = s_kxr[t].data();
            set.Counts[t] = kPdoTableSlots;
        }
        break;
    case ConfigFamily::Qmz:
        // QMZ has no channel 1 tables: null pointers with count 0, which the scans treat as empty.
        set.Tables = {s_qmz[0].data(), s_qmz[1].data(), nullptr, nullptr};
        set.Counts = {kPdoTableSlots, kPdoTableSlots, 0, 0};
        break;
    case ConfigFamily::Xol:
        set.Tables = {s_xolCh0Tx.data(), s_xolCh0Rx.data(), s_xolCh1Tx.data(), s_xolCh1Rx.data()};
        set.Counts = {int(s_xolCh0Tx.size()), int(s_xolCh0Rx.size()), int(s_xolCh1Tx.size()), int(s_xolCh1Rx.size())};
        break;
    }
    return set;
}

void SelectDefaultPdoTables(uint32_t targetBoard)
{
    // Cleared first so an unknown target leaves null tables and zero counts.
    PdoTables = {};
    PdoTableCounts = {};
    if (const std::optional<ConfigFamily> family = FamilyOfTarget(targetBoard)) {
        const PdoTableSet set = FamilyPdoTables(*family);
        PdoTables = set.Tables;
        PdoTableCounts = set.Counts;
    }
}

std::string PdoDescription(const PdoEntry& entry)
{
    const char* text = entry.Description.data();
    // Reads up to the first NUL inside the 32 bytes, or all 32 if there is none.
    const size_t n = std::find(text, text + kPdoDescriptionBytes, '\0') - text;
    return std::string(text, n);
}

void SetPdoDescription(PdoEntry& entry, const std::string& text)
{
    // At most 31 bytes are copied, so the terminator always fits at index 31 or below.
    const size_t n = std::min(text.size(), size_t(kPdoDescriptionMax));
    std::memcpy(entry.Description.data(), text.data(), n);
    entry.Description[n] = '\0';
}

bool PdoEnabled(const PdoEntry& entry)
{
    return entry.Enabled != 0;
}
