// The control-binding table on a small form, offscreen: show with signals
// blocked, gather of the bound fields only, values a control cannot show, the
// validation message and the enabling groups.
#include "platform/ControlBinding.h"
#include "platform/UpDown.h"
#include "tests/support/ScriptedUi.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Byte offsets place each field in a 32-byte record. Count's range of 1..1000 appears in the
// validation message. Speed is two U16 values at 20 and 22. The 8-byte Name gives an edit
// maxLength of 7.
const RecordLayout& FormLayout()
{
    // Being static, the layout is built once and outlives every binding that refers to it.
    static const RecordLayout layout("FormRecord", 32, {
        field::U32("Count", 0).Range(1, 1000),
        field::U16("Mask", 4),
        field::U16("Flags", 6),
        field::U8("Mode", 8),
        field::U8("Side", 9),
        field::Text("Name", 10, 8),
        field::S16("Trim", 18),
        field::U16("Speed", 20).Array(2),
        field::U16("Tenths", 24),
        field::U8("On", 26),
        field::U8("Port", 27),
        // 28..31 reserved
    });
    return layout;
}

// The control is parented to the form and named so the binding can find it by name. The form must
// already have a layout.
template <typename W>
W* Add(QWidget* form, const char* name)
{
    auto* w = new W(form);
    w->setObjectName(QString::fromLatin1(name));
    form->layout()->addWidget(w);
    return w;
}

// The widget is declared first, so it is destroyed last: the binding goes before the controls it
// refers to, and the raw pointers are owned by the widget through parenting.
struct Form {
    QWidget widget;
    QLineEdit* count;
    QLineEdit* mask;
    QCheckBox* bitA;
    QCheckBox* notB;
    QComboBox* mode;
    QRadioButton* left;
    QRadioButton* right;
    QLineEdit* name;
    QSpinBox* trim;
    UpDown* speed1;
    QLineEdit* speedEdit;
    QLineEdit* tenths;
    QLabel* shown;
    QCheckBox* on;
    QComboBox* port;
    std::unique_ptr<ControlBinding> binding;

    Form()
    {
        // The layout installs itself on the widget, which Add relies on.
        new QVBoxLayout(&widget);
        count = Add<QLineEdit>(&widget, "EditCount");
        mask = Add<QLineEdit>(&widget, "EditMask");
        bitA = Add<QCheckBox>(&widget, "CheckA");
        notB = Add<QCheckBox>(&widget, "CheckNotB");
        mode = Add<QComboBox>(&widget, "ComboMode");
        mode->addItems({"zero", "two", "five"});
        left = Add<QRadioButton>(&widget, "RadioLeft");
        right = Add<QRadioButton>(&widget, "RadioRight");
        auto* group = new QButtonGroup(&widget);
        group->addButton(left);
        group->addButton(right);
        name = Add<QLineEdit>(&widget, "EditName");
        trim = Add<QSpinBox>(&widget, "SpinTrim");
        trim->setRange(-50, 50);
        speedEdit = Add<QLineEdit>(&widget, "EditSpeed1");
        speed1 = Add<UpDown>(&widget, "UpDownSpeed1");
        speed1->SetRange(0, 100);
        speed1->SetAssociate(speedEdit);
        tenths = Add<QLineEdit>(&widget, "EditTenths");
        shown = Add<QLabel>(&widget, "LabelCount");
        on = Add<QCheckBox>(&widget, "CheckOn");
        port = Add<QComboBox>(&widget, "ComboPort");
        port->addItems({"P1", "P2", "P3"});
        // Combo value lists map item index to stored value: Mode items 0, 1 and 2 store 0, 2 and
        // 5. Decimals(1) scales by ten, so 125 shows as "12.5". Count is bound to both an edit and
        // a label.
        binding = std::make_unique<ControlBinding>(&widget, FormLayout(), std::vector<Binding>{
            bind::Number("EditCount", "Count").Label(QStringLiteral("Label count")),
            bind::Hex("EditMask", "Mask", 4),
            bind::Bit("CheckA", "Flags", 0x0001),
            bind::Bit("CheckNotB", "Flags", 0x0030).Inverted(),
            bind::Combo("ComboMode", "Mode", {0, 2, 5}),
            bind::Radio({"RadioLeft", "RadioRight"}, "Side"),
            bind::Text("EditName", "Name"),
            bind::Number("SpinTrim", "Trim"),
            bind::Number("UpDownSpeed1", "Speed").At(1),
            bind::Number("EditTenths", "Tenths").Decimals(1),
            bind::Number("LabelCount", "Count"),
            bind::Flag("CheckOn", "On"),
            bind::Combo("ComboPort", "Port", {1, 2, 3}).Fallback(0),
        });
    }
};

