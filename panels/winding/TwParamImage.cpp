/*
 * Keeps the parameter values in one record image for the whole run, laid out by the parameter
 * table and reached by row or by register. A register is turned into a row through FindTwParam,
 * then into that row's 32-bit element of the value field. Rows outside the table read as 0 and
 * take no writes. Files move the raw image bytes in and out unchanged.
 */
#include "panels/winding/TwParamImage.h"

#include "panels/winding/TwParamFields.h"
#include "panels/winding/TwParamTable.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cstring>

const RecordLayout& TwParamLayout()
{
    return TwParams().Layout();
}

const RecordField& TwValueField()
{
    // Element i sits at byte 4 + 12·i, so row 2's value is at byte 28, inside slot 2.
    static const RecordField values = field::S32("Value", kTwValueOffset).Array(kTwParamRows, kTwSlotSize);
    return values;
}

RecordImage TwParamImage(TwParamLayout());

namespace {

bool RowInTable(int row)
{
    return row >= 0 && row < kTwParamRows;
}

} // namespace

void ResetTwParamImage()
{
    TwParamImage.Fill(0);
}

int32_t TwSlotValue(int row)
{
    // FindTwParam's -1 for an unknown register lands here and reads as 0.
    return RowInTable(row) ? int32_t(TwParamImage.Get(TwValueField(), row)) : 0;
}

void SetTwSlotValue(int row, int32_t value)
{
    if (RowInTable(row))
        TwParamImage.Set(TwValueField(), value, row);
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
    // At most kTwImageBytes are read, so anything past them in a longer file is ignored.
    TakeTwParamBytes(file.read(kTwImageBytes));
    return true;
}

void TakeTwParamBytes(const QByteArray& bytes)
{
    // Copies min(size, 12288) bytes over the start of the image: a 100-byte buffer changes bytes
    // 0..99 only, and the rest keep their old values.
    std::memcpy(TwParamImage.Data(), bytes.constData(), size_t(std::min<qsizetype>(bytes.size(), kTwImageBytes)));
}

bool SaveTwParamFile(const QString& path, QString* error)
{
    return WriteFileAtomically(path, TwParamImage.ToByteArray(), error);
}
