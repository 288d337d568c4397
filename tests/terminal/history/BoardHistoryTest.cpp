// The error and event histories: record layouts, the walk from the newest
// record with its wrap, the line texts and the event classes headless, and
// each history form against the simulated board.
#include "sim/ErrorLogs.h"
#include "sim/EventRing.h"
#include "terminal/history/BoardHistory.h"
#include "tests/link/ServicesFixture.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// Texts of a table of ten codes, standing for the board's own.
const char* const kTexts[] = {"BOOT", "ONE", "TWO", "TOO MANY RET", "FOUR", "NO PROGRAM IN MEMORY",
                              "SIX", "SEVEN", "EIGHT", "NINE", nullptr};
// The count of ten lets codes 1 to 9 name their texts by index, so code 3 gives "TOO MANY RET".
// Code 0 and codes from 10 up give no line, as the cases below check, so the first text and the
// trailing null never reach a line.
const ErrorTexts kTable{kTexts, 10};

// Builds one 16-byte error record the way the decoder reads it. Bytes 0-3 hold the position and
// bytes 4-5 the code, low byte first. Bytes 6-7 hold the kind, byte 8 the day, byte 9 the month
// and bytes 10-11 the year. The time goes in seconds, minutes, hours order at bytes 12-14, the
// reverse of the argument order. Byte 15 stays zero.
std::array<uint8_t, 16> Record(uint32_t position, uint16_t code, uint16_t kind, uint8_t day, uint8_t month,
                               uint16_t year, uint8_t h, uint8_t m, uint8_t s)
{
    std::array<uint8_t, 16> r{};
    for (int i = 0; i < 4; ++i)
        r[size_t(i)] = uint8_t(position >> (8 * i));
    r[4] = uint8_t(code);
    r[5] = uint8_t(code >> 8);
    r[6] = uint8_t(kind);
    r[7] = uint8_t(kind >> 8);
    r[8] = day;
    r[9] = month;
    r[10] = uint8_t(year);
    r[11] = uint8_t(year >> 8);
    r[12] = s;
    r[13] = m;
    r[14] = h;
    return r;
}

// Each field is built with distinct byte values, so a swapped byte order shows up at once: code
// 0x0203 is stored as 0x03 then 0x02.
TEST(ErrorRecords, AreLittleEndianFieldByField)
{
    const auto bytes = Record(0x00012345, 0x0203, 0x0001, 5, 3, 2024, 10, 4, 9);
    const BoardErrorRecord r = DecodeBoardErrorRecord(bytes.data());
    EXPECT_EQ(r.position, 0x00012345u);
    EXPECT_EQ(r.code, 0x0203);
    EXPECT_EQ(r.kind, 1);
    EXPECT_EQ(r.stamp.day, 5);
    EXPECT_EQ(r.stamp.month, 3);
    EXPECT_EQ(r.stamp.year, 2024);
    EXPECT_EQ(r.stamp.hours, 10);
    EXPECT_EQ(r.stamp.minutes, 4);
    EXPECT_EQ(r.stamp.seconds, 9);
}

// One parameterised case: a record and the exact line it must give, its name becoming the test
// name.
struct LineCase {
    const char* name;
    std::array<uint8_t, 16> record;
    const char* line; // "" = not listed
};

class ErrorLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ErrorLines, NameTheErrorWhereAndWhen)
{
    EXPECT_EQ(ErrorRecordLine(DecodeBoardErrorRecord(GetParam().record.data()), kTable).toStdString(),
              GetParam().line);
}

