/*
 * Builds and drives the QPTX labelling machine window: a settings page generated from the
 * QptxParams table and tied to the settings record by a ControlBinding, and a Debug page filled by
 * polling. The buttons move that record between the controls, the board and files, and every board
 * command goes through OnLink, which holds a LinkForCommand around it and reports failures. Timer1
 * runs only while the Debug tab is current and QptxStartDebug has succeeded. During each tick
 * QptxUpdating is set, so the gate handler and ManualBoxClick send nothing to the board. ShowPoll
 * finds lamps and labels by the object names given while building.
 */
#include "panels/labelling/FormQPTX1.h"

#include "link/BoardNames.h"
#include "link/LinkForCommand.h"
#include "panels/labelling/QptxDebug.h"
#include "panels/labelling/QptxSettings.h"
#include "platform/ControlBinding.h"
#include "platform/LedIndicator.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

TFormQPTX* FormQPTX = nullptr;

namespace {

const QString kTitle = QStringLiteral("QPTX Labelling Machine");
const QString kReadFailed = QStringLiteral("Unable to read data from KXR");
const QString kWriteFailed = QStringLiteral("Unable to write data to KXR");
const QString kFileFailed = QStringLiteral("Unable to open file");
const QString kFileFilter = QStringLiteral("Labelling Configuration Files (*.llcfg)|*.llcfg");
// Poll period of the Debug page: Timer1 ticks every 500 ms while it runs.
constexpr int kPollMs = 500;

QString UnitTag(int unit) { return QptxUnitTag(unit); }
QString UnitControl(int unit, const char* suffix) { return QptxUnitControl(unit, suffix); }
// Unit 0 gives "Head #1" and unit 1 gives "Head #2"; the unit equal to kQptxThreeRoll gets "3
// Roll" instead of a head number.
QString UnitCaption(int unit) { return unit == kQptxThreeRoll ? QStringLiteral("3 Roll") : QStringLiteral("Head #%1").arg(unit + 1); }

// The parameter table's row of a unit's control, or nullptr.
const ParamRow* UnitRow(int unit, const char* suffix)
{
    return QptxParams().FindControl(UnitControl(unit, suffix).toLatin1().constData());
}

// Caption of each drive register bit, where index i is bit i; LampGroup names the lamps DR_B0 to
// DR_B15, and ShowPoll lights them from driveRegister.
const char* const kDriveBits[16] = {"Motor Running", "Motor Direction", "Reserved", "Motor Busy",
                                    "Motor Impacted", "Motor Overrun", "Motor Limit Switch Not Found",
                                    "Motor Movement Not Executed", "Drive Protection", "SYNC Armed",
                                    "Start Trigger Armed", "Stop Trigger_Armed", "Fast Stop Active",
                                    "Motor Standby", "Master Watchdog Timeouted", "Drive Watchdog"};
// Same layout for the error register; bit 4 has an empty caption, so its lamp shows no text.
const char* const kErrorBits[16] = {"Thermal Protection", "Voltage Protection", "Current Protection", "Open Phase", "",
                                    "Reserved", "Protection Current Regulation", "Open Transistor Protection",
                                    "Protection Open Transistor", "Internal Software Error",
                                    "vxPLC Software Protection", "Not Calibrated Drive", "Reserved", "Reserved",
                                    "Reserved", "Reserved"};
// Board input and output captions, where index i is bit i of the poll's inputs and outputs bytes;
// the lamps are named B0_IN0 to B0_IN7 and B0_OUT0 to B0_OUT7.
const char* const kBoardInputs[8] = {"0: Encoder Phase A", "1: Encoder Phase B", "2: S1", "3: S2",
                                     "4: S3", "5: S4", "6: Start", "7: Stop"};
const char* const kBoardOutputs[8] = {"0: Fault", "1: Start Lab", "2: Start Roll", "3: Not Used",
                                      "4: Start Conveyor", "5: Separator", "6: Not Used", "7: Not Used"};
// Sixteen remote input bits; those with no function are captioned by their number alone.
const char* const kRemoteInputs[16] = {"0: S5 Too Full", "1: Emergency Button", "2: Micro Doors 1",
                                       "3: Micro Doors 2", "4: Micro Doors 3", "5: Inverter Alarm",
                                       "6: Thermal Alarm", "7", "8", "9", "10", "11", "12", "13", "14", "15"};
const char* const kRemoteOutputs[8] = {"0: Red Lamp", "1: Green Lamp", "2: Orange Lamp", "3: Siren Lamp",
                                       "4", "5", "6", "7"};

// The unit I/O lamps: bit of the low byte, control suffix, caption.
struct IoLamp {
    // Bit of the unit's phaseIo word; the phase sits from bit 8 up, so these bits stay within
    // 0..7.
    int bit;
    const char* suffix;
    const char* caption;
    // True puts the lamp in the Digital Outputs group, false in Digital Inputs.
    bool output;
};
// Inputs use bits 0 to 3 and outputs use bits 6 and 7 of the same byte; bits 4 and 5 get no lamp.
constexpr IoLamp kUnitIo[] = {
    {0, "B0_IN0", "0: Product Sensor", false}, {1, "B0_IN1", "1: Label Gap Sensor", false},
    {2, "B0_IN2", "2: Label End", false},      {3, "B0_IN3", "3: Encoder Channel", false},
    {6, "B0_OUT0", "0: Fault", true},          {7, "B0_OUT1", "1: Printer", true},
};

// Upper-case hex padded with zeros on the left: Hex(0x1a2, 4) gives "01A2". A wider value is not
// cut, so Hex(0x12345, 4) gives "12345".
QString Hex(uint32_t value, int digits) { return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0')); }

// A lamp and its caption in a row.
QWidget* LampRow(LedIndicator* lamp, const QString& caption, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lamp);
    // Stretch factor 1 goes to the caption, so the lamp keeps its own size at the left.
    layout->addWidget(new QLabel(caption, row), 1);
    return row;
}

QLabel* ValueLabel(const QString& name, QWidget* parent)
{
    // Shows "----" until the first poll or OnShown sets a real value.
    auto* label = new QLabel(QStringLiteral("----"), parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(90);
    return label;
}

// A value label wide enough for the longest of the texts it shows, `text`
// of 0 .. count - 1, frame and margins counted.
QLabel* ValueLabelFor(const QString& name, QWidget* parent, QString (*text)(uint32_t), uint32_t count)
{
    QLabel* label = ValueLabel(name, parent);
    int widest = 0;
    // Measures every text the label can show, codes 0 to count - 1, in the label's own font.
    for (uint32_t i = 0; i < count; ++i)
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(text(i)));
    // Example: the widest text is 120 px, the frame width is 1 and the margin is 0, giving 120 + 2
    // + 0 + 4 = 126. That beats the 90 set by ValueLabel, so the label never resizes as the text
    // changes.
    label->setMinimumWidth(std::max(label->minimumWidth(), widest + 2 * label->frameWidth() + 2 * label->margin() + 4));
    return label;
}

// A column of lamps named prefix0.. with their captions.
QGroupBox* LampGroup(const QString& title, const QString& prefix, const char* const* captions, int count,
                     QWidget* parent, int columns = 1)
{
    auto* group = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    // Rounded-up lamps per column: 16 lamps in 2 columns gives 8 per column, so lamp 9 lands at
    // row 1, column 1.
    const int perColumn = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        auto* lamp = Named(new LedIndicator(group), "");
        // The name is prefix plus index, such as B0_IN3; Lamp() and ShowPoll look lamps up by
        // exactly this name.
        lamp->setObjectName(prefix + QString::number(i));
        grid->addWidget(LampRow(lamp, QString::fromLatin1(captions[i]), group), i % perColumn, i / perColumn);
    }
    return group;
}

