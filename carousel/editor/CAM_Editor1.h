#pragma once
#include "platform/ShownWindow.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;
class QGridLayout;
class CamCalibrationPage;
class ControlBinding;
struct CamControlSpec;

// The carousel window: set-up, diagnosis and calibration panel of the rotary
// labelling machine that the KXR board runs. It keeps the machine's parameter
// set in CamParams, shows it on its pages and reads and writes it on the board.
class TCAM_Editor : public ShownWindow<QWidget> {
    Q_OBJECT
public:
    enum Page { PageLayout, PageWorking, PagePlates, PageCam, PageDispensers, PageDebug, PageCalibration };

    explicit TCAM_Editor(QWidget* parent = nullptr);

    // Window life.
    void FormShow();
    // False when the window must stay open (a calibration is in progress; the
    // refusal is told once the close has returned).
    bool FormClose();
    void PageControl1Change();
    // Before a page change: false refuses it (a calibration is in progress;
    // the refusal is told once the change has been undone).
    bool PageControl1Changing();

    // Record and controls.
    void ShowCamParams();
    // Controls to record: false (after a message naming the control) when a
    // value is not a whole number in its register's range; the record is then unchanged.
    bool GetCamParams();

    // Parameter commands.
    void ButtonReadClick();
    void ButtonWriteClick();
    void ButtonWriteDispClick();
    void ButtonOpenClick();
    void ButtonSaveClick();
    void ButtonDefaultsClick();
    void ButtonPWDClick();

    // Debug page commands.
    void CAM_OnlineClick();
    void CAM_OfflineClick();
    void CAM_Alarm_ResetClick();
    void CAM_INHIBIT_BUSClick();
    void ButtonResetCntClick(int dispenser); // 1..5
    void Button1Click();
    void Button2Click();
    void CAM_BOS_CMD_B1Click();
    void CAM_BOS_CMD_B2Click();
    void CAM_BOS_CMD_B3Click();
    void CAM_BOS_CMD_B4Click();
    void CAM_BOS_CMD_B5Click();
    void CAM_BOS_CMD_B7Click();
    void CAM_BOS_CMD_B8_B9Change();
    void CAM_BOS_CMD_B8_B9DropDown();
    void CAM_BOS_CMD_B8_B9CloseUp();
    // Status windows: plate 0..29, dispenser 0..4.
    void PlateButtonClick(int plate);
    void DispenserButtonClick(int dispenser);
    void ButtonKXRIOClick();

    // Calibrations: machine zero and absolute encoder, run by the page's own
    // object (carousel/calib/CamCalibrationPage.h). EndCalibrationUi stops the
    // state watch, hides both status groups and enables both starts.
    void ButtonZeroCalibClick();
    void ButtonZCalibClick();
    void ButtonAbortMZCClick();
    void ButtonAbsEncCalibClick();
    void ButtonAbortAECClick();
    void TimerCalibTimer();
    void EndCalibrationUi();

    // Angle unit and grids.
    void SetAngleUnitLabels(int tenths);
    // The angle unit a read took from the board, on the window's labels: the
    // hook (SetAngleUnitHook) that app/Forms.cpp installs.
    static void ShowAngleUnit(int tenths);
    void SizeHomingOffsetGrid();
    void SizeNickFindAdjGrid();

    // Option pages (show/hide by the current settings).
    void CAM_PROD_SENSOR_ENABLEClick();
    void CAM_ORIENTATION_ENABLEClick();
    void CAM_ORIENTATION_TYPEChange();
    void CAM_ABS_ENC_ENABLEClick();
    void CAM_PLATE_POWERCUT_ENABLEClick();
    void CAM_HOMING_ENABLEClick();
    void CAM_HOMING_OFFSET_TYPEChange();
    void CAM_NICK_FIND_ENABLEClick();
    void CAM_NICK_FIND_ODD_ANGLESClick();
    void CAM_BOS_ENABLEClick();
    void CAM_PLATE_ZUNA_CODEChange();
    void CAM_PLATE_USE_FDBChange();
    void CAM_NEW_CONFChange();

    // Diagram editors.
    void CAM_DIAG_NUM_PLATESClick();
    void CAM_DIAG_MENCClick();
    void CAM_DIAG_MENC_OFFSETClick();
    void CAM_DIAG_PLATE_GEARClick();
    void CAM_DIAG_PLATE_PARClick();
    void CAM_DIAG_CAMClick();

    // The status poll is hooked in by its own feature: Timer1 and Timer2 call
    // these on every tick. BuildCamGraph redraws the rotation chart (also
    // after the angle unit changed) and then calls buildCamGraph.
    struct Hooks {
        std::function<void()> timer1;
        std::function<void()> timer2;
        std::function<void()> buildCamGraph;
    };
    static void SetHooks(Hooks hooks);
    // Only the two poll hooks (the chart's hook stays as it is).
    static void SetPollHooks(std::function<void()> timer1, std::function<void()> timer2);
    void BuildCamGraph();
    void Timer1Timer();
    void Timer2Timer();

