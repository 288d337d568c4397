/*
 * Shows the XOL board's test states, analog values and functional-test result bits, and sends its
 * test commands. Once built, the window polls the board every second while the On-Line box is
 * checked, and each show reapplies that box. Each tick reads all values over one command link; on
 * failure it stops polling, reports the error and unchecks the box. Activate and Factory Defaults
 * need a guard value from the program settings and show a message instead of sending anything when
 * it is absent. Repeat sends a fixed value.
 */
#include "panels/xol/FormTestXOL1.h"

#include "platform/settings/ProgramSettings.h"
#include "link/LinkForCommand.h"
#include "panels/xol/XolDirCommands.h"
#include "panels/xol/XolTest.h"
#include "platform/LedIndicator.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TFormTestXOL* FormTestXOL = nullptr;

namespace {

constexpr int kUpdateMs = 1000;

QLineEdit* ValueField(const QString& name, QWidget* parent, int width)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFixedWidth(width);
    return field;
}

void Fail(const QString& text) { ShowMessage(text, kCaptionMessage, MsgIcon::Error); }

// These adapters give the three commands the int(uint32_t) signature that Command takes; Repeat
// ignores its argument.
int Activate(uint32_t guard) { return ActivateXolTest(guard); }
int Repeat(uint32_t) { return RepeatXolTest(); }
int Defaults(uint32_t guard) { return RestoreXolDefaults(guard); }

} // namespace

TFormTestXOL::TFormTestXOL(QWidget* parent) : ShownWindow(parent)
{
    setObjectName(QStringLiteral("FormTestXOL"));
    setWindowTitle(QStringLiteral("Test XOL"));
    Timer1 = Named(PollTimer(), "Timer1");
    Timer1->setInterval(kUpdateMs);
    connect(Timer1, &QTimer::timeout, this, &TFormTestXOL::Timer1Timer);
    StartContents([this] { BuildContents(); });
}

void TFormTestXOL::BuildContents()
{
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    auto* tests = Named(new QGroupBox(QStringLiteral("TESTS"), this), "GroupTests");
    auto* testGrid = new QGridLayout(tests);
    // Tests are numbered from 1, so test k goes into TEST_STS[k - 1]. Each field starts with the
    // state that a value of 0 maps to.
    for (int k = 1; k <= kXolTestCount; ++k) {
        QLineEdit* field = ValueField(QStringLiteral("TEST%1_STS").arg(k), tests, 120);
        field->setAlignment(Qt::AlignCenter);
        TEST_STS[size_t(k - 1)] = field;
        testGrid->addWidget(new QLabel(XolTestCaption(k), tests), k - 1, 0);
        testGrid->addWidget(field, k - 1, 1);
        ShowTestState(k, 0);
    }
    left->addWidget(tests);

    auto* analog = Named(new QGroupBox(QStringLiteral("ANALOG VALUES"), this), "GroupAnalog");
    auto* analogGrid = new QGridLayout(analog);
    TEST_AN_OUT_0 = ValueField(QStringLiteral("TEST_AN_OUT_0"), analog, 90);
    analogGrid->addWidget(new QLabel(QStringLiteral("Analog Out[0]:"), analog), 0, 0);
    analogGrid->addWidget(TEST_AN_OUT_0, 0, 1);
    for (int i = 0; i < 3; ++i) {
        TEST_AN_IN[size_t(i)] = ValueField(QStringLiteral("TEST_AN_IN_%1").arg(i), analog, 90);
        analogGrid->addWidget(new QLabel(QStringLiteral("Analog In[%1]:").arg(i), analog), i + 1, 0);
        analogGrid->addWidget(TEST_AN_IN[size_t(i)], i + 1, 1);
    }
    left->addWidget(analog);

    auto* buttons = new QGridLayout;
    ButtonActivate = Named(new QPushButton(QStringLiteral("Activate Test"), this), "ButtonActivate");
    ButtonRepeat = Named(new QPushButton(QStringLiteral("Repeat Test"), this), "ButtonRepeat");
    ButtonDefaults = Named(new QPushButton(QStringLiteral("Factory Defaults"), this), "ButtonDefaults");
    ButtonClose = Named(new QPushButton(QStringLiteral("Close"), this), "ButtonClose");
    ONLINE = Named(new QCheckBox(QStringLiteral("On-Line"), this), "ONLINE");
    ONLINE->setToolTip(QStringLiteral("Check this box to enable test results continuous update"));
    buttons->addWidget(ButtonActivate, 0, 0);
    buttons->addWidget(ButtonRepeat, 0, 1);
    buttons->addWidget(ButtonDefaults, 0, 2);
    buttons->addWidget(ONLINE, 1, 0);
    buttons->addWidget(ButtonClose, 1, 2);
    left->addLayout(buttons);
    left->addStretch();
    layout->addLayout(left);

    auto* result = Named(new QGroupBox(QStringLiteral("FUNCTIONAL TEST RESULT"), this), "GroupResult");
    auto* resultGrid = new QGridLayout(result);
    for (int bit = 0; bit < 16; ++bit) {
        auto* led = Named(new LedIndicator(result), QStringLiteral("TW_STS_B%1").arg(bit).toLatin1().constData());
        led->setToolTip(XolResultBitCaption(bit));
        TW_STS[size_t(bit)] = led;
        resultGrid->addWidget(led, bit, 0);
        resultGrid->addWidget(new QLabel(XolResultBitCaption(bit), result), bit, 1);
    }
    layout->addWidget(result);

    connect(ONLINE, &QCheckBox::clicked, this, &TFormTestXOL::ONLINEClick);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormTestXOL::ButtonCloseClick);
    connect(ButtonActivate, &QPushButton::clicked, this, &TFormTestXOL::ButtonActivateClick);
    connect(ButtonRepeat, &QPushButton::clicked, this, &TFormTestXOL::ButtonRepeatClick);
    connect(ButtonDefaults, &QPushButton::clicked, this, &TFormTestXOL::ButtonDefaultsClick);
}

