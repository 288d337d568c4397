/*
 * Builds the KXR family's board configuration dialog and its modal "More CANopen Master Options"
 * window; both edit KxrConfigRecord. Each window's controls are built on first need through
 * StartContents and EnsureContents, then tied to record fields by a binding table. The binding's
 * enabling groups and ApplyRules keep the interface dependencies: 64 slaves exclude DeviceNet, and
 * the DeviceNet service channel needs an I/O size above the first. The board-variant radios change
 * only captions and which groups are visible. They never touch the record. Disk, board transfer
 * and the show/close data flow come from TConfDialogBase.
 */
#include "config/boardcfg/Conf_KXR1.h"

#include "config/boardcfg/ConfigRecord.h"
#include "config/gsd/DeviceFiles.h"
#include "platform/ScreenCentre.h"
#include "platform/WindowFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

// Dialog instances reached through these globals. COP_MOREClick does nothing while Conf_COP is
// null.
TConf_KXR* Conf_KXR = nullptr;
TConf_COP* Conf_COP = nullptr;

using namespace confui;

namespace {

// The entry order fixes each priority's index, 0 for High through 3 for Very Low. The hint below
// gives the matching periods in the same order.
const QStringList kTaskPriorities = {QStringLiteral("High"), QStringLiteral("Medium"), QStringLiteral("Low"),
                                     QStringLiteral("Very Low")};
const QString kTaskPriorityHint = QStringLiteral("High=1ms,Medium=2ms,Low=4ms,Very Low=10ms");

// KXR's texts; firmwareTypeWarnings is the only flag set, giving KXR the boot-mode store path that
// skips the firmware read.
ConfDialogTexts KxrTexts()
{
    ConfDialogTexts t;
    t.getQuestion = QStringLiteral("Replace the current edited configuration with the board configuration?");
    t.getNoComm = QStringLiteral("Unable to communicate with board!");
    t.getBootMode = QStringLiteral("Unable to retrieve configuration while board is in boot mode!");
    t.getFailed = QStringLiteral("Unable to retrieve board configuration!");
    t.getDone = QStringLiteral("Configuration retrieved succesfully!");
    t.getInvalid = QStringLiteral("Unable to retrieve board configuration!\nInvalid configuration found!");
    t.sendQuestion = QStringLiteral("Replace the current Board configuration with the new one?");
    t.sendOldBoot = QStringLiteral("Unable to store new configuration while board in boot mode and boot version < 2.0 !");
    t.sendNoComm = QStringLiteral("Unable to communicate with the board!");
    t.sendDone = QStringLiteral("New configuration stored succesfully!\nReset the board to makes the new configuration active.");
    t.sendFailed = QStringLiteral("Unable to store new configuration!");
    t.fileKind = QStringLiteral("KXR");
    t.extension = QStringLiteral("kxrcfg");
    t.firmwareTypeWarnings = true;
    return t;
}

// Any nonzero field value counts as ticked, so a stored 2 enables the same controls as a 1.
bool On(const RecordImage& r, const char* field)
{
    return r.Get(field) != 0;
}

} // namespace

// The window stays above its owner and blocks it while open. Its contents wait until
// EnsureContents or the first show, so every handler calls EnsureContents before touching a
// control or m_binding.
TConf_COP::TConf_COP(QWidget* parent) : ShownWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Conf_COP"));
    setWindowTitle(QStringLiteral("More CANopen Master Options"));
    setModal(true);
    StartContents([this] { BuildContents(); });
}

