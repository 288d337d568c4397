/*
 * Binds named controls of a form to fields of a record layout. The bind factories build Binding
 * rows. The constructor resolves each row's field and widgets by object name, records a problem
 * text for any mismatch, and connects the controls' edit signals. Show writes a RecordImage into
 * the controls with signals blocked and notes rows whose value could not be displayed. Validate
 * checks typed numbers, Gather writes the controls back, and Apply does both in that order. Enable
 * groups re-run their rules on a scratch copy gathered from the controls whenever a record is
 * shown or a row is edited.
 */
#include "platform/ControlBinding.h"

#include "platform/TextFile.h"
#include "platform/TypedNumber.h"
#include "platform/UiService.h"
#include "platform/UpDown.h"
#include "platform/ValueText.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace bind {

namespace {
// Fills the members every factory shares; each factory below then sets only its own extra member.
Binding Row(const char* control, std::string_view field, Conversion conversion)
{
    Binding b;
    b.control = QString::fromLatin1(control);
    b.field = field;
    b.conversion = conversion;
    return b;
}
} // namespace

Binding Number(const char* control, std::string_view field) { return Row(control, field, Conversion::Number); }

// digits is the minimum width of the hex text, padded on the left with zeros.
Binding Hex(const char* control, std::string_view field, int digits)
{
    Binding b = Row(control, field, Conversion::Hex);
    b.digits = digits;
    return b;
}

// A zero mask makes Resolve reject the row as not fitting its control.
Binding Bit(const char* control, std::string_view field, uint32_t mask)
{
    Binding b = Row(control, field, Conversion::Bit);
    b.mask = mask;
    return b;
}

Binding Flag(const char* control, std::string_view field) { return Row(control, field, Conversion::Flag); }

// An empty values list makes the item index itself the value.
Binding Combo(const char* control, std::string_view field, std::vector<int64_t> values)
{
    Binding b = Row(control, field, Conversion::Combo);
    b.values = std::move(values);
    return b;
}

// The first button's name stands as the row's control, which names the row in messages and in
// Edited; an empty list leaves it empty.
Binding Radio(const QStringList& buttons, std::string_view field, std::vector<int64_t> values)
{
    Binding b = Row("", field, Conversion::Radio);
    b.control = buttons.value(0);
    b.buttons = buttons;
    b.values = std::move(values);
    return b;
}

// A width above zero caps the edit's length below the field's room; zero or less keeps the field's
// room.
Binding Text(const char* control, std::string_view field, int width)
{
    Binding b = Row(control, field, Conversion::Text);
    b.width = width;
    return b;
}

// The decimals go into digits, which ShowRow passes to MaxDecimalsText.
Binding Real(const char* control, std::string_view field, int decimals)
{
    Binding b = Row(control, field, Conversion::Real);
    b.digits = decimals;
    return b;
}

// A cell row is a Number row aimed at one grid cell; a cellRow of zero or more is what makes
// Resolve demand a QTableWidget.
Binding Cell(const char* grid, std::string_view field, int row, int column)
{
    Binding b = Row(grid, field, Conversion::Number);
    b.cellRow = row;
    b.cellColumn = column;
    return b;
}

// When gathering, a ticked box keeps only view.keep of the word and sets the view's lo..hi bits to
// 1 if they read zero; an unticked box clears the word.
Binding Enable(const char* control, std::string_view field, const FieldView& view)
{
    Binding b = Row(control, field, Conversion::Enable);
    b.view = view;
    return b;
}

} // namespace bind

