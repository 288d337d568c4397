/*
 * Fills the shared plate-motor catalogue from a text file and lists its names. LoadCamMotorTable
 * reads the lines, and TakeCamMotorLines empties rows 1 onward, parses each non-comment line with
 * ParseModel and stores a model only while its row is still empty. CamMotorNames then walks the
 * global table in order until the first empty name.
 */
#include "carousel/params/CamMotorTable.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/TypedNumber.h"

#include <cstring>

// Only row 0 is given and the other rows start zeroed, so row 10, which no model line can reach,
// always ends the name list.
CamMotorDef CamMotorTable[kCamMotorRows] = {{"<< Custom >>", 0, 0, 0, 0}};

namespace {

// 19 usable bytes: the twentieth stays zero because ParseModel zeroes the row before copying the
// name.
constexpr int kNameCapacity = int(sizeof(CamMotorDef::name)) - 1;

bool ParseInt(const QString& text, int32_t& out)
{
    const std::optional<int64_t> value = WholeNumber(text, INT32_MIN, INT32_MAX);
    if (value)
        out = int32_t(*value);
    return value.has_value();
}

// One model line into its row; a text describing the fault otherwise.
QString ParseModel(const QString& line, int& row, CamMotorDef& def)
{
    const QStringList parts = line.split(QLatin1Char(';'));
    if (parts.size() != 6)
        return QStringLiteral("six fields separated by \";\" expected");
    int32_t r = 0;
    if (!ParseInt(parts[0], r) || r < kCamFirstModelRow || r > kCamLastModelRow)
        return QStringLiteral("row must be 1..9");
    const QByteArray name = ToAnsi(parts[1].trimmed());
    if (name.isEmpty() || name.size() > kNameCapacity)
        return QStringLiteral("name must be 1..19 characters");
    // A control character (a zero byte above all) would end or hide the name in the list.
    for (const char c : name)
        if (uint8_t(c) < 0x20 || c == 0x7F)
            return QStringLiteral("name must not hold control characters");
    // Zeroing first leaves the copied name NUL-terminated. On a numeric fault def is half filled,
    // but row is not set and the caller drops def.
    def = CamMotorDef{};
    std::memcpy(def.name, name.constData(), size_t(name.size()));
    if (!ParseInt(parts[2], def.motorR) || !ParseInt(parts[3], def.motorL) || !ParseInt(parts[4], def.feedbackPpr) ||
        !ParseInt(parts[5], def.newDrive) || (def.newDrive != 0 && def.newDrive != 1))
        return QStringLiteral("a value is not a whole number (newDrive 0 or 1)");
    row = r;
    return {};
}

} // namespace

QString CamMotorTablePath()
{
    return JoinPath(ProgramDir(), QStringLiteral("CamMotors.txt"));
}

void ResetCamMotorTable()
{
    // Starts at row 1 so the Custom row survives, and runs through row 10.
    for (int r = kCamFirstModelRow; r < kCamMotorRows; ++r)
        CamMotorTable[r] = CamMotorDef{};
}

int LoadCamMotorTable(const QString& path, QStringList* problems)
{
    ResetCamMotorTable();
    QStringList lines;
    if (!ReadTextLines(path, lines))
        return 0;
    return TakeCamMotorLines(lines, problems);
}

int TakeCamMotorLines(const QStringList& lines, QStringList* problems)
{
    ResetCamMotorTable();
    int loaded = 0;
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        int row = 0;
        CamMotorDef def{};
        QString fault = ParseModel(line, row, def);
        // Rows were emptied first and every stored model has a non-empty name, so a named row
        // means an earlier line took it; the first line wins.
        if (fault.isEmpty() && CamMotorTable[row].name[0] != '\0')
            fault = QStringLiteral("row %1 given twice").arg(row);
        if (!fault.isEmpty()) {
            if (problems)
                *problems << QStringLiteral("line %1: %2").arg(n + 1).arg(fault);
            continue;
        }
        CamMotorTable[row] = def;
        ++loaded;
    }
    return loaded;
}

QStringList CamMotorNames()
{
    QStringList names;
    for (const CamMotorDef& row : CamMotorTable) {
        // A gap ends the list: with rows 1, 2 and 4 loaded, the names stop after row 2.
        if (row.name[0] == '\0')
            break;
        // strnlen caps the length at 20 even when no terminator is present.
        names << FromAnsi(QByteArray(row.name, int(strnlen(row.name, sizeof row.name))));
    }
    return names;
}
