#pragma once
// "Motor Feedback Tuning": the motor feedback scope's window. Its session
// (ScopeSession) runs the reader thread, the run, the stores and the data
// file; the window shows what the session tells it, and hands the user's
// clicks to it. The chart's lines are drawn from the stores by ScopePlot, a
// pixel column at a time, when new points came and at most 25 times a second.
#include "panels/scope/FdbFiles.h"
#include "panels/scope/FdbGains.h"
#include "panels/scope/ScopeSession.h"
#include "panels/scope/ScopeView.h"
#include "platform/ShownWindow.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QtCharts/QChart>

#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLegendMarker;
class QLineEdit;
class QLineSeries;
class QMenu;
class QPushButton;
class QSpinBox;
class QTimer;
class QCategoryAxis;
class QValueAxis;
class ScopeChartView;
class ScopePlot;

// One row of the built-in series table.
struct FdbSeriesDesc {
    const char* title;
    QRgb colour;
    double axisMin;
    double axisMax;
    bool stairs;
    bool axisVisible;
    const char* axisTitle;
    bool otherSide; // right
    double positionPercent;
    bool active;
};
extern const std::array<FdbSeriesDesc, kScopeSeriesCount> kFdbSeriesDesc;

class TFormMotorFdbStd : public ShownWindow<QDialog>, public ScopeSessionView {
    Q_OBJECT
public:
    explicit TFormMotorFdbStd(QWidget* parent = nullptr);
    ~TFormMotorFdbStd() override;

    void FormShow();
    void FormClose();
    void BitBtnStartClick();
    void BitBtnStopClick();
    void Timer1Timer();
    void BitBtnLoadClick();
    void BitBtnOptionClick();
    void BitBtn1Click(); // Auto Scale
    void BitBtn2Click(); // Reset Scale
    void Time_FrameDblClick();
    void STEP_TIMEDblClick();
    void BitBtn5Click(); // chart beginning
    void BitBtn6Click(); // chart end
    void BitBtn7Click(); // step backward
    void BitBtn8Click(); // step forward
    void AutoScrollClick();
    void GotoTime1Click();
    void SaveChartConfig1Click();
    void LoadChartConfig1Click();
    void ChartMouseMove(const QPointF& at);
    void ChartClickSeries(const QPointF& at);
    void ChartClickLegend(int series, Qt::KeyboardModifiers modifiers);
    void ChartZoom();
    void ChartUndoZoom();

    // The chart as the options dialog edits it.
    QString SeriesTitle(int i) const;
    FdbSeriesConfig SeriesOptions(int i) const;
    void ApplySeriesOptions(int i, const FdbSeriesConfig& options);

    // For tests and the benchmark.
    double MaxSeriesX() const { return m_session.MaxSeriesX(); }
    bool AnySeriesHasPoints() const { return m_session.AnySeriesHasPoints(); }
    const ScopeSeriesStore& Store(int i) const { return m_session.Store(i); }
    void AddPoint(int series, double x, double y) { m_session.AddPoint(series, x, y); }
    // Every point of every series goes.
    void ClearAllSeries();
    AxisRange BottomRange() const;
    void SetBottomRange(const AxisRange& range);
    // Repaints the whole plot now (new points are drawn at most 25 times a second).
    void RedrawNow();
    int TimeFrameMs() const { return m_timeFrame; }
    int StepTimeMs() const { return m_stepTime; }
    ScopeSession& Session() { return m_session; }
    ScopeAcquisition& Acquisition() { return m_session.Acquisition(); }
    QLineSeries* Series(int i) const { return m_series[size_t(i)]; }
    const ScopePlot& Plot() const { return *m_plot; }
    QValueAxis* SeriesAxis(int i) const { return m_axes[size_t(i)]; }
    uint32_t MemoryLoad() const { return m_session.MemoryLoad(); }

    QChart* Chart = nullptr;
    ScopeChartView* ChartView = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    QLineEdit* Time_Frame = nullptr;
    QLineEdit* End_Time = nullptr;
    QLineEdit* STEP_TIME = nullptr;
    QLineEdit* S_CUR_VAL = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn6 = nullptr;
    QPushButton* BitBtn7 = nullptr;
    QPushButton* BitBtn8 = nullptr;
    QCheckBox* AutoScroll = nullptr;
    QPushButton* BitBtnStart = nullptr;
    QPushButton* BitBtnStop = nullptr;
    QPushButton* BitBtnLoad = nullptr;
    QPushButton* BitBtnOption = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QCheckBox* CheckHiSpeed = nullptr;
    QSpinBox* DRV_ID = nullptr;
    QLabel* NodeIdLabel = nullptr;
    std::array<QLineEdit*, kFdbParamEntries.size()> GainFields{};
    QMenu* PopupMenu1 = nullptr;
    QTimer* Timer1;

protected:
    void OnShown() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chart, its axes and plot, the panels; the window's size.
    void BuildContents();
    void BuildControls();
    QFrame* BuildPanel2();
    QFrame* BuildPanel1();
    QFrame* BuildPanel3();
    void CreateSeries();
    void RemoveSeries();
    void SetupFdbAxes();
    void SetAxisRange(QValueAxis* axis, double minimum, double maximum);
    void SetRunControls(bool running);
    void SetAxesShown(bool shown);
    void ScheduleRedraw();
    void Redraw();
    void ShowTimeFrame();
    void ScrollBottom(double by);
    // The value of the first shown series with a point under the mouse.
    bool PointUnder(const QPointF& at, double& y) const;
    void LegendMarkerClicked();
    void RefreshLegendLabels();

    // ScopeSessionView
    void ShowRunStarting() override;
    void ShowRunEnded() override;
    void SetRunTimer(bool on) override;
    bool RunTimerOn() const override;
    void ShowNewPoints() override;
    void ShowRunTime(double currentMs) override;
    void ShowMemoryLoad(uint32_t load) override;
    void ShowGains(const FdbGainTexts& texts) override;

    ScopeSession m_session;
    std::array<QLineSeries*, kScopeSeriesCount> m_series{};
    std::array<QValueAxis*, kScopeSeriesCount> m_axes{};
    std::array<bool, kScopeSeriesCount> m_axisVisible{};
    std::array<bool, kScopeSeriesCount> m_axisAutomatic{};
    std::array<bool, kScopeSeriesCount> m_stairs{};
    QValueAxis* m_bottom = nullptr;
    QCategoryAxis* m_bottomLabels = nullptr; // the time axis's labels, thousands grouped
    // Empty axes at the left and the right of the plot that keep room for half
    // of the first and the last time label.
    std::array<QCategoryAxis*, 2> m_labelRoom{};
    void LabelBottomTicks();
    void KeepRoomForEndLabels();
    void PlaceLabelRoom();
    ScopePlot* m_plot = nullptr;
    QTimer* m_redrawTimer = nullptr;
    QElapsedTimer m_tickTime;
    bool m_legendLastValues = false;
    bool m_axesShown = true;

    int m_timeFrame = 5000;
    int m_stepTime = 50;
};

extern TFormMotorFdbStd* FormMotorFdbStd;
