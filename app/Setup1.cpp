/*
 * Builds the modal Setup Configuration dialog with target, editor and communication pages, and
 * moves the global settings record in and out of its controls. A ControlBinding maps named
 * controls to fields of the record's byte layout. On each show, Mostra writes the record's bytes
 * into the controls and sets which link fields are visible. OK reads the controls back into a copy
 * of those bytes and checks them; only after it decodes the copy does it replace the record and
 * reload the board tables. Each method that touches controls first calls EnsureContents so they
 * exist.
 */
#include "app/Setup1.h"

#include "app/Formenumeratecomport1.h"
#include "platform/settings/LoadSettings.h"
#include "platform/settings/Settings.h"
#include "compiler/BoardTables.h"
#include "platform/ControlBinding.h"
#include "platform/BoxOwner.h"
#include "platform/Named.h"
#include "platform/ScreenCentre.h"
#include "platform/UiService.h"
#include "platform/UpDown.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TSetup* Setup = nullptr;

namespace {

QLabel* NamedLabel(const QString& text, const char* name, QWidget* parent)
{
    return Named(new QLabel(text, parent), name);
}

} // namespace

TSetup::TSetup(QWidget* parent) : ShownWindow(parent)
{
    setObjectName(QStringLiteral("Setup"));
    setWindowTitle(QStringLiteral("Setup Configuration"));
    setModal(true);
    StartContents([this] { BuildContents(); });
}

void TSetup::BuildContents()
{
    PageControl1 = Named(new QTabWidget(this), "PageControl1");
    PageControl1->addTab(BuildTargetPage(), QStringLiteral("Target"));
    PageControl1->addTab(BuildEditorPage(), QStringLiteral("Editor"));
    PageControl1->addTab(BuildLinkPage(), QStringLiteral("Communication"));

    BitBtn1 = Named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    BitBtn2 = Named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("Help"), this), "BitBtn3");
    BitBtn1->setDefault(true);
    // The Help button stays disabled; nothing here is connected to it.
    BitBtn3->setEnabled(false);
    // OK closes the dialog only when BitBtn1Click accepts the values; otherwise the dialog stays
    // open with the user's entries.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (BitBtn1Click())
            accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    BindControls();
    // One size for every opening: with every field still shown it fits the
    // serial and the Ethernet fields alike; a size set here is kept when the
    // dialog is shown again.
    resize(sizeHint());
}

// Each control and the settings field it shows.
void TSetup::BindControls()
{
    // Values 1..256 for the port list, one for each of the items COM1..COM256 that Mostra fills in
    // before the binding shows them.
    std::vector<int64_t> ports;
    for (int n = 1; n <= 256; ++n)
        ports.push_back(n);
    m_binding = new ControlBinding(this, SettingsLayout(), {
        bind::Combo("SerialPortList", "ComPort", std::move(ports)).Fallback(0),
        bind::Radio({QStringLiteral("RadioButton6"), QStringLiteral("RadioButton5"), QStringLiteral("RadioButton1")},
                    "TargetBoard"),
        bind::Flag("CheckBox1", "SyntaxHighlight"),
        bind::Flag("CheckBox2", "AutoSaveOn"),
        bind::Number("UpDown3", "AutoSaveMinutes"),
        bind::Number("UpDown4", "FontSize"),
        bind::Combo("ComboBox2", "BaudIndex"),
        // The up-down holds the last valid identifier typed into its edit.
        bind::Number("UpDown1", "BoardNodeId"),
        bind::Flag("RS422HD", "Rs422HalfDuplex"),
        bind::Text("IPAddress", "IpAddress", 16),
        // No board listens on a port outside 1..65535; an empty field keeps the port.
        bind::Number("TCPPORT", "TcpPort")
            .Range(kLowestTcpPort, kHighestTcpPort)
            .Label(QStringLiteral("Port #"))
            .KeepIfInvalid(),
        bind::Radio({QStringLiteral("RadioButtonSerial"), QStringLiteral("RadioButtonEth")}, "LinkIsEthernet")
            .Fallback(0),
        bind::Flag("ServiceSerial", "ServiceInterface"),
    }, this);
}