// The binding is made last because it needs every named control to exist. It uses
// CanopenOptionRows(true), the row set that includes the SYNC pair this window shows.
void TConf_COP::BuildContents()
{
    auto* layout = new QVBoxLayout(this);
    const QString ms = QStringLiteral("ms");
    // Check and Spin create their controls under the dialog; the lambda moves them into the new
    // group so each group lays out its own pair.
    const auto group = [&](const char* name, const QString& title, QCheckBox* check, const QString& label, QSpinBox* spin) {
        QGroupBox* g = Group(this, name, title);
        auto* form = new QFormLayout(g);
        check->setParent(g);
        spin->setParent(g);
        form->addRow(check);
        form->addRow(label, spin);
        layout->addWidget(g);
    };
    group("GroupSync", QStringLiteral("SYNC Service"), Check(this, "SYNC_MST_TX", QStringLiteral("Enable Automatic Master SYNC Transmission")),
          QStringLiteral("SYNC Time:"), Spin(this, "SYNC_TIME", 1, 10000, ms));
    group("GroupSdo", QStringLiteral("SDO Service"), Check(this, "GEN_MRV_SDO_ERR", QStringLiteral("Generate MORVAN Error (1Bh) on SDO Errors")),
          QStringLiteral("Default SDO Requests Timeout:"), Spin(this, "DEF_SDO_TIMEOUT", 5, 10000, ms));
    group("GroupHeartbeat", QStringLiteral("Heartbeat Message"),
          Check(this, "HEARTBEAT_TX", QStringLiteral("Enable Heartbeat Message Transmission")),
          QStringLiteral("Default Heartbeat Time:"), Spin(this, "DEF_HB_TIME", 50, 10000, ms));
    BitBtn1 = Push(this, "BitBtn1", QStringLiteral("OK"));
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    // The main KXR dialog's binding table lists none of these option fields, so only this window
    // reads and writes them.
    m_binding = new ControlBinding(this, ConfigRecordLayout(), CanopenOptionRows(true), this);
    connect(BitBtn1, &QPushButton::clicked, this, &TConf_COP::BitBtn1Click);
}

void TConf_COP::OnShown()
{
    FormShow();
}

// The record is loaded into the controls at every show, so edits left by closing without OK give
// way to the record's values the next time.
void TConf_COP::FormShow()
{
    EnsureContents();
    m_binding->Show(KxrConfigRecord);
}

// Only OK gathers, and it writes straight into KxrConfigRecord before accept. Closing any other
// way leaves the record as it was.
void TConf_COP::BitBtn1Click()
{
    EnsureContents();
    m_binding->Gather(KxrConfigRecord);
    accept();
}

// Like the COP window, the controls are built later, by StartContents.
TConf_KXR::TConf_KXR(QWidget* parent) : TConfDialogBase(ConfigFamily::Kxr, KxrTexts(), parent)
{
    setObjectName(QStringLiteral("Conf_KXR"));
    setWindowTitle(QStringLiteral("Board Configuration"));
    StartContents([this] { BuildContents(); });
}

