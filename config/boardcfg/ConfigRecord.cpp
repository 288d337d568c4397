/*
 * Holds the three families' configuration records, their shared 66-byte layout and per-family
 * subsets, and their start values. It also provides the codecs for PDO entries, both in the
 * board's 16-byte slot and in the file's 52-byte form. PackConf and UnpackConf move a family's
 * subset of record fields and its PDO tables between its record and BoardConfigImage. The records
 * are set to their start values during static initialisation, before any dialog reads them.
 */
#include "config/boardcfg/ConfigRecord.h"

#include "config/boardcfg/ConfigBlock.h"

RecordImage KxrConfigRecord(ConfigRecordLayout());
RecordImage QmzConfigRecord(ConfigRecordLayout());
RecordImage XolConfigRecord(ConfigRecordLayout());

namespace {

// One row of start values: a field and its value for each family. Fields not in kStartValues start
// at 0 after the Fill in ResetConfigRecords. COP_FLAGS, for example, starts at 2 (kSdoErrorRaises)
// for KXR, 4 (kHeartbeatTx) for QMZ and 6 (both bits) for XOL.
struct StartValue {
    std::string_view field;
    int64_t kxr, qmz, xol;
};

// Fields not listed start at 0 in every family.
constexpr StartValue kStartValues[] = {
    {"Signature", kKxrSignature, kQmzSignature, kXolSignature},
    {"PROFI_ENABLE", 1, 0, 0},
    {"PROFI_IN_SIZE", 10, 0, 0},
    {"PROFI_OUT_SIZE", 10, 0, 0},
    {"PROFI_SERVICE_ENABLE", 1, 0, 0},
    {"COP_ENABLE", 1, 1, 1},
    {"COP_BAUD", 3, 2, 2},
    {"COP_64S", 0, 0, 1},
    {"DNET_BAUD", 2, 0, 2},
    {"DNET_TASK_PRI", 1, 0, 0},
    {"MBS_ENABLE", 1, 1, 1},
    {"MBS_BAUD", 3, 3, 4},
    {"MBM_ENABLE", 0, 0, 1},
    {"MBM_BAUD", 3, 3, 3},
    {"COP_FLAGS", 2, 4, 6},
    {"SYNC_TIME", 100, 100, 100},
    {"DEF_HB_TIME", 500, 500, 500},
    {"DEF_SDO_TIMEOUT", 500, 500, 500},
    {"MORVAN_PRI", 3, 3, 3},
    {"CFGVERSION", 0, 0, 1},
};

// Constructing s_records resets the three records at static initialisation. It must stay below
// their definitions: objects in one translation unit are initialised in definition order, and the
// records must already exist.
struct Records {
    Records() { ResetConfigRecords(); }
};
const Records s_records;

// Picks the row's column for the family; a value outside the three families gets 0.
int64_t StartOf(const StartValue& v, ConfigFamily family)
{
    switch (family) {
    case ConfigFamily::Kxr: return v.kxr;
    case ConfigFamily::Qmz: return v.qmz;
    case ConfigFamily::Xol: return v.xol;
    }
    return 0;
}

} // namespace

