// The parameter image shown in the panel's controls and gathered back.
#include "panels/winding/VCustomTarvo1.h"

#include "panels/winding/TwGrids.h"
#include "panels/winding/TwParamFields.h"
#include "panels/winding/TwParamImage.h"
#include "panels/winding/TwParamTable.h"
#include "platform/ControlBinding.h"

#include <QTableWidget>

namespace {

struct TableGrid {
    QTableWidget* TVCustomTarvo::*grid;
    int firstRow; // table row of element 1
    int rows;     // grid rows shown
};

constexpr TableGrid kTableGrids[] = {
    {&TVCustomTarvo::StringTapering, kTwTaperRow, kTwTaperCount},
    {&TVCustomTarvo::StringWRatio, kTwRatioRow, kTwRatioGridRows},
    {&TVCustomTarvo::StringLoadCell, kTwLoadCellRow, kTwLoadCellCount},
};

} // namespace

void TVCustomTarvo::BindParams()
{
    std::vector<Binding> edits;
    for (const TwEditField& f : TwEditFields)
        edits.push_back(bind::Number(f.control, "Value").At(FindTwParam(f.reg)).Leading());
    m_editBinding = new ControlBinding(this, TwParamLayout(), std::move(edits), this);
    std::vector<Binding> combos;
    for (const TwComboField& f : TwComboFields)
        combos.push_back(bind::Combo(f.control, f.control));
    m_comboBinding = new ControlBinding(this, TwComboViewLayout(), std::move(combos), this);
    m_comboView.emplace(TwComboViewLayout());
}

void TVCustomTarvo::ShowTwParams()
{
    m_editBinding->Show(TwParamImage);
    for (const TwComboField& f : TwComboFields)
        m_comboView->Set(f.control, TwComboIndex(f, TwParamValue(f.reg)));
    m_comboBinding->Show(*m_comboView);
    for (const TableGrid& t : kTableGrids)
        for (int r = 1; r <= t.rows; ++r)
            SetGridText(this->*t.grid, r, 1, QString::number(TwSlotValue(t.firstRow + r - 1)));
}

void TVCustomTarvo::GatherTwParams()
{
    m_editBinding->Gather(TwParamImage);
    m_comboBinding->Gather(*m_comboView);
    for (const TwComboField& f : TwComboFields)
        SetTwParamValue(f.reg, TwComboGather(f, TwParamValue(f.reg), int(m_comboView->Get(f.control))));
    int32_t value = 0;
    for (const TableGrid& t : kTableGrids)
        for (int r = 1; r <= t.rows; ++r)
            if (ParseTwValue(GridText(this->*t.grid, r, 1), value))
                SetTwSlotValue(t.firstRow + r - 1, value);
}