namespace {

// Takes the length from the view, so the name need not be null-terminated.
QString NameOf(std::string_view name) { return QString::fromLatin1(name.data(), qsizetype(name.size())); }

// A row's own range, when set, replaces the field's limits both for parsing and for the error
// message.
int64_t Lowest(const Binding& b, const RecordField& f) { return b.hasRange ? b.min : f.Lowest(); }
int64_t Highest(const Binding& b, const RecordField& f) { return b.hasRange ? b.max : f.Highest(); }

// What a Hex row shows: the element's bytes as an unsigned number.
uint64_t AsUnsigned(int64_t value, const RecordField& f)
{
    // Masks the value to the field's width in bytes: for a 2-byte field, -1 becomes 0xFFFF.
    return uint64_t(value) & ((uint64_t(1) << (8 * f.width)) - 1);
}

// Ten to the power of decimals: Scale(3) is 1000, so a stored 12345 with three decimals shows as
// 12.345.
int64_t Scale(int decimals)
{
    int64_t s = 1;
    for (int i = 0; i < decimals; ++i)
        s *= 10;
    return s;
}

QString NumberText(const Binding& b, const RecordField& f, int64_t value)
{
    // Hex text is upper case and zero-padded to digits characters: -1 in a 1-byte field with
    // digits 2 shows FF.
    if (b.conversion == Conversion::Hex)
        return QString::number(AsUnsigned(value, f), 16).toUpper().rightJustified(b.digits, QLatin1Char('0'));
    if (b.digits > 0)
        return QString::number(double(value) / double(Scale(b.digits)), 'f', b.digits);
    return QString::number(value);
}

// The value of a number's text, or nothing when it is not a number.
std::optional<int64_t> NumberFromText(const Binding& b, const RecordField& f, QString text)
{
    text = text.trimmed();
    bool ok = false;
    if (b.conversion == Conversion::Hex) {
        // The hex text may not exceed the field's all-ones value. For a 1-byte signed field, FF
        // reads as 255; its top bit is set, so the result is 255 - 256 = -1.
        const std::optional<uint64_t> raw = WholeHexNumber(text, AsUnsigned(-1, f));
        if (!raw)
            return std::nullopt;
        // A signed field takes the bytes' two's complement.
        if (f.kind == FieldKind::Signed && *raw >> (8 * f.width - 1))
            return int64_t(*raw) - (int64_t(1) << (8 * f.width));
        return int64_t(*raw);
    }
    // Decimal text is read in the C locale, so a point, not a comma, separates the fraction.
    // Non-finite values and magnitudes past 1e15 are refused before scaling, and the product is
    // rounded to the nearest integer: 12.3 with two decimals gives 1230.
    if (b.digits > 0) {
        const double v = QLocale::c().toDouble(text, &ok);
        if (!ok || !std::isfinite(v) || std::fabs(v) > 1e15)
            return std::nullopt;
        return std::llround(v * double(Scale(b.digits)));
    }
    // The number the text starts with, as a C scan does, of its first twenty characters.
    if (b.leading)
        return LeadingWholeNumber(QStringView(text).left(20));
    return WholeNumber(text);
}

// Unchecks every button of a radio group (an exclusive group keeps one checked otherwise).
void UncheckAll(const std::vector<QPointer<QWidget>>& widgets)
{
    for (const QPointer<QWidget>& w : widgets) {
        auto* button = qobject_cast<QAbstractButton*>(w.data());
        if (!button)
            continue;
        QButtonGroup* group = button->group();
        const bool groupExclusive = group && group->exclusive();
        const bool autoExclusive = button->autoExclusive();
        // Exclusivity is lifted for the uncheck and restored right after, because both an
        // exclusive group and auto-exclusive buttons refuse to uncheck their last checked button.
        if (groupExclusive)
            group->setExclusive(false);
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(autoExclusive);
        if (groupExclusive)
            group->setExclusive(true);
    }
}

// The item or button standing for a value, or -1.
int ChoiceFor(const Binding& b, int64_t value, int choices)
{
    // Without a values list, the value is the index itself and must lie within 0..choices-1. With
    // a list, the first matching entry wins, and entries past the control's count are never
    // chosen: values {5, 9} with value 9 gives 1.
    if (b.values.empty())
        return value >= 0 && value < choices ? int(value) : -1;
    for (size_t i = 0; i < b.values.size() && int(i) < choices; ++i)
        if (b.values[i] == value)
            return int(i);
    return -1;
}

// The reverse of ChoiceFor: a negative choice, or one past the values list, yields nothing, and
// the field is then left alone.
std::optional<int64_t> ValueOfChoice(const Binding& b, int choice)
{
    if (choice < 0)
        return std::nullopt;
    if (b.values.empty())
        return choice;
    if (size_t(choice) >= b.values.size())
        return std::nullopt;
    return b.values[size_t(choice)];
}

// A grid cell that is there (rows cut from the grid keep their elements as they are).
bool HasCell(const Binding& b, QWidget* w)
{
    auto* grid = qobject_cast<QTableWidget*>(w);
    return grid && b.cellRow >= 0 && b.cellRow < grid->rowCount() && b.cellColumn < grid->columnCount();
}

bool TextKind(const RecordField& f) { return f.kind == FieldKind::Text || f.kind == FieldKind::Chars || f.kind == FieldKind::Utf16; }

// Characters a Text row's field holds.
int TextRoom(const RecordField& f)
{
    switch (f.kind) {
    case FieldKind::Text: return f.width - 1;
    case FieldKind::Utf16: return f.width / 2 - 1;
    default: return f.width;
    }
}

} // namespace

