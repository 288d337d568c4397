#pragma once
#include "platform/RecordLayout.h"

#include <QString>

#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

// A machine's parameters said once each: one row per parameter carrying its
// record field, its place on the board, its control and the view the control
// takes of the field. The record layout (platform/RecordLayout.h), the read
// and send plans and the control-binding rows (platform/ControlBinding.h,
// BindingRows) are derived from the rows, so a parameter is added in one row:
//
//     static const ParamTable table("Machine", 64, {
//         param::Field(field::S32("Speed", 0))
//             .Board(1, 0x6001, 1)
//             .Control(ControlKind::Edit, "EditSpeed").Caption("Speed:", "mm/s"),
//         param::Field(field::S32("Options", 4)).Board(2, 0x6002, 1),
//         param::Of("Options").Control(ControlKind::Check, "CheckReverse").View(view::Bits(3, 3)),
//         param::Field(field::S32("Address", 8)).Board(3, 0x6010, 2),
//         param::Of("Address").Control(ControlKind::Edit, "Address_B3").View(view::Octet(3)),
//         param::Field(field::S32("Points", 12).Array(10)).Board(4, 0x6020, 1)
//             .Control(ControlKind::Grid, "GridPoints").View(view::Grid(10, 1)),
//     });
//
// A field is defined by one row (param::Field); further controls that show a
// part of it name it (param::Of) and carry no board place.

// How two registers hold a 32-bit value.
enum class WordOrder : uint8_t {
    HighFirst, // the first register holds bits 16..31
    LowFirst,  // the first register holds bits 0..15
};

// Where a field's elements live on the board and when they travel.
struct BoardPlace {
    int step = 0;       // the transfer step the field belongs to (0: not on the board)
    uint16_t reg = 0;   // the register of element 0
    int count = 0;      // registers per element (1 or 2)
    WordOrder order = WordOrder::HighFirst;
    int regStride = 0;  // registers from one element to the next (0: count)
    int group = 0;      // rows of one group (non-zero) travel element by element: element 0 of
                        // each row in step order, then element 1, ...
    int sentAfter = 0;  // a send moves this row after the row (or group) of that step
    uint8_t coding = 0; // how the register value stands for the field: 0 the value itself,
                        // other values are the table owner's codings

    constexpr int RegisterStride() const { return regStride != 0 ? regStride : count; }
};

enum class ControlKind : uint8_t {
    None,
    Edit,   // a line edit
    Combo,  // a combo box
    Check,  // a check box
    UpDown, // a spin box or up-down
    Label,  // a label that only shows
    Grid,   // a grid whose cells show the elements of an array field
};

struct ParamControl {
    const char* name = "";    // component name
    ControlKind kind = ControlKind::None;
    const char* items = "";   // combo items, separated by "|"
    const char* caption = ""; // the caption beside it (a check box: on the box); a grid: how a
                              // message names a cell, %1 its row and %2 its column
    const char* unit = "";    // the unit label beside it
    const char* place = "";   // the panel it sits on (the owner's key)
    const char* shownBy = ""; // the check box whose ticking shows it ("" none): the owner hides the
                              // control with its labels while that box is clear
    bool hasRange = false;    // the range a typed value must lie in, when not the field's
    int64_t min = 0;
    int64_t max = 0;
};

// The view a control takes of its field's element.
enum class ViewKind : uint8_t {
    Whole,       // the value itself
    Low16Signed, // the low 16 bits shown as a signed number; a typed value is stored as it is
    Bits,        // bits lo..hi as a number (minus `bias` when they are not 0), or one bit as a box
    Enable,      // a box ticked while bits lo..hi are not 0; clear: the element is 0; ticked: the
                 // element keeps only the bits of `keep` and bits lo..hi are at least 1
    Scaled,      // the value times 10^-decimals, shown as a real
    Grid,        // `cells` elements in one column of a grid, element i in row firstRow + i, each
                 // shown whole or as its low 16 bits taken as signed (`cell`)
    Capped,      // the value, or 0 when it is `cells` or more (a combo of `cells` items shows its
                 // first item for a value past them, nothing for a negative one)
    Real,        // a real field's value with at most `decimals` decimals (Conversion::Real)
};

struct FieldView {
    ViewKind kind = ViewKind::Whole;
    int lo = 0;
    int hi = -1;      // -1: to the top of the value
    int bias = 0;
    uint32_t keep = 0xFFFFFFFFu;
    int decimals = 0;
    int cells = 0;
    int firstRow = 1;
    int column = 1;
    ViewKind cell = ViewKind::Whole;
};

namespace view {
constexpr FieldView Low16Signed() { FieldView v; v.kind = ViewKind::Low16Signed; return v; }
// Bits lo..hi; bias: the number shown is the bits minus bias (0 while the bits are 0).
constexpr FieldView Bits(int lo, int hi, int bias = 0)
{
    FieldView v;
    v.kind = ViewKind::Bits;
    v.lo = lo;
    v.hi = hi;
    v.bias = bias;
    return v;
}
// The whole value minus bias (0 while the value is 0).
constexpr FieldView Biased(int bias) { FieldView v = Bits(0, -1, bias); return v; }
// Octet k of an address (k = 3: bits 24..31).
constexpr FieldView Octet(int k) { return Bits(8 * k, 8 * k + 7); }
constexpr FieldView Enable(int lo, int hi, uint32_t keep = 0xFFFFFFFFu)
{
    FieldView v;
    v.kind = ViewKind::Enable;
    v.lo = lo;
    v.hi = hi;
    v.keep = keep;
    return v;
}
constexpr FieldView Capped(int items) { FieldView v; v.kind = ViewKind::Capped; v.cells = items; return v; }
constexpr FieldView Scaled(int decimals) { FieldView v; v.kind = ViewKind::Scaled; v.decimals = decimals; return v; }
constexpr FieldView Real(int decimals) { FieldView v; v.kind = ViewKind::Real; v.decimals = decimals; return v; }
constexpr FieldView Grid(int cells, int column, int firstRow = 1, ViewKind cell = ViewKind::Whole)
{
    FieldView v;
    v.cell = cell;
    v.kind = ViewKind::Grid;
    v.cells = cells;
    v.column = column;
    v.firstRow = firstRow;
    return v;
}
} // namespace view