RecordImage PatternRecord()
{
    // Every byte starts as 0xA0 plus its offset, so a byte that gather should leave alone still
    // shows its own pattern afterwards.
    RecordImage rec(FormLayout());
    for (int i = 0; i < rec.Size(); ++i)
        rec.Data()[i] = uint8_t(0xA0 + i);
    // Mask is left at its pattern bytes 0xA4 and 0xA5, which read as the U16 0xA5A4 and show as
    // "A5A4".
    rec.Set("Count", 250);
    // 0x00F0 has bit 0 clear, so CheckA is off. Bits 0x30 are set, so the inverted box is off too.
    rec.Set("Flags", 0x00F0);
    rec.Set("Mode", 2);
    rec.Set("Side", 1);
    rec.SetText("Name", "Roll");
    rec.Set("Trim", -7);
    rec.Set("Speed", 42, 1);
    rec.Set("Tenths", 125);
    rec.Set("On", 1);
    rec.Set("Port", 3);
    return rec;
}

TEST(ControlBinding, ShowFillsEveryControlWithItsSignalsBlocked)
{
    Form form;
    ASSERT_TRUE(form.binding->Problem().isEmpty()) << form.binding->Problem().toStdString();
    // Each spy must stay at zero: Show fills controls with their signals blocked and never emits
    // UserEdited.
    QSignalSpy text(form.count, &QLineEdit::textChanged);
    QSignalSpy toggled(form.bitA, &QCheckBox::toggled);
    QSignalSpy combo(form.mode, &QComboBox::currentIndexChanged);
    QSignalSpy spin(form.trim, &QSpinBox::valueChanged);
    QSignalSpy edited(form.binding.get(), &ControlBinding::UserEdited);

    const RecordImage rec = PatternRecord();
    form.binding->Show(rec);
    EXPECT_EQ(form.count->text(), "250");
    EXPECT_EQ(form.shown->text(), "250");
    EXPECT_EQ(form.mask->text(), "A5A4");
    EXPECT_FALSE(form.bitA->isChecked());
    EXPECT_FALSE(form.notB->isChecked()) << "inverted: the mask's bits are set";
    EXPECT_EQ(form.mode->currentIndex(), 1);
    EXPECT_TRUE(form.right->isChecked());
    EXPECT_EQ(form.name->text(), "Roll");
    EXPECT_EQ(form.name->maxLength(), 7);
    EXPECT_EQ(form.trim->value(), -7);
    EXPECT_EQ(form.speed1->Position(), 42);
    EXPECT_EQ(form.tenths->text(), "12.5");
    EXPECT_EQ(text.count() + toggled.count() + combo.count() + spin.count(), 0);
    EXPECT_EQ(edited.count(), 0);

    // Nothing touched: gathering gives the record back byte for byte.
    RecordImage back = rec;
    form.binding->Gather(back);
    EXPECT_EQ(back.Bytes(), rec.Bytes());
}

TEST(ControlBinding, GatherWritesOnlyTheBoundFields)
{
    Form form;
    const RecordImage rec = PatternRecord();
    form.binding->Show(rec);
    form.count->setText("999");
    // A 0x prefix and lowercase digits are accepted for a hex field.
    form.mask->setText("0x00ff");
    form.bitA->setChecked(true);
    form.notB->setChecked(true);
    form.mode->setCurrentIndex(2);
    form.left->setChecked(true);
    form.name->setText("Label");
    form.trim->setValue(-50);
    form.speed1->SetPosition(7);
    form.tenths->setText("3.14");

    RecordImage out = rec;
    // Count comes out as 999, not the label's "250", so labels bound to a field are shown but
    // never gathered.
    form.binding->Gather(out);
    RecordImage expected = rec;
    expected.Set("Count", 999);
    expected.Set("Mask", 0x00FF);
    expected.Set("Flags", 0x00C1); // bit 0 set, 0x30 cleared, the rest kept
    expected.Set("Mode", 5);
    expected.Set("Side", 0);
    expected.SetText("Name", "Label");
    expected.Set("Trim", -50);
    expected.Set("Speed", 7, 1);
    // "3.14" at one decimal stores 31, since only the first decimal is kept.
    expected.Set("Tenths", 31);
    EXPECT_EQ(out.Bytes(), expected.Bytes()) << "Speed element 0 and bytes 26..31 untouched";
}

