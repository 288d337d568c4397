/*
 * Presents a CanNetworkScan in a dialog. The controls are built on first need, and the scan's
 * sinks write to the list, the progress bar, the controls and the status panel. Each showing
 * resets them and reads the board's baud rate to decide whether the baud choice is offered. Scan
 * works out the last node id from the target board and the channel choice, then runs the whole
 * scan inside its click handler. Config hands the selected row to the scan, with a callback that
 * opens the drive dialog.
 */
#include "config/canscan/CANScan1.h"

#include "platform/settings/Settings.h"
#include "config/canscan/CANScanCfg1.h"
#include "config/canscan/CanScan.h"
#include "config/gateway/CANGateway.h"
#include "platform/Named.h"
#include "platform/NamedWindows.h"
#include "platform/PanelStatusBar.h"
#include "platform/ScreenCentre.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

TCANScan1* CANScan1 = nullptr;

TCANScan1::TCANScan1(QWidget* parent) : ShownWindow(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("CANScan1"));
    setWindowTitle(QStringLiteral("CANopen Network Scan"));
    // Building is deferred: the click handlers and Scanner() call EnsureContents before the scan
    // runs, so the widgets the sinks below use exist by the time any sink is called.
    StartContents([this] { BuildControls(); });
    // Positional initialisation: the order must follow the fields of Sinks (clear, append,
    // progress, enable, close gateway, status).
    m_scan.SetSinks({
        [this] { ListBox1->clear(); },
        [this](const QString& line) { AppendLine(line); },
        [this](int value) { ProgressBar1->setValue(value); },
        [this](bool enabled) { SetControlsEnabled(enabled); },
        [] { CloseShownWindow(CANGateway); },
        [this](const QString& text) { StatusBar1->SetPanelText(0, text); },
    });
}

// The scan pumps events between nodes only briefly: the line is laid out and
// painted at once, as the progress bar is, so each shows as it is found.
void TCANScan1::AppendLine(const QString& line)
{
    ListBox1->addItem(line);
    ListBox1->doItemsLayout();
    ListBox1->viewport()->repaint();
}

void TCANScan1::BuildControls()
{
    ListBox1 = Named(new QListWidget(this), "ListBox1");
    ListBox1->setMinimumSize(420, 300);
    QFont mono = ListBox1->font();
    mono.setFamily(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    ListBox1->setFont(mono);
    ProgressBar1 = Named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    StatusBar1 = Named(new PanelStatusBar({100}, 0, this), "StatusBar1");
    // What the scan asks of the settings is read whole: the key, the form of its value and the file.
    StatusBar1->WrapPanel(0);
    Label1 = Named(new QLabel(QStringLiteral("Baud Rate:"), this), "Label1");
    CANBR = Named(new QComboBox(this), "CANBR");
    // The row index is the board's baud code, 0 for 125K up to 3 for 1000K, and is passed
    // unchanged as the scan's chosen rate.
    CANBR->addItems({QStringLiteral("125K"), QStringLiteral("250K"), QStringLiteral("500K"), QStringLiteral("1000K")});
    CN2Only = Named(new QRadioButton(QStringLiteral("CAN 1 (CN2) Only"), this), "CN2Only");
    CN2CN3 = Named(new QRadioButton(QStringLiteral("CAN 1 && CAN 2"), this), "CN2CN3");
    CN2Only->setChecked(true);
    BitBtn1 = Named(new QPushButton(QStringLiteral("Scan"), this), "BitBtn1");
    BitBtn1->setToolTip(QStringLiteral("Start Network Scan"));
    BitBtn2 = Named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("Config"), this), "BitBtn3");
    BitBtn3->setToolTip(QStringLiteral("Configure the node id and baud rate of a ZUNA drive"));
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        b->setAutoDefault(false);

    auto* options = new QHBoxLayout;
    options->addWidget(Label1);
    options->addWidget(CANBR);
    options->addSpacing(12);
    options->addWidget(CN2Only);
    options->addWidget(CN2CN3);
    options->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1);
    layout->addWidget(ProgressBar1);
    layout->addLayout(options);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);

    connect(BitBtn1, &QPushButton::clicked, this, &TCANScan1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TCANScan1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TCANScan1::BitBtn3Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TCANScan1::ListBox1DblClick);
}

