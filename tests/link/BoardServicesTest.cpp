// The board services against the simulated board: memory window, task data,
// boot mode and identification, breakpoints, the status line, and the value
// helpers with the register field edit.
#include "tests/link/ServicesFixture.h"

#include "link/BoardIdent.h"
#include "link/BoardMemory.h"
#include "link/BoardRegisters.h"
#include "link/BoardStatus.h"
#include "link/Breakpoints.h"
#include "link/RegisterEdit.h"
#include "link/ValueHelpers.h"
#include "tests/support/ScriptedUi.h"

#include <cstring>

namespace {

using Services = ServicesOnSim;

// ---- identification text ----

struct IdentCase {
    const char* name;
    const char* text;
    // The values the two outputs hold before the scan. The scan overwrites only the fields it can
    // read, so a field with no digits at its place keeps its before value, as the
    // UnscannedFieldsKeepTheirPart and ShortText cases show.
    uint32_t typeBefore, versionBefore;
    uint32_t typeAfter, versionAfter;
};

class IdentScan : public ::testing::TestWithParam<IdentCase> {};

TEST_P(IdentScan, FieldsByPosition)
{
    const IdentCase& c = GetParam();
    uint32_t type = c.typeBefore;
    uint32_t version = c.versionBefore;
    // type and version are updated in place through references. Seeding them from the case lets
    // each case show which parts a text changes and which it leaves as they were.
    ScanFirmwareIdent(c.text, true, type, version);
    EXPECT_EQ(type, c.typeAfter);
    EXPECT_EQ(version, c.versionAfter);
}

// The version packs three dotted decimal fields into one byte each. For example, "1.15.03" gives
// 0x01, 0x0F and 0x03, so 0x010F03. In OnlyMinorScans only "42" is read, which replaces the middle
// byte of 0x010203 with 0x2A to give 0x012A03. The type is read as hex from a fixed place after
// the family letters, and the place is taken even when its last character is a hex letter.
INSTANTIATE_TEST_SUITE_P(Texts, IdentScan, ::testing::Values(
    IdentCase{"TypeThenLetter", "KXR 3000G1.15.03 some text", 0, 0, 0x3000, 0x010F03},
    IdentCase{"FiveHexDigits", "KXR-1A2B32.07.09", 0, 0, 0x1A2B3, 0x020709},
    IdentCase{"HexLetterAfterDigitsIsTaken", "KXR 100A 1.00.01", 0, 0, 0x100A, 0x010001},
    IdentCase{"UnscannedFieldsKeepTheirPart", "KXR -----x.yy.zz", 0x1234, 0x020304, 0x1234, 0x020304},
    IdentCase{"OnlyMinorScans", "QMZ -----x.42.zz", 7, 0x010203, 7, 0x012A03},
    IdentCase{"ShortText", "KXR", 0x55, 0x010101, 0x55, 0x010101}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServiceValues, RegisterTextStopsAtNul)
{
    const uint8_t wire[] = {'K', 'X', 'R', '0', 0, 'Z', 'Z', 'Z'};
    // The byte count bounds the text and a NUL ends it earlier, so the three bytes after the NUL
    // are not part of the result.
    EXPECT_EQ(RegisterText(wire, 8), "KXR0");
    const uint8_t full[] = {'A', 'B', 'C', 'D'};
    EXPECT_EQ(RegisterText(full, 4), "ABCD") << "no NUL: all n characters";
}

TEST_P(Services, ReadFwVersionFromTheBoard)
{
    // Identity edits the simulated board's identification record. Here it gives the firmware text
    // that the next read returns.
    Identity([](SimIdentity& id) { id.firmwareIdent = "KXR 3000G1.15.03 KXR FIRMWARE"; });
    // ReadFwVersion returns 0 on success and leaves the scanned results in the globals
    // FirmwareTypeCode and FwVersion, not in a return value.
    ASSERT_EQ(ReadFwVersion(), 0);
    EXPECT_EQ(FirmwareTypeCode, 0x3000u);
    EXPECT_EQ(FwVersion, 0x010F03u);
    const SimRequest r = LastRequest();
    EXPECT_EQ(r.first, kRegFirmwareIdent);
    // The whole identification text comes in one read of 16 registers, that is 32 bytes, from
    // kRegFirmwareIdent.
    EXPECT_EQ(r.count, 16);

    // FwVersion is preset so that the QMZ reader's refusal of a KXR text can be seen to leave it
    // as it was.
    FwVersion = 0x0ABCDE;
    // ReadFwVersionQmz has three results: 0 when the text was read and scanned, 1 when the
    // exchange failed, and 2 when the text does not belong to the QMZ family.
    EXPECT_EQ(ReadFwVersionQmz(), 2) << "not a QMZ board";
    EXPECT_EQ(FwVersion, 0x0ABCDEu) << "untouched";

    Identity([](SimIdentity& id) { id.firmwareIdent = "QMZ-1000-1.06.00"; });
    FirmwareTypeCode = 0x77;
    // "QMZ-1000-1.06.00" packs to 0x010600. The preset FirmwareTypeCode of 0x77 must survive,
    // because this reader scans only the version.
    ASSERT_EQ(ReadFwVersionQmz(), 0);
    EXPECT_EQ(FwVersion, 0x010600u);
    EXPECT_EQ(FirmwareTypeCode, 0x77u) << "the QMZ scan leaves the type code";

    RefuseAt(-1);
    // With every register refused, both readers report 1 and neither reports 2.
    EXPECT_EQ(ReadFwVersion(), 1);
    EXPECT_EQ(ReadFwVersionQmz(), 1);
}

// ---- boot mode ----

struct BootCase {
    const char* name;
    // The two status registers as the board holds them: high goes to kRegBoardStatus and low to
    // the register after it.
    uint16_t high, low;
    const char* bootText;
    // The expected GetBootMode result: 2 for boot mode and 0 otherwise. A failed read gives 1, as
    // BootModeReadFailure shows.
    int bootMode;
    // The expected IsOldBoot result for this status and boot text.
    bool oldBoot;
};

using BootModes = ServicesTable<BootCase>;

TEST_P(BootModes, ExactStatusAndBootVersion)
{
    const BootCase& c = C();
    // Both status words and the boot identification text are set on unit 1 before either query.
    // The text is copied into 16 zeroed bytes, so every case writes the same length whatever its
    // text.
    WithUnit([&](SimUnit& u) {
        u.Set(kRegBoardStatus, c.high);
        u.Set(kRegBoardStatus + 1, c.low);
        std::vector<uint8_t> text(16, 0);
        std::memcpy(text.data(), c.bootText, std::strlen(c.bootText));
        u.SetBytes(kRegBootIdent, text);
    });
    EXPECT_EQ(GetBootMode(1), c.bootMode);
    EXPECT_EQ(IsOldBoot(1), c.oldBoot);
}

// Each case runs on both the TCP and the RTU link. Boot mode needs the 32-bit status to be exactly
// 0x00000400. An extra low bit (0x0401) or a set high word gives 0. IsOldBoot is true only in boot
// mode with a KXR boot text of version 1. A version 2 text, or a QMZ text of version 1, gives
// false.
INSTANTIATE_TEST_SUITE_P(Status, BootModes, ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu), ::testing::Values(
    BootCase{"Boot0400Version2", 0, 0x0400, "KXR BOOT V 2.01", 2, false},
    BootCase{"Boot0400Version1", 0, 0x0400, "KXR BOOT V 1.07", 2, true},
    BootCase{"BootBitWithAnother0401", 0, 0x0401, "KXR BOOT V 1.07", 0, false},
    BootCase{"HighWordSet", 1, 0x0400, "KXR BOOT V 1.07", 0, false},
    BootCase{"FirmwareRuns", 0, 0x0800, "KXR BOOT V 1.07", 0, false},
    BootCase{"OtherFamilyVersion1", 0, 0x0400, "QMZ BOOT V 1.07", 2, false})),
    TableCaseName<BootCase>);

