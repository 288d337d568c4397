/*
 * Builds the drives page: presence LEDs for drives 5..8 and a head-status button, then one tab per
 * drive 5..10 with command buttons, read-only set-point and actual fields, state LEDs and a
 * drive-status button. Every per-drive control is named "D<n>_<suffix>" and found again by that
 * name through Value. Button handlers run their writes through Command, which runs them with
 * WithLinkForCommand and shows an error box on failure; jog, alarm-reset and pulse bits go through
 * m_held so ReleaseHeldBits can clear what is still set. Poll reads presence and simulation flags
 * for all four drives, then only the selected tab's drive, storing its error and drive registers
 * for the drive status window.
 */
#include "panels/winding/TwDrivesPage.h"

#include "link/LinkForCommand.h"
#include "link/RegisterEditWidget.h"
#include "panels/winding/TwParamTransfer.h"
#include "panels/winding/TwRegisters.h"
#include "panels/winding/TwStatusWindows.h"
#include "platform/LedIndicator.h"
#include "platform/Named.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Ties drive numbers to tab and array indexes: drive = kFirstDrive + index.
constexpr int kFirstDrive = 5;
// Six tabs (drives 5..10), while presence LEDs and simulation flags cover four (5..8).
constexpr int kDrivePages = 6;

// A drive's values: offset from its first register, control suffix, label, hex text or decimal.
struct DriveValue {
    uint16_t offset;
    const char* suffix;
    const char* label;
    bool hex;
};
// Offsets are added to TwDriveBase and step by 2 per value.
constexpr DriveValue kSetPoints[] = {
    {2, "SIM_SPEED", "Simulation Speed (0.01 RPM):", false}, {4, "SIM_POSITION", "Simulation Position (IU):", false},
    {6, "COMMAND", "Command:", true}, {8, "OPTIONS", "Options:", true},
    {10, "SPEED", "Speed:", false}, {12, "POSITION", "Position:", false},
};
// The error register is listed before the drive register; Poll depends on this order, reading
// entries 0 and 1 before the state word and entries 2 and 3 after it, in that order, into
// DrvErrorRegister and DrvDriveRegister.
constexpr DriveValue kActuals[] = {
    {14, "ACTUAL_VELOCITY", "Actual Velocity:", false}, {16, "ACTUAL_POSITION", "Actual Position:", false},
    {22, "ERROR_REGISTER", "Error Register:", true}, {20, "DRIVE_REGISTER", "Drive Register:", true},
};
// The state word between actual position (16) and drive register (20); its bits drive kLeds.
constexpr uint16_t kStateOffset = 18;

// The state and I/O lamps: suffix, caption, bit of the state word.
struct DriveLed {
    const char* suffix;
    const char* caption;
    int bit;
};
// BuildDrive and Poll index this table by the position in c.Leds, so c.Leds must not hold more
// than these twelve entries.
constexpr DriveLed kLeds[12] = {
    {"STS_B0", "Ready", 0}, {"STS_B1", "Busy", 1}, {"STS_B2", "ACK", 2}, {"STS_B8", "Watchdog", 8},
    {"STS_B9", "Init", 9}, {"STS_B15", "Alarm", 15}, {"IN0", "B0_In0", 24}, {"IN1", "B0_In1", 25},
    {"IN2", "B0_In2", 26}, {"IN3", "B0_In3", 27}, {"OUT0", "B0_Out0", 30}, {"OUT1", "B0_Out1", 31},
};

const QString kUnableSend = QStringLiteral("Unable send command!");

QString DriveName(int drive, const char* suffix)
{
    // DriveName(7, "JOG_FW") gives "D7_JOG_FW".
    return QStringLiteral("D%1_").arg(drive) + QString::fromLatin1(suffix);
}

} // namespace