// The per-row vectors are sized before Resolve, which indexes them by row. WatchEdits runs
// afterwards, so rows that Resolve left without a field get no connections. A problem only asserts
// in debug builds; otherwise the row is simply skipped.
ControlBinding::ControlBinding(QWidget* form, const RecordLayout& layout, std::vector<Binding> rows, QObject* parent)
    : QObject(parent), m_form(form), m_layout(&layout), m_rows(std::move(rows))
{
    m_fields.assign(m_rows.size(), nullptr);
    m_widgets.resize(m_rows.size());
    m_unshown.assign(m_rows.size(), false);
    m_edited.assign(m_rows.size(), false);
    Resolve(form);
    Q_ASSERT_X(m_problem.isEmpty(), "ControlBinding", qPrintable(m_problem));
    for (size_t i = 0; i < m_rows.size(); ++i)
        WatchEdits(i);
}

// Each mismatch overwrites m_problem, so only the last one found remains. A bad element index or
// field kind still keeps the field. Only a missing field, a missing control or a control of the
// wrong class leaves m_fields null, and that makes every later pass skip the row.
void ControlBinding::Resolve(QWidget* form)
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Binding& b = m_rows[i];
        const RecordField* f = m_layout->Find(b.field);
        const QString fieldName = NameOf(b.field);
        if (!f) {
            m_problem = QStringLiteral("no field %1 for %2").arg(fieldName, b.control);
            continue;
        }
        if (b.index < 0 || b.index >= f->count)
            m_problem = QStringLiteral("%1 has no element %2").arg(fieldName).arg(b.index);
        // Real rows need a real field and Text rows a text-kind field; every other conversion
        // needs a number field.
        const bool fieldFits = b.conversion == Conversion::Real
                                   ? f->IsReal()
                                   : (b.conversion == Conversion::Text) == TextKind(*f) &&
                                         (b.conversion == Conversion::Text || f->IsNumber());
        if (!fieldFits)
            m_problem = QStringLiteral("%1 cannot be shown by %2").arg(fieldName, b.control);
        m_fields[i] = f;
        const QStringList names = b.conversion == Conversion::Radio ? b.buttons : QStringList{b.control};
        for (const QString& name : names) {
            QWidget* w = form ? form->findChild<QWidget*>(name) : nullptr;
            if (!w) {
                m_problem = QStringLiteral("no control %1 for %2").arg(name, fieldName);
                continue;
            }
            m_widgets[i].push_back(w);
        }
        // If any named control is missing, the whole row is dropped, including the radio buttons
        // that were found.
        if (m_widgets[i].size() != size_t(names.size())) {
            m_fields[i] = nullptr;
            continue;
        }
        QWidget* w = m_widgets[i].front();
        bool fits = false;
        switch (b.conversion) {
        case Conversion::Number:
            fits = b.cellRow >= 0 ? qobject_cast<QTableWidget*>(w) != nullptr
                                  : qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QSpinBox*>(w) ||
                                        qobject_cast<UpDown*>(w) || qobject_cast<QAbstractSlider*>(w);
            break;
        case Conversion::Hex:
        case Conversion::Text:
        case Conversion::Real: fits = qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w); break;
        case Conversion::Bit: fits = qobject_cast<QAbstractButton*>(w) && b.mask != 0; break;
        case Conversion::Flag:
        case Conversion::Enable: fits = qobject_cast<QAbstractButton*>(w); break;
        case Conversion::Combo: fits = qobject_cast<QComboBox*>(w); break;
        case Conversion::Radio:
            fits = std::all_of(m_widgets[i].begin(), m_widgets[i].end(),
                               [](const QPointer<QWidget>& x) { return qobject_cast<QAbstractButton*>(x.data()); });
            break;
        }
        if (!fits) {
            m_problem = QStringLiteral("%1 is not a control for %2").arg(b.control, fieldName);
            m_fields[i] = nullptr;
            continue;
        }
        // The edit's maximum length is set only here, once, from the field's room.
        if (b.conversion == Conversion::Text)
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                edit->setMaxLength(b.width > 0 ? std::min(b.width, TextRoom(*f)) : TextRoom(*f));
    }
}