// When the status read fails, GetBootMode gives 1, which is distinct from both 0 and 2, and
// IsOldBoot answers false.
TEST_P(Services, BootModeReadFailure)
{
    RefuseAt(-1);
    EXPECT_EQ(GetBootMode(1), 1);
    EXPECT_FALSE(IsOldBoot(1));
}

// ---- breakpoints ----

TEST_P(Services, BreakpointsTravelLowByteFirstAndComeBack)
{
    // Four breakpoint indices, one of them the free mark. They are copied into the global
    // Breakpoints table that WriteBreakpoints sends.
    const uint16_t table[4] = {0x0012, 0x0345, kFreeBreakpoint, 0x1234};
    std::memcpy(Breakpoints, table, sizeof table);
    ASSERT_EQ(WriteBreakpoints(), 0);
    // Each entry goes out with its two bytes swapped: 0x0345 arrives as 0x4503 and 0x1234 as
    // 0x3412. The free mark arrives as 0xFFFF.
    EXPECT_EQ(m_board.Register(1, kRegBreakpoints), 0x1200) << "register high byte = low byte of the index";
    EXPECT_EQ(m_board.Register(1, kRegBreakpoints + 1), 0x4503);
    EXPECT_EQ(m_board.Register(1, kRegBreakpoints + 2), 0xFFFF);
    EXPECT_EQ(m_board.Register(1, kRegBreakpoints + 3), 0x3412);

    // The table is cleared first so that only ReadBreakpoints can restore the original values,
    // undoing the same swap.
    std::fill(std::begin(Breakpoints), std::end(Breakpoints), 0);
    ASSERT_EQ(ReadBreakpoints(), 0);
    EXPECT_EQ(std::vector<uint16_t>(Breakpoints, Breakpoints + 4), std::vector<uint16_t>(table, table + 4));

    RefuseAt(-1);
    EXPECT_EQ(WriteBreakpoints(), 1);
    EXPECT_EQ(ReadBreakpoints(), 1);
    EXPECT_EQ(Breakpoints[1], 0x0345) << "a failed read leaves the table";
}