QWidget* TSetup::BuildTargetPage()
{
    auto* page = Named(new QWidget, "TabSheetTarget");
    RadioButton6 = Named(new QRadioButton(QStringLiteral("KXR / YZK00 / ZDT"), page), "RadioButton6");
    RadioButton5 = Named(new QRadioButton(QStringLiteral("QMZ / QMZV2"), page), "RadioButton5");
    RadioButton1 = Named(new QRadioButton(QStringLiteral("XOL00CT"), page), "RadioButton1");
    // m_targetTag follows the last clicked target button, 0 to 2 in list order; Mostra resets it
    // from the stored board.
    connect(RadioButton6, &QRadioButton::clicked, this, [this] { m_targetTag = 0; });
    connect(RadioButton5, &QRadioButton::clicked, this, [this] { m_targetTag = 1; });
    connect(RadioButton1, &QRadioButton::clicked, this, [this] { m_targetTag = 2; });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Target board:"), page));
    layout->addWidget(RadioButton6);
    layout->addWidget(RadioButton5);
    layout->addWidget(RadioButton1);
    layout->addStretch();
    return page;
}

QWidget* TSetup::BuildEditorPage()
{
    auto* page = Named(new QWidget, "TabSheetEditor");
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Syntax Highlight"), page), "CheckBox1");
    CheckBox2 = Named(new QCheckBox(QStringLiteral("Auto Save"), page), "CheckBox2");
    ASAVE_INT = Named(new QLineEdit(page), "ASAVE_INT");
    // Read-only: the period changes only through the up-down, in steps of 5 from 5 to 30 minutes,
    // which gives six positions.
    ASAVE_INT->setReadOnly(true);
    ASAVE_INT->setMaximumWidth(48);
    UpDown3 = Named(new UpDown(page), "UpDown3");
    UpDown3->SetRange(5, 30);
    UpDown3->SetIncrement(5);
    UpDown3->SetAssociate(ASAVE_INT);
    FSIZE = Named(new QLineEdit(page), "FSIZE");
    // Font sizes 6..24 in steps of one, again changed only through the up-down.
    FSIZE->setReadOnly(true);
    FSIZE->setMaximumWidth(48);
    UpDown4 = Named(new UpDown(page), "UpDown4");
    UpDown4->SetRange(6, 24);
    UpDown4->SetAssociate(FSIZE);

    auto* grid = new QGridLayout(page);
    grid->addWidget(CheckBox1, 0, 0, 1, 3);
    grid->addWidget(CheckBox2, 1, 0);
    grid->addWidget(ASAVE_INT, 1, 1);
    grid->addWidget(UpDown3, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("min."), page), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Font Size"), page), 2, 0);
    grid->addWidget(FSIZE, 2, 1);
    grid->addWidget(UpDown4, 2, 2);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(3, 1);
    return page;
}

