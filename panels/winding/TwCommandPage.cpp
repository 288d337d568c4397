/*
 * Builds and drives a control page for a winding head over a link: command buttons for motors M1
 * and M2, head power and run buttons, read-only fields of polled register values, and LED rows for
 * the command and status words. Button handlers send through WithLinkForCommand and show a message
 * box when the result is nonzero. Poll reads registers in a fixed order into their fields and
 * returns 1 at the first failed read. It also sets the simulation check boxes, and these decide
 * which motor command tabs are visible. Three value fields take a double click to edit their
 * register.
 */
#include "panels/winding/TwCommandPage.h"

#include "link/LinkForCommand.h"
#include "link/RegisterEditWidget.h"
#include "panels/winding/TwCommands.h"
#include "panels/winding/TwParamTransfer.h"
#include "panels/winding/TwRegisters.h"
#include "panels/winding/TwStatusWindows.h"
#include "platform/LedIndicator.h"
#include "platform/Named.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <algorithm>

namespace {

// The failure text shared by the M1, M2 and head command handlers.
const QString kUnableSend = QStringLiteral("Unable send command!");

// The values the poll shows: register, control, divisor (0: decimal, else a
// real: the value in hundredths or thousandths).
struct PolledValue {
    uint16_t reg;
    const char* control;
    const char* label;
    // kScaled passes this divisor to TwScaledText; every other table holds 0, and those values are
    // shown raw through QString::number.
    int divisor;
};
// The first six rows of the Status group, and the first registers Poll reads.
constexpr PolledValue kScaled[] = {
    {kTwRegBobbinDiam, "BOBBIN_DIAM", "Bobbin Diameter (mm):", 100},
    {kTwRegCaActual, "CA_ACTUAL", "Cross Angle (\u00B0):", 1000},
    {kTwRegRaActual, "RA_ACTUAL", "RA Actual:", 1000},
    {kTwRegRaTarget, "RA_TARGET", "RA Target:", 1000},
    {kTwRegRulloFreq, "ACTUAL_RULLO_FREQ", "Roll Frequency (Hz):", 1000},
    {kTwRegRoccaSpeed, "ROCCA_SPEED", "Package Speed (RPM):", 100},
};
// Two per motor: entries 2m and 2m+1 go to the M(m+3) tab as velocity, then position.
constexpr PolledValue kDecimal[] = {
    {kTwRegM3Velocity, "M3_CURRVEL", "M3 Velocity:", 0}, {kTwRegM3Position, "M3_CURRPOS", "M3 Position:", 0},
    {kTwRegM4Velocity, "M4_CURRVEL", "M4 Velocity:", 0}, {kTwRegM4Position, "M4_CURRPOS", "M4 Position:", 0},
};
// Two of these registers are written as bare numbers, and eventFilter lists the same numbers for
// double-click editing, so the two places must change together.
constexpr PolledValue kAfterHead[] = {
    {kTwRegTargetPhase, "HEAD_TARGET_PHASE", "Target Phase:", 0},
    {kTwRegActualPhase, "HEAD_ACTUAL_PHASE", "Actual Phase:", 0},
    {0x3580, "DBG_HEAD_THREAD_SPEED", "P10.1 Head Thread Speed:", 0},
    {0x358A, "DBG_WRAPPING_RATIO", "P10.6 Wrapping Ratio:", 0},
    {kTwRegYarnMeasure, "ACTUAL_YARN_MEASURE", "Actual Yarn Measure:", 0},
};
// Read by ReadTwRxPdo after the command word, not by Poll's own loops.
constexpr PolledValue kRxPdo[] = {
    {kTwRegRasSx, "RXPDO2_PELKO_RAS_SX", "RAS SX:", 0}, {kTwRegRasDx, "RXPDO2_PELKO_RAS_DX", "RAS DX:", 0},
    {kTwRegFwProfAmp, "RXPDO1_PELKO_FW_PROF_AMP", "FW Prof. Amp.:", 0},
    {kTwRegBwProfAmp, "RXPDO1_PELKO_BW_PROF_AMP", "BW Prof. Amp.:", 0},
};

// LED k shows bit k of word; bits from N upward are ignored.
template <size_t N> void ShowBits(const std::array<LedIndicator*, N>& leds, uint32_t word)
{
    for (size_t bit = 0; bit < N; ++bit)
        SetLedState(((word >> bit) & 1u) != 0, leds[bit]);
}

} // namespace

