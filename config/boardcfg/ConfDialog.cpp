/*
 * Moves one configuration family's record between the dialog's controls, files on disk and the
 * board. A ControlBinding, made by Bind, pairs each control with a field of the record layout.
 * ConfigToForm shows the record, and FormToConfig gathers it back, also on every close. The four
 * command buttons load, save, get from the board (read the block, check its signature, unpack) and
 * send to it (gather, pack, check boot mode and firmware, write). The confui helpers build named
 * widgets and binding rows whose names match each other, so Bind can pair them.
 */
#include "config/boardcfg/ConfDialog.h"

#include "platform/settings/Settings.h"
#include "config/boardcfg/ConfigBlock.h"
#include "config/boardcfg/ConfigFiles.h"
#include "config/boardcfg/ConfigRecord.h"
#include "config/boardcfg/KXR_PDO_Conf1.h"
#include "link/BoardIdent.h"
#include "link/BoardState.h"
#include "link/LinkForCommand.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"
#include "platform/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <climits>

namespace {

// Optional second place for link failure texts: empty until SetConfigStatusPanel sets it, and
// ReportLinkOpenFailure calls it only when set.
std::function<void(const QString&)> g_statusPanel;

void Stop(const QString& text)
{
    ShowMessage(text, kCaptionMessage, MsgIcon::Error);
}

void Inform(const QString& text)
{
    ShowMessage(text, kCaptionMessage, MsgIcon::Information);
}

// The node id from the settings, cut to its low 8 bits, as the board queries take it.
uint8_t Unit()
{
    return uint8_t(Settings.BoardNodeId);
}

// Every command button gets an object name and a tooltip; Push passes an empty hint.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

// The packed image's field (the record's layout lies at its start).
int64_t ImageField(std::string_view name)
{
    return ReadNumber(BoardConfigImage.data(), ConfigRecordLayout().Field(name));
}

// Each check warns on its own, so one send can show several warnings. They only advise:
// CheckFirmwareBeforeStore returns true after them. They run after FormToConfig and PackConf, in
// the send path.
void WarnAboutFirmwareType()
{
    const auto warn = [](const char* text) {
        ShowMessage(QString::fromLatin1(text), kCaptionMessage, MsgIcon::Warning);
    };
    if (ImageField("ECAT_ENABLE") != 0 && FirmwareTypeCode != 0x3000)
        warn("EtherCAT Slave Interface requires firmware KXR03000 type!");
    if (ImageField("DNET_ENABLE") != 0 && FirmwareTypeCode != 0x1000)
        warn("DeviceNET Slave Interface requires firmware KXR01000 type!");
    if (ImageField("PROFI_ENABLE") != 0 && FirmwareTypeCode == 0x3000)
        warn("Profibus Slave Interface is not supported in firmware KXR03000 type!");
}

} // namespace

// The get and send buttons both come here when the link does not open: an error box, then the same
// text to the status panel.
void ReportLinkOpenFailure()
{
    const QString text = LinkOpenFailureText();
    Stop(text);
    if (g_statusPanel)
        g_statusPanel(text);
}

void SetConfigStatusPanel(std::function<void(const QString&)> panel) { g_statusPanel = std::move(panel); }

TConfDialogBase::TConfDialogBase(ConfigFamily family, ConfDialogTexts texts, QWidget* parent)
    : ShownWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_family(family), m_texts(std::move(texts))
{
}

// The binding is a child of the dialog and must exist before any form transfer, which dereferences
// m_binding. In debug builds a non-empty Problem stops with its text. After a user edit the rules
// run before the enabled states are updated, so enabling sees the values the rules changed.
void TConfDialogBase::Bind(std::vector<::Binding> rows)
{
    m_binding = new ControlBinding(this, ConfigRecordLayout(), std::move(rows), this);
    Q_ASSERT_X(m_binding->Problem().isEmpty(), "TConfDialogBase", qPrintable(m_binding->Problem()));
    connect(m_binding, &ControlBinding::UserEdited, this, [this] {
        ApplyRules();
        m_binding->UpdateEnabled();
    });
}

// Four buttons in the order Load, Save, Get, Send; zero margins let the panel line up with the
// parent's layout.
QWidget* TConfDialogBase::CommandPanel(const QString& getCaption, const QString& getHint, const QString& sendCaption,
                                       const QString& sendHint)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("CommandPanel"));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    BitBtn4 = Button(panel, "BitBtn4", QStringLiteral("Load from Disk"), QStringLiteral("Load previously saved configuration"));
    BitBtn2 = Button(panel, "BitBtn2", QStringLiteral("Save to Disk"), QStringLiteral("Save current configuration to file"));
    BitBtn3 = Button(panel, "BitBtn3", getCaption, getHint);
    BitBtn1 = Button(panel, "BitBtn1", sendCaption, sendHint);
    for (QPushButton* b : {BitBtn4, BitBtn2, BitBtn3, BitBtn1})
        row->addWidget(b);
    connect(BitBtn4, &QPushButton::clicked, this, &TConfDialogBase::BitBtn4Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TConfDialogBase::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TConfDialogBase::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TConfDialogBase::BitBtn1Click);
    return panel;
}

