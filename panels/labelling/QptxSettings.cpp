/*
 * Defines the labelling machine's parameter table, which ties record fields, board registers with
 * their transfer steps, and panel controls together. It also owns the settings record and moves it
 * to and from the board and to and from ".llcfg" files. Unit parameters are written once and then
 * expanded into one control per unit that has the field. ReadQptxSettings reads the presence
 * register first and then every transfer in the read plan. WriteQptxSettings writes presence,
 * machine parameters and separator presence only in Everything mode, then each present unit's
 * recipe followed by its apply register, then the separator's values when present.
 */
#include "panels/labelling/QptxSettings.h"

#include "platform/settings/Settings.h"
#include "link/Exchange.h"
#include "link/LinkState.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QFile>

#include <climits>
#include <cstring>
#include <deque>

namespace {

// The value written to the command register to restore defaults, followed by a 3000 ms wait.
constexpr uint16_t kRestoreDefaults = 1;
constexpr uint32_t kRestoreSettleMs = 3000;

uint8_t Unit() { return uint8_t(Settings.BoardNodeId); }

// Two registers as one 32-bit word.
int ReadWord(uint16_t reg, uint32_t& value)
{
    return ReadRegValue(Unit(), reg, 2, value) != 0 ? 1 : 0;
}

// One register, widened into the 32-bit holder.
int ReadRegister(uint16_t reg, uint32_t& value)
{
    return ReadRegValue(Unit(), reg, 1, value) != 0 ? 1 : 0;
}

int WriteWord(uint16_t reg, uint32_t value) { return WriteRegs(Unit(), reg, 2, &value) != 0 ? 1 : 0; }

// Only the low 16 bits are sent; for example, 0x12345 goes out as 0x2345.
int WriteRegister(uint16_t reg, uint32_t value)
{
    const uint16_t word = uint16_t(value & 0xFFFF);
    return WriteRegs(Unit(), reg, 1, &word) != 0 ? 1 : 0;
}

using K = ControlKind;

// Byte distance between consecutive units' fields in the record, equal to one unit block.
constexpr int kStride = kQptxUnitBlock;
constexpr int kRegisterStride = 0x80;
constexpr const char* kMachine = "machine";

// A unit parameter: the field of unit 0 repeated for the units, its register
// in unit 0's block repeated every 0x80 registers; the units travel one after
// the other, each its parameters in step order.
ParamRow Unit(std::string_view name, int offset, uint16_t reg, int step, int units = kQptxUnits)
{
    // For example, RollDiameter (offset 12, register 0x06) sits at byte 12 and register 0x3306 for
    // unit 0, and at byte 12 + 2*60 = 132 and register 0x3306 + 0x100 = 0x3406 for unit 2.
    return param::Field(field::S32(name, offset).Array(units, kStride))
        .Board(step, uint16_t(QptxUnitBase(0) + reg), 2)
        .RegStride(kRegisterStride)
        .Group(1);
}

// One row per parameter. A unit parameter's control stands for the control of
// each unit that has the field, named QX_<unit>_<name> (a row for one unit's
// control of that name takes its place there). The presence bits travel in
// one register of their own (kQptxPresenceRegister).
std::vector<ParamRow> Rows()
{
    // The three-roll unit's HeadMode row names no new field: it replaces unit 4's options and
    // view. Length covers only the four heads, so byte 240 + 56 = 296 of the three-roll block is
    // free for SeparatorPresent. The Present row has no board transfer, because presence is read
    // and written through its own register.
    return {
        param::Field(field::U32("Present", 0).Array(kQptxUnits, kStride)).Control(K::Check, "PRESENT").Caption("Head Present"),
        Unit("HeadMode", 40, 0x2E, kQptxRecipeSteps.first).Control(K::Combo, "ENABLE", "OFF|ON").Caption("Head:").Place(kQptxRecipe).View(view::Bits(0, 0)),
        param::Of("HeadMode").At(kQptxThreeRoll).Control(K::Combo, "ENABLE", "OFF|ON_S1|ON_S3").Caption("Head:").Place(kQptxRecipe).View(view::Bits(0, 1)),
        Unit("MotorPulley", 4, 0x02, 2).Control(K::Edit, "G1").Caption("Motor Pulley (G1):").Place(kMachine),
        Unit("RollPulley", 8, 0x04, 3).Control(K::Edit, "G2").Caption("Roll Pulley(G2):").Place(kMachine),
        Unit("RollDiameter", 12, 0x06, 4).Control(K::Edit, "ROLL_DIAM").Caption("Roll Diameter:", "0.1 mm").Place(kMachine),
        Unit("EncoderPpr", 16, 0x08, 5).Control(K::Edit, "ENC_PPR").Caption("Encoder PPR:").Place(kMachine),
        Unit("EncoderDev", 20, 0x0A, 6).Control(K::Edit, "ENC_DEV").Caption("Encoder Dev:", "0.1 mm").Place(kMachine),
        Unit("MinCurrent", 24, 0x00, 7).Control(K::Edit, "MIN_CUR").Caption("Min Current:", "mA").Place(kMachine),
        Unit("MaxCurrent", 28, 0x0E, 8).Control(K::Edit, "MAX_CUR").Caption("Max Current:", "mA").Place(kMachine),
        Unit("RampTime", 32, 0x10, 9).Control(K::Edit, "RAMP_TIME").Caption("Ramp Time:", "ms").Place(kMachine),
        Unit("LimitSpeed", 36, 0x0C, 10).Control(K::Edit, "LIM_SPEED").Caption("Dispensing Limit Speed:", "m/min").Place(kMachine),
        Unit("StartDelay", 44, 0x12, 12).Control(K::Edit, "START_DELAY").Caption("Start Delay:", "mm").Place(kQptxRecipe),
        Unit("StopCourse", 48, 0x20, 13).Control(K::Edit, "STOP_COURSE").Caption("Stop Course:", "mm").Place(kQptxRecipe),
        Unit("Speed", 52, 0x26, 14).Control(K::Edit, "SPEED").Caption("Speed :", "m/min").Place(kQptxRecipe),
        Unit("Length", 56, 0x28, 15, kQptxHeads).Control(K::Edit, "LENGTH").Caption("Length :", "mm").Place(kQptxRecipe), // the three-roll unit has none
        param::Field(field::U32("SeparatorPresent", 296)).Board(kQptxSeparatorStep, kQptxSeparatorRegister, 1)
            .Coding(kQptxFlagCoding).Control(K::Check, "QX_SEP_PRESENT").Caption("Separator Present").Place(kQptxSeparator),
        param::Field(field::S32("OpenGate", 300)).Board(kQptxSeparatorValuesStep + 1, kQptxOpenGateRegister, 1)
            .Control(K::Edit, "QX_SEP_OPEN_GATE").Caption("Delay Open Gate:", "ms").Place(kQptxSeparator),
        param::Field(field::S32("CloseGate", 304)).Board(kQptxSeparatorValuesStep, kQptxCloseGateRegister, 1)
            .Control(K::Edit, "QX_SEP_CLOSE_GATE").Caption("Delay Close Gate:", "ms").Place(kQptxSeparator),
    };
}

// Names built for the units' controls live here for the whole run.
const char* Keep(const QString& text)
{
    // A deque keeps existing elements in place on push_back, so earlier returned pointers stay
    // valid. Each call adds another copy, even for a name seen before.
    static std::deque<QByteArray> kept;
    kept.push_back(text.toLatin1());
    return kept.back().constData();
}

// The unit parameters' controls, unit by unit in table order, then the other rows' controls.
std::vector<ParamRow> WithUnitControls(const std::vector<ParamRow>& rows)
{
    // Any row with a control not placed on the separator panel counts as a unit parameter.
    const auto isUnit = [](const ParamRow& r) { return r.HasControl() && std::strcmp(r.control.place, kQptxSeparator) != 0; };
    std::vector<ParamRow> out;
    // Each unit field is kept once with its board transfer, at index 0, with its control and view
    // stripped.
    for (const ParamRow& r : rows)
        if (r.DefinesField() && isUnit(r))
            out.push_back(ParamRow{r.field, 0, r.board, {}, {}});
    // Units without the field are skipped, so Length yields no three-roll control. A non-defining
    // row for the same field and unit overrides the control and view; the override rows themselves
    // never reach the output. The name gets the unit tag, so unit 0's "G1" becomes "QX_H1_G1" and
    // unit 4's "ENABLE" becomes "QX_3R_ENABLE".
    for (int u = 0; u < kQptxUnits; ++u)
        for (const ParamRow& r : rows) {
            if (!r.DefinesField() || !isUnit(r) || u >= r.field.count)
                continue;
            ParamRow c = param::Of(r.field.name).At(u);
            c.control = r.control;
            c.view = r.view;
            for (const ParamRow& own : rows)
                if (!own.DefinesField() && own.field.name == r.field.name && own.index == u) {
                    c.control = own.control;
                    c.view = own.view;
                }
            c.control.name = Keep(QptxUnitControl(u, r.control.name));
            out.push_back(c);
        }
    // The separator rows pass through unchanged, after all the unit controls.
    for (const ParamRow& r : rows)
        if (r.DefinesField() && !isUnit(r))
            out.push_back(r);
    return out;
}

} // namespace

