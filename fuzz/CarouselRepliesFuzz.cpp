// The board's replies to the carousel panel's services: the first byte
// chooses the status poll of the Debug page, the position poll, the record's
// Get followed by its Write, or the commands; the rest answers the requests.
#include "carousel/params/CamParams.h"
#include "carousel/params/CamRegisterMap.h"
#include "carousel/status/CamStatusCommands.h"
#include "carousel/status/CamStatusPoll.h"
#include "fuzz/FuzzBoard.h"

#include <set>

namespace {

// A page that takes what the poll shows and checks it names a control.
class CheckedView : public CamStatusView {
public:
    int shown = 0;
    // Every callback passes its control name through Take, so each update the poll makes is
    // checked and counted.
    void Text(const QString& c, const QString&) override { Take(c); }
    void Hint(const QString& c, const QString&) override { Take(c); }
    void Led(const QString& c, bool) override { Take(c); }
    void Pie(const QString& c, int, int) override { Take(c); }
    void Checked(const QString& c, bool) override { Take(c); }
    void ComboIndex(const QString& c, int index) override
    {
        Take(c);
        // -1 is allowed (a combo with no selection); any lower index is not.
        FUZZ_CHECK(index >= -1);
    }
    void Shown(const QString& c, bool) override { Take(c); }
    void Lime(const QString& c, bool) override { Take(c); }

private:
    void Take(const QString& control)
    {
        FUZZ_CHECK(!control.isEmpty());
        ++shown;
    }
};

void StatusPoll(FuzzBoard& board)
{
    CamBoardSource source;
    CheckedView view;
    CamPollConditions conditions;
    const uint8_t c = board.Take();
    // Example: c = 0x0E gives masterIsKxr false, ioWindowShown true and subPage 3.
    conditions.masterIsKxr = c & 1;
    conditions.ioWindowShown = c & 2;
    conditions.subPage = (c >> 2) % 4;
    // Three ticks with the same conditions, so the poll runs one cycle after another.
    for (int tick = 0; tick < 3; ++tick) {
        const size_t from = board.requests.size();
        const int result = CamStatusPoll(source, view, conditions);
        FUZZ_CHECK(result == 0 || result == 1);
        // CamUpdating must be back at 0 after every tick, whether or not the poll failed.
        FUZZ_CHECK(CamUpdating == 0);
        // The poll reports 1 exactly when a board exchange after from failed.
        FUZZ_CHECK((result == 1) == board.ExchangeFailedSince(from));
    }
}

void PositionPoll(FuzzBoard& board)
{
    CamBoardSource source;
    CheckedView view;
    const size_t from = board.requests.size();
    const int result = CamPositionPoll(source, view);
    FUZZ_CHECK((result == 1) == board.ExchangeFailedSince(from));
}

// The registers whose value a read changes on its way into the record.
std::set<uint16_t> CodedRegisters()
{
    std::set<uint16_t> coded;
    // Only the plans with the second argument false are scanned. Each transfer covers count
    // registers starting at reg, so reg 0x100 with count 3 adds 0x100, 0x101 and 0x102.
    for (const CamDirection d : {CamDirection::Read, CamDirection::Send})
        for (const CamTransfer& t : CamTransferPlan(d, false))
            if (t.coding == CamCoding::Variant || t.coding == CamCoding::NickFind || t.coding == CamCoding::Network)
                for (int i = 0; i < t.count; ++i)
                    coded.insert(uint16_t(t.reg + i));
    return coded;
}

// A Get, then a Write: the Write sends back what the Get read.
void GetThenWrite(FuzzBoard& board)
{
    const int dispenserOnly = board.Take() & 1;
    ResetCamParams();
    // Each word gets a pattern made from its offset, so a failed Get that still changed a word
    // shows up in the byte comparison.
    for (const CamField& field : CamFields())
        for (int i = 0; i < field.words; ++i)
            CamParams.SetWord(field.offset + 4 * i, int32_t(0x5A5A0000u | uint32_t(field.offset + i)));
    const QByteArray before = CamParams.ToByteArray();
    const uint8_t tenthsBefore = CamAngleTenths;
    int failedStep = -1;
    // A failed Get must leave both the record and CamAngleTenths unchanged, and must report the
    // step that failed as greater than 0.
    if (ReadCamParams(dispenserOnly, &failedStep) != 0) {
        FUZZ_CHECK(CamParams.ToByteArray() == before && CamAngleTenths == tenthsBefore);
        FUZZ_CHECK(failedStep > 0);
        return;
    }
    FUZZ_CHECK(failedStep == 0);
    board.StopFuzzing();
    // The registers as the Get found them; the Send must write these same values back.
    const std::vector<uint16_t> held = board.regs;
    const size_t from = board.requests.size();
    // With fuzzing stopped the Send is required to succeed and to write at least one register.
    FUZZ_CHECK(SendCamParams(dispenserOnly) == 0);
    FUZZ_CHECK(!board.AcceptedWrites(from).empty());
    // Computed once and kept for all later runs.
    static const std::set<uint16_t> coded = CodedRegisters();
    // Writes to coded registers are exempt from the match, because their values change on the way
    // into the record.
    FUZZ_CHECK(board.WritesMatch(held, from, [](uint16_t reg) { return coded.count(reg) != 0; }));
}

// Each command writes its one register, and says whether it went through.
void Commands(FuzzBoard& board)
{
    // Four commands per run, each chosen by one input byte.
    for (int n = 0; n < 4; ++n) {
        const size_t from = board.requests.size();
        const uint8_t which = board.Take() % 6;
        uint16_t reg = 0;
        uint16_t value = 1;
        int result = 0;
        switch (which) {
        case 0: {
            // A pure read: it returns -1 exactly when an exchange failed, and `continue` skips the
            // write checks below.
            const int online = CamReadOnline();
            FUZZ_CHECK(online >= -1 && online <= 1);
            FUZZ_CHECK((online == -1) == board.ExchangeFailedSince(from));
            continue;
        }
        case 1:
            reg = kCamForceHoming;
            value = uint16_t(1 + board.Take() % 30);
            result = CamWriteCommandRegister(reg, value);
            break;
        case 2: {
            // Dispenser commands 1 to 4 must each have a spec.
            const CamDispenserCommandSpec* spec = CamDispenserCommandOf(1 + board.Take() % 4);
            FUZZ_CHECK(spec != nullptr);
            reg = spec->reg;
            value = uint16_t(1 + board.Take() % 5);
            result = CamWriteCommandRegister(reg, value);
            break;
        }
        case 3: reg = kCamCommitRegister; result = CommitCamParams(); break;
        case 4: reg = kCamStoreDispRegister; result = StoreDispParams(); break;
        case 5: reg = kCamFactoryRegister; result = RestoreFactoryDefaults(); break;
        }
        FUZZ_CHECK((result != 0) == board.ExchangeFailedSince(from));
        const auto writes = board.AcceptedWrites(from);
        // A command that succeeds makes exactly one accepted write; one that fails makes none.
        FUZZ_CHECK(writes.size() == (result == 0 ? 1u : 0u));
        if (result == 0)
            FUZZ_CHECK(writes[0]->first == reg && writes[0]->values == std::vector<uint16_t>{value});
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Byte 0 picks the scenario; the rest of the input feeds the board's replies.
    FuzzBoard board(data + 1, size - 1);
    if (!board.Open())
        return 0;
    switch (data[0] % 4) {
    case 0: StatusPoll(board); break;
    case 1: PositionPoll(board); break;
    case 2: GetThenWrite(board); break;
    case 3: Commands(board); break;
    }
    // Cleared so the record does not carry into the next run.
    ResetCamParams();
    return 0;
}