QWidget* TSetup::BuildLinkPage()
{
    auto* page = Named(new QWidget, "TabSheetLink");
    RadioButtonSerial = Named(new QRadioButton(QStringLiteral("Serial Interface"), page), "RadioButtonSerial");
    RadioButtonEth = Named(new QRadioButton(QStringLiteral("Ethernet"), page), "RadioButtonEth");
    // Grouped, so checking one link button unchecks the other.
    auto* linkGroup = new QButtonGroup(page);
    linkGroup->addButton(RadioButtonSerial);
    linkGroup->addButton(RadioButtonEth);
    connect(RadioButtonSerial, &QRadioButton::clicked, this, &TSetup::RadioButtonSerialClick);
    connect(RadioButtonEth, &QRadioButton::clicked, this, &TSetup::RadioButtonEthClick);

    LabelPort = NamedLabel(QStringLiteral("Serial Port:"), "LabelPort", page);
    SerialPortList = Named(new QComboBox(page), "SerialPortList");
    BitBtn4 = Named(new QToolButton(page), "BitBtn4");
    BitBtn4->setText(QStringLiteral("..."));
    BitBtn4->setToolTip(QStringLiteral("Show System COM ports"));
    connect(BitBtn4, &QToolButton::clicked, this, &TSetup::BitBtn4Click);

    LabelBaud = NamedLabel(QStringLiteral("Baud Rate:"), "LabelBaud", page);
    ComboBox2 = Named(new QComboBox(page), "ComboBox2");
    ComboBox2->addItems({QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
                         QStringLiteral("57600"), QStringLiteral("115200")});
    RS422HD = Named(new QCheckBox(QStringLiteral("RS422 Half Duplex"), page), "RS422HD");
    RS422HD->setToolTip(QStringLiteral("Uset to handle the local echo of a RS422 Half Duplex connection"));
    ServiceSerial = Named(new QCheckBox(QStringLiteral("Service Interface"), page), "ServiceSerial");
    connect(ServiceSerial, &QCheckBox::clicked, this, &TSetup::ServiceSerialClick);

    LabelNode = NamedLabel(QStringLiteral("System Identifier:"), "LabelNode", page);
    Edit1 = Named(new QLineEdit(page), "Edit1");
    Edit1->setMaximumWidth(48);
    // Up to three digits, so the edit never holds a sign or a number above 999.
    Edit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), Edit1));
    UpDown1 = Named(new UpDown(page), "UpDown1");
    UpDown1->SetRange(1, 127);
    UpDown1->SetAssociate(Edit1);
    // A number typed into the edit moves the up-down when it lies in its
    // range; one above it shows as the range's top at once, so that the edit
    // never shows another number than the one OK stores.
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int n = text.toInt(&ok);
        if (ok && n > UpDown1->Max()) {
            UpDown1->SetPosition(n);
        } else if (ok && n >= UpDown1->Min()) {
            // SetPosition rewrites the associated edit. Its signals are blocked and the cursor is
            // restored, so typing goes on where it was, as when 12 is typed digit by digit.
            const QSignalBlocker block(Edit1);
            const int cursor = Edit1->cursorPosition();
            UpDown1->SetPosition(n);
            Edit1->setCursorPosition(cursor);
        }
    });
    // Pressing Return or leaving the edit settles the number, including one below the range or an
    // empty field.
    connect(Edit1, &QLineEdit::editingFinished, this, &TSetup::TakeTypedNodeId);

    LabelIp = NamedLabel(QStringLiteral("IP Address:"), "LabelIp", page);
    IPAddress = Named(new QLineEdit(page), "IPAddress");
    IPAddress->setMaxLength(16);
    LabelTcpPort = NamedLabel(QStringLiteral("Port #:"), "LabelTcpPort", page);
    TCPPORT = Named(new QLineEdit(page), "TCPPORT");
    TCPPORT->setMaxLength(5);
    // Digits only, at most five; values outside the port range are left to the Range on the
    // TCPPORT binding.
    TCPPORT->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), TCPPORT));
    Image2 = Named(new QToolButton(page), "Image2");
    Image2->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    Image2->setAutoRaise(true);
    Image2->setToolTip(QStringLiteral("Show suggested TCP Ports"));
    connect(Image2, &QToolButton::clicked, this, &TSetup::Image2Click);

    auto* grid = new QGridLayout(page);
    grid->addWidget(RadioButtonSerial, 0, 0);
    grid->addWidget(RadioButtonEth, 0, 1);
    grid->addWidget(LabelPort, 1, 0);
    grid->addWidget(SerialPortList, 1, 1);
    grid->addWidget(BitBtn4, 1, 2);
    grid->addWidget(LabelBaud, 2, 0);
    grid->addWidget(ComboBox2, 2, 1);
    grid->addWidget(RS422HD, 3, 0, 1, 2);
    grid->addWidget(ServiceSerial, 4, 0, 1, 2);
    auto* node = new QHBoxLayout;
    node->addWidget(Edit1);
    node->addWidget(UpDown1);
    node->addStretch();
    grid->addWidget(LabelNode, 5, 0);
    grid->addLayout(node, 5, 1);
    grid->addWidget(LabelIp, 6, 0);
    grid->addWidget(IPAddress, 6, 1);
    grid->addWidget(LabelTcpPort, 7, 0);
    grid->addWidget(TCPPORT, 7, 1);
    grid->addWidget(Image2, 7, 2);
    grid->setRowStretch(8, 1);
    return page;
}

void TSetup::showEvent(QShowEvent* event)
{
    // Mostra runs before the base show event, so the controls are filled before the dialog first
    // paints.
    Mostra();
    ShownWindow::showEvent(event);
    CentreOnOwner(this);
}

namespace {

RecordImage SettingsImage()
{
    // The current record as bytes in the layout the binding knows, so the controls read and write
    // the same offsets as the settings file.
    RecordImage image(SettingsLayout());
    const auto bytes = SettingsToBytes(Settings);
    image.Assign(bytes.data(), bytes.size());
    return image;
}

} // namespace

void TSetup::Mostra()
{
    EnsureContents();
    // Refilled on each show with COM1..COM256 before the binding selects the stored port.
    SerialPortList->clear();
    for (int n = 1; n <= 256; ++n)
        SerialPortList->addItem(QStringLiteral("COM%1").arg(n));
    m_binding->Show(SettingsImage());
    {
        // The period the AutoSave timer runs at, also for a period it cannot use.
        const QSignalBlocker blocker(UpDown3);
        // Signals are blocked, so setting the position here fires no handler of the up-down.
        UpDown3->SetPosition(int(AutoSaveMinutesInUse(Settings.AutoSaveMinutes)));
    }
    m_targetTag = int(Settings.TargetBoard);
    // The edit shows the stored number even where the up-down cannot go.
    Edit1->setText(QString::number(Settings.BoardNodeId));
    if (Settings.TcpPort == 0)
        TCPPORT->setText(QStringLiteral("502"));

    // Visibility follows the restored link choice. The final ServiceSerialClick also hides the
    // node-id row when Ethernet is chosen, because RadioButtonEthClick leaves that row as it was.
    if (RadioButtonEth->isChecked())
        RadioButtonEthClick();
    else
        RadioButtonSerialClick();
    ServiceSerialClick();
}