// Line edits, combos and buttons are watched through user-only signals. Spin boxes, up-downs and
// sliders use value signals, which ShowRow blocks while it writes, so only user changes reach
// OnEdited.
void ControlBinding::WatchEdits(size_t row)
{
    if (!m_fields[row])
        return;
    for (const QPointer<QWidget>& w : m_widgets[row]) {
        if (auto* edit = qobject_cast<QLineEdit*>(w.data()))
            connect(edit, &QLineEdit::textEdited, this, [this, row] { OnEdited(row); });
        else if (auto* combo = qobject_cast<QComboBox*>(w.data()))
            connect(combo, &QComboBox::activated, this, [this, row] { OnEdited(row); });
        else if (auto* button = qobject_cast<QAbstractButton*>(w.data()))
            connect(button, &QAbstractButton::clicked, this, [this, row] { OnEdited(row); });
        else if (auto* spin = qobject_cast<QSpinBox*>(w.data()))
            connect(spin, &QSpinBox::valueChanged, this, [this, row] { OnEdited(row); });
        else if (auto* updown = qobject_cast<UpDown*>(w.data()))
            connect(updown, &UpDown::Changed, this, [this, row] { OnEdited(row); });
        else if (auto* slider = qobject_cast<QAbstractSlider*>(w.data()))
            connect(slider, &QAbstractSlider::valueChanged, this, [this, row] { OnEdited(row); });
    }
}

// Marks the row so it is gathered even if Show could not display its value, then refreshes the
// enable groups and reports the row's control name.
void ControlBinding::OnEdited(size_t row)
{
    m_edited[row] = true;
    UpdateEnabled();
    emit UserEdited(m_rows[row].control);
}

// Clears every edit mark and records which rows could not show their value. m_shown keeps a copy
// of the record as the base UpdateEnabled gathers into.
void ControlBinding::Show(const RecordImage& record)
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_edited[i] = false;
        m_unshown[i] = m_fields[i] && !ShowRow(i, record);
    }
    m_shown = record;
    UpdateEnabled();
}