TEST(ControlBinding, AValueAControlCannotShowStaysUntilTheUserEditsIt)
{
    Form form;
    RecordImage rec = PatternRecord();
    // Each of these values lies outside what its control can represent.
    rec.Set("Mode", 3);     // no item stands for 3
    rec.Set("Side", 9);     // no button
    rec.Set("Trim", 300);   // outside the spin box
    rec.Set("Speed", 500, 1); // outside the up-down
    form.binding->Show(rec);
    EXPECT_EQ(form.mode->currentIndex(), -1);
    EXPECT_FALSE(form.left->isChecked());
    EXPECT_FALSE(form.right->isChecked());

    RecordImage out = rec;
    form.binding->Gather(out);
    // Values a control could not show are kept by gather, not replaced by the control's empty or
    // clamped state.
    EXPECT_EQ(out.Bytes(), rec.Bytes()) << "opening and closing changes nothing";

    // The user picks an item: now the combo's value is stored.
    form.mode->setCurrentIndex(0);
    // Only a user-style activation marks the combo edited. setCurrentIndex alone would not make
    // gather store its value.
    emit form.mode->activated(0);
    EXPECT_TRUE(form.binding->Edited("ComboMode"));
    form.left->click();
    form.binding->Gather(out);
    EXPECT_EQ(out.Get("Mode"), 0);
    EXPECT_EQ(out.Get("Side"), 0);
    // Trim stays 300 because the spin box was never edited.
    EXPECT_EQ(out.Get("Trim"), 300);

    // A combo with no selection never writes -1.
    form.binding->Show(PatternRecord());
    form.mode->setCurrentIndex(-1);
    emit form.mode->activated(-1);
    form.binding->Gather(out);
    // Mode keeps the 0 already in out: an unselected combo leaves the field alone.
    EXPECT_EQ(out.Get("Mode"), 0);
}

TEST(ControlBinding, FlagsStoreOneOrZeroAndAFallbackItemStandsForMissingValues)
{
    Form form;
    RecordImage rec = PatternRecord();
    // Any nonzero value checks the flag box, and it is gathered back as 1.
    rec.Set("On", 5);
    // 99 has no item, so the fallback item at index 0 is shown and then stored as its value, 1.
    rec.Set("Port", 99);
    form.binding->Show(rec);
    EXPECT_TRUE(form.on->isChecked());
    EXPECT_EQ(form.port->currentIndex(), 0) << "a value with no item shows the fallback item";
    RecordImage out = rec;
    form.binding->Gather(out);
    EXPECT_EQ(out.Get("On"), 1);
    EXPECT_EQ(out.Get("Port"), 1) << "and stores it";
    form.on->setChecked(false);
    form.port->setCurrentIndex(-1);
    form.binding->Gather(out);
    EXPECT_EQ(out.Get("On"), 0);
    EXPECT_EQ(out.Get("Port"), 1) << "no selection stores the fallback item's value";
}

TEST(ControlBinding, MaskedCombosAndLeadingNumbers)
{
    QWidget form;
    new QVBoxLayout(&form);
    auto* mode = Add<QComboBox>(&form, "ComboMode");
    mode->addItems({"off", "one", "three"});
    auto* count = Add<QLineEdit>(&form, "EditCount");
    // Without a value list, a combo's item index is its value. Masked(0x03) limits it to the low
    // two bits: 0xF1 AND 3 is 1, so item 1 is shown.
    ControlBinding binding(&form, FormLayout(), {
        bind::Combo("ComboMode", "Mode").Masked(0x03),
        bind::Number("EditCount", "Count").Leading(),
    });
    RecordImage rec(FormLayout());
    rec.Set("Mode", 0xF1);
    rec.Set("Count", 5);
    binding.Show(rec);
    EXPECT_EQ(mode->currentIndex(), 1) << "value AND 3";
    mode->setCurrentIndex(2);
    count->setText("12 mm");
    // Item 2 is merged into the bits outside the mask: (0xF1 & ~3) | 2 is 0xF2. Leading() reads
    // the 12 at the start of "12 mm".
    ASSERT_TRUE(binding.Apply(rec));
    EXPECT_EQ(rec.Get("Mode"), 0xF2) << "the bits outside the mask stay";
    EXPECT_EQ(rec.Get("Count"), 12);
    // 3 fits the mask but there is no item 3, so nothing is selected and gather keeps the 3.
    rec.Set("Mode", 0x03);
    binding.Show(rec);
    EXPECT_EQ(mode->currentIndex(), -1);
    binding.Gather(rec);
    EXPECT_EQ(rec.Get("Mode"), 3) << "no item for 3: kept, never -1";
    count->setText("mm");
    // The scripted UI must exist before Validate, so the message for "mm", which has no leading
    // number, goes to it.
    ScriptedUi ui;
    EXPECT_FALSE(binding.Validate());
}