void TCANScan1::OnShown()
{
    FormShow();
    CentreOnScreen(this);
}

void TCANScan1::FormShow()
{
    EnsureContents();
    SetControlsEnabled(true);
    ListBox1->clear();
    // The found flags are cleared with the list, so Config refuses every row until a new scan
    // fills both.
    m_scan.ClearFound();
    ProgressBar1->setValue(0);
    StatusBar1->SetPanelText(0, QString());
    // False when the link or the register read fails; the baud choice is then hidden, and the scan
    // ignores the chosen index because its baud feature is off.
    const bool baud = m_scan.ReadBoardBaud();
    Label1->setVisible(baud);
    CANBR->setVisible(baud);
    // Example: a board code of 2 selects 500K; a code of 7 leaves no entry selected, and that
    // index of -1 later makes the scan keep the board's rate.
    if (baud && m_scan.BoardBaud() >= 0 && m_scan.BoardBaud() < CANBR->count())
        CANBR->setCurrentIndex(m_scan.BoardBaud());
    else if (baud)
        CANBR->setCurrentIndex(-1);
    // Boards 1 and 2 have a single channel: the both-channels button is hidden and the single one
    // checked, so ScanLastNode is asked for the first channel only; on other boards the previous
    // check is kept.
    switch (Settings.TargetBoard) {
    case 2:
        CN2CN3->setVisible(false);
        CN2Only->setText(QStringLiteral("CAN 2 (J5)"));
        CN2Only->setChecked(true);
        break;
    case 1:
        CN2CN3->setVisible(false);
        CN2Only->setText(QStringLiteral("CAN (XC26)"));
        CN2Only->setChecked(true);
        break;
    default:
        CN2CN3->setVisible(true);
        CN2Only->setText(QStringLiteral("CAN 1 Only"));
        break;
    }
}

void TCANScan1::SetControlsEnabled(bool enabled)
{
    // The Cancel button is left out of this list, so it stays usable while a scan runs.
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn1, BitBtn3, CN2Only, CN2CN3, CANBR, Label1})
        w->setEnabled(enabled);
}

void TCANScan1::BitBtn1Click()
{
    EnsureContents();
    // The scan pumps events while it runs, so a second click can arrive here during a scan; it is
    // ignored.
    if (m_scan.Scanning())
        return;
    const int last = ScanLastNode(Settings.TargetBoard, CN2Only->isChecked());
    // The scan sets the progress to each node number after asking that node; for 32 nodes the
    // range is 0..31.
    ProgressBar1->setRange(0, last - 1);
    m_scan.Scan(last, CANBR->currentIndex());
}

void TCANScan1::BitBtn2Click()
{
    // The scan checks the flag only after each node, so the node in progress is finished first.
    m_scan.Cancel();
    reject();
}

bool TCANScan1::RunDriveDialog(CanNetworkScan::DriveValues& values)
{
    if (!CANScanCfg1)
        return false;
    CANScanCfg1->SetValues(values.nodeId, values.baud);
    if (CANScanCfg1->exec() != QDialog::Accepted)
        return false;
    // Each stays empty unless the user changed that control to a value other than the one read.
    values.newNodeId = CANScanCfg1->ChangedNodeId();
    values.newBaud = CANScanCfg1->ChangedBaud();
    return true;
}

void TCANScan1::BitBtn3Click()
{
    EnsureContents();
    if (m_scan.Scanning())
        return;
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    // -1 when nothing is selected; Configure then uses the row count to tell an empty list from a
    // missing selection, and maps row r to node r + 1.
    const int row = selected.isEmpty() ? -1 : ListBox1->row(selected.first());
    m_scan.Configure(row, ListBox1->count(), CANBR->currentIndex(),
                     [this](CanNetworkScan::DriveValues& values) { return RunDriveDialog(values); });
}

void TCANScan1::ListBox1DblClick()
{
    BitBtn3Click();
}