void Fail(const QString& text) { ShowMessage(text, kCaptionError, MsgIcon::Error); }

// Runs a board command on the link for it: true when it succeeded; otherwise
// the link's failure or `failure` is shown (when there is one).
template <class Command>
bool OnLink(Command&& command, const QString& failure)
{
    // The link is held until OnLink returns, so the command runs while it is open.
    const LinkForCommand link;
    if (!link.Ok()) {
        // Shown even when failure is empty, so a poll whose link cannot be opened still tells the
        // user; the command is not run.
        Fail(LinkOpenFailureText());
        return false;
    }
    // Board commands return 0 on success; any other value counts as failure.
    if (command() == 0)
        return true;
    // An empty failure text lets the caller report failures itself, as Timer1Timer and
    // ManualBitClick do.
    if (!failure.isEmpty())
        Fail(failure);
    return false;
}

} // namespace

TFormQPTX::TFormQPTX(QWidget* parent) : ShownWindow(parent)
{
    setObjectName(QStringLiteral("FormQPTX"));
    setWindowTitle(kTitle);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // The poll timer is created here, but only PageControl1Change starts it.
    Timer1 = PollTimer();
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kPollMs);
    connect(Timer1, &QTimer::timeout, this, &TFormQPTX::Timer1Timer);
    StartContents([this] { BuildContents(); });
}

