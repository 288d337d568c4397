#pragma once
#include "platform/ParamTable.h"
#include "platform/RecordLayout.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// How a control shows a field.
enum class Conversion : uint8_t {
    Number, // decimal text (a line edit or label), a spin box, an up-down or a track bar; Decimals(n) shows raw / 10^n
    Hex,    // hexadecimal text, upper case, zero-padded to `digits`
    Bit,    // a check box: checked when every bit of `mask` is set (Inverted(): when none is)
    Flag,   // a check box or button: checked when the value is not 0; stores 1 or 0 (with KeepIfInvalid
            // a value other than 0 and 1 only when the user clicked it)
    Combo,  // a combo box: item i stands for values[i] (no list: for the value i)
    Radio,  // a group of buttons: button i stands for values[i] (no list: for i)
    Text,   // text of a Text/Chars (Windows-1252) or Utf16 field, at most `width` characters
    Enable, // a check box standing for a word that other controls show parts of (view::Enable):
            // gathered after every other row
    Real,   // a line edit or label: a Real field with at most `digits` decimals ("0.###" for 3); gathered,
            // the edit's text takes a point for its first comma (written back into the edit) and the
            // number it starts with is stored; text that holds no number keeps the field, silently
};

// One row of a binding table: a control, found by its component name, tied to
// an element of a record field and the way it shows it.
struct Binding {
    QString control;       // object name (Radio: the first button)
    QStringList buttons;   // Radio: the buttons in order
    std::string_view field;
    int index = 0;         // element of an Array field
    Conversion conversion = Conversion::Number;
    uint32_t mask = 0;     // Bit
    bool inverted = false; // Bit
    std::vector<int64_t> values; // Combo, Radio
    int digits = 0;        // Hex: digits shown; Number: decimals; Real: decimals at most
    int width = 0;         // Text: characters the control takes (0: what the field holds)
    bool hasRange = false; // a narrower range than the field's (Number, Hex)
    int64_t min = 0;
    int64_t max = 0;
    uint32_t comboMask = 0; // Combo: shows (value AND mask) and stores the item's value in those bits only
    bool leading = false;   // Number: the number the text starts with counts ("12ab" is 12)
    int fallback = -1;     // Combo, Radio: the item (button) shown for a value with none, and stored with no selection
    QString label;         // how a message names the field (empty: the field's name)
    bool keepInvalid = false; // text that holds no number keeps the field, silently (a number outside the range is
                              // still refused; Flag: a value other than 0 and 1)
    FieldView view;        // Number, Combo, Enable: the part of the element the control shows
    int cellRow = -1;      // Number: a cell of a grid (a row past the grid's rows is neither shown nor taken)
    int cellColumn = -1;
    bool errorIcon = false; // a refused value is told with the error icon (else the warning icon)

    Binding At(int element) const { Binding b = *this; b.index = element; return b; }
    Binding Label(const QString& text) const { Binding b = *this; b.label = text; return b; }
    Binding Range(int64_t lo, int64_t hi) const { Binding b = *this; b.hasRange = true; b.min = lo; b.max = hi; return b; }
    Binding Decimals(int n) const { Binding b = *this; b.digits = n; return b; }
    Binding Inverted() const { Binding b = *this; b.inverted = true; return b; }
    Binding KeepIfInvalid() const { Binding b = *this; b.keepInvalid = true; return b; }
    Binding Fallback(int item) const { Binding b = *this; b.fallback = item; return b; }
    Binding Masked(uint32_t bits) const { Binding b = *this; b.comboMask = bits; return b; }
    Binding Leading() const { Binding b = *this; b.leading = true; return b; }
    Binding View(const FieldView& v) const { Binding b = *this; b.view = v; return b; }
    Binding ErrorIcon() const { Binding b = *this; b.errorIcon = true; return b; }
};

namespace bind {
Binding Number(const char* control, std::string_view field);
Binding Hex(const char* control, std::string_view field, int digits = 0);
Binding Bit(const char* control, std::string_view field, uint32_t mask);
Binding Flag(const char* control, std::string_view field);
Binding Combo(const char* control, std::string_view field, std::vector<int64_t> values = {});
Binding Radio(const QStringList& buttons, std::string_view field, std::vector<int64_t> values = {});
Binding Text(const char* control, std::string_view field, int width = 0);
Binding Real(const char* control, std::string_view field, int decimals = 3);
// A cell of a grid (QTableWidget) showing a number.
Binding Cell(const char* grid, std::string_view field, int row, int column);
Binding Enable(const char* control, std::string_view field, const FieldView& view);
} // namespace bind

