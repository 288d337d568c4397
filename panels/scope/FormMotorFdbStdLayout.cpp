// The scope window's controls: the series table, the panels below and beside
// the chart, and the double-clicks of the time fields.
#include "panels/scope/FormMotorFdbStd1.h"

#include "platform/Named.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The series colours; Fuchsia is used by two rows of the table.
constexpr QRgb kRed = qRgb(255, 0, 0), kGreen = qRgb(0, 128, 0), kBlue = qRgb(0, 0, 255),
               kMaroon = qRgb(128, 0, 0), kPurple = qRgb(128, 0, 128), kNavy = qRgb(0, 0, 128),
               kTeal = qRgb(0, 128, 128), kBlack = qRgb(0, 0, 0), kFuchsia = qRgb(255, 0, 255);

// A named, read-only edit of fixed width; its text is set by code, and the time fields take their
// changes through double-click dialogs.
QLineEdit* ReadOnlyField(QWidget* parent, const char* name, int width)
{
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    edit->setFixedWidth(width);
    return edit;
}

// A named button that gets a tooltip only when a hint is given.
QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& hint = {})
{
    auto* b = Named(new QPushButton(text, parent), name);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

} // namespace

// One row per series index, in the order of the stores. Each row gives the title, the colour, the
// default axis limits used by Reset Scale, stairs, axis visibility, the axis title, the right
// side, the position percent and the active flag. Series with the same axis title share the same
// limits, for example RPM at -1500..1500. Only the Vbus and Mot Stall Act Error rows have active
// set to false.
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

// The bar under the chart: the time frame, end time and step fields, the navigation buttons,
// AutoScroll and the value readout.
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
    // The fields are read-only, so their double-clicks are caught by eventFilter, which opens the
    // value editors.
    Time_Frame->installEventFilter(this);
    STEP_TIME->installEventFilter(this);
    BitBtn5 = Button(panel, "BitBtn5", QStringLiteral("|<"), QStringLiteral("Go to chart beginning"));
    BitBtn6 = Button(panel, "BitBtn6", QStringLiteral(">|"), QStringLiteral("Go to chart end"));
    BitBtn7 = Button(panel, "BitBtn7", QStringLiteral("<"), QStringLiteral("Go time step backward"));
    BitBtn8 = Button(panel, "BitBtn8", QStringLiteral(">"), QStringLiteral("Go time step forward"));
    AutoScroll = Named(new QCheckBox(QStringLiteral("AutoScroll"), panel), "AutoScroll");
    // AutoScroll starts checked, so a run follows the newest data unless the user clears it.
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

    // The bar's right-click menu: going to a time, and saving or loading the chart configuration.
    PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
    Named(PopupMenu1->addAction(QStringLiteral("Go to Time..."), this, &TFormMotorFdbStd::GotoTime1Click), "GotoTime1");
    PopupMenu1->addSeparator();
    Named(PopupMenu1->addAction(QStringLiteral("Save Chart Config"), this, &TFormMotorFdbStd::SaveChartConfig1Click),
          "SaveChartConfig1");
    Named(PopupMenu1->addAction(QStringLiteral("Load Chart Config"), this, &TFormMotorFdbStd::LoadChartConfig1Click),
          "LoadChartConfig1");
    // CustomContextMenu makes a right-click emit customContextMenuRequested, and the lambda pops
    // the menu up at that point mapped to screen coordinates.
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
    // The run controls: start, stop, load, options, scaling, the Hi Speed box and the node id.
    BitBtnStart = Button(panel, "BitBtnStart", QStringLiteral("Start Acq."));
    BitBtnStop = Button(panel, "BitBtnStop", QStringLiteral("Stop Acq."));
    // Stop starts disabled because no run is going.
    BitBtnStop->setEnabled(false);
    BitBtnLoad = Button(panel, "BitBtnLoad", QStringLiteral("Load Data"));
    BitBtnOption = Button(panel, "BitBtnOption", QStringLiteral("Options"));
    BitBtn1 = Button(panel, "BitBtn1", QStringLiteral("Auto Scale"));
    BitBtn2 = Button(panel, "BitBtn2", QStringLiteral("Reset Scale"));
    CheckHiSpeed = Named(new QCheckBox(QStringLiteral("Hi Speed"), panel), "CheckHiSpeed");
    NodeIdLabel = new QLabel(QStringLiteral("NodeId:"), panel);
    // The node id label and its 1..127 spin box are built but kept hidden.
    NodeIdLabel->hide();
    DRV_ID = Named(new QSpinBox(panel), "DRV_ID");
    DRV_ID->setRange(1, 127);
    DRV_ID->hide();
    // The widgets are added from left to right in this order.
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
    // Labels are indexed with the entries' indices, so kFdbParamEntries must not hold more than
    // these eight entries.
    static const char* const labels[] = {"Ki", "Kp", "Kt", "Kv", "Kffw_Acc", "Kffw_Dec", "Kfbw_Acc", "Kfbw_Dec"};
    for (size_t i = 0; i < kFdbParamEntries.size(); ++i) {
        column->addWidget(new QLabel(QString::fromLatin1(labels[i]), panel));
        // Each read-only field takes its object name from the entry's field.
        GainFields[i] = ReadOnlyField(panel, kFdbParamEntries[i].field, 90);
        column->addWidget(GainFields[i]);
    }
    column->addStretch(1);
    return panel;
}

// Consumes double-clicks on the two time fields; every other event goes on to QDialog.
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