// ---- memory window ----

TEST_P(Services, MemoryWordsRoundTrip)
{
    const uint32_t value = 0xCAFEBABE;
    // The width, address, and value go out in one five-register write starting at kRegMemWidth, in
    // the order width, address high, address low, value high, value low. Here 0x210400 becomes
    // 0x0021 and 0x0400.
    ASSERT_EQ(WriteBoardMem(1, 0x210400, 4, &value), 0);
    SimRequest w = LastRequest();
    EXPECT_EQ(w.first, kRegMemWidth);
    EXPECT_EQ(w.values, (std::vector<uint16_t>{4, 0x0021, 0x0400, 0xCAFE, 0xBABE})) << "one 5-register write";
    With<SimMemoryWindow>([](SimMemoryWindow& m) {
        EXPECT_EQ(m.LoadBytes(0x210400, 4), (std::vector<uint8_t>{0xBE, 0xBA, 0xFE, 0xCA})) << "little-endian in board memory";
    });

    m_board.ClearLog();
    uint32_t out = 0;
    // A two-byte read at 0x210402 gets bytes FE CA of the little-endian word stored above, so the
    // result is 0xCAFE.
    ASSERT_EQ(ReadBoardMem(1, 0x210402, 2, &out), 0);
    EXPECT_EQ(out, 0xCAFEu);
    // A read takes two requests: one write that latches both width and address, then a function 3
    // read of two registers at kRegMemValue.
    const auto log = Requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].values, (std::vector<uint16_t>{2, 0x0021, 0x0402})) << "width and address in one request";
    EXPECT_EQ(log[1].function, 3);
    EXPECT_EQ(log[1].first, kRegMemValue);
    EXPECT_EQ(log[1].count, 2);
}

// Widths 3 and 0 are rejected with code 1, and the empty log proves that no request was sent.
TEST_P(Services, MemoryWidthIsCheckedBeforeAnyExchange)
{
    uint32_t out = 0;
    const uint32_t value = 1;
    EXPECT_EQ(ReadBoardMem(1, 0x100, 3, &out), 1);
    EXPECT_EQ(WriteBoardMem(1, 0x100, 0, &value), 1);
    EXPECT_EQ(m_board.LogSize(), 0u);
    // A valid width of 4 still gives 1 when the board refuses every exchange.
    RefuseAt(-1);
    EXPECT_EQ(ReadBoardMem(1, 0x100, 4, &out), 1);
    EXPECT_EQ(WriteBoardMem(1, 0x100, 4, &value), 1);
}