TEST(ControlBinding, ABadNumberIsRefusedWithItsFieldNamed)
{
    struct Case {
        const char* control;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"EditCount", "12x", "Label count: enter a number from 1 to 1000."},
        {"EditCount", "1001", "Label count: enter a number from 1 to 1000."},
        {"EditCount", "", "Label count: enter a number from 1 to 1000."},
        {"EditMask", "1FFFF", "Mask: enter a hexadecimal number from 0 to FFFF."},
        {"EditMask", "-1", "Mask: enter a hexadecimal number from 0 to FFFF."},
        {"EditTenths", "1,5", "Tenths: enter a number from 0.0 to 6553.5."},
    };
    // Each case gets a fresh form and a fresh message collector, so one case's message or edit
    // cannot show up in the next.
    for (const Case& c : cases) {
        ScriptedUi ui;
        Form form;
        const RecordImage rec = PatternRecord();
        form.binding->Show(rec);
        auto* edit = form.widget.findChild<QLineEdit*>(c.control);
        edit->setText(c.text);
        RecordImage out = rec;
        // One bad field makes Apply fail as a whole: none of the other fields is written.
        EXPECT_FALSE(form.binding->Apply(out)) << c.control << " " << c.text;
        // The message uses the Label text when one is given, otherwise the field name. Without a
        // Range, the bounds come from the type, and one decimal turns the U16 limit 65535 into
        // 6553.5. Numbers with decimals refuse a comma.
        EXPECT_EQ(ui.Messages(), QStringList{QString::fromLatin1(c.message)}) << c.text;
        EXPECT_EQ(out.Bytes(), rec.Bytes()) << "nothing written";
    }
    ScriptedUi ui;
    Form form;
    form.binding->Show(PatternRecord());
    // Surrounding spaces are trimmed, and the value passes without a message.
    form.count->setText(" 17 ");
    RecordImage out = PatternRecord();
    EXPECT_TRUE(form.binding->Apply(out));
    EXPECT_EQ(out.Get("Count"), 17);
    EXPECT_TRUE(ui.Messages().isEmpty());
}

TEST(ControlBinding, EnablingGroupsFollowTheControlsAsTheUserSetsThem)
{
    Form form;
    // The rule is evaluated on a record built from the controls. Pattern Flags has bit 0 clear, so
    // both controls start disabled after Show.
    form.binding->AddEnableGroup({"EditName", "SpinTrim"}, [](const RecordImage& r) { return (r.Get("Flags") & 1) != 0; });
    EXPECT_TRUE(form.binding->Problem().isEmpty());
    form.binding->Show(PatternRecord());
    EXPECT_FALSE(form.name->isEnabled());
    EXPECT_FALSE(form.trim->isEnabled());
    QSignalSpy edited(form.binding.get(), &ControlBinding::UserEdited);
    // The user's click makes the rule run again at once, enabling the group. UserEdited is emitted
    // once and carries the control's name.
    form.bitA->click();
    EXPECT_TRUE(form.name->isEnabled());
    EXPECT_TRUE(form.trim->isEnabled());
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.first().first().toString(), "CheckA");
}

// Reals in line edits: shown with at most three decimals; a typed decimal comma
// becomes a point in the edit too; text that holds no number keeps the field.
const RecordLayout& RealLayout()
{
    // Limit is an 8-byte real at 0 and Gain a 4-byte real at 8, in a 12-byte record.
    static const RecordLayout layout("Limits", 12, {field::F64("Limit", 0), field::F32("Gain", 8)});
    return layout;
}

