#include "panels/scope/FormMotorFdbStd1.h"

#include "app/Settings.h"
#include "link/LinkForCommand.h"
#include "panels/scope/Graph_Options1.h"
#include "panels/scope/ScopeChartView.h"
#include "panels/scope/ScopeLink.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <cmath>

TFormMotorFdbStd* FormMotorFdbStd = nullptr;

namespace {

constexpr QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 128, 0), kBlue = qRgb(0, 0, 255),
               kMaroon = qRgb(128, 0, 0), kPurple = qRgb(128, 0, 128), kNavy = qRgb(0, 0, 128),
               kTeal = qRgb(0, 128, 128), kBlack = qRgb(0, 0, 0), kFuchsia = qRgb(255, 0, 255);

constexpr int kMemoryTicks = 200;
constexpr int kStatusTicks = 40;
constexpr uint32_t kMemoryLoadLimit = 98;
constexpr int kRedrawMs = 40; // at most 25 redraws a second

const QString kFdbFilter = QStringLiteral("Feedback Scope Monitor Files|*.fdbsm");
const QString kFdbCfgFilter = QStringLiteral("Feedback Chart Config Files|*.fdbcfg");
const QString kDataLost = QStringLiteral("Warning! Current data will be lost! Continue?");
const QString kWriteFailed = QStringLiteral("Error! Unable to write data file! Saving stopped.");

QLineEdit* ReadOnlyField(QWidget* parent, const char* name, int width)
{
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    edit->setFixedWidth(width);
    return edit;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint = {})
{
    auto* b = Named(new QPushButton(text, parent), name);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

} // namespace

const std::array<FdbSeriesDesc, kScopeSeriesCount> kFdbSeriesDesc{{
    {"RefSpeed", kRed, -1500, 1500, false, true, "RPM", false, 0, true},
    {"RealSpeed", kGreen, -1500, 1500, false, false, "RPM", false, 0, true},
    {"RefCurrent", kBlue, 0, 8000, false, true, "mAmps", true, 0, true},
    {"RealCurrent", kMaroon, 0, 8000, false, false, "mAmps", true, 0, true},
    {"Vbus", kPurple, 0, 400, false, false, "Volts", false, -2, false},
    {"Mot Stall Act Error", kNavy, -327.68, 327.67, false, false, "Rad", false, -2, false},
    {"RefPosition", kTeal, 0, 655360, false, true, "I.U.", true, -4, true},
    {"RealPosition", kBlack, 0, 655360, false, false, "I.U.", true, -4, true},
    {"Following Error", kFuchsia, -1000, 1000, false, true, "I.U.", false, -4.3, true},
    {"Err_Speed", kFuchsia, -1500, 1500, false, true, "RPM", false, 0, true},
}};

TFormMotorFdbStd::TFormMotorFdbStd(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_acq(m_ring)
{
    setObjectName(QStringLiteral("FormMotorFdbStd"));
    setWindowTitle(QStringLiteral("Motor Feedback Tuning"));
    BuildControls();
    Timer1 = Named(new QTimer(this), "Timer1");
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TFormMotorFdbStd::Timer1Timer);
    m_redrawTimer = new QTimer(this);
    m_redrawTimer->setSingleShot(true);
    connect(m_redrawTimer, &QTimer::timeout, this, &TFormMotorFdbStd::Redraw);
    resize(1200, 760);
}

TFormMotorFdbStd::~TFormMotorFdbStd()
{
    if (Timer1->isActive()) {
        Timer1->stop();
        StopAcquisition();
    }
    m_reader.Stop();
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
    connect(ChartView, &ScopeChartView::Zoomed, this, &TFormMotorFdbStd::ChartZoom);
    connect(ChartView, &ScopeChartView::ZoomUndone, this, &TFormMotorFdbStd::ChartUndoZoom);
    connect(ChartView, &ScopeChartView::MouseMoved, this, &TFormMotorFdbStd::ChartMouseMove);
    connect(ChartView, &ScopeChartView::Clicked, this, &TFormMotorFdbStd::ChartClickSeries);

    m_bottom = new QValueAxis(Chart);
    m_bottom->setObjectName(QStringLiteral("BottomAxis"));
    m_bottom->setTitleText(QStringLiteral("Milliseconds"));
    m_bottom->setLabelFormat(QStringLiteral("%'.0f")); // thousands grouped
    Chart->addAxis(m_bottom, Qt::AlignBottom);
    connect(m_bottom, &QValueAxis::rangeChanged, this, &TFormMotorFdbStd::ScheduleRedraw);

    auto* left = new QVBoxLayout;
    left->addWidget(ChartView, 1);
    left->addWidget(Panel2 = BuildPanel2());
    left->addWidget(Panel1 = BuildPanel1());
    auto* all = new QHBoxLayout(this);
    all->setContentsMargins(2, 2, 2, 2);
    all->addLayout(left, 1);
    all->addWidget(Panel3 = BuildPanel3());
}