TwDrivesPage::TwDrivesPage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* devices = Named(new QGroupBox(QStringLiteral("Drives Present"), this), "GroupDrivesPresent");
    auto* devicesBox = new QHBoxLayout(devices);
    for (int d = 0; d < 4; ++d) {
        PRESENT[size_t(d)] = new LedIndicator(devices);
        PRESENT[size_t(d)]->setObjectName(DriveName(kFirstDrive + d, "PRESENT"));
        devicesBox->addWidget(PRESENT[size_t(d)]);
        devicesBox->addWidget(new QLabel(QStringLiteral("D%1").arg(kFirstDrive + d), devices));
    }
    top->addWidget(devices);
    auto* head = Named(new QGroupBox(QStringLiteral("Head Status"), this), "GroupHeadStatus");
    auto* headBox = new QHBoxLayout(head);
    BitBtn24 = Named(new QPushButton(QStringLiteral("Head Status"), head), "BitBtn24");
    headBox->addWidget(BitBtn24);
    // When FormTWStatus is null the click does nothing.
    connect(BitBtn24, &QPushButton::clicked, this, [] { if (FormTWStatus) FormTWStatus->show(); });
    top->addWidget(head);
    top->addStretch(1);
    layout->addLayout(top);

    DrivePages = Named(new QTabWidget(this), "DrivePages");
    // DrivePages must exist before BuildDrive, which parents each tab to it and fills Drives[d].
    for (int d = 0; d < kDrivePages; ++d)
        DrivePages->addTab(BuildDrive(kFirstDrive + d), QStringLiteral("Drive %1").arg(kFirstDrive + d));
    layout->addWidget(DrivePages, 1);
}

