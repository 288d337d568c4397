// The thread-winding parameter table as the program derives it, against the
// tables as they stood before they became one (TwTable.expected): every
// slot's register, word order and table flag in both plans, every edit's and
// combo's register, page, caption, unit, bits and items, every grid's first
// slot and rows. And a parameter added to the table in one row shows in the
// layout, the plans and a bound control.
#include "panels/winding/TwParamFields.h"
#include "panels/winding/TwParamImage.h"
#include "panels/winding/TwParamTable.h"
#include "platform/ControlBinding.h"

#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Gives lower-case hex padded to at least four digits, so 0x12 becomes "0012" and 0x3598 becomes
// "3598". Wider values are not cut.
QString Hex(int v) { return QString::number(v, 16).rightJustified(4, QLatin1Char('0')); }
// Turns an element's byte offset into its slot number. For example, an element at 310 *
// kTwSlotSize + kTwValueOffset gives slot 310.
int SlotOf(const RecordField& f, int index) { return (f.ElementOffset(index) - kTwValueOffset) / kTwSlotSize; }

// The row that defines a row's field.
const ParamRow& Defining(const ParamRow& r)
{
    for (const ParamRow& d : TwParams().Rows())
        if (d.DefinesField() && d.field.name == r.field.name)
            return d;
    return r;
}

QStringList SlotLines(TransferDirection direction)
{
    QStringList lines;
    for (const ParamTransfer& t : TwParams().Plan(direction)) {
        EXPECT_EQ(t.count, 2);
        EXPECT_EQ(t.order, WordOrder::HighFirst);
        EXPECT_EQ(t.field->width, 4);
        // Every transfer must be two words, high word first, of a 4-byte field whose element sits
        // at the value offset within its slot.
        EXPECT_EQ(t.field->ElementOffset(t.index) % kTwSlotSize, kTwValueOffset);
        // Each line reads "slot <slot> <register in hex> <1 for a table page step, else 0>", the
        // same form as the expected file's slot lines.
        lines << QStringLiteral("slot %1 %2 %3").arg(SlotOf(*t.field, t.index)).arg(Hex(t.reg)).arg(TwTablePageStep(t.step) ? 1 : 0);
    }
    return lines;
}

QStringList ControlLines()
{
    QStringList lines;
    for (const ParamRow& r : TwParams().Rows()) {
        const ParamControl& c = r.control;
        const QString caption = QString::fromUtf8(c.caption);
        const ParamRow& d = Defining(r);
        const int reg = d.board.reg;
        if (c.kind == ControlKind::Edit) {
            lines << QStringLiteral("edit %1 %2 %3 %4|%5").arg(QLatin1String(c.name), Hex(reg), QLatin1String(c.place), caption, QString::fromUtf8(c.unit));
        } else if (c.kind == ControlKind::Combo) {
            // A combo bound to a bit range prints its low bit and width, so lo 3 with hi 5 gives
            // "3 3". Other combos print "0 0" and must be Capped, with one cell per listed item.
            const bool bits = r.view.kind == ViewKind::Bits;
            if (!bits) {
                // The whole value, past the items shown as the first item.
                EXPECT_EQ(r.view.kind, ViewKind::Capped) << c.name;
                EXPECT_EQ(r.view.cells, QString::fromUtf8(c.items).split(u'|').size()) << c.name;
            }
            lines << QStringLiteral("combo %1 %2 %3 %4 %5 %6|%7")
                         .arg(QLatin1String(c.name), Hex(reg))
                         .arg(bits ? r.view.lo : 0)
                         .arg(bits ? r.view.hi - r.view.lo + 1 : 0)
                         .arg(QLatin1String(c.place), caption, QString::fromUtf8(c.items));
        } else if (c.kind == ControlKind::Grid) {
            // Grids must start at row 1, column 1. Their line gives the first slot and the cell
            // count.
            EXPECT_EQ(r.view.firstRow, 1);
            EXPECT_EQ(r.view.column, 1);
            lines << QStringLiteral("grid %1 %2 %3 %4")
                         .arg(QLatin1String(c.name))
                         .arg(SlotOf(TwParams().FieldOf(r), r.index))
                         .arg(r.view.cells)
                         .arg(QLatin1String(c.place));
        }
    }
    return lines;
}