const ParamTable& QptxParams()
{
    // Built once, on the first call, as a function-local static.
    static const ParamTable table("QptxSettingsRecord", kQptxRecordSize, WithUnitControls(Rows()));
    return table;
}

const RecordLayout& QptxLayout() { return QptxParams().Layout(); }

// Unit 4 gives "3R"; the others give "H" plus one, so unit 1 gives "H2".
QString QptxUnitTag(int unit) { return unit == kQptxThreeRoll ? QStringLiteral("3R") : QStringLiteral("H%1").arg(unit + 1); }

QString QptxUnitControl(int unit, const char* name)
{
    return QStringLiteral("QX_%1_%2").arg(QptxUnitTag(unit), QLatin1String(name));
}

RecordImage& QptxSettingsRecord()
{
    // One record shared by every function here, laid out by the table.
    static RecordImage record(QptxLayout());
    return record;
}

void ResetQptxSettings() { QptxSettingsRecord().Fill(0); }

// True when the unit's Present field in the record is nonzero.
bool QptxUnitPresent(int unit) { return QptxSettingsRecord().Get("Present", unit) != 0; }

namespace {

// One transfer: two registers as a 32-bit word, one as its 16 bits.
int ReadTransfer(const ParamTransfer& t)
{
    // A two-register value is sign-extended, so 0xFFFFFFFE becomes -2. A one-register value stays
    // unsigned, so 0xFFFE stays 65534. A failed read leaves the field unchanged.
    uint32_t value = 0;
    if ((t.count == 2 ? ReadWord(t.reg, value) : ReadRegister(t.reg, value)) != 0)
        return 1;
    QptxSettingsRecord().Set(*t.field, t.count == 2 ? int64_t(int32_t(value)) : int64_t(value), t.index);
    return 0;
}

int WriteTransfer(const ParamTransfer& t)
{
    // Flag coding turns any nonzero value into 1 (5 is written as 1). The value is cut to 32 bits,
    // and to 16 bits for one register.
    int64_t value = QptxSettingsRecord().Get(*t.field, t.index);
    if (t.coding == kQptxFlagCoding)
        value = value != 0 ? 1 : 0;
    return (t.count == 2 ? WriteWord(t.reg, uint32_t(value)) : WriteRegister(t.reg, uint32_t(value))) != 0 ? 1 : 0;
}

std::vector<ParamTransfer> Plan(TransferDirection d, std::pair<int, int> steps)
{
    return QptxParams().Plan(d, steps.first, steps.second);
}

// The transfers of present units (unit: only that one's).
int WritePresentUnits(std::pair<int, int> steps, int unit = -1)
{
    // Transfers of absent units are skipped, and when a unit is given, those of every other unit
    // are skipped too.
    for (const ParamTransfer& t : Plan(TransferDirection::Send, steps))
        if ((unit < 0 || t.index == unit) && QptxUnitPresent(t.index) && WriteTransfer(t) != 0)
            return 1;
    return 0;
}

} // namespace

