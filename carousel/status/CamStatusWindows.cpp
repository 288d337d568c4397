/*
 * Builds three fixed-size, always-on-top status dialogs out of LED-and-label rows and read-only
 * value fields, and redraws them from the global arrays that the status poll fills, never from the
 * board itself. CamStatusWindow holds what they share: the Tag that selects a plate or dispenser,
 * the Timer1 whose ticks call each window's Timer1Timer, and the builders for lamps, values and a
 * button row. Plate and dispenser buttons open a command link, refuse while the board reads
 * Online, and then write the 1-based unit number to a command register. The I/O window's reset
 * skips the Online test.
 */
#include "carousel/status/CamStatusWindows.h"

#include "carousel/status/CamStatus.h"
#include "carousel/status/CamStatusCommands.h"
#include "carousel/status/CamStatusText.h"
#include "link/LinkForCommand.h"
#include "platform/LedIndicator.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

// Null at start; once assigned, each holds the one window of its kind.
TCAM_PLATE_STATUS* CAM_PLATE_STATUS = nullptr;
TCAM_DISPENSER_STATUS* CAM_DISPENSER_STATUS = nullptr;
TFormKXRIO* FormKXRIO = nullptr;

namespace {

constexpr Qt::WindowFlags kFlags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint;

void Error(const QString& text)
{
    ShowMessage(text, kCaptionError, MsgIcon::Error);
}

// The Online test before a command: 0 go on, 1 refused (after its message).
int CheckOffline(const QString& onlineText)
{
    // A negative result means the Online flag could not be read. That also refuses the command, so
    // nothing is written while the state is unknown.
    const int online = CamReadOnline();
    if (online < 0) {
        Error(QStringLiteral("Unable to read data from KXR"));
        return 1;
    }
    if (online) {
        Error(onlineText);
        return 1;
    }
    return 0;
}

// Runs a command on the link for one command; false after the box that tells
// the link could not be opened.
template <class Command> void OnLink(Command&& command)
{
    // The link lives only in this scope: it is open while command runs and is released when OnLink
    // returns, whatever command did.
    LinkForCommand link;
    if (!link.Ok()) {
        Error(LinkOpenFailureText());
        return;
    }
    command();
}

QGroupBox* Group(const QString& title, QWidget* parent, QGridLayout*& grid)
{
    // The grid goes out through the reference and is already set on the box, so AddLamps and
    // AddValue can use its parentWidget as the parent of new widgets.
    auto* box = new QGroupBox(title, parent);
    grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    return box;
}

QString Decimal(uint32_t value)
{
    // Registers are shown as signed: 0xFFFFFFFF gives "-1", and 0x2A gives "42".
    return QString::number(int32_t(value));
}

} // namespace

// ---- the common frame --------------------------------------------------------------

CamStatusWindow::CamStatusWindow(QWidget* parent, const char* name, const QString& caption, int intervalMs)
    : ShownWindow(parent, kFlags)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    // Tag 0 selects plate or dispenser #1 until the property is set.
    setProperty("Tag", 0);
    Timer1 = Named(PollTimer(), "Timer1");
    Timer1->setInterval(intervalMs);
    // The lambda calls the pure virtual through this on each timeout. A timeout can only come
    // after construction has finished, so the derived window's Timer1Timer is the one that runs.
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

int CamStatusWindow::Tag() const
{
    // A missing or non-numeric property reads as 0.
    return property("Tag").toInt();
}

