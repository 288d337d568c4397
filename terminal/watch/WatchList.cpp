/*
 * Resolves watch-list names against the last compile's symbol tables into WatchTable, formats
 * values into the shown lines, and builds the terminal commands that read system objects and
 * change values. RebuildWatchTable turns the window's name list into kind and value pairs, which
 * the batch and the reply hook read by index. Commands live in the shared command buffer:
 * SendWatchObjectRequest fills and sends it, PrepareWatchChange only fills it for the caller to
 * send, and UpdateWatchFromReply reads a reply from it. It also reads and writes the .wtc list
 * file and holds the picker the add command uses.
 */
#include "terminal/watch/WatchList.h"

#include "compiler/BoardTables.h"
#include "compiler/Lookups.h"
#include "compiler/SymbolTables.h"
#include "platform/ValueText.h"
#include "link/BoardState.h"
#include "link/TermCommand.h"
#include "platform/TextFile.h"
#include "terminal/reply/TermReply.h"
#include "terminal/TerminalState.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

// Entries at or past WatchCount stay cleared to kind 0.
WatchItem WatchTable[kWatchCapacity];
int32_t WatchCursor = 0;

namespace {

constexpr uint32_t kOpSet = 21;
constexpr uint32_t kOpPrint = 29;
constexpr uint8_t kKindInt = 4;
constexpr uint8_t kKindReal = 5;
constexpr uint8_t kKindString = 9;
constexpr int kRealDigits = 7;
constexpr int kLongestAnswer = 255;
constexpr int kLongestFileLine = 79;

WatchPicker g_picker;

// Names go through ToAnsi into std::string because the symbol lookups take narrow strings.
std::string Ansi(const QString& text) { return ToAnsi(text).toStdString(); }

// memcpy reinterprets the read bits as a float: 0x3F800000 gives 1.0.
float BitsToFloat(uint32_t bits)
{
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// "%MB1A0" and its kin: the memory kind and address, or nothing.
WatchItem MemoryItem(const std::string& text)
{
    // Example: "%MW1A0" gives a word at address 0x1A0; strtoul stops at the first non-hex
    // character, and "%MW" alone gives address 0.
    if (text.size() < 3 || text[0] != '%' || (text[1] != 'M' && text[1] != 'm'))
        return {};
    uint16_t kind = kWatchNothing;
    switch (text[2]) {
    case 'B': case 'b': kind = kWatchMemByte; break;
    case 'W': case 'w': kind = kWatchMemWord; break;
    case 'D': case 'd': kind = kWatchMemDouble; break;
    case 'R': case 'r': kind = kWatchMemReal; break;
    default: return {};
    }
    return {kind, uint32_t(std::strtoul(text.c_str() + 3, nullptr, 16))};
}

// A variable, else a system object; kind 0 when it is neither.
WatchItem DirectItem(const std::string& name)
{
    // A variable wins over a system object of the same name.
    if (const int v = FindVariable(name); v >= 0)
        return {kWatchVariable, uint32_t(v)};
    if (const int o = FindSystemObject(name); o >= 0)
        return {kWatchObject, uint32_t(o)};
    return {};
}

// Every operand slot is zeroed so no operand of an earlier command goes out with this one.
void ClearCommandBuffer(uint32_t opcode)
{
    TermCmdOpcode = opcode;
    std::fill(std::begin(TermCmdKinds), std::end(TermCmdKinds), uint8_t(0));
    std::fill(std::begin(TermCmdInts), std::end(TermCmdInts), 0);
    std::fill(std::begin(TermCmdReals), std::end(TermCmdReals), 0.0f);
    std::memset(TermCmdString, 0, sizeof TermCmdString);
}

// The typed value of a change as operand 1 of the command buffer.
bool ParseChangeValue(const QString& answer)
{
    // Example: " 1,5 " is trimmed, upper-cased and becomes "1.5"; the cut to kLongestAnswer
    // characters comes before CommaToPoint.
    const std::string text = CommaToPoint(Ansi(answer.trimmed().toUpper().left(kLongestAnswer)));
    if (text.empty())
        return false;
    char* end = nullptr;
    // Hexadecimal: "FFH" gives 255; eight digits at most, so "FFFFFFFFH" is stored as the bit
    // pattern of -1.
    if (text.back() == 'H') {
        const std::string digits = text.substr(0, text.size() - 1);
        if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789ABCDEF") != std::string::npos)
            return false;
        TermCmdKinds[1] = kKindInt;
        TermCmdInts[1] = int32_t(uint32_t(std::strtoul(digits.c_str(), nullptr, 16)));
        return true;
    }
    if (IsRealLiteral(text)) {
        const float value = std::strtof(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0' || !std::isfinite(value))
            return false;
        TermCmdKinds[1] = kKindReal;
        TermCmdReals[1] = value;
        return true;
    }
    // Decimal values from INT32_MIN to UINT32_MAX are kept as 32 bits: both "-1" and "4294967295"
    // store -1.
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<uint32_t>::max())
        return false;
    TermCmdKinds[1] = kKindInt;
    TermCmdInts[1] = int32_t(uint32_t(value));
    return true;
}

} // namespace

void SetWatchPicker(WatchPicker picker) { g_picker = std::move(picker); }

const WatchPicker& TheWatchPicker() { return g_picker; }

// A constant is followed one step only: its text must itself be a variable, a system object or a
// memory location, not another constant.
WatchItem ResolveWatchName(const QString& name)
{
    const std::string text = Ansi(name);
    if (const WatchItem item = DirectItem(text); item.kind != kWatchNothing)
        return item;
    const int def = FindDef(text);
    if (def < 0)
        return {};
    const std::string value(DefTable[size_t(def)].Text);
    if (const WatchItem item = DirectItem(value); item.kind != kWatchNothing)
        return item;
    return MemoryItem(value);
}

int IsWatchableName(const QString& name)
{
    const std::string text = Ansi(name);
    // Looser than ResolveWatchName: any constant is accepted, even one whose text resolves to
    // nothing; such an item then appears in the status line as not read.
    return FindVariable(text) >= 0 || FindSystemObject(text) >= 0 || FindDef(text) >= 0 ? 0 : 1;
}

void RebuildWatchTable(const WatchListView& lists)
{
    std::fill(std::begin(WatchTable), std::end(WatchTable), WatchItem{});
    // Lines beyond kWatchCapacity are not resolved and never refreshed.
    WatchCount = std::min(lists.WatchLineCount(), kWatchCapacity);
    WatchCursor = 0;
    for (int i = 0; i < WatchCount; ++i)
        WatchTable[i] = ResolveWatchName(lists.WatchName(i));
}

QStringList UnresolvedWatchNames(const WatchListView& lists)
{
    QStringList names;
    for (int i = 0; i < WatchCount; ++i)
        if (WatchTable[i].kind == kWatchNothing)
            names << lists.WatchName(i);
    return names;
}

QString WatchStatusText(const QStringList& unresolved)
{
    QStringList missing, arrays;
    for (const QString& name : unresolved)
        (SystemObjectNeedsIndex(Ansi(name)) ? arrays : missing) << name;
    QStringList parts;
    if (!missing.isEmpty())
        parts << QStringLiteral("Not found in the compiled program: ") + missing.join(QStringLiteral(", "));
    if (!arrays.isEmpty())
        parts << QStringLiteral("Arrays of objects without an element index: ") + arrays.join(QStringLiteral(", "));
    if (parts.isEmpty())
        return {};
    // Example: A and B missing gives "Not found in the compiled program: A, B. These items are not
    // read."
    return parts.join(QStringLiteral(". ")) + QStringLiteral(". These items are not read.");
}

QString WatchRefusalReason(const QString& name)
{
    if (SystemObjectNeedsIndex(Ansi(name)))
        return QStringLiteral("%1 is an array of objects: type one of its elements (%2) in Index:")
            .arg(name, QString::fromStdString(SystemObjectElementsText(Ansi(name))));
    // A name like "X[9]" whose X is an array of objects gets the element it lacks named; the
    // bracket must not be the first character.
    const qsizetype bracket = name.indexOf(QLatin1Char('['));
    if (bracket > 0 && name.endsWith(QLatin1Char(']'))) {
        const QString array = name.left(bracket);
        if (SystemObjectNeedsIndex(Ansi(array)))
            return QStringLiteral("%1 has no element %2: type one of its elements (%3) in Index:")
                .arg(array, name.mid(bracket + 1).chopped(1), QString::fromStdString(SystemObjectElementsText(Ansi(array))));
    }
    return QStringLiteral("%1 is no variable, object or constant of the compiled program").arg(name);
}

QString WatchValueText(uint32_t value, bool real)
{
    if (real)
        return QString::fromStdString(GeneralReal(double(BitsToFloat(value)), kRealDigits));
    // The H is part of the pattern before toUpper: 255 gives "255 (FFH)", 0xFFFFFFFF gives "-1
    // (FFFFFFFFH)".
    return QStringLiteral("%1 (%2H)").arg(int32_t(value)).arg(value, 0, 16).toUpper();
}

QString WatchLineText(const WatchListView& lists, int i, const QString& valueText)
{
    return lists.WatchName(i) + QStringLiteral(" := ") + valueText;
}

void SetWatchLineIfChanged(WatchListView& lists, int i, const QString& line)
{
    // Only a differing line is written, so a value that did not change leaves the list item alone.
    if (lists.WatchLine(i) != line)
        lists.SetWatchLine(i, line);
}

void SendWatchObjectRequest(uint32_t object)
{
    ClearCommandBuffer(kOpPrint);
    // Operand 0 carries the object as kind and number; the reply is expected with the value in
    // operand 0 and the object in operand 1.
    TermCmdKinds[0] = kWatchObject;
    TermCmdInts[0] = int32_t(object);
    BuildTermCommand(kOpPrint, InstructionOperandCount(kOpPrint));
    SendTermCommand();
}

int UpdateWatchFromReply(WatchListView& lists)
{
    // A reply that is not a PRINT of a system object, or any reply while the watch timer is off,
    // is left for the printer.
    if (WatchTimerActive != 1 || TermCmdOpcode != kOpPrint || TermCmdKinds[1] != kWatchObject)
        return -1;
    // A REAL or string reply is shown as such, anything else as an integer; strnlen bounds the
    // string by the buffer even without a terminator.
    QString value;
    if (TermCmdKinds[0] == kKindReal)
        value = QString::fromStdString(GeneralReal(double(TermCmdReals[0]), kRealDigits));
    else if (TermCmdKinds[0] == kKindString)
        value = FromAnsi(QByteArray(TermCmdString, int(strnlen(TermCmdString, sizeof TermCmdString))));
    else
        value = WatchValueText(uint32_t(TermCmdInts[0]), false);
    bool taken = false;
    const int count = std::min(WatchCount, lists.WatchLineCount());
    // Every item that watches the object is updated, so duplicates in the list all show the value.
    for (int i = 0; i < count; ++i) {
        if (WatchTable[i].kind != kWatchObject || WatchTable[i].value != uint32_t(TermCmdInts[1]))
            continue;
        SetWatchLineIfChanged(lists, i, WatchLineText(lists, i, value));
        taken = true;
    }
    return taken ? 0 : -1;
}

WatchChange PrepareWatchChange(int i, const QString& answer)
{
    if (i < 0 || i >= WatchCount || WatchTable[i].kind == kWatchNothing)
        return WatchChange::NotChangeable;
    ClearCommandBuffer(kOpSet);
    TermCmdKinds[0] = uint8_t(WatchTable[i].kind);
    TermCmdInts[0] = int32_t(WatchTable[i].value);
    if (!ParseChangeValue(answer)) {
        // On a bad value the buffer is cleared with opcode 0, so no half-built SET stays behind.
        ClearCommandBuffer(0);
        return WatchChange::BadValue;
    }
    return WatchChange::Ok;
}

bool ParseWatchFile(const QByteArray& bytes, QStringList& names)
{
    const QList<QByteArray> lines = SplitLines(bytes);
    if (lines.isEmpty())
        return false;
    // Example: lines "2", "A x", "B" give A and B: each name is its line's first word, and lines
    // after the count are ignored.
    const QByteArray countText = lines[0].left(kLongestFileLine).trimmed();
    bool ok = false;
    const int count = countText.toInt(&ok, 10);
    if (!ok || count < 0 || count > kWatchCapacity || lines.size() - 1 < count)
        return false;
    QStringList read;
    for (int i = 1; i <= count; ++i) {
        const QByteArray line = lines[i].left(kLongestFileLine).simplified();
        const QByteArray name = line.left(line.indexOf(' ') < 0 ? line.size() : line.indexOf(' '));
        if (name.isEmpty())
            return false;
        read << FromAnsi(name);
    }
    // names is assigned only on success, so a failed parse leaves the caller's list untouched.
    names = read;
    return true;
}

QByteArray WatchFileBytes(const QStringList& names)
{
    QList<QByteArray> lines;
    lines << QByteArray::number(names.size());
    for (const QString& name : names)
        lines << ToAnsi(name);
    // Written as the count line and one name per line, joined with CRLF.
    return JoinLinesCrLf(lines);
}

void ResetWatchList()
{
    std::fill(std::begin(WatchTable), std::end(WatchTable), WatchItem{});
    WatchCursor = 0;
    WatchCount = 0;
}