QStringList Expected(const QString& prefix)
{
    // The data directory is compiled in through MORVAN_TEST_DATA_DIR. Lines are kept by prefix in
    // file order, and a file that fails to open gives an empty list.
    QFile file(QStringLiteral(MORVAN_TEST_DATA_DIR "/TwTable.expected"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (line.startsWith(prefix))
            lines << line;
    return lines;
}

// Lines are compared up to the shorter list, stopping at the first mismatch with its index, and
// then the lengths are compared. An empty expected list fails first, so a missing file can never
// pass.
void ExpectSame(QStringList derived, QStringList expected, bool sorted)
{
    if (sorted) {
        derived.sort();
        expected.sort();
    }
    ASSERT_FALSE(expected.isEmpty());
    const qsizetype n = std::min(derived.size(), expected.size());
    for (qsizetype i = 0; i < n; ++i)
        ASSERT_EQ(derived[i].toStdString(), expected[i].toStdString()) << "line " << i;
    EXPECT_EQ(derived.size(), expected.size());
}

TEST(TwTable, IsSound)
{
    EXPECT_EQ(TwParams().Problem(), QString());
    EXPECT_EQ(TwParams().Layout().Size(), kTwImageBytes);
    EXPECT_EQ(kTwParamRows, 310);
}

TEST(TwTable, ReadPlanTakesEverySlotInOrderAsBefore)
{
    // The read plan and the send plan are held to the same slot lines, so both must walk the slots
    // in the same order.
    ExpectSame(SlotLines(TransferDirection::Read), Expected(QStringLiteral("slot ")), false);
}

TEST(TwTable, SendPlanTakesEverySlotInOrderAsBefore)
{
    ExpectSame(SlotLines(TransferDirection::Send), Expected(QStringLiteral("slot ")), false);
}

TEST(TwTable, ControlsShowTheParametersTheyShowedBefore)
{
    // Only edit, combo and grid lines are kept. Both sides are sorted because the derived lines
    // follow row order while the expected ones are grouped by kind.
    ExpectSame(ControlLines().filter(QRegularExpression(QStringLiteral("^(edit|combo|grid) "))),
               Expected(QStringLiteral("edit ")) + Expected(QStringLiteral("combo ")) + Expected(QStringLiteral("grid ")), true);
}

TEST(TwTable, TheDerivedParameterRowsAreTheTableOfBefore)
{
    QStringList lines;
    for (int row = 0; row < kTwParamRows; ++row)
        lines << QStringLiteral("slot %1 %2 %3").arg(row).arg(Hex(int(TwParamTable[size_t(row)].reg))).arg(TwParamTable[size_t(row)].grid);
    ExpectSame(lines, Expected(QStringLiteral("slot ")), false);
}

TEST(TwTable, BindingGivesEveryControlAndCellARow)
{
    // Each edit and combo gives one binding and each grid cell gives one, for 315 in all.
    const std::vector<Binding> rows = BindingRows(TwParams());
    // 65 edits, 10 combos, 20 + 200 + 20 cells.
    EXPECT_EQ(rows.size(), size_t(65 + 10 + 240));
    for (const Binding& b : rows) {
        const RecordField* f = TwParams().Layout().Find(b.field);
        ASSERT_NE(f, nullptr) << b.control.toStdString();
        EXPECT_EQ(f->kind, FieldKind::Signed);
        EXPECT_LT(b.index, f->count);
    }
}

// The table with one parameter more, as a developer adds it: one row.
std::vector<ParamRow> RowsWithOneMore()
{
    std::vector<ParamRow> rows = TwParams().Rows();
    // The new field goes in slot 310, the first slot past the table's 310 rows.
    rows.push_back(param::Field(field::S32("NEW_SPEED", 310 * kTwSlotSize + kTwValueOffset))
                       .Board(kTwStepTail, 0x3598, 2)
                       .Control(ControlKind::Edit, "NEW_SPEED")
                       .Caption("P10.13 New Speed:", "RPM")
                       .Place(twpage::OtherHead));
    return rows;
}

TEST(TwTable, AParameterAddedInOneRowShowsInTheLayoutThePlansAndABoundControl)
{
    const ParamTable table("TwParamImage", kTwImageBytes, RowsWithOneMore());
    ASSERT_EQ(table.Problem(), QString());
    const RecordField* f = table.Layout().Find("NEW_SPEED");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->offset, 310 * 12 + 4);
    for (const TransferDirection d : {TransferDirection::Read, TransferDirection::Send}) {
        const std::vector<ParamTransfer> plan = table.Plan(d);
        ASSERT_EQ(plan.size(), size_t(kTwParamRows + 1));
        // The new transfer comes last, and every older transfer keeps its register and position.
        EXPECT_EQ(plan.back().reg, 0x3598) << "after the last parameter of its step";
        EXPECT_EQ(plan.back().field->name, "NEW_SPEED");
        // The others as before.
        const std::vector<ParamTransfer> before = TwParams().Plan(d);
        for (size_t i = 0; i < before.size(); ++i)
            ASSERT_EQ(plan[i].reg, before[i].reg) << i;
    }
    QWidget form;
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("NEW_SPEED"));
    std::vector<Binding> rows;
    for (const Binding& b : BindingRows(table))
        if (b.control == QLatin1String("NEW_SPEED"))
            rows.push_back(b);
    ASSERT_EQ(rows.size(), 1u);
    ControlBinding binding(&form, table.Layout(), rows);
    ASSERT_EQ(binding.Problem(), QString());
    RecordImage image(table.Layout());
    // Show turns -1500 into the edit's text. Gather then parses the edited text back into the
    // image.
    image.Set("NEW_SPEED", -1500);
    binding.Show(image);
    EXPECT_EQ(edit->text(), QStringLiteral("-1500"));
    edit->setText(QStringLiteral("2750"));
    binding.Gather(image);
    EXPECT_EQ(image.Get("NEW_SPEED"), 2750);
    EXPECT_EQ(image.Data()[310 * 12 + 4], 0xBE); // 2750 = 0x0ABE, little-endian
}

} // namespace