void TFormQPTX::BuildContents()
{
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->addTab(BuildSettingsPage(), QStringLiteral("Machine Layout && Configuration"));
    PageControl1->addTab(BuildDebugPage(), QStringLiteral("Debug"));
    // Changing the top tab starts polling on the Debug tab and stops it on any other.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormQPTX::PageControl1Change);

    ButtonRead = Named(new QPushButton(QStringLiteral("Read Settings"), this), "ButtonRead");
    ButtonWrite = Named(new QPushButton(QStringLiteral("Write Settings"), this), "ButtonWrite");
    ButtonClose = Named(new QPushButton(QStringLiteral("Close"), this), "ButtonClose");
    ButtonOpen = Named(new QPushButton(QStringLiteral("Open"), this), "ButtonOpen");
    ButtonSave = Named(new QPushButton(QStringLiteral("Save"), this), "ButtonSave");
    ButtonDefaults = Named(new QPushButton(QStringLiteral("Factory Defaults"), this), "ButtonDefaults");
    ButtonDefaults->setToolTip(QStringLiteral("Recovery Disaster"));
    // Both write buttons stay disabled until EnableWrites, which runs after a successful read or a
    // file open, so no write goes out before the controls hold a full record.
    ButtonWrite->setEnabled(false);
    for (QPushButton* b : {ButtonRead, ButtonWrite, ButtonClose, ButtonOpen, ButtonSave, ButtonDefaults})
        b->setAutoDefault(false);
    connect(ButtonRead, &QPushButton::clicked, this, &TFormQPTX::ButtonReadClick);
    connect(ButtonWrite, &QPushButton::clicked, this, &TFormQPTX::ButtonWriteClick);
    connect(ButtonClose, &QPushButton::clicked, this, &TFormQPTX::ButtonCloseClick);
    connect(ButtonOpen, &QPushButton::clicked, this, &TFormQPTX::ButtonOpenClick);
    connect(ButtonSave, &QPushButton::clicked, this, &TFormQPTX::ButtonSaveClick);
    connect(ButtonDefaults, &QPushButton::clicked, this, &TFormQPTX::ButtonDefaultsClick);

    auto* bar = new QHBoxLayout;
    for (QPushButton* b : {ButtonRead, ButtonWrite, ButtonOpen, ButtonSave, ButtonDefaults})
        bar->addWidget(b);
    // The stretch keeps Close apart, at the right end of the button row.
    bar->addStretch();
    bar->addWidget(ButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(bar);

    // Runs after both pages are built, so the controls the table names already exist when the
    // binding is made.
    BindSettings();
    // A fixed-size window, sized once with the manual command groups shown:
    // neither a page nor a ticked "Manual" changes its size.
    const QList<QGroupBox*> optional{QX_3R_CMDS, QX_SEP_CMDS};
    for (QGroupBox* group : optional)
        if (group)
            group->setVisible(true);
    setFixedSize(sizeHint());
    for (QGroupBox* group : optional)
        if (group)
            group->setVisible(false);
}

TFormQPTX::~TFormQPTX() = default;

QWidget* TFormQPTX::BuildSettingsPage()
{
    auto* page = Named(new QWidget, "TabSheetSettings");
    auto* units = Named(new QTabWidget(page), "PageControl2");
    // One tab per unit, kQptxUnits of them, captioned by UnitCaption; the separator tab follows
    // them.
    for (int u = 0; u < kQptxUnits; ++u)
        units->addTab(BuildUnitSettings(u), UnitCaption(u));
    units->addTab(BuildSeparatorSettings(), QStringLiteral("Separator"));
    ButtonWriteDisp = Named(new QPushButton(QStringLiteral("Write Recipe"), page), "ButtonWriteDisp");
    ButtonWriteDisp->setAutoDefault(false);
    // Disabled for the same reason as ButtonWrite; EnableWrites turns it on.
    ButtonWriteDisp->setEnabled(false);
    connect(ButtonWriteDisp, &QPushButton::clicked, this, &TFormQPTX::ButtonWriteDispClick);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(units);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ButtonWriteDisp);
    layout->addLayout(row);
    return page;
}

QWidget* TFormQPTX::BuildUnitSettings(int unit)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_%1").arg(UnitTag(unit)));
    // Both the checkbox's caption and its object name come from the unit's PRESENT row of the
    // table.
    const ParamRow* presentRow = UnitRow(unit, "PRESENT");
    auto* present = new QCheckBox(QString::fromUtf8(presentRow->control.caption), page);
    present->setObjectName(QLatin1String(presentRow->control.name));
    auto* machine = new QGroupBox(QStringLiteral("Machine Parameters"), page);
    auto* recipe = new QGroupBox(QStringLiteral("Recipe Parameters"), page);
    auto* machineForm = new QFormLayout(machine);
    auto* recipeForm = new QFormLayout(recipe);

    // The unit's combos and edits, in table order, in their group.
    const QString tag = QStringLiteral("QX_%1_").arg(UnitTag(unit));
    for (const ParamRow& r : QptxParams().Rows()) {
        const ParamControl& c = r.control;
        // Keeps only this unit's rows that show a value, not those that define a field, whose
        // names start with QX_<tag>_ and that are edits or combos. Table order is kept inside each
        // group.
        if (r.index != unit || r.DefinesField() || !QLatin1String(c.name).startsWith(tag) ||
            (c.kind != ControlKind::Edit && c.kind != ControlKind::Combo))
            continue;
        // A row placed under kQptxRecipe goes to Recipe Parameters; every other place goes to
        // Machine Parameters.
        const bool inRecipe = std::strcmp(c.place, kQptxRecipe) == 0;
        QGroupBox* group = inRecipe ? recipe : machine;
        QFormLayout* form = inRecipe ? recipeForm : machineForm;
        if (c.kind == ControlKind::Combo) {
            auto* mode = new QComboBox(group);
            mode->setObjectName(QLatin1String(c.name));
            // Items are '|'-separated in the table, so "Off|On" gives two entries in that order.
            mode->addItems(QString::fromLatin1(c.items).split(u'|'));
            form->addRow(QString::fromLatin1(c.caption), mode);
            continue;
        }
        auto* edit = new QLineEdit(group);
        edit->setObjectName(QLatin1String(c.name));
        edit->setMaximumWidth(90);
        auto* row = new QWidget(group);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(edit);
        // The row's unit text sits right of the edit, and the stretch keeps both at the left.
        rowLayout->addWidget(new QLabel(QString::fromLatin1(c.unit), row));
        rowLayout->addStretch();
        form->addRow(QString::fromLatin1(c.caption), row);
    }
    auto* layout = new QGridLayout(page);
    layout->addWidget(present, 0, 0, 1, 2);
    layout->addWidget(machine, 1, 0);
    // Aligned to the top because the recipe group is usually shorter than the machine group beside
    // it.
    layout->addWidget(recipe, 1, 1, Qt::AlignTop);
    return page;
}

