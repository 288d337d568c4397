// The parameter table: the layout, the read and send plans and the binding
// rows derived from its rows, on a small machine, and one parameter added to
// it showing in all three from its one row.
#include "platform/ControlBinding.h"
#include "platform/ParamTable.h"
#include "tests/support/ScriptedUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using K = ControlKind;

// Rows of a small machine. A param::Field row defines a record field at a byte offset and may give
// its board place (step, register, register count), its control, caption and view. A param::Of row
// adds one more control for a field defined earlier: Address and Mode each have more than one
// control, and Start and End share one grid.
std::vector<ParamRow> MachineRows()
{
    return {
        param::Field(field::S32("Speed", 0)).Board(1, 0x6001, 1).Control(K::Edit, "EditSpeed").Caption("Speed:", "mm/s"),
        param::Field(field::S32("Options", 4)).Board(2, 0x6002, 1),
        param::Of("Options").Control(K::Check, "CheckReverse").View(view::Bits(3, 3)),
        param::Field(field::S32("Address", 8)).Board(3, 0x6010, 2).Control(K::Edit, "Address_B3").View(view::Octet(3)),
        param::Of("Address").Control(K::Edit, "Address_B0").View(view::Octet(0)),
        param::Field(field::S32("Mode", 12)).Board(6, 0x6020, 1).Control(K::Check, "CheckMode").View(view::Enable(0, 7, 0xFFFF)),
        param::Of("Mode").Control(K::Combo, "ComboKind", "a|b|c").View(view::Bits(0, 7, 1)),
        param::Of("Mode").Control(K::Combo, "ComboMaker", "x|y").View(view::Bits(8, 15)),
        param::Field(field::S32("Trim", 16)).Board(4, 0x6030, 1).Control(K::Edit, "EditTrim").View(view::Low16Signed()),
        param::Field(field::S32("Gain", 20)).Board(5, 0x6040, 2).Control(K::Edit, "EditGain").View(view::Scaled(2)),
        param::Field(field::S32("Start", 24).Array(3)).Board(7, 0x6100, 1).RegStride(2).Group(1),
        param::Field(field::S32("End", 36).Array(3)).Board(8, 0x6101, 1).RegStride(2).Group(1),
        param::Field(field::S32("Late", 48)).Board(9, 0x6200, 1).SentAfter(1),
        param::Of("Start").Control(K::Grid, "GridPoints").Caption("Points: row %1, column %2").View(view::Grid(3, 1)),
        param::Of("End").Control(K::Grid, "GridPoints").Caption("Points: row %1, column %2").View(view::Grid(3, 2)),
    };
}

// One expected plan entry: step, first register, register count, field name and array element.
struct Transfer {
    int step;
    uint16_t reg;
    int count;
    const char* field;
    int index;
};

// Compares the entries one by one, and SCOPED_TRACE tags each failure with its entry index.
void ExpectPlan(const std::vector<ParamTransfer>& plan, const std::vector<Transfer>& expected)
{
    ASSERT_EQ(plan.size(), expected.size());
    for (size_t i = 0; i < plan.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan[i].step, expected[i].step);
        EXPECT_EQ(plan[i].reg, expected[i].reg);
        EXPECT_EQ(plan[i].count, expected[i].count);
        EXPECT_EQ(plan[i].field->name, expected[i].field);
        EXPECT_EQ(plan[i].index, expected[i].index);
    }
}

TEST(ParamTable, LayoutHoldsTheFieldsTheRowsDefine)
{
    const ParamTable table("Machine", 64, MachineRows());
    ASSERT_TRUE(table.IsSound()) << table.Problem().toStdString();
    const RecordLayout& layout = table.Layout();
    EXPECT_EQ(layout.Size(), 64);
    // Nine rows define fields (Speed, Options, Address, Mode, Trim, Gain, Start, End, Late), and
    // the param::Of rows add none.
    EXPECT_EQ(layout.Fields().size(), 9u);
    EXPECT_EQ(layout.Field("Address").offset, 8);
    EXPECT_EQ(layout.Field("End").count, 3);
    EXPECT_EQ(table.FindControl("Address_B0")->field.name, "Address");
}