// Kind 0 gives "at line" with the position in decimal, padded to four digits (12 becomes 0012,
// while 123456 keeps all six). Kind 1, and kind 7 as well, give "at address" with six upper-case
// hex digits. Dates print as dd-mm-yyyy with the year padded, so 999 becomes 0999.
INSTANTIATE_TEST_SUITE_P(
    Records, ErrorLines,
    ::testing::Values(
        LineCase{"SourceLine", Record(12, 3, 0, 5, 3, 2024, 10, 4, 9),
                 "TOO MANY RET at line 0012 on 05-03-2024 at 10:04:09"},
        LineCase{"CodeAddress", Record(0x120, 5, 1, 6, 3, 2024, 8, 15, 30),
                 "NO PROGRAM IN MEMORY at address 000120 on 06-03-2024 at 08:15:30"},
        LineCase{"AnyOtherKindIsAnAddress", Record(0xABCDEF, 1, 7, 1, 1, 999, 0, 0, 0),
                 "ONE at address ABCDEF on 01-01-0999 at 00:00:00"},
        LineCase{"LongLine", Record(123456, 9, 0, 31, 12, 2099, 23, 59, 59),
                 "NINE at line 123456 on 31-12-2099 at 23:59:59"},
        LineCase{"CodeZeroIsNotListed", Record(12, 0, 0, 5, 3, 2024, 10, 4, 9), ""},
        LineCase{"CodeBeyondTheTableIsNotListed", Record(12, 10, 0, 5, 3, 2024, 10, 4, 9), ""},
        LineCase{"CodeFarBeyond", Record(12, 65, 0, 5, 3, 2024, 10, 4, 9), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The board's own table has 65 entries, so codes 1 to 64 are listed and codes 0 and 65 give an
// empty string.
TEST(ErrorLines, TheBoardsTableListsCodes1To64)
{
    const ErrorTexts board = BoardErrorTexts();
    EXPECT_EQ(board.count, 65);
    const auto line = [&](uint16_t code) {
        return ErrorRecordLine(DecodeBoardErrorRecord(Record(12, code, 0, 5, 3, 2024, 10, 4, 9).data()), board);
    };
    EXPECT_EQ(line(3), QStringLiteral("TOO MANY RET at line 0012 on 05-03-2024 at 10:04:09"));
    EXPECT_EQ(line(64), QStringLiteral("MASTER MODBUS WRONG ANSWER at line 0012 on 05-03-2024 at 10:04:09"));
    EXPECT_EQ(line(0), QString());
    EXPECT_EQ(line(65), QString());
    EXPECT_EQ(OlderErrorLine(0x85000120, board), QStringLiteral("NO PROGRAM IN MEMORY at address: 000120H"));
}

struct OlderCase {
    const char* name;
    uint32_t entry;
    const char* line;
};

class OlderErrorLines : public ::testing::TestWithParam<OlderCase> {};

TEST_P(OlderErrorLines, UnpackTheEntry)
{
    EXPECT_EQ(OlderErrorLine(GetParam().entry, kTable).toStdString(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Entries, OlderErrorLines,
                         ::testing::Values(OlderCase{"Address", 0x85000120, "NO PROGRAM IN MEMORY at address: 000120H"},
                                           OlderCase{"Line", 0x05000012, "NO PROGRAM IN MEMORY at line: 18"},
                                           OlderCase{"WidestPosition", 0x81FFFFFF, "ONE at address: FFFFFFH"},
                                           OlderCase{"CodeZero", 0x80000120, ""},
                                           OlderCase{"CodeBeyond", 0x7F000001, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NewestCase {
    const char* name;
    uint32_t newestPlusOne;
    int slotCount;
    int slot;
};

class NewestSlots : public ::testing::TestWithParam<NewestCase> {};

// NewestSlot takes the newest index plus one. A value from 1 to slotCount gives value minus one (5
// of 8 gives 4). Zero, or anything above slotCount, gives the last slot (17 of 16 gives 15).
TEST_P(NewestSlots, OutOfRangeStartsAtTheLast)
{
    EXPECT_EQ(NewestSlot(GetParam().newestPlusOne, GetParam().slotCount), GetParam().slot);
}

INSTANTIATE_TEST_SUITE_P(Values, NewestSlots,
                         ::testing::Values(NewestCase{"QmzZero", 0, 16, 15}, NewestCase{"QmzOne", 1, 16, 0},
                                           NewestCase{"QmzSixteen", 16, 16, 15}, NewestCase{"QmzSeventeen", 17, 16, 15},
                                           NewestCase{"QmzLargest", 0xFFFF, 16, 15},
                                           NewestCase{"RegistersZero", 0, 8, 7}, NewestCase{"RegistersFive", 5, 8, 4},
                                           NewestCase{"RegistersNine", 9, 8, 7}, NewestCase{"EventsZero", 0, 320, 319},
                                           NewestCase{"EventsOne", 1, 320, 0},
                                           NewestCase{"EventsLast", 320, 320, 319},
                                           NewestCase{"EventsBeyond", 321, 320, 319}),
                         [](const auto& info) { return std::string(info.param.name); });

// 16 records whose code names the slot (1..9, then 0 = not listed from slot 9 on).
TEST(ErrorHistoryWalk, GoesBackFromTheNewestAndWraps)
{
    // Slots 0 to 8 get codes 1 to 9 with the slot as position. Slots 9 to 15 stay zero, code 0, so
    // they are skipped.
    std::vector<uint8_t> records(16 * 16, 0);
    for (int slot = 0; slot < 9; ++slot) {
        const auto r = Record(uint32_t(slot), uint16_t(slot + 1), 0, 1, 1, 2024, 0, 0, 0);
        std::memcpy(records.data() + 16 * slot, r.data(), 16);
    }
    // Index 3 makes slot 2 the newest. The walk runs slots 2, 1, 0, wraps past the empty slots 15
    // to 9, then goes on with slots 8 down to 3. That gives nine lines with codes 3, 2, 1, 9, 8,
    // 7, 6, 5, 4.
    const QStringList lines = ErrorHistoryLines(records.data(), 16, 3, kTable);
    QStringList starts;
    for (const QString& line : lines)
        starts << line.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(starts, (QStringList{"TOO", "TWO", "ONE", "NINE", "EIGHT", "SEVEN", "SIX", "NO", "FOUR"}));
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("at line 0002 on 01-01-2024 at 00:00:00")));
}

TEST(ErrorHistoryWalk, OlderFirmwareEntriesWrapToo)
{
    // The image holds eight 4-byte entries, low byte first, followed by the newest index at byte
    // 64, 68 bytes in all.
    std::vector<uint8_t> image(68, 0);
    const uint32_t entries[8] = {0x01000001, 0x02000002, 0, 0x83000003, 0, 0, 0, 0x89000009};
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 4; ++b)
            image[size_t(4 * i + b)] = uint8_t(entries[i] >> (8 * b));
    // Index 2 starts at entry 1, then entry 0. It wraps to entry 7, then reaches entry 3, skipping
    // the zero entries since code 0 is not listed.
    image[64] = 2;
    EXPECT_EQ(OlderErrorHistoryLines(image.data(), kTable),
              (QStringList{"TWO at line: 2", "ONE at line: 1", "NINE at address: 000009H",
                           "TOO MANY RET at address: 000003H"}));
    // Index 0 is out of range, so the walk starts at the last entry, 7.
    image[64] = 0;
    EXPECT_EQ(OlderErrorHistoryLines(image.data(), kTable).first(), QStringLiteral("NINE at address: 000009H"));
}

struct ClassCase {
    uint8_t code;
    EventClass cls;
    uint32_t colour;
};

class EventClasses : public ::testing::TestWithParam<ClassCase> {};

TEST_P(EventClasses, FollowTheCode)
{
    EXPECT_EQ(EventClassOf(GetParam().code), GetParam().cls);
    EXPECT_EQ(EventClassColour(GetParam().cls), GetParam().colour);
}

// Codes 1-63 are alarms in red, 64-127 warnings in green and 128-255 states in blue, each colour
// written as 0xRRGGBB.
INSTANTIATE_TEST_SUITE_P(Codes, EventClasses,
                         ::testing::Values(ClassCase{1, EventClass::Alarm, 0xFF0000},
                                           ClassCase{63, EventClass::Alarm, 0xFF0000},
                                           ClassCase{64, EventClass::Warning, 0x008000},
                                           ClassCase{127, EventClass::Warning, 0x008000},
                                           ClassCase{128, EventClass::State, 0x0000FF},
                                           ClassCase{255, EventClass::State, 0x0000FF}),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

// Writes one 8-byte event at slot times 8. The layout is day, month 3, year low byte first,
// seconds, minutes, hours, then the code in the last byte.
void PutEvent(std::vector<uint8_t>& ring, int slot, uint8_t code, uint8_t day = 4)
{
    uint8_t* e = ring.data() + 8 * slot;
    e[0] = day;
    e[1] = 3;
    e[2] = uint8_t(2024 & 0xFF);
    e[3] = uint8_t(2024 >> 8);
    e[4] = 33; // seconds
    e[5] = 47; // minutes
    e[6] = 11; // hours
    e[7] = code;
}

TEST(EventLines, HaveTheirClassesWords)
{
    std::vector<uint8_t> ring(kEventRingSize, 0);
    PutEvent(ring, 0, 63);
    PutEvent(ring, 1, 64);
    PutEvent(ring, 2, 128);
    // Newest 3 makes slot 2 the first line, so the lines come newest first: slots 2, 1, 0.
    const std::vector<EventLine> lines = EventHistoryLines(ring.data(), 3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, QStringLiteral("State      #128 on: 04-03-2024 at: 11:47:33"));
    EXPECT_EQ(lines[0].cls, EventClass::State);
    EXPECT_EQ(lines[1].text, QStringLiteral("Warning #064 on: 04-03-2024 at: 11:47:33"));
    EXPECT_EQ(lines[1].cls, EventClass::Warning);
    EXPECT_EQ(lines[2].text, QStringLiteral("Alarm      #063 on: 04-03-2024 at: 11:47:33"));
    EXPECT_EQ(lines[2].cls, EventClass::Alarm);
}

TEST(EventLines, AnEmptyRingGivesNoLines)
{
    const std::vector<uint8_t> ring(kEventRingSize, 0);
    EXPECT_TRUE(EventHistoryLines(ring.data(), 0).empty());
    // Every record has code 0, so neither a valid newest index nor an out-of-range one yields a
    // line.
    EXPECT_TRUE(EventHistoryLines(ring.data(), 200).empty());
}

TEST(EventLines, AFullRingShowsAllButTheOldestRecord)
{
    std::vector<uint8_t> ring(kEventRingSize, 0);
    // Each of the 320 slots gets a state code of 128 plus slot mod 100 and a day of 1 plus slot
    // mod 28, so each slot's line can be told from its neighbours.
    for (int slot = 0; slot < kEventSlots; ++slot)
        PutEvent(ring, slot, uint8_t(128 + slot % 100), uint8_t(1 + slot % 28));
    const std::vector<EventLine> lines = EventHistoryLines(ring.data(), 1); // newest in slot 0
    // Starting at slot 0, the walk wraps to slot 319 and stops at slot 2. Slot 1, the oldest, is
    // dropped, leaving 319 lines. Slot 319 gives code 128+19 = 147 on day 1+11 = 12, and slot 2
    // gives code 130 on day 3.
    ASSERT_EQ(lines.size(), 319u);
    EXPECT_TRUE(lines[0].text.startsWith(QStringLiteral("State      #128 on: 01-03")));
    EXPECT_TRUE(lines[1].text.startsWith(QStringLiteral("State      #147 on: 12-03"))) << "slot 319 after slot 0";
    EXPECT_TRUE(lines.back().text.startsWith(QStringLiteral("State      #130 on: 03-03"))) << "down to slot 2";
}

// The histories as the board keeps them, on both links.
class HistoryOnSim : public ServicesBase, public ::testing::WithParamInterface<Link> {
protected:
    // Left empty so that each test starts the services itself, with its own board name, through
    // Start.
    void SetUp() override {}
    void Start(const char* board, int targetBoard)
    {
        StartServices(GetParam(), board);
        Settings.TargetBoard = targetBoard;
    }
    // Assumes the unit has a memory window behaviour and dereferences it without a check.
    SimMemoryWindow& Memory(SimUnit& u) { return *u.FindBehaviour<SimMemoryWindow>(); }
    // Every read of the memory window's value comes right after the request
    // that set the width and the address together.
    void ExpectEveryWordAddressedItself(uint16_t width)
    {
        // Counts each read of function 3 at 0x3096 as one word. The request just before it must be
        // a three-register write (function 16) at 0x3093. The width is only checked from the
        // second word on, since the first read fetches the newest index at width 2.
        const auto requests = Requests();
        int words = 0;
        for (size_t i = 0; i < requests.size(); ++i) {
            if (requests[i].function != 3 || requests[i].first != 0x3096)
                continue;
            ++words;
            ASSERT_GT(i, 0u);
            const SimRequest& set = requests[i - 1];
            EXPECT_EQ(set.function, 16);
            EXPECT_EQ(set.first, 0x3093);
            ASSERT_EQ(set.count, 3);
            if (words > 1) {
                EXPECT_EQ(set.values[0], width);
            }
        }
        // Asks for more than one word, so an empty read cannot pass.
        EXPECT_GT(words, 1);
    }
};

TEST_P(HistoryOnSim, TheQmzBoardKeepsItsLogInMemory)
{
    Start("qmz", 1);
    WithUnit([&](SimUnit& u) {
        for (int slot = 0; slot < 16; ++slot)
            StoreQmzError(Memory(u), slot, SimErrorEntry{uint32_t(100 + slot), uint16_t(slot % 9 + 1), 0, 1, 2, 2023, 5, 4, 3});
        StoreQmzError(Memory(u), 4, SimErrorEntry{0x120, 5, 1, 6, 3, 2024, 30, 15, 8});
        // The newest value 5 gives slot 4 first. Slot 3 follows (position 103, code 4 FOUR) down
        // to slot 0. The walk then wraps to slot 15 (position 115, code 7 SEVEN).
        Memory(u).Store(kSimQmzErrorNewest, 2, 5);
    });
    QStringList lines;
    ErrorHistoryForm form{};
    ASSERT_EQ(ReadErrorHistory(kTable, lines, &form), 0);
    EXPECT_EQ(form, ErrorHistoryForm::QmzMemory);
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], QStringLiteral("NO PROGRAM IN MEMORY at address 000120 on 06-03-2024 at 08:15:30"));
    EXPECT_EQ(lines[1], QStringLiteral("FOUR at line 0103 on 01-02-2023 at 03:04:05"));
    EXPECT_EQ(lines[4], QStringLiteral("ONE at line 0100 on 01-02-2023 at 03:04:05"));
    EXPECT_EQ(lines[5], QStringLiteral("SEVEN at line 0115 on 01-02-2023 at 03:04:05")) << "wraps to record 15";
    ExpectEveryWordAddressedItself(4);
    const auto requests = Requests();
    EXPECT_EQ(requests.front().values.at(0), 2) << "the index is read as a 16-bit word";
}

// Slots 0-8 carry code 0 and slots 9-15 codes 1-7. Newest values 0 and 17 both start at slot 15
// (SEVEN) and run down to slot 9 (ONE), giving 7 lines.
TEST_P(HistoryOnSim, AQmzIndexOutOfRangeStartsAtRecord15)
{
    Start("qmz", 1);
    for (uint32_t newest : {0u, 17u}) {
        WithUnit([&](SimUnit& u) {
            for (int slot = 0; slot < 16; ++slot)
                StoreQmzError(Memory(u), slot, SimErrorEntry{uint32_t(slot), uint16_t(slot < 9 ? 0 : slot - 8), 0, 1, 1, 2024});
            Memory(u).Store(kSimQmzErrorNewest, 2, newest);
        });
        QStringList lines;
        ASSERT_EQ(ReadErrorHistory(kTable, lines), 0);
        ASSERT_EQ(lines.size(), 7);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("SEVEN at line 0015"))) << newest;
        EXPECT_TRUE(lines[6].startsWith(QStringLiteral("ONE at line 0009"))) << newest;
    }
}

// A board other than the qmz answers its whole log in one read of 66 registers. Newest 2 starts at
// slot 1 (code 2, position 1), then slot 0, then wraps to slot 7 (EIGHT).
TEST_P(HistoryOnSim, TheOtherBoardsAnswerIn66Registers)
{
    Start("kxr", 0);
    WithUnit([](SimUnit& u) {
        auto* log = u.FindBehaviour<SimErrorLogRegisters>();
        for (int slot = 0; slot < 8; ++slot)
            log->SetEntry(slot, SimErrorEntry{uint32_t(slot), uint16_t(slot + 1), 0, 9, 9, 2024, 9, 9, 9});
        log->SetNewest(2);
    });
    QStringList lines;
    ErrorHistoryForm form{};
    ASSERT_EQ(ReadErrorHistory(kTable, lines, &form), 0);
    EXPECT_EQ(form, ErrorHistoryForm::Registers);
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("TWO at line 0001 on 09-09-2024 at 09:09:09"));
    EXPECT_EQ(lines[1], QStringLiteral("ONE at line 0000 on 09-09-2024 at 09:09:09"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("EIGHT at line 0007")));
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].count, 66);
}