QFrame* TFormMotorFdbStd::BuildPanel2()
{
    auto* panel = Named(new QFrame(this), "Panel2");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    const QString hint = QStringLiteral("Double click to change value");
    Time_Frame = ReadOnlyField(panel, "Time_Frame", 60);
    Time_Frame->setToolTip(hint);
    End_Time = ReadOnlyField(panel, "End_Time", 60);
    STEP_TIME = ReadOnlyField(panel, "STEP_TIME", 60);
    STEP_TIME->setToolTip(hint);
    S_CUR_VAL = ReadOnlyField(panel, "S_CUR_VAL", 100);
    Time_Frame->installEventFilter(this);
    STEP_TIME->installEventFilter(this);
    BitBtn5 = Button(panel, "BitBtn5", QStringLiteral("|<"), QStringLiteral("Go to chart beginning"));
    BitBtn6 = Button(panel, "BitBtn6", QStringLiteral(">|"), QStringLiteral("Go to chart end"));
    BitBtn7 = Button(panel, "BitBtn7", QStringLiteral("<"), QStringLiteral("Go time step backward"));
    BitBtn8 = Button(panel, "BitBtn8", QStringLiteral(">"), QStringLiteral("Go time step forward"));
    AutoScroll = Named(new QCheckBox(QStringLiteral("AutoScroll"), panel), "AutoScroll");
    AutoScroll->setChecked(true);
    row->addWidget(new QLabel(QStringLiteral("TimeFrame (s):"), panel));
    row->addWidget(Time_Frame);
    row->addWidget(new QLabel(QStringLiteral("End Time (s):"), panel));
    row->addWidget(End_Time);
    row->addWidget(BitBtn5);
    row->addWidget(BitBtn6);
    row->addWidget(new QLabel(QStringLiteral("StepTime (ms):"), panel));
    row->addWidget(STEP_TIME);
    row->addWidget(BitBtn7);
    row->addWidget(BitBtn8);
    row->addWidget(AutoScroll);
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Series Value:"), panel));
    row->addWidget(S_CUR_VAL);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormMotorFdbStd::BitBtn5Click);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormMotorFdbStd::BitBtn6Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormMotorFdbStd::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &TFormMotorFdbStd::BitBtn8Click);
    connect(AutoScroll, &QCheckBox::clicked, this, &TFormMotorFdbStd::AutoScrollClick);

    PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
    Named(PopupMenu1->addAction(QStringLiteral("Go to Time..."), this, &TFormMotorFdbStd::GotoTime1Click), "GotoTime1");
    PopupMenu1->addSeparator();
    Named(PopupMenu1->addAction(QStringLiteral("Save Chart Config"), this, &TFormMotorFdbStd::SaveChartConfig1Click),
          "SaveChartConfig1");
    Named(PopupMenu1->addAction(QStringLiteral("Load Chart Config"), this, &TFormMotorFdbStd::LoadChartConfig1Click),
          "LoadChartConfig1");
    panel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(panel, &QWidget::customContextMenuRequested, this,
            [this, panel](const QPoint& at) { PopupMenu1->popup(panel->mapToGlobal(at)); });
    return panel;
}