TEST(ParamTable, PlansFollowTheStepsGroupsAndSendOrder)
{
    const ParamTable table("Machine", 64, MachineRows());
    // Entries follow the step order, except that the group 1 arrays Start and End take turns
    // element by element. Each element's register moves on by the stride 2, so Start goes 0x6100,
    // 0x6102, 0x6104.
    ExpectPlan(table.Plan(TransferDirection::Read),
               {{1, 0x6001, 1, "Speed", 0},
                {2, 0x6002, 1, "Options", 0},
                {3, 0x6010, 2, "Address", 0},
                {4, 0x6030, 1, "Trim", 0},
                {5, 0x6040, 2, "Gain", 0},
                {6, 0x6020, 1, "Mode", 0},
                {7, 0x6100, 1, "Start", 0},
                {8, 0x6101, 1, "End", 0},
                {7, 0x6102, 1, "Start", 1},
                {8, 0x6103, 1, "End", 1},
                {7, 0x6104, 1, "Start", 2},
                {8, 0x6105, 1, "End", 2},
                {9, 0x6200, 1, "Late", 0}});
    const auto send = table.Plan(TransferDirection::Send);
    ASSERT_EQ(send.size(), 13u);
    // Late, marked SentAfter(1), comes second in the send plan, right after the first entry and
    // ahead of Options at step 2.
    EXPECT_EQ(send[1].field->name, "Late");
    EXPECT_EQ(send[2].field->name, "Options");
    // Limiting the plan to steps 7 to 8 leaves only the interleaved grid entries.
    ExpectPlan(table.Plan(TransferDirection::Read, 7, 8),
               {{7, 0x6100, 1, "Start", 0}, {8, 0x6101, 1, "End", 0}, {7, 0x6102, 1, "Start", 1},
                {8, 0x6103, 1, "End", 1}, {7, 0x6104, 1, "Start", 2}, {8, 0x6105, 1, "End", 2}});
}

struct ProblemCase {
    const char* what;
    std::vector<ParamRow> rows;
    const char* problem;
};

TEST(ParamTable, FaultyTablesAreNamed)
{
    // Each case is checked against a 16-byte record, and the result must be exactly the problem
    // text that Check gives. For "bits past the word", an S16 has bits 0..15, so Octet(2) asks for
    // 16..23; for "overlap", B at byte 2 lies inside A's four bytes.
    const ProblemCase cases[] = {
        {"unknown field", {param::Of("Nothing").Control(K::Edit, "EditX")}, "EditX shows Nothing, which no row defines"},
        {"board place on a view", {param::Field(field::S32("A", 0)), param::Of("A").Board(1, 1, 1)},
         "A has a board place on a row that does not define it"},
        {"three registers", {param::Field(field::S32("A", 0)).Board(1, 1, 3)}, "A travels in 3 registers"},
        {"control twice",
         {param::Field(field::S32("A", 0)).Control(K::Edit, "E"), param::Field(field::S32("B", 4)).Control(K::Edit, "E")},
         "control E twice"},
        {"bits past the word", {param::Field(field::S16("A", 0)), param::Of("A").Control(K::Edit, "E").View(view::Octet(2))},
         "A has no bits 16..23"},
        {"grid past the array", {param::Field(field::S32("A", 0).Array(2)).Control(K::Grid, "G").View(view::Grid(3, 1))},
         "A has no 3 elements for G"},
        {"overlap", {param::Field(field::S32("A", 0)), param::Field(field::S32("B", 2))}, "B overlaps A at byte 2"},
        {"real in a check box", {param::Field(field::F64("R", 0)).Control(K::Check, "C").View(view::Real(3))}, "C cannot show R"},
        {"real as a whole number", {param::Field(field::F32("R", 0)).Control(K::Edit, "E")}, "E cannot show R"},
        {"whole number as a real", {param::Field(field::S32("A", 0)).Control(K::Edit, "E").View(view::Real(3))},
         "E cannot show A"},
        {"shown by an edit",
         {param::Field(field::S32("A", 0)).Control(K::Edit, "E"),
          param::Field(field::S32("B", 4)).Control(K::Edit, "F").ShownBy("E")},
         "F is shown by E, which is no check box"},
        {"shown by no control", {param::Field(field::S32("A", 0)).Control(K::Edit, "E").ShownBy("Box")},
         "E is shown by Box, which is no check box"},
    };
    for (const ProblemCase& c : cases)
        EXPECT_EQ(ParamTable::Check(16, c.rows).toStdString(), c.problem) << c.what;
    // The machine rows fit in 64 bytes, since Late ends at byte 52.
    EXPECT_TRUE(ParamTable::Check(64, MachineRows()).isEmpty());
}