// The fixed-size constraint makes the dialog take its layout's size, so hiding the KXR-only groups
// shrinks the window and resizeEvent recentres it. Bind and the enabling groups come after the
// three columns because they refer to controls by name.
void TConf_KXR::BuildContents()
{
    auto* layout = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    columns->addWidget(BuildLeft(), 0, Qt::AlignTop);
    columns->addWidget(BuildMiddle(), 0, Qt::AlignTop);
    columns->addWidget(BuildRight(), 0, Qt::AlignTop);
    layout->addLayout(columns);
    layout->addWidget(CommandPanel(QStringLiteral("Get from Board"), QStringLiteral("Get from Board the current configuration"),
                                   QStringLiteral("Send to Board"),
                                   QStringLiteral("Send & Store into Board NVRAM the new configuration")));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The Radio row stores 0 for COP_32S and 1 for COP_64S in the COP_64S field. Any other record
    // value ticks neither radio, a case ApplyRules covers.
    Bind({
        VersionRow(),
        bind::Bit("MUV_NVRAM", "MUV_NVRAM", kUserVarsInNvram),
        bind::Number("MORVAN_PRI", "MORVAN_PRI"),
        bind::Flag("PROFI_ENABLE", "PROFI_ENABLE").KeepIfInvalid(),
        bind::Number("PROFI_IN_SIZE", "PROFI_IN_SIZE"),
        bind::Number("PROFI_OUT_SIZE", "PROFI_OUT_SIZE"),
        bind::Combo("PROFI_TASK_PRI", "PROFI_TASK_PRI"),
        bind::Flag("PROFI_SERVICE_ENABLE", "PROFI_SERVICE_ENABLE").KeepIfInvalid(),
        bind::Flag("COP_ENABLE", "COP_ENABLE").KeepIfInvalid(),
        bind::Combo("COP_BAUD", "COP_BAUD"),
        bind::Radio({QStringLiteral("COP_32S"), QStringLiteral("COP_64S")}, "COP_64S", {0, 1}),
        bind::Flag("DNET_ENABLE", "DNET_ENABLE").KeepIfInvalid(),
        bind::Combo("DNET_BAUD", "DNET_BAUD"),
        bind::Combo("DNET_TASK_PRI", "DNET_TASK_PRI"),
        bind::Combo("DNET_IO_SIZE", "DNET_IO_SIZE"),
        bind::Flag("DNET_SERVICE_ENABLE", "DNET_SERVICE_ENABLE").KeepIfInvalid(),
        bind::Flag("MBS_ENABLE", "MBS_ENABLE").KeepIfInvalid(),
        bind::Combo("MBS_BAUD", "MBS_BAUD"),
        bind::Combo("MBS_FORMAT", "MBS_FORMAT"),
        bind::Flag("MBM_ENABLE", "MBM_ENABLE").KeepIfInvalid(),
        bind::Combo("MBM_BAUD", "MBM_BAUD"),
        bind::Combo("MBM_FORMAT", "MBM_FORMAT"),
        bind::Flag("MBM_MASTER", "MBM_MASTER").KeepIfInvalid(),
        bind::Flag("MBM_LITTLE", "MBM_LITTLE").KeepIfInvalid(),
    });
    // The enabling groups, in the order of the rules: slave count, DeviceNet, Profibus, second Modbus.
    Binding()->AddEnableGroup({QStringLiteral("GroupDevicenet"), QStringLiteral("DNET_ENABLE")},
                              [](const RecordImage& r) { return r.Get("COP_64S") != 1; });
    // The EDS button and the DeviceNet settings follow DNET_ENABLE. The group before this one
    // removes DeviceNet altogether when COP_64S is 1.
    Binding()->AddEnableGroup({QStringLiteral("DNET_CREATE_EDS"), QStringLiteral("DNET_BAUD"),
                               QStringLiteral("DNET_TASK_PRI"), QStringLiteral("DNET_IO_SIZE")},
                              [](const RecordImage& r) { return On(r, "DNET_ENABLE"); });
    // The service channel also needs an I/O size index other than 0. For example, "8+8" (index 0)
    // disables it even with DeviceNet ticked, and ApplyRules clears its tick too.
    Binding()->AddEnableGroup({QStringLiteral("DNET_SERVICE_ENABLE")},
                              [](const RecordImage& r) { return On(r, "DNET_ENABLE") && r.Get("DNET_IO_SIZE") != 0; });
    // Every Profibus control but the Enable tick, including Create GSD, follows PROFI_ENABLE.
    Binding()->AddEnableGroup({QStringLiteral("PROFI_CREATE_GSD"), QStringLiteral("PROFI_IN_SIZE"),
                               QStringLiteral("PROFI_OUT_SIZE"), QStringLiteral("PROFI_TASK_PRI"),
                               QStringLiteral("PROFI_SERVICE_ENABLE")},
                              [](const RecordImage& r) { return On(r, "PROFI_ENABLE"); });
    // The second Modbus port's settings follow its own Enable tick; the first port has no enabling
    // group.
    Binding()->AddEnableGroup({QStringLiteral("MBM_BAUD"), QStringLiteral("MBM_MASTER"), QStringLiteral("MBM_FORMAT"),
                               QStringLiteral("MBM_LITTLE")},
                              [](const RecordImage& r) { return On(r, "MBM_ENABLE"); });

    // Variant 0 is KXR/ZDT and 1 is YZK. The variant changes only captions and group visibility,
    // never the record.
    connect(KXR_BRD, &QRadioButton::clicked, this, [this] { SetKxrBoardVariant(0); });
    connect(YZK_BRD, &QRadioButton::clicked, this, [this] { SetKxrBoardVariant(1); });
    // More Options opens the separate modal window that edits the SYNC, SDO and heartbeat options.
    connect(COP_MORE, &QPushButton::clicked, this, &TConf_KXR::COP_MOREClick);
    connect(PDO_CH0, &QPushButton::clicked, this, &TConf_KXR::PDO_CH0Click);
    connect(PDO_CH1, &QPushButton::clicked, this, &TConf_KXR::PDO_CH1Click);
    connect(PROFI_CREATE_GSD, &QPushButton::clicked, this, &TConf_KXR::PROFI_CREATE_GSDClick);
    connect(DNET_CREATE_EDS, &QPushButton::clicked, this, &TConf_KXR::DNET_CREATE_EDSClick);
    // The captions stay as built until a board variant is clicked.
}