void TSetup::RadioButtonSerialClick()
{
    EnsureContents();
    for (QWidget* w : std::initializer_list<QWidget*>{LabelPort, SerialPortList, BitBtn4, LabelBaud, ComboBox2,
                                                      RS422HD, ServiceSerial})
        w->setVisible(true);
    for (QWidget* w : std::initializer_list<QWidget*>{IPAddress, LabelIp, LabelTcpPort, TCPPORT, Image2})
        w->setVisible(false);
    // ServiceSerialClick then hides baud, half duplex and node id again when the service interface
    // is checked.
    ServiceSerialClick();
}

void TSetup::RadioButtonEthClick()
{
    EnsureContents();
    for (QWidget* w : std::initializer_list<QWidget*>{IPAddress, LabelIp, LabelTcpPort, TCPPORT, Image2})
        w->setVisible(true);
    for (QWidget* w : std::initializer_list<QWidget*>{LabelPort, SerialPortList, BitBtn4, LabelBaud, ComboBox2,
                                                      RS422HD, ServiceSerial})
        w->setVisible(false);
}

void TSetup::ServiceSerialClick()
{
    EnsureContents();
    // Example: serial with the service interface checked hides baud, RS422 and node id but keeps
    // the port list; Ethernet hides them whatever the check box says.
    const bool show = !ServiceSerial->isChecked() && RadioButtonSerial->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LabelBaud, ComboBox2, RS422HD, LabelNode, Edit1, UpDown1})
        w->setVisible(show);
}

void TSetup::Image2Click()
{
    ShowMessage(QStringLiteral("Suggested TCP Ports:\n502     : MODBUS TCP Standard\n64738 : ZUNA TCP Port #2\n"
                               "64739 : ZUNA TCP Port #3"),
                kCaptionMessage, MsgIcon::Information);
}

void TSetup::SelectSerialPort(int index)
{
    EnsureContents();
    // Index 0 is COM1, so index n - 1 selects COMn.
    SerialPortList->setCurrentIndex(index);
}

void TSetup::BitBtn4Click()
{
    // Above the windows that stay on top (the terminal), as the dialog is.
    if (FormEnumerateComPort)
        ExecWindowAbove(FormEnumerateComPort);
}

void TSetup::TakeTypedNodeId()
{
    // A number below the range becomes its lowest; no number at all shows the
    // identifier the up-down holds again.
    bool ok = false;
    const int n = Edit1->text().toInt(&ok);
    // Empty text fails toInt, so the held position is set again, which rewrites its number into
    // the edit.
    UpDown1->SetPosition(ok ? n : UpDown1->Position());
}

bool TSetup::BitBtn1Click()
{
    EnsureContents();
    // Settles any number still being typed in Edit1 before the binding reads the up-down.
    TakeTypedNodeId();
    // Starts from the stored record, so fields without a control keep their values.
    RecordImage image = SettingsImage();
    // A rejected control keeps the dialog open and leaves the record untouched.
    if (!m_binding->Apply(image))
        return false;
    std::array<uint8_t, kSettingsFileSize> bytes{};
    // The image's bytes are decoded into a record separate from Settings, so the comparison below
    // sees the old values against the new.
    std::copy(image.Bytes().begin(), image.Bytes().end(), bytes.begin());
    SettingsRecord stored = SettingsFromBytes(bytes);
    // Only a change of target board, or of syntax highlighting on/off, asks for a restart; any
    // non-zero highlight value counts as on.
    if (stored.TargetBoard != Settings.TargetBoard || (stored.SyntaxHighlight != 0) != (Settings.SyntaxHighlight != 0))
        ShowMessage(QStringLiteral("MORVAN I.D.E. should be restarted in order to make all changes operational."),
                    kCaptionInformation, MsgIcon::Warning);
    // UseCanInterface is always stored as 0, and the service interface forces half duplex off.
    stored.UseCanInterface = 0;
    if (stored.ServiceInterface == 1)
        stored.Rs422HalfDuplex = 0;
    // The record is replaced in memory only; nothing here writes the settings file.
    Settings = stored;
    // Connected to the main window's SetEditorFontSize when the windows are made.
    emit FontSizeStored(int(Settings.FontSize));

    // The board tables are reloaded for the stored board whether or not it changed.
    LoadBoardTables(Settings.TargetBoard);
    return true;
}
