/*
 * Keeps the global table of gateway objects and converts objects to and from text: list lines for
 * the window, values typed by the user, and .cgo file bytes. Reading a file builds a separate
 * table and copies it over the caller's table only when every object line parses.
 */
#include "config/gateway/GatewayObjects.h"

#include "platform/ValueText.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QList>

#include <bit>
#include <cmath>
#include <cstring>

GatewayObjectTable GatewayObjects;

const char kCgoHeader[] = "CGO_FILE_V1_DOLV52";

namespace {

// Each file line is cut to 99 bytes before it is compared or parsed.
constexpr int kLineLimit = 99;
constexpr int kAnswerLimit = 255;
// A REAL value is shown with 5 significant digits.
constexpr int kRealDigits = 5;

bool ValidLength(uint32_t length)
{
    return length == 1 || length == 2 || length == 4;
}

// One object line: five numbers, each in its range.
bool ParseObjectLine(const QByteArray& line, GatewayObject& object)
{
    // simplified() folds runs of spaces or tabs into single spaces, so "5   6040 0 2 3" still
    // gives five fields.
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() != 5)
        return false;
    bool ok[5] = {};
    const uint node = fields[0].toUInt(&ok[0], 10);
    const uint index = fields[1].toUInt(&ok[1], 16);
    const uint sub = fields[2].toUInt(&ok[2], 16);
    const uint length = fields[3].toUInt(&ok[3], 10);
    const uint type = fields[4].toUInt(&ok[4], 10);
    for (bool b : ok)
        if (!b)
            return false;
    // The node must be 1..127, the index and subindex must fit 16 and 8 bits, the length must be
    // 1, 2 or 4, and the type must be below 6. For example, "005 6040 00 2 3" passes, while node 0
    // or length 3 rejects the line.
    if (node < 1 || node > 127 || index > 0xFFFF || sub > 0xFF || !ValidLength(length)
        || type >= uint(kGatewayTypeCount))
        return false;
    object = MakeGatewayObject(node, index, sub, length, type);
    return true;
}

} // namespace

QString GatewayObject::Description() const
{
    // strnlen stops at the buffer's end, so a description with no terminator still reads at most
    // 40 bytes.
    return FromAnsi(QByteArray(description, int(strnlen(description, sizeof description))));
}

void GatewayObject::SetDescription(const QString& text)
{
    // At most 39 bytes are kept, and the zero fill leaves at least the last byte as a terminator.
    const QByteArray bytes = ToAnsi(text).left(kGatewayDescriptionSize - 1);
    std::memset(description, 0, sizeof description);
    std::memcpy(description, bytes.constData(), size_t(bytes.size()));
}

GatewayObject MakeGatewayObject(uint32_t node, uint32_t index, uint32_t subindex, uint32_t length, uint32_t type,
                                const QString& description)
{
    GatewayObject o;
    o.node = node;
    o.index = index;
    o.subindex = subindex;
    o.length = length;
    o.type = type;
    o.SetDescription(description);
    return o;
}

bool GatewayObjectTable::Append(const GatewayObject& object)
{
    if (count >= kMaxGatewayObjects)
        return false;
    objects[count++] = object;
    return true;
}

void GatewayObjectTable::Remove(int n)
{
    if (n < 0 || n >= count)
        return;
    for (int i = n; i < count - 1; ++i)
        objects[i] = objects[i + 1];
    // The vacated last slot is reset to a default object, so no copy of the moved-up object
    // remains past count.
    objects[count - 1] = GatewayObject{};
    --count;
}

void GatewayObjectTable::Clear()
{
    count = 0;
}

void ResetGatewayObjects()
{
    GatewayObjects = GatewayObjectTable{};
}

QString FormatGatewayValue(const GatewayObject& o)
{
    if (o.error)
        return QStringLiteral("Error!!!");
    if (!o.valid)
        return QStringLiteral("????");
    const uint32_t v = o.value;
    switch (o.type) {
    case kTypeSint: return QString::asprintf("%i (%02XH)", int(int8_t(v)), uint32_t(int32_t(int8_t(v))));
    // Only the low byte counts. For example, value 0x1FF shows as "255 (FFH)".
    case kTypeUsint: return QString::asprintf("%u (%02XH)", v & 0xFF, v & 0xFF);
    case kTypeInt: return QString::asprintf("%hd (%04XH)", int16_t(v), uint32_t(int32_t(int16_t(v))));
    case kTypeUint: return QString::asprintf("%hu (%04XH)", uint16_t(v), v & 0xFFFF);
    case kTypeDint: return QString::asprintf("%i (%08XH)", int32_t(v), v);
    // The 32 bits are reinterpreted as an IEEE float, not converted from an integer.
    case kTypeReal: return QString::fromStdString(GeneralReal(double(std::bit_cast<float>(v)), kRealDigits));
    default: return QString::asprintf("%08XH", v);
    }
}