QWidget* TConf_KXR::BuildLeft()
{
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);

    auto* variant = new QWidget(column);
    auto* h = new QHBoxLayout(variant);
    KXR_BRD = new QRadioButton(QStringLiteral("KXR/ZDT Board"), variant);
    KXR_BRD->setObjectName(QStringLiteral("KXR_BRD"));
    KXR_BRD->setChecked(true);
    YZK_BRD = new QRadioButton(QStringLiteral("YZK Board"), variant);
    YZK_BRD->setObjectName(QStringLiteral("YZK_BRD"));
    h->addWidget(KXR_BRD);
    h->addWidget(YZK_BRD);
    v->addWidget(variant);

    QGroupBox* version = Group(column, "GroupVersion", QStringLiteral("Configuration File Version"));
    auto* vv = new QVBoxLayout(version);
    // The dialog builds its own edit here, not VersionGroup, but VersionRow binds it the same way.
    // For example, typing 40000 stores the word 40000, which shows again as -25536.
    CFGVERSION = new QLineEdit(version);
    CFGVERSION->setObjectName(QStringLiteral("CFGVERSION"));
    vv->addWidget(CFGVERSION);
    v->addWidget(version);

    GroupInternal = Group(column, "GroupInternal", QStringLiteral("Internal Resources (KXR Only)"));
    auto* iv = new QVBoxLayout(GroupInternal);
    MUV_NVRAM = Check(GroupInternal, "MUV_NVRAM", QStringLiteral("MORVAN User Vars in NVRAM"));
    MUV_NVRAM->setToolTip(QStringLiteral("Only if KXR board is equipped with NVRAM."));
    iv->addWidget(MUV_NVRAM);
    iv->addWidget(new QLabel(QStringLiteral("Morvan Application Priority:"), GroupInternal));
    // The slider value is stored as a plain number, 2 at the "Low" end and 6 at "High". A page
    // step of 1 makes a click on the track move one notch.
    MORVAN_PRI = new QSlider(Qt::Horizontal, GroupInternal);
    MORVAN_PRI->setObjectName(QStringLiteral("MORVAN_PRI"));
    MORVAN_PRI->setRange(2, 6);
    MORVAN_PRI->setPageStep(1);
    MORVAN_PRI->setTickPosition(QSlider::TicksBelow);
    MORVAN_PRI->setToolTip(QStringLiteral("Select whether give more priority to MORVAN user application than communication tasks"));
    iv->addWidget(MORVAN_PRI);
    // "Low" and "High" under the slider's two ends.
    auto* ends = new QHBoxLayout;
    ends->addWidget(new QLabel(QStringLiteral("Low"), GroupInternal));
    ends->addStretch();
    ends->addWidget(new QLabel(QStringLiteral("High"), GroupInternal));
    iv->addLayout(ends);
    v->addWidget(GroupInternal);

    GroupProfibus = Group(column, "GroupProfibus", QStringLiteral("Profibus DP Slave Interface (KXR Only)"));
    auto* pf = new QFormLayout(GroupProfibus);
    PROFI_ENABLE = Check(GroupProfibus, "PROFI_ENABLE", QStringLiteral("Enable"));
    // Typing is off, so only the arrows change the size, by 2 bytes at a time within 10 to 192.
    // The same holds for the output size below.
    PROFI_IN_SIZE = Spin(GroupProfibus, "PROFI_IN_SIZE", 10, 192, QStringLiteral("Bytes"), false, 2);
    PROFI_OUT_SIZE = Spin(GroupProfibus, "PROFI_OUT_SIZE", 10, 192, QStringLiteral("Bytes"), false, 2);
    PROFI_TASK_PRI = Combo(GroupProfibus, "PROFI_TASK_PRI", kTaskPriorities);
    PROFI_TASK_PRI->setToolTip(kTaskPriorityHint);
    PROFI_SERVICE_ENABLE = Check(GroupProfibus, "PROFI_SERVICE_ENABLE", QStringLiteral("Enable Service Channel"));
    PROFI_CREATE_GSD = Push(GroupProfibus, "PROFI_CREATE_GSD", QStringLiteral("Create GSD"));
    pf->addRow(PROFI_ENABLE);
    pf->addRow(QStringLiteral("Input Area Size:"), PROFI_IN_SIZE);
    pf->addRow(QStringLiteral("Output Area Size:"), PROFI_OUT_SIZE);
    pf->addRow(QStringLiteral("Task Priority:"), PROFI_TASK_PRI);
    pf->addRow(PROFI_SERVICE_ENABLE);
    pf->addRow(PROFI_CREATE_GSD);
    v->addWidget(GroupProfibus);
    return column;
}