QFrame* TFormMotorFdbStd::BuildPanel1()
{
    auto* panel = Named(new QFrame(this), "Panel1");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    BitBtnStart = Button(panel, "BitBtnStart", QStringLiteral("Start Acq."));
    BitBtnStop = Button(panel, "BitBtnStop", QStringLiteral("Stop Acq."));
    BitBtnStop->setEnabled(false);
    BitBtnLoad = Button(panel, "BitBtnLoad", QStringLiteral("Load Data"));
    BitBtnOption = Button(panel, "BitBtnOption", QStringLiteral("Options"));
    BitBtn1 = Button(panel, "BitBtn1", QStringLiteral("Auto Scale"));
    BitBtn2 = Button(panel, "BitBtn2", QStringLiteral("Reset Scale"));
    CheckHiSpeed = Named(new QCheckBox(QStringLiteral("Hi Speed"), panel), "CheckHiSpeed");
    NodeIdLabel = new QLabel(QStringLiteral("NodeId:"), panel);
    NodeIdLabel->hide();
    DRV_ID = Named(new QSpinBox(panel), "DRV_ID");
    DRV_ID->setRange(1, 127);
    DRV_ID->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtnStart, BitBtnStop, BitBtnLoad, BitBtnOption, BitBtn1,
                                                      BitBtn2, CheckHiSpeed, NodeIdLabel, DRV_ID})
        row->addWidget(w);
    row->addStretch(1);
    connect(BitBtnStart, &QPushButton::clicked, this, &TFormMotorFdbStd::BitBtnStartClick);
    connect(BitBtnStop, &QPushButton::clicked, this, &TFormMotorFdbStd::BitBtnStopClick);
    connect(BitBtnLoad, &QPushButton::clicked, this, &TFormMotorFdbStd::BitBtnLoadClick);
    connect(BitBtnOption, &QPushButton::clicked, this, &TFormMotorFdbStd::BitBtnOptionClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormMotorFdbStd::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormMotorFdbStd::BitBtn2Click);
    return panel;
}

// The drive gains; hidden every time the window is shown.
QFrame* TFormMotorFdbStd::BuildPanel3()
{
    auto* panel = Named(new QFrame(this), "Panel3");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(panel);
    column->addWidget(new QLabel(QStringLiteral("Feedback Param."), panel));
    static const char* const labels[] = {"Ki", "Kp", "Kt", "Kv", "Kffw_Acc", "Kffw_Dec", "Kfbw_Acc", "Kfbw_Dec"};
    for (size_t i = 0; i < kFdbParamEntries.size(); ++i) {
        column->addWidget(new QLabel(QString::fromLatin1(labels[i]), panel));
        GainFields[i] = ReadOnlyField(panel, kFdbParamEntries[i].field, 90);
        column->addWidget(GainFields[i]);
    }
    column->addStretch(1);
    return panel;
}

bool TFormMotorFdbStd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Time_Frame) {
            Time_FrameDblClick();
            return true;
        }
        if (watched == STEP_TIME) {
            STEP_TIMEDblClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormMotorFdbStd::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFormMotorFdbStd::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

// Show and close.

void TFormMotorFdbStd::FormShow()
{
    DRV_ID->setValue(int(Settings.BoardNodeId));
    CreateSeries();
    SetupFdbAxes();
    ShowFreeMemory();
    ReadGains();
    Panel3->hide();
    const bool hiSpeed = ScopeHiSpeedOffered();
    if (!hiSpeed)
        CheckHiSpeed->setChecked(false);
    CheckHiSpeed->setVisible(hiSpeed);
    m_reader.Start([this] { m_acq.TimerCallback(); }, std::chrono::milliseconds(100), std::chrono::milliseconds(16));
    CentreOnScreen(this);
}

void TFormMotorFdbStd::FormClose()
{
    if (Timer1->isActive()) {
        Timer1->stop();
        StopAcquisition();
    }
    RemoveSeries();
    m_reader.Stop();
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
        m_store[size_t(i)].Clear();
    }
    for (QLegendMarker* marker : Chart->legend()->markers()) {
        connect(marker, &QLegendMarker::clicked, this, &TFormMotorFdbStd::LegendMarkerClicked);
        marker->setShape(QLegend::MarkerShapeRectangle);
    }
    RefreshLegendLabels();
}