// Every showing starts again from the record, so the form never shows stale values.
void TConfDialogBase::OnShown()
{
    ConfigToForm();
    CentreOnScreen(this);
}

// Gathers the form into the record whatever the result, before the dialog closes.
void TConfDialogBase::done(int result)
{
    FormToConfig();
    QDialog::done(result);
}

// Rules run after the record is shown and before the enabled states, as after a user edit.
void TConfDialogBase::ConfigToForm()
{
    EnsureContents();
    m_binding->Show(ConfigRecordOf(m_family));
    ApplyRules();
    m_binding->UpdateEnabled();
}

void TConfDialogBase::FormToConfig()
{
    EnsureContents();
    m_binding->Gather(ConfigRecordOf(m_family));
}

// PdoChannel and PdoFamily are set even when no PDO window exists; the window, when present, runs
// modally.
void TConfDialogBase::OpenPdoWindow(int channel)
{
    PdoChannel = channel;
    PdoFamily = m_family;
    if (KXR_PDO_Conf)
        KXR_PDO_Conf->exec();
}

// The file chooser: "Save KXR Configuration File", "KXR Configuration Files" (the load
// chooser's filter says "Configuraton").
FileDialogRequest TConfDialogBase::FileRequest(bool save) const
{
    return ::FileRequest(
        QStringLiteral("%1 %2 Configuration File").arg(save ? QStringLiteral("Save") : QStringLiteral("Load"), m_texts.fileKind),
        QStringLiteral("%1 %2 Files|*.%3")
            .arg(m_texts.fileKind, save ? QStringLiteral("Configuration") : QStringLiteral("Configuraton"), m_texts.extension),
        m_texts.extension);
}

// A cancelled chooser returns silently; the form is refreshed only when LoadConf returns 0.
void TConfDialogBase::BitBtn4Click()
{
    QString path;
    if (!AskOpenFile(FileRequest(false), path))
        return;
    if (LoadConf(m_family, path) != 0) {
        Stop(QStringLiteral("Error loading configuration file!"));
        return;
    }
    ConfigToForm();
    Inform(QStringLiteral("Configuration file loaded succesfully!"));
}

// Save and send stop here, before anything is gathered, when a typed value does not validate.
bool TConfDialogBase::TypedValuesValid()
{
    EnsureContents();
    return m_binding->Validate();
}

// The record is gathered only once a path is chosen, so cancelling the chooser leaves it
// unchanged.
void TConfDialogBase::BitBtn2Click()
{
    if (!TypedValuesValid())
        return;
    QString path;
    if (!AskSaveFile(FileRequest(true), path))
        return;
    FormToConfig();
    if (SaveConf(m_family, path) == 0)
        Inform(QStringLiteral("Configuration file saved succesfully!"));
    else
        Stop(QStringLiteral("Error saving configuration file!"));
}

// Boot mode 0 goes on, 1 shows the no-communication text, any other value the boot-mode text. The
// cursor is restored before each message. The link object lives until return. The block is
// unpacked into the record only once its signature matches the family's.
void TConfDialogBase::BitBtn3Click()
{
    if (!AskYesNo(m_texts.getQuestion, kCaptionRequest, MsgIcon::Warning))
        return;
    const LinkForCommand link;
    if (!link.Ok()) {
        ReportLinkOpenFailure();
        return;
    }
    WaitCursor wait;
    const int mode = GetBootMode(Unit());
    if (mode != 0) {
        wait.Restore();
        Stop(mode == 1 ? m_texts.getNoComm : m_texts.getBootMode);
        return;
    }
    if (ReadConfBlock() != 0) {
        wait.Restore();
        Stop(m_texts.getFailed);
        return;
    }
    if (ConfigImageSignature() != FamilySignature(m_family)) {
        wait.Restore();
        Stop(m_texts.getInvalid);
        return;
    }
    UnpackConf(m_family);
    ConfigToForm();
    wait.Restore();
    Inform(m_texts.getDone);
}

// Unlike the get path, the form is gathered and packed before the boot checks. An old boot loader
// or mode 1 stops the send; other modes go on to the firmware check. The wait cursor covers only
// the write.
void TConfDialogBase::BitBtn1Click()
{
    if (!TypedValuesValid())
        return;
    if (!AskYesNo(m_texts.sendQuestion, kCaptionRequest, MsgIcon::Warning))
        return;
    const LinkForCommand link;
    if (!link.Ok()) {
        ReportLinkOpenFailure();
        return;
    }
    FormToConfig();
    PackConf(m_family);
    if (IsOldBoot(Unit())) {
        Stop(m_texts.sendOldBoot);
        return;
    }
    const int mode = GetBootMode(Unit());
    if (mode == 1) {
        Stop(m_texts.sendNoComm);
        return;
    }
    if (!CheckFirmwareBeforeStore(mode))
        return;
    WaitCursor wait;
    const int stored = WriteConfBlock();
    wait.Restore();
    if (stored == 0)
        Inform(m_texts.sendDone);
    else
        Stop(m_texts.sendFailed);
}

