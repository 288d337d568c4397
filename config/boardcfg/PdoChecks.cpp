/*
 * Checks and list texts for one channel of a PdoTableSet. ForEachEnabled walks the enabled TX
 * entries and then the enabled RX entries; the COB-ID checks and the free-ID list build on it. The
 * text helpers format lines for the PDO window and the edit dialog. ApplyBuiltInSet and
 * PdoMayBeEnabled hold the rules for built-in sets and enabling. No state is kept here, and only
 * ApplyBuiltInSet writes to the tables passed in.
 */
#include "config/boardcfg/PdoChecks.h"

#include "platform/TextFile.h"

#include <map>

namespace {

// Inclusive range offered by FreeCobIdLines: 0x180 to 0x57E gives 1023 candidate IDs.
constexpr uint32_t kFirstFreeCobId = 0x180;
constexpr uint32_t kLastFreeCobId = 0x57E;

// The visitor gets the kind, the 1-based entry number and the entry, and returns false to end the
// walk. Disabled entries are skipped, and a null table is skipped as empty.
template <class Visit> void ForEachEnabled(const PdoTableSet& tables, int channel, Visit&& visit)
{
    const PdoEntry* tx = tables.Tx(channel);
    const PdoEntry* rx = tables.Rx(channel);
    for (int i = 0; tx && i < tables.TxCount(channel); ++i)
        if (PdoEnabled(tx[i]) && !visit(PdoKind::Tx, i + 1, tx[i]))
            return;
    for (int i = 0; rx && i < tables.RxCount(channel); ++i)
        if (PdoEnabled(rx[i]) && !visit(PdoKind::Rx, i + 1, rx[i]))
            return;
}

const char* KindText(PdoKind kind)
{
    return kind == PdoKind::Tx ? "TX" : "RX";
}

} // namespace

bool IsCobIdUsed(const PdoTableSet& tables, int channel, uint32_t cobId)
{
    bool used = false;
    // The walk stops at the first enabled entry with this COB-ID, so used stays true.
    ForEachEnabled(tables, channel, [&](PdoKind, int, const PdoEntry& e) {
        used = e.CobId == cobId;
        return !used;
    });
    return used;
}

std::optional<CobIdConflict> FindCobIdConflict(const PdoTableSet& tables, int channel)
{
    struct Use {
        PdoKind kind;
        int number;
    };
    std::map<uint32_t, Use> uses;
    std::optional<CobIdConflict> conflict;
    ForEachEnabled(tables, channel, [&](PdoKind kind, int number, const PdoEntry& e) {
        // try_emplace keeps the first use of each COB-ID. A repeat reports the current entry as
        // later and the stored one as earlier; for example, enabled TX #9 and TX #11 both on 0x201
        // give later TX #11 and earlier TX #9.
        const auto [it, fresh] = uses.try_emplace(e.CobId, Use{kind, number});
        if (!fresh)
            conflict = CobIdConflict{kind, number, it->second.kind, it->second.number};
        // Returning false on the first repeat ends the walk, so only the first conflict is
        // reported.
        return fresh;
    });
    return conflict;
}

QString CobIdConflictText(const CobIdConflict& c)
{
    return QStringLiteral("Detected Cob-Id conflict between %1 PDO #%2 and %3 PDO #%4 !")
        .arg(QLatin1String(KindText(c.laterKind)))
        .arg(c.laterNumber)
        .arg(QLatin1String(KindText(c.earlierKind)))
        .arg(c.earlierNumber);
}

QString PdoListLine(int number, const PdoEntry& entry)
{
    const QString description = FromAnsi(QByteArray::fromStdString(PdoDescription(entry)));
    // For example, CobId 0x301, length 8 and entry 1 give "001 : 301h : 8 : " followed by the
    // description padded to 32 and the status. leftJustified pads but does not cut longer text.
    return QString::asprintf("%03d : %03Xh : %d : ", number, unsigned(entry.CobId), int(entry.Length)) +
           description.leftJustified(32) + QStringLiteral(" : ") +
           (PdoEnabled(entry) ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
}

QStringList PdoListLines(const PdoEntry* table, int count)
{
    QStringList lines;
    for (int i = 0; table && i < count; ++i)
        lines << PdoListLine(i + 1, table[i]);
    return lines;
}

QStringList FreeCobIdLines(const PdoTableSet& tables, int channel, uint32_t own, int& selected)
{
    QStringList lines;
    selected = -1;
    for (uint32_t id = kFirstFreeCobId; id <= kLastFreeCobId; ++id) {
        if (id == own)
            selected = int(lines.size());
        else if (IsCobIdUsed(tables, channel, id))
            continue;
        lines << QString::asprintf("%03Xh", id);
    }
    return lines;
}

std::optional<uint32_t> CobIdOfLine(const QString& line)
{
    bool ok = false;
    // Only the first three characters are read, so "190h" gives 0x190; a line without three hex
    // digits there gives no value.
    const uint32_t id = line.left(3).toUInt(&ok, 16);
    return ok ? std::optional<uint32_t>(id) : std::nullopt;
}

void ApplyBuiltInSet(const PdoTableSet& tables, int channel, uint8_t recordCode)
{
    // Record codes and entry codes are crossed: record 2 (CAM) selects entry set 1, and record 1
    // (direct command) selects entry set 2.
    const uint32_t chosen = recordCode == kRecordSetCam             ? kPdoSetCam
                            : recordCode == kRecordSetDirectCommand ? kPdoSetDirectCommand
                                                                    : kPdoUserEntry;
    for (const bool tx : {true, false}) {
        PdoEntry* table = tx ? tables.Tx(channel) : tables.Rx(channel);
        const int count = tx ? tables.TxCount(channel) : tables.RxCount(channel);
        for (int i = 0; table && i < count; ++i) {
            PdoEntry& e = table[i];
            // With none chosen, every built-in entry is disabled; with a set chosen, the set's
            // entries are enabled and the other set's disabled. User entries keep their state in
            // both cases.
            if (recordCode == kRecordSetNone && e.BuiltInSet != kPdoUserEntry)
                e.Enabled = 0;
            else if (recordCode != kRecordSetNone && (e.BuiltInSet == kPdoSetCam || e.BuiltInSet == kPdoSetDirectCommand))
                e.Enabled = e.BuiltInSet == chosen ? 1 : 0;
        }
    }
}

bool PdoMayBeEnabled(const PdoEntry& entry)
{
    // Only a user entry with COB-ID 0 is refused; built-in entries may always be enabled.
    return !(entry.BuiltInSet == kPdoUserEntry && entry.CobId == 0);
}