int ReadQptxSettings()
{
    RecordImage& rec = QptxSettingsRecord();
    uint32_t value = 0;
    // Bit u of the presence register marks unit u. For example, 0x85 marks units 0 and 2; bit 7
    // lies beyond the five units and is ignored.
    if (ReadRegister(kQptxPresenceRegister, value) != 0)
        return 1;
    for (int u = 0; u < kQptxUnits; ++u)
        rec.Set("Present", (value >> u) & 1, u);
    // A failure stops the loop, and fields read before it keep their new values.
    for (const ParamTransfer& t : QptxParams().Plan(TransferDirection::Read))
        if (ReadTransfer(t) != 0)
            return 1;
    return 0;
}

int WriteQptxSettings(QptxWriteMode mode)
{
    const RecordImage& rec = QptxSettingsRecord();
    if (mode == QptxWriteMode::Everything) {
        // The presence word always carries 0x80; for example, units 0, 1 and 4 give 0x80 | 0x13 =
        // 0x93.
        uint32_t presence = kQptxPresenceWritten;
        for (int u = 0; u < kQptxUnits; ++u)
            if (QptxUnitPresent(u))
                presence |= 1u << u;
        if (WriteRegister(kQptxPresenceRegister, presence) != 0)
            return 1;
        if (WritePresentUnits(kQptxMachineSteps) != 0)
            return 1;
        // The separator's presence step is written whatever its value, unlike the gate values
        // below.
        for (const ParamTransfer& t : Plan(TransferDirection::Send, {kQptxSeparatorStep, kQptxSeparatorStep}))
            if (WriteTransfer(t) != 0)
                return 1;
    }
    // This runs in both modes. Each present unit gets its recipe and then 1 written to 0x3731 plus
    // its index, so unit 4 writes 0x3735.
    for (int u = 0; u < kQptxUnits; ++u) {
        if (!QptxUnitPresent(u))
            continue;
        if (WritePresentUnits(kQptxRecipeSteps, u) != 0 || WriteRegister(uint16_t(kQptxApplyRegister + u), 1) != 0)
            return 1;
    }
    // Steps 17 and above are the gate values, written only while the record's SeparatorPresent is
    // nonzero.
    if (rec.Get("SeparatorPresent") != 0)
        for (const ParamTransfer& t : Plan(TransferDirection::Send, {kQptxSeparatorValuesStep, INT_MAX}))
            if (WriteTransfer(t) != 0)
                return 1;
    return 0;
}

int QptxRestoreDefaults()
{
    // Only the board is touched, not the record; a failed write returns 1 without the wait.
    if (WriteRegister(kQptxCommandRegister, kRestoreDefaults) != 0)
        return 1;
    TheClock().Sleep(kRestoreSettleMs);
    return 0;
}

QString LoadQptxFile(const QString& path)
{
    // An open failure returns Qt's error text. An empty file reads no bytes without error and
    // returns success with the record unchanged.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray bytes = file.read(kQptxRecordSize);
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
        return file.errorString();
    TakeQptxBytes(bytes);
    return {};
}

// Copies at most 1332 bytes; longer input is cut there, and bytes past a shorter input keep their
// old values.
void TakeQptxBytes(const QByteArray& bytes)
{
    std::copy(bytes.begin(), bytes.begin() + std::min<qsizetype>(bytes.size(), kQptxRecordSize),
              QptxSettingsRecord().Data());
}

QString SaveQptxFile(const QString& path)
{
    // If WriteFileAtomically gives no text, a fixed message is returned so failure is never an
    // empty string.
    QString error;
    if (!WriteFileAtomically(path, QptxSettingsRecord().ToByteArray(), &error))
        return error.isEmpty() ? QStringLiteral("write failed") : error;
    return {};
}
