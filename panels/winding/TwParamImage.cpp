#include "panels/winding/TwParamImage.h"

#include "panels/winding/TwParamTable.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstring>

uint8_t TwParamImage[kTwImageBytes] = {};

namespace {

uint8_t* ValueBytes(int row)
{
    return TwParamImage + row * kTwSlotSize + kTwValueOffset;
}

bool RowInTable(int row)
{
    return row >= 0 && row < kTwParamRows;
}

} // namespace

void ResetTwParamImage()
{
    std::memset(TwParamImage, 0, sizeof TwParamImage);
}

int32_t TwSlotValue(int row)
{
    if (!RowInTable(row))
        return 0;
    const uint8_t* b = ValueBytes(row);
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

void SetTwSlotValue(int row, int32_t value)
{
    if (!RowInTable(row))
        return;
    uint8_t* b = ValueBytes(row);
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        b[i] = uint8_t(v >> (8 * i));
}

int32_t TwParamValue(uint32_t reg)
{
    return TwSlotValue(FindTwParam(reg));
}

void SetTwParamValue(uint32_t reg, int32_t value)
{
    SetTwSlotValue(FindTwParam(reg), value);
}

bool LoadTwParamFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(kTwImageBytes);
    std::memcpy(TwParamImage, bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), kTwImageBytes)));
    return true;
}

bool SaveTwParamFile(const QString& path, QString* error)
{
    const QByteArray bytes(reinterpret_cast<const char*>(TwParamImage), kTwImageBytes);
    return WriteFileAtomically(path, bytes, error);
}
