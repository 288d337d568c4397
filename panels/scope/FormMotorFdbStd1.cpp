#include "panels/scope/FormMotorFdbStd1.h"

#include "platform/settings/Settings.h"
#include "panels/scope/Graph_Options1.h"
#include "panels/scope/ScopeChartView.h"
#include "panels/scope/ScopeLink.h"
#include "panels/scope/ScopePlot.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QLocale>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QValueAxis>
#include <QFontMetrics>

#include <algorithm>
#include <cmath>

TFormMotorFdbStd* FormMotorFdbStd = nullptr;

namespace {

// The ring is drained and new points drawn 25 times a second, or at the
// display's rate where that is lower.
int RedrawIntervalMs()
{
    constexpr int kDrawMs = 40;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double rate = screen ? screen->refreshRate() : 0;
    return rate >= 1 ? std::max(kDrawMs, int(std::ceil(1000 / rate))) : kDrawMs;
}

const QString kFdbCfgFilter = QStringLiteral("Feedback Chart Config Files|*.fdbcfg");

} // namespace

TFormMotorFdbStd::TFormMotorFdbStd(QWidget* parent)
    : ShownWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_session(*this)
{
    setObjectName(QStringLiteral("FormMotorFdbStd"));
    setWindowTitle(QStringLiteral("Motor Feedback Tuning"));
    Timer1 = Named(new QTimer(this), "Timer1");
    // Each tick drains the ring and draws what came; it counts for the
    // milliseconds since the last.
    Timer1->setInterval(RedrawIntervalMs());
    connect(Timer1, &QTimer::timeout, this, &TFormMotorFdbStd::Timer1Timer);
    m_redrawTimer = new QTimer(this);
    m_redrawTimer->setSingleShot(true);
    connect(m_redrawTimer, &QTimer::timeout, this, &TFormMotorFdbStd::Redraw);
    StartContents([this] { BuildContents(); });
}

void TFormMotorFdbStd::BuildContents()
{
    BuildControls();
    m_plot = new ScopePlot(Chart, m_bottom);
    connect(Chart, &QChart::plotAreaChanged, this, [this] { m_plot->PlotAreaChanged(); });
    connect(m_bottom, &QValueAxis::rangeChanged, this, [this] { m_plot->RepaintAll(); });
    resize(1200, 760);
}

TFormMotorFdbStd::~TFormMotorFdbStd()
{
    m_session.CloseReader();
}

void TFormMotorFdbStd::BuildControls()
{
    Chart = new QChart;
    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->legend()->setAlignment(Qt::AlignBottom);
    Chart->legend()->setLabelColor(Qt::black);
    Chart->setMargins(QMargins(4, 4, 4, 4));
    ChartView = Named(new ScopeChartView(Chart, this), "ChartView");
    ChartView->setRenderHint(QPainter::Antialiasing, false);
    // The theme's background is a white-to-white gradient; painted as such,
    // every repaint of a part of the plot spread its fill over the thread
    // pool and woke all its threads, 25 times a second during a run. Plain
    // white looks the same and is filled on this thread.
    Chart->setBackgroundBrush(QColor(Qt::white));
    connect(ChartView, &ScopeChartView::Zoomed, this, &TFormMotorFdbStd::ChartZoom);
    connect(ChartView, &ScopeChartView::ZoomUndone, this, &TFormMotorFdbStd::ChartUndoZoom);
    connect(ChartView, &ScopeChartView::MouseMoved, this, &TFormMotorFdbStd::ChartMouseMove);
    connect(ChartView, &ScopeChartView::Clicked, this, &TFormMotorFdbStd::ChartClickSeries);

    m_bottom = new QValueAxis(Chart);
    m_bottom->setObjectName(QStringLiteral("BottomAxis"));
    m_bottom->setTitleText(QStringLiteral("Milliseconds"));
    m_bottom->setLabelFormat(QStringLiteral("%.0f"));
    Chart->addAxis(m_bottom, Qt::AlignBottom);
    connect(m_bottom, &QValueAxis::rangeChanged, this, &TFormMotorFdbStd::ScheduleRedraw);
    // The milliseconds are shown with dots between the thousands ("1.250.000"):
    // the time axis's own labels follow the C locale, so an axis of labels
    // under it writes them at its ticks.
    m_bottom->setLabelsVisible(false);
    m_bottom->setTitleVisible(false);
    m_bottomLabels = new QCategoryAxis(Chart);
    m_bottomLabels->setObjectName(QStringLiteral("BottomAxisLabels"));
    m_bottomLabels->setTitleText(m_bottom->titleText());
    m_bottomLabels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_bottomLabels->setLineVisible(false);
    m_bottomLabels->setGridLineVisible(false);
    Chart->addAxis(m_bottomLabels, Qt::AlignBottom);
    // The first and the last time label stand centred on the plot's edges. An
    // axis of labels asks for no room beside the plot for them, and where the
    // series' axes are hidden the first would be dropped and the last cut: an
    // empty axis on either side, as wide as half the widest label, keeps it.
    for (QCategoryAxis*& room : m_labelRoom) {
        room = new QCategoryAxis(Chart);
        room->setLineVisible(false);
        room->setGridLineVisible(false);
        room->setLabelsColor(Qt::transparent);
    }
    PlaceLabelRoom();
    connect(m_bottom, &QValueAxis::rangeChanged, this, &TFormMotorFdbStd::LabelBottomTicks);
    connect(m_bottom, &QValueAxis::tickCountChanged, this, &TFormMotorFdbStd::LabelBottomTicks);
    LabelBottomTicks();

    auto* left = new QVBoxLayout;
    left->addWidget(ChartView, 1);
    left->addWidget(Panel2 = BuildPanel2());
    left->addWidget(Panel1 = BuildPanel1());
    auto* all = new QHBoxLayout(this);
    all->setContentsMargins(2, 2, 2, 2);
    all->addLayout(left, 1);
    all->addWidget(Panel3 = BuildPanel3());
}

