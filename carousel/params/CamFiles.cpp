/*
 * Loads and saves the carousel record as raw bytes. ReadCcfgFile reads at most one record's worth
 * of the file and hands it to ReadCcfgBytes, which copies it over the record's start.
 * WriteCcfgFile writes the whole record atomically.
 */
#include "carousel/params/CamFiles.h"

#include "platform/TextFile.h"

#include <QFile>

#include <algorithm>
#include <cstring>

CcfgReadResult ReadCcfgFile(const QString& path, CamParamsRecord& record)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return CcfgReadResult::CannotOpen;
    return ReadCcfgBytes(file.read(kCamParamsSize), record);
}

CcfgReadResult ReadCcfgBytes(const QByteArray& bytes, CamParamsRecord& record)
{
    if (bytes.isEmpty())
        return CcfgReadResult::Empty;
    // Copies at most kCamParamsSize bytes, so a 100-byte input overwrites bytes 0..99 and leaves
    // the rest of the record as it was.
    std::memcpy(record.Data(), bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), kCamParamsSize)));
    return CcfgReadResult::Ok;
}

bool WriteCcfgFile(const QString& path, const CamParamsRecord& record, QString* error)
{
    return WriteFileAtomically(path, record.ToByteArray(), error);
}