QString FormatGatewayObjectLine(const GatewayObject& o)
{
    // asprintf takes its text as UTF-8 and pads it by characters.
    const QByteArray description = o.Description().toUtf8();
    // Example: node 5, index 0x6040, subindex 0, length 2 and description "Control" give
    // "005:6040.00:2:Control" padded to 25 characters, then " = " and the value.
    return QString::asprintf("%03d:%04X.%02X:%d:%-25s = ", int(o.node), o.index & 0xFFFF, o.subindex & 0xFF,
                             int(o.length), description.constData())
        + FormatGatewayValue(o);
}

bool ParseGatewayValue(const QString& answer, uint32_t& value)
{
    // Input is cut to 255 characters, trimmed and uppercased, so "1ah" reads as hex. The first
    // comma becomes a decimal point, so "1,5" is read as 1.5.
    QString text = answer.left(kAnswerLimit).trimmed().toUpper();
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text[comma] = QLatin1Char('.');
    if (text.isEmpty())
        return false;
    bool ok = false;
    // The H test comes before the float test, so "1EH" is hex 0x1E rather than a float with an
    // exponent. Signs are refused and at most 8 digits are taken.
    if (text.endsWith(QLatin1Char('H'))) {
        const QString digits = text.chopped(1);
        if (digits.isEmpty() || digits.size() > 8 || digits.startsWith(QLatin1Char('-'))
            || digits.startsWith(QLatin1Char('+')))
            return false;
        const uint parsed = digits.toUInt(&ok, 16);
        if (!ok)
            return false;
        value = parsed;
        return true;
    }
    if (text.contains(QLatin1Char('.')) || text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('E'))) {
        const float f = text.toFloat(&ok);
        if (!ok || !std::isfinite(f))
            return false;
        // The stored value is the float's bit pattern. For example, "1.5" gives 0x3FC00000.
        value = std::bit_cast<uint32_t>(f);
        return true;
    }
    const qlonglong parsed = text.toLongLong(&ok, 10);
    // Accepts INT32_MIN..UINT32_MAX, so a negative value is stored as two's complement; for
    // example, "-1" gives 0xFFFFFFFF.
    if (!ok || parsed < INT32_MIN || parsed > qlonglong(UINT32_MAX))
        return false;
    value = uint32_t(parsed);
    return true;
}

CgoResult ReadCgoBytes(const QByteArray& bytes, GatewayObjectTable& table)
{
    QList<QByteArray> lines = SplitLines(bytes);
    for (QByteArray& line : lines)
        line = line.left(kLineLimit);
    if (lines.isEmpty() || lines[0] != kCgoHeader)
        return CgoResult::NotRecognized;
    // Trailing empty lines are dropped, so a final line ending does not leave an extra line behind
    // the last object.
    while (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    GatewayObjectTable read;
    for (qsizetype i = 1; i < lines.size() && read.count < kMaxGatewayObjects; i += 2) {
        GatewayObject object;
        if (!ParseObjectLine(lines[i], object))
            return CgoResult::NotRecognized;
        // A last object line with no description line after it keeps an empty description.
        if (i + 1 < lines.size())
            object.SetDescription(FromAnsi(lines[i + 1]));
        // Reading stops once 256 objects are taken, and any lines after them are ignored.
        read.Append(object);
    }
    // The caller's table is overwritten only here, after every object line has parsed.
    table = read;
    return CgoResult::Ok;
}

CgoResult ReadCgoFile(const QString& path, GatewayObjectTable& table)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, bytes))
        return CgoResult::CannotOpen;
    return ReadCgoBytes(bytes, table);
}

QByteArray CgoBytes(const GatewayObjectTable& table)
{
    QList<QByteArray> lines{QByteArray(kCgoHeader)};
    for (int i = 0; i < table.count; ++i) {
        const GatewayObject& o = table.objects[i];
        lines << QString::asprintf("%03d %04X %02X %d %d", int(o.node), o.index, o.subindex, int(o.length),
                                   int(o.type))
                     .toLatin1();
        lines << ToAnsi(o.Description());
    }
    return JoinLinesCrLf(lines);
}

bool WriteCgoFile(const QString& path, const GatewayObjectTable& table)
{
    return WriteFileAtomically(path, CgoBytes(table));
}