TEST_P(Services, SimulatedWindowKeepsWidthAndAddressLatched)
{
    // The board also serves the older sequence: width once, then the address per word.
    With<SimMemoryWindow>([](SimMemoryWindow& m) { m.Store(0x2104FC, 2, 0x0102); m.Store(0x210600, 4, 0x11223344); });
    const uint16_t width = 2;
    // This is the older sequence done by hand: latch the width, then the two-word address, then
    // read the value. After the width changes to 4, the same steps read a whole word.
    ASSERT_EQ(WriteRegs(1, kRegMemWidth, 1, &width), 0);
    const uint32_t address = 0x2104FC;
    ASSERT_EQ(WriteRegs(1, kRegMemAddress, 2, &address), 0);
    uint32_t value = 0;
    // ReadRegValue with a count of 2 puts the first register in the high half, so the stored
    // 0x0102 comes back as 0x00000102.
    ASSERT_EQ(ReadRegValue(1, kRegMemValue, 2, value), 0);
    EXPECT_EQ(value, 0x0102u);
    const uint16_t four = 4;
    ASSERT_EQ(WriteRegs(1, kRegMemWidth, 1, &four), 0);
    const uint32_t next = 0x210600;
    ASSERT_EQ(WriteRegs(1, kRegMemAddress, 2, &next), 0);
    ASSERT_EQ(ReadRegValue(1, kRegMemValue, 2, value), 0);
    EXPECT_EQ(value, 0x11223344u);
    const uint16_t bad = 3;
    // The width register itself rejects 3 on the simulated board, so WriteRegs reports 1.
    EXPECT_EQ(WriteRegs(1, kRegMemWidth, 1, &bad), 1) << "a width the board has not is refused";
}

// Builds a repeatable byte pattern for a block. The (i >> 8) term shifts each 256-byte run by one.
// Because 7 * 256 wraps to 0, byte 256 is seed + 1 rather than a repeat of byte 0 at seed.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(seed + i * 7 + (i >> 8));
    return bytes;
}

TEST_P(Services, PerformanceDataFillsBothBlocks)
{
    // The two blocks live at separate addresses. Reading them takes 576 words: the status block
    // ends after word 64, where the perf block starts, and the perf block's last word is at +2044.
    const std::vector<uint8_t> status = Pattern(kTaskStatusBlockSize, 3);
    const std::vector<uint8_t> perf = Pattern(kTaskPerfBlockSize, 101);
    With<SimMemoryWindow>([&](SimMemoryWindow& m) {
        m.StoreBytes(kTaskStatusAddress, status);
        m.StoreBytes(kTaskPerfAddress, perf);
    });
    FakeClock clock(5);
    SetClock(&clock);
    int progress = 0;
    // The callback runs once per word read. Its steps add up to the byte size of both blocks, so
    // progress can be compared with their sum.
    ASSERT_EQ(ReadPerformanceData([&](int step) { progress += step; }), 0);
    EXPECT_EQ(std::vector<uint8_t>(TaskStatusBlock, TaskStatusBlock + kTaskStatusBlockSize), status);
    EXPECT_EQ(std::vector<uint8_t>(TaskPerfBlock, TaskPerfBlock + kTaskPerfBlockSize), perf);
    // Both global blocks must equal the stored patterns byte for byte, which checks that each word
    // lands little-endian at its offset.
    EXPECT_EQ(progress, kTaskStatusBlockSize + kTaskPerfBlockSize);
    EXPECT_GT(m_pumps, 0) << "messages were processed on the way";
    EXPECT_LT(m_pumps, 576 / 2) << "at most once a second of tick count, not after every word";

    // The width once, then per word its address and its value; the width
    // again only after messages were processed.
    const auto log = Requests();
    // The first request must latch the width of 4 once. Per word, only the address and the value
    // are exchanged after that.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].function, 16);
    EXPECT_EQ(log[0].first, kRegMemWidth);
    EXPECT_EQ(log[0].values, (std::vector<uint16_t>{4}));
    std::vector<uint32_t> addresses;
    int widths = 0;
    for (size_t i = 1; i < log.size(); ++i) {
        const SimRequest& r = log[i];
        // A width write after the first one is a re-latch. It must come right after a value read,
        // that is, between two words, and never between an address and its value.
        if (r.first == kRegMemWidth) {
            ++widths;
            EXPECT_EQ(r.values, (std::vector<uint16_t>{4}));
            EXPECT_EQ(log[i - 1].first, kRegMemValue) << "between two words";
        } else if (r.first == kRegMemAddress) {
            ASSERT_EQ(r.function, 16);
            ASSERT_EQ(r.values.size(), 2u);
            addresses.push_back(uint32_t(r.values[0]) << 16 | r.values[1]);
            ASSERT_LT(i + 1, log.size());
            EXPECT_EQ(log[i + 1].function, 3);
            EXPECT_EQ(log[i + 1].first, kRegMemValue);
            EXPECT_EQ(log[i + 1].count, 2);
        } else {
            EXPECT_EQ(r.first, kRegMemValue) << "request " << i;
        }
    }
    // One initial width, plus an address write and a value read for each of the 576 words, plus
    // one request for each re-latched width.
    EXPECT_EQ(log.size(), 1u + 2u * 576 + size_t(widths));
    // The width is sent again at most once per processed-messages pass, because another user of
    // the window may have changed it.
    EXPECT_LE(widths, m_pumps);
    ASSERT_EQ(addresses.size(), 576u);
    EXPECT_EQ(addresses[0], kTaskStatusAddress);
    EXPECT_EQ(addresses[1], kTaskStatusAddress + 4);
    EXPECT_EQ(addresses[64], kTaskPerfAddress) << "the second block";
    EXPECT_EQ(addresses.back(), kTaskPerfAddress + 2044);
    EXPECT_EQ(log.back().first, kRegMemValue);
}

