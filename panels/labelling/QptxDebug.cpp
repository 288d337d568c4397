/*
 * Reads the labelling machine's live state over the register link, sends its manual commands, and
 * turns states, phases, alarm codes and alarm bits into display text. Every read and write goes to
 * the board whose node id is Settings.BoardNodeId. QptxReadPoll reads the machine state, both
 * alarm words and the CAN node word, then the data of the visible sub-page only. It builds the
 * alarm lines only when the alarm words differ from those kept in a function-local static, and it
 * restores the kept words when the poll fails. Command functions return 0 or 1, and single-bit
 * commands read the manual word, change one bit and write it back.
 */
#include "panels/labelling/QptxDebug.h"

#include "platform/settings/Settings.h"
#include "link/Exchange.h"
#include "link/LinkState.h"
#include "link/ValueHelpers.h"
#include "panels/labelling/QptxSettings.h"
#include "platform/Clock.h"

namespace {

constexpr uint16_t kMachineStateRegister = 8;
constexpr uint16_t kAlarmWordARegister = 4;
constexpr uint16_t kAlarmWordBRegister = 12;
constexpr uint16_t kCanNodesRegister = 0x3720;
constexpr uint16_t kAlarmReset = 0x8000;
constexpr uint32_t kAlarmResetSettleMs = 500;
constexpr uint16_t kRemoteInputsRegister = 0x6138;
constexpr uint16_t kRemoteOutputsRegister = 0x6139;
constexpr uint16_t kBoardInputsRegister = 0x1100;
constexpr uint16_t kBoardOutputsRegister = 0x1101;

constexpr uint16_t kPistonBit = 0x0002;
constexpr uint16_t kStartBit = 0x0004;
constexpr uint16_t kGateOpenBit = 0x0002;

// The node id is narrowed to 8 bits, and it addresses every transfer in this file.
uint8_t Unit() { return uint8_t(Settings.BoardNodeId); }

// Reads one register through a 32-bit holder and keeps its low 16 bits; on failure the output is
// left as it was.
bool Read16(uint16_t reg, uint16_t& value)
{
    uint32_t word = 0;
    if (ReadRegValue(Unit(), reg, 1, word) != 0)
        return false;
    value = uint16_t(word);
    return true;
}

// Reads two registers as one 32-bit value and succeeds only when ReadRegValue returns 0.
bool Read32(uint16_t reg, uint32_t& value)
{
    return ReadRegValue(Unit(), reg, 2, value) == 0;
}

// Any nonzero status from WriteRegs becomes 1, so callers see only 0 or 1.
int Write16(uint16_t reg, uint16_t value) { return WriteRegs(Unit(), reg, 1, &value) != 0 ? 1 : 0; }

// Unit u has a five-register info block at 0x6100 + 5u and an eight-register drive block at 0x6000
// + 8u. For example, unit 2 reads 0x610A..0x610E and 0x6010, 0x6011, 0x6015 and 0x6016. The first
// failed read stops the chain, leaving later fields at their defaults.
bool ReadUnitStatus(int u, QptxUnitStatus& s)
{
    const uint16_t info = uint16_t(0x6100 + 5 * u);
    const uint16_t drive = uint16_t(0x6000 + 8 * u);
    if (!Read16(uint16_t(info + 1), s.driveType) || !Read16(uint16_t(info + 2), s.configCode) ||
        !Read16(info, s.firmware) || !Read32(uint16_t(info + 3), s.appVersion))
        return false;
    SwapHalves(&s.appVersion);
    return Read16(uint16_t(drive + 6), s.phaseIo) && Read16(uint16_t(drive + 5), s.alarmCode) &&
           Read16(drive, s.driveRegister) && Read16(uint16_t(drive + 1), s.errorRegister);
}

bool ReadBoardIo(QptxBoardIo& io)
{
    return Read16(kRemoteInputsRegister, io.remoteInputs) && Read16(kRemoteOutputsRegister, io.remoteOutputs) &&
           Read16(kBoardInputsRegister, io.inputs) && Read16(kBoardOutputsRegister, io.outputs);
}

// ReadFailed and WriteFailed both collapse to 1.
int Result(QptxBitResult r) { return r == QptxBitResult::Done ? 0 : 1; }

} // namespace

// The state indexes the table directly: 3 gives "RUN", and 7 or above gives the undefined text.
QString QptxMachineStateText(uint32_t state)
{
    static const char* const texts[] = {"----", "LOADING", "STOP", "RUN", "RUN SUSPENDED", "ALARM", "DOORS OPEN"};
    return state < std::size(texts) ? QString::fromLatin1(texts[state]) : QStringLiteral("<< UNDEFINED >>");
}