QWidget* TConf_KXR::BuildMiddle()
{
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);

    GroupCanopen = Group(column, "GroupCanopen", QStringLiteral("CANopen Master Interface (CAN1/CAN2)"));
    auto* cf = new QFormLayout(GroupCanopen);
    COP_ENABLE = Check(GroupCanopen, "COP_ENABLE", QStringLiteral("Enable"));
    // The user cannot change the CANopen Enable tick here; it only shows the record's value, since
    // no enabling group turns it back on.
    COP_ENABLE->setEnabled(false);
    COP_BAUD = Combo(GroupCanopen, "COP_BAUD", kCanBauds);
    // Both radios sit under GroupCanopen, so Qt's auto-exclusivity lets only one of them be
    // ticked.
    COP_32S = new QRadioButton(QStringLiteral("Max 32 Slaves (CN2 Only)"), GroupCanopen);
    COP_32S->setObjectName(QStringLiteral("COP_32S"));
    COP_64S = new QRadioButton(QStringLiteral("Max 64 Slaves (CN2+CN3)"), GroupCanopen);
    COP_64S->setObjectName(QStringLiteral("COP_64S"));
    COP_MORE = Push(GroupCanopen, "COP_MORE", QStringLiteral("More Options"));
    PDO_CH0 = Push(GroupCanopen, "PDO_CH0", QStringLiteral("PDO Ch0 (CAN1)"));
    PDO_CH1 = Push(GroupCanopen, "PDO_CH1", QStringLiteral("PDO Ch1 (CAN2)"));
    // Shown for 64 slaves only; its room is kept, so the dialog keeps one size.
    KeepRoomWhenHidden({PDO_CH1});
    PDO_CH1->hide();
    cf->addRow(COP_ENABLE);
    cf->addRow(QStringLiteral("Baud Rate:"), WithUnit(COP_BAUD, QStringLiteral("bps")));
    cf->addRow(COP_32S);
    cf->addRow(COP_64S);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(COP_MORE);
    buttons->addWidget(PDO_CH0);
    buttons->addWidget(PDO_CH1);
    cf->addRow(buttons);
    v->addWidget(GroupCanopen);

    GroupDevicenet = Group(column, "GroupDevicenet", QStringLiteral("DeviceNET Slave Interface (KXR Only)"));
    auto* df = new QFormLayout(GroupDevicenet);
    DNET_ENABLE = Check(GroupDevicenet, "DNET_ENABLE", QStringLiteral("Enable"));
    // DeviceNet offers only three rates, without the 1000K of kCanBauds.
    DNET_BAUD = Combo(GroupDevicenet, "DNET_BAUD", {QStringLiteral("125K"), QStringLiteral("250K"), QStringLiteral("500K")});
    DNET_TASK_PRI = Combo(GroupDevicenet, "DNET_TASK_PRI", kTaskPriorities);
    DNET_TASK_PRI->setToolTip(kTaskPriorityHint);
    // The index of this combo is what the enabling rules test and what Create EDS receives, 0 for
    // "8+8" up to 3 for "128+128".
    DNET_IO_SIZE = Combo(GroupDevicenet, "DNET_IO_SIZE",
                         {QStringLiteral("8+8"), QStringLiteral("32+32"), QStringLiteral("64+64"), QStringLiteral("128+128")});
    DNET_SERVICE_ENABLE = Check(GroupDevicenet, "DNET_SERVICE_ENABLE", QStringLiteral("Enable Service Channel"));
    DNET_CREATE_EDS = Push(GroupDevicenet, "DNET_CREATE_EDS", QStringLiteral("Create EDS"));
    df->addRow(DNET_ENABLE);
    df->addRow(QStringLiteral("Baud Rate:"), DNET_BAUD);
    df->addRow(QStringLiteral("Task Priority:"), DNET_TASK_PRI);
    df->addRow(QStringLiteral("I/O Area Size:"), WithUnit(DNET_IO_SIZE, QStringLiteral("Bytes")));
    df->addRow(DNET_SERVICE_ENABLE);
    df->addRow(DNET_CREATE_EDS);
    v->addWidget(GroupDevicenet);
    return column;
}