// A form with a control for every row of the machine.
struct MachineForm {
    QWidget widget;
    QTableWidget* grid;
    MachineForm()
    {
        new QVBoxLayout(&widget);
        // EditNew is there for rows that later tests add; the machine rows bind no control of that
        // name.
        for (const char* name : {"EditSpeed", "Address_B3", "Address_B0", "EditTrim", "EditGain", "EditNew"})
            Add(new QLineEdit(&widget), name);
        for (const char* name : {"CheckReverse", "CheckMode"})
            Add(new QCheckBox(&widget), name);
        Add(new QComboBox(&widget), "ComboKind")->addItems({"a", "b", "c"});
        Add(new QComboBox(&widget), "ComboMaker")->addItems({"x", "y"});
        // Element n of Start or End shows in row n + 1, in column 1 for Start and column 2 for
        // End, as the checks below show.
        grid = Add(new QTableWidget(4, 3, &widget), "GridPoints");
    }
    template <typename W>
    W* Add(W* w, const char* name)
    {
        w->setObjectName(QString::fromLatin1(name));
        widget.layout()->addWidget(w);
        return w;
    }
    QLineEdit* Edit(const char* name) { return widget.findChild<QLineEdit*>(name); }
    // Gives an empty string for a cell with no item.
    QString Cell(int row, int column) { return grid->item(row, column) ? grid->item(row, column)->text() : QString(); }
};

