#pragma once
#include "config/boardcfg/PdoTables.h"
#include "platform/RecordLayout.h"

#include <QString>

// The board configuration record: 33 little-endian 16-bit words (two of them
// split into two bytes), one layout for the three board families. Each family
// stamps its own signature and exchanges a subset of the fields with the board;
// it keeps the other words as they are and still writes them to its files.
// The three records live for the whole run, from the start values on.

constexpr uint16_t kKxrSignature = 0x1984;
constexpr uint16_t kQmzSignature = 0x1989;
constexpr uint16_t kXolSignature = 0x1999;

// COP_FLAGS bits.
constexpr uint32_t kSyncMasterTx = 0x0001;    // SYNC_MST_TX: the master sends SYNC
constexpr uint32_t kSdoErrorRaises = 0x0002;  // GEN_MRV_SDO_ERR: an SDO error raises board error 1Bh
constexpr uint32_t kHeartbeatTx = 0x0004;     // HEARTBEAT_TX: the board sends heartbeat
// MUV_NVRAM bit 0: the program's user variables kept in NVRAM.
constexpr uint32_t kUserVarsInNvram = 0x0001;

// The whole record (66 bytes). Field names are those of the record's words;
// the word at 0x14 is DNET_BAUD (the XOL00CT board's COP_BAUD1, the baud of
// its CAN 1 port).
const RecordLayout& ConfigRecordLayout();
// The fields a family exchanges with the board.
const RecordLayout& FamilyRecordLayout(ConfigFamily family);

extern RecordImage KxrConfigRecord;
extern RecordImage QmzConfigRecord;
extern RecordImage XolConfigRecord;
RecordImage& ConfigRecordOf(ConfigFamily family);
uint16_t FamilySignature(ConfigFamily family);

// Puts the three records back to their start values (as at program start).
void ResetConfigRecords();

// The family's record fields and PDO tables into BoardConfigImage (words 0x3E
// and 0x40 zero; image words and slots the family does not use stay).
void PackConf(ConfigFamily family);
// BoardConfigImage into the family's record fields and PDO tables (COB-ID,
// length, enabled and set sign-extended from their words; descriptions kept).
// KXR: a MORVAN_PRI of 0 becomes 3.
void UnpackConf(ConfigFamily family);

inline void PackConfKxr() { PackConf(ConfigFamily::Kxr); }
inline void PackConfQmzCan() { PackConf(ConfigFamily::Qmz); }
inline void PackConfXolCt() { PackConf(ConfigFamily::Xol); }
inline void UnpackConfKxr() { UnpackConf(ConfigFamily::Kxr); }
inline void UnpackConfQmzCan() { UnpackConf(ConfigFamily::Qmz); }
inline void UnpackConfXolCt() { UnpackConf(ConfigFamily::Xol); }

// The 16-byte PDO slot of the board's block and the 52-byte entry of the files.
const StructCodec<PdoEntry>& PdoSlotCodec();
const StructCodec<PdoEntry>& PdoFileEntryCodec();
