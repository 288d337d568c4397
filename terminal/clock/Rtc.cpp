/*
 * Builds the board clock dialog and drives it. In live mode Timer1 fires every kTickMs, ReadRtc
 * reads the clock registers, and ShowRegister routes each value to its field while editing is
 * disabled. Ticking Stop RTC, or a failed read, leaves live mode: the timer stops and the fields,
 * PC Time and Change become enabled. Change checks the fields with ParseRtcFields and writes them
 * with WriteRtc. Showing the dialog centres it and always returns to live mode. Hiding it only
 * stops the timer. Board reads and writes both run inside WithLinkForCommand.
 */
#include "terminal/clock/Rtc.h"

#include "link/LinkForCommand.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"
#include "terminal/clock/BoardClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

TRTC_Form* RTC_Form = nullptr;

namespace {

constexpr int kTickMs = 500;

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// Digits only, and no length limit: a limit would cut what a tick shows, so a
// board register of 123 seconds or a year of 65535 would show as 12 or 6553.
QLineEdit* DigitsEdit(QWidget* parent, const char* name)
{
    auto* edit = Named(new QLineEdit(parent), name);
    // The validator is parented to the edit, so it goes away with it. An empty text passes the
    // validator but fails the integer check in ParseRtcFields.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMaximumWidth(60);
    return edit;
}

QLabel* Caption(QWidget* parent, const char* text)
{
    return new QLabel(QString::fromLatin1(text), parent);
}

} // namespace

TRTC_Form::TRTC_Form(QWidget* parent) : ShownWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("RTC_Form"));
    setWindowTitle(QStringLiteral("Board Real Time Clock"));
    setModal(false);
    BuildControls();
}

void TRTC_Form::BuildControls()
{
    // The timer is started only by SetLive(true), so nothing reads the board until the dialog is
    // shown.
    Timer1 = Named(PollTimer(), "Timer1");
    Timer1->setInterval(kTickMs);
    connect(Timer1, &QTimer::timeout, this, &TRTC_Form::Timer1Timer);

    BitBtn1 = Named(new QPushButton(QStringLiteral("&Close"), this), "BitBtn1");
    // Auto-default is off on every button, so pressing Enter in an edit field does not close the
    // dialog or press Change.
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);

    auto* top = new QHBoxLayout;
    top->addWidget(BuildTimeGroup());
    top->addWidget(BuildDateGroup());
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(BuildControlGroup());
    bottom->addWidget(BuildFlagsGroup());
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    layout->addLayout(closeRow);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QGroupBox* TRTC_Form::BuildTimeGroup()
{
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Time"), this), "GroupBox1");
    Edit1 = DigitsEdit(GroupBox1, "Edit1");
    Edit2 = DigitsEdit(GroupBox1, "Edit2");
    Edit3 = DigitsEdit(GroupBox1, "Edit3");
    auto* row = new QHBoxLayout(GroupBox1);
    row->addWidget(Edit1);
    row->addWidget(Caption(GroupBox1, ":"));
    row->addWidget(Edit2);
    row->addWidget(Caption(GroupBox1, ":"));
    row->addWidget(Edit3);
    return GroupBox1;
}

QGroupBox* TRTC_Form::BuildDateGroup()
{
    GroupBox2 = Named(new QGroupBox(QStringLiteral("Date"), this), "GroupBox2");
    Edit4 = DigitsEdit(GroupBox2, "Edit4");
    ComboBox1 = Named(new QComboBox(GroupBox2), "ComboBox1");
    for (const char* month : kMonths)
        ComboBox1->addItem(QString::fromLatin1(month));
    // The dialog starts with no month selected. This matches RtcMonthItem's -1 and the month-1
    // fallback in ParseRtcFields.
    ComboBox1->setCurrentIndex(-1);
    Edit5 = DigitsEdit(GroupBox2, "Edit5");
    auto* row = new QHBoxLayout(GroupBox2);
    row->addWidget(Edit4);
    row->addWidget(ComboBox1);
    row->addWidget(Edit5);
    return GroupBox2;
}

QGroupBox* TRTC_Form::BuildControlGroup()
{
    GroupBox3 = Named(new QGroupBox(QStringLiteral("RTC Control"), this), "GroupBox3");
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Stop RTC"), GroupBox3), "CheckBox1");
    BitBtn2 = Named(new QPushButton(QStringLiteral("Change"), GroupBox3), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("PC Time"), GroupBox3), "BitBtn3");
    for (QPushButton* b : {BitBtn2, BitBtn3})
        b->setAutoDefault(false);
    auto* column = new QVBoxLayout(GroupBox3);
    column->addWidget(CheckBox1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    column->addLayout(buttons);
    connect(CheckBox1, &QCheckBox::clicked, this, &TRTC_Form::CheckBox1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TRTC_Form::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TRTC_Form::BitBtn3Click);
    return GroupBox3;
}

QGroupBox* TRTC_Form::BuildFlagsGroup()
{
    GroupBox4 = Named(new QGroupBox(QStringLiteral("Flags"), this), "GroupBox4");
    CheckBox2 = Named(new QCheckBox(QStringLiteral("Battery Low"), GroupBox4), "CheckBox2");
    CheckBox3 = Named(new QCheckBox(QStringLiteral("No Battery"), GroupBox4), "CheckBox3");
    CheckBox4 = Named(new QCheckBox(QStringLiteral("No NVRAM"), GroupBox4), "CheckBox4");
    auto* column = new QVBoxLayout(GroupBox4);
    for (QCheckBox* box : {CheckBox2, CheckBox3, CheckBox4})
        column->addWidget(box);
    // The whole group is disabled, so the three flag boxes are display only and change only
    // through ShowRegister.
    GroupBox4->setEnabled(false);
    return GroupBox4;
}

