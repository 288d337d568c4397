/*
 * Builds the QMZ board's configuration dialog on the shared dialog base. The family tag, a set of
 * message texts and a build step go to the base. The build step lays out one CANopen group, the
 * version group and the command panel in a single column, then binds the controls to record
 * fields. PDO_CH0 opens channel 0's PDO window.
 */
#include "config/boardcfg/Conf_QMZCAN1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TConf_QMZCAN* Conf_QMZCAN = nullptr;

using namespace confui;

namespace {

// Collects the messages the base shows around getting and sending the configuration, plus the file
// kind and the extension, which matches the .qmzcfg files.
ConfDialogTexts QmzTexts()
{
    ConfDialogTexts t;
    t.getQuestion = QStringLiteral("Replace the current edited configuration with the QMZ configuration?");
    t.getNoComm = QStringLiteral("Unable to communicate with QMZ board!");
    t.getBootMode = QStringLiteral("Unable to retrieve QMZ configuration while QMZ is in boot mode!");
    t.getFailed = QStringLiteral("Unable to retrieve QMZ configuration!");
    t.getDone = QStringLiteral("QMZ configuration retrieved succesfully!");
    t.getInvalid = QStringLiteral("Unable to retrieve QMZ configuration!\nInvalid configuration found!");
    t.sendQuestion = QStringLiteral("Replace the current QMZ configuration with the new one?");
    t.sendOldBoot = QStringLiteral("Unable to store new QMZ configuration while QMZ in boot mode!");
    t.sendNoComm = QStringLiteral("Unable to communicate with QMZ board!");
    t.sendDone = QStringLiteral("New QMZ configuration stored succesfully!\nReset the QMZ to make the new configuration active.");
    t.sendFailed = QStringLiteral("Unable to store new QMZ configuration!");
    t.fileKind = QStringLiteral("QMZ");
    t.extension = QStringLiteral("qmzcfg");
    return t;
}

} // namespace

TConf_QMZCAN::TConf_QMZCAN(QWidget* parent) : TConfDialogBase(ConfigFamily::Qmz, QmzTexts(), parent)
{
    setObjectName(QStringLiteral("Conf_QMZCAN"));
    setWindowTitle(QStringLiteral("QMZ Board CAN Configuration"));
    StartContents([this] { BuildContents(); });
}

void TConf_QMZCAN::BuildContents()
{
    auto* layout = new QVBoxLayout(this);
    QGroupBox* canopen = Group(this, "GroupCanopen", QStringLiteral("CANopen Master Interface"));
    auto* form = new QFormLayout(canopen);
    form->addRow(QStringLiteral("CAN Baud Rate:"), WithUnit(Combo(canopen, "COP_BAUD", kCanBauds), QStringLiteral("bps")));
    // The same true flag goes to CanopenOptionRows below, so the option controls added here and
    // their binding rows correspond; changing only one of the two calls would leave controls
    // without rows or rows without controls.
    AddCanopenOptionControls(canopen, form, true);
    PDO_CH0 = Push(canopen, "PDO_CH0", QStringLiteral("PDO Configuration"));
    form->addRow(PDO_CH0);
    layout->addWidget(canopen);
    layout->addWidget(VersionGroup(this));
    layout->addWidget(CommandPanel(QStringLiteral("Get from QMZ"), QStringLiteral("Get from QMZ current configuration"),
                                   QStringLiteral("Send to QMZ"),
                                   QStringLiteral("Send & Store into QMZ NVRAM the new configuration")));
    // SetFixedSize makes the dialog take the size its contents ask for, so it cannot be resized by
    // hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    std::vector<::Binding> rows = CanopenOptionRows(true);
    // The first name is the control's object name given to Combo above, the second the record
    // field it reads and writes.
    rows.push_back(bind::Combo("COP_BAUD", "COP_BAUD"));
    rows.push_back(VersionRow());
    Bind(std::move(rows));
    connect(PDO_CH0, &QPushButton::clicked, this, &TConf_QMZCAN::PDO_CH0Click);
}