const RecordLayout& ConfigRecordLayout()
{
    // Offsets step by 2 from 0x00 to 0x40, except where a word is split into two U8 fields
    // (0x26/0x27 and 0x36/0x37), giving 35 fields over 66 bytes. The Range calls attach each
    // field's bounds, for example 10 to 192 for PROFI_IN_SIZE.
    static const RecordLayout layout("ConfigRecord", kConfigRecordBytes, {
        field::U16("Signature", 0x00),
        field::U16("PROFI_ENABLE", 0x02),
        field::U16("PROFI_IN_SIZE", 0x04).Range(10, 192),
        field::U16("PROFI_OUT_SIZE", 0x06).Range(10, 192),
        field::U16("PROFI_TASK_PRI", 0x08).Range(0, 3),
        field::U16("PROFI_SERVICE_ENABLE", 0x0A),
        field::U16("COP_ENABLE", 0x0C),
        field::U16("COP_BAUD", 0x0E).Range(0, 3),
        field::U16("COP_64S", 0x10),
        field::U16("DNET_ENABLE", 0x12),
        field::U16("DNET_BAUD", 0x14).Range(0, 3),
        field::U16("DNET_IO_SIZE", 0x16).Range(0, 3),
        field::U16("DNET_TASK_PRI", 0x18).Range(0, 3),
        field::U16("DNET_SERVICE_ENABLE", 0x1A),
        field::U16("MBS_ENABLE", 0x1C),
        field::U16("MBS_BAUD", 0x1E).Range(0, 4),
        field::U16("MBM_ENABLE", 0x20),
        field::U16("MBM_BAUD", 0x22).Range(0, 4),
        field::U16("MBM_MASTER", 0x24),
        field::U8("PDO_SET_CH0", 0x26).Range(0, 2),
        field::U8("PDO_SET_CH1", 0x27).Range(0, 2),
        field::U16("Reserved28", 0x28),
        field::U16("MUV_NVRAM", 0x2A),
        field::U16("COP_FLAGS", 0x2C),
        field::U16("SYNC_TIME", 0x2E).Range(1, 10000),
        field::U16("DEF_HB_TIME", 0x30).Range(50, 10000),
        field::U16("DEF_SDO_TIMEOUT", 0x32).Range(5, 10000),
        field::U16("MORVAN_PRI", 0x34).Range(2, 6),
        field::U8("MBS_FORMAT", 0x36).Range(0, 5),
        field::U8("MBM_FORMAT", 0x37).Range(0, 5),
        field::U16("ECAT_ENABLE", 0x38),
        field::S16("CFGVERSION", 0x3A),
        field::U16("MBM_LITTLE", 0x3C),
        field::U16("Reserved3E", 0x3E),
        field::U16("Reserved40", 0x40),
    });
    return layout;
}

const RecordLayout& FamilyRecordLayout(ConfigFamily family)
{
    // KXR exchanges every field except Reserved3E and Reserved40, QMZ eight fields and XOL
    // fourteen. A field outside a family's subset is neither written by PackConf nor read by
    // UnpackConf.
    static const RecordLayout kxr = ConfigRecordLayout().Subset("KxrConfigRecord", {
        "Signature", "PROFI_ENABLE", "PROFI_IN_SIZE", "PROFI_OUT_SIZE", "PROFI_TASK_PRI", "PROFI_SERVICE_ENABLE",
        "COP_ENABLE", "COP_BAUD", "COP_64S", "DNET_ENABLE", "DNET_BAUD", "DNET_IO_SIZE", "DNET_TASK_PRI",
        "DNET_SERVICE_ENABLE", "MBS_ENABLE", "MBS_BAUD", "MBM_ENABLE", "MBM_BAUD", "MBM_MASTER", "PDO_SET_CH0",
        "PDO_SET_CH1", "Reserved28", "MUV_NVRAM", "COP_FLAGS", "SYNC_TIME", "DEF_HB_TIME", "DEF_SDO_TIMEOUT",
        "MORVAN_PRI", "MBS_FORMAT", "MBM_FORMAT", "ECAT_ENABLE", "CFGVERSION", "MBM_LITTLE",
    });
    static const RecordLayout qmz = ConfigRecordLayout().Subset("QmzConfigRecord", {
        "Signature", "COP_BAUD", "MUV_NVRAM", "COP_FLAGS", "SYNC_TIME", "DEF_HB_TIME", "DEF_SDO_TIMEOUT", "CFGVERSION",
    });
    static const RecordLayout xol = ConfigRecordLayout().Subset("XolConfigRecord", {
        "Signature", "COP_BAUD", "DNET_BAUD", "MBM_ENABLE", "MBM_BAUD", "MBM_MASTER", "MUV_NVRAM", "COP_FLAGS",
        "SYNC_TIME", "DEF_HB_TIME", "DEF_SDO_TIMEOUT", "MBM_FORMAT", "CFGVERSION", "MBM_LITTLE",
    });
    switch (family) {
    case ConfigFamily::Qmz: return qmz;
    case ConfigFamily::Xol: return xol;
    case ConfigFamily::Kxr: break;
    }
    return kxr;
}

RecordImage& ConfigRecordOf(ConfigFamily family)
{
    // size_t(family) indexes this array, so its order has to match ConfigFamily's numeric values;
    // the same holds for the signatures in FamilySignature.
    RecordImage* const records[] = {&KxrConfigRecord, &QmzConfigRecord, &XolConfigRecord};
    return *records[size_t(family)];
}

