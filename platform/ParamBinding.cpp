// The binding rows a parameter table's controls give.
#include "platform/ControlBinding.h"

namespace {

// The control kind picks the binding first and the view kind second. A check box with an Enable
// view gets an enable binding, with a Bits view a bit binding, and otherwise a plain flag. Every
// other kind is a real when its view is Real, else a number that keeps its view or, when Scaled,
// its decimals.
Binding RowFor(const ParamRow& r)
{
    const char* name = r.control.name;
    const std::string_view field = r.field.name;
    switch (r.control.kind) {
    case ControlKind::Combo: return bind::Combo(name, field).View(r.view);
    case ControlKind::Check:
        if (r.view.kind == ViewKind::Enable)
            return bind::Enable(name, field, r.view);
        if (r.view.kind == ViewKind::Bits) {
            // Bits lo..hi make a mask: Bits(3, 3) gives 1 bit, 0x8, and Octet(3) gives 8 bits,
            // 0xFF000000. The shift runs on 64 bits, so a 32-bit field fits.
            const int bits = r.view.hi - r.view.lo + 1;
            return bind::Bit(name, field, uint32_t(((uint64_t(1) << bits) - 1) << r.view.lo));
        }
        return bind::Flag(name, field);
    default:
        break;
    }
    if (r.view.kind == ViewKind::Real)
        return bind::Real(name, field, r.view.decimals);
    Binding b = bind::Number(name, field);
    return r.view.kind == ViewKind::Scaled ? b.Decimals(r.view.decimals) : b.View(r.view);
}

} // namespace

// Rows with no control or no field name give no binding. A grid row gives one binding per cell,
// and any other row gives one at its element.
std::vector<Binding> BindingRows(const ParamTable& table, const std::function<QString(const ParamRow&)>& label)
{
    std::vector<Binding> rows;
    for (const ParamRow& r : table.Rows()) {
        if (!r.HasControl() || r.field.name.empty())
            continue;
        // A real has no whole-number range: what holds no number keeps the field.
        const bool number = r.view.kind != ViewKind::Real &&
                            (r.control.kind == ControlKind::Edit || r.control.kind == ControlKind::UpDown ||
                             r.control.kind == ControlKind::Label || r.control.kind == ControlKind::Grid);
        // Only a number gets a range; other rows keep 0..0, which is never applied.
        int64_t min = 0, max = 0;
        if (number)
            table.TypedRange(r, min, max);
        if (r.control.kind == ControlKind::Grid) {
            const QString caption = QString::fromUtf8(r.control.caption);
            for (int i = 0; i < r.view.cells; ++i) {
                const int row = r.view.firstRow + i;
                // %1 is the row; %2 is filled only when the caption has it. Caption "Point %1"
                // with firstRow 1 names cell 0 "Point 1".
                QString what = caption.arg(row);
                if (caption.contains(QLatin1String("%2")))
                    what = what.arg(r.view.column);
                // Cell i binds element index + i and shows it through the grid's cell view.
                rows.push_back(bind::Cell(r.control.name, r.field.name, row, r.view.column)
                                   .At(r.index + i)
                                   .Range(min, max)
                                   .Label(what)
                                   .View(FieldView{r.view.cell})
                                   .ErrorIcon());
            }
            continue;
        }
        Binding b = RowFor(r).At(r.index);
        if (number)
            b = b.Range(min, max);
        // A value the control shows a part or a conversion of is refused with the error icon,
        // a whole value with the warning icon, as the carousel's edits always did.
        if (number && (r.view.kind == ViewKind::Low16Signed || r.view.kind == ViewKind::Bits))
            b = b.ErrorIcon();
        // The label callback is used only when given, and grid cells never use it: their caption
        // names them.
        if (label)
            b = b.Label(label(r));
        rows.push_back(b);
    }
    return rows;
}
