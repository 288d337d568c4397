// The carousel window's option pages: what each setting shows or hides (an
// enable box the controls that name it in the parameter table), the
// plate-motor catalogue, the board variant and the machine diagram.
#include "carousel/editor/CAM_Editor1.h"

#include "carousel/editor/CamBinding.h"
#include "carousel/editor/CamControlTable.h"
#include "carousel/params/CamMotorTable.h"
#include "carousel/params/CamParams.h"
#include "carousel/status/CamStatusWindows.h"
#include "platform/TypedNumber.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include <initializer_list>

namespace {

// The result of Find is dereferenced directly, so a check box with this name must exist.
bool Ticked(const TCAM_Editor* w, const char* box)
{
    return w->Find<QCheckBox>(box)->isChecked();
}

int IndexOf(const TCAM_Editor* w, const char* combo)
{
    return w->Find<QComboBox>(combo)->currentIndex();
}

// Example: Dn(2, "OPTIONS_B6") gives "CAM_DISP_D2_OPTIONS_B6".
QString Dn(int d, const char* part)
{
    return QStringLiteral("CAM_DISP_D%1_%2").arg(d).arg(QLatin1String(part));
}

} // namespace

// Shows or hides every control, grids included, that the parameter table lists as shown by this
// box, following its tick. It returns the tick so callers can act only when it is on.
bool TCAM_Editor::ShowWhatTheBoxShows(const char* box)
{
    const bool on = Ticked(this, box);
    for (const char* n : CamControlsShownBy(box))
        Shown(n, on);
    return on;
}

void TCAM_Editor::CAM_PROD_SENSOR_ENABLEClick()
{
    ShowWhatTheBoxShows("CAM_PROD_SENSOR_ENABLE");
}

void TCAM_Editor::CAM_ORIENTATION_ENABLEClick()
{
    ShowWhatTheBoxShows("CAM_ORIENTATION_ENABLE");
    // The orientation type is applied again after the enable box.
    CAM_ORIENTATION_TYPEChange();
}

void TCAM_Editor::CAM_ORIENTATION_TYPEChange()
{
    // Type 1 or 2 shows the second and third inputs and their levels, but only type 2 shows their
    // angle windows. Example: type 1 shows the four input controls and hides the four angles; type
    // 0 hides all eight.
    const int type = IndexOf(this, "CAM_ORIENTATION_TYPE");
    const bool threeInputs = type == 1 || type == 2;
    for (const char* n : {"CAM_ORIENTATION_IN2_LEVEL", "CAM_ORIENTATION2", "CAM_ORIENTATION_IN3_LEVEL", "CAM_ORIENTATION3"})
        Shown(n, threeInputs);
    for (const char* n : {"CAM_ORIENTATION2_START_ANGLE", "CAM_ORIENTATION2_END_ANGLE", "CAM_ORIENTATION3_START_ANGLE",
                          "CAM_ORIENTATION3_END_ANGLE"})
        Shown(n, type == 2);
}

void TCAM_Editor::CAM_ABS_ENC_ENABLEClick()
{
    ShowWhatTheBoxShows("CAM_ABS_ENC_ENABLE");
}

void TCAM_Editor::CAM_PLATE_POWERCUT_ENABLEClick()
{
    ShowWhatTheBoxShows("CAM_PLATE_POWERCUT_ENABLE");
}

void TCAM_Editor::CAM_HOMING_ENABLEClick()
{
    ShowWhatTheBoxShows("CAM_HOMING_ENABLE");
    // The offset choice is applied again, so that only one of the single offset edit and the
    // per-plate grid is visible.
    CAM_HOMING_OFFSET_TYPEChange();
}

void TCAM_Editor::CAM_HOMING_OFFSET_TYPEChange()
{
    // Index 1 means a different offset per plate, shown in the grid; any other index shows the
    // single edit.
    const bool perPlate = IndexOf(this, "CAM_HOMING_OFFSET_TYPE") == 1;
    Shown("CAM_HOMING_OFFSET", !perPlate);
    Shown("CAM_HOMING_OFFSETS", perPlate);
    SizeHomingOffsetGrid();
}