void TFormMotorFdbStd::OnShown()
{
    FormShow();
}

void TFormMotorFdbStd::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

// The window has no key that closes it. Escape would end it as a dialog,
// without its close sequence, and leave a run going with its file open behind
// a window that is no longer there: here it does nothing.
void TFormMotorFdbStd::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Show and close.

void TFormMotorFdbStd::FormShow()
{
    EnsureContents();
    DRV_ID->setValue(int(Settings.BoardNodeId));
    CreateSeries();
    SetupFdbAxes();
    m_session.ShowFreeMemory();
    m_session.ReadGains(uint8_t(DRV_ID->value()));
    Panel3->hide();
    const bool hiSpeed = ScopeHiSpeedOffered();
    if (!hiSpeed)
        CheckHiSpeed->setChecked(false);
    CheckHiSpeed->setVisible(hiSpeed);
    m_session.OpenReader();
    CentreOnScreen(this);
}

void TFormMotorFdbStd::FormClose()
{
    m_session.CloseReader();
    RemoveSeries();
}

void TFormMotorFdbStd::CreateSeries()
{
    RemoveSeries();
    for (int i = 0; i < kScopeSeriesCount; ++i) {
        const FdbSeriesDesc& row = kFdbSeriesDesc[size_t(i)];
        auto* series = new QLineSeries;
        series->setObjectName(QString::fromLatin1(row.title));
        series->setName(QString::fromLatin1(row.title));
        QPen pen(QColor::fromRgb(row.colour));
        pen.setWidth(2);
        series->setPen(pen);
        Chart->addSeries(series);
        auto* axis = new QValueAxis;
        Chart->addAxis(axis, row.otherSide ? Qt::AlignRight : Qt::AlignLeft);
        series->attachAxis(m_bottom);
        series->attachAxis(axis);
        series->setVisible(row.active);
        m_series[size_t(i)] = series;
        m_axes[size_t(i)] = axis;
        m_axisVisible[size_t(i)] = row.axisVisible;
        m_stairs[size_t(i)] = row.stairs;
        m_plot->SetTrace(i, {&m_session.Store(i), series, axis, row.stairs});
        connect(axis, &QValueAxis::rangeChanged, this, [this] { m_plot->RepaintAll(); });
        connect(series, &QLineSeries::visibleChanged, this, [this] { m_plot->RepaintAll(); });
    }
    m_session.ClearStores();
    for (QLegendMarker* marker : Chart->legend()->markers()) {
        connect(marker, &QLegendMarker::clicked, this, &TFormMotorFdbStd::LegendMarkerClicked);
        marker->setShape(QLegend::MarkerShapeRectangle);
    }
    RefreshLegendLabels();
    PlaceLabelRoom();
}

void TFormMotorFdbStd::PlaceLabelRoom()
{
    // Outside the series' axes, which stay beside the plot.
    const Qt::Alignment sides[] = {Qt::AlignLeft, Qt::AlignRight};
    for (size_t s = 0; s < m_labelRoom.size(); ++s) {
        if (Chart->axes().contains(m_labelRoom[s]))
            Chart->removeAxis(m_labelRoom[s]);
        Chart->addAxis(m_labelRoom[s], sides[s]);
    }
}

