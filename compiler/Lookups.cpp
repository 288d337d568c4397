/*
 * Answers the compiler's name questions by passing each name to the NameIndex of its table, or to
 * a NameList for the fixed keyword and type lists. A record the index finds past the table's last
 * record in use (LastDef, LastLabel, LastTask) is reported as -1. Arrays of system objects are
 * found by scanning the object names for "NAME[element]", and their elements are folded into
 * ranges for messages. FindAnyName tries the lookups in a fixed order and returns the first hit.
 * Helpers for integer operand kinds, exponent notation, clamped decimal parsing and token
 * semicolons sit alongside.
 */
#include "compiler/Lookups.h"

#include "compiler/BoardTables.h"
#include "compiler/LanguageTables.h"
#include "compiler/NameIndex.h"
#include "compiler/SymbolTables.h"
#include "compiler/TableIndexes.h"
#include "compiler/Tokens.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

// A record the index found, when it lies in the part of the table in use.
int InUse(int record, int32_t last)
{
    // A record past last counts as not found, so with last at -1 every record is refused.
    return record <= last ? record : -1;
}

// A fixed list of names chained by length, so that a lookup compares only the
// names of the right length, in list order (the first one of a name wins).
template <size_t N>
struct NameList {
    static constexpr size_t kLongest = 16;
    std::array<std::string_view, N> names{};
    std::array<int8_t, kLongest + 1> firstOfLength{};
    std::array<int8_t, N> nextOfLength{};

    constexpr explicit NameList(const char* const (&list)[N])
    {
        // Chain links are int8_t with -1 ending a chain, so every index must fit below 128.
        static_assert(N < 128);
        firstOfLength.fill(-1);
        nextOfLength.fill(-1);
        // Walking from the last name down pushes each name to the front of its length's chain, so
        // each chain ends up in list order. For names "A", "B": i=1 sets first[1]=1, then i=0 sets
        // next[0]=1 and first[1]=0, giving the chain 0 then 1, so the earlier of two equal names
        // is met first.
        for (size_t i = N; i-- > 0;) {
            names[i] = list[i];
            if (names[i].size() > kLongest)
                throw "a name longer than kLongest"; // stops the build
            nextOfLength[i] = firstOfLength[names[i].size()];
            firstOfLength[names[i].size()] = int8_t(i);
        }
    }

    constexpr int Find(std::string_view name) const
    {
        // A longer name has no chain, and firstOfLength would be indexed past its end.
        if (name.size() > kLongest)
            return -1;
        for (int i = firstOfLength[name.size()]; i >= 0; i = nextOfLength[size_t(i)]) {
            if (SameName(names[size_t(i)], name))
                return i;
        }
        return -1;
    }
};

} // namespace

int FindInstruction(std::string_view name)
{
    return InstructionIndex.Find(name);
}

int FindKeyword(std::string_view name)
{
    static constexpr NameList kKeywords(KeywordTable);
    return kKeywords.Find(name);
}

int FindType(std::string_view name)
{
    static constexpr NameList kTypes(TypeNameTable);
    return kTypes.Find(name);
}

int FindDef(std::string_view name)
{
    return InUse(DefIndex.Find(name), LastDef);
}

// Rarely used (the I/O watch's point names): a scan is enough.
int FindStringDefByValue(std::string_view text)
{
    // The scan stops at the first record with an empty name, so records after it are never
    // examined.
    for (int i = 0; i < kDefCapacity && DefTable[i].Name[0] != 0; ++i) {
        if (DefTable[i].Type == TypeString && SameName(DefTable[i].Text, text))
            return i;
    }
    return -1;
}

int FindVariable(std::string_view name)
{
    return VariableIndex.Find(name);
}

int FindLabel(std::string_view name)
{
    return InUse(LabelIndex.Find(name), LastLabel);
}

int FindLabelEntry(std::string_view name)
{
    return InUse(LabelIndex.Find(name), LastLabel);
}

int FindLabelAddress(std::string_view name)
{
    const int label = FindLabel(name);
    return label < 0 ? -1 : LabelTable[label].CodeIndex;
}

int FindLabelLine(std::string_view name)
{
    const int label = FindLabel(name);
    return label < 0 ? -1 : LabelTable[label].SourceLine;
}

int FindTaskLine(std::string_view name)
{
    const int task = InUse(TaskIndex.Find(name), LastTask);
    return task < 0 ? -1 : TaskTable[task].SourceLine;
}

int FindSystemObject(std::string_view name)
{
    return SystemObjectIndex.Find(name);
}

bool SystemObjectNeedsIndex(std::string_view name)
{
    // True only when the bare name is no object but some object is named name[...].
    return FindSystemObject(name) < 0 && !SystemObjectElements(name).empty();
}

