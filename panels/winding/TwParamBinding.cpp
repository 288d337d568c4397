// The parameter image shown in the panel's controls and gathered back.
#include "panels/winding/VCustomTarvo1.h"

#include "panels/winding/TwGrids.h"
#include "panels/winding/TwParamFields.h"
#include "panels/winding/TwParamImage.h"
#include "panels/winding/TwParamTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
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

void TVCustomTarvo::ShowTwParams()
{
    for (const TwEditField& f : TwEditFields)
        if (QLineEdit* edit = Edit(f.control))
            edit->setText(QString::number(TwParamValue(f.reg)));
    for (const TwComboField& f : TwComboFields)
        if (QComboBox* combo = Combo(f.control)) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(TwComboIndex(f, TwParamValue(f.reg)));
        }
    for (const TableGrid& t : kTableGrids)
        for (int r = 1; r <= t.rows; ++r)
            SetGridText(this->*t.grid, r, 1, QString::number(TwSlotValue(t.firstRow + r - 1)));
}

void TVCustomTarvo::GatherTwParams()
{
    int32_t value = 0;
    for (const TwEditField& f : TwEditFields)
        if (QLineEdit* edit = Edit(f.control); edit && ParseTwValue(edit->text(), value))
            SetTwParamValue(f.reg, value);
    for (const TwComboField& f : TwComboFields)
        if (const QComboBox* combo = Combo(f.control))
            SetTwParamValue(f.reg, TwComboGather(f, TwParamValue(f.reg), combo->currentIndex()));
    for (const TableGrid& t : kTableGrids)
        for (int r = 1; r <= t.rows; ++r)
            if (ParseTwValue(GridText(this->*t.grid, r, 1), value))
                SetTwSlotValue(t.firstRow + r - 1, value);
}