CamStatusWindow::Lamps CamStatusWindow::AddLamps(QGridLayout* grid, int row, int column, const LampSpec* specs, int n)
{
    Lamps lamps;
    for (int k = 0; k < n; ++k) {
        // grid must already belong to a widget: its parentWidget becomes the parent of each LED
        // and label, so they are deleted with the window.
        auto* led = Named(new LedIndicator(grid->parentWidget()), specs[k].name);
        auto* label = new QLabel(QString::fromUtf8(specs[k].label), grid->parentWidget());
        if (specs[k].labelName)
            label->setObjectName(QString::fromLatin1(specs[k].labelName));
        // Spec k goes on row row + k, with the LED in column and the text in column + 1. n must
        // not exceed the spec array's length, because specs[k] is read with no bound check.
        grid->addWidget(led, row + k, column);
        grid->addWidget(label, row + k, column + 1);
        // Lamps keep the spec order, which is the order ShowBits switches them in.
        lamps.push_back({led, specs[k].bit});
    }
    return lamps;
}

void CamStatusWindow::ShowBits(const Lamps& lamps, uint32_t word)
{
    for (const Lamp& lamp : lamps)
        SetLedState((word >> lamp.bit & 1u) != 0, lamp.led);
}

QLineEdit* CamStatusWindow::AddValue(QGridLayout* grid, int row, const char* caption, const char* name,
                                     const char* unit)
{
    auto* label = new QLabel(QString::fromUtf8(caption), grid->parentWidget());
    // The "_Label" suffix is how ShowVariant finds the caption and hides it together with its
    // field.
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("_Label"));
    auto* edit = Named(new QLineEdit(grid->parentWidget()), name);
    edit->setReadOnly(true);
    edit->setFixedWidth(90);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    if (unit)
        grid->addWidget(new QLabel(QString::fromUtf8(unit), grid->parentWidget()), row, 2);
    return edit;
}

QPushButton* CamStatusWindow::AddButton(const char* caption, const char* name)
{
    auto* button = Named(new QPushButton(QString::fromLatin1(caption), this), name);
    // m_buttons must exist before the first call. count() grows by one per button, so buttons fill
    // row 0 from left to right in call order.
    m_buttons->addWidget(button, 0, m_buttons->count());
    return button;
}

void CamStatusWindow::ShowVariantCaptions(std::initializer_list<VariantCaption> captions, bool zdt)
{
    // findChild searches all descendants by object name, and a name with no match is skipped, so a
    // caption list may name labels that a window lacks.
    for (const VariantCaption& c : captions)
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(c.label)))
            label->setText(QString::fromLatin1(zdt ? c.zdt : c.kxr));
}

void CamStatusWindow::OnShown()
{
    CentreOnScreen(this);
    SetPolling(true);
}

// ---- plate -------------------------------------------------------------------------

namespace {

const CamStatusWindow::LampSpec kPlateStatusLamps[] = {
    {"B0", 0, "Feedback Error"},          {"B1", 1, "Thermal Protection"},
    {"B2", 2, "Voltage Protection"},      {"B3", 3, "Current Protection"},
    {"B4", 4, "Open Phase"},              {"B5", 5, "Current Regulation out Range"},
    {"B6", 6, "Internal Software Error"}, {"B7", 7, "Homing Error"},
    {"B8", 8, "Nick Find Error"},         {"B9", 9, "Missing Product"},
    {"B10", 10, "Plate Shift Detected"},  {"B11", 11, "EEprom Fail or Missing Calib."},
    {"B12", 12, "Watchdog Occurred"},     {"B13", 13, "Test Internal Encoder Error"},
    {"B14", 14, "CAN Bus Error"},         {"B15", 15, "System On"},
};
// Timer1Timer feeds the same info word to all three info lists, which use bits 0..3, 12..14 and,
// for the inputs below, 7..11.
const CamStatusWindow::LampSpec kPlateInfoLamps[] = {
    {"INFO_B0", 0, "Startup"}, {"INFO_B1", 1, "Wait Turn"}, {"INFO_B2", 2, "Wait Turn & Go"}, {"INFO_B3", 3, "Run"}};
const CamStatusWindow::LampSpec kPlateInfoHighLamps[] = {
    {"INFO_B12", 12, "Nick Find Error"}, {"INFO_B13", 13, "Homing Error"}, {"INFO_B14", 14, "Plate Shift Error"}};
// The plate's input LEDs read bits 7..11 of the info word, not bits 0..4 of a separate word.
const CamStatusWindow::LampSpec kPlateInputLamps[] = {
    {"DI_B0_IN0", 7, "B0_In0: Nick Find"},     {"DI_B0_IN1", 8, "B0_In1: External Homing"},
    {"DI_B0_IN2", 9, "B0_In2: Not Used"},      {"DI_B0_IN3", 10, "B0_In3: Not Used"},
    {"DI_B0_IN5", 11, "B0_In5: Internal Homing (ZE)"},
};

} // namespace