void TFormMotorFdbStd::RemoveSeries()
{
    for (int i = 0; i < kScopeSeriesCount; ++i) {
        // A window closed before it was ever shown has no plot yet.
        if (m_plot)
            m_plot->SetTrace(i, {});
        if (m_series[size_t(i)]) {
            Chart->removeSeries(m_series[size_t(i)]);
            delete m_series[size_t(i)];
        }
        if (m_axes[size_t(i)]) {
            Chart->removeAxis(m_axes[size_t(i)]);
            delete m_axes[size_t(i)];
        }
        m_series[size_t(i)] = nullptr;
        m_axes[size_t(i)] = nullptr;
    }
    m_session.ClearStores();
}

void TFormMotorFdbStd::SetupFdbAxes()
{
    m_timeFrame = 5000;
    m_stepTime = 50;
    Time_Frame->setText(QStringLiteral("5"));
    STEP_TIME->setText(QStringLiteral("50"));
    End_Time->setText(QStringLiteral("0"));
    SetBottomRange({0, 5000});
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    for (int i = 0; i < kScopeSeriesCount; ++i) {
        const FdbSeriesDesc& row = kFdbSeriesDesc[size_t(i)];
        QValueAxis* axis = m_axes[size_t(i)];
        const QColor colour = QColor::fromRgb(row.colour);
        m_axisAutomatic[size_t(i)] = false;
        axis->setRange(row.axisMin, row.axisMax);
        axis->setGridLineColor(colour);
        axis->setLabelsColor(colour);
        axis->setLabelsFont(font);
        axis->setTitleText(QString::fromLatin1(row.axisTitle));
        axis->setTitleBrush(colour);
        axis->setTitleFont(font);
        QPen line(colour);
        line.setWidth(1);
        axis->setLinePen(line);
        axis->setVisible(m_axesShown && row.axisVisible);
    }
}

// Run control.

void TFormMotorFdbStd::BitBtnStartClick()
{
    m_session.Start(uint8_t(DRV_ID->value()));
}

void TFormMotorFdbStd::BitBtnStopClick()
{
    m_session.Stop();
}

void TFormMotorFdbStd::Timer1Timer()
{
    m_session.Tick(int(std::min<qint64>(m_tickTime.restart(), 1000)));
}

// What the session shows.

void TFormMotorFdbStd::ShowRunStarting()
{
    EnsureContents();
    ClearAllSeries();
    SetBottomRange({0, double(m_timeFrame)});
    SetRunControls(true);
    if (AutoScroll->isChecked())
        SetAxesShown(false);
}

void TFormMotorFdbStd::ShowRunEnded()
{
    EnsureContents();
    SetRunControls(false);
    SetAxesShown(true);
    End_Time->setText(FormatMax3(MaxSeriesX() * 0.001));
    RedrawNow();
}

void TFormMotorFdbStd::SetRunTimer(bool on)
{
    if (on) {
        m_tickTime.start();
        Timer1->start();
    } else {
        Timer1->stop();
    }
}

bool TFormMotorFdbStd::RunTimerOn() const
{
    return Timer1->isActive();
}

void TFormMotorFdbStd::ShowNewPoints()
{
    EnsureContents();
    Redraw();
}

// The status step: the end time in whole seconds, and the autoscroll.
void TFormMotorFdbStd::ShowRunTime(double currentMs)
{
    EnsureContents();
    // Whole seconds: most status steps leave the text as it is, and a line
    // edit given its own text again still takes it apart.
    if (const QString seconds = QString::number(uint32_t(currentMs) / 1000); End_Time->text() != seconds)
        End_Time->setText(seconds);
    if (AutoScroll->isChecked())
        if (const auto view = AutoScrollStep(currentMs, m_timeFrame, BottomRange()))
            SetBottomRange(*view);
}

void TFormMotorFdbStd::ShowMemoryLoad(uint32_t load)
{
    setWindowTitle(FdbCaption(load));
}

void TFormMotorFdbStd::ShowGains(const FdbGainTexts& texts)
{
    EnsureContents();
    for (size_t i = 0; i < texts.size(); ++i)
        GainFields[i]->setText(texts[i]);
}