QWidget* TFormQPTX::BuildSeparatorSettings()
{
    auto* page = Named(new QWidget, "TabSheet_SEP");
    // Unlike the units' checkboxes, this name and caption are fixed here, not taken from the
    // table.
    auto* present = Named(new QCheckBox(QStringLiteral("Separator Present"), page), "QX_SEP_PRESENT");
    auto* recipe = new QGroupBox(QStringLiteral("Recipe Parameters"), page);
    auto* form = new QFormLayout(recipe);
    for (const ParamRow& r : QptxParams().Rows()) {
        const ParamControl& c = r.control;
        // Any edit row placed under kQptxSeparator is taken, with no unit or name check.
        if (c.kind != ControlKind::Edit || std::strcmp(c.place, kQptxSeparator) != 0)
            continue;
        auto* row = new QWidget(recipe);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto* edit = Named(new QLineEdit(row), c.name);
        edit->setMaximumWidth(90);
        rowLayout->addWidget(edit);
        rowLayout->addWidget(new QLabel(QString::fromLatin1(c.unit), row));
        rowLayout->addStretch();
        form->addRow(QString::fromLatin1(c.caption), row);
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(present);
    layout->addWidget(recipe);
    layout->addStretch();
    return page;
}

// The binding rows of the parameter table's controls; a message names a
// unit's value by its unit ("Head #1 Motor Pulley (G1)"), the separator's as
// "Separator Delay Open Gate", and a typed number counts as far as its text
// starts with one.
void TFormQPTX::BindSettings()
{
    std::vector<Binding> rows = BindingRows(QptxParams(), [](const ParamRow& r) {
        // Drops the caption's last character and trims it, so "Motor Pulley (G1):" becomes "Motor
        // Pulley (G1)".
        const QString caption = QString::fromLatin1(r.control.caption).chopped(1).trimmed();
        const bool separator = std::strcmp(r.control.place, kQptxSeparator) == 0;
        return QStringLiteral("%1 %2").arg(separator ? QStringLiteral("Separator") : UnitCaption(r.index), caption);
    });
    for (Binding& b : rows)
        if (b.conversion == Conversion::Number)
            b = b.Leading();
    // ShowQptxSettings and GatherQptxSettings both go through this binding against
    // QptxSettingsRecord.
    m_binding = new ControlBinding(this, QptxLayout(), std::move(rows), this);
}

QWidget* TFormQPTX::BuildDebugPage()
{
    auto* page = Named(new QWidget, "TabSheetDebug");
    QX_MACHINE_STATUS = ValueLabel(QStringLiteral("QX_MACHINE_STATUS"), page);
    QX_MACHINE_ALARM = Named(new QListWidget(page), "QX_MACHINE_ALARM");
    QX_MACHINE_ALARM->setMaximumHeight(90);
    QX_GATE_ON_OFF = Named(new QComboBox(page), "QX_GATE_ON_OFF");
    QX_GATE_ON_OFF->addItems({QStringLiteral("OFF"), QStringLiteral("ON")});
    // activated is emitted only on a user's choice, not on programmatic index changes. Index 0
    // (OFF) or 1 (ON) is what QptxSetGate receives.
    connect(QX_GATE_ON_OFF, &QComboBox::activated, this, &TFormQPTX::QX_GATE_ON_OFFChange);
    Button1 = Named(new QPushButton(QStringLiteral("Alarm Reset"), page), "Button1");
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TFormQPTX::Button1Click);

    PageControl3 = Named(new QTabWidget(page), "PageControl3");
    // Tab order matters: Timer1Timer sends the current index to QptxReadPoll, and ShowPoll uses it
    // as the unit number in control names. Units come first, then KXR, then Separator.
    for (int u = 0; u < kQptxUnits; ++u)
        PageControl3->addTab(BuildUnitDebug(u), UnitCaption(u));
    PageControl3->addTab(BuildBoardDebug(), QStringLiteral("KXR"));
    PageControl3->addTab(BuildSeparatorDebug(), QStringLiteral("Separator"));

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Machine Status:"), page), 0, 0);
    top->addWidget(QX_MACHINE_STATUS, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Gate:"), page), 0, 2);
    top->addWidget(QX_GATE_ON_OFF, 0, 3);
    top->addWidget(Button1, 0, 4);
    top->addWidget(new QLabel(QStringLiteral("Machine Alarms:"), page), 1, 0, Qt::AlignTop);
    top->addWidget(QX_MACHINE_ALARM, 1, 1, 1, 4);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(PageControl3);
    return page;
}

QWidget* TFormQPTX::BuildUnitDebug(int unit)
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheetDebug_%1").arg(UnitTag(unit)));
    auto* info = new QGridLayout;
    auto* node = Named(new LedIndicator(page), "");
    // Numbered from 1: unit 2 gets QX_CAN_NODE3, which ShowPoll lights from bit 2 of canNodes.
    node->setObjectName(QStringLiteral("QX_CAN_NODE%1").arg(unit + 1));
    info->addWidget(LampRow(node, QStringLiteral("CAN Node"), page), 0, 0, 1, 2);
    // The phase and the alarm code are shown as texts: their labels are as
    // wide as the longest of them.
    const struct {
        const char* suffix;
        const char* caption;
        QString (*text)(uint32_t);
        uint32_t texts;
    } values[] = {
        {"FW_VER", "Firmware:", nullptr, 0}, {"DRV_TYPE", "Drive Type:", nullptr, 0},
        {"CONF_CODE", "Configuration Code:", nullptr, 0}, {"APP_VER", "Application Version:", nullptr, 0},
        {"ACT_PHASE", "Label Actual Phase:", QptxPhaseText, 3}, {"AL_CODE", "Label Alarm Code:", QptxAlarmCodeText, 20},
    };
    // Row 0 holds the CAN node lamp, so the value rows start at row 1.
    int row = 1;
    for (const auto& v : values) {
        info->addWidget(new QLabel(QString::fromLatin1(v.caption), page), row, 0);
        const QString name = UnitControl(unit, v.suffix);
        // Labels that show decoded text are sized for their longest text; the hex ones keep the
        // plain minimum width.
        info->addWidget(v.text ? ValueLabelFor(name, page, v.text, v.texts) : ValueLabel(name, page), row++, 1);
    }

    auto* inputs = new QGroupBox(QStringLiteral("Digital Inputs"), page);
    auto* outputs = new QGroupBox(QStringLiteral("Digital Outputs"), page);
    auto* inLayout = new QVBoxLayout(inputs);
    auto* outLayout = new QVBoxLayout(outputs);
    for (const IoLamp& io : kUnitIo) {
        QGroupBox* group = io.output ? outputs : inputs;
        auto* lamp = new LedIndicator(group);
        lamp->setObjectName(UnitControl(unit, io.suffix));
        (io.output ? outLayout : inLayout)->addWidget(LampRow(lamp, QString::fromLatin1(io.caption), group));
    }
    auto* registers = new QTabWidget(page);
    // Sixteen lamps in two columns, named UnitControl(unit, "DR_B") plus the bit number, which
    // ShowPoll lights from driveRegister bit by bit.
    registers->addTab(LampGroup(QString(), UnitControl(unit, "DR_B"), kDriveBits, 16, registers, 2),
                      QStringLiteral("Drive Register"));
    registers->addTab(LampGroup(QString(), UnitControl(unit, "ER_B"), kErrorBits, 16, registers, 2),
                      QStringLiteral("Error Register"));

    auto* left = new QVBoxLayout;
    left->addLayout(info);
    left->addWidget(inputs);
    left->addWidget(outputs);
    // Heads get an Eject Label button; the other unit gets the manual mode box and its commands.
    // The head passed on is counted from 1, so unit 0 ejects head 1 through Button_H1_EL.
    if (unit < kQptxHeads) {
        auto* eject = new QPushButton(QStringLiteral("Eject Label"), page);
        eject->setObjectName(QStringLiteral("Button_H%1_EL").arg(unit + 1));
        eject->setAutoDefault(false);
        connect(eject, &QPushButton::clicked, this, [this, unit] { EjectLabelClick(unit + 1); });
        left->addWidget(eject);
    } else {
        QX_3R_MAN_AUTO = Named(new QCheckBox(QStringLiteral("Manual"), page), "QX_3R_MAN_AUTO");
        // clicked comes only from the user or click(), not from setChecked, so SetManualBox's
        // updates during a poll do not end up here.
        connect(QX_3R_MAN_AUTO, &QCheckBox::clicked, this, [this] { ManualBoxClick(true); });
        QX_3R_CMDS = Named(new QGroupBox(QStringLiteral("3 Roll Manual Commands"), page), "QX_3R_CMDS");
        auto* cmds = new QGridLayout(QX_3R_CMDS);
        const struct {
            const char* name;
            const char* caption;
            uint16_t bit;
            bool set;
        } buttons[] = {{"QX_3R_MAN_START", "START", 0x0004, true},
                       {"QX_3R_MAN_STOP", "STOP", 0x0004, false},
                       {"QX_3R_MAN_PIST_IN", "Pist. in", 0x0002, false},
                       {"QX_3R_MAN_PIST_OUT", "Pist. out", 0x0002, true}};
        // START and STOP set and clear bit 0x0004; Pist. out and Pist. in set and clear bit 0x0002
        // of the same register. Buttons fill two per row: i = 0 and 1 go to row 0, i = 2 and 3 to
        // row 1.
        int i = 0;
        for (const auto& b : buttons) {
            auto* button = Named(new QPushButton(QString::fromLatin1(b.caption), QX_3R_CMDS), b.name);
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this,
                    [this, b] { ManualBitClick(kQptx3RollManualRegister, b.bit, b.set); });
            cmds->addWidget(button, i / 2, i % 2);
            ++i;
        }
        // Hidden until the manual box is ticked, by the user or by a poll.
        QX_3R_CMDS->setVisible(false);
        left->addWidget(QX_3R_MAN_AUTO);
        left->addWidget(QX_3R_CMDS);
    }
    left->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addWidget(registers, 1);
    return page;
}

