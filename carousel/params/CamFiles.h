#pragma once
#include "carousel/params/CamParams.h"

#include <QString>

// Carousel configuration files (".ccfg"): the record's 5344 bytes as they are,
// no header. A shorter file replaces only the leading bytes it holds.
enum class CcfgReadResult { Ok, CannotOpen, Empty };
// Reads up to 5344 bytes of the file over the record's leading bytes; on a
// failure the record is untouched.
CcfgReadResult ReadCcfgFile(const QString& path, CamParamsRecord& record);
// The same for a file's bytes already read (Ok, or Empty for none).
CcfgReadResult ReadCcfgBytes(const QByteArray& bytes, CamParamsRecord& record);
// Writes the record through a temporary file renamed over the target: false
// (with the reason) when it could not be written; an existing file then stays.
bool WriteCcfgFile(const QString& path, const CamParamsRecord& record, QString* error = nullptr);

inline const QString kCcfgFilter = QStringLiteral("Carousel Application Configuration files|*.ccfg");
inline const QString kCcfgExtension = QStringLiteral("ccfg");