// Returns false when the control cannot display the value; the row then stays out of gathering
// until the user edits it.
bool ControlBinding::ShowRow(size_t row, const RecordImage& record)
{
    const Binding& b = m_rows[row];
    const RecordField& f = *m_fields[row];
    const auto& widgets = m_widgets[row];
    // Every control's signals are blocked for the whole function, so setting values never looks
    // like a user edit. The blockers release when the vector goes out of scope.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (const QPointer<QWidget>& w : widgets)
        blockers.push_back(std::make_unique<QSignalBlocker>(w.data()));
    QWidget* w = widgets.front();

    if (b.conversion == Conversion::Text || b.conversion == Conversion::Real) {
        const QString text = b.conversion == Conversion::Real ? MaxDecimalsText(ReadReal(record.Data(), f, b.index), b.digits)
                             : f.kind == FieldKind::Utf16     ? ReadUtf16(record.Data(), f, b.index)
                                                              : FromAnsi(ReadText(record.Data(), f, b.index));
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
        return true;
    }

    const int64_t raw = record.Get(f, b.index);
    // Hex rows show the raw element; every other row shows it through its view.
    const int64_t value = b.conversion == Conversion::Hex ? raw : ViewShown(b.view, raw);
    switch (b.conversion) {
    case Conversion::Number:
    case Conversion::Hex:
        if (auto* grid = qobject_cast<QTableWidget*>(w)) {
            // A cell outside the grid is skipped but still counts as shown.
            if (b.cellRow < grid->rowCount() && b.cellColumn < grid->columnCount()) {
                if (!grid->item(b.cellRow, b.cellColumn))
                    grid->setItem(b.cellRow, b.cellColumn, new QTableWidgetItem);
                grid->item(b.cellRow, b.cellColumn)->setText(NumberText(b, f, value));
            }
        } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            // An out-of-range value leaves the spin box as it was and marks the row unshown.
            if (value < spin->minimum() || value > spin->maximum())
                return false;
            spin->setValue(int(value));
        } else if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
            // A track bar: a position outside its range is not shown and stays in the record.
            if (value < slider->minimum() || value > slider->maximum())
                return false;
            slider->setValue(int(value));
        } else if (auto* updown = qobject_cast<UpDown*>(w)) {
            // An up-down shows the clamped position but still reports the value as unshown: 300 on
            // a 0..255 up-down shows 255 and returns false.
            const bool fits = value >= updown->Min() && value <= updown->Max();
            updown->SetPosition(int(std::clamp<int64_t>(value, updown->Min(), updown->Max())));
            return fits;
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            edit->setText(NumberText(b, f, value));
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(NumberText(b, f, value));
        }
        return true;
    case Conversion::Bit: {
        // A box is ticked only when every mask bit is set, or, when inverted, only when none is:
        // mask 0x30 with value 0x10 leaves it unticked either way.
        const uint32_t bits = uint32_t(value) & b.mask;
        static_cast<QAbstractButton*>(w)->setChecked(b.inverted ? bits == 0 : bits == b.mask);
        return true;
    }
    case Conversion::Flag:
        // Any non-zero value is shown ticked; KeepIfInvalid: one other than 1 is kept unless the user clicks.
        static_cast<QAbstractButton*>(w)->setChecked(value != 0);
        return !b.keepInvalid || value == 0 || value == 1;
    case Conversion::Enable: static_cast<QAbstractButton*>(w)->setChecked(value != 0); return true;
    case Conversion::Combo: {
        auto* combo = static_cast<QComboBox*>(w);
        // With a comboMask, only the masked bits are matched against the items.
        const int item = ChoiceFor(b, b.comboMask ? value & b.comboMask : value, combo->count());
        // An unmatched value with a fallback shows the fallback item and counts as shown, so
        // Gather later writes the fallback's value.
        if (item < 0 && b.fallback >= 0) {
            combo->setCurrentIndex(b.fallback);
            return true;
        }
        combo->setCurrentIndex(item);
        return item >= 0;
    }
    case Conversion::Radio: {
        int choice = ChoiceFor(b, value, int(widgets.size()));
        if (choice < 0 && b.fallback >= 0 && b.fallback < int(widgets.size()))
            choice = b.fallback;
        // With no match and no fallback, every button is cleared and the row stays out of
        // gathering.
        if (choice < 0) {
            UncheckAll(widgets);
            return false;
        }
        static_cast<QAbstractButton*>(widgets[size_t(choice)].data())->setChecked(true);
        return true;
    }
    case Conversion::Text:
    case Conversion::Real: break;
    }
    return true;
}

// Spin boxes, up-downs and sliders give their value with no check against the row's range. Line
// edits and grid cells are parsed from their text and must fall within Lowest..Highest, else
// nothing. Labels give nothing.
std::optional<int64_t> ControlBinding::ParsedNumber(size_t row) const
{
    const Binding& b = m_rows[row];
    const RecordField& f = *m_fields[row];
    QWidget* w = m_widgets[row].front();
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        return spin->value();
    if (auto* updown = qobject_cast<UpDown*>(w))
        return updown->Position();
    if (auto* slider = qobject_cast<QAbstractSlider*>(w))
        return slider->value();
    if (!qobject_cast<QLineEdit*>(w) && !HasCell(b, w))
        return std::nullopt; // a label only shows
    const std::optional<int64_t> v = NumberFromText(b, f, TypedText(m_rows[row]));
    if (!v || *v < Lowest(b, f) || *v > Highest(b, f))
        return std::nullopt;
    return v;
}

// Passes touch as true, so Real edits get their comma rewritten as a point in the control as well.
void ControlBinding::Gather(RecordImage& record) const
{
    GatherRows(record, true);
}

// Rows that Show could not display are skipped unless the user edited them, so the record keeps
// its original value for them.
void ControlBinding::GatherRows(RecordImage& record, bool touch) const
{
    // A word's enable box last: it clears or completes what its parts stored.
    for (const bool enables : {false, true})
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_fields[i] && !(m_unshown[i] && !m_edited[i]) && (m_rows[i].conversion == Conversion::Enable) == enables)
                GatherRow(i, record, touch);
}

