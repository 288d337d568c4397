// The carousel's parameter tables as the program derives them, against the
// tables as they stood before they became one: every field's offset, every
// transfer's step, register and order, every control's place, caption and
// binding. The expected text is CamTable.expected; MORVAN_WRITE_EXPECTED=1
// writes it from what the program derives (for a deliberate change).
#include "carousel/editor/CamBinding.h"
#include "carousel/params/CamParamTable.h"
#include "platform/ControlBinding.h"
#include "carousel/editor/CamControlTable.h"
#include "carousel/params/CamParams.h"
#include "carousel/params/CamRegisterMap.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

QString Q(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

QStringList LayoutLines()
{
    QStringList lines;
    std::vector<RecordField> fields = CamParamsLayout().Fields();
    std::sort(fields.begin(), fields.end(), [](const RecordField& a, const RecordField& b) { return a.offset < b.offset; });
    for (const RecordField& f : fields)
        lines << QStringLiteral("field %1 %2 %3 %4 %5 %6")
                     .arg(Q(f.name))
                     .arg(f.offset)
                     .arg(f.width)
                     .arg(int(f.kind))
                     .arg(f.count)
                     .arg(f.Stride());
    for (const CamReservedRange& r : CamReservedRanges())
        lines << QStringLiteral("reserved %1 %2").arg(r.first).arg(r.last);
    return lines;
}

QStringList PlanLines()
{
    QStringList lines;
    for (const CamDirection d : {CamDirection::Read, CamDirection::Send})
        for (const bool dispenserOnly : {false, true})
            for (const CamTransfer& t : CamTransferPlan(d, dispenserOnly))
                lines << QStringLiteral("plan %1%2 %3 %4 %5 %6 %7 %8 %9 %10")
                             .arg(d == CamDirection::Read ? "R" : "S")
                             .arg(dispenserOnly ? 1 : 0)
                             .arg(t.step)
                             .arg(t.reg, 4, 16, QLatin1Char('0'))
                             .arg(t.count)
                             .arg(t.offset)
                             .arg(int(t.coding))
                             .arg(QString::fromStdString(t.field))
                             .arg(Q(t.row->name))
                             .arg(t.index);
    return lines;
}

QStringList ControlLines()
{
    QStringList lines;
    for (const CamControlSpec& s : CamControlSpecs())
        lines << QStringLiteral("control %1 %2 %3 [%4] [%5] [%6]")
                     .arg(QString::fromLatin1(s.place))
                     .arg(int(s.kind))
                     .arg(QString::fromLatin1(s.name))
                     .arg(QString::fromUtf8(s.caption), QString::fromUtf8(s.unit), QString::fromUtf8(s.items));
    for (const CamPlace& p : CamPlaces())
        lines << QStringLiteral("place %1 %2 [%3] [%4] [%5]")
                     .arg(QString::fromLatin1(p.key))
                     .arg(p.page)
                     .arg(QString::fromUtf8(p.subPage), QString::fromUtf8(p.group), QString::fromLatin1(p.groupName));
    for (const char* name : CamAngleEdits())
        lines << QStringLiteral("angle %1").arg(QString::fromLatin1(name));
    return lines;
}

QStringList Expected()
{
    QFile file(QStringLiteral(MORVAN_TEST_DATA_DIR "/CamTable.expected"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void Compare(const QStringList& all, const char* prefix)
{
    const QStringList derived = all.filter(QRegularExpression(QStringLiteral("^") + QLatin1String(prefix)));
    QStringList expected;
    for (const QString& line : Expected())
        if (line.startsWith(QLatin1String(prefix)))
            expected << line;
    ASSERT_FALSE(expected.isEmpty()) << prefix;
    const qsizetype n = std::min(derived.size(), expected.size());
    for (qsizetype i = 0; i < n; ++i)
        ASSERT_EQ(derived[i].toStdString(), expected[i].toStdString()) << "line " << i;
    EXPECT_EQ(derived.size(), expected.size());
}

// Each bound control: how it shows its field, the field and word, the bit or
// octet, and the range a typed value must lie in (the grids' cells are not
// listed: the window tests take them).
QStringList BindingLines()
{
    QStringList lines;
    for (const Binding& b : CamBindingRows()) {
        if (b.cellRow >= 0)
            continue;
        const RecordField& f = CamParamsLayout().Field(b.field);
        const ParamRow& row = *CamParamTable().FindControl(b.control.toStdString());
        const bool homing = b.field == "CAM_HOMING_ENABLE", vision = b.field == "CAM_BOS_ENABLE";
        QString conv;
        int arg = 0;
        int64_t min = 0, max = 0;
        switch (b.conversion) {
        case Conversion::Number:
            conv = row.control.kind == ControlKind::UpDown ? "plates"
                   : b.view.kind == ViewKind::Low16Signed  ? "s16"
                   : b.view.kind == ViewKind::Bits         ? "octet"
                                                           : "decimal";
            arg = b.view.kind == ViewKind::Bits ? b.view.lo / 8 : 0;
            min = b.min;
            max = b.max;
            break;
        case Conversion::Combo: conv = homing ? "homing" : vision ? "vision" : "combo"; break;
        case Conversion::Enable: conv = homing ? "homing" : "vision"; break;
        case Conversion::Flag: conv = "check"; break;
        case Conversion::Bit:
            conv = "bit";
            while (!(b.mask >> arg & 1u))
                ++arg;
            break;
        default: conv = "?"; break;
        }
        lines << QStringLiteral("bind %1 %2 %3 %4 %5 %6 %7")
                     .arg(b.control, conv, Q(b.field))
                     .arg(f.ElementOffset(b.index))
                     .arg(arg)
                     .arg(min)
                     .arg(max);
    }
    return lines;
}

TEST(CamTable, WriteExpectedOnRequest)
{
    if (qEnvironmentVariable("MORVAN_WRITE_EXPECTED") != QLatin1String("1"))
        GTEST_SKIP() << "MORVAN_WRITE_EXPECTED not set";
    QFile file(QStringLiteral(MORVAN_TEST_DATA_DIR "/CamTable.expected"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QStringList all = LayoutLines() + PlanLines() + ControlLines() + BindingLines();
    file.write((all.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

TEST(CamTable, RecordLayoutAsBefore) { Compare(LayoutLines(), "field "); }
TEST(CamTable, ReservedRangesAsBefore) { Compare(LayoutLines(), "reserved "); }
TEST(CamTable, TransferPlansAsBefore) { Compare(PlanLines(), "plan "); }
TEST(CamTable, ControlsAsBefore) { Compare(ControlLines(), "control "); }
TEST(CamTable, PlacesAndAngleEditsAsBefore)
{
    Compare(ControlLines(), "place ");
    Compare(ControlLines(), "angle ");
}
TEST(CamTable, BindingsAsBefore) { Compare(BindingLines(), "bind "); }

} // namespace