// This shows why the width is re-latched after pumping messages. Each pump performs a width 2 read
// at another address, which moves the board's latched width and address away from the block being
// read.
TEST_P(Services, PerformanceDataSurvivesAnotherWindowsAccessWhilePumping)
{
    const std::vector<uint8_t> perf = Pattern(kTaskPerfBlockSize, 9);
    With<SimMemoryWindow>([&](SimMemoryWindow& m) {
        m.StoreBytes(kTaskPerfAddress, perf);
        m.Store(0x2104FC, 2, 0x0005);
    });
    // Each pump runs another window's memory read with another width and address.
    FakeClock clock(600);
    SetClock(&clock);
    int others = 0;
    // The hook stands in for another window's message handling. Each call does a complete two-byte
    // read and counts itself.
    SetProcessMessagesHook([&] {
        uint32_t v = 0;
        EXPECT_EQ(ReadBoardMem(1, 0x2104FC, 2, &v), 0);
        EXPECT_EQ(v, 5u);
        ++others;
    });
    // Every perf word must still read correctly, which holds only if the reader restores the width
    // and sends each word's own address.
    ASSERT_EQ(ReadPerformanceData(), 0);
    EXPECT_GT(others, 100);
    EXPECT_EQ(std::vector<uint8_t>(TaskPerfBlock, TaskPerfBlock + kTaskPerfBlockSize), perf);
}

