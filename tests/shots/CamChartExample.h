#pragma once
// The rotation the carousel pictures show: the orientation's three windows and
// the BOS adjustment entered on the CAM page, as a user ticks and types them,
// and the chart drawn by its button.
#include "carousel/editor/CAM_Editor1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <utility>

inline void DrawExampleRotation(TCAM_Editor& w)
{
    w.Find<QCheckBox>("CAM_ORIENTATION_ENABLE")->setChecked(true);
    w.Find<QComboBox>("CAM_ORIENTATION_TYPE")->setCurrentIndex(2);
    w.CAM_ORIENTATION_ENABLEClick();
    const std::pair<const char*, const char*> angles[] = {
        {"CAM_ORIENTATION_START_ANGLE", "400"},    {"CAM_ORIENTATION_END_ANGLE", "700"},
        {"CAM_ORIENTATION2_START_ANGLE", "1300"},  {"CAM_ORIENTATION2_END_ANGLE", "1600"},
        {"CAM_ORIENTATION3_START_ANGLE", "2200"},  {"CAM_ORIENTATION3_END_ANGLE", "2500"},
        {"CAM_BOS_START_ADJUST_ROTATION", "3000"}, {"CAM_BOS_END_ADJUST_ROTATION", "3300"},
    };
    for (const auto& [name, value] : angles)
        w.Find<QLineEdit>(name)->setText(QString::fromLatin1(value));
    w.Find<QCheckBox>("CAM_BOS_ENABLE")->setChecked(true);
    w.PageControl1->setCurrentIndex(TCAM_Editor::PageCam);
    w.Find<QPushButton>("BitBtn1")->click();
}