QWidget* TConf_KXR::BuildRight()
{
    auto* column = new QWidget(this);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);

    GroupModbusSlave = Group(column, "GroupModbusSlave", QStringLiteral("Modbus RTU Slave Interface 0 (KXR Only)"));
    auto* sf = new QFormLayout(GroupModbusSlave);
    MBS_ENABLE = Check(GroupModbusSlave, "MBS_ENABLE", QStringLiteral("Enable"));
    // Like COP_ENABLE, the first Modbus port's Enable tick and, below, its format only show record
    // values.
    MBS_ENABLE->setEnabled(false);
    MBS_BAUD = Combo(GroupModbusSlave, "MBS_BAUD", kModbusBauds);
    MBS_FORMAT = Combo(GroupModbusSlave, "MBS_FORMAT", kFormats);
    MBS_FORMAT->setEnabled(false);
    sf->addRow(MBS_ENABLE);
    sf->addRow(QStringLiteral("Baud Rate:"), MBS_BAUD);
    sf->addRow(QStringLiteral("Format:"), MBS_FORMAT);
    v->addWidget(GroupModbusSlave);

    GroupModbusMaster = Group(column, "GroupModbusMaster", QStringLiteral("Modbus RTU Master/Slave Interface 1"));
    auto* mf = new QFormLayout(GroupModbusMaster);
    MBM_ENABLE = Check(GroupModbusMaster, "MBM_ENABLE", QStringLiteral("Enable"));
    MBM_BAUD = Combo(GroupModbusMaster, "MBM_BAUD", kModbusBauds);
    MBM_FORMAT = Combo(GroupModbusMaster, "MBM_FORMAT", kFormats);
    MBM_MASTER = Check(GroupModbusMaster, "MBM_MASTER", QStringLiteral("Master"));
    MBM_MASTER->setToolTip(QStringLiteral("Checked for master capabilities, unchecked for slave capabilities"));
    MBM_LITTLE = Check(GroupModbusMaster, "MBM_LITTLE", QStringLiteral("DWORD Little Endian (ZDT/YZK Only)"));
    mf->addRow(MBM_ENABLE);
    mf->addRow(QStringLiteral("Baud Rate:"), MBM_BAUD);
    mf->addRow(QStringLiteral("Format:"), MBM_FORMAT);
    mf->addRow(MBM_MASTER);
    mf->addRow(MBM_LITTLE);
    v->addWidget(GroupModbusMaster);
    return column;
}