QWidget* TFormQPTX::BuildBoardDebug()
{
    auto* page = Named(new QWidget, "TabSheetDebug_KXR");
    // Filled once from the identified board names in OnShown, not by the poll.
    KXR_FW = ValueLabel(QStringLiteral("KXR_FW"), page);
    KXR_PROJ = ValueLabel(QStringLiteral("KXR_PROJ"), page);
    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("KXR Firmware:"), KXR_FW);
    names->addRow(QStringLiteral("KXR Project:"), KXR_PROJ);
    auto* groups = new QHBoxLayout;
    groups->addWidget(LampGroup(QStringLiteral("Digital Inputs"), QStringLiteral("B0_IN"), kBoardInputs, 8, page));
    groups->addWidget(LampGroup(QStringLiteral("Digital Outputs"), QStringLiteral("B0_OUT"), kBoardOutputs, 8, page));
    // Sixteen remote inputs split into two columns of eight.
    groups->addWidget(LampGroup(QStringLiteral("Remote I/O Digital Inputs"), QStringLiteral("RIO_IN"), kRemoteInputs, 16,
                                page, 2));
    groups->addWidget(LampGroup(QStringLiteral("Remote I/O Digital Outputs"), QStringLiteral("RIO_OUT"), kRemoteOutputs,
                                8, page));
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(names);
    layout->addLayout(groups);
    layout->addStretch();
    return page;
}