TCAM_PLATE_STATUS::TCAM_PLATE_STATUS(QWidget* parent)
    : CamStatusWindow(parent, "CAM_PLATE_STATUS", QStringLiteral("Plate Status & Info"), 250)
{
    auto* layout = new QGridLayout(this);
    QGridLayout* g = nullptr;
    // Status spans rows 0..2 of column 0; info, inputs and values stack in column 1; the button
    // row spans both columns below them.
    layout->addWidget(Group(QStringLiteral("Plate Status"), this, g), 0, 0, 3, 1);
    // Group has just set g to this box's grid. The next Group call reassigns g, so each AddLamps
    // must follow its own Group.
    m_status = AddLamps(g, 0, 0, kPlateStatusLamps, 16);
    layout->addWidget(Group(QStringLiteral("Plate Info"), this, g), 0, 1);
    m_info = AddLamps(g, 0, 0, kPlateInfoLamps, 4);
    m_infoHigh = AddLamps(g, 4, 0, kPlateInfoHighLamps, 3);
    layout->addWidget(Group(QStringLiteral("Digital Inputs"), this, g), 1, 1);
    m_inputs = AddLamps(g, 0, 0, kPlateInputLamps, 5);
    auto* values = new QWidget(this);
    auto* v = new QGridLayout(values);
    // Unit texts are given as UTF-8 bytes, because AddValue reads them with fromUtf8.
    CAM_PLATE_POS = AddValue(v, 0, "Position:", "CAM_PLATE_POS", "\xC2\xB0");
    CAM_PLATE_LABLEN = AddValue(v, 1, "Label Length Detected", "CAM_PLATE_LABLEN", "0.01\xC2\xB0");
    layout->addWidget(values, 2, 1);
    m_buttons = new QGridLayout;
    layout->addLayout(m_buttons, 3, 0, 1, 2);
    ButtonHoming = AddButton("Force Homing", "ButtonHoming");
    ButtonNickFind = AddButton("Force Nick Find", "ButtonNickFind");
    connect(ButtonHoming, &QPushButton::clicked, this, &TCAM_PLATE_STATUS::ButtonHomingClick);
    connect(ButtonNickFind, &QPushButton::clicked, this, &TCAM_PLATE_STATUS::ButtonNickFindClick);
}

void TCAM_PLATE_STATUS::Timer1Timer()
{
    const int tag = Tag();
    // Tag is checked before it indexes the plate arrays; a tag out of range leaves the last drawn
    // values on screen.
    if (tag < 0 || tag >= kCamStatusPlates)
        return;
    const size_t i = size_t(tag);
    // Tag is 0-based and the title 1-based: tag 0 shows "Plate #1 Status".
    setWindowTitle(QStringLiteral("Plate #%1 Status").arg(tag + 1));
    // Position is held in hundredths of a degree: 4500 shows "45.00".
    CAM_PLATE_POS->setText(CamHundredths(CamPlatePos[i]));
    CAM_PLATE_LABLEN->setText(Decimal(CamPlateLabelLen[i]));
    ShowBits(m_status, CamPlateStatus[i]);
    ShowBits(m_info, CamPlateInfo[i]);
    ShowBits(m_inputs, CamPlateInfo[i]);
    ShowBits(m_infoHigh, CamPlateInfo[i]);
}

int TCAM_PLATE_STATUS::CheckPlateOffline()
{
    return CheckOffline(QStringLiteral("Cannot force Homing command while in Online Mode. Switch KXR to Offline!"));
}