// These ticks change only the controls; the record takes them at the next gather. Each
// QSignalBlocker keeps the forced change from emitting toggled or clicked to any listener.
void TConf_KXR::ApplyRules()
{
    // A record value neither radio stands for shows as 32 slaves (and stays in the record).
    if (!COP_32S->isChecked() && !COP_64S->isChecked()) {
        // The 32-slave radio is ticked without a signal, so the odd record value stays until the
        // form is gathered.
        const QSignalBlocker block(COP_32S);
        COP_32S->setChecked(true);
    }
    // 64 slaves use the second CAN channel, which excludes DeviceNet.
    if (COP_64S->isChecked()) {
        // For example, a record with COP_64S 1 and DNET_ENABLE 1 opens with DeviceNet unticked.
        const QSignalBlocker block(DNET_ENABLE);
        DNET_ENABLE->setChecked(false);
    }
    // The second PDO button is shown only for 64 slaves. Its room stays reserved, so the toggle
    // never resizes the dialog.
    PDO_CH1->setVisible(COP_64S->isChecked());
    // The service tick is cleared only while DeviceNet is ticked and the I/O size index is 0, the
    // same case its enabling group disables.
    if (DNET_ENABLE->isChecked() && DNET_IO_SIZE->currentIndex() == 0) {
        const QSignalBlocker block(DNET_SERVICE_ENABLE);
        DNET_SERVICE_ENABLE->setChecked(false);
    }
}

// EnsureContents makes sure the groups exist if this runs before the first show. In YZK mode the
// four KXR-only groups are hidden, but their record values stay as they are.
void TConf_KXR::SetKxrBoardVariant(int variant)
{
    EnsureContents();
    const bool yzk = variant == 1;
    GroupCanopen->setTitle(yzk ? QStringLiteral("CANopen Master Interface (X3)") : QStringLiteral("CANopen Master Interface"));
    GroupModbusMaster->setTitle(yzk ? QStringLiteral("Modbus RTU Master/Slave Interface (X2)")
                                    : QStringLiteral("Modbus RTU Master/Slave Interface 1"));
    COP_32S->setText(yzk ? QStringLiteral("Max 32 Slaves (X2 Only)") : QStringLiteral("Max 32 Slaves (CAN1 Only)"));
    COP_64S->setText(yzk ? QStringLiteral("Max 64 Slaves (X2+Exp)") : QStringLiteral("Max 64 Slaves (CAN1+CAN2)"));
    for (QGroupBox* g : {GroupInternal, GroupModbusSlave, GroupProfibus, GroupDevicenet})
        g->setVisible(!yzk);
}

// Qt gives the first resize an invalid old size, so only later, real size changes while visible,
// such as a variant hiding groups, recentre the dialog.
void TConf_KXR::resizeEvent(QResizeEvent* event)
{
    TConfDialogBase::resizeEvent(event);
    if (isVisible() && event->oldSize().isValid() && event->oldSize() != event->size())
        CentreOnScreen(this);
}

// exec runs the COP window's own modal loop; its OnShown loads the record, and its OK writes the
// record back.
void TConf_KXR::COP_MOREClick()
{
    if (Conf_COP)
        Conf_COP->exec();
}

// The GSD file takes the spin boxes' current values, which may not be in the record yet if the
// dialog has not been closed since they were edited.
void TConf_KXR::PROFI_CREATE_GSDClick()
{
    EnsureContents();
    CreateGsdFileCommand(PROFI_IN_SIZE->value(), PROFI_OUT_SIZE->value());
}

// The EDS file receives the combo index, not the size text, taken from the controls as Create GSD
// does.
void TConf_KXR::DNET_CREATE_EDSClick()
{
    EnsureContents();
    CreateEdsFileCommand(DNET_IO_SIZE->currentIndex());
}