void ControlBinding::GatherRow(size_t row, RecordImage& record, bool touch) const
{
    const Binding& b = m_rows[row];
    const RecordField& f = *m_fields[row];
    const auto& widgets = m_widgets[row];
    QWidget* w = widgets.front();
    switch (b.conversion) {
    case Conversion::Number:
    case Conversion::Hex:
        // Text that is unparsable or out of range leaves the element unchanged; Validate is what
        // reports it. Non-hex values go through ViewStored together with the element's current
        // value.
        if (const auto v = ParsedNumber(row))
            record.Set(f, b.conversion == Conversion::Hex ? *v : ViewStored(b.view, record.Get(f, b.index), *v), b.index);
        break;
    case Conversion::Text:
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (f.kind == FieldKind::Utf16)
                WriteUtf16(record.Data(), f, edit->text(), b.index);
            else
                WriteText(record.Data(), f, ToAnsi(edit->text()), b.index);
        }
        break;
    case Conversion::Real:
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // The comma becomes a point before parsing. Only a touching gather writes the
            // converted text back; UpdateEnabled's scratch gather leaves the edit alone.
            const QString text = QString::fromStdString(CommaToPoint(edit->text().toStdString()));
            if (touch)
                edit->setText(text);
            if (const std::optional<double> value = LeadingReal(text))
                WriteReal(record.Data(), f, *value, b.index);
        }
        break;
    case Conversion::Bit: {
        const bool checked = static_cast<QAbstractButton*>(w)->isChecked();
        const uint32_t old = uint32_t(record.Get(f, b.index));
        const bool set = b.inverted ? !checked : checked;
        // Only the mask bits change: old 0x0F with mask 0x30 gives 0x3F when set and 0x0F when
        // cleared.
        record.Set(f, int64_t(set ? old | b.mask : old & ~b.mask), b.index);
        break;
    }
    case Conversion::Flag:
        // Writes exactly 1 or 0. With keepInvalid, a value other than 0 or 1 reaches this line
        // only after the user clicked, because Show marked the row unshown.
        record.Set(f, static_cast<QAbstractButton*>(w)->isChecked() ? 1 : 0, b.index);
        break;
    case Conversion::Enable: {
        if (!static_cast<QAbstractButton*>(w)->isChecked()) {
            record.Set(f, 0, b.index);
            break;
        }
        // Keeps only the view.keep bits. If the view then reads zero, its lo..hi bits are set to
        // 1, so a ticked box always stores a non-zero part.
        int64_t word = int64_t(uint64_t(record.Get(f, b.index)) & b.view.keep);
        if (ViewShown(b.view, word) == 0)
            word = ViewStored(FieldView{ViewKind::Bits, b.view.lo, b.view.hi}, word, 1);
        record.Set(f, word, b.index);
        break;
    }
    case Conversion::Combo: {
        const int item = static_cast<QComboBox*>(w)->currentIndex();
        // With no current item, the fallback index is used. comboMask rows replace only the masked
        // bits: old 0xF3, mask 0x0F and value 0x05 give 0xF5.
        if (const auto v = ValueOfChoice(b, item < 0 ? b.fallback : item)) {
            const int64_t old = record.Get(f, b.index);
            record.Set(f, b.comboMask ? (old & ~int64_t(b.comboMask)) | (*v & b.comboMask) : ViewStored(b.view, old, *v),
                       b.index);
        }
        break;
    }
    case Conversion::Radio: {
        // None checked means the fallback; if several are checked, the last one wins.
        int choice = b.fallback;
        for (size_t i = 0; i < widgets.size(); ++i)
            if (static_cast<QAbstractButton*>(widgets[i].data())->isChecked())
                choice = int(i);
        if (const auto v = ValueOfChoice(b, choice))
            record.Set(f, *v, b.index);
        break;
    }
    }
}