uint16_t FamilySignature(ConfigFamily family)
{
    constexpr uint16_t signatures[] = {kKxrSignature, kQmzSignature, kXolSignature};
    return signatures[size_t(family)];
}

void ResetConfigRecords()
{
    // Fill(0) comes first, so fields absent from kStartValues start at 0 rather than keeping
    // earlier values.
    for (const ConfigFamily family : {ConfigFamily::Kxr, ConfigFamily::Qmz, ConfigFamily::Xol}) {
        RecordImage& record = ConfigRecordOf(family);
        record.Fill(0);
        for (const StartValue& v : kStartValues)
            record.Set(v.field, StartOf(v, family));
    }
}

// Maps a PdoEntry to the board's slot as six 16-bit words at offsets 0 to 10, with no description.
const StructCodec<PdoEntry>& PdoSlotCodec()
{
    // The four words that the entry keeps in 32 bits are sign-extended on the way in.
    static const StructCodec<PdoEntry> codec("PdoSlot", kPdoSlotBytes, {
        Bind<&PdoEntry::CobId>(field::S16("CobId", 0)),
        Bind<&PdoEntry::Length>(field::S16("Length", 2)),
        Bind<&PdoEntry::Enabled>(field::S16("Enabled", 4)),
        Bind<&PdoEntry::BuiltInSet>(field::S16("BuiltInSet", 6)),
        Bind<&PdoEntry::TransmissionType>(field::U16("TransmissionType", 8)),
        Bind<&PdoEntry::EventTimer>(field::U16("EventTimer", 10)),
    });
    return codec;
}

// The file form keeps COB-ID, length, enabled and set as 32-bit words, the two 16-bit words at 16
// and 18, and the description from byte 20. A file round trip therefore keeps the descriptions
// that the board slots drop.
const StructCodec<PdoEntry>& PdoFileEntryCodec()
{
    static const StructCodec<PdoEntry> codec("PdoEntry", kPdoEntryFileBytes, {
        Bind<&PdoEntry::CobId>(field::U32("CobId", 0)),
        Bind<&PdoEntry::Length>(field::U32("Length", 4)),
        Bind<&PdoEntry::Enabled>(field::U32("Enabled", 8)),
        Bind<&PdoEntry::BuiltInSet>(field::U32("BuiltInSet", 12)),
        Bind<&PdoEntry::TransmissionType>(field::U16("TransmissionType", 16)),
        Bind<&PdoEntry::EventTimer>(field::U16("EventTimer", 18)),
        Bind<&PdoEntry::Description>(field::Bytes("Description", 20, kPdoDescriptionBytes)),
    });
    return codec;
}

void PackConf(ConfigFamily family)
{
    const RecordImage& record = ConfigRecordOf(family);
    uint8_t* image = BoardConfigImage.data();
    for (const RecordField& f : FamilyRecordLayout(family).Fields())
        WriteNumber(image, f, record.Get(f));
    // These two words belong to no family's subset, so nothing else in PackConf writes them.
    WriteNumber(image, ConfigRecordLayout().Field("Reserved3E"), 0);
    WriteNumber(image, ConfigRecordLayout().Field("Reserved40"), 0);
    const PdoTableSet tables = FamilyPdoTables(family);
    // Example: table 2, slot 5 lands at 66 + 2048 + 80 = 2194. Only the first Counts[t] slots of
    // each table are written.
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < tables.Counts[size_t(t)]; ++i)
            PdoSlotCodec().Pack(tables.Tables[size_t(t)][i], image + PdoSlotOffset(t, i));
}

void UnpackConf(ConfigFamily family)
{
    RecordImage& record = ConfigRecordOf(family);
    const uint8_t* image = BoardConfigImage.data();
    for (const RecordField& f : FamilyRecordLayout(family).Fields())
        record.Set(f, ReadNumber(image, f));
    // A value of 0 lies below MORVAN_PRI's range of 2 to 6; loaded KXR files get the same repair.
    if (family == ConfigFamily::Kxr && record.Get("MORVAN_PRI") == 0)
        record.Set("MORVAN_PRI", 3);
    const PdoTableSet tables = FamilyPdoTables(family);
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < tables.Counts[size_t(t)]; ++i)
            PdoSlotCodec().Unpack(image + PdoSlotOffset(t, i), tables.Tables[size_t(t)][i]);
}