    // Runs step once the window's pages are built: at once, or at the first
    // show where the program builds its windows' pages then (the features that
    // add controls to the pages hook in so).
    void WhenBuilt(std::function<void()> step);
    using ShownWindow::ContentsBuilt;

    // A control of the window by component name (null when there is none).
    QWidget* Control(const QString& name) const;
    template <class W> W* Find(const char* name) const { return qobject_cast<W*>(Control(QString::fromLatin1(name))); }
    // The page panel of a place key of the control table (for features that add controls).
    QWidget* Place(const QString& key) const { return m_places.value(key); }

    QTabWidget* PageControl1 = nullptr;
    QPushButton* ButtonRead = nullptr;
    QPushButton* ButtonWrite = nullptr;
    QPushButton* ButtonClose = nullptr;
    QPushButton* ButtonOpen = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonDefaults = nullptr;
    QPushButton* ButtonPWD = nullptr;
    QPushButton* ButtonWriteDisp = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QTimer* TimerCalib = nullptr;
    QSpinBox* CAM_NUM_PLATES = nullptr;
    QTableWidget* CAM_POSITIONS = nullptr;
    QTableWidget* CAM_HOMING_OFFSETS = nullptr;
    QTableWidget* CAM_NICK_FIND_ADJ = nullptr;
    QGroupBox* GroupBoxMZC = nullptr;
    QGroupBox* GroupBoxAEC = nullptr;
    QComboBox* CAM_BOS_CMD_B8_B9 = nullptr;
    QCheckBox* CAM_INHIBIT_BUS = nullptr;

    // The control lists of the status poll, in plate or dispenser order.
    struct ControlTables {
        QList<QWidget*> plateStatus, platePos, plateBosAdj, plateP, canNode;
        QList<QWidget*> disp, dispStatus, dispActSpeed, dispLabCnt;
    };
    const ControlTables& CamControlTables() const { return m_tables; }

protected:
    void OnShown() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildContents();
    void BuildPages();
    void BuildBinding();
    void BuildPlace(QTabWidget* subPages, QWidget* pageArea, const struct CamPlace& place);
    void AddControl(const CamControlSpec& spec);
    void BuildGrids();
    void BuildDiagram();
    // The Debug page: the machine commands beside its sub-pages, the plates'
    // and the dispensers' status, the vision commands and the Info page.
    void BuildDebugPage();
    QWidget* BuildDebugCommands(QWidget* area);
    QWidget* BuildPlatesStatus();
    QWidget* BuildDispensersStatus();
    QWidget* BuildVisionCommands();
    void BuildButtons();
    void ConnectHandlers();
    QWidget* AddPlain(QWidget* widget, const char* name);
    QLabel* UnitLabel(const QString& control) const;
    QLabel* CaptionLabel(const QString& control) const;
    void Shown(const char* name, bool visible);
    // Shows the controls the box shows while it is ticked, hides them while it is clear; whether it is ticked.
    bool ShowWhatTheBoxShows(const char* box);
    void SetCaption(const char* name, const QString& text);
    void SetUnit(const char* name, const QString& text);
    void SetGridRows(QTableWidget* grid, int rows);
    bool ReadWithLink(int dispenserOnly);
    void WriteCamParams(const struct CamWriteCommand& command);
    int WriteCommandBits(uint16_t reg, uint16_t setMask, uint16_t clearMask);
    void PulseCommandBit(uint16_t reg, int bit, uint32_t ms);
    void ResetProductCounter(uint16_t which);
    void VisionBoxClick(const char* box, int bit);
    void VisionPulse(int bit);
    void ShowStatusWindow(QWidget* window, int tag);
    void DiagramEdit(const char* edit, const QString& caption, const QString& prompt,
                     const std::function<bool(long long)>& accept, const QString& refusal);
    bool CalibrationInProgress() const;

    QHash<QString, QWidget*> m_controls;
    QHash<QString, QLabel*> m_captions;
    QHash<QString, QLabel*> m_units;
    QHash<QString, QWidget*> m_places;
    QHash<QString, QGridLayout*> m_layouts;
    QHash<int, QTabWidget*> m_subPages;
    ControlBinding* m_binding = nullptr;
    CamCalibrationPage* m_calibration = nullptr;
    ControlTables m_tables;
    int m_lastPage = 0;
    std::vector<std::function<void()>> m_whenBuilt;
};

extern TCAM_Editor* CAM_Editor;

// The record functions on the one window.
void ShowCamParams();
bool GetCamParams();