struct ParamRow {
    RecordField field; // width 0: a further control of the field of that name
    int index = 0;     // the element the control shows (Grid: the first)
    BoardPlace board;
    ParamControl control;
    FieldView view;

    bool DefinesField() const { return field.width > 0; }
    bool OnBoard() const { return board.count > 0; }
    bool HasControl() const { return control.kind != ControlKind::None; }

    ParamRow Board(int step, uint16_t reg, int count, WordOrder order = WordOrder::HighFirst) const
    {
        ParamRow r = *this;
        r.board.step = step;
        r.board.reg = reg;
        r.board.count = count;
        r.board.order = order;
        return r;
    }
    ParamRow RegStride(int registers) const { ParamRow r = *this; r.board.regStride = registers; return r; }
    ParamRow Group(int group) const { ParamRow r = *this; r.board.group = group; return r; }
    ParamRow SentAfter(int step) const { ParamRow r = *this; r.board.sentAfter = step; return r; }
    ParamRow Coding(uint8_t coding) const { ParamRow r = *this; r.board.coding = coding; return r; }
    ParamRow Control(ControlKind kind, const char* name, const char* items = "") const
    {
        ParamRow r = *this;
        r.control.kind = kind;
        r.control.name = name;
        r.control.items = items;
        return r;
    }
    ParamRow Caption(const char* caption, const char* unit = "") const
    {
        ParamRow r = *this;
        r.control.caption = caption;
        r.control.unit = unit;
        return r;
    }
    ParamRow Place(const char* key) const { ParamRow r = *this; r.control.place = key; return r; }
    ParamRow ShownBy(const char* box) const { ParamRow r = *this; r.control.shownBy = box; return r; }
    ParamRow TypedRange(int64_t lo, int64_t hi) const
    {
        ParamRow r = *this;
        r.control.hasRange = true;
        r.control.min = lo;
        r.control.max = hi;
        return r;
    }
    ParamRow View(FieldView v) const { ParamRow r = *this; r.view = v; return r; }
    ParamRow At(int element) const { ParamRow r = *this; r.index = element; return r; }
};

namespace param {
// A row that defines a field.
inline ParamRow Field(RecordField f)
{
    ParamRow r;
    r.field = f;
    return r;
}
// A row for a further control of a field that another row defines.
inline ParamRow Of(std::string_view fieldName)
{
    ParamRow r;
    r.field.name = fieldName;
    return r;
}
// A control bound to no field.
inline ParamRow Unbound(ControlKind kind, const char* name) { return ParamRow{}.Control(kind, name); }
} // namespace param

// One exchange of a plan: an element of a field and its registers.
struct ParamTransfer {
    const ParamRow* row;
    const RecordField* field; // the row's field in the layout
    int index;                // the element
    int step;
    uint16_t reg;
    int count;
    WordOrder order;
    uint8_t coding;
};

enum class TransferDirection { Read, Send };

class ParamTable {
public:
    ParamTable(std::string_view name, int size, std::vector<ParamRow> rows);

    const RecordLayout& Layout() const { return m_layout; }
    const std::vector<ParamRow>& Rows() const { return m_rows; }
    // Empty when the table is sound, else its first fault (the layout's, a
    // control of a field no row defines, a board place on a row that does not
    // define its field, a control name twice (a grid's columns excepted), a view outside its element,
    // a real field shown other than by a real view in an edit or a label, or a real view of another field,
    // a control shown by a box that is no check box of the table).
    const QString& Problem() const { return m_problem; }
    bool IsSound() const { return m_problem.isEmpty(); }
    static QString Check(int size, const std::vector<ParamRow>& rows);

    // The layout's row of a table row's field.
    const RecordField& FieldOf(const ParamRow& row) const { return m_layout.Field(row.field.name); }
    // The row of a control, or nullptr.
    const ParamRow* FindControl(std::string_view name) const;

    // The transfers of steps first..last in the order they travel.
    std::vector<ParamTransfer> Plan(TransferDirection direction, int firstStep = 1, int lastStep = INT_MAX) const;

    // The range a typed value of a row's control may take: the control's own,
    // the view's (bits lo..hi hold 0 .. 2^n - 1) or the field's (a whole-number field; a real has none).
    void TypedRange(const ParamRow& row, int64_t& min, int64_t& max) const;

private:
    static std::vector<RecordField> FieldsOf(const std::vector<ParamRow>& rows);

    std::vector<ParamRow> m_rows;
    RecordLayout m_layout;
    QString m_problem;
};

// A view's shown number from an element's value, and the element a typed or
// chosen number gives (the bits outside the view as they were).
int64_t ViewShown(const FieldView& v, int64_t value);
int64_t ViewStored(const FieldView& v, int64_t old, int64_t shown);