TEST(ParamTable, BoundControlsShowAndTakeTheirViews)
{
    ScriptedUi ui;
    const ParamTable table("Machine", 64, MachineRows());
    MachineForm form;
    ControlBinding binding(&form.widget, table.Layout(), BindingRows(table));
    ASSERT_TRUE(binding.Problem().isEmpty()) << binding.Problem().toStdString();
    RecordImage r(table.Layout());
    r.Set("Speed", 1500);
    // 0x0009 has bit 3 set, the one bit CheckReverse shows.
    r.Set("Options", 0x0009);
    // Octet 3 of 0xC0A8010A is 0xC0 = 192, and octet 0 is 0x0A = 10.
    r.Set("Address", int32_t(0xC0A8010A));
    r.Set("Mode", 0x00010203); // kind 2 - 1, maker 2 (no item), bits 16.. beyond the view
    // 65531 is 0xFFFB, whose low 16 bits read as signed give -5.
    r.Set("Trim", 65531);
    // Scaled(2) shows two decimals, so 1234 reads 12.34.
    r.Set("Gain", 1234);
    r.Set("Start", 7, 1);
    r.Set("End", -3, 2);
    binding.Show(r);
    EXPECT_EQ(form.Edit("EditSpeed")->text(), "1500");
    EXPECT_TRUE(form.widget.findChild<QCheckBox*>("CheckReverse")->isChecked());
    EXPECT_EQ(form.Edit("Address_B3")->text(), "192");
    EXPECT_EQ(form.Edit("Address_B0")->text(), "10");
    EXPECT_TRUE(form.widget.findChild<QCheckBox*>("CheckMode")->isChecked());
    // Bits 0..7 of Mode hold 3, and Bits(0, 7, 1) shows that value less 1, giving item 2. Bits
    // 8..15 hold 2, which is past the maker's two items, so no item is current.
    EXPECT_EQ(form.widget.findChild<QComboBox*>("ComboKind")->currentIndex(), 2);
    EXPECT_EQ(form.widget.findChild<QComboBox*>("ComboMaker")->currentIndex(), -1);
    EXPECT_EQ(form.Edit("EditTrim")->text(), "-5");
    EXPECT_EQ(form.Edit("EditGain")->text(), "12.34");
    EXPECT_EQ(form.Cell(2, 1), "7");
    EXPECT_EQ(form.Cell(3, 2), "-3");

    // Nothing touched: the record comes back as it was shown, save the enabled
    // word, which keeps only the bits its parts show.
    RecordImage back = r;
    ASSERT_TRUE(binding.Apply(back));
    RecordImage expected = r;
    expected.Set("Mode", 0x0203);
    expected.Set("Trim", -5); // as shown: the low 16 bits taken as signed
    EXPECT_EQ(back, expected);

    form.Edit("Address_B0")->setText("20");
    form.Edit("EditTrim")->setText("-7");
    form.grid->item(1, 2)->setText("44");
    form.widget.findChild<QComboBox*>("ComboKind")->setCurrentIndex(0);
    ASSERT_TRUE(binding.Apply(back));
    // 20 is 0x14, and it replaces only octet 0: 0xC0A8010A becomes 0xC0A80114.
    EXPECT_EQ(uint32_t(back.Get("Address")), 0xC0A80114u);
    EXPECT_EQ(back.Get("Trim"), -7);
    // Grid row 1, column 2 is End element 0.
    EXPECT_EQ(back.Get("End", 0), 44);
    // Combo index 0 writes 0 + 1 into bits 0..7, while the maker bits 0x02 stay, giving 0x0201.
    EXPECT_EQ(back.Get("Mode"), 0x0201);
    form.widget.findChild<QCheckBox*>("CheckMode")->setChecked(false);
    ASSERT_TRUE(binding.Apply(back));
    // Unticking the enable box clears the whole word.
    EXPECT_EQ(back.Get("Mode"), 0);
    form.widget.findChild<QCheckBox*>("CheckMode")->setChecked(true);
    form.widget.findChild<QComboBox*>("ComboKind")->setCurrentIndex(-1);
    ASSERT_TRUE(binding.Apply(back));
    EXPECT_EQ(back.Get("Mode"), 1); // ticked: at least 1

    // A row cut from the grid keeps its elements and is not checked.
    form.grid->item(3, 1)->setText("x");
    // Row 3 held the bad text for Start element 2; with that row cut, Apply succeeds and the
    // element keeps its 0.
    form.grid->setRowCount(3);
    ASSERT_TRUE(binding.Apply(back));
    EXPECT_EQ(back.Get("Start", 2), 0);
    form.grid->setRowCount(4); // an empty cell is no number
    EXPECT_FALSE(binding.Apply(back));
    // The message fills the row's caption with row 3, column 1 and gives the range of an S32.
    EXPECT_EQ(ui.Messages().last(), "Points: row 3, column 1: enter a number from -2147483648 to 2147483647.");
    form.grid->setItem(3, 1, new QTableWidgetItem("1"));
    // 256 is past an octet's 0..255, so Apply fails; Address_B3 has no caption, so the message
    // names the field.
    form.Edit("Address_B3")->setText("256");
    EXPECT_FALSE(binding.Apply(back));
    EXPECT_EQ(ui.Messages().last(), "Address: enter a number from 0 to 255.");
}

