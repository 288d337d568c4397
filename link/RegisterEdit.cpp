#include "link/RegisterEdit.h"

#include "link/Exchange.h"
#include "platform/UiService.h"

#include <cstdlib>

bool ScanRegisterValue(const QString& answer, int32_t& value)
{
    const QByteArray text = answer.toLatin1();
    const char* start = text.constData();
    char* end = nullptr;
    long long scanned = 0;
    if (text.endsWith('H'))
        scanned = static_cast<long long>(std::strtoull(start, &end, 16));
    else
        scanned = std::strtoll(start, &end, 10);
    if (end == start)
        return false;
    value = int32_t(uint32_t(uint64_t(scanned)));
    return true;
}

QString EditRegisterText(const QString& text, uint16_t reg, uint16_t count)
{
    if (count != 1 && count != 2)
        return text;
    const QString answer = Ui().InputBox(QStringLiteral("Update Value"), QStringLiteral("Insert Item New Value"), text);
    if (answer == text)
        return text;
    int32_t value = 0;
    if (!ScanRegisterValue(answer, value))
        return text;
    const uint8_t unit = uint8_t(CurrentUnit);
    int result = 1;
    if (count == 1) {
        const uint16_t low = uint16_t(value);
        result = WriteRegs(unit, reg, 1, &low);
    } else {
        const uint32_t both = uint32_t(value);
        result = WriteRegs(unit, reg, 2, &both);
    }
    if (result != 0) {
        ShowMessage(QStringLiteral("Unable to write data!"), kCaptionMessage, MsgIcon::Error);
        return text;
    }
    return QString::number(value);
}