void TFormMotorFdbStd::RemoveSeries()
{
    for (int i = 0; i < kScopeSeriesCount; ++i) {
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
        m_store[size_t(i)].Clear();
    }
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
    if (AnySeriesHasPoints() && !AskYesNo(kDataLost, kCaptionRequest, MsgIcon::Warning))
        return;
    m_saving = AskYesNo(QStringLiteral("Save data to file?"), kCaptionRequest, MsgIcon::Question);
    auto link = std::make_unique<LinkForCommand>();
    if (!link->Ok()) {
        ShowMessage(LinkOpenFailureText(), kCaptionError, MsgIcon::Error);
        return;
    }
    if (m_saving) {
        QString path;
        if (!AskSaveFile(FileRequest(QStringLiteral("Save Data to File"), kFdbFilter, QStringLiteral("fdbsm")), path))
            return;
        if (!m_writer.Create(path)) {
            ShowMessage(QStringLiteral("Error! Unable to open data file! Acquisition aborted!"), kCaptionError,
                        MsgIcon::Error);
            return;
        }
    }
    m_runLink = std::move(link);
    ClearAllSeries();
    SetBottomRange({0, double(m_timeFrame)});
    SetRunControls(true);
    ReadGains();
    if (AutoScroll->isChecked())
        SetAxesShown(false);
    Timer1->start();
    m_currentTime = 0;
    m_memoryTicks = m_statusTicks = 0;
    m_acq.BeginRun(uint8_t(DRV_ID->value()));
}

void TFormMotorFdbStd::BitBtnStopClick()
{
    Timer1->stop();
    StopAcquisition();
}

void TFormMotorFdbStd::StopAcquisition()
{
    m_acq.EndRun();
    TakeQueuedSamples(); // what the reader queued before it stopped
    SetRunControls(false);
    SetAxesShown(true);
    End_Time->setText(FormatMax3(MaxSeriesX() * 0.001));
    StopSaving();
    SendScopeStopWrite(m_acq.RunNode(), m_acq.StopImage());
    RestoreScopeBaud();
    m_acq.ClearReadError();
    m_runLink.reset();
    Redraw();
}