void TFormMotorFdbStd::SetRunControls(bool running)
{
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtnStart, BitBtnOption, BitBtnLoad, CheckHiSpeed, DRV_ID})
        w->setEnabled(!running);
    BitBtnStop->setEnabled(running);
}

void TFormMotorFdbStd::SetAxesShown(bool shown)
{
    m_axesShown = shown;
    m_bottom->setVisible(shown);
    for (int i = 0; i < kScopeSeriesCount; ++i)
        if (m_axes[size_t(i)])
            m_axes[size_t(i)]->setVisible(shown && m_axisVisible[size_t(i)]);
}

// The store and the chart.

void TFormMotorFdbStd::ClearAllSeries()
{
    m_session.ClearStores();
    m_plot->RepaintAll();
}

AxisRange TFormMotorFdbStd::BottomRange() const
{
    return {m_bottom->min(), m_bottom->max()};
}

void TFormMotorFdbStd::SetBottomRange(const AxisRange& range)
{
    m_bottom->setRange(range.minimum, range.maximum);
}

void TFormMotorFdbStd::SetAxisRange(QValueAxis* axis, double minimum, double maximum)
{
    axis->setRange(minimum, maximum);
}

void TFormMotorFdbStd::LabelBottomTicks()
{
    // Dots group the thousands, as in the German number format.
    static const QLocale grouped(QLocale::German);
    const double minimum = m_bottom->min();
    const double maximum = m_bottom->max();
    const int ticks = std::max(2, m_bottom->tickCount());
    for (const QString& label : m_bottomLabels->categoriesLabels())
        m_bottomLabels->remove(label);
    m_bottomLabels->setStartValue(minimum);
    for (int i = 0; i < ticks; ++i) {
        const double at = minimum + (maximum - minimum) * i / (ticks - 1);
        QString label = grouped.toString(qint64(std::llround(at)));
        // Labels name their category, so equal texts (a range narrower than
        // the ticks) are told apart by invisible padding.
        while (m_bottomLabels->categoriesLabels().contains(label))
            label += QChar(0x200B);
        m_bottomLabels->append(label, at);
    }
    m_bottomLabels->setRange(minimum, maximum);
    KeepRoomForEndLabels();
}

void TFormMotorFdbStd::KeepRoomForEndLabels()
{
    const QFontMetrics metrics(m_bottomLabels->labelsFont());
    int widest = 0;
    for (const QString& label : m_bottomLabels->categoriesLabels())
        widest = std::max(widest, metrics.horizontalAdvance(label));
    // Blanks that no layout of the label collapses.
    const QChar blank(0x00A0);
    const int blanks = (widest / 2 + 4) / std::max(1, metrics.horizontalAdvance(blank)) + 1;
    const QString room(blanks, blank);
    for (QCategoryAxis* axis : m_labelRoom) {
        if (axis->categoriesLabels() == QStringList{room})
            continue;
        for (const QString& label : axis->categoriesLabels())
            axis->remove(label);
        axis->setStartValue(0);
        axis->append(room, 1);
        axis->setRange(0, 1);
    }
}

void TFormMotorFdbStd::ScheduleRedraw()
{
    if (!m_redrawTimer->isActive())
        m_redrawTimer->start(RedrawIntervalMs());
}

void TFormMotorFdbStd::RedrawNow()
{
    m_redrawTimer->stop();
    m_plot->RepaintAll();
    Redraw();
}

// A change of the view, an axis or a series repaints the whole plot by
// itself; new points repaint only the columns they fall in.
void TFormMotorFdbStd::Redraw()
{
    for (int i = 0; i < kScopeSeriesCount; ++i) {
        const ScopeSeriesStore& store = m_session.Store(i);
        if (m_axes[size_t(i)] && m_axisAutomatic[size_t(i)] && !store.Empty())
            m_axes[size_t(i)]->setRange(store.MinY(), store.MaxY());
    }
    if (const std::optional<AxisRange> fresh = m_session.TakeNewPoints())
        m_plot->RepaintTimes(fresh->minimum, fresh->maximum);
    if (m_legendLastValues)
        RefreshLegendLabels();
}

void TFormMotorFdbStd::BitBtnOptionClick()
{
    GraphOptionsStartSeries = -1;
    GraphOptionsChart = 2;
    if (Graph_Options)
        Graph_Options->exec();
}

// The options dialog's view of a series.

QString TFormMotorFdbStd::SeriesTitle(int i) const
{
    return QString::fromLatin1(kFdbSeriesDesc[size_t(i)].title);
}

