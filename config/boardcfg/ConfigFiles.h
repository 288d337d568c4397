#pragma once
#include "config/boardcfg/PdoTables.h"

#include <QString>

// The configuration files: the family's 66-byte record, then its PDO tables
// in table order, each entry 52 bytes; nothing else.
//   ".kxrcfg": KXR record + 4 tables of 64 entries   13378 bytes
//   ".qmzcfg": QMZ record + 2 tables of 64 entries    6722 bytes
//   ".xolcfg": XOL00CT record + 32, 32, 4, 4 entries  3810 bytes

// The file size of a family.
int ConfigFileBytes(ConfigFamily family);

// Stamps the family's signature into its record and writes record and tables
// (descriptions included), through a temporary file renamed over the target:
// 0 written; 1 the file could not be written (a failed write leaves a file
// that was there as it was).
int SaveConf(ConfigFamily family, const QString& path);
// Reads the whole file first; only a file of the family's size that carries
// its signature replaces the record and the tables: 0 loaded; 1 the file
// cannot be read, has another size or another family's signature (then
// nothing changed). KXR files from before the CANopen master times existed:
// a SYNC_TIME of 0 becomes 100, DEF_HB_TIME 0 becomes 500, MORVAN_PRI 0
// becomes 3, and DEF_SDO_TIMEOUT 0 becomes 500 with COP_FLAGS bit 1 set.
int LoadConf(ConfigFamily family, const QString& path);

// The bytes a save writes (after stamping the signature), and the load of
// file bytes (as LoadConf without the file).
QByteArray ConfigFileImage(ConfigFamily family);
int LoadConfBytes(ConfigFamily family, const QByteArray& bytes);

inline int SaveConfKxr(const QString& path) { return SaveConf(ConfigFamily::Kxr, path); }
inline int SaveConfQmzCan(const QString& path) { return SaveConf(ConfigFamily::Qmz, path); }
inline int SaveConfXolCt(const QString& path) { return SaveConf(ConfigFamily::Xol, path); }
inline int LoadConfKxr(const QString& path) { return LoadConf(ConfigFamily::Kxr, path); }
inline int LoadConfQmzCan(const QString& path) { return LoadConf(ConfigFamily::Qmz, path); }
inline int LoadConfXolCt(const QString& path) { return LoadConf(ConfigFamily::Xol, path); }
