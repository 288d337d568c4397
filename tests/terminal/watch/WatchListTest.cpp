// The watch list without a board: what names stand for, the value lines, the
// change command, object replies and the watch files.
#include "tests/terminal/watch/WatchFixture.h"

#include "platform/ValueText.h"
#include "link/BoardState.h"

#include <cstring>

namespace {

// Object numbers the tables give TIME and MORVAN_IPS.
constexpr uint32_t kTime = 109;
constexpr uint32_t kMorvanIps = 3;

// Bit pattern of a float, for reals handed to the formatter.
uint32_t Bits(float f)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

struct ResolveCase {
    const char* name;
    uint16_t kind;
    uint32_t value;
};

// Names match in any case; GAIN, a REAL, resolves to 128; ALIAS and OBJALIAS are string constants
// that resolve through their text to SPEED and TIME, while BADMEM, NOTHING, the numeric constant
// LIMIT and an undeclared name all give kWatchNothing with value 0.
const ResolveCase kResolveCases[] = {
    {"Speed", kWatchVariable, 0},      {"GAIN", kWatchVariable, 128},    {"TIME", kWatchObject, kTime},
    {"MemWord", kWatchMemWord, 0x1A0}, {"MEMBYTE", kWatchMemByte, 0x10}, {"MEMDOUBLE", kWatchMemDouble, 0x20},
    {"MEMREAL", kWatchMemReal, 0x30},  {"BADMEM", kWatchNothing, 0},     {"ALIAS", kWatchVariable, 0},
    {"OBJALIAS", kWatchObject, kTime}, {"NOTHING", kWatchNothing, 0},    {"LIMIT", kWatchNothing, 0},
    {"UNKNOWN", kWatchNothing, 0},
};

TEST_F(WatchTables, RebuildResolvesEveryName)
{
    QStringList names;
    for (const ResolveCase& c : kResolveCases)
        names << QString::fromLatin1(c.name);
    // Show fills both lists and rebuilds the table with one entry per name in list order,
    // resetting the cursor to 0.
    m_lists.Show(names);
    ASSERT_EQ(WatchCount, int(std::size(kResolveCases)));
    EXPECT_EQ(WatchCursor, 0);
    for (size_t i = 0; i < std::size(kResolveCases); ++i) {
        EXPECT_EQ(WatchTable[i].kind, kResolveCases[i].kind) << kResolveCases[i].name;
        EXPECT_EQ(WatchTable[i].value, kResolveCases[i].value) << kResolveCases[i].name;
    }
    // The entry just past the count must be empty, so nothing from a longer earlier list survives.
    EXPECT_EQ(WatchTable[std::size(kResolveCases)].kind, kWatchNothing) << "the rest of the table is cleared";

    // A later rebuild follows the list and the tables.
    WatchCursor = 5;
    m_lists.Show({QStringLiteral("TIME")});
    EXPECT_EQ(WatchCount, 1);
    EXPECT_EQ(WatchCursor, 0);
    EXPECT_EQ(WatchTable[1].kind, kWatchNothing);
}

TEST_F(WatchTables, WatchableNames)
{
    // 0 means watchable and 1 not; names match without regard to case, and an empty name is
    // refused.
    EXPECT_EQ(IsWatchableName(QStringLiteral("speed")), 0);
    EXPECT_EQ(IsWatchableName(QStringLiteral("TIME")), 0);
    EXPECT_EQ(IsWatchableName(QStringLiteral("LIMIT")), 0) << "a constant is watchable, even one that reads nothing";
    EXPECT_EQ(IsWatchableName(QStringLiteral("UNKNOWN")), 1);
    EXPECT_EQ(IsWatchableName(QString()), 1);
}

struct FormatCase {
    const char* name;
    uint32_t value;
    bool real;
    const char* text;
};

// Integers show as signed decimal and then unsigned hex with an H, so 0xFFFFFFFF reads "-1
// (FFFFFFFFH)"; reals show up to seven significant figures and switch to an exponent beyond that,
// so 12345678 rounds to 1.234568E7.
const FormatCase kFormatCases[] = {
    {"byte", 255, false, "255 (FFH)"},
    {"zero", 0, false, "0 (0H)"},
    {"minus one", 0xFFFFFFFF, false, "-1 (FFFFFFFFH)"},
    {"large", 0x12345678, false, "305419896 (12345678H)"},
    {"real", Bits(2.5f), true, "2.5"},
    {"real fraction", Bits(0.1f), true, "0.1"},
    {"real seven figures", Bits(1234567.0f), true, "1234567"},
    {"real eight figures", Bits(12345678.0f), true, "1.234568E7"},
    {"real small", Bits(1e-6f), true, "1E-6"},
    {"real negative", Bits(-0.75f), true, "-0.75"},
    {"real zero", Bits(0.0f), true, "0"},
};

TEST(WatchLines, ValueFormats)
{
    for (const FormatCase& c : kFormatCases)
        EXPECT_EQ(WatchValueText(c.value, c.real), QString::fromLatin1(c.text)) << c.name;
}

struct ChangeCase {
    const char* answer;
    WatchChange result;
    uint8_t kind; // of operand 1
    int32_t integer;
    float real;
};

// Kind 4 is an integer and 5 a real. A trailing H in either case means hex, and FFFFFFFFH and
// 4294967295 both wrap to -1 in int32; a comma is taken as the decimal point and blanks around the
// answer are ignored. Nine hex digits, a decimal past 32 bits or stray characters give BadValue.
const ChangeCase kChangeCases[] = {
    {"12", WatchChange::Ok, 4, 12, 0},
    {"-7", WatchChange::Ok, 4, -7, 0},
    {"0ffh", WatchChange::Ok, 4, 0xFF, 0},
    {"FFFFFFFFH", WatchChange::Ok, 4, -1, 0},
    {"2,5", WatchChange::Ok, 5, 0, 2.5f},
    {"1.5E2", WatchChange::Ok, 5, 0, 150.0f},
    {" 42 ", WatchChange::Ok, 4, 42, 0},
    {"4294967295", WatchChange::Ok, 4, -1, 0},
    {"abc", WatchChange::BadValue, 0, 0, 0},
    {"12x", WatchChange::BadValue, 0, 0, 0},
    {"H", WatchChange::BadValue, 0, 0, 0},
    {"12GH", WatchChange::BadValue, 0, 0, 0},
    {"123456789H", WatchChange::BadValue, 0, 0, 0},
    {"1.2.3", WatchChange::BadValue, 0, 0, 0},
    {"99999999999", WatchChange::BadValue, 0, 0, 0},
};

TEST_F(WatchTables, ChangeBuildsTheSetCommand)
{
    m_lists.Show({QStringLiteral("Speed"), QStringLiteral("TIME"), QStringLiteral("MEMWORD")});
    for (const ChangeCase& c : kChangeCases) {
        // Set before each call so the check below proves that operands the command does not use
        // are cleared.
        TermCmdKinds[2] = 9; // left behind by an earlier command
        ASSERT_EQ(PrepareWatchChange(0, QString::fromLatin1(c.answer)), c.result) << c.answer;
        if (c.result != WatchChange::Ok)
            continue;
        // Operand 0 names what is changed and operand 1 carries the new value.
        EXPECT_EQ(TermCmdOpcode, 21u) << c.answer;
        EXPECT_EQ(TermCmdKinds[0], kWatchVariable);
        EXPECT_EQ(TermCmdInts[0], 0);
        EXPECT_EQ(TermCmdKinds[1], c.kind) << c.answer;
        if (c.kind == 5)
            EXPECT_FLOAT_EQ(TermCmdReals[1], c.real) << c.answer;
        else
            EXPECT_EQ(TermCmdInts[1], c.integer) << c.answer;
        EXPECT_EQ(TermCmdKinds[2], 0) << "the other operands are cleared";
    }
    // An object or a memory word puts its own kind and its object number or address in operand 0.
    ASSERT_EQ(PrepareWatchChange(1, QStringLiteral("3")), WatchChange::Ok);
    EXPECT_EQ(TermCmdKinds[0], kWatchObject);
    EXPECT_EQ(TermCmdInts[0], int32_t(kTime));
    ASSERT_EQ(PrepareWatchChange(2, QStringLiteral("3")), WatchChange::Ok);
    EXPECT_EQ(TermCmdKinds[0], kWatchMemWord);
    EXPECT_EQ(TermCmdInts[0], 0x1A0);
}

TEST_F(WatchTables, ANumericConstantOrUnknownNameCannotBeChanged)
{
    m_lists.Show({QStringLiteral("LIMIT"), QStringLiteral("UNKNOWN")});
    // Index 2 is past the end of the two-line list.
    EXPECT_EQ(PrepareWatchChange(0, QStringLiteral("3")), WatchChange::NotChangeable);
    EXPECT_EQ(PrepareWatchChange(1, QStringLiteral("3")), WatchChange::NotChangeable);
    EXPECT_EQ(PrepareWatchChange(2, QStringLiteral("3")), WatchChange::NotChangeable) << "no such line";
}

// The command buffer as the decoder leaves a PRINT reply of an object.
void ObjectReply(uint32_t object, uint8_t valueKind, int32_t value, float real = 0)
{
    // Opcode 29 with the value in operand 0 and the object in operand 1, the shape
    // UpdateWatchFromReply takes for the watch list.
    TermCmdOpcode = 29;
    TermCmdKinds[0] = valueKind;
    TermCmdInts[0] = value;
    TermCmdReals[0] = real;
    TermCmdKinds[1] = kWatchObject;
    TermCmdInts[1] = int32_t(object);
}

TEST_F(WatchTables, AnObjectReplyUpdatesEveryLineOfThatObject)
{
    m_lists.Show({QStringLiteral("TIME"), QStringLiteral("V3"), QStringLiteral("MORVAN_IPS"), QStringLiteral("ObjAlias")});
    // Replies are taken for the list only while WatchTimerActive is set; a 0 return means the
    // reply was used and is not printed.
    WatchTimerActive = 1;
    ObjectReply(kTime, 4, 42);
    EXPECT_EQ(UpdateWatchFromReply(m_lists), 0);
    EXPECT_EQ(m_lists.lines, (QStringList{QStringLiteral("TIME := 42 (2AH)"), QStringLiteral("V3 := ???"),
                                          QStringLiteral("MORVAN_IPS := ???"), QStringLiteral("ObjAlias := 42 (2AH)")}));

    // Object 3 is not variable 3.
    ObjectReply(kMorvanIps, 5, 0, 1.5f);
    EXPECT_EQ(UpdateWatchFromReply(m_lists), 0);
    EXPECT_EQ(m_lists.lines[1], QStringLiteral("V3 := ???"));
    EXPECT_EQ(m_lists.lines[2], QStringLiteral("MORVAN_IPS := 1.5"));

    // A string value; the same text again changes nothing.
    ObjectReply(kTime, 9, 0);
    // Kind 9 takes its text from TermCmdString instead of the integer or real operand.
    std::strcpy(TermCmdString, "12:00");
    EXPECT_EQ(UpdateWatchFromReply(m_lists), 0);
    EXPECT_EQ(m_lists.lines[0], QStringLiteral("TIME := 12:00"));
    const int changes = m_lists.changes;
    EXPECT_EQ(UpdateWatchFromReply(m_lists), 0);
    EXPECT_EQ(m_lists.changes, changes);
}

TEST_F(WatchTables, OtherRepliesArePrinted)
{
    m_lists.Show({QStringLiteral("TIME"), QStringLiteral("V3")});
    WatchTimerActive = 1;
    // Each case returns -1, leaving the reply to be printed: object 110 is not in the list,
    // operand 1 is a variable, opcode 39 is another reply, and the timer is stopped; none of them
    // touches a line.
    ObjectReply(110, 4, 1);
    EXPECT_EQ(UpdateWatchFromReply(m_lists), -1) << "an object nobody watches";
    ObjectReply(kTime, 4, 1);
    TermCmdKinds[1] = kWatchVariable;
    TermCmdInts[1] = 3;
    EXPECT_EQ(UpdateWatchFromReply(m_lists), -1) << "a variable's value";
    ObjectReply(kTime, 4, 1);
    TermCmdOpcode = 39;
    EXPECT_EQ(UpdateWatchFromReply(m_lists), -1) << "another reply";
    ObjectReply(kTime, 4, 1);
    WatchTimerActive = 0;
    EXPECT_EQ(UpdateWatchFromReply(m_lists), -1) << "WTimer stopped";
    EXPECT_EQ(m_lists.lines[0], QStringLiteral("TIME := ???"));
}

TEST(WatchFile, RoundTrip)
{
    const QStringList names{QStringLiteral("Speed"), QStringLiteral("TIME"), QStringLiteral("%MW10"),
                            QString::fromUtf8("Temp\u00e9")};
    // A count line and then one name per line, each ended by CRLF; é becomes the single byte 0xE9,
    // so names are written as Latin-1.
    const QByteArray bytes = WatchFileBytes(names);
    EXPECT_EQ(bytes, QByteArray("4\r\nSpeed\r\nTIME\r\n%MW10\r\nTemp\xe9\r\n"));
    QStringList read;
    ASSERT_TRUE(ParseWatchFile(bytes, read));
    EXPECT_EQ(read, names);
    // An empty list writes only its count and reads back as no names.
    ASSERT_TRUE(ParseWatchFile(WatchFileBytes({}), read));
    EXPECT_TRUE(read.isEmpty());
}

struct FileCase {
    const char* name;
    QByteArray bytes;
    bool loads;
    QStringList names;
};

TEST(WatchFile, LineEndsAndBadFiles)
{
    const QByteArray longName(100, 'A');
    // LF alone ends lines as CRLF does; only the first word of a line is the name, cut at 79
    // characters, and lines past the count are ignored. A count of 257, over what the list holds,
    // a missing or negative count, too few lines or an empty name refuse the file.
    const FileCase cases[] = {
        {"LF line ends", "2\nSpeed\nTIME\n", true, {"Speed", "TIME"}},
        {"no end after the last line", "2\r\nSpeed\r\nTIME", true, {"Speed", "TIME"}},
        {"first word only", "1\r\n  Speed  := 12\r\n", true, {"Speed"}},
        {"lines after the count ignored", "1\r\nSpeed\r\nTIME\r\n", true, {"Speed"}},
        {"a name cut at 79 characters", "1\r\n" + longName + "\r\n", true, {QString(79, QLatin1Char('A'))}},
        {"count with blanks", " 1 \r\nSpeed\r\n", true, {"Speed"}},
        {"fewer names than the count", "3\r\nSpeed\r\nTIME\r\n", false, {}},
        {"more names than the list holds", "257\r\n" + QByteArray("X\r\n").repeated(257), false, {}},
        {"no count", "Speed\r\nTIME\r\n", false, {}},
        {"negative count", "-1\r\n", false, {}},
        {"empty file", "", false, {}},
        {"an empty name", "2\r\nSpeed\r\n\r\n", false, {}},
    };
    for (const FileCase& c : cases) {
        // Each case starts from a list holding "kept", so a refused file must leave the caller's
        // list untouched.
        QStringList names{QStringLiteral("kept")};
        EXPECT_EQ(ParseWatchFile(c.bytes, names), c.loads) << c.name;
        EXPECT_EQ(names, c.loads ? c.names : QStringList{QStringLiteral("kept")}) << c.name;
    }
}

struct RealCase {
    double value;
    int digits;
    const char* text;
};

TEST(GeneralRealText, Digits)
{
    // The second field is the number of significant digits: at seven, 9999999 still fits without
    // an exponent while 99999995 rounds up to 1E8.
    const RealCase cases[] = {
        {1.5, 7, "1.5"},          {100, 7, "100"},          {1e7, 7, "1E7"},       {9999999, 7, "9999999"},
        {99999995, 7, "1E8"},     {0.00001, 7, "0.00001"},  {1.5e-7, 7, "1.5E-7"}, {-2.25, 7, "-2.25"},
        {1.0 / 3, 7, "0.3333333"}, {1.0 / 3, 15, "0.333333333333333"},
    };
    for (const RealCase& c : cases)
        EXPECT_EQ(GeneralReal(c.value, c.digits), c.text) << c.value;
}

} // namespace