TEST_P(Services, PerformanceDataStopsAtTheFirstFailure)
{
    const std::vector<uint8_t> status = Pattern(kTaskStatusBlockSize, 3);
    With<SimMemoryWindow>([&](SimMemoryWindow& m) { m.StoreBytes(kTaskStatusAddress, status); });
    // The perf block is filled with 0xEE so that an untouched block can be told apart from one
    // that was read.
    std::memset(TaskPerfBlock, 0xEE, sizeof TaskPerfBlock);
    // After 40 words the board stops answering.
    int words = 0;
    // The refusal is switched on during the 40th progress call. The next exchange fails, no
    // further callback runs, and the result is 1.
    const int result = ReadPerformanceData([&](int) {
        if (++words == 40)
            RefuseAt(-1);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(words, 40);
    // The 40 words read before the failure, that is 160 bytes of the status block, are kept as
    // they were read.
    EXPECT_EQ(std::vector<uint8_t>(TaskStatusBlock, TaskStatusBlock + 40 * 4), std::vector<uint8_t>(status.begin(), status.begin() + 40 * 4));
    EXPECT_EQ(TaskPerfBlock[0], 0xEE) << "the second block was never reached";
}

// ClearPerformanceData is a single register write. The nonzero word stored in the perf block must
// read as zero afterwards on the simulated board.
TEST_P(Services, ClearPerformanceDataIsTheTaskAreaOpen)
{
    With<SimMemoryWindow>([](SimMemoryWindow& m) { m.Store(kTaskPerfAddress + 8, 4, 0x12345678); });
    ASSERT_EQ(ClearPerformanceData(), 0);
    const SimRequest r = LastRequest();
    // The expected register and value of that write, as fixed by this test.
    EXPECT_EQ(r.first, 0x4063);
    EXPECT_EQ(r.values, (std::vector<uint16_t>{0x0801}));
    With<SimMemoryWindow>([](SimMemoryWindow& m) { EXPECT_EQ(m.Load(kTaskPerfAddress + 8, 4), 0u); });
    RefuseAt(-1);
    EXPECT_EQ(ClearPerformanceData(), 1);
}

// ---- status line ----

struct StatusCase {
    const char* name;
    // Passed to Settings.TargetBoard. The cases use 0 for KXR, 1 for QMZ and 2 for XOL, and only 0
    // adds a CAN field to the line.
    uint32_t targetBoard;
    uint16_t statusWord;
    // When set, the host first writes kHostStopCan to kRegHostControl, which the KXR line then
    // shows as CAN: 0.
    bool canStopped;
    const char* line;
    // Whether the mailbox status is read, which happens everywhere except in boot mode.
    bool readsMailbox;
    // Whether the program counter is read, which happens only when the status shows the program
    // not executing.
    bool readsProgramCounter;
};

using StatusLines = ServicesTable<StatusCase>;

TEST_P(StatusLines, TextAndReads)
{
    const StatusCase& c = C();
    Settings.TargetBoard = c.targetBoard;
    if (c.canStopped) {
        const uint32_t stopCan = kHostStopCan;
        ASSERT_EQ(WriteRegs(1, kRegHostControl, 2, &stopCan), 0);
    }
    WithUnit([&](SimUnit& u) {
        u.Set(kRegBoardStatus, 0);
        u.Set(kRegBoardStatus + 1, c.statusWord);
        u.Set(kRegProgramCounter, 321);
    });
    // Preset so a case can see what ShowBoardStatus does to BoardMailboxStatus when it does not
    // read the mailbox.
    BoardMailboxStatus = 0xABCD0003;
    m_board.ClearLog();
    QString line;
    ASSERT_EQ(ShowBoardStatus(1, line), 0);
    EXPECT_EQ(line, QString::fromLatin1(c.line));
    EXPECT_EQ(BoardStatusWord, c.statusWord);
    // The simulated unit holds 321 in the program counter. Cases that skip the read expect the
    // global to stay 0.
    EXPECT_EQ(ProgramCounter, c.readsProgramCounter ? 321u : 0u);
    if (!c.readsMailbox) {
        EXPECT_EQ(BoardMailboxStatus, 0xABCD0000u) << "boot mode: the low half cleared, the high half kept";
    }
    // The board status read always happens. The mailbox and program counter reads each add one
    // request, and the bools count as 0 or 1.
    EXPECT_EQ(Requests().size(), 1u + c.readsMailbox + c.readsProgramCounter);
}

// In the status word, 0x0800 shows as PRG: 1 and 0x0001 as EXE: 1. The program counter is read
// only when EXE is 0. A 0x0401 word still gives the boot line, unlike GetBootMode, which needs
// exactly 0x0400.
INSTANTIATE_TEST_SUITE_P(Boards, StatusLines, ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu), ::testing::Values(
    StatusCase{"KxrStopped", 0, 0x0800, false, "PRG: 1 EXE: 0 CAN: 1", true, true},
    StatusCase{"KxrRunningCanStopped", 0, 0x0801, true, "PRG: 1 EXE: 1 CAN: 0", true, false},
    StatusCase{"KxrNoProgram", 0, 0x0000, false, "PRG: 0 EXE: 0 CAN: 1", true, true},
    StatusCase{"QmzHasNoCanField", 1, 0x0800, true, "PRG: 1 EXE: 0", true, true},
    StatusCase{"XolRunning", 2, 0x0801, false, "PRG: 1 EXE: 1", true, false},
    StatusCase{"BootBitAloneCounts", 0, 0x0401, false, "Board in Boot Mode", false, false})),
    TableCaseName<StatusCase>);

