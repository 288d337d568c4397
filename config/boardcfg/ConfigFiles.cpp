/*
 * Turns a family's record and PDO tables into file bytes and back. The file holds the record's
 * bytes first, then the entries of each file table in the 52-byte file form. Saving stamps the
 * signature and writes the whole image through WriteFileAtomically. Loading checks the size, then
 * the signature, before anything replaces the family's record and tables.
 */
#include "config/boardcfg/ConfigFiles.h"

#include "config/boardcfg/ConfigBlock.h"
#include "config/boardcfg/ConfigRecord.h"
#include "platform/TextFile.h"

#include <QFileInfo>

#include <numeric>
#include <vector>

namespace {

// The tables a family's file holds, in file order.
int FileTables(ConfigFamily family)
{
    // QMZ files hold only the first two tables; the other families hold all four.
    return family == ConfigFamily::Qmz ? 2 : 4;
}

// Sums the first fileTables counts; for XOL this is 32 + 32 + 4 + 4 = 72 entries.
int EntryCount(const PdoTableSet& tables, int fileTables)
{
    return std::accumulate(tables.Counts.begin(), tables.Counts.begin() + fileTables, 0);
}

void ApplyKxrFixUps(RecordImage& r)
{
    if (r.Get("SYNC_TIME") == 0)
        r.Set("SYNC_TIME", 100);
    if (r.Get("DEF_HB_TIME") == 0)
        r.Set("DEF_HB_TIME", 500);
    if (r.Get("MORVAN_PRI") == 0)
        r.Set("MORVAN_PRI", 3);
    if (r.Get("DEF_SDO_TIMEOUT") == 0) {
        r.Set("DEF_SDO_TIMEOUT", 500);
        r.Set("COP_FLAGS", r.Get("COP_FLAGS") | kSdoErrorRaises);
    }
}

} // namespace

int ConfigFileBytes(ConfigFamily family)
{
    // Example: KXR, 66 + 52 × 256 = 13378 bytes; QMZ, 66 + 52 × 128 = 6722 bytes.
    return kConfigRecordBytes + kPdoEntryFileBytes * EntryCount(FamilyPdoTables(family), FileTables(family));
}

QByteArray ConfigFileImage(ConfigFamily family)
{
    RecordImage& record = ConfigRecordOf(family);
    // Writes the signature into the live record itself, so after a save the record carries its
    // family's signature even if it held another before.
    record.Set("Signature", FamilySignature(family));
    QByteArray bytes = record.ToByteArray();
    const PdoTableSet tables = FamilyPdoTables(family);
    std::vector<uint8_t> entry(kPdoEntryFileBytes);
    for (int t = 0; t < FileTables(family); ++t)
        for (int i = 0; i < tables.Counts[size_t(t)]; ++i) {
            PdoFileEntryCodec().Pack(tables.Tables[size_t(t)][i], entry.data());
            bytes.append(reinterpret_cast<const char*>(entry.data()), qsizetype(entry.size()));
        }
    return bytes;
}

int SaveConf(ConfigFamily family, const QString& path)
{
    return WriteFileAtomically(path, ConfigFileImage(family)) ? 0 : 1;
}

int LoadConfBytes(ConfigFamily family, const QByteArray& bytes)
{
    if (bytes.size() != ConfigFileBytes(family))
        return 1;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    RecordImage scratch(ConfigRecordLayout());
    scratch.Assign(data, size_t(kConfigRecordBytes));
    // The signature is checked on a scratch record, so a refused file leaves the family's record
    // untouched. The KXR fix-ups also run on the scratch copy before it is committed.
    if (scratch.Get("Signature") != FamilySignature(family))
        return 1;
    if (family == ConfigFamily::Kxr)
        ApplyKxrFixUps(scratch);
    ConfigRecordOf(family) = scratch;
    const PdoTableSet tables = FamilyPdoTables(family);
    const uint8_t* at = data + kConfigRecordBytes;
    for (int t = 0; t < FileTables(family); ++t)
        for (int i = 0; i < tables.Counts[size_t(t)]; ++i, at += kPdoEntryFileBytes)
            PdoFileEntryCodec().Unpack(at, tables.Tables[size_t(t)][i]);
    return 0;
}

int LoadConf(ConfigFamily family, const QString& path)
{
    // A file of another size is refused before it is read.
    if (QFileInfo(path).size() != ConfigFileBytes(family))
        return 1;
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes))
        return 1;
    return LoadConfBytes(family, bytes);
}
