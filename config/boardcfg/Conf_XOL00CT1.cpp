/*
 * Builds the XOL00CT board's configuration dialog on the shared dialog base. It stacks a version
 * group, a CANopen group for two CAN ports with a PDO button each, a Modbus RTU group and the
 * command panel in one column. The binding table ties each control to a record field. An enable
 * rule greys the Modbus settings while the record's Modbus enable is off.
 */
#include "config/boardcfg/Conf_XOL00CT1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TConf_XOL00CT* Conf_XOL00CT = nullptr;

using namespace confui;

namespace {

// Messages for the base's get and send steps; fileKind and the extension name the .xolcfg files.
ConfDialogTexts XolTexts()
{
    ConfDialogTexts t;
    t.getQuestion = QStringLiteral("Replace the current edited configuration with the XOL00CT configuration?");
    t.getNoComm = QStringLiteral("Unable to communicate with XOL00CT board!");
    t.getBootMode = QStringLiteral("Unable to retrieve configuration while XOL00CT is in boot mode!");
    t.getFailed = QStringLiteral("Unable to retrieve XOL00CT configuration!");
    t.getDone = QStringLiteral("Configuration retrieved succesfully!");
    t.getInvalid = QStringLiteral("Unable to retrieve XOL00CT configuration!\nInvalid configuration found!");
    t.sendQuestion = QStringLiteral("Replace the current XOL00CT configuration with the new one?");
    t.sendOldBoot = QStringLiteral("Unable to store new configuration while XOL00CT in boot mode!");
    t.sendNoComm = QStringLiteral("Unable to communicate with XOL00CT board!");
    t.sendDone = QStringLiteral("New configuration stored succesfully!\nReset the XOL00CT to make the new configuration active.");
    t.sendFailed = QStringLiteral("Unable to store new configuration!");
    t.fileKind = QStringLiteral("XOL");
    t.extension = QStringLiteral("xolcfg");
    return t;
}

} // namespace

TConf_XOL00CT::TConf_XOL00CT(QWidget* parent) : TConfDialogBase(ConfigFamily::Xol, XolTexts(), parent)
{
    setObjectName(QStringLiteral("Conf_XOL00CT"));
    setWindowTitle(QStringLiteral("XOL00 Board Configuration"));
    StartContents([this] { BuildContents(); });
}

void TConf_XOL00CT::BuildContents()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(VersionGroup(this));

    QGroupBox* canopen = Group(this, "GroupCanopen", QStringLiteral("CANopen Master/Slave Interface (J3-J5)"));
    auto* form = new QFormLayout(canopen);
    // CAN 1's baud is stored in the record word DNET_BAUD (see the COP_BAUD1 row below), CAN 2's
    // in COP_BAUD; the start values give both 2 for this family.
    form->addRow(QStringLiteral("CAN 1 Baud Rate (J3):"), Combo(canopen, "COP_BAUD1", kCanBauds));
    form->addRow(QStringLiteral("CAN 2 Baud Rate (J5):"), Combo(canopen, "COP_BAUD", kCanBauds));
    // The false here must match CanopenOptionRows(false) below, so that the option controls and
    // their binding rows correspond.
    AddCanopenOptionControls(canopen, form, false);
    // PDO channel 0 belongs to CAN 2 (J5), whose baud is COP_BAUD, and channel 1 to CAN 1 (J3);
    // the buttons are laid out with channel 0 first.
    PDO_CH0 = Push(canopen, "PDO_CH0", QStringLiteral("PDO CAN 2 (J5)"));
    PDO_CH1 = Push(canopen, "PDO_CH1", QStringLiteral("PDO CAN 1 (J3)"));
    auto* pdo = new QHBoxLayout;
    pdo->addWidget(PDO_CH0);
    pdo->addWidget(PDO_CH1);
    form->addRow(pdo);
    layout->addWidget(canopen);

    QGroupBox* modbus = Group(this, "GroupModbusMaster", QStringLiteral("Modbus RTU Master/Slave Interface (J4)"));
    auto* mf = new QFormLayout(modbus);
    mf->addRow(Check(modbus, "MBM_ENABLE", QStringLiteral("Enable")));
    mf->addRow(QStringLiteral("Baud Rate:"), Combo(modbus, "MBM_BAUD", kModbusBauds));
    mf->addRow(QStringLiteral("Format:"), Combo(modbus, "MBM_FORMAT", kFormats));
    QCheckBox* master = Check(modbus, "MBM_MASTER", QStringLiteral("Master"));
    master->setEnabled(false); // shown, not changed here
    mf->addRow(master);
    mf->addRow(Check(modbus, "MBM_LITTLE", QStringLiteral("DWORD Little Endian ")));
    layout->addWidget(modbus);
    layout->addWidget(CommandPanel(QStringLiteral("Get from XOL"), QStringLiteral("Get from XOL current configuration"),
                                   QStringLiteral("Send to XOL"),
                                   QStringLiteral("Send & Store into XOL NVRAM the new configuration")));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The shared CANopen option rows come first, then the rows for this dialog's own controls. In
    // each row the first name is the control's object name and the second the record field, so the
    // COP_BAUD1 control reads and writes DNET_BAUD.
    std::vector<::Binding> rows = CanopenOptionRows(false);
    for (::Binding row : {VersionRow(), bind::Combo("COP_BAUD1", "DNET_BAUD"), bind::Combo("COP_BAUD", "COP_BAUD"),
                          bind::Flag("MBM_ENABLE", "MBM_ENABLE").KeepIfInvalid(), bind::Combo("MBM_BAUD", "MBM_BAUD"),
                          bind::Combo("MBM_FORMAT", "MBM_FORMAT"), bind::Flag("MBM_MASTER", "MBM_MASTER").KeepIfInvalid(),
                          bind::Flag("MBM_LITTLE", "MBM_LITTLE").KeepIfInvalid()})
        rows.push_back(row);
    Bind(std::move(rows));
    // MBM_BAUD, MBM_FORMAT and MBM_LITTLE are enabled only while the record's MBM_ENABLE is
    // non-zero. MBM_MASTER is not in the group; it was disabled above regardless. With XOL's start
    // value MBM_ENABLE = 1, the three start enabled.
    Binding()->AddEnableGroup({QStringLiteral("MBM_BAUD"), QStringLiteral("MBM_FORMAT"), QStringLiteral("MBM_LITTLE")},
                              [](const RecordImage& r) { return r.Get("MBM_ENABLE") != 0; });
    connect(PDO_CH0, &QPushButton::clicked, this, &TConf_XOL00CT::PDO_CH0Click);
    connect(PDO_CH1, &QPushButton::clicked, this, &TConf_XOL00CT::PDO_CH1Click);
}