TwCommandPage::TwCommandPage(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    BuildCommandPages();
    grid->addWidget(BuildSimulation(), 0, 0);
    grid->addWidget(BuildHead(), 0, 1);
    grid->addWidget(BuildStatus(), 1, 0, 1, 2);
    grid->addWidget(BuildLeds(), 2, 0, 1, 2);
    // The commands of the simulated motors below the rest: showing them moves
    // nothing, and without them the page's spare room is at its bottom.
    grid->addWidget(CommandPages, 3, 0, 1, 2);
    // Row 4 stays empty and takes all spare height, so the rows above keep their natural size.
    grid->setRowStretch(4, 1);
}

void TwCommandPage::BuildCommandPages()
{
    // Tabs 0..3 are M1..M4, in that order; ShowMotorCommands, LargestMinimumSize and Poll all
    // index tabs by motor number.
    CommandPages = Named(new QTabWidget(this), "CommandPages");
    QWidget* m1 = BuildM1Page();
    QWidget* m2 = BuildM2Page();
    CommandPages->addTab(m1, QStringLiteral("M1 Commands"));
    CommandPages->addTab(m2, QStringLiteral("M2 Commands"));
    // M3 and M4: their live velocity and position.
    for (int motor = 0; motor < 2; ++motor) {
        auto* page = new QWidget(CommandPages);
        auto* box = new QGridLayout(page);
        for (int k = 0; k < 2; ++k) {
            const PolledValue& v = kDecimal[2 * motor + k];
            box->addWidget(new QLabel(QString::fromUtf8(v.label), page), k, 0);
            auto* edit = Named(new QLineEdit(page), v.control);
            edit->setReadOnly(true);
            edit->setFixedWidth(110);
            box->addWidget(edit, k, 1);
        }
        box->setColumnStretch(2, 1);
        box->setRowStretch(2, 1);
        CommandPages->addTab(page, QStringLiteral("M%1 Commands").arg(motor + 3));
    }
    // Every tab starts hidden, which hides the whole tab widget as well until Poll finds a
    // simulated motor.
    for (int t = 0; t < 4; ++t)
        ShowMotorCommands(t, false);
}

QWidget* TwCommandPage::BuildM1Page()
{
    auto* m1 = new QWidget(CommandPages);
    auto* m1Box = new QGridLayout(m1);
    // The code is the value SendM1Command receives; codes 5..9 are not used by any button.
    const struct { const char* name; const char* caption; uint32_t code; } kM1[] = {
        {"Button2", "Power Off", 0}, {"Button3", "Power On LT", 1}, {"Button4", "Power On", 2}, {"Button5", "Start Fw", 3},
        {"Button6", "Start Bw", 4}, {"Button7", "Stop", 10}, {"Button8", "Quick Stop", 11},
    };
    int i = 0;
    for (const auto& b : kM1) {
        auto* button = Named(new QPushButton(QString::fromLatin1(b.caption), m1), b.name);
        // i / 4 and i % 4 lay the seven buttons out as a row of four and a row of three.
        m1Box->addWidget(button, i / 4, i % 4);
        ++i;
        connect(button, &QPushButton::clicked, this, [code = b.code] {
            // A nonzero result from the link wrapper counts as a failed send.
            if (WithLinkForCommand([&] { return SendM1Command(code); }) != 0)
                ShowMessage(kUnableSend, kCaptionMessage, MsgIcon::Error);
        });
    }
    return m1;
}