QString QptxPhaseText(uint32_t phase)
{
    static const char* const texts[] = {"0: Labelling Off", "1: Waiting Product Start Sensor", "2: Ejecting Label"};
    return phase < std::size(texts) ? QString::fromLatin1(texts[phase]) : QStringLiteral("----");
}

// Codes 3..10 are reserved and 13..19 are custom, numbered from code minus 10; for example, 15
// gives "15: Custom 5:", and 20 or above gives "----".
QString QptxAlarmCodeText(uint32_t code)
{
    if (code == 0)
        return QStringLiteral("0: No Alarm");
    if (code == 1)
        return QStringLiteral("1: Drive Alarm");
    if (code == 2)
        return QStringLiteral("2: Alarm Stop Photocell failure");
    if (code <= 10)
        return QStringLiteral("%1: Reserved %1").arg(code);
    if (code == 11)
        return QStringLiteral("11: Custom 1: Paper End");
    if (code == 12)
        return QStringLiteral("12: Custom 2: Start Signal lost");
    if (code <= 19)
        return QStringLiteral("%1: Custom %2:").arg(code).arg(code - 10);
    return QStringLiteral("----");
}

// Rows 0..22 come from the first table, 23..29 are placeholders, and 30 and 31 are fixed. Rows
// 32..61 pair a unit (row minus 32, divided by 6) with one of six alarms (the remainder): row 45
// gives 13/6 = 2 and 13%6 = 1, so "AL45 - LB3:Gap Sensor Alarm". Rows 62 and 63 are undefined, and
// any row outside 0..63 gives an empty string.
QString QptxAlarmText(int row)
{
    static const char* const first[] = {
        "LB1:MIssing_Link", "LB2: Missing Link", "LB3: Missing Link", "LB4: Missing Link",
        "3ROLL: Missing Link", "DEV6: Missing Link", "DEV7: Missing Link", "REIO: Missing Link",
        "LB1: Alarm", "LB2: Alarm", "LB3: Alarm", "LB4: Alarm",
        "3ROLL: Alarm", "DEV6: Alarm", "DEV7: Alarm", "REIO: Alarm",
        "Missing Power", "Full", "Open Door", "Inverter Alarm",
        "Thermal Alarm", "Timeout S4->S2", "Timeout 3Roll",
    };
    static const char* const units[] = {"LB1", "LB2", "LB3", "LB4", "3ROLL"};
    static const char* const unitAlarms[] = {"Drive Alarm", "Gap Sensor Alarm", "Label End Alarm",
                                             "Paper Broken Alarm", "Emergency Stop Alarm", "Not defined Alarm"};
    if (row < 0 || row > 63)
        return {};
    const QString head = QStringLiteral("AL%1 - ").arg(row, 2, 10, QLatin1Char('0'));
    if (row < int(std::size(first)))
        return head + QString::fromLatin1(first[row]);
    if (row < 30)
        return head + QStringLiteral("......");
    if (row == 30)
        return head + QStringLiteral("CAN_Event");
    if (row == 31)
        return head + QStringLiteral("MORVAN Alarm");
    if (row < 62)
        return head + QString::fromLatin1(units[(row - 32) / 6]) + QLatin1Char(':') +
               QString::fromLatin1(unitAlarms[(row - 32) % 6]);
    return head + QStringLiteral("---:Not defined Alarm");
}

// Bit n of word A gives row n and bit n of word B gives row 32 + n, in ascending order; for
// example, A = 0x5 and B = 0 give AL00 and AL02.
QStringList QptxAlarmLines(uint32_t wordA, uint32_t wordB)
{
    QStringList lines;
    for (int bit = 0; bit < 32; ++bit)
        if (wordA >> bit & 1)
            lines << QptxAlarmText(bit);
    for (int bit = 0; bit < 32; ++bit)
        if (wordB >> bit & 1)
            lines << QptxAlarmText(32 + bit);
    return lines;
}

// A function-local static created once and shared by every poll and by ResetQptxDebug.
QptxAlarmWords& QptxLastAlarmWords()
{
    static QptxAlarmWords words;
    return words;
}

// After this, the next poll reports the alarms as changed unless both words read back as zero.
void ResetQptxDebug() { QptxLastAlarmWords() = {}; }

namespace {
// Declared ahead because QptxReadPoll uses it before its definition.
int ReadPollPages(int subPage, QptxPoll& poll);
}

// The alarm words are kept only when the whole poll succeeded, so a failed poll
// leaves the list to be refreshed by the next one.
int QptxReadPoll(int subPage, QptxPoll& poll)
{
    // The copy is needed because ReadPollPages stores the new alarm words before the CAN and
    // sub-page reads, which can still fail.
    const QptxAlarmWords before = QptxLastAlarmWords();
    const int failed = ReadPollPages(subPage, poll);
    if (failed)
        QptxLastAlarmWords() = before;
    return failed;
}