// Checks only the Number and Hex rows that Gather would write and that take typed text (line edits
// or grid cells). The first bad row shows a message, takes the focus with its text selected, and
// ends the check.
bool ControlBinding::Validate() const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const Binding& b = m_rows[i];
        if (!m_fields[i] || (m_unshown[i] && !m_edited[i]))
            continue;
        if (b.conversion != Conversion::Number && b.conversion != Conversion::Hex)
            continue;
        QWidget* w = m_widgets[i].front().data();
        auto* edit = qobject_cast<QLineEdit*>(w);
        if ((!edit && !HasCell(b, w)) || ParsedNumber(i))
            continue;
        if (b.keepInvalid && !NumberFromText(b, *m_fields[i], TypedText(b)))
            continue; // no number at all: the field stays as it is
        ShowMessage(InvalidText(b, *m_fields[i]), kCaptionError, b.errorIcon ? MsgIcon::Error : MsgIcon::Warning);
        if (edit) {
            edit->setFocus();
            edit->selectAll();
        }
        return false;
    }
    return true;
}

// A row that is an element of m_rows uses its resolved widget; a Binding from elsewhere is looked
// up on the form by control name. Anything but a line edit or an existing grid cell gives an empty
// string.
QString ControlBinding::TypedText(const Binding& row) const
{
    QWidget* w = nullptr;
    if (&row >= m_rows.data() && &row < m_rows.data() + m_rows.size() && !m_widgets[size_t(&row - m_rows.data())].empty())
        w = m_widgets[size_t(&row - m_rows.data())].front().data();
    else if (m_form)
        w = m_form->findChild<QWidget*>(row.control);
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (HasCell(row, w))
        if (const QTableWidgetItem* item = static_cast<QTableWidget*>(w)->item(row.cellRow, row.cellColumn))
            return item->text();
    return QString();
}

// Nothing is written unless every row validates, so a bad entry never leaves the record
// half-updated.
bool ControlBinding::Apply(RecordImage& record) const
{
    if (!Validate())
        return false;
    Gather(record);
    return true;
}

// Uses the row's label if there is one, else the field name. Hex bounds are shown as the field's
// unsigned bytes without padding, so a bound of -1 on a 1-byte field reads FF.
QString ControlBinding::InvalidText(const Binding& row, const RecordField& f)
{
    const QString name = row.label.isEmpty() ? NameOf(f.name) : row.label;
    if (row.conversion == Conversion::Hex) {
        const auto hex = [&](int64_t v) { return QString::number(AsUnsigned(v, f), 16).toUpper(); };
        return QStringLiteral("%1: enter a hexadecimal number from %2 to %3.")
            .arg(name, hex(Lowest(row, f)), hex(Highest(row, f)));
    }
    return QStringLiteral("%1: enter a number from %2 to %3.")
        .arg(name, NumberText(row, f, Lowest(row, f)), NumberText(row, f, Highest(row, f)));
}

// A name equal to the form's own objectName stands for the form itself. A missing control is still
// pushed as null, and UpdateEnabled skips it. The new rule applies at once if a record was already
// shown.
void ControlBinding::AddEnableGroup(const QStringList& controls, std::function<bool(const RecordImage&)> rule)
{
    EnableGroup group;
    QWidget* form = m_form.data();
    for (const QString& name : controls) {
        QWidget* w = form ? (form->objectName() == name ? form : form->findChild<QWidget*>(name)) : nullptr;
        if (!w)
            m_problem = QStringLiteral("no control %1 to enable").arg(name);
        Q_ASSERT_X(w, "ControlBinding::AddEnableGroup", qPrintable(name));
        group.controls.push_back(w);
    }
    group.rule = std::move(rule);
    m_groups.push_back(std::move(group));
    UpdateEnabled();
}

void ControlBinding::UpdateEnabled()
{
    // Nothing happens before the first Show, since there is no record yet to gather into.
    if (!m_shown || m_groups.empty())
        return;
    // Rules see a copy of the shown record overlaid with what the controls hold now, never the
    // caller's record. Passing false keeps the text of Real edits untouched.
    RecordImage current = *m_shown;
    GatherRows(current, false);
    for (const EnableGroup& group : m_groups) {
        const bool on = group.rule(current);
        for (const QPointer<QWidget>& w : group.controls)
            if (w)
                w->setEnabled(on);
    }
}

// Matches a row's control name or, for radio rows, any of its button names.
bool ControlBinding::Edited(const QString& control) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_edited[i] && (m_rows[i].control == control || m_rows[i].buttons.contains(control)))
            return true;
    return false;
}