void TCAM_Editor::CAM_NICK_FIND_ENABLEClick()
{
    // The grid is sized only when the box is ticked.
    if (ShowWhatTheBoxShows("CAM_NICK_FIND_ENABLE"))
        SizeNickFindAdjGrid();
    // The odd-angles rule is applied again whatever the enable box's tick.
    CAM_NICK_FIND_ODD_ANGLESClick();
}

void TCAM_Editor::CAM_NICK_FIND_ODD_ANGLESClick()
{
    const bool on = Ticked(this, "CAM_NICK_FIND_ODD_ANGLES");
    Shown("CAM_NICK_FIND_START_ANGLE2", on);
    Shown("CAM_NICK_FIND_END_ANGLE2", on);
}

void TCAM_Editor::CAM_BOS_ENABLEClick()
{
    ShowWhatTheBoxShows("CAM_BOS_ENABLE");
}

void TCAM_Editor::CAM_PLATE_ZUNA_CODEChange()
{
    // An index outside the model rows, including no selection, falls back to row 0. Row 0 leaves
    // the motor edits editable. A model row makes them read-only and fills R, L and feedback PPR
    // from the catalogue.
    int row = IndexOf(this, "CAM_PLATE_ZUNA_CODE");
    if (row < kCamFirstModelRow || row > kCamLastModelRow)
        row = 0;
    const CamMotorDef& motor = CamMotorTable[row];
    for (const char* n : {"CAM_MOTOR_R", "CAM_MOTOR_L"}) {
        auto* edit = Find<QLineEdit>(n);
        edit->setReadOnly(row != 0);
        // A fresh default palette each time, so going back to row 0 also removes the read-only
        // colouring.
        QPalette palette = QPalette();
        if (row != 0)
            palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        edit->setPalette(palette);
    }
    if (row != 0) {
        Find<QLineEdit>("CAM_MOTOR_R")->setText(QString::number(motor.motorR));
        Find<QLineEdit>("CAM_MOTOR_L")->setText(QString::number(motor.motorL));
        Find<QLineEdit>("CAM_FEEDBACK_PPR")->setText(QString::number(motor.feedbackPpr));
    }
    // The drive generation of the chosen row, row 0 included, sets the captions, the unit and the
    // visibility below.
    const bool newDrive = motor.newDrive == 1;
    SetCaption("CAM_MIN_CURRENT_FBACK", newDrive ? QStringLiteral("Feedback IQ Min:") : QStringLiteral("Min Current Feedback:"));
    SetCaption("CAM_BOOST_CURRENT_FBACK",
               newDrive ? QStringLiteral("Feedback Boost Current:") : QStringLiteral("Boost Current Feedback:"));
    Shown("CAM_MAX_CURRENT_FBACK", !newDrive);
    SetCaption("CAM_FEEDBACK_MAX_DISPL",
               newDrive ? QStringLiteral("Feedback Position Error Limit:") : QStringLiteral("Feedback Max Displacement:"));
    SetUnit("CAM_FEEDBACK_MAX_DISPL", newDrive ? QStringLiteral("IU / 10") : QStringLiteral("\u00B0 El."));
    Shown("CAM_FEEDBACK_SS_KP", !newDrive);
    // The gain unit labels are shown only for the new drive. A name that has no unit label is
    // skipped.
    for (const char* n : {"CAM_FEEDBACK_KP", "CAM_FEEDBACK_KV", "CAM_FEEDBACK_KI", "CAM_FEEDBACK_KFFW"})
        if (QLabel* unit = UnitLabel(QString::fromLatin1(n)))
            unit->setVisible(newDrive);
    // The feedback mode is applied last; it shows or hides the current rows again.
    CAM_PLATE_USE_FDBChange();
}

