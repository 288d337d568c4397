// The labelling record's parameter table as the program derives it, against
// the tables as they stood before they became one: every field's offset,
// width, kind, elements and stride; the units' registers in the order they are
// read and written; every control's name, caption and unit in binding order.
#include "panels/labelling/QptxSettings.h"
#include "platform/ControlBinding.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Converts from Latin-1 using the view's explicit length, so no terminating zero is needed.
QString Q(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

// Each field must match: five unit slots at stride 60, with Length only four, then the separator
// fields at 296, 300 and 304.
TEST(QptxTable, LayoutIsTheRecordOfBefore)
{
    ASSERT_EQ(QptxParams().Problem(), QString());
    struct Field { const char* name; int offset; int width; FieldKind kind; int count; int stride; } const before[] = {
        {"Present", 0, 4, FieldKind::Unsigned, 5, 60},    {"MotorPulley", 4, 4, FieldKind::Signed, 5, 60},
        {"RollPulley", 8, 4, FieldKind::Signed, 5, 60},   {"RollDiameter", 12, 4, FieldKind::Signed, 5, 60},
        {"EncoderPpr", 16, 4, FieldKind::Signed, 5, 60},  {"EncoderDev", 20, 4, FieldKind::Signed, 5, 60},
        {"MinCurrent", 24, 4, FieldKind::Signed, 5, 60},  {"MaxCurrent", 28, 4, FieldKind::Signed, 5, 60},
        {"RampTime", 32, 4, FieldKind::Signed, 5, 60},    {"LimitSpeed", 36, 4, FieldKind::Signed, 5, 60},
        {"HeadMode", 40, 4, FieldKind::Signed, 5, 60},    {"StartDelay", 44, 4, FieldKind::Signed, 5, 60},
        {"StopCourse", 48, 4, FieldKind::Signed, 5, 60},  {"Speed", 52, 4, FieldKind::Signed, 5, 60},
        {"Length", 56, 4, FieldKind::Signed, 4, 60},      {"SeparatorPresent", 296, 4, FieldKind::Unsigned, 1, 4},
        {"OpenGate", 300, 4, FieldKind::Signed, 1, 4},    {"CloseGate", 304, 4, FieldKind::Signed, 1, 4},
    };
    const RecordLayout& layout = QptxLayout();
    // The fields end at byte 308; bytes 308 to 1331 belong to no field and are kept as a loaded
    // file carried them.
    EXPECT_EQ(layout.Size(), 1332);
    EXPECT_EQ(layout.Fields().size(), std::size(before));
    for (const Field& b : before) {
        const RecordField* f = layout.Find(b.name);
        ASSERT_NE(f, nullptr) << b.name;
        EXPECT_EQ(f->offset, b.offset) << b.name;
        EXPECT_EQ(f->width, b.width) << b.name;
        EXPECT_EQ(f->kind, b.kind) << b.name;
        EXPECT_EQ(f->count, b.count) << b.name;
        EXPECT_EQ(f->Stride(), b.stride) << b.name;
        // No field in this table carries a range.
        EXPECT_FALSE(f->hasRange) << b.name;
    }
}

// The unit registers as they were listed: field, register in the unit's block, recipe.
struct UnitRegister { const char* field; uint16_t offset; bool recipe; };
// The order within a unit's block in which the plans read and write its registers.
constexpr UnitRegister kBefore[] = {
    {"MotorPulley", 0x02, false}, {"RollPulley", 0x04, false}, {"RollDiameter", 0x06, false},
    {"EncoderPpr", 0x08, false},  {"EncoderDev", 0x0A, false}, {"MinCurrent", 0x00, false},
    {"MaxCurrent", 0x0E, false},  {"RampTime", 0x10, false},   {"LimitSpeed", 0x0C, false},
    {"HeadMode", 0x2E, true},     {"StartDelay", 0x12, true},  {"StopCourse", 0x20, true},
    {"Speed", 0x26, true},        {"Length", 0x28, true},
};

// One line per transfer: field, element index, register in hex padded to 4, register count and
// order.
QStringList Lines(const std::vector<ParamTransfer>& plan)
{
    QStringList lines;
    for (const ParamTransfer& t : plan)
        lines << QStringLiteral("%1 %2 %3 %4 %5").arg(Q(t.field->name)).arg(t.index).arg(t.reg, 4, 16).arg(t.count).arg(int(t.order));
    return lines;
}

// Unit by unit, the unit's registers of the part (recipe or machine; both: every one).
QStringList UnitLinesBefore(int part)
{
    QStringList lines;
    // Units are the outer loop, so each unit's registers are listed together; a line reads, for
    // example, "MotorPulley 0 3302 2 0".
    for (int u = 0; u < kQptxUnits; ++u)
        for (const UnitRegister& r : kBefore)
            if ((part < 0 || int(r.recipe) == part) && (std::string_view(r.field) != "Length" || u < kQptxHeads))
                lines << QStringLiteral("%1 %2 %3 2 0").arg(QLatin1String(r.field)).arg(u).arg(QptxUnitBase(u) + r.offset, 4, 16);
    return lines;
}

// The read plan takes every unit, present or not, then the separator's three registers; the
// present bits at 0x3701 are in none of these plans.
TEST(QptxTable, PlansTakeTheRegistersOfBeforeInTheirOrder)
{
    QStringList read = UnitLinesBefore(-1);
    read << QStringLiteral("SeparatorPresent 0 3702 1 0") << QStringLiteral("CloseGate 0 3711 1 0")
         << QStringLiteral("OpenGate 0 3713 1 0");
    EXPECT_EQ(Lines(QptxParams().Plan(TransferDirection::Read)), read);
    // The send plans are cut from the same table by step ranges: machine, recipe, separator flag
    // and separator values.
    EXPECT_EQ(Lines(QptxParams().Plan(TransferDirection::Send, kQptxMachineSteps.first, kQptxMachineSteps.second)),
              UnitLinesBefore(0));
    EXPECT_EQ(Lines(QptxParams().Plan(TransferDirection::Send, kQptxRecipeSteps.first, kQptxRecipeSteps.second)),
              UnitLinesBefore(1));
    EXPECT_EQ(Lines(QptxParams().Plan(TransferDirection::Send, kQptxSeparatorStep, kQptxSeparatorStep)),
              QStringList{QStringLiteral("SeparatorPresent 0 3702 1 0")});
    // Given only a first step, the plan here holds the two gate delays.
    EXPECT_EQ(Lines(QptxParams().Plan(TransferDirection::Send, kQptxSeparatorValuesStep)),
              (QStringList{QStringLiteral("CloseGate 0 3711 1 0"), QStringLiteral("OpenGate 0 3713 1 0")}));
}

// Rebuilds the expected bindings per unit, flag, mode combo and edits in table order, and compares
// them with the rows derived from the parameter table.
TEST(QptxTable, ControlsAreBoundAsBeforeInTheirOrder)
{
    // The edits as they were listed: suffix, field, caption, unit, recipe, heads only.
    struct Edit { const char* suffix; const char* field; const char* caption; const char* unit; bool headsOnly; } const edits[] = {
        {"G1", "MotorPulley", "Motor Pulley (G1):", "", false}, {"G2", "RollPulley", "Roll Pulley(G2):", "", false},
        {"ROLL_DIAM", "RollDiameter", "Roll Diameter:", "0.1 mm", false}, {"ENC_PPR", "EncoderPpr", "Encoder PPR:", "", false},
        {"ENC_DEV", "EncoderDev", "Encoder Dev:", "0.1 mm", false}, {"MIN_CUR", "MinCurrent", "Min Current:", "mA", false},
        {"MAX_CUR", "MaxCurrent", "Max Current:", "mA", false}, {"RAMP_TIME", "RampTime", "Ramp Time:", "ms", false},
        {"LIM_SPEED", "LimitSpeed", "Dispensing Limit Speed:", "m/min", false}, {"START_DELAY", "StartDelay", "Start Delay:", "mm", false},
        {"STOP_COURSE", "StopCourse", "Stop Course:", "mm", false}, {"SPEED", "Speed", "Speed :", "m/min", false},
        {"LENGTH", "Length", "Length :", "mm", true},
    };
    QStringList before;
    for (int u = 0; u < kQptxUnits; ++u) {
        before << QStringLiteral("%1 Present %2 flag").arg(QptxUnitControl(u, "PRESENT")).arg(u);
        // The three-roll unit's mode combo covers bits 0 and 1 (mask 3); every other unit's covers
        // bit 0 only (mask 1).
        before << QStringLiteral("%1 HeadMode %2 combo %3").arg(QptxUnitControl(u, "ENABLE")).arg(u).arg(u == kQptxThreeRoll ? 3 : 1);
        for (const Edit& e : edits)
            if (!e.headsOnly || u < kQptxHeads)
                before << QStringLiteral("%1 %2 %3 number %4|%5").arg(QptxUnitControl(u, e.suffix), QLatin1String(e.field)).arg(u)
                              .arg(QLatin1String(e.caption), QLatin1String(e.unit));
    }
    // The separator's controls list the open delay before the close delay, the reverse of the
    // order the plans write them.
    before << QStringLiteral("QX_SEP_PRESENT SeparatorPresent 0 flag") << QStringLiteral("QX_SEP_OPEN_GATE OpenGate 0 number Delay Open Gate:|ms")
           << QStringLiteral("QX_SEP_CLOSE_GATE CloseGate 0 number Delay Close Gate:|ms");
    QStringList derived;
    for (const Binding& b : BindingRows(QptxParams())) {
        QString line = QStringLiteral("%1 %2 %3 ").arg(b.control, Q(b.field)).arg(b.index);
        // The control's caption, unit and items come from its table row, found by control name.
        const ParamRow* r = QptxParams().FindControl(b.control.toLatin1().constData());
        ASSERT_NE(r, nullptr);
        switch (b.conversion) {
        case Conversion::Flag: line += QStringLiteral("flag"); break;
        case Conversion::Combo: {
            // Shows and stores only bits 0..hi, as a combo masked with them did.
            EXPECT_EQ(b.view.kind, ViewKind::Bits);
            EXPECT_EQ(b.view.lo, 0);
            // A two-bit combo has three items; a one-bit combo has two.
            EXPECT_EQ(QString::fromLatin1(r->control.items).split(u'|').size(), b.view.hi == 1 ? 3 : 2);
            // The mask is (1 << (hi + 1)) - 1: hi 1 gives 3, hi 0 gives 1.
            line += QStringLiteral("combo %1").arg((1 << (b.view.hi + 1)) - 1);
            break;
        }
        case Conversion::Number:
            EXPECT_FALSE(b.errorIcon);
            line += QStringLiteral("number %1|%2").arg(QLatin1String(r->control.caption), QLatin1String(r->control.unit));
            break;
        // Any other conversion prints "other", so the comparison fails.
        default: line += QStringLiteral("other"); break;
        }
        derived << line;
    }
    EXPECT_EQ(derived, before);
}

} // namespace