void TCAM_PLATE_STATUS::ForcePlate(uint16_t reg)
{
    const int tag = Tag();
    // This check comes before the link is opened, so a bad tag opens no link and shows no message.
    if (tag < 0 || tag >= kCamStatusPlates)
        return;
    OnLink([&] {
        // The Online test runs inside the link scope, after the link is open.
        if (CheckPlateOffline() != 0)
            return;
        // The register receives the 1-based plate number, so tag 0 writes 1. Any non-zero result
        // counts as a write failure.
        if (CamWriteCommandRegister(reg, uint16_t(tag + 1)) != 0)
            Error(QStringLiteral("Unable to write data to KXR"));
    });
}

void TCAM_PLATE_STATUS::ButtonHomingClick()
{
    ForcePlate(kCamForceHoming);
}

void TCAM_PLATE_STATUS::ButtonNickFindClick()
{
    ForcePlate(kCamForceNickFind);
}

// ---- dispenser -----------------------------------------------------------------------

namespace {

// Bit 2's label is named "Label3" so that ShowVariant can change its caption. The KXR I/O window
// has its own "Label3", but findChild searches only within its own window.
const CamStatusWindow::LampSpec kDispInputLamps[] = {
    {"DI_B0_IN0", 0, "B0_In0: Product Sensor"},
    {"DI_B0_IN1", 1, "B0_In1: Label Gap Sensor"},
    {"DI_B0_IN2", 2, "B0_In2: Enable", "Label3"},
    {"DI_B0_IN3", 3, "B0_In3: Master Enc PhA"},
};
// Bit 4 has no entry, so this list has 15 lamps, and the constructor counts it with std::size
// instead of a literal.
const CamStatusWindow::LampSpec kDispStatusLamps[] = {
    {"B0", 0, "Thermal Protection"},
    {"B1", 1, "Voltage Protection"},
    {"B2", 2, "Current Protection"},
    {"B3", 3, "Open Phase"},
    {"B5", 5, "Missing Label"},
    {"B6", 6, "Lost Product Sensor Signal"},
    {"B7", 7, "Open Transistor Protection"},
    {"B8", 8, "vxPLC User Program Error"},
    {"B9", 9, "Internal Software Error"},
    {"B10", 10, "Reserved", "Label63"},
    {"B11", 11, "Not Calibrated Drive"},
    {"B12", 12, "Reserved", "Label65"},
    {"B13", 13, "Reserved", "Label69"},
    {"B14", 14, "Dispenser Enabled"},
    {"B15", 15, "Dispenser Detected on Network"},
};
const CamStatusWindow::LampSpec kDispDriveLamps[] = {
    {"DRV_REG_B0", 0, "Motor Running"},
    {"DRV_REG_B1", 1, "Motor Direction"},
    {"DRV_REG_B2", 2, "Motor Feedback Error"},
    {"DRV_REG_B3", 3, "Motor Busy"},
    {"DRV_REG_B4", 4, "Motor Impacted"},
    {"DRV_REG_B5", 5, "Motor Overrun"},
    {"DRV_REG_B6", 6, "Motor Limit Switch Not Found"},
    {"DRV_REG_B7", 7, "Motor Movement Not Executed"},
    {"DRV_REG_B8", 8, "Drive Protection"},
    {"DRV_REG_B9", 9, "SYNC Armed"},
    {"DRV_REG_B10", 10, "Start Trigger Armed"},
    {"DRV_REG_B11", 11, "Stop Trigger Armed"},
    {"DRV_REG_B12", 12, "Target Reached"},
    {"DRV_REG_B13", 13, "Motor StandBy"},
    {"DRV_REG_B14", 14, "Master Watchdog Timeouted"},
    {"DRV_REG_B15", 15, "Drive Watchdog"},
};
const CamStatusWindow::LampSpec kDispErrorLamps[] = {
    {"ERR_REG_B0", 0, "Thermal Protection"},
    {"ERR_REG_B1", 1, "Voltage Protection"},
    {"ERR_REG_B2", 2, "Current Protection"},
    {"ERR_REG_B3", 3, "Open Phase"},
    {"ERR_REG_B4", 4, "Missing Torque Enable"},
    {"ERR_REG_B5", 5, "Feedback Error"},
    {"ERR_REG_B6", 6, "Current Regulation Out of Range"},
    {"ERR_REG_B7", 7, "Open Transistor"},
    {"ERR_REG_B8", 8, "vxPLC Software Error"},
    {"ERR_REG_B9", 9, "Internal Software Error"},
    {"ERR_REG_B10", 10, "vxPLC User Protection"},
    {"ERR_REG_B11", 11, "Missing Calibration"},
    {"ERR_REG_B12", 12, "Watchdog Occurred"},
    {"ERR_REG_B13", 13, "EEprom Fail"},
    {"ERR_REG_B14", 14, "I2T Protection"},
    {"ERR_REG_B15", 15, "Braking Resistor Overload"},
};

} // namespace