// The binding rows of a parameter table's controls, in the table's order (a
// grid gives a row per cell). label names a control in messages (empty: the
// field's name); a grid cell is named by its caption with its row and column.
std::vector<Binding> BindingRows(const ParamTable& table, const std::function<QString(const ParamRow&)>& label = {});

// A window's controls bound to a record by one table, walked for every copy
// between the two:
//
//     m_binding = new ControlBinding(this, QptxLayout(), {
//         bind::Number("EditLength", "LabelLength").Label("Label length"),
//         bind::Hex("EditMask", "InputMask", 4),
//         bind::Bit("CheckReverse", "Flags", 0x0004),
//         bind::Combo("ComboMode", "Mode", {0, 2, 5}),
//         bind::Radio({"RadioLeft", "RadioRight"}, "Side"),
//         bind::Number("EditSpeed3", "UnitSpeed").At(3),
//     });
//     m_binding->AddEnableGroup({"EditSpeed3"}, [](const RecordImage& r) { return r.Get("Units") > 3; });
//     m_binding->Show(record);               // on open
//     if (m_binding->Apply(record)) ...      // on OK: validate, then gather
//
// Show sets every control with its signals blocked. Gather writes only the
// bound fields (a Bit row only its mask) and leaves a field alone when its
// control could not show the record's value (a combo value with no item, a
// number outside an up-down's range, a radio value with no button) and the
// user has not touched that control since, when its combo has no selection,
// or when its text is not a valid number (a combo with a Fallback item shows
// and stores that item instead); opening and closing a window never
// changes a record. Validate refuses the first text that is not a number in
// its range with a message naming the field (through the UI service) and
// gives that control the focus.
class ControlBinding : public QObject {
    Q_OBJECT
public:
    ControlBinding(QWidget* form, const RecordLayout& layout, std::vector<Binding> rows, QObject* parent = nullptr);

    // Empty when every control and field was found and fits its conversion,
    // else the first fault (a programmer error: asserted in debug builds).
    const QString& Problem() const { return m_problem; }
    const std::vector<Binding>& Rows() const { return m_rows; }

    void Show(const RecordImage& record);
    bool Validate() const;
    void Gather(RecordImage& record) const;
    // Validate, then Gather; false (record untouched) when validation failed.
    bool Apply(RecordImage& record) const;

    // Controls enabled together while rule(record as the controls stand) holds.
    // The rules run after Show and after every edit by the user.
    void AddEnableGroup(const QStringList& controls, std::function<bool(const RecordImage&)> rule);
    void UpdateEnabled();

    // True when the user changed that control since the last Show.
    bool Edited(const QString& control) const;

    // The message Validate shows for a row: it names the field and its range.
    static QString InvalidText(const Binding& row, const RecordField& f);
    // The text a row's edit or cell holds.
    QString TypedText(const Binding& row) const;

signals:
    // The user changed a bound control (never emitted for a value the code set).
    void UserEdited(const QString& control);

private:
    struct EnableGroup {
        std::vector<QPointer<QWidget>> controls;
        std::function<bool(const RecordImage&)> rule;
    };

    void Resolve(QWidget* form);
    void WatchEdits(size_t row);
    void OnEdited(size_t row);
    bool ShowRow(size_t row, const RecordImage& record);
    // touch: a real's edit takes the text it was read as (not while the enabling rules look).
    void GatherRows(RecordImage& record, bool touch) const;
    void GatherRow(size_t row, RecordImage& record, bool touch) const;
    std::optional<int64_t> ParsedNumber(size_t row) const;

    QPointer<QWidget> m_form;
    const RecordLayout* m_layout;
    std::vector<Binding> m_rows;
    std::vector<const RecordField*> m_fields;
    std::vector<std::vector<QPointer<QWidget>>> m_widgets;
    std::vector<bool> m_unshown;
    std::vector<bool> m_edited;
    std::vector<EnableGroup> m_groups;
    std::optional<RecordImage> m_shown; // the record of the last Show
    QString m_problem;
};