// A real parameter: its edit shows it with the view's decimals and keeps it when
// the text holds no number.
TEST(ParamTable, ARealRowBindsItsEditAsAReal)
{
    std::vector<ParamRow> rows = MachineRows();
    // Limit is an eight-byte real at byte 56, which fills the record to exactly 64.
    rows.push_back(param::Field(field::F64("Limit", 56)).Control(K::Edit, "EditNew").View(view::Real(2)));
    const ParamTable table("Machine", 64, rows);
    ASSERT_TRUE(table.IsSound()) << table.Problem().toStdString();
    const std::vector<Binding> bindings = BindingRows(table);
    ASSERT_EQ(bindings.back().control, "EditNew");
    EXPECT_EQ(bindings.back().conversion, Conversion::Real);
    ScriptedUi ui;
    MachineForm form;
    ControlBinding binding(&form.widget, table.Layout(), bindings);
    ASSERT_TRUE(binding.Problem().isEmpty()) << binding.Problem().toStdString();
    RecordImage r(table.Layout());
    r.SetReal("Limit", -1.126);
    binding.Show(r);
    // Real(2) rounds -1.126 to two decimals for display.
    EXPECT_EQ(form.Edit("EditNew")->text(), "-1.13");
    form.Edit("EditNew")->setText("none");
    ASSERT_TRUE(binding.Apply(r));
    // Text that holds no number leaves the value as it was and gives no message.
    EXPECT_EQ(r.Real("Limit"), -1.126);
    form.Edit("EditNew")->setText("2,5");
    ASSERT_TRUE(binding.Apply(r));
    // A comma is read as the decimal separator too, so 2,5 gives 2.5.
    EXPECT_EQ(r.Real("Limit"), 2.5);
    EXPECT_TRUE(ui.Messages().isEmpty());
}

// One parameter more: one row gives its field, its place in the plans and its control.
TEST(ParamTable, OneRowAddsAParameterEverywhere)
{
    std::vector<ParamRow> rows = MachineRows();
    // Step 10 comes after every machine step, so Added lands last in both plans; it travels in two
    // registers and has the typed range -100..100.
    rows.push_back(param::Field(field::S32("Added", 56))
                       .Board(10, 0x6300, 2)
                       .Control(K::Edit, "EditNew")
                       .Caption("New:")
                       .TypedRange(-100, 100));
    const ParamTable table("Machine", 64, rows);
    ASSERT_TRUE(table.IsSound()) << table.Problem().toStdString();
    EXPECT_EQ(table.Layout().Field("Added").offset, 56);
    for (const TransferDirection d : {TransferDirection::Read, TransferDirection::Send}) {
        const auto plan = table.Plan(d);
        // The thirteen machine entries plus Added make fourteen in each direction.
        ASSERT_EQ(plan.size(), 14u);
        EXPECT_EQ(plan.back().field->name, "Added");
        EXPECT_EQ(plan.back().reg, 0x6300);
        EXPECT_EQ(plan.back().count, 2);
    }
    ScriptedUi ui;
    MachineForm form;
    ControlBinding binding(&form.widget, table.Layout(), BindingRows(table));
    ASSERT_TRUE(binding.Problem().isEmpty()) << binding.Problem().toStdString();
    RecordImage r(table.Layout());
    r.Set("Added", -42);
    binding.Show(r);
    EXPECT_EQ(form.Edit("EditNew")->text(), "-42");
    form.Edit("EditNew")->setText("101");
    EXPECT_FALSE(binding.Apply(r));
    // The message starts with the field name Added, not its caption, and gives the typed range.
    EXPECT_EQ(ui.Messages().last(), "Added: enter a number from -100 to 100.");
    form.Edit("EditNew")->setText("99");
    ASSERT_TRUE(binding.Apply(r));
    EXPECT_EQ(r.Get("Added"), 99);
}

} // namespace