// The older form puts the line position in plain decimal ("18") and the address in hex with a
// trailing H.
TEST_P(HistoryOnSim, OlderFirmwareAnswersIn34Registers)
{
    Start("xol00ct", 2);
    WithUnit([](SimUnit& u) {
        auto* log = u.FindBehaviour<SimErrorLogRegisters>();
        log->SetEntry(0, SimErrorEntry{0x120, 5, 1});
        log->SetEntry(1, SimErrorEntry{18, 3, 0});
        log->SetNewest(2);
        log->SetOlderFirmware(true);
    });
    QStringList lines;
    ErrorHistoryForm form{};
    ASSERT_EQ(ReadErrorHistory(kTable, lines, &form), 0);
    EXPECT_EQ(form, ErrorHistoryForm::OlderRegisters);
    EXPECT_EQ(lines, (QStringList{"TOO MANY RET at line: 18", "NO PROGRAM IN MEMORY at address: 000120H"}));

    // With 0x4020 refused, the read returns 1.
    RefuseAt(0x4020);
    EXPECT_EQ(ReadErrorHistory(kTable, lines), 1);
}

// The block-transfer status registers are set first. Reading them back as one two-register value
// gives the first register as the high word, 0x00012340.
TEST_P(HistoryOnSim, TheLogLeavesTheBlockTransferRegistersAsTheyWere)
{
    Start("kxr", 0);
    m_board.SetRegister(1, 0x4060, 0x0001);
    m_board.SetRegister(1, 0x4061, 0x2340);
    QStringList lines;
    ASSERT_EQ(ReadErrorHistory(kTable, lines), 0);
    uint32_t status = 0;
    ASSERT_EQ(ReadRegValue(1, 0x4060, 2, status), 0);
    EXPECT_EQ(status, 0x00012340u);
}