TCAM_DISPENSER_STATUS::TCAM_DISPENSER_STATUS(QWidget* parent)
    : CamStatusWindow(parent, "CAM_DISPENSER_STATUS", QStringLiteral("Dispenser Status & Info"), 250)
{
    auto* layout = new QGridLayout(this);
    QGridLayout* g = nullptr;
    layout->addWidget(Group(QStringLiteral("Digital Inputs"), this, g), 0, 0);
    m_inputs = AddLamps(g, 0, 0, kDispInputLamps, 4);
    auto* values = new QWidget(this);
    auto* v = new QGridLayout(values);
    CAM_DISP_SPEED = AddValue(v, 0, "Speed:", "CAM_DISP_SPEED", "0.1m/1'");
    CAM_DISP_LABCNT = AddValue(v, 1, "Counter:", "CAM_DISP_LABCNT");
    CAM_DISP_LAB_LEN = AddValue(v, 2, "Lab Len:", "CAM_DISP_LAB_LEN", "0.1mm");
    CAM_DISP_ALCODE = AddValue(v, 3, "Alarm Code:", "CAM_DISP_ALCODE");
    CAM_DISP_ACTPHASE = AddValue(v, 4, "Actual Phase:", "CAM_DISP_ACTPHASE");
    // The stretch on the row below the last field keeps the five fields packed at the top.
    v->setRowStretch(5, 1);
    layout->addWidget(values, 1, 0);

    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    // Each page's grid is returned through grid. addTab makes the sheet a child of the tab widget,
    // which is why the sheet is created without a parent.
    const auto page = [this](const char* name, const QString& caption, QGridLayout*& grid) {
        auto* sheet = Named(new QWidget, name);
        grid = new QGridLayout(sheet);
        grid->setVerticalSpacing(2);
        PageControl1->addTab(sheet, caption);
    };
    page("TabSheetStatus", QStringLiteral("Dispenser Status"), g);
    m_status = AddLamps(g, 0, 0, kDispStatusLamps, int(std::size(kDispStatusLamps)));
    page("TabSheetDR", QStringLiteral("Drive Register"), g);
    // The drive and error pages are the ones ShowVariant hides when the master is not ZDT.
    m_drive = AddLamps(g, 0, 0, kDispDriveLamps, 16);
    page("TabSheetER", QStringLiteral("Error Register"), g);
    m_error = AddLamps(g, 0, 0, kDispErrorLamps, 16);
    layout->addWidget(PageControl1, 0, 1, 2, 1);

    m_buttons = new QGridLayout;
    layout->addLayout(m_buttons, 2, 0, 1, 2);
    const struct {
        const char* caption;
        const char* name;
        int kind;
    } buttons[] = {{"Eject Label", "ButtonEject", 1},
                   {"Get Label Length", "ButtonGetLabLen", 2},
                   {"Reset Labels Counter", "ButtonResetCounter", 3},
                   {"Alarm Reset", "ButtonAlarmReset", 4}};
    for (const auto& b : buttons) {
        const int kind = b.kind;
        // kind is copied into the lambda, so each button keeps its own value after the local array
        // is gone.
        connect(AddButton(b.caption, b.name), &QPushButton::clicked, this, [this, kind] { DispenserCommand(kind); });
    }
}