// With firmware type warnings on and boot mode 2, neither the firmware version is read nor any
// warning shown. A failed version read is reported with the no-communication text and stops the
// send.
bool TConfDialogBase::CheckFirmwareBeforeStore(int bootMode)
{
    if (m_texts.firmwareTypeWarnings && bootMode == 2)
        return true;
    if (ReadFwVersion() != 0) {
        Stop(m_texts.sendNoComm);
        return false;
    }
    if (m_texts.firmwareTypeWarnings)
        WarnAboutFirmwareType();
    return true;
}

namespace confui {

QCheckBox* Check(QWidget* parent, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    return combo;
}

// The suffix gets a leading space, so "ms" shows as "50 ms". With typing false the spin box's
// inner edit is read-only, leaving the arrows and wheel; when no inner edit is found, nothing
// changes.
QSpinBox* Spin(QWidget* parent, const char* name, int min, int max, const QString& suffix, bool typing, int step)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(min, max);
    spin->setSingleStep(step);
    if (!suffix.isEmpty())
        spin->setSuffix(QLatin1Char(' ') + suffix);
    if (!typing)
        if (auto* edit = spin->findChild<QLineEdit*>())
            edit->setReadOnly(true);
    return spin;
}

QPushButton* Push(QWidget* parent, const char* name, const QString& caption)
{
    return Button(parent, name, caption, {});
}

QGroupBox* Group(QWidget* parent, const char* name, const QString& title)
{
    auto* g = new QGroupBox(title, parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

// The control is moved into a new field beside its unit label, taking the spare width (stretch 1).
// The caller adds the returned field, not the control, to a layout.
QWidget* WithUnit(QWidget* control, const QString& unit)
{
    auto* field = new QWidget(control->parentWidget());
    auto* row = new QHBoxLayout(field);
    row->setContentsMargins(0, 0, 0, 0);
    control->setParent(field);
    row->addWidget(control, 1);
    row->addWidget(new QLabel(unit, field));
    return field;
}

// The edit's name CFGVERSION is the control name VersionRow binds.
QGroupBox* VersionGroup(QWidget* parent)
{
    QGroupBox* g = Group(parent, "GroupVersion", QStringLiteral("Configuration File Version"));
    auto* v = new QVBoxLayout(g);
    auto* edit = new QLineEdit(g);
    edit->setObjectName(QStringLiteral("CFGVERSION"));
    v->addWidget(edit);
    return g;
}

::Binding VersionRow()
{
    // Any 32-bit signed value is accepted.
    return bind::Number("CFGVERSION", "CFGVERSION")
        .Range(INT32_MIN, INT32_MAX)
        .Label(QStringLiteral("Configuration File Version"));
}

// Four rows, or six with withSync; the three flags are bits of the one field COP_FLAGS. Pass the
// same withSync as to AddCanopenOptionControls, so rows and controls name the same set.
std::vector<::Binding> CanopenOptionRows(bool withSync)
{
    std::vector<::Binding> rows = {
        bind::Bit("HEARTBEAT_TX", "COP_FLAGS", kHeartbeatTx),
        bind::Number("DEF_HB_TIME", "DEF_HB_TIME"),
        bind::Bit("GEN_MRV_SDO_ERR", "COP_FLAGS", kSdoErrorRaises),
        bind::Number("DEF_SDO_TIMEOUT", "DEF_SDO_TIMEOUT"),
    };
    if (withSync) {
        rows.push_back(bind::Bit("SYNC_MST_TX", "COP_FLAGS", kSyncMasterTx));
        rows.push_back(bind::Number("SYNC_TIME", "SYNC_TIME"));
    }
    return rows;
}

} // namespace confui

namespace confui {

// Ranges in ms: heartbeat 50 to 10000, SYNC 1 to 10000, SDO timeout 5 to 10000. The SYNC controls
// sit between the heartbeat and SDO ones.
void AddCanopenOptionControls(QWidget* parent, QFormLayout* form, bool withSync)
{
    const QString ms = QStringLiteral("ms");
    form->addRow(Check(parent, "HEARTBEAT_TX", QStringLiteral("Enable Heartbeat Message Transmission")));
    form->addRow(QStringLiteral("Default Heartbeat Time:"), Spin(parent, "DEF_HB_TIME", 50, 10000, ms));
    if (withSync) {
        form->addRow(Check(parent, "SYNC_MST_TX", QStringLiteral("Enable Automatic Master SYNC Transmission")));
        form->addRow(QStringLiteral("SYNC Time:"), Spin(parent, "SYNC_TIME", 1, 10000, ms));
    }
    form->addRow(Check(parent, "GEN_MRV_SDO_ERR", QStringLiteral("Generate MORVAN Error (1Bh) on SDO Errors")));
    form->addRow(QStringLiteral("Default SDO Requests Timeout:"), Spin(parent, "DEF_SDO_TIMEOUT", 5, 10000, ms));
}

} // namespace confui
