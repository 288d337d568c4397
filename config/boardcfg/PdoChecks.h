#pragma once
#include "config/boardcfg/PdoTables.h"

#include <QString>
#include <QStringList>

#include <optional>

// The checks and list texts of the PDO window, on one channel of a family's
// tables (every scan covers exactly the table's entry count).

// True when an enabled entry of the channel's TX or RX table has that COB-ID.
bool IsCobIdUsed(const PdoTableSet& tables, int channel, uint32_t cobId);

enum class PdoKind { Tx, Rx };
struct CobIdConflict {
    PdoKind laterKind;
    int laterNumber; // 1-based
    PdoKind earlierKind;
    int earlierNumber;
};
// The first COB-ID used twice by enabled entries, walking TX then RX. The full
// COB-ID is the key, so a value from a file or a board of any size takes part.
std::optional<CobIdConflict> FindCobIdConflict(const PdoTableSet& tables, int channel);
// "Detected Cob-Id conflict between TX PDO #11 and TX PDO #9 !"
QString CobIdConflictText(const CobIdConflict& conflict);

// A list line: "%03d : %03Xh : %d : %-32s : %s".
QString PdoListLine(int number, const PdoEntry& entry);
QStringList PdoListLines(const PdoEntry* table, int count);

// The edit dialog's list of COB-IDs 0x180..0x57E ("180h"): those no enabled
// entry of the channel uses, and own always. selected: the line of own, or -1.
QStringList FreeCobIdLines(const PdoTableSet& tables, int channel, uint32_t own, int& selected);
// The COB-ID of a list line (its first three characters as hexadecimal).
std::optional<uint32_t> CobIdOfLine(const QString& line);

// A built-in set chosen for the channel (a record code: 0 none, 1 direct
// command and info, 2 CAM): none disables every built-in entry; a set enables
// its own entries and disables the other set's. User entries are not touched.
void ApplyBuiltInSet(const PdoTableSet& tables, int channel, uint8_t recordCode);

// Enable refusal for a user entry without a COB-ID.
inline const QString kPdoNoCobIdText =
    QStringLiteral("Cannot enable a PDO with Cob Id equal to 0.Change the PDO first!");
// True when Enable may set the entry.
bool PdoMayBeEnabled(const PdoEntry& entry);