QWidget* TwCommandPage::BuildM2Page()
{
    auto* m2 = new QWidget(CommandPages);
    auto* m2Box = new QGridLayout(m2);
    const struct { const char* name; const char* caption; uint32_t base; } kM2[] = {
        {"ButtonIdleTW", "Idle", kTwIdle}, {"ButtonRunTW", "Run", kTwRun}, {"ButtonAlarmResetTW", "Alarm Reset", kTwAlarmReset},
    };
    int i = 0;
    for (const auto& b : kM2) {
        auto* button = Named(new QPushButton(QString::fromLatin1(b.caption), m2), b.name);
        m2Box->addWidget(button, 0, i++);
        // Idle, Run and Alarm Reset go through SendCommand, which adds this page's rotation, mode
        // and feed-forward settings to the base.
        connect(button, &QPushButton::clicked, this, [this, base = b.base] { SendCommand(base); });
    }
    // Go-to-position requests: they only mark the word; no command carries them yet.
    const struct { const char* name; const char* caption; const char* hint; int bit; } kPositions[] = {
        {"ButtonP0TW", "P0", "Go to P0 position", 4}, {"ButtonP1TW", "P1", "Go to P1 position", 5},
        {"Button1", "PL", "Go to PL position", 6},
    };
    for (const auto& b : kPositions) {
        auto* button = Named(new QPushButton(QString::fromLatin1(b.caption), m2), b.name);
        button->setToolTip(QString::fromLatin1(b.hint));
        // i is 3 after the three command buttons, so i - 3 puts P0, P1 and PL in columns 0, 1 and
        // 2 of row 4.
        m2Box->addWidget(button, 4, i - 3);
        ++i;
        connect(button, &QPushButton::clicked, this, [this, bit = b.bit] {
            // XOR toggles the bit on each click, so a second click clears it again.
            TwCommandWord ^= 1u << bit;
            // The refresh reads the board's command word back into the controls and LEDs;
            // returning 0 means a failed read shows no message.
            WithLinkForCommand([this] { RefreshTwCommand(); return 0; });
        });
    }
    CMD_MOTOR_ROTATION = Named(new QComboBox(m2), "CMD_MOTOR_ROTATION");
    CMD_MOTOR_ROTATION->addItems({QStringLiteral("0 - CW"), QStringLiteral("1 - CCW")});
    CMD_WINDING_MODALITY = Named(new QComboBox(m2), "CMD_WINDING_MODALITY");
    // The selected index is the mode number SendCommand passes along.
    CMD_WINDING_MODALITY->addItems({"0 - Step_Precision_Mode", "1 - Precisione_Mode", "2 - Random_Mode", "3 - Random_RA_Mode",
                                    "4 - Step_Precision_No_Enc", "5 - Not Used", "6 - Not Used", "7 - Not Used"});
    CMD_Disable_FFSX = Named(new QCheckBox(QStringLiteral("Disable Feed Forward SX"), m2), "CMD_Disable_FFSX");
    CMD_Disable_FFDX = Named(new QCheckBox(QStringLiteral("Disable Feed Forward DX"), m2), "CMD_Disable_FFDX");
    m2Box->addWidget(CMD_MOTOR_ROTATION, 1, 0);
    m2Box->addWidget(CMD_WINDING_MODALITY, 1, 1, 1, 2);
    m2Box->addWidget(CMD_Disable_FFSX, 2, 0, 1, 2);
    m2Box->addWidget(CMD_Disable_FFDX, 3, 0, 1, 2);
    // Each box marks its own bit of the word; the next command sends it.
    const struct { QCheckBox* box; int bit; } kFeedForward[] = {{CMD_Disable_FFSX, 7}, {CMD_Disable_FFDX, 13}};
    for (const auto& f : kFeedForward)
        connect(f.box, &QCheckBox::clicked, this, [this, bit = f.bit](bool on) {
            // WithCommandBit sets or clears the bit to match the box's new state, rather than
            // toggling it.
            TwCommandWord = WithCommandBit(TwCommandWord, bit, on);
            WithLinkForCommand([this] { RefreshTwCommand(); return 0; });
        });
    return m2;
}

QWidget* TwCommandPage::BuildSimulation()
{
    auto* sim = Named(new QGroupBox(QStringLiteral("Simulation"), this), "GroupSimulation");
    auto* simBox = new QHBoxLayout(sim);
    for (int m = 0; m < 4; ++m) {
        // Object names run CheckSIM_M1..CheckSIM_M4, matching the box captions.
        CheckSIM_M[size_t(m)] = Named(new QCheckBox(QStringLiteral("M%1").arg(m + 1), sim),
                                      QStringLiteral("CheckSIM_M%1").arg(m + 1).toLatin1().constData());
        simBox->addWidget(CheckSIM_M[size_t(m)]);
    }
    return sim;
}

