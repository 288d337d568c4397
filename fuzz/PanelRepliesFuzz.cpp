// The board's replies to the machine panels' services: the first byte chooses
// the thread-winding parameters' Get followed by their Write, the winding
// commands, the labelling settings' Get followed by their Write, the
// labelling poll and commands, the XOL00 commands and test, the scope blocks
// with the stop write, or the drive gains; the rest answers the requests.
#include "fuzz/FuzzBoard.h"
#include "panels/labelling/QptxDebug.h"
#include "panels/labelling/QptxSettings.h"
#include "panels/scope/FdbGains.h"
#include "panels/scope/ScopeAcquisition.h"
#include "panels/scope/ScopeLink.h"
#include "panels/winding/TwCommands.h"
#include "panels/winding/TwParamImage.h"
#include "panels/winding/TwParamTransfer.h"
#include "panels/xol/XolDirCommands.h"
#include "panels/xol/XolTest.h"

#include <cstring>

namespace {

// A register read and written back with one bit changed: the write holds what
// was read, with that bit alone changed.
void CheckBitWrite(const FuzzBoard& board, size_t from, uint16_t reg, int bit, bool on)
{
    // The loop keeps the last accepted read of reg since from, so when a read is retried, only the
    // attempt that finally succeeded is compared with the write.
    const FuzzRequest* read = nullptr;
    for (size_t i = from; i < board.requests.size(); ++i)
        if (!board.requests[i].Write() && board.requests[i].accepted && board.requests[i].first == reg)
            read = &board.requests[i];
    const auto writes = board.AcceptedWrites(from);
    FUZZ_CHECK(read != nullptr && writes.size() == 1 && writes[0]->first == reg);
    FUZZ_CHECK(writes[0]->values.size() == read->values.size());
    // Registers pack first-high into 32 bits: a read of {0x0001, 0x8000} gives 0x00018000, so bit
    // 15 is the second register's top bit and bit 16 the first register's lowest.
    uint32_t before = 0, after = 0;
    for (size_t i = 0; i < read->values.size(); ++i) {
        before = before << 16 | read->values[i];
        after = after << 16 | writes[0]->values[i];
    }
    // Every bit outside the mask must equal the read and the masked bit must equal on; for
    // example, bit 3 set over a read of 0x0010 must write exactly 0x0018.
    const uint32_t mask = 1u << bit;
    FUZZ_CHECK((after & ~mask) == (before & ~mask) && ((after & mask) != 0) == on);
}

void WindingGetThenWrite(FuzzBoard& board)
{
    // The image is filled with 0x5A before the read, so any part the read leaves unfilled would be
    // written back as 0x5A5A and fail the comparison with the board's registers.
    ResetTwParamImage();
    std::memset(TwParamImage.Data(), 0x5A, kTwImageBytes);
    const bool withTables = board.Take() & 1;
    // A read that fails on fuzzed replies ends this case with nothing to check.
    if (ReadTwParamRows(withTables) != 0)
        return;
    // From here the board answers as its model, so the write must succeed; held is what the board
    // stored from the read's good replies.
    board.StopFuzzing();
    const std::vector<uint16_t> held = board.regs;
    const size_t from = board.requests.size();
    FUZZ_CHECK(WriteTwParamRows(withTables) == 0);
    // No register is skipped: every accepted write must carry back exactly what was read.
    FUZZ_CHECK(board.WritesMatch(held, from, [](uint16_t) { return false; }));
}

void WindingCommands(FuzzBoard& board)
{
    ResetTwCommandState();
    TwHeldDriveBits held;
    // Each round takes c and a bit byte even when the chosen command uses neither; c's bit 7 gives
    // the on state and its other bits double as arguments.
    for (int n = 0; n < 4; ++n) {
        const size_t from = board.requests.size();
        const uint8_t c = board.Take();
        const bool on = c & 0x80;
        const int bit = board.Take() % 32;
        switch (c % 7) {
        case 0:
            if (SendTwCommand(kTwRun, c & 1, (c >> 1) & 3, c & 8, c & 16) == 0)
                FUZZ_CHECK(board.AcceptedWrites(from).size() == 1 && TwCommandWord == BuildTwCommandWord(kTwRun, c & 1, (c >> 1) & 3, c & 8, c & 16));
            break;
        case 1:
            if (SetHeadCommandBit(bit, on) == 0)
                CheckBitWrite(board, from, 64, bit, on);
            break;
        case 2: {
            // The drive number runs from 5 to 10; the check is made only for drives whose
            // TwDriveBase is not 0.
            const int drive = 5 + c % 6;
            if (SetDriveCommandBit(drive, bit % 16, on) == 0 && TwDriveBase(drive) != 0)
                CheckBitWrite(board, from, TwDriveBase(drive), bit % 16, on);
            break;
        }
        case 3: {
            const int drive = 5 + c % 6;
            (c & 1 ? held.Press(drive, bit % 16) : held.Pulse(drive, bit % 16));
            break;
        }
        case 4:
            if (held.ReleaseAll() == 0)
                FUZZ_CHECK(held.Empty());
            break;
        case 5: {
            const bool motors[4] = {bool(c & 1), bool(c & 2), bool(c & 4), bool(c & 8)};
            const bool drives[4] = {bool(c & 16), bool(c & 32), bool(c & 64), on};
            WriteSimulationFlags(motors, drives);
            break;
        }
        case 6: {
            const TwDefaultsResult r = RestoreTwDefaults();
            FUZZ_CHECK(r == TwDefaultsResult::Restored || r == TwDefaultsResult::CommandFailed ||
                       r == TwDefaultsResult::ReadFailed || r == TwDefaultsResult::TimedOut);
            break;
        }
        }
    }
    board.StopFuzzing();
    // With the model answering, releasing whatever is still held must succeed and leave nothing
    // held.
    FUZZ_CHECK(held.ReleaseAll() == 0 && held.Empty());
}

void LabellingGetThenWrite(FuzzBoard& board)
{
    ResetQptxSettings();
    std::memset(QptxSettingsRecord().Data(), 0x3C, kQptxRecordSize);
    if (ReadQptxSettings() != 0)
        return;
    board.StopFuzzing();
    const std::vector<uint16_t> held = board.regs;
    const size_t from = board.requests.size();
    FUZZ_CHECK(WriteQptxSettings(QptxWriteMode::Everything) == 0);
    // The presence register, the separator register and the range from the command register
    // through kQptxApplyRegister + kQptxUnits need not echo what was read; the separator's value
    // is checked below.
    FUZZ_CHECK(board.WritesMatch(held, from, [](uint16_t reg) {
        return reg == kQptxPresenceRegister || reg == kQptxSeparatorRegister ||
               (reg >= kQptxCommandRegister && reg <= kQptxApplyRegister + kQptxUnits);
    }));
    // The separator's flag goes back as 1 or 0, whatever else the board held there.
    for (const FuzzRequest* w : board.AcceptedWrites(from))
        for (size_t i = 0; i < w->values.size(); ++i)
            if (w->first + i == kQptxSeparatorRegister)
                FUZZ_CHECK(w->values[i] == (held[kQptxSeparatorRegister] != 0 ? 1 : 0));
}

void LabellingPollAndCommands(FuzzBoard& board)
{
    ResetQptxDebug();
    for (int n = 0; n < 3; ++n) {
        QptxPoll poll;
        // Pages run from 0 to 6.
        const int page = board.Take() % 7;
        const size_t from = board.requests.size();
        const int result = QptxReadPoll(page, poll);
        // The poll fails exactly when the board saw three unaccepted attempts of one request in a
        // row.
        FUZZ_CHECK((result != 0) == board.ExchangeFailedSince(from));
        if (result == 0)
            FUZZ_CHECK(poll.unit.has_value() == (page < kQptxUnits) && poll.board.has_value() == (page == kQptxBoardPage));
        const uint16_t reg = board.Take() & 1 ? kQptx3RollManualRegister : kQptxSeparatorManualRegister;
        const uint16_t bit = uint16_t(1u << (board.Take() % 16));
        const bool set = board.Take() & 1;
        const size_t before = board.requests.size();
        if (QptxChangeManualBit(reg, bit, set) == QptxBitResult::Done)
            CheckBitWrite(board, before, reg, __builtin_ctz(bit), set);
    }
    // Head numbers run from 1 to kQptxHeads and the gate value from 0 to 2; neither call's result
    // is checked.
    QptxEjectLabel(1 + board.Take() % kQptxHeads);
    QptxSetGate(board.Take() % 3);
}

void XolCommands(FuzzBoard& board)
{
    for (int n = 0; n < 3; ++n) {
        const uint8_t c = board.Take();
        const size_t from = board.requests.size();
        switch (c % 5) {
        case 0: {
            const int bit = board.Take() % 16;
            // Registers 0x4100 to 0x4107; c's bit 7 sets or clears the chosen bit.
            const uint16_t reg = uint16_t(0x4100 + board.Take() % 8);
            if (ChangeXolBit(reg, bit, c & 0x80) == XolBitResult::Ok)
                CheckBitWrite(board, from, reg, bit, c & 0x80);
            break;
        }
        case 1: {
            XolFeedbackChoice choice;
            // Type runs from -1 to 2 and sensor from -1 to 8; a successful write must have been a
            // single request.
            choice.type = int(board.Take() % 4) - 1;
            choice.sensor = int(board.Take() % 10) - 1;
            if (WriteXolFeedbackSettings(choice) == XolBitResult::Ok)
                FUZZ_CHECK(board.AcceptedWrites(from).size() == 1);
            (void)DecodeFeedbackSettings(uint16_t(board.Take() << 8 | c));
            break;
        }
        case 2: {
            // The first byte lands in bits 24 to 31 and the second in bits 0 to 7: bytes 0x12 and
            // 0x34 give 0x12000034, and a first byte of 0x80 or more makes steps negative.
            const int32_t steps = int32_t(uint32_t(board.Take()) << 24 | board.Take());
            if (SendXolMotorCommand(c, steps, c & 1) == 0) {
                const auto writes = board.AcceptedWrites(from);
                // A successful command is three writes in order: the code c, then steps high word
                // first (0x12000034 as {0x1200, 0x0034}), then the go flag c & 1.
                FUZZ_CHECK(writes.size() == 3 && writes[0]->first == kXolCommandCodeReg &&
                           writes[0]->values == std::vector<uint16_t>{c});
                FUZZ_CHECK(writes[1]->first == kXolCommandStepsReg &&
                           writes[1]->values == (std::vector<uint16_t>{uint16_t(uint32_t(steps) >> 16), uint16_t(steps)}));
                FUZZ_CHECK(writes[2]->first == kXolCommandGoReg && writes[2]->values == std::vector<uint16_t>{uint16_t(c & 1)});
            }
            break;
        }
        case 3: ResetXolAlarms(uint16_t(0x4100 + board.Take() % 8)); break;
        case 4: {
            // Odd c repeats the test and even c activates it with a code whose low byte comes from
            // the input.
            const int r = c & 1 ? RepeatXolTest() : ActivateXolTest(0xC0DE0000u | board.Take());
            FUZZ_CHECK((r != 0) == board.ExchangeFailedSince(from));
            uint32_t value = 0;
            if (ReadXolRegs(XolTestStatusReg(1 + board.Take() % kXolTestCount), 2, value) == 0)
                (void)XolTestStateOf(value);
            break;
        }
        }
    }
}

// Blocks read as a run goes, every sample queued in its order; the stop write
// sends the last block with its first register 0.
void ScopeBlocks(FuzzBoard& board)
{
    // The ring is kept across inputs.
    static ScopeRing ring;
    ScopeAcquisition run(ring);
    const uint8_t node = uint8_t(1 + board.Take() % 127);
    run.BeginRun(node);
    ScopeBlockImage last{};
    for (int n = 0; n < 6; ++n) {
        const size_t from = board.requests.size();
        const int result = run.ReadScopeBlock();
        FUZZ_CHECK((result != 0) == board.ExchangeFailedSince(from));
        if (result != 0)
            continue;
        // The block read is the last request; its register values are rebuilt into the block
        // image, high byte first.
        const FuzzRequest& read = board.requests.back();
        FUZZ_CHECK(read.accepted && read.unit == node && read.first == kScopeBlockRegister);
        for (int i = 0; i < kScopeBlockRegisters; ++i) {
            last[size_t(2 * i)] = uint8_t(read.values[size_t(i)] >> 8);
            last[size_t(2 * i + 1)] = uint8_t(read.values[size_t(i)] & 0xFF);
        }
        // Every sample the block counts must pop in order with the block's bytes, after which the
        // ring is empty.
        const int count = ScopeBlockCount(last.data());
        FdbSample sample;
        uint32_t time = 0;
        for (int i = 0; i < count; ++i) {
            FUZZ_CHECK(ring.TryPop(sample, time));
            FUZZ_CHECK(std::memcmp(sample.bytes.data(), ScopeBlockSample(last.data(), i), kFdbSampleBytes) == 0);
        }
        FUZZ_CHECK(ring.Empty());
    }
    FUZZ_CHECK(run.EndRun());
    // The stop image is the last good block with its first register zeroed; if no block read
    // succeeded, it is all zeros.
    ScopeBlockImage stop = last;
    stop[0] = stop[1] = 0;
    FUZZ_CHECK(run.StopImage() == stop);
    // The model answers the stop write, so exactly one accepted write to kScopeBlockRegister must
    // carry the stop image.
    board.StopFuzzing();
    const size_t from = board.requests.size();
    SendScopeStopWrite(node, run.StopImage());
    const auto writes = board.AcceptedWrites(from);
    FUZZ_CHECK(writes.size() == 1 && writes[0]->first == kScopeBlockRegister);
    for (int i = 0; i < kScopeBlockRegisters; ++i)
        FUZZ_CHECK(writes[0]->values[size_t(i)] == uint16_t(stop[size_t(2 * i)] << 8 | stop[size_t(2 * i + 1)]));
}

void Gains(FuzzBoard& board)
{
    FdbGainTexts texts;
    const uint8_t unit = uint8_t(1 + board.Take() % 127);
    const size_t from = board.requests.size();
    const int result = ReadFdbGains(unit, texts);
    FUZZ_CHECK((result != 0) == board.ExchangeFailedSince(from));
    // read counts accepted requests: the n-th accepted one must match kFdbParamEntries[n] in unit,
    // register and count.
    size_t read = 0;
    for (size_t i = from; i < board.requests.size(); ++i) {
        const FuzzRequest& r = board.requests[i];
        if (!r.accepted)
            continue;
        const FdbParamEntry& e = kFdbParamEntries[read];
        FUZZ_CHECK(r.unit == unit && r.first == e.reg && r.count == e.count);
        // A two-register value is first-high and shown signed, so {0xFFFF, 0xFFFE} reads as "-2";
        // a one-register value is shown unsigned.
        const uint32_t value = e.count == 2 ? uint32_t(r.values[0]) << 16 | r.values[1] : r.values[0];
        FUZZ_CHECK(texts[read] == (e.count == 2 ? QString::number(int32_t(value)) : QString::number(value)));
        ++read;
    }
    for (size_t i = read; i < texts.size(); ++i)
        FUZZ_CHECK(texts[i] == QStringLiteral("????"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The board is type 2, with unit 1 on a serial link, and answers from the input after the
    // choice byte.
    FuzzBoard board(data + 1, size - 1, 2);
    if (!board.Open())
        return 0;
    // The first byte picks the case; all later input goes to the board and to the cases' own Take
    // calls.
    switch (data[0] % 8) {
    case 0: WindingGetThenWrite(board); break;
    case 1: WindingCommands(board); break;
    case 2: LabellingGetThenWrite(board); break;
    case 3: LabellingPollAndCommands(board); break;
    case 4: XolCommands(board); break;
    case 5: ScopeBlocks(board); break;
    case 6: Gains(board); break;
    // One input byte is formatted by TwHexText, and the result is not checked.
    case 7: (void)TwHexText(board.Take(), 4); break;
    }
    return 0;
}