struct RealForm {
    QWidget widget;
    QLineEdit* limit;
    QLineEdit* gain;
    QLabel* shown;
    std::unique_ptr<ControlBinding> binding;
    RealForm()
    {
        new QVBoxLayout(&widget);
        limit = Add<QLineEdit>(&widget, "EditLimit");
        gain = Add<QLineEdit>(&widget, "EditGain");
        shown = Add<QLabel>(&widget, "LabelLimit");
        binding = std::make_unique<ControlBinding>(&widget, RealLayout(), std::vector<Binding>{
            bind::Real("EditLimit", "Limit"),
            bind::Real("EditGain", "Gain"),
            bind::Real("LabelLimit", "Limit", 1),
        });
    }
};

struct RealShowCase {
    double value;
    const char* edit;
    const char* label;
};

TEST(ControlBinding, RealsAreShownWithAtMostTheirDecimals)
{
    RealForm form;
    ASSERT_TRUE(form.binding->Problem().isEmpty()) << form.binding->Problem().toStdString();
    // Trailing zeros are dropped and the value is rounded to the decimals allowed. -0.0001 shows
    // as "0", not "-0", and 9.999 at one decimal shows "10".
    const RealShowCase cases[] = {
        {1.5, "1.5", "1.5"},          {10, "10", "10"},           {-327.68, "-327.68", "-327.7"},
        {1.23456, "1.235", "1.2"},    {-0.0001, "0", "0"},        {655360, "655360", "655360"},
        {9.999, "9.999", "10"},
    };
    for (const RealShowCase& c : cases) {
        RecordImage rec(RealLayout());
        rec.SetReal("Limit", c.value);
        form.binding->Show(rec);
        EXPECT_EQ(form.limit->text(), c.edit) << c.value;
        EXPECT_EQ(form.shown->text(), c.label) << c.value;
    }
}

struct RealTypedCase {
    const char* typed;
    // The edits' text is compared after Apply, which shows how the comma was rewritten.
    const char* written; // the edit's text after the gather
    double limit;        // the 8-byte field
    double gain;         // the 4-byte field
};

TEST(ControlBinding, TypedRealsTakeAPointForTheFirstCommaAndKeepTheFieldWithoutANumber)
{
    ScriptedUi ui;
    constexpr double kOld = 7.25;
    const RealTypedCase cases[] = {
        {"1,5", "1.5", 1.5, 1.5},
        {"-1,5e2", "-1.5e2", -150, -150},
        {"1,2,3", "1.2,3", 1.2, double(1.2f)},
        {" 2.25 kg", " 2.25 kg", 2.25, 2.25},
        {"0.1", "0.1", 0.1, double(0.1f)},
        {"655360,123", "655360.123", 655360.123, 655360.125},
        {"abc", "abc", kOld, kOld},
        {"", "", kOld, kOld},
        {",", ".", kOld, kOld},
    };
    for (const RealTypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        RealForm form;
        RecordImage rec(RealLayout());
        rec.SetReal("Limit", kOld);
        rec.SetReal("Gain", kOld);
        form.binding->Show(rec);
        form.limit->setText(QString::fromLatin1(c.typed));
        form.gain->setText(QString::fromLatin1(c.typed));
        EXPECT_TRUE(form.binding->Apply(rec));
        EXPECT_EQ(form.limit->text(), c.written);
        EXPECT_EQ(form.gain->text(), c.written);
        EXPECT_EQ(rec.Real("Limit"), c.limit);
        EXPECT_EQ(rec.Real("Gain"), c.gain);
    }
    EXPECT_TRUE(ui.Messages().isEmpty()) << "no number is no message";
}

TEST(ControlBinding, ARealBeingTypedIsNotRewrittenByTheEnablingRules)
{
    RealForm form;
    // The gain is enabled only while Limit is above 1. The empty record's Limit of 0 disables it
    // at Show.
    form.binding->AddEnableGroup({"EditGain"}, [](const RecordImage& r) { return r.Real("Limit") > 1; });
    RecordImage rec(RealLayout());
    form.binding->Show(rec);
    EXPECT_FALSE(form.gain->isEnabled());
    form.limit->clear();
    // Typed keys keep the comma in the edit, yet the rule already reads 1.5, above 1, and enables
    // the gain.
    QTest::keyClicks(form.limit, "1,5");
    EXPECT_EQ(form.limit->text(), "1,5");
    EXPECT_TRUE(form.gain->isEnabled());
}

} // namespace