QWidget* TwCommandPage::BuildHead()
{
    auto* head = Named(new QGroupBox(QStringLiteral("Head"), this), "GroupHead");
    auto* headBox = new QGridLayout(head);
    // Power On and Off share bit 0 and RUN and STOP share bit 1, differing only in on; Alarm Reset
    // sets bit 15.
    const struct { const char* name; const char* caption; int bit; bool on; } kHead[] = {
        {"Button10", "Power On", 0, true}, {"Button9", "Power Off", 0, false}, {"Button13", "RUN", 1, true},
        {"Button12", "STOP", 1, false}, {"Button11", "Alarm Reset", 15, true},
    };
    int i = 0;
    for (const auto& b : kHead) {
        auto* button = Named(new QPushButton(QString::fromLatin1(b.caption), head), b.name);
        headBox->addWidget(button, 0, i++);
        connect(button, &QPushButton::clicked, this, [this, bit = b.bit, on = b.on] { HeadBit(bit, on); });
    }
    BitBtn6 = Named(new QPushButton(QStringLiteral("Head Status"), head), "BitBtn6");
    headBox->addWidget(BitBtn6, 0, i);
    // FormTWStatus is checked first; while it is null the button does nothing.
    connect(BitBtn6, &QPushButton::clicked, this, [] { if (FormTWStatus) FormTWStatus->show(); });
    return head;
}

QWidget* TwCommandPage::BuildStatus()
{
    auto* values = Named(new QGroupBox(QStringLiteral("Status"), this), "GroupStatus");
    auto* valuesBox = new QGridLayout(values);
    int row = 0;
    // Field n goes to row n % 10, with its label in column 2*(n/10) and its edit beside it. So the
    // eleventh field (n = 10) lands in row 0, columns 2 and 3.
    const auto addValue = [&](const char* name, const QString& label) {
        valuesBox->addWidget(new QLabel(label, values), row % 10, 2 * (row / 10));
        auto* edit = Named(new QLineEdit(values), name);
        edit->setReadOnly(true);
        edit->setFixedWidth(110);
        valuesBox->addWidget(edit, row % 10, 2 * (row / 10) + 1);
        ++row;
        return edit;
    };
    for (const PolledValue& v : kScaled)
        addValue(v.control, QString::fromUtf8(v.label));
    // Wide enough for the longest state text.
    QLineEdit* m1State = addValue("M1_STATUS", QStringLiteral("M1 State:"));
    // The width is measured over state codes 0..15, so no text TwM1StateText returns for them is
    // cut off, plus 24 pixels of margin.
    int widest = 0;
    for (uint32_t state = 0; state <= 15; ++state)
        widest = std::max(widest, m1State->fontMetrics().horizontalAdvance(TwM1StateText(state)));
    m1State->setFixedWidth(widest + 24);
    addValue("HEAD_STATUS", QStringLiteral("Head Status:"));
    addValue("HEAD_ALARMS", QStringLiteral("Head Alarms:"));
    for (const PolledValue& v : kAfterHead)
        addValue(v.control, QString::fromUtf8(v.label));
    for (const PolledValue& v : kRxPdo)
        addValue(v.control, QString::fromUtf8(v.label));
    addValue("TXPDO2_PELKO_DB", QStringLiteral("P11.8 Double Strokes:"));
    // These three fields receive double clicks through eventFilter below.
    for (const char* name : {"DBG_HEAD_THREAD_SPEED", "DBG_WRAPPING_RATIO", "ACTUAL_YARN_MEASURE"})
        Value(name)->installEventFilter(this);
    WINDING_MODALITY = Named(new QComboBox(values), "WINDING_MODALITY");
    WINDING_MODALITY->addItems({"0 - Step Precision Mode", "1 - Precision Mode", "2 - Random Mode", "3 - Reserved",
                                "4 - Step Precision No Enc"});
    // The 19 value fields fill rows 0..9, so the modality combo takes row 10 and spans three
    // columns.
    valuesBox->addWidget(new QLabel(QStringLiteral("Winding Modality:"), values), 10, 0);
    valuesBox->addWidget(WINDING_MODALITY, 10, 1, 1, 3);
    // activated is emitted only for a user's choice, never for setCurrentIndex, so Poll's updates
    // are not written back to the board.
    connect(WINDING_MODALITY, &QComboBox::activated, this, [this](int index) {
        if (WithLinkForCommand([&] { return WriteTwRegister(kTwRegWindingMode, index); }) != 0)
            ShowMessage(QStringLiteral("Unable to write data!"), kCaptionMessage, MsgIcon::Error);
    });
    return values;
}