QWidget* TFormQPTX::BuildSeparatorDebug()
{
    auto* page = Named(new QWidget, "TabSheetDebug_SEP");
    QX_SEP_MAN_AUTO = Named(new QCheckBox(QStringLiteral("Manual"), page), "QX_SEP_MAN_AUTO");
    connect(QX_SEP_MAN_AUTO, &QCheckBox::clicked, this, [this] { ManualBoxClick(false); });
    QX_SEP_CMDS = Named(new QGroupBox(QStringLiteral("Separator Manual Commands"), page), "QX_SEP_CMDS");
    auto* cmds = new QHBoxLayout(QX_SEP_CMDS);
    auto* open = Named(new QPushButton(QStringLiteral("OPEN"), QX_SEP_CMDS), "QX_SEP_MAN_OPEN");
    auto* close = Named(new QPushButton(QStringLiteral("CLOSE"), QX_SEP_CMDS), "QX_SEP_MAN_CLOSE");
    for (QPushButton* b : {open, close}) {
        b->setAutoDefault(false);
        cmds->addWidget(b);
    }
    // OPEN sets and CLOSE clears bit 0x0002 of the separator's manual register.
    connect(open, &QPushButton::clicked, this, [this] { ManualBitClick(kQptxSeparatorManualRegister, 0x0002, true); });
    connect(close, &QPushButton::clicked, this, [this] { ManualBitClick(kQptxSeparatorManualRegister, 0x0002, false); });
    QX_SEP_CMDS->setVisible(false);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(QX_SEP_MAN_AUTO);
    layout->addWidget(QX_SEP_CMDS);
    layout->addStretch();
    return page;
}

void TFormQPTX::ShowQptxSettings() { m_binding->Show(QptxSettingsRecord()); }

// False stops every caller before anything is written to the board or to a file.
bool TFormQPTX::GatherQptxSettings() { return m_binding->Apply(QptxSettingsRecord()); }

void TFormQPTX::EnableWrites()
{
    ButtonWrite->setEnabled(true);
    ButtonWriteDisp->setEnabled(true);
}

void TFormQPTX::ReadAndShow()
{
    // On a failed read the write buttons and the controls are left untouched.
    if (!OnLink([] { return ReadQptxSettings(); }, kReadFailed))
        return;
    EnableWrites();
    ShowQptxSettings();
}

void TFormQPTX::ButtonReadClick() { ReadAndShow(); }