void TFormTestXOL::OnShown()
{
    CentreOnScreen(this);
    // Each show reapplies the On-Line box, so polling resumes only if the box was left checked.
    ONLINEClick();
}

void TFormTestXOL::ONLINEClick()
{
    EnsureContents();
    // EnsureContents runs before ONLINE is read, because this also runs from OnShown.
    SetPolling(ONLINE->isChecked());
}

void TFormTestXOL::ButtonCloseClick() { close(); }

bool TFormTestXOL::Timer1Timer()
{
    EnsureContents();
    if (ReadResults())
        return true;
    Timer1->stop();
    ShowMessage(QStringLiteral("Error! Unable to read data!"), kCaptionError, MsgIcon::Error);
    // setChecked does not emit clicked, so ONLINEClick is not called again; the timer was already
    // stopped above.
    ONLINE->setChecked(false);
    return false;
}

bool TFormTestXOL::ReadResults()
{
    // One link serves every read. The first failed read returns false, leaving the fields already
    // updated in this pass with their new values.
    const LinkForCommand link;
    if (!link.Ok())
        return false;
    uint32_t value = 0;
    if (ReadXolRegs(kXolTestResultReg, 2, value) != 0)
        return false;
    for (int bit = 0; bit < 16; ++bit)
        SetLedState2(((value >> bit) & 1u) != 0, TW_STS[size_t(bit)]);
    for (int k = 1; k <= kXolTestCount; ++k) {
        if (ReadXolRegs(XolTestStatusReg(k), 2, value) != 0)
            return false;
        ShowTestState(k, value);
    }
    for (int i = 0; i < 3; ++i) {
        if (ReadXolRegs(kXolAnalogInRegs[i], 1, value) != 0)
            return false;
        TEST_AN_IN[size_t(i)]->setText(QString::number(value));
    }
    if (ReadXolRegs(kXolAnalogOutReg, 2, value) != 0)
        return false;
    // Analog inputs are read as one register and shown unsigned. The output is read as two
    // registers and shown as signed 32-bit, so 0xFFFFFFFF shows -1.
    TEST_AN_OUT_0->setText(QString::number(int32_t(value)));
    return true;
}

void TFormTestXOL::ShowTestState(int k, uint32_t value)
{
    const XolTestState state = XolTestStateOf(value);
    QLineEdit* field = TEST_STS[size_t(k - 1)];
    field->setText(state.text);
    // Both colours are written as six hex digits padded with zeros; for example, a background of
    // 0xFF00 becomes #00ff00.
    field->setStyleSheet(QStringLiteral("QLineEdit { background-color: #%1; color: #%2; }")
                             .arg(state.background, 6, 16, QLatin1Char('0'))
                             .arg(ReadableTextColour(state.background), 6, 16, QLatin1Char('0')));
}

void TFormTestXOL::Command(int (*command)(uint32_t), uint32_t value, const QString& failure)
{
    // Runs the command inside a command link; any nonzero result shows the failure text.
    if (WithLinkForCommand([&] { return command(value); }) != 0)
        Fail(failure);
}

void TFormTestXOL::GuardedCommand(const std::optional<uint32_t>& guard, const QString& missing,
                                  int (*command)(uint32_t), const QString& failure)
{
    // Without a guard value, only the missing-guard message is shown and no link is opened.
    if (!guard)
        Fail(missing);
    else
        Command(command, *guard, failure);
}

void TFormTestXOL::ButtonActivateClick()
{
    GuardedCommand(ProgramSettings::XolTestActivationGuard(), XolActivationGuardMissingText(), &Activate,
                   QStringLiteral("Unable to Activate Test"));
}

void TFormTestXOL::ButtonRepeatClick()
{
    // kXolRepeatTest is passed through Command to Repeat, which ignores it.
    Command(&Repeat, kXolRepeatTest, QStringLiteral("Unable to Start Test"));
}

void TFormTestXOL::ButtonDefaultsClick()
{
    GuardedCommand(ProgramSettings::XolFactoryDefaultsGuard(), XolDefaultsGuardMissingText(), &Defaults,
                   QStringLiteral("Unable to Restore Default Values"));
}