void TCAM_Editor::CAM_PLATE_USE_FDBChange()
{
    const char* const open[] = {"CAM_MIN_CURRENT_OPEN", "CAM_MAX_CURRENT_OPEN", "CAM_BOOST_CURRENT_OPEN"};
    const char* const feedback[] = {"CAM_MIN_CURRENT_FBACK", "CAM_MAX_CURRENT_FBACK", "CAM_BOOST_CURRENT_FBACK"};
    // All six current rows are hidden first, then only the current mode's set is shown. A mode
    // other than 0 or 1, such as -1 for no selection, leaves all six hidden and the advanced group
    // box as it was.
    for (const char* n : open)
        Shown(n, false);
    for (const char* n : feedback)
        Shown(n, false);
    const int mode = IndexOf(this, "CAM_PLATE_USE_FDB");
    auto* advanced = Find<QGroupBox>("CAM_ADV_FDB");
    if (mode == 1) {
        for (const char* n : feedback)
            Shown(n, true);
        advanced->setVisible(true);
    } else if (mode == 0) {
        for (const char* n : open)
            Shown(n, true);
        advanced->setVisible(false);
    }
}

void TCAM_Editor::CAM_NEW_CONFChange()
{
    // Any index but "0 - KXR" is the ZDT board, no selection too: a record whose
    // variant word has no item is written as the ZDT variant.
    const bool zdt = IndexOf(this, "CAM_NEW_CONF") != 0;
    // The dispenser status window and the KXR I/O window follow the variant too.
    if (CAM_DISPENSER_STATUS)
        CAM_DISPENSER_STATUS->ShowVariant(zdt);
    if (FormKXRIO)
        FormKXRIO->ShowVariant(zdt);
    // The group box is looked up by the name that CamPlaces gives it and may be absent. Option
    // bits 6 and 8 to 14 are shown only for ZDT, bits 1 to 3 only for KXR, and bit 0 only changes
    // its caption.
    for (int d = 1; d <= kCamDispensers; ++d) {
        if (QWidget* box = Control(QStringLiteral("GroupBoxD%1New").arg(d)))
            box->setVisible(zdt);
        for (const char* bit : {"OPTIONS_B6", "OPTIONS_B8", "OPTIONS_B9", "OPTIONS_B10", "OPTIONS_B11", "OPTIONS_B12",
                                "OPTIONS_B13", "OPTIONS_B14"})
            Shown(Dn(d, bit).toLatin1().constData(), zdt);
        for (const char* bit : {"OPTIONS_B1", "OPTIONS_B2", "OPTIONS_B3"})
            Shown(Dn(d, bit).toLatin1().constData(), !zdt);
        SetCaption(Dn(d, "OPTIONS_B0").toLatin1().constData(),
                   zdt ? QStringLiteral("Enable Missing Label Recovery") : QStringLiteral("Enable Missing Label Check"));
    }
    // The layout page's sub-page tabs are found by text. "IP Address" is the sub-page caption of
    // the "ip" place in CamPlaces.
    QTabWidget* layoutPages = m_subPages.value(PageLayout);
    for (int i = 0; i < layoutPages->count(); ++i)
        if (layoutPages->tabText(i) == QLatin1String("IP Address"))
            layoutPages->setTabVisible(i, zdt);
    Shown("CAM_DISP_DECELERATION", !zdt);
    SetCaption("CAM_DISP_ACCELERATION", zdt ? QStringLiteral("Ramp:") : QStringLiteral("Acceleration:"));
}

// ---- diagram ---------------------------------------------------------------------

void TCAM_Editor::DiagramEdit(const char* edit, const QString& caption, const QString& prompt,
                              const std::function<bool(long long)>& accept, const QString& refusal)
{
    // A null edit means the plate count spin box, shown as its current number.
    const QString current = edit ? Find<QLineEdit>(edit)->text() : QString::number(CAM_NUM_PLATES->value());
    const QString answer = Ui().InputBox(caption, prompt, current);
    // An answer equal to the shown text returns without a check or a message.
    if (answer == current)
        return;
    // A number of twelve digits at most.
    const auto value = WholeNumber(answer, -999'999'999'999, 999'999'999'999);
    // A text that is not a whole number, one outside the twelve-digit range, or one the accept
    // test refuses all show the refusal, and nothing changes.
    if (!value || !accept(*value)) {
        ShowMessage(refusal, kCaptionMessage, MsgIcon::Error);
        return;
    }
    if (edit)
        Find<QLineEdit>(edit)->setText(QString::number(*value));
    else
        CAM_NUM_PLATES->setValue(int(*value));
}