// A status line the board would not give here, so that any overwrite shows.
TEST_P(Services, FailedStatusLeavesTheLine)
{
    const QString before = QStringLiteral("PRG: 0 EXE: 0 CAN: 1");
    QString line = before;
    WithUnit([](SimUnit& u) { u.Set(kRegBoardStatus + 1, 0x0800); });
    RefuseAt(kRegProgramCounter);
    // The status read succeeds, but the program counter read is refused, so the call fails
    // partway. A failed call must still leave the line untouched.
    EXPECT_EQ(ShowBoardStatus(1, line), 1);
    m_board.ClearFaults();
    RefuseAt(-1);
    // After the fault is cleared, a refusal of every register fails the call at its first read.
    EXPECT_EQ(ShowBoardStatus(1, line), 1);
    EXPECT_EQ(line, before);
}

// ---- value helpers ----

TEST(ServiceValues, SwapsInPlace)
{
    uint16_t words[3] = {0x1234, 0x00FF, 0xABCD};
    // Only the first n words are swapped, in place. The third word lies beyond n = 2.
    SwapWordBytes(words, 2);
    EXPECT_EQ(words[0], 0x3412);
    EXPECT_EQ(words[1], 0xFF00);
    EXPECT_EQ(words[2], 0xABCD) << "only n words";
    uint32_t v = 0x12345678;
    // SwapHalves exchanges the two 16-bit halves of the 32-bit value at the pointer.
    SwapHalves(&v);
    EXPECT_EQ(v, 0x56781234u);
}

TEST(ServiceValues, FindKeyIndexStopsAtTheEndMark)
{
    // An entry with empty text ends the search, as does one with null text (see nullEnd). Keys at
    // or after that end entry are never matched, and a miss gives -1.
    const KeyPair steps[] = {{"1/1", 1}, {"1/2", 2}, {"1/256", 0}, {"again", 2}, {"", 99}, {"hidden", 5}};
    EXPECT_EQ(FindKeyIndex(steps, 1), 0);
    EXPECT_EQ(FindKeyIndex(steps, 2), 1) << "the first pair with the key";
    EXPECT_EQ(FindKeyIndex(steps, 0), 2);
    EXPECT_EQ(FindKeyIndex(steps, 99), -1) << "the end mark is no item";
    EXPECT_EQ(FindKeyIndex(steps, 5), -1) << "nothing after the end mark";
    const KeyPair empty[] = {{"", 1}};
    // A table whose first entry is the end mark has no items, even when its key matches.
    EXPECT_EQ(FindKeyIndex(empty, 1), -1);
    const KeyPair nullEnd[] = {{"x", 4}, {nullptr, 0}};
    EXPECT_EQ(FindKeyIndex(nullEnd, 0), -1);
}

struct ScanCase {
    const char* name;
    const char* answer;
    bool scans;
    int32_t value;
};

class RegisterScan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(RegisterScan, HexOnlyWithUpperCaseH)
{
    const ScanCase& c = GetParam();
    int32_t value = 12345;
    // On failure ScanRegisterValue returns false and leaves value at its seed of 12345. On success
    // it stores the scanned number.
    EXPECT_EQ(ScanRegisterValue(QString::fromLatin1(c.answer), value), c.scans);
    EXPECT_EQ(value, c.scans ? c.value : 12345);
}

