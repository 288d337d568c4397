#include "panels/labelling/QptxSettings.h"

#include "app/settings/Settings.h"
#include "link/Exchange.h"
#include "link/LinkState.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"

#include <QFile>

namespace {

constexpr uint16_t kRestoreDefaults = 1;
constexpr uint32_t kRestoreSettleMs = 3000;

uint8_t Unit() { return uint8_t(Settings.BoardNodeId); }

int ReadWord(uint16_t reg, uint32_t& value)
{
    return ReadRegValue(Unit(), reg, 2, value) != 0 ? 1 : 0;
}

int ReadRegister(uint16_t reg, uint32_t& value)
{
    return ReadRegValue(Unit(), reg, 1, value) != 0 ? 1 : 0;
}

int WriteWord(uint16_t reg, uint32_t value) { return WriteRegs(Unit(), reg, 2, &value) != 0 ? 1 : 0; }

int WriteRegister(uint16_t reg, uint32_t value)
{
    const uint16_t word = uint16_t(value & 0xFFFF);
    return WriteRegs(Unit(), reg, 1, &word) != 0 ? 1 : 0;
}

bool Applies(const QptxUnitRegister& r, int unit) { return !r.headsOnly || unit < kQptxHeads; }

// The unit's fields of one group (machine or recipe) to the board, in table order.
int WriteUnitGroup(int unit, bool recipe)
{
    const RecordImage& rec = QptxSettingsRecord();
    for (const QptxUnitRegister& r : QptxUnitRegisters())
        if (r.recipe == recipe && Applies(r, unit))
            if (WriteWord(uint16_t(QptxUnitBase(unit) + r.offset), uint32_t(rec.Get(r.field, unit))) != 0)
                return 1;
    return 0;
}

} // namespace

const RecordLayout& QptxLayout()
{
    // Unit fields are one row each, repeated every 60 bytes for the five units.
    static const RecordLayout layout("QptxSettingsRecord", kQptxRecordSize, {
        field::U32("Present", 0).Array(kQptxUnits, kQptxUnitBlock),
        field::S32("MotorPulley", 4).Array(kQptxUnits, kQptxUnitBlock),
        field::S32("RollPulley", 8).Array(kQptxUnits, kQptxUnitBlock),
        field::S32("RollDiameter", 12).Array(kQptxUnits, kQptxUnitBlock),
        field::S32("EncoderPpr", 16).Array(kQptxUnits, kQptxUnitBlock),
        field::S32("EncoderDev", 20).Array(kQptxUnits, kQptxUnitBlock),
        field::S32("MinCurrent", 24).Array(kQptxUnits, kQptxUnitBlock),
        field::S32("MaxCurrent", 28).Array(kQptxUnits, kQptxUnitBlock),
        field::S32("RampTime", 32).Array(kQptxUnits, kQptxUnitBlock),
        field::S32("LimitSpeed", 36).Array(kQptxUnits, kQptxUnitBlock),
        field::S32("HeadMode", 40).Array(kQptxUnits, kQptxUnitBlock),
        field::S32("StartDelay", 44).Array(kQptxUnits, kQptxUnitBlock),
        field::S32("StopCourse", 48).Array(kQptxUnits, kQptxUnitBlock),
        field::S32("Speed", 52).Array(kQptxUnits, kQptxUnitBlock),
        field::S32("Length", 56).Array(kQptxHeads, kQptxUnitBlock), // the three-roll unit has none
        field::U32("SeparatorPresent", 296),
        field::S32("OpenGate", 300),
        field::S32("CloseGate", 304),
    });
    return layout;
}

RecordImage& QptxSettingsRecord()
{
    static RecordImage record(QptxLayout());
    return record;
}

void ResetQptxSettings() { QptxSettingsRecord().Fill(0); }