void TCAM_Editor::CAM_DIAG_NUM_PLATESClick()
{
    DiagramEdit(nullptr, QStringLiteral("Num Plates"), QStringLiteral("Insert Number of Machine Plates"),
                [](long long v) { return v >= 1 && v <= kCamPlates; },
                QStringLiteral("Invalid number of plates! Must be from 1 to 30"));
}

void TCAM_Editor::CAM_DIAG_MENCClick()
{
    DiagramEdit("CAM_MASTER_ENC_RES", QStringLiteral("Master Encoder Resolution"),
                QStringLiteral("Insert the Master Encoder Resolution in pulses x 4"),
                [](long long v) { return v != 0; }, QStringLiteral("Master Encoder Resolution cannot be zero!"));
}

void TCAM_Editor::CAM_DIAG_MENC_OFFSETClick()
{
    // In hundredths of a degree: 35999 is 359.99°, so the offset stays below a full turn.
    DiagramEdit("CAM_MASTER_ENCODER_OFFSET", QStringLiteral("Master Encoder Offset"),
                QStringLiteral("Insert the Master Encoder Offset (0.01\u00B0)"),
                [](long long v) { return v >= 0 && v <= 35999; },
                QStringLiteral("Invalid Master Encoder offset! Must be from 0 to 35999"));
}

void TCAM_Editor::CAM_DIAG_PLATE_GEARClick()
{
    DiagramEdit("CAM_PLATE_GEAR_RATIO", QStringLiteral("Plate Gear Ratio"), QStringLiteral("Insert the Plate Gear Ratio (0.01)"),
                [](long long v) { return v != 0; }, QStringLiteral("Plate Gear Ratio cannot be zero!"));
}

void TCAM_Editor::CAM_DIAG_PLATE_PARClick()
{
    // setCurrentIndex emits currentChanged, so this switch goes through the same leave check as a
    // user's tab click.
    PageControl1->setCurrentIndex(PagePlates);
}

void TCAM_Editor::CAM_DIAG_CAMClick()
{
    PageControl1->setCurrentIndex(PageCam);
}

// ---- wiring -----------------------------------------------------------------------