QWidget* TwCommandPage::BuildLeds()
{
    auto* leds = Named(new QGroupBox(QStringLiteral("COMMAND / STATUS"), this), "GroupLeds");
    auto* ledBox = new QGridLayout(leds);
    // Tooltips indexed by bit number, bit 0 first.
    static const char* const kCommandHints[16] = {
        "Watchdog", "Reset Sequence", "Idle-Run", "Reset New Bobbin", "P0", "P1", "PL", "Disable FF Update",
        "Winding Mode Bit0", "Winding Mode Bit1", "Winding Mode Bit2", "Check_Error_On_Board", "Switch Random to RA",
        "NOT USED", "Motor Rotation", "Alarm Reset",
    };
    static const char* const kStatusHints[16] = {
        "Watchdog", "Init", "Idle", "Run", "PL", "Busy", "P0", "P1", "Warning Error On Board Sx", "Rullo Antirolla",
        "Faulty Reset Sensor", "Reached Max Speed", "Overflow Rastremazione", "Warning Error On Border Dx", "Collision",
        "Drive Alarm",
    };
    ledBox->addWidget(new QLabel(QStringLiteral("COMMAND"), leds), 0, 0);
    ledBox->addWidget(new QLabel(QStringLiteral("STATUS"), leds), 1, 0);
    for (int bit = 0; bit < 16; ++bit) {
        TW_CMD[size_t(bit)] = Named(new LedIndicator(leds), QStringLiteral("TW_CMD_B%1").arg(bit).toLatin1().constData());
        TW_STS[size_t(bit)] = Named(new LedIndicator(leds), QStringLiteral("TW_STS_B%1").arg(bit).toLatin1().constData());
        TW_CMD[size_t(bit)]->setToolTip(QString::fromLatin1(kCommandHints[bit]));
        TW_STS[size_t(bit)]->setToolTip(QString::fromLatin1(kStatusHints[bit]));
        // Bit 15 on the left, as a word is written.
        ledBox->addWidget(TW_CMD[size_t(bit)], 0, 16 - bit);
        ledBox->addWidget(TW_STS[size_t(bit)], 1, 16 - bit);
    }
    // The head device bits shown, in LED order. Poll repeats this list, so both lists must change
    // together.
    const int devBits[7] = {2, 5, 6, 7, 8, 9, 10};
    auto* devices = new QHBoxLayout;
    devices->addWidget(new QLabel(QStringLiteral("Devices:"), leds));
    for (int d = 0; d < 7; ++d) {
        HEAD_DEV_COM[size_t(d)] =
            Named(new LedIndicator(leds), QStringLiteral("HEAD_DEV_COM_B%1").arg(devBits[d]).toLatin1().constData());
        devices->addWidget(HEAD_DEV_COM[size_t(d)]);
        devices->addWidget(new QLabel(d == 0 ? QStringLiteral("TW") : QStringLiteral("D%1").arg(devBits[d]), leds));
    }
    devices->addStretch(1);
    // The device row spans columns 0..11, leaving columns 13..16 for the LoadCell button.
    ledBox->addLayout(devices, 2, 0, 1, 12);
    ButtonLoadCell = Named(new QPushButton(QStringLiteral("LoadCell"), leds), "ButtonLoadCell");
    ledBox->addWidget(ButtonLoadCell, 2, 13, 1, 4);
    // Debug_LoadCell may be null; the button then does nothing.
    connect(ButtonLoadCell, &QPushButton::clicked, this, [] { if (Debug_LoadCell) Debug_LoadCell->show(); });
    return leds;
}