bool TRTC_Form::Live() const
{
    // Live mode is not stored separately; it is read back from the Stop RTC box.
    return !CheckBox1->isChecked();
}

void TRTC_Form::SetLive(bool live)
{
    {
        // The box's signals are blocked while it is set here, so the programmatic change reaches
        // no handler. The blocker is released at the end of this inner scope, before the timer is
        // touched.
        const QSignalBlocker block(CheckBox1);
        CheckBox1->setChecked(!live);
    }
    // Time, Date and both buttons can be edited only outside live mode, so a tick never overwrites
    // text being typed.
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBox1, GroupBox2, BitBtn2, BitBtn3})
        w->setEnabled(!live);
    if (live)
        Timer1->start();
    else
        Timer1->stop();
}

void TRTC_Form::OnShown()
{
    // Centring comes before FormShow, so the dialog is placed before the first tick starts.
    CentreOnScreen(this);
    FormShow();
}

void TRTC_Form::OnHidden()
{
    FormClose();
}

void TRTC_Form::FormShow()
{
    SetLive(true);
}

void TRTC_Form::FormClose()
{
    // This only stops ticking. Stop RTC keeps its state, but the next show sets live mode again
    // regardless.
    Timer1->stop();
}

void TRTC_Form::CheckBox1Click()
{
    // The clicked signal arrives after the box has changed, so a box that is now checked means
    // leave live mode.
    SetLive(!CheckBox1->isChecked());
}

void TRTC_Form::ShowRegister(uint16_t reg, uint16_t value)
{
    // Each case fills the field for one register. Any other register is ignored.
    switch (reg) {
    case kRtcFlagsRegister: {
        const RtcFlags flags = DecodeRtcFlags(value);
        CheckBox2->setChecked(flags.batteryLow);
        CheckBox3->setChecked(flags.noBattery);
        CheckBox4->setChecked(flags.noNvram);
        break;
    }
    case kRtcSecondsRegister: Edit3->setText(RtcFieldText(value)); break;
    case kRtcMinutesRegister: Edit2->setText(RtcFieldText(value)); break;
    case kRtcHoursRegister: Edit1->setText(RtcFieldText(value)); break;
    case kRtcDayRegister: Edit4->setText(RtcFieldText(value)); break;
    case kRtcMonthRegister: ComboBox1->setCurrentIndex(RtcMonthItem(value)); break;
    // The year uses plain QString::number rather than the two-digit form used for the time and day
    // fields.
    case kRtcYearRegister: Edit5->setText(QString::number(value)); break;
    default: break;
    }
}

void TRTC_Form::Timer1Timer()
{
    // A timeout that arrives once the timer is stopped does nothing.
    if (!Timer1->isActive())
        return;
    // The lambda hands each register to ShowRegister as it is read. The tick's result is ReadRtc's
    // result as returned through WithLinkForCommand.
    const int result = WithLinkForCommand([&] { return ReadRtc([this](uint16_t reg, uint16_t value) { ShowRegister(reg, value); }); });
    if (result == 0)
        return;
    // The timer stops before the message box, so no further reads run while it is open.
    // SetLive(false) then ticks Stop RTC and enables editing, keeping the values shown before the
    // failure.
    Timer1->stop();
    ShowMessage(QStringLiteral("Unable to read RTC data!"), kCaptionMessage, MsgIcon::Error);
    SetLive(false);
}

void TRTC_Form::BitBtn3Click()
{
    // One snapshot feeds all six fields, so they all describe the same instant. The values are not
    // zero padded; the parser accepts them either way.
    const QDateTime now = QDateTime::currentDateTime();
    Edit4->setText(QString::number(now.date().day()));
    // Months 1..12 map to items 0..11. For example, March (3) selects item 2.
    ComboBox1->setCurrentIndex(now.date().month() - 1);
    Edit5->setText(QString::number(now.date().year()));
    Edit1->setText(QString::number(now.time().hour()));
    Edit2->setText(QString::number(now.time().minute()));
    Edit3->setText(QString::number(now.time().second()));
}

void TRTC_Form::BitBtn2Click()
{
    RtcFieldTexts fields;
    fields.hours = Edit1->text();
    fields.minutes = Edit2->text();
    fields.seconds = Edit3->text();
    fields.day = Edit4->text();
    fields.year = Edit5->text();
    fields.monthItem = ComboBox1->currentIndex();
    RtcSetting setting;
    QString error;
    // Nothing is written unless every field passes. Only the first failing field's message is
    // shown.
    if (!ParseRtcFields(fields, setting, error)) {
        Ui().ShowException(error);
        return;
    }
    // A failure can leave some registers already written. WriteRtc has still tried to put the
    // clock back in run mode.
    const int result = WithLinkForCommand([&] { return WriteRtc(setting); });
    if (result == 0)
        ShowMessage(QStringLiteral("RTC updated succesfully!"), kCaptionMessage, MsgIcon::Information);
    else
        ShowMessage(QStringLiteral("Unable to set RTC data!"), kCaptionMessage, MsgIcon::Error);
}