void TFormQPTX::ButtonWriteClick()
{
    // Gathering comes first, so a value the binding rejects stops the write before the link is
    // opened.
    if (!GatherQptxSettings())
        return;
    if (!OnLink([] { return WriteQptxSettings(QptxWriteMode::Everything); }, kWriteFailed))
        return;
    // Only the full write confirms success; the recipe-only write reports failures alone.
    ShowMessage(QStringLiteral("New parameters stored succesfully to KXR."), kCaptionInformation,
                MsgIcon::Information);
}

void TFormQPTX::ButtonWriteDispClick()
{
    if (!GatherQptxSettings())
        return;
    OnLink([] { return WriteQptxSettings(QptxWriteMode::RecipeOnly); }, kWriteFailed);
}

void TFormQPTX::ButtonOpenClick()
{
    QString path;
    if (!AskOpenFile(FileRequest(QStringLiteral("Open %1 Configuration").arg(kTitle), kFileFilter, QStringLiteral("llcfg")), path))
        return;
    // LoadQptxFile returns an error text; empty means the record was loaded.
    if (!LoadQptxFile(path).isEmpty()) {
        Fail(kFileFailed);
        return;
    }
    ShowQptxSettings();
    // A loaded file counts like a read: its values are shown and writing is allowed.
    EnableWrites();
}

void TFormQPTX::ButtonSaveClick()
{
    // Gathered before the file dialog, so a rejected value never asks for a path.
    if (!GatherQptxSettings())
        return;
    QString path;
    if (!AskSaveFile(FileRequest(QStringLiteral("Save %1 Configuration").arg(kTitle), kFileFilter, QStringLiteral("llcfg")), path))
        return;
    if (!SaveQptxFile(path).isEmpty())
        Fail(kFileFailed);
}

void TFormQPTX::ButtonDefaultsClick()
{
    if (!AskYesNo(QStringLiteral("Restore Factory Defaults?"), kCaptionRequest, MsgIcon::Warning))
        return;
    if (!OnLink([] { return QptxRestoreDefaults(); }, kWriteFailed))
        return;
    // Rereads so the controls show the restored values; ReadAndShow reports its own failure, and
    // the restore message follows either way.
    ReadAndShow();
    ShowMessage(QStringLiteral("Factory Defaults Restored!"), kCaptionInformation, MsgIcon::Information);
}

void TFormQPTX::ButtonCloseClick() { close(); }

void TFormQPTX::OnShown()
{
    CentreOnScreen(this);
    // Starts polling when the window opens with the Debug tab already current.
    PageControl1Change();
    // Shows whatever the settings record holds now, before any read.
    ShowQptxSettings();
    KXR_FW->setText(IdentifiedBoardNames().firmware);
    KXR_PROJ->setText(IdentifiedBoardNames().application);
}

void TFormQPTX::StopPoll() { Timer1->stop(); }

void TFormQPTX::PageControl1Change()
{
    // Index 1 is the Debug tab.
    if (PageControl1->currentIndex() != 1) {
        StopPoll();
        return;
    }
    // Stopped first, so a failed QptxStartDebug leaves no timer running; it restarts only after
    // that call succeeds.
    StopPoll();
    if (!OnLink([] { return QptxStartDebug(); }, kWriteFailed))
        return;
    Timer1->start();
}

LedIndicator* TFormQPTX::Lamp(const QString& name) { return findChild<LedIndicator*>(name); }

void TFormQPTX::Timer1Timer()
{
    // Set for the whole read and display; an early return clears it too, so it never stays set.
    QptxUpdating = true;
    QptxPoll poll;
    // The current debug tab tells the board which unit's or part's data to return.
    const int page = PageControl3->currentIndex();
    const bool ok = OnLink([&] { return QptxReadPoll(page, poll); }, QString());
    if (!ok) {
        QptxUpdating = false;
        // Stopping before the message means no further tick runs while it is shown, and a tick
        // that finds the timer already stopped reports nothing.
        if (Timer1->isActive()) {
            StopPoll();
            Fail(kReadFailed);
        }
        return;
    }
    ShowPoll(poll);
    QptxUpdating = false;
}