TEST_P(HistoryOnSim, TheQmzEventRingIsReadWordByWord)
{
    Start("qmz", 1);
    // Filled with 0xEE so that any byte the read left alone would carry a code and add lines
    // beyond the 25 expected.
    std::vector<uint8_t> ring(kEventRingSize, 0xEE);
    uint32_t newest = 0;
    int words = 0;
    ASSERT_EQ(ReadEventHistory(ring.data(), newest, [&] { ++words; }), 0);
    // One callback per word: 640 words of the ring.
    EXPECT_EQ(words, 640);
    EXPECT_EQ(newest, 25u);
    const std::vector<EventLine> lines = EventHistoryLines(ring.data(), newest);
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[0].text, QStringLiteral("State      #130 on: 08-03-2024 at: 17:30:00"));
    EXPECT_EQ(lines[1].cls, EventClass::Alarm);
    EXPECT_EQ(lines[2].cls, EventClass::Warning);
    ExpectEveryWordAddressedItself(4);

    // Clearing writes the single word 0x8000 to 0x401F, after which a new read lists nothing.
    ASSERT_EQ(ClearEventHistory(), 0);
    const SimRequest clear = Requests().back();
    EXPECT_EQ(clear.first, 0x401F);
    EXPECT_EQ(clear.values, (std::vector<uint16_t>{0x8000}));
    ASSERT_EQ(ReadEventHistory(ring.data(), newest), 0);
    EXPECT_TRUE(EventHistoryLines(ring.data(), newest).empty());
}

TEST_P(HistoryOnSim, AFailedWordEndsTheEventRead)
{
    Start("qmz", 1);
    // The fault hits every access to the memory window's value register, so the first word already
    // fails and the read returns 1.
    SimFaultSpec fault{SimFault::Exception, SimFaultSpec::kAlways};
    fault.onlyRegister = 0x3096;
    m_board.InjectFault(fault);
    std::vector<uint8_t> ring(kEventRingSize, 0);
    uint32_t newest = 0;
    EXPECT_EQ(ReadEventHistory(ring.data(), newest), 1);
    m_board.ClearFaults();
    RefuseAt(0x401F);
    EXPECT_EQ(ClearEventHistory(), 1);
}

// Each fixture runs once over TCP and once over RTU, named by LinkName.
INSTANTIATE_TEST_SUITE_P(Links, HistoryOnSim, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