void TCAM_Editor::ConnectHandlers()
{
    connect(ButtonRead, &QPushButton::clicked, this, &TCAM_Editor::ButtonReadClick);
    connect(ButtonWrite, &QPushButton::clicked, this, &TCAM_Editor::ButtonWriteClick);
    connect(ButtonWriteDisp, &QPushButton::clicked, this, &TCAM_Editor::ButtonWriteDispClick);
    connect(ButtonOpen, &QPushButton::clicked, this, &TCAM_Editor::ButtonOpenClick);
    connect(ButtonSave, &QPushButton::clicked, this, &TCAM_Editor::ButtonSaveClick);
    connect(ButtonDefaults, &QPushButton::clicked, this, &TCAM_Editor::ButtonDefaultsClick);
    connect(ButtonPWD, &QPushButton::clicked, this, &TCAM_Editor::ButtonPWDClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QWidget::close);
    // Selecting the current page does nothing. If PageControl1Changing refuses, the tab is set
    // back to m_lastPage with signals blocked, so the reversal does not run this lambda again.
    // Otherwise PageControl1Change runs.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == m_lastPage)
            return;
        if (!PageControl1Changing()) {
            const QSignalBlocker block(PageControl1);
            PageControl1->setCurrentIndex(m_lastPage);
            return;
        }
        PageControl1Change();
    });

    // Each table maps a component name to its handler. Find's result is used directly, so every
    // named control must already exist when ConnectHandlers runs.
    const struct {
        const char* name;
        void (TCAM_Editor::*handler)();
    } clicks[] = {
        {"CAM_PROD_SENSOR_ENABLE", &TCAM_Editor::CAM_PROD_SENSOR_ENABLEClick},
        {"CAM_ORIENTATION_ENABLE", &TCAM_Editor::CAM_ORIENTATION_ENABLEClick},
        {"CAM_ABS_ENC_ENABLE", &TCAM_Editor::CAM_ABS_ENC_ENABLEClick},
        {"CAM_PLATE_POWERCUT_ENABLE", &TCAM_Editor::CAM_PLATE_POWERCUT_ENABLEClick},
        {"CAM_HOMING_ENABLE", &TCAM_Editor::CAM_HOMING_ENABLEClick},
        {"CAM_NICK_FIND_ENABLE", &TCAM_Editor::CAM_NICK_FIND_ENABLEClick},
        {"CAM_NICK_FIND_ODD_ANGLES", &TCAM_Editor::CAM_NICK_FIND_ODD_ANGLESClick},
        {"CAM_BOS_ENABLE", &TCAM_Editor::CAM_BOS_ENABLEClick},
        {"CAM_INHIBIT_BUS", &TCAM_Editor::CAM_INHIBIT_BUSClick},
        {"CAM_BOS_CMD_B1", &TCAM_Editor::CAM_BOS_CMD_B1Click},
        {"CAM_BOS_CMD_B4", &TCAM_Editor::CAM_BOS_CMD_B4Click},
        {"CAM_BOS_CMD_B5", &TCAM_Editor::CAM_BOS_CMD_B5Click},
    };
    // clicked is emitted on user clicks but not when a tick is set with setChecked, so loading a
    // record fires none of these. ShowCamParams calls the handlers itself.
    for (const auto& c : clicks)
        connect(Find<QCheckBox>(c.name), &QCheckBox::clicked, this, c.handler);
    const struct {
        const char* name;
        void (TCAM_Editor::*handler)();
    } buttons[] = {
        {"CAM_Online", &TCAM_Editor::CAM_OnlineClick},
        {"CAM_Offline", &TCAM_Editor::CAM_OfflineClick},
        {"CAM_Alarm_Reset", &TCAM_Editor::CAM_Alarm_ResetClick},
        {"Button1", &TCAM_Editor::Button1Click},
        {"Button2", &TCAM_Editor::Button2Click},
        {"ButtonKXRIO", &TCAM_Editor::ButtonKXRIOClick},
        {"CAM_BOS_CMD_B2", &TCAM_Editor::CAM_BOS_CMD_B2Click},
        {"CAM_BOS_CMD_B3", &TCAM_Editor::CAM_BOS_CMD_B3Click},
        {"CAM_BOS_CMD_B7", &TCAM_Editor::CAM_BOS_CMD_B7Click},
        {"CAM_DIAG_NUM_PLATES", &TCAM_Editor::CAM_DIAG_NUM_PLATESClick},
        {"CAM_DIAG_MENC", &TCAM_Editor::CAM_DIAG_MENCClick},
        {"CAM_DIAG_MENC_OFFSET", &TCAM_Editor::CAM_DIAG_MENC_OFFSETClick},
        {"CAM_DIAG_PLATE_GEAR", &TCAM_Editor::CAM_DIAG_PLATE_GEARClick},
        {"CAM_DIAG_PLATE_PAR", &TCAM_Editor::CAM_DIAG_PLATE_PARClick},
        {"CAM_DIAG_CAM", &TCAM_Editor::CAM_DIAG_CAMClick},
    };
    for (const auto& b : buttons)
        connect(Find<QPushButton>(b.name), &QPushButton::clicked, this, b.handler);
    const struct {
        const char* name;
        void (TCAM_Editor::*handler)();
    } combos[] = {
        {"CAM_ORIENTATION_TYPE", &TCAM_Editor::CAM_ORIENTATION_TYPEChange},
        {"CAM_HOMING_OFFSET_TYPE", &TCAM_Editor::CAM_HOMING_OFFSET_TYPEChange},
        {"CAM_PLATE_ZUNA_CODE", &TCAM_Editor::CAM_PLATE_ZUNA_CODEChange},
        {"CAM_PLATE_USE_FDB", &TCAM_Editor::CAM_PLATE_USE_FDBChange},
        {"CAM_NEW_CONF", &TCAM_Editor::CAM_NEW_CONFChange},
        {"CAM_BOS_CMD_B8_B9", &TCAM_Editor::CAM_BOS_CMD_B8_B9Change},
    };
    // activated fires only when the user picks an item, not on setCurrentIndex, so the same holds
    // for the combos.
    for (const auto& c : combos)
        connect(Find<QComboBox>(c.name), &QComboBox::activated, this, c.handler);
}