void TFormMotorFdbStd::StopSaving()
{
    const bool wasSaving = m_saving;
    m_saving = false;
    if (!m_writer.IsOpen())
        return;
    if (!m_writer.Close() && wasSaving)
        ShowMessage(kWriteFailed, kCaptionError, MsgIcon::Error);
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

void TFormMotorFdbStd::Timer1Timer()
{
    if (m_acq.ReadError()) {
        BitBtnStopClick();
        ShowMessage(QStringLiteral("Unable to read data from drive! Acquisition Aborted!"), kCaptionMessage,
                    MsgIcon::Error);
    }
    DrainScopeRing();
}

void TFormMotorFdbStd::TakeQueuedSamples()
{
    FdbSample sample;
    uint32_t t = 0;
    bool any = false;
    while (m_ring.TryPop(sample, t)) {
        any = true;
        m_currentTime = t;
        const auto values = FdbSeriesValues(sample.bytes.data());
        for (int k = 0; k < kScopeSeriesCount; ++k) {
            AddPoint(k, t, values[size_t(k)]);
            SaveFdbRecord(k, t, values[size_t(k)]);
        }
    }
    if (any)
        ScheduleRedraw();
}

void TFormMotorFdbStd::DrainScopeRing()
{
    TakeQueuedSamples();
    if (++m_memoryTicks >= kMemoryTicks) {
        m_memoryTicks = 0;
        ShowFreeMemory();
        if (m_memoryLoad > kMemoryLoadLimit && Timer1->isActive()) {
            // Said before the run ends (the stop write follows the answer).
            Timer1->stop();
            ShowMessage(QStringLiteral("The system ran out of memory. Acquisition stopped!"), kCaptionMessage,
                        MsgIcon::Error);
            StopAcquisition();
            return;
        }
    }
    if (m_statusTicks < kStatusTicks) {
        ++m_statusTicks;
        return;
    }
    m_statusTicks = 0;
    End_Time->setText(QString::number(uint32_t(m_currentTime) / 1000));
    if (AutoScroll->isChecked())
        if (const auto view = AutoScrollStep(m_currentTime, m_timeFrame, BottomRange()))
            SetBottomRange(*view);
}

void TFormMotorFdbStd::SaveFdbRecord(int series, double t, double value)
{
    if (!m_saving)
        return;
    if (!m_writer.Write(uint32_t(series), t, value)) {
        m_saving = false;
        ShowMessage(kWriteFailed, kCaptionError, MsgIcon::Error);
    }
}

void TFormMotorFdbStd::ShowFreeMemory()
{
    m_memoryLoad = MemoryLoadPercent();
    setWindowTitle(FdbCaption(m_memoryLoad));
}

void TFormMotorFdbStd::ReadGains()
{
    FdbGainTexts texts;
    for (QString& t : texts)
        t = QStringLiteral("????");
    WithLinkForCommand([&] { return ReadFdbGains(uint8_t(DRV_ID->value()), texts); });
    for (size_t i = 0; i < texts.size(); ++i)
        GainFields[i]->setText(texts[i]);
}

// The store and the chart.

void TFormMotorFdbStd::AddPoint(int series, double x, double y)
{
    m_store[size_t(series)].Append(x, y);
}

double TFormMotorFdbStd::MaxSeriesX() const
{
    double x = 0;
    for (const ScopeSeriesStore& s : m_store)
        if (!s.Empty())
            x = std::max(x, s.MaxX());
    return x;
}

bool TFormMotorFdbStd::AnySeriesHasPoints() const
{
    for (const ScopeSeriesStore& s : m_store)
        if (!s.Empty())
            return true;
    return false;
}

void TFormMotorFdbStd::ClearAllSeries()
{
    for (ScopeSeriesStore& s : m_store)
        s.Clear();
    for (QLineSeries* series : m_series)
        if (series)
            series->clear();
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

void TFormMotorFdbStd::ScheduleRedraw()
{
    if (!m_redrawTimer->isActive())
        m_redrawTimer->start(kRedrawMs);
}

void TFormMotorFdbStd::RedrawNow()
{
    m_redrawTimer->stop();
    Redraw();
}

void TFormMotorFdbStd::Redraw()
{
    const AxisRange view = BottomRange();
    const int columns = std::max(1, int(Chart->plotArea().width()));
    for (int i = 0; i < kScopeSeriesCount; ++i) {
        QLineSeries* series = m_series[size_t(i)];
        if (!series)
            continue;
        const ScopeSeriesStore& store = m_store[size_t(i)];
        if (m_axisAutomatic[size_t(i)] && !store.Empty())
            m_axes[size_t(i)]->setRange(store.MinY(), store.MaxY());
        if (series->isVisible())
            series->replace(store.Reduced(view.minimum, view.maximum, columns, m_stairs[size_t(i)]));
        else if (series->count() > 0)
            series->clear();
    }
    if (m_legendLastValues)
        RefreshLegendLabels();
}

// Time frame, step and navigation.

void TFormMotorFdbStd::ShowTimeFrame()
{
    Time_Frame->setText(FormatMax3(m_timeFrame * 0.001));
}

void TFormMotorFdbStd::Time_FrameDblClick()
{
    const QString answer =
        Ui().InputBox(QStringLiteral("Update Value"), QStringLiteral("Insert Item New Value"), Time_Frame->text());
    const std::optional<double> typed = ParseTypedReal(answer);
    if (!typed)
        return;
    const double seconds = *typed == 0 ? 5 : *typed;
    const TimeFrame frame = TimeFrameFromSeconds(seconds);
    m_timeFrame = frame.frameMs;
    m_stepTime = frame.stepMs;
    STEP_TIME->setText(QString::number(m_stepTime));
    SetBottomRange({0, double(m_timeFrame)});
    Time_Frame->setText(FormatMax3(seconds));
    if (!BitBtnStart->isEnabled())
        AutoScrollClick();
}

void TFormMotorFdbStd::STEP_TIMEDblClick()
{
    const QString answer =
        Ui().InputBox(QStringLiteral("Update Value"), QStringLiteral("Insert Item New Value"), STEP_TIME->text());
    if (answer == STEP_TIME->text())
        return;
    const std::optional<int> typed = ParseTypedInt(answer);
    if (!typed)
        return;
    m_stepTime = StepTimeFromTyped(*typed);
    STEP_TIME->setText(QString::number(m_stepTime));
}

void TFormMotorFdbStd::AutoScrollClick()
{
    if (AutoScroll->isChecked()) {
        SetAxesShown(false);
        SetBottomRange(EndView(MaxSeriesX(), m_timeFrame));
    } else {
        SetAxesShown(true);
    }
}

void TFormMotorFdbStd::ScrollBottom(double by)
{
    const AxisRange r = BottomRange();
    SetBottomRange({r.minimum + by, r.maximum + by});
}

void TFormMotorFdbStd::BitBtn5Click()
{
    if (Timer1->isActive() && AutoScroll->isChecked())
        return;
    SetBottomRange({0, double(m_timeFrame)});
}

void TFormMotorFdbStd::BitBtn6Click()
{
    if (Timer1->isActive() && AutoScroll->isChecked())
        return;
    const double x = std::trunc(MaxSeriesX());
    if (x > m_timeFrame)
        SetBottomRange({x - m_timeFrame, x});
}

void TFormMotorFdbStd::BitBtn7Click()
{
    if (Timer1->isActive() && AutoScroll->isChecked())
        return;
    if (BottomRange().minimum >= m_stepTime)
        ScrollBottom(-m_stepTime);
}

void TFormMotorFdbStd::BitBtn8Click()
{
    if (Timer1->isActive() && AutoScroll->isChecked())
        return;
    if (MaxSeriesX() > BottomRange().maximum)
        ScrollBottom(m_stepTime);
}

void TFormMotorFdbStd::GotoTime1Click()
{
    const QString answer = Ui().InputBox(QStringLiteral("Go to Time.."), QStringLiteral("Insert Time Value to go (s)"),
                                         QString());
    if (answer.isEmpty())
        return;
    const std::optional<double> seconds = ParseTypedReal(answer);
    if (!seconds)
        return;
    if (const auto view = GoToTimeView(*seconds, MaxSeriesX(), BottomRange()))
        SetBottomRange(*view);
}

// Scaling and zoom.

void TFormMotorFdbStd::BitBtn1Click()
{
    for (const std::vector<int>& group : AutoScaleGroups()) {
        bool any = false;
        double lo = 0, hi = 0;
        for (int k : group) {
            const ScopeSeriesStore& s = m_store[size_t(k)];
            if (s.Empty())
                continue;
            lo = any ? std::min(lo, s.MinY()) : s.MinY();
            hi = any ? std::max(hi, s.MaxY()) : s.MaxY();
            any = true;
        }
        if (!any)
            continue;
        const AxisRange range = AutoScaleRange(lo, hi);
        for (int k : group) {
            m_axisAutomatic[size_t(k)] = false;
            SetAxisRange(m_axes[size_t(k)], range.minimum, range.maximum);
        }
    }
}

void TFormMotorFdbStd::BitBtn2Click()
{
    m_timeFrame = 5000;
    m_stepTime = 50;
    Time_Frame->setText(QStringLiteral("5"));
    STEP_TIME->setText(QStringLiteral("50"));
    SetBottomRange({0, 5000});
    for (int i = 0; i < kScopeSeriesCount; ++i) {
        m_axisAutomatic[size_t(i)] = false;
        SetAxisRange(m_axes[size_t(i)], kFdbSeriesDesc[size_t(i)].axisMin, kFdbSeriesDesc[size_t(i)].axisMax);
    }
    if (!BitBtnStart->isEnabled())
        AutoScrollClick();
}

// The chart has zoomed every axis to the dragged rectangle already.
void TFormMotorFdbStd::ChartZoom()
{
    const AxisRange r = BottomRange();
    m_timeFrame = int(std::trunc(r.maximum - r.minimum));
    ShowTimeFrame();
    ScheduleRedraw();
}

void TFormMotorFdbStd::ChartUndoZoom()
{
    ChartZoom();
}

// Value readout and legend.

bool TFormMotorFdbStd::PointUnder(const QPointF& at, double& y) const
{
    constexpr double kPixels = 4;
    for (int i = 0; i < kScopeSeriesCount; ++i) {
        QLineSeries* series = m_series[size_t(i)];
        if (!series || !series->isVisible())
            continue;
        const QPointF value = Chart->mapToValue(at, series);
        const double perPixel = std::abs(Chart->mapToValue(at + QPointF(1, 0), series).x() - value.x());
        const long index = m_store[size_t(i)].Nearest(value.x(), perPixel * kPixels);
        if (index < 0)
            continue;
        const QPointF point = m_store[size_t(i)].At(size_t(index));
        const QPointF pixel = Chart->mapToPosition(point, series);
        if (std::abs(pixel.x() - at.x()) <= kPixels && std::abs(pixel.y() - at.y()) <= kPixels) {
            y = point.y();
            return true;
        }
    }
    return false;
}

void TFormMotorFdbStd::ChartMouseMove(const QPointF& at)
{
    if (Timer1->isActive())
        return;
    double y = 0;
    S_CUR_VAL->setText(PointUnder(at, y) ? FormatMax4(y) : QString());
}

void TFormMotorFdbStd::ChartClickSeries(const QPointF& at)
{
    double y = 0;
    if (PointUnder(at, y))
        S_CUR_VAL->setText(FormatMax4(y));
}

void TFormMotorFdbStd::LegendMarkerClicked()
{
    auto* marker = qobject_cast<QLegendMarker*>(sender());
    int series = -1;
    for (int i = 0; marker && i < kScopeSeriesCount; ++i)
        if (m_series[size_t(i)] == marker->series())
            series = i;
    ChartClickLegend(series, QGuiApplication::keyboardModifiers());
}

void TFormMotorFdbStd::ChartClickLegend(int series, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ShiftModifier) {
        if (Timer1->isActive() && AutoScroll->isChecked())
            return;
        GraphOptionsStartSeries = series;
        if (series >= 0)
            m_series[size_t(series)]->setVisible(!m_series[size_t(series)]->isVisible());
        GraphOptionsChart = 2;
        RefreshLegendLabels();
        if (Graph_Options)
            Graph_Options->exec();
    } else if (modifiers & Qt::ControlModifier) {
        m_legendLastValues = !m_legendLastValues;
    } else if (series >= 0) {
        // The legend's check box.
        m_series[size_t(series)]->setVisible(!m_series[size_t(series)]->isVisible());
    }
    RefreshLegendLabels();
    ScheduleRedraw();
}

// Every marker stays in the legend; a hidden series' marker is greyed.
void TFormMotorFdbStd::RefreshLegendLabels()
{
    for (QLegendMarker* marker : Chart->legend()->markers()) {
        int i = -1;
        for (int k = 0; k < kScopeSeriesCount; ++k)
            if (m_series[size_t(k)] == marker->series())
                i = k;
        if (i < 0)
            continue;
        const bool active = m_series[size_t(i)]->isVisible();
        marker->setVisible(true);
        QColor colour = QColor::fromRgb(kFdbSeriesDesc[size_t(i)].colour);
        if (!active)
            colour.setAlpha(90);
        marker->setLabelBrush(colour);
        marker->setBrush(colour);
        const QString title = QString::fromLatin1(kFdbSeriesDesc[size_t(i)].title);
        marker->setLabel(m_legendLastValues ? FormatMax3(m_store[size_t(i)].LastY()) : title);
    }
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
    m_axisAutomatic[size_t(i)] = o.axisAutomatic;
    SetAxisRange(m_axes[size_t(i)], o.minimum, o.maximum);
    RefreshLegendLabels();
    ScheduleRedraw();
}

// Files.

void TFormMotorFdbStd::BitBtnLoadClick()
{
    if (AnySeriesHasPoints() && !AskYesNo(kDataLost, kCaptionRequest, MsgIcon::Warning))
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Open Data File");
    request.filter = kFdbFilter;
    request.mustExist = true;
    QString path;
    if (!Ui().OpenFileName(request, path))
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
    FileDialogRequest request;
    request.title = QStringLiteral("Open Chart Config");
    request.filter = kFdbCfgFilter;
    request.mustExist = true;
    QString path;
    if (!Ui().OpenFileName(request, path))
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