QWidget* TwDrivesPage::BuildDrive(int drive)
{
    // drive 5 uses Drives[0], drive 10 uses Drives[5].
    TwDriveControls& c = Drives[size_t(drive - kFirstDrive)];
    c.drive = drive;
    auto* page = new QWidget(DrivePages);
    page->setObjectName(QStringLiteral("Drive%1Page").arg(drive));
    auto* grid = new QGridLayout(page);
    const auto name = [drive](QWidget* w, const char* suffix) {
        w->setObjectName(DriveName(drive, suffix));
        return w;
    };

    auto* commands = new QGroupBox(QStringLiteral("Commands"), page);
    auto* commandBox = new QGridLayout(commands);
    c.ENABLE_COMMAND = new QCheckBox(QStringLiteral("Enable"), commands);
    name(c.ENABLE_COMMAND, "ENABLE_COMMAND");
    commandBox->addWidget(c.ENABLE_COMMAND, 0, 0);
    // clicked fires only on user action, so Poll's setChecked of this box sends nothing; it sets
    // or clears bit 1.
    connect(c.ENABLE_COMMAND, &QCheckBox::clicked, this,
            [this, drive](bool on) { Command([&] { return SetDriveCommandBit(drive, 1, on); }); });
    c.CheckSIM = new QCheckBox(QStringLiteral("Simulation"), commands);
    c.CheckSIM->setObjectName(QStringLiteral("CheckSIM_D%1").arg(drive));
    // No handler is connected to this box here; only Poll sets its state.
    CheckSIM_D[size_t(drive - kFirstDrive)] = c.CheckSIM;
    commandBox->addWidget(c.CheckSIM, 0, 1);
    const auto button = [&](const char* suffix, const char* caption, int row, int column) {
        auto* b = new QPushButton(QString::fromLatin1(caption), commands);
        name(b, suffix);
        commandBox->addWidget(b, row, column);
        return b;
    };
    QPushButton* powerOn = button("POWER_ON", "Power On", 1, 0);
    QPushButton* powerOff = button("POWER_OFF", "Power Off", 1, 1);
    // Power on and off set and clear bit 0 directly, outside m_held.
    connect(powerOn, &QPushButton::clicked, this, [this, drive] { Command([&] { return SetDriveCommandBit(drive, 0, true); }); });
    connect(powerOff, &QPushButton::clicked, this, [this, drive] { Command([&] { return SetDriveCommandBit(drive, 0, false); }); });
    c.JOG_FW = button("JOG_FW", "Jog Fw", 2, 0);
    c.JOG_BW = button("JOG_BW", "Jog Bw", 2, 1);
    c.ALARM_RESET = button("ALARM_RESET", "Alarm Reset", 4, 0);
    // Held bits act on press and release only.
    const struct { QPushButton* button; int bit; } kHeld[] = {{c.JOG_FW, 2}, {c.JOG_BW, 3}, {c.ALARM_RESET, 15}};
    for (const auto& h : kHeld) {
        // For drives 9 and 10 both press and release do nothing and return 0, as Press and
        // SetDriveCommandBit skip drives without registers.
        connect(h.button, &QPushButton::pressed, this, [this, drive, bit = h.bit] { Hold(drive, bit, true); });
        connect(h.button, &QPushButton::released, this, [this, drive, bit = h.bit] { Hold(drive, bit, false); });
    }
    const struct { const char* suffix; const char* caption; int bit; int column; } kPulses[] = {
        {"GO_TO_POS", "Go To Pos", 4, 0}, {"ABS_STEPS", "Abs Steps", 5, 1}, {"SET_ACT_POS", "Set Act Pos", 6, 2},
    };
    for (const auto& p : kPulses) {
        QPushButton* b = button(p.suffix, p.caption, 3, p.column);
        // Pulses go through m_held, so a clear that failed stays recorded for ReleaseHeldBits; the
        // 100 ms wait blocks the page.
        connect(b, &QPushButton::clicked, this, [this, drive, bit = p.bit] { Command([&] { return m_held.Pulse(drive, bit); }); });
    }
    grid->addWidget(commands, 0, 0);

    const auto values = [&](const char* caption, const auto& table, int column) {
        auto* group = new QGroupBox(QString::fromLatin1(caption), page);
        auto* box = new QGridLayout(group);
        int row = 0;
        for (const DriveValue& v : table) {
            box->addWidget(new QLabel(QString::fromLatin1(v.label), group), row, 0);
            auto* edit = new QLineEdit(group);
            name(edit, v.suffix);
            edit->setReadOnly(true);
            edit->setFixedWidth(110);
            box->addWidget(edit, row++, 1);
        }
        grid->addWidget(group, 0, column);
    };
    values("Set Points", kSetPoints, 1);
    values("Actual Values", kActuals, 2);
    // Only the two simulation fields react to a double click, which eventFilter turns into a
    // register edit.
    Value(drive, "SIM_SPEED")->installEventFilter(this);
    Value(drive, "SIM_POSITION")->installEventFilter(this);

    auto* state = new QGroupBox(QStringLiteral("State / I/O"), page);
    auto* stateBox = new QGridLayout(state);
    for (size_t k = 0; k < c.Leds.size(); ++k) {
        c.Leds[k] = new LedIndicator(state);
        name(c.Leds[k], kLeds[k].suffix);
        // Two columns of six: k = 7 goes to row 1, with the LED in grid column 2 and its caption
        // in column 3.
        stateBox->addWidget(c.Leds[k], int(k % 6), int(k / 6) * 2);
        stateBox->addWidget(new QLabel(QString::fromLatin1(kLeds[k].caption), state), int(k % 6), int(k / 6) * 2 + 1);
    }
    grid->addWidget(state, 1, 0);

    static const char* const kStatusButtons[] = {"BitBtn13", "BitBtn15", "BitBtn17", "BitBtn19", "BitBtn21", "BitBtn23"};
    auto* status = new QGroupBox(QStringLiteral("Drive Status"), page);
    auto* statusBox = new QVBoxLayout(status);
    // Indexed by drive - 5, one name for each of the six tabs.
    c.StatusButton = Named(new QPushButton(QStringLiteral("Drive Status"), status), kStatusButtons[drive - kFirstDrive]);
    statusBox->addWidget(c.StatusButton);
    statusBox->addStretch(1);
    connect(c.StatusButton, &QPushButton::clicked, this, [drive] {
        if (!DrvStatus)
            return;
        // Tag is set before show and Timer1Timer, so the window's first refresh already uses this
        // drive's index.
        DrvStatus->Tag = drive - kFirstDrive;
        DrvStatus->show();
        DrvStatus->Timer1Timer();
    });
    grid->addWidget(status, 1, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

QLineEdit* TwDrivesPage::Value(int drive, const char* suffix) const
{
    // findChild searches all descendants by object name; the drive number in the name keeps the
    // tabs' fields apart.
    return findChild<QLineEdit*>(DriveName(drive, suffix));
}

int TwDrivesPage::SelectedDrive() const
{
    // Tab index 0 is drive 5, so drives 9 and 10 can be selected although they have no registers.
    return kFirstDrive + DrivePages->currentIndex();
}

bool TwDrivesPage::eventFilter(QObject* watched, QEvent* event)
{
    // Each drive's two simulation fields are compared with watched; a match consumes the double
    // click even for drives 9 and 10, where no editor opens.
    if (event->type() == QEvent::MouseButtonDblClick)
        for (const TwDriveControls& c : Drives)
            for (const DriveValue& v : {kSetPoints[0], kSetPoints[1]})
                if (watched == Value(c.drive, v.suffix)) {
                    // Drives 9 and 10 have no registers.
                    if (const uint16_t base = TwDriveBase(c.drive))
                        EditRegisterValue(Value(c.drive, v.suffix), uint16_t(base + v.offset), 2);
                    return true;
                }
    return QWidget::eventFilter(watched, event);
}

void TwDrivesPage::Command(const std::function<int()>& command)
{
    // Any nonzero result, from the link or from the command, shows the same message.
    if (WithLinkForCommand(command) != 0)
        ShowMessage(kUnableSend, kCaptionMessage, MsgIcon::Error);
}

void TwDrivesPage::Hold(int drive, int bit, bool down)
{
    Command([&] { return down ? m_held.Press(drive, bit) : m_held.Release(drive, bit); });
}

void TwDrivesPage::ReleaseHeldBits()
{
    // A failure's box takes the panel's focus away: that deactivation must not release again.
    if (m_held.Empty() || m_releasing)
        return;
    // The flag stays set until ReleaseAll and any error box return, so a deactivation caused by
    // that box is ignored.
    m_releasing = true;
    Command([this] { return m_held.ReleaseAll(); });
    m_releasing = false;
}

int TwDrivesPage::Poll()
{
    int32_t v = 0;
    // Bits 5..8 tell whether drives 5..8 are present: v = 0x60 lights D5 and D6.
    if (ReadTwRegister(kTwRegDevices, v) != 0)
        return 1;
    for (int d = 0; d < 4; ++d)
        SetLedState((uint32_t(v) >> (kFirstDrive + d)) & 1u, PRESENT[size_t(d)]);
    // Same bit layout as WithSimulationFlags' drive bits, so the boxes show what the board holds.
    if (ReadTwRegister(kTwRegSimulation, v) != 0)
        return 1;
    for (int d = 0; d < 4; ++d) {
        // Set from the board: never written back.
        const QSignalBlocker block(CheckSIM_D[size_t(d)]);
        CheckSIM_D[size_t(d)]->setChecked((uint32_t(v) >> (kFirstDrive + d)) & 1u);
    }
    // Only the selected drive is read; for drives 9 and 10 the poll stops here and succeeds.
    const int drive = SelectedDrive();
    const uint16_t base = TwDriveBase(drive);
    if (base == 0)
        return 0;
    const TwDriveControls& c = Drives[size_t(drive - kFirstDrive)];
    if (ReadTwRegister(base, v) != 0)
        return 1;
    {
        const QSignalBlocker block(c.ENABLE_COMMAND);
        // Enable reflects bit 1 of the drive's command register at offset 0.
        c.ENABLE_COMMAND->setChecked((uint32_t(v) >> 1) & 1u);
    }
    // show reuses v, so after it returns v still holds the value just read, which the caller
    // stores below.
    const auto show = [&](const DriveValue& value) {
        if (ReadTwRegister(uint16_t(base + value.offset), v) != 0)
            return false;
        Value(drive, value.suffix)->setText(value.hex ? TwHexText(uint32_t(v), 4) : QString::number(v));
        return true;
    };
    for (const DriveValue& value : kSetPoints)
        if (!show(value))
            return 1;
    // Only actual velocity and position come before the state word.
    for (int k = 0; k < 2; ++k)
        if (!show(kActuals[k]))
            return 1;
    if (ReadTwRegister(uint16_t(base + kStateOffset), v) != 0)
        return 1;
    // Example: state 0x80008001 lights Ready, Alarm and B0_Out1.
    for (size_t k = 0; k < c.Leds.size(); ++k)
        SetLedState((uint32_t(v) >> kLeds[k].bit) & 1u, c.Leds[k]);
    // The error register, then the drive register, kept for the drive status window.
    if (!show(kActuals[2]))
        return 1;
    // Stored only after a successful read, so a failed poll keeps the previous value.
    DrvErrorRegister[drive - kFirstDrive] = uint32_t(v);
    if (!show(kActuals[3]))
        return 1;
    DrvDriveRegister[drive - kFirstDrive] = uint32_t(v);
    return 0;
}