namespace {
int ReadPollPages(int subPage, QptxPoll& poll)
{
    // Starting from a fresh poll leaves every optional empty except the one the sub-page fills.
    poll = QptxPoll{};
    uint32_t a = 0;
    uint32_t b = 0;
    // A failure here returns before the alarm comparison, so the kept words stay untouched.
    if (!Read32(kMachineStateRegister, poll.machineState) || !Read32(kAlarmWordARegister, a) ||
        !Read32(kAlarmWordBRegister, b))
        return 1;
    QptxAlarmWords& last = QptxLastAlarmWords();
    // Unchanged words leave alarmsChanged false and alarmLines empty.
    if (a != last.a || b != last.b) {
        poll.alarmsChanged = true;
        poll.alarmLines = QptxAlarmLines(a, b);
        last = {a, b};
    }
    if (!Read16(kCanNodesRegister, poll.canNodes))
        return 1;
    // Sub-pages 0..4 read a unit, and the three-roll unit also reads its manual word. Any other
    // value besides the board and separator pages reads nothing more and still returns 0.
    if (subPage >= 0 && subPage < kQptxUnits) {
        QptxUnitStatus status;
        if (!ReadUnitStatus(subPage, status))
            return 1;
        poll.unit = status;
        if (subPage == kQptxThreeRoll) {
            uint16_t manual = 0;
            if (!Read16(kQptx3RollManualRegister, manual))
                return 1;
            poll.manualWord = manual;
        }
    } else if (subPage == kQptxBoardPage) {
        QptxBoardIo io;
        if (!ReadBoardIo(io))
            return 1;
        poll.board = io;
    } else if (subPage == kQptxSeparatorPage) {
        uint16_t manual = 0;
        if (!Read16(kQptxSeparatorManualRegister, manual))
            return 1;
        poll.manualWord = manual;
    }
    return 0;
}
} // namespace

int QptxStartDebug() { return Write16(kQptxDebugStartRegister, 1); }

// A negative index returns 1 without writing anything.
int QptxSetGate(int index) { return index < 0 ? 1 : Write16(kQptxGateRegister, uint16_t(index)); }

// When the write fails, it returns at once and skips the settle wait.
int QptxAlarmReset()
{
    if (Write16(kQptxCommandRegister, kAlarmReset) != 0)
        return 1;
    TheClock().Sleep(kAlarmResetSettleMs);
    return 0;
}

// Heads 1..4 map to registers 0x3738..0x373B, so head 3 writes 0x373A; any other head returns 1
// without writing.
int QptxEjectLabel(int head)
{
    if (head < 1 || head > kQptxHeads)
        return 1;
    return Write16(uint16_t(kQptxEjectRegister + head - 1), 1);
}

// Writes the whole word as 0 or 1, which also clears every other bit in it.
int QptxWriteManual(uint16_t reg, bool on) { return Write16(reg, on ? 1 : 0); }

// A read-modify-write of one register; for example, word 0x0006 with bit 0x0002 cleared is written
// back as 0x0004. Nothing is written when the read fails.
QptxBitResult QptxChangeManualBit(uint16_t reg, uint16_t bit, bool set)
{
    uint16_t word = 0;
    if (!Read16(reg, word))
        return QptxBitResult::ReadFailed;
    word = set ? uint16_t(word | bit) : uint16_t(word & ~bit);
    return Write16(reg, word) == 0 ? QptxBitResult::Done : QptxBitResult::WriteFailed;
}

// The start bit is 0x0004 of the three-roll word; piston out sets 0x0002 and piston in clears it.
int Qptx3RollStart() { return Result(QptxChangeManualBit(kQptx3RollManualRegister, kStartBit, true)); }
int Qptx3RollStop() { return Result(QptxChangeManualBit(kQptx3RollManualRegister, kStartBit, false)); }
int Qptx3RollPistonIn() { return Result(QptxChangeManualBit(kQptx3RollManualRegister, kPistonBit, false)); }
int Qptx3RollPistonOut() { return Result(QptxChangeManualBit(kQptx3RollManualRegister, kPistonBit, true)); }
// The separator's gate bit has the same value as the piston bit, but it lives in a different
// register.
int QptxSeparatorOpen() { return Result(QptxChangeManualBit(kQptxSeparatorManualRegister, kGateOpenBit, true)); }
int QptxSeparatorClose() { return Result(QptxChangeManualBit(kQptxSeparatorManualRegister, kGateOpenBit, false)); }