std::vector<std::string> SystemObjectElements(std::string_view name)
{
    std::vector<std::string> elements;
    if (name.empty())
        return elements;
    for (const char* object : SystemObjectNames) {
        if (!object)
            continue;
        const std::string_view text(object);
        // For name "Analog_In" (9 characters) and object "ANALOG_IN[3]": 12 > 10, text[9] is '[',
        // the last character is ']', and the prefix matches without regard to case, so the element
        // is substr(10, 12-9-2) = "3".
        if (text.size() > name.size() + 1 && text[name.size()] == '[' && text.back() == ']' &&
            SameName(text.substr(0, name.size()), name))
            elements.emplace_back(text.substr(name.size() + 1, text.size() - name.size() - 2));
    }
    return elements;
}

namespace {

// The element as a number 0..99999, or -1 when it is none.
int ElementNumber(const std::string& element)
{
    // At most five digits, so n stays within 99999 and cannot overflow.
    if (element.empty() || element.size() > 5)
        return -1;
    int n = 0;
    for (const char c : element) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

} // namespace

std::string SystemObjectElementsText(std::string_view name)
{
    const std::vector<std::string> elements = SystemObjectElements(name);
    std::string text;
    const auto add = [&text](const std::string& part) {
        if (!text.empty())
            text += ", ";
        text += part;
    };
    for (size_t i = 0; i < elements.size();) {
        const int first = ElementNumber(elements[i]);
        size_t end = i + 1;
        // A run grows while each next element equals first plus its distance from the start; a
        // non-numeric first element (-1) makes a run of one. For "0","1","2","5": the run 0..2
        // stops at "5", giving "0..2, 5"; a pair such as "7","8" stays "7, 8".
        while (first >= 0 && end < elements.size() && ElementNumber(elements[end]) == first + int(end - i))
            ++end;
        if (end - i >= 3)
            add(elements[i] + ".." + elements[end - 1]);
        else
            for (size_t k = i; k < end; ++k)
                add(elements[k]);
        i = end;
    }
    return text;
}

int FindSystemObjectInfo(std::string_view name)
{
    return SystemObjectInfoIndex.Find(name);
}

int FindSystemDef(std::string_view name)
{
    return SystemDefIndex.Find(name);
}

int FindVector(std::string_view name)
{
    return VectorIndex.Find(name);
}

int FindAnyName(std::string_view name)
{
    using Lookup = int (*)(std::string_view);
    // The order decides which table answers a name held in several; the result indexes whichever
    // table matched, so it is only meaningful against -1.
    static constexpr Lookup kChain[] = {
        FindInstruction, FindType, FindDef, FindVariable, FindLabelEntry, FindSystemObject, FindKeyword,
    };
    for (Lookup lookup : kChain) {
        if (const int found = lookup(name); found != -1)
            return found;
    }
    return -1;
}

int FindAnyNameOrDef(std::string_view name)
{
    const int found = FindAnyName(name);
    return found != -1 ? found : FindSystemDef(name);
}

bool IsTaskDefined(std::string_view name)
{
    return LastTask != -1 && InUse(TaskIndex.Find(name), LastTask) != -1;
}

uint32_t IntOperandKind(int32_t v)
{
    // The narrowest kind comes first: 100 gives Tsnt, 200 Tusnt, -200 Tint, 40000 Tuint, and 70000
    // or -40000 Tdint.
    if (v >= -128 && v <= 127)
        return Tsnt;
    if (v >= 0 && v <= 255)
        return Tusnt;
    if (v >= -32768 && v <= 32767)
        return Tint;
    if (v >= 0 && v <= 65535)
        return Tuint;
    return Tdint;
}

bool UseExpNotation(float x)
{
    const double magnitude = std::fabs(double(x));
    return (magnitude > 0 && magnitude < 1e-5) || magnitude > 1e9;
}

int32_t ParseLong(std::string_view text)
{
    size_t i = 0;
    // Space and '\t' through '\r' (tab, newline, vertical tab, form feed, carriage return) are
    // skipped.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Accumulation stops once value passes INT32_MAX + 1, so the int64 cannot overflow on long
        // digit strings, while the remaining digits are still consumed. "-2147483648" gives
        // exactly INT32_MIN; "99999999999" gives INT32_MAX.
        if (value <= int64_t(INT32_MAX) + 1)
            value = value * 10 + (text[i] - '0');
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return int32_t(value);
}

int StripTokenSemicolon(int i)
{
    // An index outside the token slots returns 0 without touching Tokens.
    if (i < 0 || i >= kTokenSlots)
        return 0;
    const size_t length = std::strlen(Tokens[i]);
    if (length == 0 || Tokens[i][length - 1] != ';')
        return 0;
    // The token is shortened in place, so every later reader sees it without the ';'; only one
    // trailing semicolon is removed per call.
    Tokens[i][length - 1] = 0;
    return 1;
}