// A hex value needs a trailing upper-case H after hex digits only. Otherwise the leading decimal
// digits are read and scanning stops at the first other character, so "1ah" gives 1 and "12,5"
// gives 12. A result keeps only 32 bits: "FFFFFFFFH" gives -1, and 4294967297 (2^32 + 1) gives 1.
INSTANTIATE_TEST_SUITE_P(Answers, RegisterScan, ::testing::Values(
    ScanCase{"HexUpper", "1AH", true, 26},
    ScanCase{"LowerHIsDecimal", "1ah", true, 1},
    ScanCase{"Decimal", "70000", true, 70000},
    ScanCase{"Negative", "-5", true, -5},
    ScanCase{"AllOnesHex", "FFFFFFFFH", true, -1},
    ScanCase{"LeadingBlank", " 12", true, 12},
    ScanCase{"DecimalStopsAtComma", "12,5", true, 12},
    ScanCase{"WiderThan32Bits", "4294967297", true, 1},
    ScanCase{"Empty", "", false, 0},
    ScanCase{"Letters", "abc", false, 0},
    ScanCase{"OnlyH", "H", false, 0},
    ScanCase{"NotHexBeforeH", "XYH", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using EditResult = RegisterEditOutcome::Result;

struct EditCase {
    const char* name;
    const char* answer; // typed over the field's text "5"
    // How many registers the field spans. Only 1 and 2 lead to a write.
    uint16_t count;
    std::vector<uint16_t> written; // empty: nothing written
    // Written, Unchanged or WriteFailed. Together with text, this tells the window what to show.
    EditResult result;
    const char* text;
};

using RegisterEdits = ServicesTable<EditCase>;

// The edit's outcome is a value for the window to show: nothing is shown here.
TEST_P(RegisterEdits, WritesWhatScansAndGivesTheTextToShow)
{
    const EditCase& c = C();
    ScriptedUi ui;
    Settings.BoardNodeId = 9; // the edit addresses CurrentUnit, captured at the open
    // The arguments are the field's current text "5", the typed answer, register 0x3580, and the
    // register count.
    const RegisterEditOutcome outcome = WriteRegisterAnswer(QStringLiteral("5"), AnswerText(c.answer), 0x3580, c.count);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.text, QString::fromLatin1(c.text));
    // ScriptedUi records every message the code tries to show. The edit must show none, so the
    // streamed text names the first one if any appears.
    EXPECT_TRUE(ui.shown.isEmpty()) << ui.shown[0].text.toStdString();
    const auto log = Requests();
    if (c.written.empty()) {
        EXPECT_TRUE(log.empty());
    } else {
        ASSERT_EQ(log.size(), 1u);
        // Unit 1 is the unit captured when the link opened, not the BoardNodeId of 9 set above.
        EXPECT_EQ(log[0].unit, 1);
        EXPECT_EQ(log[0].first, 0x3580);
        EXPECT_EQ(log[0].values, c.written);
    }
}

// 70000 is 0x11170. One register keeps the low 16 bits, 0x1170 = 4464, while two registers send
// 0x0001 then 0x1170. The hex answer is written and shown in decimal. An answer equal to the old
// text, an answer that does not scan, or a count of 3 writes nothing and keeps "5".
INSTANTIATE_TEST_SUITE_P(Answers, RegisterEdits, ::testing::Combine(::testing::Values(Link::Tcp, Link::Rtu), ::testing::Values(
    EditCase{"HexWritesAndShowsDecimal", "1AH", 1, {26}, EditResult::Written, "26"},
    EditCase{"LowerCaseHStopsTheDecimal", "1ah", 1, {1}, EditResult::Written, "1"},
    EditCase{"OneRegisterTakesTheLow16Bits", "70000", 1, {4464}, EditResult::Written, "70000"},
    EditCase{"TwoRegistersHighWordFirst", "70000", 2, {0x0001, 0x1170}, EditResult::Written, "70000"},
    EditCase{"MinusOne", "-1", 2, {0xFFFF, 0xFFFF}, EditResult::Written, "-1"},
    EditCase{"SameTextWritesNothing", "5", 1, {}, EditResult::Unchanged, "5"},
    EditCase{"NoNumberWritesNothing", "abc", 2, {}, EditResult::Unchanged, "5"},
    EditCase{"EmptyWritesNothing", "", 2, {}, EditResult::Unchanged, "5"},
    EditCase{"ThreeRegistersWriteNothing", "42", 3, {}, EditResult::Unchanged, "5"})),
    TableCaseName<EditCase>);

TEST_P(Services, RegisterEditGivesAFailedWriteWithTheOldText)
{
    ScriptedUi ui;
    RefuseAt(-1);
    // With every exchange refused, the outcome is WriteFailed and the text falls back to the old
    // "7", so the field does not show a value the board never took.
    const RegisterEditOutcome outcome = WriteRegisterAnswer(QStringLiteral("7"), QStringLiteral("42"), 0x3794, 2);
    EXPECT_EQ(outcome.result, EditResult::WriteFailed);
    EXPECT_EQ(outcome.text, QStringLiteral("7"));
    EXPECT_TRUE(ui.shown.isEmpty());
}

// Each Services test runs once on TCP and once on RTU, named by LinkName.
INSTANTIATE_TEST_SUITE_P(Link, Services, ::testing::Values(Link::Tcp, Link::Rtu), LinkName);

} // namespace
