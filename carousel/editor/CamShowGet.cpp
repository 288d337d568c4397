// The carousel window's controls and the parameter record: show and take,
// through the binding of the parameter table (the grids cell by cell).
#include "carousel/editor/CAM_Editor1.h"

#include "carousel/editor/CamBinding.h"
#include "carousel/params/CamParams.h"
#include "platform/ControlBinding.h"

#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

void TCAM_Editor::BuildBinding()
{
    m_binding = new ControlBinding(this, CamParamsLayout(), CamBindingRows(), this);
}

void TCAM_Editor::ShowCamParams()
{
    // Per-plate grids: a header row and a row per plate, cut to the plate count once shown.
    SetGridRows(CAM_HOMING_OFFSETS, kCamPlates + 1);
    SetGridRows(CAM_NICK_FIND_ADJ, kCamPlates + 1);
    m_binding->Show(CamParams);
    Find<QLineEdit>("CAM_PLATES_NR")->setText(QString::number(CAM_NUM_PLATES->value()));
    SizeHomingOffsetGrid();
    CAM_NICK_FIND_ODD_ANGLESClick();
    SizeNickFindAdjGrid();
    BuildCamGraph();

    CAM_PROD_SENSOR_ENABLEClick();
    CAM_ORIENTATION_ENABLEClick();
    CAM_ABS_ENC_ENABLEClick();
    CAM_HOMING_ENABLEClick();
    CAM_NICK_FIND_ENABLEClick();
    CAM_BOS_ENABLEClick();
    CAM_PLATE_ZUNA_CODEChange();
    CAM_PLATE_USE_FDBChange();
    CAM_PLATE_POWERCUT_ENABLEClick();
    CAM_NEW_CONFChange();
}

// Every typed value must be a whole number in its register's range; the first
// that is not is named and the command stops before anything changes.
bool TCAM_Editor::GetCamParams()
{
    return m_binding->Apply(CamParams);
}