const std::vector<QptxUnitRegister>& QptxUnitRegisters()
{
    static const std::vector<QptxUnitRegister> registers = {
        {"MotorPulley", 0x02, false, false},
        {"RollPulley", 0x04, false, false},
        {"RollDiameter", 0x06, false, false},
        {"EncoderPpr", 0x08, false, false},
        {"EncoderDev", 0x0A, false, false},
        {"MinCurrent", 0x00, false, false},
        {"MaxCurrent", 0x0E, false, false},
        {"RampTime", 0x10, false, false},
        {"LimitSpeed", 0x0C, false, false},
        {"HeadMode", 0x2E, true, false},
        {"StartDelay", 0x12, true, false},
        {"StopCourse", 0x20, true, false},
        {"Speed", 0x26, true, false},
        {"Length", 0x28, true, true},
    };
    return registers;
}

bool QptxUnitPresent(int unit) { return QptxSettingsRecord().Get("Present", unit) != 0; }

int ReadQptxSettings()
{
    RecordImage& rec = QptxSettingsRecord();
    uint32_t value = 0;
    if (ReadRegister(kQptxPresenceRegister, value) != 0)
        return 1;
    for (int u = 0; u < kQptxUnits; ++u)
        rec.Set("Present", (value >> u) & 1, u);
    for (int u = 0; u < kQptxUnits; ++u) {
        for (const QptxUnitRegister& r : QptxUnitRegisters()) {
            if (!Applies(r, u))
                continue;
            if (ReadWord(uint16_t(QptxUnitBase(u) + r.offset), value) != 0)
                return 1;
            rec.Set(r.field, int32_t(value), u);
        }
    }
    const std::pair<uint16_t, std::string_view> separator[] = {
        {kQptxSeparatorRegister, "SeparatorPresent"},
        {kQptxCloseGateRegister, "CloseGate"},
        {kQptxOpenGateRegister, "OpenGate"},
    };
    for (const auto& [reg, name] : separator) {
        if (ReadRegister(reg, value) != 0)
            return 1;
        rec.Set(name, value);
    }
    return 0;
}

int WriteQptxSettings(QptxWriteMode mode)
{
    const RecordImage& rec = QptxSettingsRecord();
    if (mode == QptxWriteMode::Everything) {
        uint32_t presence = kQptxPresenceWritten;
        for (int u = 0; u < kQptxUnits; ++u)
            if (QptxUnitPresent(u))
                presence |= 1u << u;
        if (WriteRegister(kQptxPresenceRegister, presence) != 0)
            return 1;
        for (int u = 0; u < kQptxUnits; ++u)
            if (QptxUnitPresent(u) && WriteUnitGroup(u, false) != 0)
                return 1;
        if (WriteRegister(kQptxSeparatorRegister, rec.Get("SeparatorPresent") != 0 ? 1 : 0) != 0)
            return 1;
    }
    for (int u = 0; u < kQptxUnits; ++u) {
        if (!QptxUnitPresent(u))
            continue;
        if (WriteUnitGroup(u, true) != 0 || WriteRegister(uint16_t(kQptxApplyRegister + u), 1) != 0)
            return 1;
    }
    if (rec.Get("SeparatorPresent") != 0) {
        if (WriteRegister(kQptxCloseGateRegister, uint32_t(rec.Get("CloseGate"))) != 0 ||
            WriteRegister(kQptxOpenGateRegister, uint32_t(rec.Get("OpenGate"))) != 0)
            return 1;
    }
    return 0;
}

int QptxRestoreDefaults()
{
    if (WriteRegister(kQptxCommandRegister, kRestoreDefaults) != 0)
        return 1;
    TheClock().Sleep(kRestoreSettleMs);
    return 0;
}

QString LoadQptxFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray bytes = file.read(kQptxRecordSize);
    if (bytes.isEmpty() && file.error() != QFileDevice::NoError)
        return file.errorString();
    TakeQptxBytes(bytes);
    return {};
}

void TakeQptxBytes(const QByteArray& bytes)
{
    std::copy(bytes.begin(), bytes.begin() + std::min<qsizetype>(bytes.size(), kQptxRecordSize),
              QptxSettingsRecord().Data());
}

QString SaveQptxFile(const QString& path)
{
    QString error;
    if (!WriteFileAtomically(path, QptxSettingsRecord().ToByteArray(), &error))
        return error.isEmpty() ? QStringLiteral("write failed") : error;
    return {};
}