void TFormQPTX::ShowPoll(const QptxPoll& poll)
{
    QX_MACHINE_STATUS->setText(QptxMachineStateText(poll.machineState));
    // The list is rebuilt only when the alarms changed, so it keeps its scroll and selection
    // between ticks.
    if (poll.alarmsChanged) {
        QX_MACHINE_ALARM->clear();
        QX_MACHINE_ALARM->addItems(poll.alarmLines);
    }
    for (int k = 0; k < kQptxUnits; ++k)
        SetLedState(poll.canNodes >> k & 1, Lamp(QStringLiteral("QX_CAN_NODE%1").arg(k + 1)));
    const int page = PageControl3->currentIndex();
    // Each part of the poll is shown only when it holds a value; page gives the unit number used
    // in the control names.
    if (poll.unit) {
        const QptxUnitStatus& s = *poll.unit;
        findChild<QLabel*>(UnitControl(page, "DRV_TYPE"))->setText(Hex(s.driveType, 4));
        findChild<QLabel*>(UnitControl(page, "CONF_CODE"))->setText(Hex(s.configCode, 4));
        findChild<QLabel*>(UnitControl(page, "FW_VER"))->setText(Hex(s.firmware, 4));
        findChild<QLabel*>(UnitControl(page, "APP_VER"))->setText(Hex(s.appVersion, 8));
        // The high byte is the phase and the low byte is the I/O. For example, phaseIo = 0x0241
        // gives phase 2 and lights bits 0 and 6, the Product Sensor and Fault lamps.
        findChild<QLabel*>(UnitControl(page, "ACT_PHASE"))->setText(QptxPhaseText(s.phaseIo >> 8));
        for (const IoLamp& io : kUnitIo)
            SetLedState(s.phaseIo >> io.bit & 1, Lamp(UnitControl(page, io.suffix)));
        findChild<QLabel*>(UnitControl(page, "AL_CODE"))->setText(QptxAlarmCodeText(s.alarmCode));
        for (int i = 0; i < 16; ++i) {
            SetLedState(s.driveRegister >> i & 1, Lamp(UnitControl(page, "DR_B") + QString::number(i)));
            SetLedState(s.errorRegister >> i & 1, Lamp(UnitControl(page, "ER_B") + QString::number(i)));
        }
    }
    if (poll.board) {
        const QptxBoardIo& io = *poll.board;
        for (int i = 0; i < 16; ++i)
            SetLedState(io.remoteInputs >> i & 1, Lamp(QStringLiteral("RIO_IN%1").arg(i)));
        for (int i = 0; i < 8; ++i) {
            SetLedState(io.remoteOutputs >> i & 1, Lamp(QStringLiteral("RIO_OUT%1").arg(i)));
            SetLedState(io.inputs >> i & 1, Lamp(QStringLiteral("B0_IN%1").arg(i)));
            SetLedState(io.outputs >> i & 1, Lamp(QStringLiteral("B0_OUT%1").arg(i)));
        }
    }
    if (poll.manualWord) {
        // Bit 0 of the manual word is the manual mode, and it is shown on whichever of the two
        // tabs is being polled.
        const bool on = (*poll.manualWord & 1) != 0;
        if (page == kQptxThreeRoll)
            SetManualBox(QX_3R_MAN_AUTO, QX_3R_CMDS, on);
        else if (page == kQptxSeparatorPage)
            SetManualBox(QX_SEP_MAN_AUTO, QX_SEP_CMDS, on);
    }
}

// The poll sets the box; its commands follow it, and nothing is written back.
void TFormQPTX::SetManualBox(QCheckBox* box, QGroupBox* commands, bool on)
{
    box->setChecked(on);
    commands->setVisible(on);
}

void TFormQPTX::QX_GATE_ON_OFFChange()
{
    // Nothing is sent while a poll is running or when the combo has no item selected.
    if (QptxUpdating || QX_GATE_ON_OFF->currentIndex() < 0)
        return;
    const int index = QX_GATE_ON_OFF->currentIndex();
    OnLink([index] { return QptxSetGate(index); }, kWriteFailed);
}

// A failed alarm reset is told like any other failed command, so that a
// reset that never reached the board is not taken for one that did.
void TFormQPTX::Button1Click()
{
    OnLink([] { return QptxAlarmReset(); }, kWriteFailed);
}

void TFormQPTX::EjectLabelClick(int head)
{
    OnLink([head] { return QptxEjectLabel(head); }, kWriteFailed);
}

void TFormQPTX::ManualBoxClick(bool threeRoll)
{
    QCheckBox* box = threeRoll ? QX_3R_MAN_AUTO : QX_SEP_MAN_AUTO;
    QGroupBox* commands = threeRoll ? QX_3R_CMDS : QX_SEP_CMDS;
    const uint16_t reg = threeRoll ? kQptx3RollManualRegister : kQptxSeparatorManualRegister;
    // Outside a poll, the new tick is first written to the unit's manual register; the command
    // group follows the box only once that write succeeds.
    if (!QptxUpdating) {
        const bool on = box->isChecked();
        if (!OnLink([reg, on] { return QptxWriteManual(reg, on); }, kWriteFailed))
            return; // the commands stay as they were
    }
    commands->setVisible(box->isChecked());
}

void TFormQPTX::ManualBitClick(uint16_t reg, uint16_t bit, bool set)
{
    // Starts as Done, so when the link cannot be opened and the command never runs, only OnLink's
    // link message is shown.
    QptxBitResult result = QptxBitResult::Done;
    const bool done = OnLink(
        [&] {
            result = QptxChangeManualBit(reg, bit, set);
            return result == QptxBitResult::Done ? 0 : 1;
        },
        QString());
    // A failed write shows the write message; any other result that is not Done shows the read
    // message.
    if (!done && result != QptxBitResult::Done)
        Fail(result == QptxBitResult::WriteFailed ? kWriteFailed : QStringLiteral("Unable to read data to KXR"));
}