void TCAM_DISPENSER_STATUS::Timer1Timer()
{
    const int tag = Tag();
    if (tag < 0 || tag >= kCamStatusDispensers)
        return;
    const size_t d = size_t(tag);
    // This is a reference to the shared arrays, read fresh on each tick; every field shown comes
    // from index d.
    const CamDispStatusArrays& s = CamDispStatus;
    setWindowTitle(QStringLiteral("Dispenser #%1 Status").arg(tag + 1));
    CAM_DISP_LABCNT->setText(Decimal(s.labelCounter[d]));
    // Speed is shown signed, so a raw 0xFFFFFF9C shows "-100".
    CAM_DISP_SPEED->setText(Decimal(s.speed[d]));
    CAM_DISP_LAB_LEN->setText(Decimal(s.labelLength[d]));
    CAM_DISP_ALCODE->setText(Decimal(s.alarmCode[d]));
    CAM_DISP_ACTPHASE->setText(Decimal(s.phase[d]));
    ShowBits(m_status, s.status[d]);
    ShowBits(m_inputs, s.inputs[d]);
    ShowBits(m_error, s.errorRegister[d]);
    ShowBits(m_drive, s.driveRegister[d]);
}

void TCAM_DISPENSER_STATUS::ShowVariant(bool zdt)
{
    // The alarm reset button, the alarm code and phase fields, and their "_Label" captions are
    // visible only for a ZDT master.
    for (const char* n : {"ButtonAlarmReset", "CAM_DISP_ALCODE", "CAM_DISP_ACTPHASE", "CAM_DISP_ALCODE_Label",
                          "CAM_DISP_ACTPHASE_Label"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(n)))
            w->setVisible(zdt);
    // Only the tabs are switched: the tab widget shows the current page
    // alone, and a page shown by hand would lie over it.
    for (const char* n : {"TabSheetDR", "TabSheetER"})
        if (QWidget* page = PageControl1->findChild<QWidget*>(QString::fromLatin1(n)))
            PageControl1->setTabVisible(PageControl1->indexOf(page), zdt);
    // Each row gives the label name, the ZDT caption and the KXR caption; zdt picks which caption
    // is used.
    ShowVariantCaptions({
                            {"Label63", "Motor Busy", "Reserved"},
                            {"Label65", "Label Lenght Acquired", "Reserved"},
                            {"Label69", "End Jog", "Reserved"},
                            {"Label3", "B0_In2: Lab. End/Mas. Enc Phb", "B0_In2: Enable"},
                        },
                        zdt);
}

int TCAM_DISPENSER_STATUS::CheckDispenserOffline()
{
    return CheckOffline(QStringLiteral("Cannot force Command while in Online Mode. Switch KXR to Offline!"));
}

void TCAM_DISPENSER_STATUS::DispenserCommand(int kind)
{
    // An unknown kind gives a null command, and then nothing happens, not even a message.
    const CamDispenserCommandSpec* command = CamDispenserCommandOf(kind);
    const int tag = Tag();
    if (!command || tag < 0 || tag >= kCamStatusDispensers)
        return;
    OnLink([&] {
        if (CheckDispenserOffline() != 0)
            return;
        // As for plates: the 1-based dispenser number goes to the command's register, and a
        // failure shows that command's own text.
        if (CamWriteCommandRegister(command->reg, uint16_t(tag + 1)) != 0)
            Error(QString::fromLatin1(command->failure));
    });
}

// ---- KXR I/O ---------------------------------------------------------------------------