FdbSeriesConfig TFormMotorFdbStd::SeriesOptions(int i) const
{
    FdbSeriesConfig o;
    if (!m_series[size_t(i)])
        return o;
    o.active = m_series[size_t(i)]->isVisible();
    o.axisVisible = m_axisVisible[size_t(i)];
    o.stairs = m_stairs[size_t(i)];
    o.axisAutomatic = m_axisAutomatic[size_t(i)];
    o.minimum = m_axes[size_t(i)]->min();
    o.maximum = m_axes[size_t(i)]->max();
    return o;
}

void TFormMotorFdbStd::ApplySeriesOptions(int i, const FdbSeriesConfig& o)
{
    if (!m_series[size_t(i)])
        return;
    m_series[size_t(i)]->setVisible(o.active);
    m_axisVisible[size_t(i)] = o.axisVisible;
    m_axes[size_t(i)]->setVisible(m_axesShown && o.axisVisible);
    m_stairs[size_t(i)] = o.stairs;
    m_plot->SetStairs(i, o.stairs);
    m_plot->RepaintAll();
    m_axisAutomatic[size_t(i)] = o.axisAutomatic;
    SetAxisRange(m_axes[size_t(i)], o.minimum, o.maximum);
    RefreshLegendLabels();
    ScheduleRedraw();
}

// Files.

void TFormMotorFdbStd::BitBtnLoadClick()
{
    if (AnySeriesHasPoints() && !AskYesNo(kFdbDataLostText, kCaptionRequest, MsgIcon::Warning))
        return;
    QString path;
    if (!AskOpenFile(FileRequest(QStringLiteral("Open Data File"), kFdbFilter, QStringLiteral("fdbsm")), path))
        return;
    const FdbSampleLoad load = ReadFdbSampleFile(path);
    if (load.result == FdbLoadResult::CannotOpen) {
        ShowMessage(QStringLiteral("Error! Unable to open data file!"), kCaptionError, MsgIcon::Error);
        return;
    }
    if (load.result == FdbLoadResult::NotRecognized) {
        ShowMessage(QStringLiteral("Error! Not recognized file format"), kCaptionError, MsgIcon::Error);
        return;
    }
    ClearAllSeries();
    Chart->zoomReset();
    SetBottomRange({0, double(m_timeFrame)});
    ChartView->setVisible(false);
    for (const FdbFileRecord& r : load.records)
        AddPoint(int(r.series), r.timeMs, r.value);
    ChartView->setVisible(true);
    ScheduleRedraw();
    if (load.result == FdbLoadResult::BadData) {
        ShowMessage(QStringLiteral("Error! Bad data file! Import aborted!"), kCaptionError, MsgIcon::Error);
        return;
    }
    End_Time->setText(FormatMax3(MaxSeriesX() * 0.001));
    ShowMessage(QStringLiteral("Data file imported succesfully!"), kCaptionInformation, MsgIcon::Information);
}

void TFormMotorFdbStd::SaveChartConfig1Click()
{
    QString path;
    if (!AskSaveFile(FileRequest(QStringLiteral("Save Chart Config"), kFdbCfgFilter, QStringLiteral("fdbcfg")), path))
        return;
    FdbChartConfig config;
    for (int i = 0; i < kScopeSeriesCount; ++i)
        config[size_t(i)] = SeriesOptions(i);
    if (!WriteFdbChartConfig(path, config))
        ShowMessage(QStringLiteral("Error! Unable to open config file!"), kCaptionError, MsgIcon::Error);
}

void TFormMotorFdbStd::LoadChartConfig1Click()
{
    QString path;
    if (!AskOpenFile(FileRequest(QStringLiteral("Open Chart Config"), kFdbCfgFilter, QStringLiteral("fdbcfg")), path))
        return;
    FdbChartConfig config;
    for (int i = 0; i < kScopeSeriesCount; ++i)
        config[size_t(i)] = SeriesOptions(i);
    switch (ReadFdbChartConfig(path, config)) {
    case FdbConfigResult::CannotOpen:
        ShowMessage(QStringLiteral("Error! Unable to open config file!"), kCaptionError, MsgIcon::Error);
        return;
    case FdbConfigResult::NotRecognized:
        ShowMessage(QStringLiteral("Not Recognized Configuration File!"), kCaptionError, MsgIcon::Error);
        return;
    case FdbConfigResult::Ok:
        break;
    }
    for (int i = 0; i < kScopeSeriesCount; ++i)
        ApplySeriesOptions(i, config[size_t(i)]);
}
