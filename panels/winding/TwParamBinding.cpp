// The parameter image shown in the panel's controls and gathered back, and
// the table pages' own read and write: all from the parameter table.
#include "panels/winding/VCustomTarvo1.h"

#include "panels/winding/TwParamFields.h"
#include "panels/winding/TwParamImage.h"
#include "panels/winding/TwParamTransfer.h"
#include "platform/ControlBinding.h"
#include "platform/WaitCursor.h"

#include <cstring>
#include <optional>

namespace {

// The binding rows of the table's controls; a typed number counts as far as
// its text starts with one, as the head's panel always took it.
std::vector<Binding> TwBindingRows()
{
    std::vector<Binding> rows = BindingRows(TwParams());
    for (Binding& b : rows)
        if (b.conversion == Conversion::Number)
            b = b.Leading();
    return rows;
}

// The rows of the controls that show the given transfers' elements.
std::vector<Binding> RowsShowing(const std::vector<ParamTransfer>& transfers)
{
    std::vector<Binding> rows;
    for (const Binding& b : TwBindingRows())
        for (const ParamTransfer& t : transfers)
            if (b.control == QLatin1String(t.row->control.name) && b.index == t.index) {
                rows.push_back(b);
                break;
            }
    return rows;
}

// A table page's transfers: its edits' parameters, then its grid's elements.
std::vector<ParamTransfer> PagePlan(const char* place, TransferDirection direction)
{
    std::vector<ParamTransfer> plan;
    for (const ParamTransfer& t : TwParams().Plan(direction)) {
        const ParamControl& c = t.row->control;
        if (std::strcmp(c.place, place) != 0 || (c.kind == ControlKind::Grid && t.index >= t.row->view.cells))
            continue;
        plan.push_back(t);
    }
    return plan;
}

bool InGrid(const ParamTransfer& t) { return t.row->control.kind == ControlKind::Grid; }

} // namespace

void TVCustomTarvo::BindParams()
{
    m_binding = new ControlBinding(this, TwParamLayout(), TwBindingRows(), this);
}

void TVCustomTarvo::ShowTwParams()
{
    m_binding->Show(TwParamImage);
}

void TVCustomTarvo::GatherTwParams()
{
    m_binding->Gather(TwParamImage);
}

int TVCustomTarvo::ReadPageRows(const char* place, bool waitCursor)
{
    std::vector<ParamTransfer> read;
    std::optional<WaitCursor> wait;
    int result = 0;
    for (const ParamTransfer& t : PagePlan(place, TransferDirection::Read)) {
        if (waitCursor && InGrid(t) && !wait)
            wait.emplace();
        if ((result = ReadTwTransfer(t)) != 0)
            break;
        read.push_back(t);
    }
    ControlBinding(this, TwParamLayout(), RowsShowing(read)).Show(TwParamImage);
    return result;
}

int TVCustomTarvo::WritePageRows(const char* place, bool waitCursor)
{
    const std::vector<ParamTransfer> plan = PagePlan(place, TransferDirection::Send);
    // The edits' parameters go through the image; a grid's cells are sent as
    // typed (a cell that is no number: the element as the image holds it)
    // and leave the image as it was.
    RecordImage typed = TwParamImage;
    ControlBinding(this, TwParamLayout(), RowsShowing(plan)).Gather(typed);
    std::optional<WaitCursor> wait;
    for (const ParamTransfer& t : plan) {
        if (waitCursor && InGrid(t) && !wait)
            wait.emplace();
        if (!InGrid(t))
            TwParamImage.Set(*t.field, typed.Get(*t.field, t.index), t.index);
        if (WriteTwTransfer(t, InGrid(t) ? typed : TwParamImage) != 0)
            return 1;
    }
    return 0;
}