namespace {

const CamStatusWindow::LampSpec kBoardInputLamps[] = {
    {"B0_IN0", 0, "0: Master Encoder Phase A"},      {"B0_IN1", 1, "1: Master Encoder Phase B"},
    {"B0_IN2", 2, "2: Master Encoder Zero"},         {"B0_IN3", 3, "3: Product Presence Sensor"},
    {"B0_IN4", 4, "4: Power Cut"},                   {"B0_IN5", 5, "5: Camera Signal Orientation 1"},
    {"B0_IN6", 6, "6: Camera Signal Orientation 2"}, {"B0_IN7", 7, "7: Camera Signal Orientation 3"},
};
const CamStatusWindow::LampSpec kBoardOutputLamps[] = {
    {"B0_OUT0", 0, "0: Fault"},
    {"B0_OUT1", 1, "1: Not Used", "Label2"},
    {"B0_OUT2", 2, "2: Not Used", "Label3"},
    {"B0_OUT3", 3, "3: Not Used", "Label4"},
    {"B0_OUT4", 4, "4: Enable Dispensers", "Label5"},
    {"B0_OUT5", 5, "5: Carousel Infeed"},
    {"B0_OUT6", 6, "6: Start Carousel"},
    {"B0_OUT7", 7, "7: System Init"},
};

} // namespace

// This window polls every 500 ms, half as often as the plate and dispenser windows.
TFormKXRIO::TFormKXRIO(QWidget* parent) : CamStatusWindow(parent, "FormKXRIO", QStringLiteral("KXR I/O"), 500)
{
    auto* layout = new QGridLayout(this);
    QGridLayout* g = nullptr;
    layout->addWidget(Group(QStringLiteral("Digital Inputs"), this, g), 0, 0);
    m_inputs = AddLamps(g, 0, 0, kBoardInputLamps, 8);
    layout->addWidget(Group(QStringLiteral("Digital Outputs"), this, g), 0, 1);
    m_outputs = AddLamps(g, 0, 0, kBoardOutputLamps, 8);
    layout->addWidget(Group(QStringLiteral("Encoder Pulse Counter"), this, g), 1, 0, 1, 2);
    CAM_KXR_ENC_PULSE_CNT = AddValue(g, 0, "Actual:", "CAM_KXR_ENC_PULSE_CNT");
    CAM_KXR_ENC_PULSE_CNT_LAST = AddValue(g, 1, "Last:", "CAM_KXR_ENC_PULSE_CNT_LAST");
    Button1 = Named(new QPushButton(QStringLiteral("Reset"), this), "Button1");
    // The reset button spans both counter rows in column 2.
    g->addWidget(Button1, 0, 2, 2, 1);
    connect(Button1, &QPushButton::clicked, this, &TFormKXRIO::Button1Click);
}

void TFormKXRIO::Timer1Timer()
{
    // There is one board, so Tag is not read; all four values come from CamIOWords.
    ShowBits(m_inputs, CamIOWords.inputs);
    ShowBits(m_outputs, CamIOWords.outputs);
    CAM_KXR_ENC_PULSE_CNT->setText(Decimal(CamIOWords.pulseActual));
    CAM_KXR_ENC_PULSE_CNT_LAST->setText(Decimal(CamIOWords.pulseLast));
}

void TFormKXRIO::ShowVariant(bool zdt)
{
    ShowVariantCaptions({
                            {"Label2", "1: Product Sensor", "1: Not Used"},
                            {"Label3", "2: xMOVE / Nick Find Error", "2: Not Used"},
                            {"Label4", "3: xBOS_Teach", "3: Not Used"},
                            {"Label5", "4: Not Used", "4: Enable Dispensers"},
                        },
                        zdt);
}

void TFormKXRIO::Button1Click()
{
    // There is no Online test here: the reset is written whenever the link opens.
    OnLink([] {
        if (CamWriteCommandRegister(kCamResetPulseCounter, 1) != 0)
            Error(QStringLiteral("Unable to reset pulse counter"));
    });
}