bool TwCommandPage::eventFilter(QObject* watched, QEvent* event)
{
    // The registers a double click edits, keyed by field name.
    const struct { const char* name; uint16_t reg; } kEditable[] = {
        {"DBG_HEAD_THREAD_SPEED", 0x3580}, {"DBG_WRAPPING_RATIO", 0x358A}, {"ACTUAL_YARN_MEASURE", kTwRegYarnMeasure},
    };
    if (event->type() == QEvent::MouseButtonDblClick)
        for (const auto& e : kEditable)
            if (watched == Value(e.name)) {
                // Returning true consumes the double click, so the read-only edit does not handle
                // it too.
                EditRegisterValue(Value(e.name), e.reg, 2);
                return true;
            }
    return QWidget::eventFilter(watched, event);
}

QLineEdit* TwCommandPage::Value(const char* name) const
{
    // Fields are looked up by object name on each call; a name with no matching child yields null.
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

void TwCommandPage::SendCommand(uint32_t base)
{
    // A command the head did not take is said, as every other command's failure is:
    // a silent Idle or Alarm Reset would leave the user believing the head obeyed.
    const int result = WithLinkForCommand([&] {
        // Rotation index 1 sends 1 and anything else 0. The mode index is clamped at 0, because
        // currentIndex is -1 when nothing is selected.
        const int sent = SendTwCommand(base, CMD_MOTOR_ROTATION->currentIndex() == 1 ? 1 : 0,
                                       std::max(0, CMD_WINDING_MODALITY->currentIndex()), CMD_Disable_FFSX->isChecked(),
                                       CMD_Disable_FFDX->isChecked());
        // The command word is read back only after a send that succeeded.
        if (sent == 0)
            RefreshTwCommand();
        return sent;
    });
    if (result != 0)
        ShowMessage(kUnableSend, kCaptionMessage, MsgIcon::Error);
}

void TwCommandPage::HeadBit(int bit, bool on)
{
    if (WithLinkForCommand([&] { return SetHeadCommandBit(bit, on); }) != 0)
        ShowMessage(kUnableSend, kCaptionMessage, MsgIcon::Error);
}

void TwCommandPage::RefreshTwCommand()
{
    // The read's result is dropped: after a failed read the controls keep their last state.
    ReadTwRxPdo();
}

bool TwCommandPage::ReadTwRxPdo()
{
    int32_t word = 0;
    if (ReadTwRegister(kTwRegRxCommand, word) != 0)
        return false;
    {
        // Signals are blocked while the combos follow the board, so these changes do not look like
        // user input.
        const QSignalBlocker a(CMD_MOTOR_ROTATION), b(CMD_WINDING_MODALITY);
        // Bit 14 is the rotation and bits 8..10 the mode: word 0x4300 gives rotation 1 and mode 3.
        CMD_MOTOR_ROTATION->setCurrentIndex((uint32_t(word) >> 14) & 1u);
        CMD_WINDING_MODALITY->setCurrentIndex((uint32_t(word) >> 8) & 7u);
    }
    for (const PolledValue& v : kRxPdo) {
        int32_t value = 0;
        // A failed read returns at once, so the command LEDs are not updated.
        if (ReadTwRegister(v.reg, value) != 0)
            return false;
        Value(v.control)->setText(QString::number(value));
    }
    ShowBits(TW_CMD, uint32_t(word));
    return true;
}

bool TwCommandPage::ReadTwTxPdo()
{
    int32_t value = 0;
    if (ReadTwRegister(kTwRegDoubleStrokes, value) != 0)
        return false;
    Value("TXPDO2_PELKO_DB")->setText(QString::number(value));
    if (ReadTwRegister(kTwRegTxStatus, value) != 0)
        return false;
    // Each status bit drives one STATUS LED, bit 0 at the right.
    ShowBits(TW_STS, uint32_t(value));
    return true;
}

void TwCommandPage::ShowMotorCommands(int motor, bool shown)
{
    // Hides the whole tab widget when no tab is visible, so an empty tab bar takes no room.
    CommandPages->setTabVisible(motor, shown);
    bool any = false;
    for (int t = 0; t < CommandPages->count(); ++t)
        any = any || CommandPages->isTabVisible(t);
    CommandPages->setVisible(any);
}

QSize TwCommandPage::LargestMinimumSize()
{
    std::array<bool, 4> shown{};
    for (int t = 0; t < 4; ++t) {
        shown[size_t(t)] = CommandPages->isTabVisible(t);
        ShowMotorCommands(t, true);
    }
    // activate makes the layout take all four tabs into account before the size hint is read.
    layout()->activate();
    const QSize largest = minimumSizeHint();
    // Each tab's earlier visibility is restored, so the result does not depend on which motors are
    // simulated.
    for (int t = 0; t < 4; ++t)
        ShowMotorCommands(t, shown[size_t(t)]);
    return largest;
}

// Returns 0 after a full pass and 1 at the first failed read; fields read before the failure keep
// their new values.
int TwCommandPage::Poll()
{
    int32_t v = 0;
    for (const PolledValue& p : kScaled) {
        if (ReadTwRegister(p.reg, v) != 0)
            return 1;
        Value(p.control)->setText(TwScaledText(v, p.divisor));
    }
    if (ReadTwRegister(kTwRegSimulation, v) != 0)
        return 1;
    for (int m = 0; m < 4; ++m) {
        // Set from the board: never written back.
        const QSignalBlocker block(CheckSIM_M[size_t(m)]);
        // Bits 1..4 of the simulation register are motors M1..M4 and bit 0 is not read: a value of
        // 6 marks M1 and M2.
        CheckSIM_M[size_t(m)]->setChecked((uint32_t(v) >> (1 + m)) & 1u);
        CommandPages->setTabVisible(m, CheckSIM_M[size_t(m)]->isChecked());
    }
    if (ReadTwRegister(kTwRegDevices, v) != 0)
        return 1;
    const int devBits[7] = {2, 5, 6, 7, 8, 9, 10};
    for (int d = 0; d < 7; ++d)
        SetLedState((uint32_t(v) >> devBits[d]) & 1u, HEAD_DEV_COM[size_t(d)]);
    if (ReadTwRegister(kTwRegM1State, v) != 0)
        return 1;
    Value("M1_STATUS")->setText(TwM1StateText(uint32_t(v)));
    for (const PolledValue& p : kDecimal) {
        if (ReadTwRegister(p.reg, v) != 0)
            return 1;
        Value(p.control)->setText(QString::number(v));
    }
    if (ReadTwRegister(kTwRegHeadStatus, v) != 0)
        return 1;
    // Kept in TwHeadStatus and TwHeadAlarms as well as shown.
    TwHeadStatus = uint32_t(v);
    Value("HEAD_STATUS")->setText(TwHexText(TwHeadStatus, 4));
    if (ReadTwRegister(kTwRegHeadAlarms, v) != 0)
        return 1;
    TwHeadAlarms = uint32_t(v);
    Value("HEAD_ALARMS")->setText(TwHexText(TwHeadAlarms, 8));
    for (const PolledValue& p : kAfterHead) {
        if (ReadTwRegister(p.reg, v) != 0)
            return 1;
        Value(p.control)->setText(QString::number(v));
    }
    // Not while its list is dropped down.
    if (!WINDING_MODALITY->view()->isVisible()) {
        if (ReadTwRegister(kTwRegWindingMode, v) != 0)
            return 1;
        // The index is set only when it differs, with signals blocked.
        if (WINDING_MODALITY->currentIndex() != v) {
            const QSignalBlocker block(WINDING_MODALITY);
            WINDING_MODALITY->setCurrentIndex(v);
        }
    }
    // These two results are ignored, so Poll still returns 0 when either read fails.
    ReadTwRxPdo();
    ReadTwTxPdo();
    // Load cell registers are read only while their window is shown, six of them, into its value
    // fields in order.
    if (Debug_LoadCell && Debug_LoadCell->isVisible())
        for (size_t k = 0; k < 6; ++k) {
            if (ReadTwRegister(kTwLoadCellRegisters[k], v) != 0)
                return 1;
            Debug_LoadCell->Values[k]->setText(QString::number(v));
        }
    return 0;
}
